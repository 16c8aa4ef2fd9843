#include "engine/resources/Resources.h"

#include <cstdint>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/resources/FileText.h"
#include "engine/resources/QuickJson.h"
#include "engine/resources/SharedParses.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Reads the pixel size from a PNG header, so that headless runs know sprite sizes without decoding.
// A level start asks for dozens of pictures, so this reads the header without a stream object.
bool pngSize(const std::string& file, int& width, int& height) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // A PNG starts with an 8-byte signature, then the first chunk's 4-byte length and 4-byte type,
    // so the width sits at byte 16 and the height at byte 20; 24 bytes cover both.
    unsigned char header[24];
    const ssize_t got = ::read(fd, header, sizeof header);
    ::close(fd);
    if (got != static_cast<ssize_t>(sizeof header)) {
        return false;
    }
    // Big-endian: bytes 00 00 01 00 give 256. Each byte is widened to uint32_t first, because
    // shifting a promoted int left by 24 could reach its sign bit.
    auto be32 = [&](int at) {
        return static_cast<int>((uint32_t(header[at]) << 24) | (uint32_t(header[at + 1]) << 16) |
                                (uint32_t(header[at + 2]) << 8) | uint32_t(header[at + 3]));
    };
    if (header[1] != 'P' || header[2] != 'N' || header[3] != 'G') {
        return false;
    }
    width = be32(16);
    height = be32(20);
    return true;
}

std::string lastPart(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

struct Resources::Documents {
    using Manifest = std::map<std::string, nlohmann::json>;
    // Starts as an empty map rather than null, so sprite() can search it even when the manifest is
    // missing or failed to parse.
    std::shared_ptr<const Manifest> manifest = std::make_shared<const Manifest>();
    // An empty optional records a file that was missing or unreadable. Map nodes do not move, so
    // pointers given out by settings() survive later insertions.
    std::map<std::string, std::optional<nlohmann::json>> settings;
};

Resources::Resources(std::string contentDir, std::string assetDir)
    : contentDir_(std::move(contentDir)),
      assetDir_(std::move(assetDir)),
      documents_(std::make_unique<Documents>()) {}

// Defined here because destroying the unique_ptr needs the complete Documents type, which the
// header only declares.
Resources::~Resources() = default;

void Resources::loadSpriteManifest() {
    if (manifestLoaded_) {
        return;
    }
    manifestLoaded_ = true;
    const std::optional<std::string> text = readFileText(assetDir_ + "/sprites.json");
    if (!text) {
        return;
    }
    // The same build's manifest for every world of a run.
    static SharedParses<Documents::Manifest> parsed;
    try {
        documents_->manifest = parsed.get(assetDir_, *text, [&text] {
            nlohmann::json doc = parseJsonText(*text);
            Documents::Manifest manifest;
            for (auto it = doc.begin(); it != doc.end(); ++it) {
                manifest[it.key()] = std::move(it.value());
            }
            return manifest;
        });
    } catch (const std::exception& e) {
        Log::warn(std::string("resources: sprite manifest unreadable: ") + e.what());
    }
}

// The extension is the outer loop, so its order outweighs the directory's: for a sound, ".wav" is
// tried in the asset and then the content directory before any ".ogg". The list must end with
// nullptr.
std::optional<std::string> Resources::findFile(const std::string& path,
                                               const char* const* extensions) const {
    for (const char* const* ext = extensions; *ext != nullptr; ++ext) {
        for (const std::string& dir : {assetDir_, contentDir_}) {
            std::string candidate = dir + "/" + path + *ext;
            std::error_code ec;
            // The error_code overload reports a failed check as false instead of throwing, so the
            // search goes on.
            if (fs::is_regular_file(candidate, ec)) {
                return candidate;
            }
        }
    }
    return std::nullopt;
}

std::shared_ptr<const Sprite> Resources::sprite(std::string_view key) {
    if (const auto* cached = sprites_.find(key)) {
        return *cached;
    }
    const std::string path(key);
    loadSpriteManifest();
    auto sprite = std::make_shared<Sprite>();
    sprite->name = lastPart(path);
    sprite->path = path;
    auto entry = documents_->manifest->find(path);
    if (entry != documents_->manifest->end()) {
        sprite->file = assetDir_ + "/" + entry->second.value("file", path + ".png");
        sprite->pixelsPerUnit = entry->second.value("pixelsPerUnit", 100.0f);
    } else {
        static const char* const kExtensions[] = {".png", nullptr};
        auto file = findFile(path, kExtensions);
        if (!file) {
            Log::warn("resources: no sprite at \"" + path + "\"");
            sprites_[path] = nullptr;
            return nullptr;
        }
        sprite->file = *file;
    }
    if (!pngSize(sprite->file, sprite->width, sprite->height)) {
        Log::warn("resources: sprite \"" + path + "\" has no readable picture at " + sprite->file);
        sprites_[path] = nullptr;
        return nullptr;
    }
    sprites_[path] = sprite;
    return sprite;
}

std::shared_ptr<const AudioClip> Resources::audioClip(const std::string& path) {
    auto cached = clips_.find(path);
    if (cached != clips_.end()) {
        return cached->second;
    }
    static const char* const kExtensions[] = {".wav", ".ogg", nullptr};
    auto file = findFile(path, kExtensions);
    if (!file) {
        Log::warn("resources: no sound at \"" + path + "\"");
        clips_[path] = nullptr;
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = lastPart(path);
    clip->path = path;
    clip->file = *file;
    clips_[path] = clip;
    return clip;
}

const nlohmann::json* Resources::settings(const std::string& path) {
    auto cached = documents_->settings.find(path);
    if (cached == documents_->settings.end()) {
        std::optional<nlohmann::json> value;
        const std::optional<std::string> text =
            readFileText(contentDir_ + "/settings/" + path + ".json");
        if (!text) {
            Log::warn("resources: no settings at \"" + path + "\"");
        } else {
            try {
                value = parseJsonText(*text);
            } catch (const std::exception& e) {
                Log::warn("resources: settings \"" + path + "\" unreadable: " + e.what());
            }
        }
        cached = documents_->settings.emplace(path, std::move(value)).first;
    }
    return cached->second ? &*cached->second : nullptr;
}

// Runs the full lookup and fills the same cache as sprite(), so a later sprite() call for the path
// returns the stored result, null included, without searching or logging.
bool Resources::spriteExists(const std::string& path) {
    LogCapture quiet;
    return sprite(path) != nullptr;
}

bool Resources::audioClipExists(const std::string& path) {
    LogCapture quiet;
    return audioClip(path) != nullptr;
}

}  // namespace engine
