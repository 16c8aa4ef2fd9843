#include "engine/scene/SceneFileHead.h"

#include <cstring>

#include "engine/resources/JsonFile.h"

namespace engine {

namespace {

// Checks the JSON grammar byte by byte, keeping nothing but the top-level "scene" and "template"
// names; a few instructions a byte where building the document costs hundreds.
class HeadReader {
  public:
    explicit HeadReader(const std::string& text)
        : p_(text.data()), end_(text.data() + text.size()) {}

    std::optional<SceneFileHead> read() {
        space();
        if (!object(1)) {
            return std::nullopt;
        }
        space();
        if (p_ != end_ || (sceneSeen_ && !sceneIsText_) || (templateSeen_ && !templateIsText_)) {
            return std::nullopt;
        }
        SceneFileHead head;
        if (sceneSeen_) {
            head.kind = SceneFileHead::Kind::Scene;
            head.name = scene_;
        } else if (templateSeen_) {
            head.kind = SceneFileHead::Kind::Template;
            head.name = template_;
        }
        return head;
    }

  private:
    void space() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) {
            ++p_;
        }
    }

    bool value(int depth) {
        if (p_ == end_) {
            return false;
        }
        switch (*p_) {
            case '{':
                return object(depth + 1);
            case '[':
                return array(depth + 1);
            case '"':
                return string(nullptr);
            case 't':
                return word("true");
            case 'f':
                return word("false");
            case 'n':
                return word("null");
            default:
                return number();
        }
    }

    bool object(int depth) {
        if (depth > JsonLimits::kMaxDepth || p_ == end_ || *p_ != '{') {
            return false;
        }
        ++p_;
        space();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        for (;;) {
            space();
            std::string key;
            if (!string(depth == 1 ? &key : nullptr)) {
                return false;
            }
            space();
            if (p_ == end_ || *p_ != ':') {
                return false;
            }
            ++p_;
            space();
            if (depth == 1 && (key == "scene" || key == "template")) {
                if (!name(key == "scene" ? sceneSeen_ : templateSeen_,
                          key == "scene" ? sceneIsText_ : templateIsText_,
                          key == "scene" ? scene_ : template_)) {
                    return false;
                }
            } else if (!value(depth)) {
                return false;
            }
            space();
            if (p_ == end_) {
                return false;
            }
            if (*p_ == '}') {
                ++p_;
                return true;
            }
            if (*p_ != ',') {
                return false;
            }
            ++p_;
        }
    }

    // A top-level name; a repeated one is left to the full parse, which knows which one counts.
    bool name(bool& seen, bool& isText, std::string& out) {
        if (seen) {
            return false;
        }
        seen = true;
        isText = p_ != end_ && *p_ == '"';
        return isText ? string(&out) : value(1);
    }

    bool array(int depth) {
        if (depth > JsonLimits::kMaxDepth) {
            return false;
        }
        ++p_;
        space();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        for (;;) {
            space();
            if (!value(depth)) {
                return false;
            }
            space();
            if (p_ == end_) {
                return false;
            }
            if (*p_ == ']') {
                ++p_;
                return true;
            }
            if (*p_ != ',') {
                return false;
            }
            ++p_;
        }
    }

    // A string; when `out` is given, its text, which must then have no escapes.
    bool string(std::string* out) {
        if (p_ == end_ || *p_ != '"') {
            return false;
        }
        const char* from = ++p_;
        while (p_ != end_) {
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                if (out != nullptr) {
                    out->assign(from, p_);
                }
                ++p_;
                return true;
            }
            if (c < 0x20) {
                return false;
            }
            if (c == '\\') {
                if (out != nullptr || !escape()) {
                    return false;
                }
            } else if (c >= 0x80) {
                if (!utf8()) {
                    return false;
                }
            } else {
                ++p_;
            }
        }
        return false;
    }

    bool escape() {
        ++p_;
        if (p_ == end_) {
            return false;
        }
        const char c = *p_++;
        if (c == 'u') {
            for (int i = 0; i < 4; ++i, ++p_) {
                if (p_ == end_ || std::strchr("0123456789abcdefABCDEF", *p_) == nullptr) {
                    return false;
                }
            }
            return true;
        }
        return c != '\0' && std::strchr("\"\\/bfnrt", c) != nullptr;
    }

    bool utf8() {
        const auto lead = static_cast<unsigned char>(*p_);
        const int more = lead >= 0xF0 && lead <= 0xF4   ? 3
                         : lead >= 0xE0 && lead <= 0xEF ? 2
                         : lead >= 0xC2 && lead <= 0xDF ? 1
                                                        : -1;
        if (more < 0 || end_ - p_ <= more) {
            return false;
        }
        for (int i = 1; i <= more; ++i) {
            if ((static_cast<unsigned char>(p_[i]) & 0xC0) != 0x80) {
                return false;
            }
        }
        p_ += more + 1;
        return true;
    }

    bool digits() {
        const char* from = p_;
        while (p_ != end_ && *p_ >= '0' && *p_ <= '9') {
            ++p_;
        }
        return p_ != from;
    }

    bool number() {
        if (p_ != end_ && *p_ == '-') {
            ++p_;
        }
        if (p_ != end_ && *p_ == '0') {
            ++p_;
        } else if (!digits()) {
            return false;
        }
        if (p_ != end_ && *p_ == '.') {
            ++p_;
            if (!digits()) {
                return false;
            }
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) {
                ++p_;
            }
            if (!digits()) {
                return false;
            }
        }
        return true;
    }

    bool word(const char* w) {
        const size_t n = std::strlen(w);
        if (static_cast<size_t>(end_ - p_) < n || std::memcmp(p_, w, n) != 0) {
            return false;
        }
        p_ += n;
        return true;
    }

    const char* p_;
    const char* end_;
    bool sceneSeen_ = false;
    bool sceneIsText_ = false;
    bool templateSeen_ = false;
    bool templateIsText_ = false;
    std::string scene_;
    std::string template_;
};

}  // namespace

std::optional<SceneFileHead> readSceneFileHead(const std::string& text) {
    if (text.size() > JsonLimits::kMaxBytes) {
        return std::nullopt;
    }
    return HeadReader(text).read();
}

}  // namespace engine
