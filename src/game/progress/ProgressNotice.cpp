#include "game/progress/ProgressNotice.h"

#include "engine/object/GameObject.h"
#include "engine/scene/FieldValues.h"
#include "engine/ui/UiElements.h"
#include "game/progress/SaveManager.h"

std::string progressNoticeText(const std::vector<std::string>& notices) {
    std::string text;
    for (const std::string& notice : notices) {
        text += (text.empty() ? "" : "\n") + notice;
    }
    return text;
}

void ProgressNotice::update() {
    SaveManager* save = SaveManager::instance();
    const std::string wanted = save != nullptr ? progressNoticeText(save->playerNotices()) : "";
    engine::GameObject* panelObject = panel.get();
    engine::Text* label = text.get();
    if (panelObject == nullptr || label == nullptr) {
        return;
    }
    if (wanted != shown_ || panelObject->activeSelf() == wanted.empty()) {
        label->setText(wanted);
        panelObject->setActive(!wanted.empty());
        shown_ = wanted;
    }
}

TESS_REGISTER_COMPONENT(ProgressNotice, "ProgressNotice", {
    b.field("panel", &ProgressNotice::panel);
    b.field("text", &ProgressNotice::text);
})
