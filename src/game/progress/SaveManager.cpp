#include "game/progress/SaveManager.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <utility>

#include "engine/log/Log.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreError.h"
#include "game/core/SaturatingSum.h"
#include "game/progress/Helper.h"
#include "game/progress/SaveArray.h"

SaveManager* SaveManager::instance_ = nullptr;

namespace {

std::string utcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string joined(const std::vector<std::string>& items, const char* separator) {
    std::string out;
    for (const std::string& item : items) {
        out += (out.empty() ? "" : separator) + item;
    }
    return out;
}

// What a field of the record is, in the player's words.
std::string plainName(const std::string& field) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"numOfCompLevels", "the highest level completed"},
        {"overallScore", "the total score"},
        {"scorePerLevel", "a level's best score"},
        {"numOfStarsPerLevel", "a level's stars"},
        {"musicOn", "the music switch"},
        {"sfxOn", "the sound-effects switch"},
        {"previousTrack", "the last music track"},
    };
    for (const auto& [name, words] : kNames) {
        if (field == name) {
            return words;
        }
    }
    return field;
}

}  // namespace

void SaveManager::awake() {
    world().dontDestroyOnLoad(gameObject());
    instance_ = this;
    if (std::optional<std::string> problem = world().store().writeProblem()) {
        noteSaveFailure(*problem);
    }
    Load();
    engine::Log::write("Pellarine");
}

void SaveManager::onDestroy() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void SaveManager::Load() {
    std::optional<std::string> text;
    try {
        // Every component that starts reads the record; while the store holds the text parsed
        // last, nothing is copied or parsed.
        if (parsed_ && world().store().holds(kSaveKey, parsedText_)) {
            readFailed_ = false;
            state = parsedState_;
            return;
        }
        text = world().store().get(kSaveKey);
    } catch (const engine::StoreError& e) {
        if (!readFailed_) {
            engine::Log::warn(std::string("SaveManager: the stored progress cannot be read (") +
                              e.what() + "); nothing is saved over it");
        }
        readFailed_ = true;
        return;
    }
    readFailed_ = false;
    if (!text) {
        state = SaveState();
        Save();
        return;
    }
    // Every component that starts reads the record; the text is parsed again only when it changed.
    if (parsed_ && *text == parsedText_) {
        state = parsedState_;
        return;
    }
    readStored(*text);
}

void SaveManager::readStored(const std::string& text) {
    SaveDamage damage;
    try {
        state = Helper::DeserializeSalvaging(text, damage);
    } catch (const SaveFormatError& e) {
        keepUnreadable(text, e.what());
        recordNotices_.push_back(
            "Your saved progress could not be read, so a new record was started; the damaged "
            "record is kept in the progress file.");
        state = SaveState();
        Save();
        return;
    }
    bool repaired = false;
    if (!damage.empty()) {
        keepUnreadable(text, joined(damage.reasons, "; "));
        // The total is the sum of the levels' best scores, so it can be rebuilt from them.
        if (std::find(damage.fields.begin(), damage.fields.end(), "overallScore") !=
            damage.fields.end()) {
            state.overallScore = 0;
            for (int32_t score : state.scorePerLevel) {
                state.overallScore = core::saturatingAdd(state.overallScore, score);
            }
        }
        std::vector<std::string> lost;
        for (const std::string& field : damage.fields) {
            lost.push_back(plainName(field));
        }
        recordNotices_.push_back("Part of your saved progress could not be read (" +
                                 joined(lost, ", ") +
                                 "); everything else was kept, and so was a copy of the record.");
        repaired = true;
    }
    if (fitLevelArrays(state)) {
        if (!repaired) {
            keepUnreadable(text, "the level arrays did not hold " +
                                     std::to_string(SaveState::kNumOfLevels) + " entries each");
        }
        repaired = true;
    }
    if (repaired) {
        Save();
        return;
    }
    parsedText_ = text;
    parsedState_ = state;
    parsed_ = true;
}

