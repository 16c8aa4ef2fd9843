#pragma once

#include <map>

#include "engine/store/KeyValueStore.h"

namespace engine {

// A store that forgets everything when it goes: for tests and for runs without a data folder.
class MemoryStore : public KeyValueStore {
  public:
    bool has(const std::string& key) const override { return values_.count(key) > 0; }
    std::optional<std::string> get(const std::string& key) const override {
        auto it = values_.find(key);
        return it == values_.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    void set(const std::string& key, const std::string& value) override {
        auto it = values_.find(key);
        if (it != values_.end() && it->second == value) {
            return;
        }
        values_[key] = value;
        ++writes_;
    }
    // How many sets changed something; lets tests see that repeated saves write nothing.
    int writes() const { return writes_; }

  private:
    std::map<std::string, std::string> values_;
    int writes_ = 0;
};

}  // namespace engine
