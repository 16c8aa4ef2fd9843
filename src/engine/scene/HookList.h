#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/object/GameObject.h"

namespace engine {

// The components whose type has one particular hook (per-frame, per-step), in the order the frame
// loop calls them: by object creation, then by place on the object. A frame visits only these,
// instead of every component of every object.
class HookList {
  public:
    void add(Component& c, uint64_t objectId, uint32_t place) {
        Entry e{&c.gameObject(), &c, objectId, place};
        if (visiting_ > 0) {
            // Components made during a visit wait for the next one, as the objects they sit on do.
            pending_.push_back(e);
            return;
        }
        insert(e);
    }

    void removeObject(uint64_t objectId) {
        pending_.erase(
            std::remove_if(pending_.begin(), pending_.end(),
                           [objectId](const Entry& e) { return e.objectId == objectId; }),
            pending_.end());
        auto [from, to] = rangeOf(objectId);
        if (from == to) {
            return;
        }
        if (visiting_ > 0) {
            for (auto it = from; it != to; ++it) {
                it->component = nullptr;
            }
            holes_ = true;
            return;
        }
        entries_.erase(from, to);
    }

    // Takes one component off the list (it keeps its object and everything else).
    void leave(Component& c, uint64_t objectId) {
        pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                      [&c](const Entry& e) { return e.component == &c; }),
                       pending_.end());
        auto [from, to] = rangeOf(objectId);
        auto it = std::find_if(from, to, [&c](const Entry& e) { return e.component == &c; });
        if (it == to) {
            return;
        }
        if (visiting_ > 0) {
            it->component = nullptr;
            holes_ = true;
            return;
        }
        entries_.erase(it);
    }

    // Puts a component that left back at its place in the order. During a visit it is still
    // called in this one if its place has not been passed yet, as it would have been had it
    // never left.
    void rejoin(Component& c, uint64_t objectId, uint32_t place) {
        Entry e{&c.gameObject(), &c, objectId, place};
        if (visiting_ == 0) {
            insert(e);
            return;
        }
        if (visiting_ > 1) {
            pending_.push_back(e);
            return;
        }
        auto at = std::upper_bound(entries_.begin(), entries_.end(), e, before);
        const size_t index = static_cast<size_t>(at - entries_.begin());
        entries_.insert(at, e);
        ++end_;
        if (index <= cursor_) {
            ++cursor_;
        }
    }

    // Calls visit for each listed component whose object is active; an object's state is read
    // once, when its first listed component comes up.
    template <class F>
    void visit(F&& call) {
        const size_t outerCursor = cursor_;
        const size_t outerEnd = end_;
        ++visiting_;
        const GameObject* current = nullptr;
        bool active = false;
        for (cursor_ = 0, end_ = entries_.size(); cursor_ < end_; ++cursor_) {
            const Entry& e = entries_[cursor_];
            if (e.component == nullptr) {
                continue;
            }
            if (e.object != current) {
                current = e.object;
                active = current->activeInHierarchy();
            }
            if (active) {
                call(*e.component);
            }
        }
        cursor_ = outerCursor;
        end_ = outerEnd;
        if (--visiting_ == 0) {
            settle();
        }
    }

    size_t size() const { return entries_.size() + pending_.size(); }

  private:
    struct Entry {
        GameObject* object;
        Component* component;
        uint64_t objectId;
        uint32_t place;
    };

    static bool before(const Entry& a, const Entry& b) {
        return a.objectId != b.objectId ? a.objectId < b.objectId : a.place < b.place;
    }

    void insert(const Entry& e) {
        // New objects have the highest ids, so this is nearly always an append.
        if (entries_.empty() || before(entries_.back(), e)) {
            entries_.push_back(e);
            return;
        }
        entries_.insert(std::upper_bound(entries_.begin(), entries_.end(), e, before), e);
    }

    std::pair<std::vector<Entry>::iterator, std::vector<Entry>::iterator> rangeOf(uint64_t id) {
        auto from = std::lower_bound(entries_.begin(), entries_.end(), id,
                                     [](const Entry& e, uint64_t v) { return e.objectId < v; });
        auto to = std::upper_bound(from, entries_.end(), id,
                                   [](uint64_t v, const Entry& e) { return v < e.objectId; });
        return {from, to};
    }

    void settle() {
        if (holes_) {
            entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                          [](const Entry& e) { return e.component == nullptr; }),
                           entries_.end());
            holes_ = false;
        }
        std::vector<Entry> waiting;
        waiting.swap(pending_);
        for (const Entry& e : waiting) {
            insert(e);
        }
    }

    std::vector<Entry> entries_;
    std::vector<Entry> pending_;
    int visiting_ = 0;
    // The visit's position and end, so that a component rejoining meanwhile keeps its turn.
    size_t cursor_ = 0;
    size_t end_ = 0;
    bool holes_ = false;
};

}  // namespace engine