const std::string& SaveManager::serialized() const {
    // A level start saves the unchanged record several times; writing out its 500 levels is the
    // cost, so the text of the last state written out is kept.
    if (!serializedValid_ || serializedState_ != state) {
        serializedText_ = Helper::Serilaize(state);
        serializedState_ = state;
        serializedValid_ = true;
    }
    return serializedText_;
}

void SaveManager::Save() {
    std::string text = serialized();
    if (readFailed_) {
        noteSaveFailure("the stored progress cannot be read");
        return;
    }
    // A refused save is tried again when the record changes, not on every frame that saves it.
    if (saveProblem_ && text == unsavedText_) {
        return;
    }
    try {
        // Scenes save the record as they open even when nothing changed; those write nothing.
        if (world().store().holds(kSaveKey, text)) {
            rememberParsed(std::move(text));
            return;
        }
        world().store().set(kSaveKey, text);
        rememberParsed(std::move(text));
    } catch (const engine::StoreError& e) {
        const std::optional<std::string> problem = world().store().writeProblem();
        noteSaveFailure(problem ? *problem : e.what());
        unsavedText_ = std::move(text);
        return;
    }
    if (saveProblem_) {
        engine::Log::warn("SaveManager: the progress is saved again");
    }
    saveProblem_.reset();
    unsavedText_.clear();
}

void SaveManager::rememberParsed(std::string text) {
    // The stored text is the record in memory, so the next Load need not parse it again; a record
    // whose level arrays are the wrong length is left to the parse, which repairs it.
    if (state.scorePerLevel.size() != SaveState::kNumOfLevels ||
        state.numOfStarsPerLevel.size() != SaveState::kNumOfLevels) {
        parsed_ = false;
        return;
    }
    parsedText_ = std::move(text);
    parsedState_ = state;
    parsed_ = true;
}

void SaveManager::noteSaveFailure(const std::string& reason) {
    if (!saveProblem_) {
        engine::Log::warn("SaveManager: the progress cannot be saved (" + reason +
                          "); trying again at the next change");
    }
    saveProblem_ = reason;
}

bool SaveManager::isSaved() const {
    if (saveProblem_ || readFailed_) {
        return false;
    }
    try {
        return world().store().holds(kSaveKey, serialized());
    } catch (const engine::StoreError&) {
        return false;
    }
}

std::vector<std::string> SaveManager::playerNotices() const {
    std::vector<std::string> notices = world().store().openNotes();
    notices.insert(notices.end(), recordNotices_.begin(), recordNotices_.end());
    if (saveProblem_) {
        notices.push_back("Your progress cannot be saved (" + *saveProblem_ +
                          "); the game goes on and tries again at each change.");
    }
    return notices;
}

std::vector<int32_t> SaveManager::ConvertToArray() const {
    return toSaveArray(state);
}

bool SaveManager::ConvertFromArray(const std::vector<int32_t>& arr) {
    return fromSaveArray(arr, state);
}

void SaveManager::keepUnreadable(const std::string& text, const std::string& reason) {
    engine::KeyValueStore& store = world().store();
    std::string key = kUnreadablePrefix + utcNow();
    try {
        for (int n = 2; store.has(key) && store.get(key) != text; ++n) {
            key = kUnreadablePrefix + utcNow() + "#" + std::to_string(n);
        }
        store.set(key, text);
    } catch (const engine::StoreError& e) {
        engine::Log::warn(std::string("SaveManager: could not keep the unreadable record: ") +
                          e.what());
    }
    engine::Log::warn("SaveManager: the stored progress could not be read in full (" + reason +
                      "); kept it under \"" + key + "\"");
}

TESS_REGISTER_COMPONENT(SaveManager, "SaveManager", {
    b.method("Load", &SaveManager::Load);
    b.method("Save", &SaveManager::Save);
})
