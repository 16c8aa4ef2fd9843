#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

// What a content file parses to, kept for the whole process by the file's name and text: every
// world of a run reads the same templates and animations again, and reading a file is far cheaper
// than parsing it. A file whose text changed is parsed again; a parse that throws is not kept.
template <class T>
class SharedParses {
  public:
    template <class Parse>
    std::shared_ptr<const T> get(const std::string& key, const std::string& text, Parse&& parse) {
        {
            std::lock_guard<std::mutex> lock(guard_);
            auto hit = parsed_.find(key);
            if (hit != parsed_.end() && hit->second.text == text) {
                return hit->second.made;
            }
        }
        std::shared_ptr<const T> made = toShared(parse());
        std::lock_guard<std::mutex> lock(guard_);
        parsed_[key] = {text, made};
        return made;
    }

  private:
    static std::shared_ptr<const T> toShared(std::shared_ptr<const T> made) { return made; }
    static std::shared_ptr<const T> toShared(T&& made) {
        return std::make_shared<const T>(std::move(made));
    }

    struct Parsed {
        std::string text;
        std::shared_ptr<const T> made;
    };
    std::mutex guard_;
    std::map<std::string, Parsed> parsed_;
};

}  // namespace engine
