#include "game/progress/SaveManager.h"

#include <chrono>
#include <ctime>

#include "engine/log/Log.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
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

}  // namespace

void SaveManager::awake() {
    world().dontDestroyOnLoad(gameObject());
    instance_ = this;
    Load();
    engine::Log::write("Pellarine");
}

void SaveManager::onDestroy() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void SaveManager::Load() {
    const std::optional<std::string> text = world().store().get(kSaveKey);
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
    try {
        state = Helper::Deserialize(*text);
    } catch (const SaveFormatError& e) {
        keepUnreadable(*text, e.what());
        state = SaveState();
        Save();
        return;
    }
    if (fitLevelArrays(state)) {
        // The repaired record replaces the stored one, so the original is kept beside it.
        engine::KeyValueStore& store = world().store();
        store.set(kUnreadableKey, *text);
        store.set(kUnreadableTimeKey, utcNow());
        engine::Log::write(
            "SaveManager: the stored level arrays did not hold " +
            std::to_string(SaveState::kNumOfLevels) +
            " entries each; padded with zeros or cut and saved, the original kept under \"" +
            kUnreadableKey + "\"");
        Save();
        return;
    }
    parsedText_ = *text;
    parsedState_ = state;
    parsed_ = true;
}

void SaveManager::Save() {
    world().store().set(kSaveKey, Helper::Serilaize(state));
}

std::vector<int32_t> SaveManager::ConvertToArray() const {
    return toSaveArray(state);
}

bool SaveManager::ConvertFromArray(const std::vector<int32_t>& arr) {
    return fromSaveArray(arr, state);
}

void SaveManager::keepUnreadable(const std::string& text, const std::string& reason) {
    engine::KeyValueStore& store = world().store();
    store.set(kUnreadableKey, text);
    store.set(kUnreadableTimeKey, utcNow());
    engine::Log::write("SaveManager: the stored progress could not be read (" + reason +
                       "); kept it under \"" + kUnreadableKey + "\" and started a new record");
}

TESS_REGISTER_COMPONENT(SaveManager, "SaveManager", {
    b.method("Load", &SaveManager::Load);
    b.method("Save", &SaveManager::Save);
})
