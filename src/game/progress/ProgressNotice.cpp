/*
 * Polls the SaveManager each frame for its notices and brings the label and the panel into line
 * with them. update() chooses the wanted text, either all notices joined or the one picked by
 * oneAtATime(), and touches the UI only where it differs from shown_. That member also tells
 * oneAtATime() which notice is up, so it has to match the label.
 */
#include "game/progress/ProgressNotice.h"

#include <algorithm>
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
    engine::GameObject* panelObject = panel.get();
    engine::Text* label = text.get();
    if (panelObject == nullptr || label == nullptr) {
        return;
    }
    SaveManager* save = SaveManager::instance();
    // Without a manager the list is empty, so a notice still showing is taken down below.
    const std::vector<std::string> notices =
        save != nullptr ? save->playerNotices() : std::vector<std::string>{};
    // Nothing to tell and nothing shown, as on nearly every frame: the panel stays hidden.
    if (notices.empty() && shown_.empty()) {
        if (panelObject->activeSelf()) {
            panelObject->setActive(false);
        }
        return;
    }
    const std::string wanted =
        seconds > 0.0f ? oneAtATime(notices, *panelObject) : progressNoticeText(notices);
    if (wanted != shown_) {
        label->setText(wanted);
        shown_ = wanted;
    }
    // Equal means the panel is active with nothing to tell, or inactive with something to tell;
    // only then is it switched.
    if (panelObject->activeSelf() == wanted.empty()) {
        panelObject->setActive(!wanted.empty());
    }
}

std::string ProgressNotice::oneAtATime(const std::vector<std::string>& notices,
                                       const engine::GameObject& panelObject) {
    // A shown notice keeps its place only while the manager still reports exactly that text.
    const bool standing =
        !shown_.empty() && std::find(notices.begin(), notices.end(), shown_) != notices.end();
    if (standing) {
        left_ -= world().time().unscaledDeltaTime();
        if (left_ > 0.0f && !pressedOn(panelObject)) {
            return shown_;
        }
    }
    // Reached when the time ran out, the panel was pressed or the notice went away. Its text goes
    // into told_ before the search, or the same notice would be picked again at once.
    if (!shown_.empty()) {
        told_.insert(shown_);
    }
    for (const std::string& notice : notices) {
        if (told_.count(notice) == 0) {
            // The countdown restarts for each notice, so with seconds at 3 two waiting notices
            // take about 3 seconds each.
            left_ = seconds;
            return notice;
        }
    }
    return "";
}

bool ProgressNotice::pressedOn(const engine::GameObject& panelObject) const {
    const engine::Input& input = world().input();
    if (!input.pointerPressedThisFrame()) {
        return false;
    }
    const std::optional<engine::UiRect> area = engine::canvasRect(panelObject);
    // A panel for which no rectangle is found counts as not pressed.
    return area && area->contains(engine::pointerToCanvas(
                       input.rawPointerPosition(), input.screenWidth(), input.screenHeight()));
}

TESS_REGISTER_COMPONENT(ProgressNotice, "ProgressNotice", {
    b.field("panel", &ProgressNotice::panel);
    b.field("text", &ProgressNotice::text);
    b.field("seconds", &ProgressNotice::seconds);
})
