#pragma once

#include <optional>
#include <string>

namespace engine {

// The persistent key-value store of texts that the game keeps its progress in.
class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;
    virtual bool has(const std::string& key) const = 0;
    virtual std::optional<std::string> get(const std::string& key) const = 0;
    // One atomic write; storing the value already held writes nothing.
    virtual void set(const std::string& key, const std::string& value) = 0;
};

}  // namespace engine
