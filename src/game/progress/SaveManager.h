#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "game/progress/SaveState.h"

// Owns the in-memory progress record and keeps it under "save" in the world's key-value store.
// Readers call Load() first; writers change state and call Save() before anything else loads.
//
// Nothing is lost without a word: a stored text that does not read is kept under its own key
// ("save.unreadable.<UTC time>") before anything replaces it, every value of it that does read is
// kept, and a save that the store refuses is logged once, tried again at the next change and told
// to the player through playerNotices().
class SaveManager final : public engine::Component {
  public:
    static constexpr const char* kSaveKey = "save";
    // Each stored text that could not be read in full is kept under this prefix and the UTC time
    // it was found, so that a damaged record can still be recovered by hand.
    static constexpr const char* kUnreadablePrefix = "save.unreadable.";

    // The manager created last; null before the first one is created or after it is removed.
    static SaveManager* instance() { return instance_; }

    SaveState state;

    void awake() override;
    void onDestroy() override;

    // Replaces state with the stored record; a missing record becomes a new one with the
    // defaults, stored at once; a damaged one keeps every value that reads. A store that cannot
    // be read leaves state as it was.
    void Load();
    void Save();

    std::vector<int32_t> ConvertToArray() const;
    // False, with state unchanged, for fewer than 1002 entries; does not save.
    bool ConvertFromArray(const std::vector<int32_t>& arr);

    // True when the store holds the record as it is in memory.
    bool isSaved() const;
    // What the player should know about the progress, one sentence each; empty when all is well.
    std::vector<std::string> playerNotices() const;

  private:
    void readStored(const std::string& text);
    const std::string& serialized() const;
    void keepUnreadable(const std::string& text, const std::string& reason);
    // Notes that the store holds `text`, written from state.
    void rememberParsed(std::string text);
    void noteSaveFailure(const std::string& reason);

    // The stored text last parsed and what it gave.
    bool parsed_ = false;
    std::string parsedText_;
    SaveState parsedState_;

    static SaveManager* instance_;

    // Set while saves fail; the text that failed is not tried again until the record changes.
    std::optional<std::string> saveProblem_;
    std::string unsavedText_;
    // The store could not be read, so nothing may be written over what it holds.
    bool readFailed_ = false;
    mutable bool serializedValid_ = false;
    mutable SaveState serializedState_;
    mutable std::string serializedText_;
    std::vector<std::string> recordNotices_;
};
