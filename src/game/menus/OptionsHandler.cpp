/*
 * Runs the options panel: it shows the saved music and sound-effect switches, stores the player's
 * changes and passes them on to the objects that keep their own copy. A flip travels from the
 * slider through readSwitch into the record, is saved, and is then reloaded by those objects.
 * Saving must come before that reload, since Load replaces the record in memory. Opening, closing
 * and changing views also start with a Load, so unsaved changes do not survive them.
 */
#include "game/menus/OptionsHandler.h"

#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "engine/ui/UiElements.h"
#include "game/core/SceneAccess.h"
#include "game/core/Sfx.h"
#include "game/level/Ball.h"
#include "game/level/Counter.h"
#include "game/menus/LobbyMusic.h"
#include "game/menus/MusicHandler.h"
#include "game/playfield/LooseColider.h"
#include "game/playfield/Paddle.h"
#include "game/playfield/PowerUp.h"
#include "game/progress/SaveManager.h"
#include "game/scenes/SceneLoader.h"
#include "game/variants/clear.h"

namespace {

const char* switchSprite(bool on) {
    return on ? "Buttons/on" : "Buttons/off";
}

engine::GameObject& required(const engine::Ref<engine::GameObject>& ref, const char* what) {
    return core::requireRef(ref, what);
}

// A component that keeps its own copy of the sound-effect switch reads it again; an object
// the scene lacks, or one without that component, is skipped.
template <class T>
void refreshSfxCopy(engine::GameObject* object) {
    if (object == nullptr) {
        return;
    }
    if (T* component = object->getComponent<T>()) {
        component->LoadSaveManager();
    }
}

// A missing object or audio source is passed over, so start can name objects that a given scene
// does not have.
void setVolume(engine::GameObject* object, float volume) {
    if (object == nullptr) {
        return;
    }
    if (auto* source = object->getComponent<engine::AudioSource>()) {
        source->setVolume(volume);
    }
}

}  // namespace

// The record is loaded first because the sliders take their positions from it, and a slider that
// changes writes its position back through its handler.
void OptionsHandler::awake() {
    core::saveManager().Load();
    setSwitchesFromRecord();
}

void OptionsHandler::start() {
    setVolume(world().find("Bullet"), 0.3f);
    setVolume(world().find("Slider"), 0.3f);
    setVolume(world().findWithTag("PowerUp"), 0.3f);
    setVolume(world().find("MusicHandler"), 0.3f);
}

// Clears soundChange once at least half a second of frame time has built up. A second flip in that
// time does not restart the timer: flips at 0 and 0.4 seconds are both over at about 0.5.
void OptionsHandler::update() {
    if (!soundChange) {
        return;
    }
    timer += world().time().deltaTime();
    if (timer >= 0.5f) {
        soundChange = false;
        timer = 0.0f;
    }
}

void OptionsHandler::setSwitchesFromRecord() {
    const SaveState& state = core::saveManager().state;
    struct Switch {
        const engine::Ref<engine::GameObject>& slider;
        const engine::Ref<engine::GameObject>& knob;
        bool on;
    };
    // Both on values are copied before the first setValue. The handler that call may run writes,
    // saves and reloads the record, and the second switch should not depend on that.
    for (const Switch& s :
         {Switch{musicSlider, handle, state.musicOn}, Switch{sfxSlider, sfxHandle, state.sfxOn}}) {
        // A changed value runs the switch's handler, as a player's flip does.
        core::requireComponent<engine::Slider>(required(s.slider, "OptionsHandler slider"))
            .setValue(s.on ? 1.0f : 0.0f);
        // The knob is set here as well because a slider already at the right value runs no
        // handler.
        core::requireComponent<engine::Image>(required(s.knob, "OptionsHandler handle"))
            .setSprite(world().resources().sprite(switchSprite(s.on)));
    }
}

// The switch is read straight from the record, so a flip counts from the next click on. The true
// argument is enough because the test has already been made here.
void OptionsHandler::click(const char* clip) {
    if (core::saveManager().state.sfxOn) {
        core::playSfxOn(world(), "MusicHandler", clip, true);
    }
}

// The switches are brought up to date before the panel becomes visible, so it does not open with
// old positions.
void OptionsHandler::OpenOptions() {
    core::saveManager().Load();
    setSwitchesFromRecord();
    click("Sounds/Sfx/yes");
    engine::Log::write("open opt");
    required(optionsPanel, "OptionsHandler.optionsPanel").setActive(true);
}

void OptionsHandler::ExitOptions() {
    SaveManager& save = core::saveManager();
    save.Load();
    click("Sounds/Sfx/no");
    required(optionsPanel, "OptionsHandler.optionsPanel").setActive(false);
    save.Save();
}

// Swaps the two views inside the panel, and BackToOptions reverses it. Each hides one and shows
// the other, so exactly one of them is set active afterwards; optionsPanel itself is not touched.
void OptionsHandler::ShowLegend() {
    core::saveManager().Load();
    click("Sounds/Sfx/yes");
    required(options, "OptionsHandler.options").setActive(false);
    required(legend, "OptionsHandler.legend").setActive(true);
}

