#pragma once

#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The options panel of every menu and level: the music and sound-effect switches, which write
// straight into the progress record, the legend page, and the cloud save's status panel.
class OptionsHandler final : public engine::Component {
  public:
    void awake() override;
    void start() override;
    void update() override;

    void OpenOptions();
    void ExitOptions();
    void ShowLegend();
    void BackToOptions();
    void MusicOnOff();
    void SfxOnOff();

    void OpenSaveLoadPanel();
    void CloseSaveLoadPanel();
    void SetSaveLoadText(const std::string& text);
    void SetSoundTrue() { soundChange = true; }
    bool getSoundChange() const { return soundChange; }

    engine::Ref<engine::GameObject> optionsPanel;
    engine::Ref<engine::GameObject> options;
    engine::Ref<engine::GameObject> legend;
    engine::Ref<engine::GameObject> musicSlider;
    engine::Ref<engine::GameObject> handle;
    engine::Ref<engine::GameObject> sfxSlider;
    engine::Ref<engine::GameObject> sfxHandle;
    engine::Ref<engine::GameObject> savingLoadingPanel;
    engine::Ref<engine::Text> saveLoadText;

  private:
    void setSwitchesFromRecord();
    void click(const char* clip);
    // Reads a switch: exactly 1 is on; its handle shows the matching sprite.
    bool readSwitch(const engine::Ref<engine::GameObject>& slider,
                    const engine::Ref<engine::GameObject>& switchHandle, const char* what);

    bool soundChange = false;
    float timer = 0.0f;
};
