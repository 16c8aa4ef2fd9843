#include "engine/scene/SceneFileHead.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string_view>
#include <utility>

#include <dirent.h>
#include <sys/stat.h>

#include "engine/log/Log.h"
#include "engine/resources/FileText.h"
#include "engine/resources/JsonFile.h"

namespace engine {

namespace {

// Bytes of one class: those that stand for themselves inside a string, or JSON's white space.
struct ByteClass {
    bool in[256] = {};
    // The cast matters where char is signed: byte 0xC3 would otherwise become index -61.
    constexpr bool operator[](char c) const { return in[static_cast<unsigned char>(c)]; }
};
// Quotes and backslashes end a plain run, as do control bytes and bytes from 0x80 up, which
// string() then handles one by one.
constexpr ByteClass plainBytes() {
    ByteClass b;
    for (int c = 0x20; c < 0x80; ++c) {
        b.in[c] = c != '"' && c != '\\';
    }
    return b;
}
constexpr ByteClass spaceBytes() {
    ByteClass b;
    b.in[static_cast<int>(' ')] = b.in[static_cast<int>('\n')] = b.in[static_cast<int>('\r')] =
        b.in[static_cast<int>('\t')] = true;
    return b;
}
constexpr ByteClass kPlain = plainBytes();
constexpr ByteClass kSpace = spaceBytes();

// Checks the JSON grammar byte by byte, keeping nothing but the top-level "scene" and "template"
// names; a few instructions a byte where building the document costs hundreds.
class HeadReader {
  public:
    explicit HeadReader(const std::string& text)
        : p_(text.data()), end_(text.data() + text.size()) {}

    // Returns nullopt for text it refuses, which differs from a head with nothing filled in: an
    // accepted object with neither name gives the latter. With both names present, "scene" wins. A
    // name that is not a text is refused here, as is anything but white space after the closing
    // brace.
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
        while (p_ != end_ && kSpace[*p_]) {
            ++p_;
        }
    }

    // On success p_ stands just past the value. The depth passed in is that of the enclosing
    // container, so only "{" and "[" add one. Any unexpected first byte goes to number(), which
    // refuses it for want of digits.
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

    // The outermost object has depth 1. The check comes before any descent, so nested input cannot
    // recurse past kMaxDepth levels.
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
            // A key has to follow a comma, so {"a": 1,} fails at the brace when the loop asks for
            // a string.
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
        // A value of another type is still walked to its end, so that the rest can be checked;
        // read() then turns the text down.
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
            while (p_ != end_ && kPlain[*p_]) {
                ++p_;
            }
            if (p_ == end_) {
                break;
            }
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                if (out != nullptr) {
                    // Escapes are refused when out is given, so the bytes between the quotes are
                    // the text itself.
                    out->assign(from, p_);
                }
                ++p_;
                return true;
            }
            if (c == '\\') {
                if (out != nullptr || !escape()) {
                    return false;
                }
            } else if (c < 0x20 || !utf8()) {
                return false;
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
        // strchr also finds the zero that ends its string, so a zero byte is ruled out first.
        return c != '\0' && std::strchr("\"\\/bfnrt", c) != nullptr;
    }

