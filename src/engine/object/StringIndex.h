#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// A map from texts to values that looks up by string_view without building a string: game code
// passes literal names and tags dozens of times a frame.
template <class V>
class StringIndex {
  public:
    V* find(std::string_view key) {
        auto it = map_.find(hash(key));
        if (it != map_.end()) {
            for (auto& e : it->second) {
                if (e.key == key) {
                    return &e.value;
                }
            }
        }
        return nullptr;
    }
    const V* find(std::string_view key) const { return const_cast<StringIndex*>(this)->find(key); }

    V& operator[](std::string_view key) {
        if (V* v = find(key)) {
            return *v;
        }
        auto& bucket = map_[hash(key)];
        bucket.push_back({std::string(key), V{}});
        return bucket.back().value;
    }

    void erase(std::string_view key) {
        auto it = map_.find(hash(key));
        if (it == map_.end()) {
            return;
        }
        auto& bucket = it->second;
        for (size_t i = 0; i < bucket.size(); ++i) {
            if (bucket[i].key == key) {
                bucket.erase(bucket.begin() + static_cast<long>(i));
                break;
            }
        }
        if (bucket.empty()) {
            map_.erase(it);
        }
    }

  private:
    struct Entry {
        std::string key;
        V value;
    };
    static uint64_t hash(std::string_view s) {
        uint64_t h = 0xcbf29ce484222325ULL;
        for (char c : s) {
            h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
        }
        return h;
    }
    std::unordered_map<uint64_t, std::vector<Entry>> map_;
};

}  // namespace engine
