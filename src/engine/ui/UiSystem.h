#pragma once

#include "engine/math/Vec.h"
#include "engine/object/Ref.h"
#include "engine/scene/World.h"

namespace engine {

class Button;
class ScrollView;
class Slider;

// Takes the primary pointer for the user interface at the start of each frame, before any game
// rule runs. A press on an element that takes pointer input belongs to the interface until its
// release: the press and the release are consumed, a button is clicked when the release lands on
// the button that was pressed, a slider follows the pointer, and a press inside a scroll view that
// moves far enough slides the view instead of clicking. During such a press, and after it
// until the pointer moves, the game keeps seeing the pointer where it was before, so a touch on a
// control never steers what follows the finger.
class UiSystem : public FrameSystem {
  public:
    // The world's user-interface system, added on first use (a canvas asks for it when created).
    static UiSystem& of(World& world);

    void frameStart(World& world) override;
    // Whether the press being held began on the user interface.
    bool ownsPointer() const { return owner_ == Owner::Ui; }

  private:
    enum class Owner { None, Ui, Game };

    void press(World& world, Vec2 canvasPoint);
    void release(World& world, Vec2 canvasPoint);
    void drag(Vec2 canvasPoint);
    void scroll(Vec2 canvasPoint);
    void endGesture();

    Owner owner_ = Owner::None;
    Ref<Button> pressed_;
    Ref<Slider> dragged_;
    Ref<ScrollView> scrolled_;
    bool scrolling_ = false;
    Vec2 pressedAt_;
    float scrollFrom_ = 0.0f;
    bool initialised_ = false;
    bool holding_ = false;
    Vec2 gamePointer_;  // where the game sees the pointer
    Vec2 releasedAt_;
};

}  // namespace engine
