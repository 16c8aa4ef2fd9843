#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/math/Vec.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/resources/Resources.h"

namespace engine {

// The user interface is drawn on a canvas of 1080 x 1920 reference pixels, scaled to the view.
class Canvas final : public Component {
  public:
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;
    // Makes sure the world's user-interface system takes pointer input from now on.
    void awake() override;
    int order_ = 0;  // canvases with higher orders draw on top and take clicks first
};

// Placement of a user-interface element inside its parent's rectangle: anchors (0..1 of the
// parent), the anchored position of its pivot and its size, in canvas pixels.
class RectTransform final : public Component {
  public:
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchoredPosition(Vec2 p) { anchoredPosition_ = p; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vec2 s) { sizeDelta_ = s; }
    // The width of the element's rectangle; objects outside a canvas use it as a plain number.
    float width() const { return sizeDelta_.x; }

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100, 100};
    Vec2 pivot_{0.5f, 0.5f};
};

// A picture on the canvas; fillAmount (0..1) shows the left part only, for bars.
class Image final : public Component {
  public:
    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<const Sprite> s) { sprite_ = std::move(s); }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float f) { fillAmount_ = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f); }

    std::shared_ptr<const Sprite> sprite_;
    Color color_ = Color::white();
    float fillAmount_ = 1.0f;
    bool raycastTarget_ = false;  // whether it blocks clicks to what lies below
};

class Text final : public Component {
  public:
    const std::string& text() const { return text_; }
    void setText(const std::string& t) { text_ = t; }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }

    std::string text_;
    Color color_ = Color::white();
    float fontSize_ = 64.0f;
    std::string alignment_ = "center";  // "left", "center" or "right"
    bool bold_ = true;
};

// A call bound in the scene file: an operation of a component on some object, with an optional
// text argument.
struct UiHandler {
    Ref<GameObject> target;
    std::string component;
    std::string operation;
    std::string argument;
    bool hasArgument = false;
};

// Calls the handler's operation by name through the component registry; logs when it cannot.
void callHandler(const UiHandler& handler, const std::string& argument);

class Button final : public Component {
  public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool i) { interactable_ = i; }
    // What a click does; tests and the input dispatcher call it.
    void click();
    // Code may add its own listeners on top of the scene's binding.
    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }

    // True while a press that began on the button is held; the look may show it.
    bool pressed() const { return pressed_; }

    bool interactable_ = true;
    UiHandler onClick_;
    bool pressed_ = false;  // set by the user-interface system

  private:
    std::vector<std::function<void()>> listeners_;
};

// Lets the pointer slide its object up and down, as a list too long for the screen: a press on it,
// or on anything inside it, that moves more than a little moves the object's anchored height
// with the pointer, within [minY, maxY], and no longer clicks the button it began on.
class ScrollView final : public Component {
  public:
    // Canvas pixels the pointer moves before a press becomes a drag.
    static constexpr float kDragStart = 24.0f;

    float minY_ = 0.0f;
    float maxY_ = 0.0f;
};

class Slider final : public Component {
  public:
    float value() const { return value_; }
    // Calls the value-changed handler when the value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v) { value_ = v; }
    bool interactable() const { return interactable_; }

    float value_ = 0.0f;
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    bool interactable_ = true;
    UiHandler onValueChanged_;
};

}  // namespace engine
