#include "engine/resources/QuickJson.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "engine/resources/JsonFile.h"

namespace engine {

namespace {

using nlohmann::json;

// The bytes that stand for themselves inside a string: printable ASCII but the quote and the
// backslash. Most of a content file's strings are nothing else.
struct PlainBytes {
    bool in[256] = {};
    // Control characters and bytes from 0x80 up stay false and take the slower branches of
    // string(). 0x7F counts as plain, as JSON bars only what lies below 0x20.
    constexpr PlainBytes() {
        for (int c = 0x20; c < 0x80; ++c) {
            in[c] = c != '"' && c != '\\';
        }
    }
    // Taking an unsigned char keeps the index within 0 to 255 even where plain char is signed.
    constexpr bool operator[](unsigned char c) const { return in[c]; }
};
constexpr PlainBytes kPlainInString;

// A recursive descent over the text; each reader returns false where the text is not what it
// can vouch for, and the whole parse then gives up.
class QuickParser {
  public:
    // The text is only pointed into, so it has to outlive the parser.
    QuickParser(std::string_view text, int maxDepth)
        : at_(text.data()), end_(text.data() + text.size()), depthLeft_(maxDepth) {}

    // Anything but white space after the value fails the parse: in "1 2" the cursor stops at the
    // 2, short of end_.
    bool document(json& out) {
        skipSpace();
        if (!value(out)) {
            return false;
        }
        skipSpace();
        return at_ == end_;
    }

  private:
    void skipSpace() {
        while (at_ < end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) {
            ++at_;
        }
    }

    // The length is compared first, so the view never reaches past the end. What follows the word
    // is left to the caller: "truex" passes here and fails at the x, which is no comma, bracket or
    // end.
    bool literal(std::string_view word) {
        if (static_cast<size_t>(end_ - at_) < word.size() ||
            std::string_view(at_, word.size()) != word) {
            return false;
        }
        at_ += word.size();
        return true;
    }

    // Expects white space to be skipped already. The output may be set before the text is checked,
    // so it means something only when the result is true.
    bool value(json& out) {
        if (at_ == end_) {
            return false;
        }
        switch (*at_) {
            case '{':
                return object(out);
            case '[':
                return array(out);
            case '"': {
                std::string s;
                if (!string(s)) {
                    return false;
                }
                out = std::move(s);
                return true;
            }
            case 't':
                out = true;
                return literal("true");
            case 'f':
                out = false;
                return literal("false");
            case 'n':
                out = nullptr;
                return literal("null");
            default:
                return number(out);
        }
    }

    bool object(json& out) {
        out = json::object();
        auto& members = out.get_ref<json::object_t&>();
        return items('}', [this, &members] {
            std::string key;
            // The quote is checked here because string() steps over its first character unseen.
            // This also refuses a trailing comma, as in {"a":1,}, where a bracket stands in place
            // of the key.
            if (at_ == end_ || *at_ != '"' || !string(key)) {
                return false;
            }
            skipSpace();
            if (at_ == end_ || *at_ != ':') {
                return false;
            }
            ++at_;
            skipSpace();
            json member;
            if (!value(member)) {
                return false;
            }
            // A repeated key keeps its last value, as in nlohmann's parser: {"a":1,"a":2} gives 2.
            members.insert_or_assign(std::move(key), std::move(member));
            return true;
        });
    }

    bool array(json& out) {
        out = json::array();
        auto& elements = out.get_ref<json::array_t&>();
        return items(']', [this, &elements] {
            // The element is added first and filled in place, which saves a move. The reference
            // holds meanwhile, since nested values grow their own containers, not this one.
            elements.emplace_back();
            return value(elements.back());
        });
    }

    // The comma-separated items of an object or array, from its opening bracket to `close`, each
    // read by `item`; one more level of nesting while it lasts.
    template <class ReadItem>
    bool items(char close, ReadItem&& item) {
        // With a limit of 2, [[1]] takes the count to 0 and passes, while a third bracket takes it
        // to -1 and fails. This also bounds how deep the recursion goes on the stack. Both
        // successful exits give the level back; a failure need not, as the parse ends with it.
        if (--depthLeft_ < 0) {
            return false;
        }
        ++at_;
        skipSpace();
        // An empty pair is handled before the loop, because item() would refuse the closing
        // bracket.
        if (at_ < end_ && *at_ == close) {
            ++at_;
            ++depthLeft_;
            return true;
        }
        while (true) {
            if (!item()) {
                return false;
            }
            skipSpace();
            if (at_ == end_) {
                return false;
            }
            if (*at_ == close) {
                ++at_;
                ++depthLeft_;
                return true;
            }
            if (*at_ != ',') {
                return false;
            }
            ++at_;
            skipSpace();
        }
    }

