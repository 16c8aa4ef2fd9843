/*
 * Turns pointer input into clicks, slider drags and scrolling, once per frame from frameStart. A
 * press decides by raycast whether the interface or the game owns the gesture, and that holds
 * until the release or the next press. While the interface owns it, presses and releases are
 * consumed and the game's pointer stays pinned where it was before. The controls involved are kept
 * as refs and fetched anew at each use, since they may vanish in mid-gesture.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/object/GameObject.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiRaycast.h"

namespace engine {

UiSystem& UiSystem::of(World& world) {
    if (UiSystem* existing = world.frameSystem<UiSystem>()) {
        return *existing;
    }
    return static_cast<UiSystem&>(world.addFrameSystem(std::make_unique<UiSystem>()));
}

void UiSystem::frameStart(World& world) {
    Input& input = world.input();
    Vec2 real = input.rawPointerPosition();
    // Without this, a press in the first frame would pin the game's pointer to a position it never
    // had.
    if (!initialised_) {
        initialised_ = true;
        gamePointer_ = real;
    }
    Vec2 point = pointerToCanvas(real, input.screenWidth(), input.screenHeight());
    bool pressed = input.pointerPressedThisFrame();
    bool released = input.rawPointerReleasedThisFrame();

    if (pressed) {
        press(world, point);
    }
    // Read before release(), which resets owner_. Press, drag and release run in this order, so a
    // tap within one frame still clicks, and the last movement can still turn a press into a
    // scroll.
    bool consume = owner_ == Owner::Ui;
    if (owner_ == Owner::Ui && (input.pointerHeld() || released)) {
        drag(point);
    }
    if (released) {
        // A release whose press this system never saw belongs to whatever lies under it.
        consume = consume || (owner_ == Owner::None && raycastUi(world, point) != nullptr);
        release(world, point);
        releasedAt_ = real;
    }
    if (consume && (pressed || released)) {
        input.consumePointer();
    }

    // The pin outlasts the release until the pointer moves, so the game does not see it jump to
    // the control just clicked.
    if (holding_ && owner_ != Owner::Ui && real != releasedAt_) {
        holding_ = false;
    }
    if (holding_) {
        input.pinGamePointer(gamePointer_);
    } else {
        input.unpinGamePointer();
        gamePointer_ = real;
    }
}

void UiSystem::press(World& world, Vec2 canvasPoint) {
    // Clears a gesture whose release never came, so that its button does not stay pressed.
    endGesture();
    GameObject* hit = raycastUi(world, canvasPoint);
    if (hit == nullptr) {
        owner_ = Owner::Game;
        holding_ = false;
        return;
    }
    owner_ = Owner::Ui;
    holding_ = true;
    for (GameObject* o = hit; o != nullptr; o = o->transform().parent()) {
        auto* view = o->getComponent<ScrollView>();
        auto* rect = o->getComponent<RectTransform>();
        if (view != nullptr && rect != nullptr) {
            scrolled_ = view->ref<ScrollView>();
            pressedAt_ = canvasPoint;
            scrollFrom_ = rect->anchoredPosition().y;
            break;
        }
    }
    GameObject* control = controlOf(hit);
    // The interface still owns the press, so a plain blocking image swallows it.
    if (control == nullptr) {
        return;
    }
    if (auto* button = control->getComponent<Button>();
        button != nullptr && button->interactable()) {
        button->pressed_ = true;
        pressed_ = button->ref<Button>();
    } else if (auto* slider = control->getComponent<Slider>();
               slider != nullptr && slider->interactable()) {
        dragged_ = slider->ref<Slider>();
    }
}

void UiSystem::release(World& world, Vec2 canvasPoint) {
    Button* button = pressed_.get();
    if (owner_ == Owner::Ui && button != nullptr) {
        // A click counts only if the release lands on the button the press began on, or on
        // something inside it.
        GameObject* control = controlOf(raycastUi(world, canvasPoint));
        bool over = control == &button->gameObject();
        // Cleared before click(), so handlers see the button as released.
        button->pressed_ = false;
        if (over && button->interactable() && button->gameObject().activeInHierarchy()) {
            button->click();
        }
    }
    endGesture();
}

void UiSystem::scroll(Vec2 canvasPoint) {
    ScrollView* view = scrolled_.get();
    if (view == nullptr || !view->gameObject().activeInHierarchy()) {
        return;
    }
    // Measured from the press, not the last frame. From a press at 900, a pointer at 920 does
    // nothing; at 930 the view moves by the full 30. The clamp needs minY_ to be no greater than
    // maxY_.
    const float moved = canvasPoint.y - pressedAt_.y;
    if (!scrolling_ && std::abs(moved) > ScrollView::kDragStart) {
        // From here the press moves the view: its release clicks nothing.
        scrolling_ = true;
        if (Button* button = pressed_.get()) {
            button->pressed_ = false;
        }
        pressed_ = nullptr;
        dragged_ = nullptr;
    }
    auto* rect = view->gameObject().getComponent<RectTransform>();
    if (scrolling_ && rect != nullptr) {
        const float y = std::clamp(scrollFrom_ + moved, view->minY_, view->maxY_);
        rect->setAnchoredPosition({rect->anchoredPosition().x, y});
    }
}

void UiSystem::drag(Vec2 canvasPoint) {
    // Scrolling goes first because it may drop dragged_, and the slider must then keep its value.
    scroll(canvasPoint);
    Slider* slider = dragged_.get();
    if (slider == nullptr || !slider->interactable() || !slider->gameObject().activeInHierarchy()) {
        return;
    }
    auto rect = canvasRect(slider->gameObject());
    if (!rect || rect->width <= 0.0f) {
        return;
    }
    // With the slider's left edge at 140 and width 800, a pointer at 340 gives 0.25; on a range of
    // 0 to 10 that sets 2.5, or 3 with whole numbers.
    float f = std::clamp((canvasPoint.x - rect->x) / rect->width, 0.0f, 1.0f);
    slider->setValue(slider->minValue_ + (slider->maxValue_ - slider->minValue_) * f);
}

void UiSystem::endGesture() {
    if (Button* button = pressed_.get()) {
        button->pressed_ = false;
    }
    pressed_ = nullptr;
    dragged_ = nullptr;
    scrolled_ = nullptr;
    scrolling_ = false;
    // holding_ is left alone, as frameStart still needs it to keep the pin after a release.
    owner_ = Owner::None;
}

}  // namespace engine
