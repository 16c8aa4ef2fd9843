#include "game/progress/ProgressNotice.h"

#include <optional>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "engine/ui/RectLayout.h"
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
    if (wanted != shown_) {
        label->setText(wanted);
        shown_ = wanted;
        dismissed_ = false;
        left_ = seconds;
    } else if (panelObject->activeSelf()) {
        left_ -= world().time().unscaledDeltaTime();
        dismissed_ = dismissed_ || (seconds > 0.0f && left_ <= 0.0f) ||
                     (tapDismisses && pressedOn(*panelObject));
    }
    const bool show = !wanted.empty() && !dismissed_;
    if (panelObject->activeSelf() != show) {
        panelObject->setActive(show);
    }
}

bool ProgressNotice::pressedOn(const engine::GameObject& panelObject) const {
    const engine::Input& input = world().input();
    if (!input.pointerPressedThisFrame()) {
        return false;
    }
    const std::optional<engine::UiRect> area = engine::canvasRect(panelObject);
    return area && area->contains(engine::pointerToCanvas(
                       input.rawPointerPosition(), input.screenWidth(), input.screenHeight()));
}

TESS_REGISTER_COMPONENT(ProgressNotice, "ProgressNotice", {
    b.field("panel", &ProgressNotice::panel);
    b.field("text", &ProgressNotice::text);
    b.field("seconds", &ProgressNotice::seconds);
    b.field("tapDismisses", &ProgressNotice::tapDismisses);
})
