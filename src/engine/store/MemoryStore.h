#pragma once

#include <map>

#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreError.h"

namespace engine {

// A store that forgets everything when it goes: for tests and for runs without a data folder.
class MemoryStore : public KeyValueStore {
  public:
    bool has(const std::string& key) const override { return values_.count(key) > 0; }
    std::optional<std::string> get(const std::string& key) const override {
        auto it = values_.find(key);
        return it == values_.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool holds(const std::string& key, const std::string& text) const override {
        auto it = values_.find(key);
        return it != values_.end() && it->second == text;
    }
    void set(const std::string& key, const std::string& value) override {
        auto it = values_.find(key);
        if (it != values_.end() && it->second == value) {
            return;
        }
        if (writeProblem_) {
            ++failedWrites_;
            throw StoreError("store: cannot write '" + key + "' to memory: " + *writeProblem_);
        }
        values_[key] = value;
        ++writes_;
    }
    std::optional<std::string> writeProblem() const override { return writeProblem_; }
    std::vector<std::string> openNotes() const override { return openNotes_; }

    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (const auto& entry : values_) {
            out.push_back(entry.first);
        }
        return out;
    }
    // How many sets changed something; lets tests see that repeated saves write nothing.
    int writes() const { return writes_; }
    // How many sets were refused while writes failed.
    int failedWrites() const { return failedWrites_; }
    // Makes every changing set fail with the reason, as a full disk would, until called with none.
    void failWrites(std::optional<std::string> reason) { writeProblem_ = std::move(reason); }
    void addOpenNote(const std::string& note) { openNotes_.push_back(note); }

  private:
    std::map<std::string, std::string> values_;
    std::optional<std::string> writeProblem_;
    std::vector<std::string> openNotes_;
    int writes_ = 0;
    int failedWrites_ = 0;
};

}  // namespace engine
