#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A map from texts to values that looks up by string_view without building a string: game code
// passes literal names and tags dozens of times a frame. Open addressing over a power-of-two table;
// keys are never dropped (a scene has a few hundred distinct names), so no tombstones are needed.
template <class V>
class StringIndex {
  public:
    V* find(std::string_view key) {
        const int32_t e = slots_.empty() ? -1 : lookup(key, hash(key));
        return e < 0 ? nullptr : &entries_[static_cast<size_t>(e)].value;
    }
    const V* find(std::string_view key) const { return const_cast<StringIndex*>(this)->find(key); }

    // The value under the key, made empty if the key is new. The reference lasts until the next
    // new key.
    V& operator[](std::string_view key) { return at(placeOf(key)); }

    // Where the key's value is kept, made empty if the key is new. Keys are never dropped, so a
    // place stays good for the index's life: a holder of one reaches the value without hashing.
    int32_t placeOf(std::string_view key) {
        const uint64_t h = hash(key);
        if (!slots_.empty()) {
            if (const int32_t e = lookup(key, h); e >= 0) {
                return e;
            }
        }
        if ((entries_.size() + 1) * 2 > slots_.size()) {
            grow();
        }
        entries_.push_back({std::string(key), h, V{}});
        const auto e = static_cast<int32_t>(entries_.size() - 1);
        place(e);
        return e;
    }
    V& at(int32_t where) { return entries_[static_cast<size_t>(where)].value; }
    const std::string& keyAt(int32_t where) const {
        return entries_[static_cast<size_t>(where)].key;
    }

    // Empties the value; the key stays known.
    void erase(std::string_view key) {
        if (V* v = find(key)) {
            *v = V{};
        }
    }

  private:
    struct Entry {
        std::string key;
        uint64_t hash;
        V value;
    };
    // Names and tags are a few characters long: a plain loop beats a call to memcmp.
    static bool same(const std::string& a, std::string_view b) {
        if (a.size() != b.size()) {
            return false;
        }
        for (size_t i = 0; i < b.size(); ++i) {
            if (a[i] != b[i]) {
                return false;
            }
        }
        return true;
    }
    // Eight characters a step, then the rest one by one: a long name such as "Shards1(Clone)"
    // costs a few steps, a short one no call.
    static uint64_t hash(std::string_view s) {
        constexpr uint64_t kPrime = 0x100000001b3ULL;
        uint64_t h = 0xcbf29ce484222325ULL;
        size_t i = 0;
        for (; i + 8 <= s.size(); i += 8) {
            uint64_t chunk = 0;
            std::memcpy(&chunk, s.data() + i, 8);
            h = (h ^ chunk) * kPrime;
            h ^= h >> 32;
        }
        for (; i < s.size(); ++i) {
            h = (h ^ static_cast<unsigned char>(s[i])) * kPrime;
        }
        return h ^ (h >> 29);
    }
    size_t mask() const { return slots_.size() - 1; }
    // The entry of the key with hash h, or -1; the table must not be empty.
    int32_t lookup(std::string_view key, uint64_t h) const {
        for (size_t i = h & mask();; i = (i + 1) & mask()) {
            const int32_t e = slots_[i];
            if (e < 0) {
                return -1;
            }
            const Entry& entry = entries_[static_cast<size_t>(e)];
            if (entry.hash == h && same(entry.key, key)) {
                return e;
            }
        }
    }
    void place(int32_t e) {
        size_t i = entries_[static_cast<size_t>(e)].hash & mask();
        while (slots_[i] >= 0) {
            i = (i + 1) & mask();
        }
        slots_[i] = e;
    }
    void grow() {
        slots_.assign(slots_.empty() ? 64 : slots_.size() * 2, -1);
        for (size_t e = 0; e < entries_.size(); ++e) {
            place(static_cast<int32_t>(e));
        }
    }

    std::vector<int32_t> slots_;
    std::vector<Entry> entries_;
};

}  // namespace engine