    // The continuation bytes a UTF-8 sequence needs after its lead byte, and the range its first
    // continuation byte must lie in (well-formed UTF-8 only: no overlong forms, no surrogates).
    bool utf8Sequence() {
        const auto lead = static_cast<unsigned char>(*at_);
        int more = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // C0 and C1 could only start overlong forms, and F5 upwards lies beyond U+10FFFF, so none
        // of them is a lead byte. The narrowed ranges refuse E0 80 80 (overlong), ED A0 80 (a
        // surrogate) and F4 90 80 80 (too large).
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // The lead byte counts too: with more = 2, three bytes have to be left.
        if (end_ - at_ <= more) {
            return false;
        }
        for (int i = 1; i <= more; ++i) {
            const auto c = static_cast<unsigned char>(at_[i]);
            if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) {
                return false;
            }
        }
        at_ += more + 1;
        return true;
    }

    // Copies stretches rather than single characters: run marks where the part not yet copied
    // starts. For "ab\ncd" it appends ab, then the newline, then cd. Multi-byte sequences are
    // checked but stay within the stretch unchanged.
    bool string(std::string& out) {
        ++at_;
        const char* run = at_;
        while (at_ < end_) {
            const auto c = static_cast<unsigned char>(*at_);
            if (kPlainInString[c]) {
                ++at_;
                continue;
            }
            if (c == '"') {
                out.append(run, at_);
                ++at_;
                return true;
            }
            if (c < 0x20) {
                return false;
            }
            if (c >= 0x80) {
                if (!utf8Sequence()) {
                    return false;
                }
                continue;
            }
            if (c == '\\') {
                out.append(run, at_);
                // A backslash as the last byte has no partner to read.
                if (end_ - at_ < 2) {
                    return false;
                }
                char plain = 0;
                switch (at_[1]) {
                    case '"':
                        plain = '"';
                        break;
                    case '\\':
                        plain = '\\';
                        break;
                    case '/':
                        plain = '/';
                        break;
                    case 'b':
                        plain = '\b';
                        break;
                    case 'f':
                        plain = '\f';
                        break;
                    case 'n':
                        plain = '\n';
                        break;
                    case 'r':
                        plain = '\r';
                        break;
                    case 't':
                        plain = '\t';
                        break;
                    default:
                        return false;  // \u and anything unknown
                }
                out.push_back(plain);
                at_ += 2;
                // The next stretch starts behind the escape, so neither the backslash nor its
                // letter is copied.
                run = at_;
                continue;
            }
            ++at_;
        }
        return false;
    }

    bool digits() {
        const char* from = at_;
        while (at_ < end_ && *at_ >= '0' && *at_ <= '9') {
            ++at_;
        }
        return at_ > from;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)? ; a whole number is unsigned unless it has a
    // minus, and one too large for 64 bits is read as a double, as the slow parser does.
    bool number(json& out) {
        const char* from = at_;
        const bool negative = *at_ == '-';
        if (negative) {
            ++at_;
        }
        if (at_ == end_) {
            return false;
        }
        // A leading zero stands alone: 012 reads as 0 and leaves 12 behind, which the caller then
        // refuses.
        if (*at_ == '0') {
            ++at_;
        } else if (!digits()) {
            return false;
        }
        // A point or an exponent makes the number a double even when its value is whole, so 1.0
        // and 1e3 are not stored as integers.
        bool whole = true;
        if (at_ < end_ && *at_ == '.') {
            whole = false;
            ++at_;
            if (!digits()) {
                return false;
            }
        }
        if (at_ < end_ && (*at_ == 'e' || *at_ == 'E')) {
            whole = false;
            ++at_;
            if (at_ < end_ && (*at_ == '+' || *at_ == '-')) {
                ++at_;
            }
            if (!digits()) {
                return false;
            }
        }
        // Out of range is the one way these conversions can fail, as the digits are checked by
        // now. 18446744073709551615 still fits unsigned; one more falls through to the double
        // below.
        if (whole) {
            if (negative) {
                int64_t n = 0;
                if (std::from_chars(from, at_, n).ec == std::errc()) {
                    out = n;
                    return true;
                }
            } else {
                uint64_t n = 0;
                if (std::from_chars(from, at_, n).ec == std::errc()) {
                    out = n;
                    return true;
                }
            }
        }
        double d = 0.0;
        const auto read = std::from_chars(from, at_, d);
        // 1e400 ends here. Comparing the end pointer makes sure the conversion used all the
        // characters the grammar above accepted.
        if (read.ec != std::errc() || read.ptr != at_) {
            return false;  // out of range, where the slow parser has its own rules
        }
        out = d;
        return true;
    }

    const char* at_;
    const char* end_;
    int depthLeft_;
};

}  // namespace

std::optional<json> parseJsonQuickly(std::string_view text, int maxDepth) {
    json out;
    QuickParser parser(text, maxDepth);
    // A failed parse may have filled part of out, which is dropped here.
    if (!parser.document(out)) {
        return std::nullopt;
    }
    return out;
}

}  // namespace engine

namespace engine {

// The depth limit only chooses the parser here: a text nested deeper than kMaxDepth goes to
// nlohmann's parser, whose exceptions reach the caller as they are.
nlohmann::json parseJsonText(const std::string& text) {
    if (auto quick = parseJsonQuickly(text, JsonLimits::kMaxDepth)) {
        return std::move(*quick);
    }
    return nlohmann::json::parse(text);
}

}  // namespace engine