    bool utf8() {
        const auto lead = static_cast<unsigned char>(*p_);
        const int more = lead >= 0xF0 && lead <= 0xF4   ? 3
                         : lead >= 0xE0 && lead <= 0xEF ? 2
                         : lead >= 0xC2 && lead <= 0xDF ? 1
                                                        : -1;
        // The lead and its continuation bytes all have to be there: after 0xE2, more is 2, so at
        // least 3 bytes must remain. 0xC0, 0xC1, leads above 0xF4 and stray continuation bytes
        // have given -1.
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
        // A leading zero stands alone: for [012] this takes the 0 and succeeds, and array() then
        // refuses the 1, which is neither a comma nor a bracket.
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
        // The length is checked first so that memcmp stays inside the text. What follows the word
        // is left to the caller, which refuses the x in [truex].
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

namespace {

namespace fs = std::filesystem;

// The heads a folder's index gives its files, by file name; empty when it has none or a bad one.
std::map<std::string, SceneFileHead, std::less<>> readSceneIndex(const std::string& folder,
                                                                 const fs::path& indexFolder) {
    std::map<std::string, SceneFileHead, std::less<>> heads;
    std::string file = (fs::path(folder) / kSceneIndexFile).string();
    std::optional<std::string> text = readFileText(file);
    if (!text && !indexFolder.empty()) {
        file = (indexFolder / kSceneIndexFile).string();
        text = readFileText(file);
    }
    if (!text) {
        return heads;
    }
    // Hundreds of lines at every start: read in place, without a string for each part.
    const std::string_view all(*text);
    size_t at = 0;
    while (at < all.size()) {
        size_t end = all.find('\n', at);
        if (end == std::string_view::npos) {
            end = all.size();
        }
        const std::string_view line = all.substr(at, end - at);
        at = end + 1;
        const auto tab = line.find('\t');
        const auto tab2 = tab == std::string_view::npos ? tab : line.find('\t', tab + 1);
        const std::string_view kind =
            tab2 == std::string_view::npos ? "" : line.substr(tab + 1, tab2 - tab - 1);
        if (kind != "scene" && kind != "template") {
            Log::warn("scene: " + file + ": a line reads \"" + std::string(line) +
                      "\", not FILE, scene or template, and NAME between tabs; its files are read "
                      "instead");
            return {};
        }
        heads.insert_or_assign(std::string(line.substr(0, tab)),
                               SceneFileHead{kind == "scene" ? SceneFileHead::Kind::Scene
                                                             : SceneFileHead::Kind::Template,
                                             std::string(line.substr(tab2 + 1))});
    }
    return heads;
}

// A folder's entries by name, read straight from the directory: a generated folder holds hundreds
// of files, and the names alone are needed for each.
struct FolderEntry {
    std::string name;
    bool folder;  // a real folder; linked folders are not entered, so a link cannot make a loop
    bool file;    // a regular file, or a link to one
};

// A folder that cannot be opened comes back empty, without an error. readdir promises no order, so
// the caller sorts.
std::vector<FolderEntry> readFolder(const std::string& folder) {
    std::vector<FolderEntry> entries;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return entries;
    }
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        FolderEntry entry{name, e->d_type == DT_DIR, e->d_type == DT_REG};
        // Some file systems report no type, and a link says nothing of its target, so both are
        // looked up. stat follows links and lstat does not: a link to a file counts as a file, a
        // link to a folder as neither, and a broken link keeps both flags false.
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            struct stat own {};
            struct stat target {};
            const std::string path = folder + "/" + name;
            const bool link = ::lstat(path.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
            if (::stat(path.c_str(), &target) == 0) {
                entry.folder = !link && S_ISDIR(target.st_mode);
                entry.file = S_ISREG(target.st_mode);
            }
        }
        entries.push_back(std::move(entry));
    }
    ::closedir(dir);
    return entries;
}

bool endsWithJson(const std::string& name) {
    return name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0;
}

// Lists the folder in path order, folder by folder: a folder's files follow those of its
// subfolders whose names it starts with, as if the separator sorted before any other character.
void listFolder(const std::string& folder, const fs::path& indexFolder,
                std::vector<ListedSceneFile>& files) {
    auto index = readSceneIndex(folder, indexFolder);
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    std::vector<FolderEntry> entries = readFolder(folder);
    auto key = [](const FolderEntry& e) { return e.folder ? e.name + '\x01' : e.name; };
    std::sort(entries.begin(), entries.end(), [&key](const FolderEntry& a, const FolderEntry& b) {
        if (!a.folder && !b.folder) {
            return a.name < b.name;
        }
        return key(a) < key(b);
    });
    for (const FolderEntry& entry : entries) {
        if (entry.folder) {
            listFolder(prefix + entry.name,
                       indexFolder.empty() ? indexFolder : indexFolder / entry.name, files);
            continue;
        }
        if (!entry.file || !endsWithJson(entry.name)) {
            continue;
        }
        ListedSceneFile file{prefix + entry.name, std::nullopt};
        auto listed = index.find(entry.name);
        if (listed != index.end()) {
            file.head = std::move(listed->second);
        } else if (const auto text = readFileText(file.path, JsonLimits::kMaxBytes)) {
            file.head = readSceneFileHead(*text);
        }
        files.push_back(std::move(file));
    }
}
}  // namespace

std::vector<ListedSceneFile> listSceneFiles(const std::string& dir, const std::string& indexDir) {
    std::vector<ListedSceneFile> files;
    std::error_code ec;
    // The error_code form does not throw, so a missing folder gives an empty list.
    if (!fs::is_directory(dir, ec)) {
        return files;
    }
    listFolder(dir, indexDir, files);
    return files;
}

}  // namespace engine