void OptionsHandler::BackToOptions() {
    core::saveManager().Load();
    click("Sounds/Sfx/no");
    required(legend, "OptionsHandler.legend").setActive(false);
    required(options, "OptionsHandler.options").setActive(true);
}

// Only a value of exactly 1 counts as on, so a slider at 0.5 reads as off. setSwitchesFromRecord
// sets just 0 or 1, which makes the exact comparison hold. The knob's sprite is changed here too,
// so picture and returned value agree.
bool OptionsHandler::readSwitch(const engine::Ref<engine::GameObject>& slider,
                                const engine::Ref<engine::GameObject>& switchHandle,
                                const char* what) {
    bool on = core::requireComponent<engine::Slider>(required(slider, what)).value() == 1.0f;
    core::requireComponent<engine::Image>(required(switchHandle, what))
        .setSprite(world().resources().sprite(switchSprite(on)));
    return on;
}

void OptionsHandler::MusicOnOff() {
    engine::Log::write("music on off");
    SaveManager& save = core::saveManager();
    save.state.musicOn = readSwitch(musicSlider, handle, "OptionsHandler music switch");
    // Saved before the two players are told, because their LoadSaveManager reads the record again
    // and would otherwise bring back the old switch.
    save.Save();
    // Level music and menu music sit on different objects, and either may be absent from the
    // current scene.
    if (engine::GameObject* level = world().find("pozadina1")) {
        core::requireComponent<MusicHandler>(*level).LoadSaveManager();
    }
    if (engine::GameObject* lobby = world().find("LobbyMusic")) {
        core::requireComponent<LobbyMusic>(*lobby).LoadSaveManager();
    }
}

// Also starts the half-second soundChange period that update ends. As with the music, the save has
// to come before the refreshes, which reload the record.
void OptionsHandler::SfxOnOff() {
    soundChange = true;
    SaveManager& save = core::saveManager();
    save.state.sfxOn = readSwitch(sfxSlider, sfxHandle, "OptionsHandler sound-effects switch");
    save.Save();
    refreshSfxCopy<Paddle>(world().findWithTag("Paddle"));
    refreshSfxCopy<Counter>(world().findWithTag("Counter"));
    refreshSfxCopy<SceneLoader>(world().find("LoadScene"));
    refreshSfxCopy<LooseColider>(world().find("LoseColider"));
    refreshSfxCopy<clear>(world().find("Clear"));
    // Several power-ups and balls can exist at once, so every tagged object is refreshed; the
    // objects above are looked up singly.
    for (engine::GameObject* powerUp : world().findAllWithTag("PowerUp")) {
        refreshSfxCopy<PowerUp>(powerUp);
    }
    for (engine::GameObject* ball : world().findAllWithTag("Ball")) {
        refreshSfxCopy<Ball>(ball);
    }
}

void OptionsHandler::OpenSaveLoadPanel() {
    required(savingLoadingPanel, "OptionsHandler.savingLoadingPanel").setActive(true);
}

void OptionsHandler::CloseSaveLoadPanel() {
    required(savingLoadingPanel, "OptionsHandler.savingLoadingPanel").setActive(false);
}

void OptionsHandler::SetSaveLoadText(const std::string& text) {
    core::requireRef(saveLoadText, "OptionsHandler.saveLoadText").setText(text);
}

// Scene data refers to these fields and methods by their strings, so renaming a C++ member alone
// leaves the links intact, while changing a string breaks them.
TESS_REGISTER_COMPONENT(OptionsHandler, "OptionsHandler", {
    b.field("optionsPanel", &OptionsHandler::optionsPanel)
        .field("options", &OptionsHandler::options)
        .field("legend", &OptionsHandler::legend)
        .field("musicSlider", &OptionsHandler::musicSlider)
        .field("handle", &OptionsHandler::handle)
        .field("sfxSlider", &OptionsHandler::sfxSlider)
        .field("sfxHandle", &OptionsHandler::sfxHandle)
        .field("savingLoadingPanel", &OptionsHandler::savingLoadingPanel)
        .field("saveLoadText", &OptionsHandler::saveLoadText);
    b.method("OpenOptions", &OptionsHandler::OpenOptions)
        .method("ExitOptions", &OptionsHandler::ExitOptions)
        .method("ShowLegend", &OptionsHandler::ShowLegend)
        .method("BackToOptions", &OptionsHandler::BackToOptions)
        .method("MusicOnOff", &OptionsHandler::MusicOnOff)
        .method("SfxOnOff", &OptionsHandler::SfxOnOff)
        .method("OpenSaveLoadPanel", &OptionsHandler::OpenSaveLoadPanel)
        .method("CloseSaveLoadPanel", &OptionsHandler::CloseSaveLoadPanel)
        .method("SetSaveLoadText", &OptionsHandler::SetSaveLoadText)
        .method("SetSoundTrue", &OptionsHandler::SetSoundTrue);
})
