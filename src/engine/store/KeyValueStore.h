#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// The persistent key-value store of texts that the game keeps its progress in.
class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;
    virtual bool has(const std::string& key) const = 0;
    // Throws StoreError when the store cannot be read.
    virtual std::optional<std::string> get(const std::string& key) const = 0;
    // Whether the key holds exactly this text; a store may tell without copying what it holds.
    // Throws StoreError when the store cannot be read.
    virtual bool holds(const std::string& key, const std::string& text) const {
        return get(key) == text;
    }
    // One atomic write; storing the value already held writes nothing. Throws StoreError when the
    // value could not be stored, and the store keeps what it held.
    virtual void set(const std::string& key, const std::string& value) = 0;

    // Why the store cannot be written now, found at open and renewed by every write; nothing while
    // writes work.
    virtual std::optional<std::string> writeProblem() const { return std::nullopt; }
    // What the store mended when it opened, one sentence each, for the player to be told.
    virtual std::vector<std::string> openNotes() const { return {}; }
};

}  // namespace engine
