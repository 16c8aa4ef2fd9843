#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "game/progress/SaveState.h"

// Owns the in-memory progress record and keeps it under "save" in the world's key-value store.
// Readers call Load() first; writers change state and call Save() before anything else loads.
class SaveManager final : public engine::Component {
  public:
    static constexpr const char* kSaveKey = "save";
    // A stored text that could not be read is kept here, with the UTC time it was found, so a
    // damaged file can still be recovered by hand.
    static constexpr const char* kUnreadableKey = "save.unreadable";
    static constexpr const char* kUnreadableTimeKey = "save.unreadable.time";

    // The manager created last; null before the first one is created or after it is removed.
    static SaveManager* instance() { return instance_; }

    SaveState state;

    void awake() override;
    void onDestroy() override;

    // Replaces state with the stored record; a missing or unreadable record becomes a new one
    // with the defaults, stored at once.
    void Load();
    void Save();

    std::vector<int32_t> ConvertToArray() const;
    // False, with state unchanged, for fewer than 1002 entries; does not save.
    bool ConvertFromArray(const std::vector<int32_t>& arr);

  private:
    void keepUnreadable(const std::string& text, const std::string& reason);

    // The stored text last parsed and what it gave.
    bool parsed_ = false;
    std::string parsedText_;
    SaveState parsedState_;

    static SaveManager* instance_;
};
