/*
 * Gives the canvas, button and slider their behaviour and registers the user-interface component
 * types with their fields. A handler is checked in full when it is read, where a bad one throws
 * FieldError, and looked up by name again at each call, where a failure is only logged. Copying a
 * control goes through copyHandler, so that its handler can follow the copied objects.
 */
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void callHandler(const UiHandler& handler, const std::string& argument) {
    // An empty operation means that nothing is bound, which is normal for a control and so logs
    // nothing.
    if (handler.operation.empty()) {
        return;
    }
    GameObject* target = handler.target.get();
    if (target == nullptr) {
        Log::warn("ui: the object of handler \"" + handler.operation + "\" is gone");
        return;
    }
    for (auto& c : target->components()) {
        const ComponentType* type = c->type();
        if (type == nullptr || type->name != handler.component) {
            continue;
        }
        const MethodInfo* method = type->method(handler.operation);
        if (method == nullptr) {
            // Only the first component of the named type is considered; without the operation it
            // ends in the same warning as a missing component.
            break;
        }
        target->world().callHook(*c, handler.operation.c_str(),
                                 [&] { method->call(*c, argument); });
        return;
    }
    Log::warn("ui: \"" + target->name() + "\" has no " + handler.component + "." +
              handler.operation);
}

void Canvas::awake() {
    // Only the side effect matters: the first canvas to wake adds the system, and later ones find
    // it there.
    UiSystem::of(world());
}

void Button::click() {
    if (!interactable_) {
        return;
    }
    // The scene's binding runs before the listeners, which follow in the order they were added.
    // interactable_ is tested once, so a handler that disables the button does not stop the
    // listeners of this click.
    callHandler(onClick_, onClick_.argument);
    for (auto& l : listeners_) {
        l();
    }
}

void Slider::setValue(float v) {
    if (wholeNumbers_) {
        // The cast cuts towards zero, so half a unit is added away from zero first: 2.5 becomes 3,
        // 2.4 becomes 2 and -2.5 becomes -3.
        v = static_cast<float>(static_cast<int>(v + (v >= 0 ? 0.5f : -0.5f)));
    }
    v = v < minValue_ ? minValue_ : (v > maxValue_ ? maxValue_ : v);
    // Compared after rounding and clamping, so a drag within one whole step does not call the
    // handler every frame. value_ is stored before the call, so a handler that sets the same value
    // again stops here instead of recursing.
    if (v == value_) {
        return;
    }
    value_ = v;
    // The new value takes the place of the argument bound in the scene, as text with six decimals:
    // 0.5 arrives as "0.500000".
    callHandler(onValueChanged_, std::to_string(v));
}

namespace {
// {"object": "Pause", "component": "Pause", "operation": "pauseGame", "argument": "Level 2"}
void readHandler(UiHandler& h, const nlohmann::json& v, FieldReader& r) {
    if (!v.is_object()) {
        throw FieldError("expected {\"object\", \"component\", \"operation\"}, found " + v.dump());
    }
    // Unknown keys are refused so that a misspelt one fails on reading instead of being silently
    // ignored.
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it.key() != "object" && it.key() != "component" && it.key() != "operation" &&
            it.key() != "argument") {
            throw FieldError("unknown key \"" + it.key() + "\" in a handler");
        }
    }
    std::string path = v.value("object", "");
    GameObject* target = r.object(path);
    if (target == nullptr) {
        throw FieldError("handler object \"" + path + "\", which the scene lacks");
    }
    h.target = target->ref();
    h.component = v.value("component", "");
    h.operation = v.value("operation", "");
    const ComponentType* type = ComponentRegistry::instance().find(h.component);
    if (type == nullptr) {
        throw FieldError("handler names unknown component type \"" + h.component + "\"");
    }
    if (type->method(h.operation) == nullptr) {
        throw FieldError("handler names \"" + h.component + "." + h.operation +
                         "\", which is not an operation");
    }
    // A known type is not enough: the target itself must carry the component. Its components must
    // therefore exist before any handler that points at it is read.
    bool found = false;
    for (auto& c : target->components()) {
        found = found || (c->type() != nullptr && c->type()->name == h.component);
    }
    if (!found) {
        throw FieldError("handler object \"" + path + "\" has no " + h.component);
    }
    // Tells a handler without an argument from one whose argument is empty, since both leave the
    // same text.
    h.hasArgument = v.contains("argument");
    h.argument = v.value("argument", "");
}

void copyHandler(const UiHandler& from, UiHandler& to, const fields::Remap& remap) {
    to = from;
    // A target that is already gone stays as copied. For any other, remap must return an object,
    // as its result is used directly.
    if (GameObject* t = from.target.get()) {
        to.target = remap(t)->ref();
    }
}

// A copied control whose handler points inside the copy must call the copy, not its template.
template <class T>
void remapHandlerOnCopy(ComponentType& type, const char* field, UiHandler T::*handler) {
    // Replaces the copy function of a registered field, because the one given to custom() receives
    // no remap. The name must match the one used there; if no field has it, nothing changes.
    for (FieldInfo& f : type.fields) {
        if (f.name == field) {
            f.copy = [handler](const Component& from, Component& to, const fields::Remap& remap) {
                copyHandler(static_cast<const T&>(from).*handler, static_cast<T&>(to).*handler,
                            remap);
            };
        }
    }
}
}  // namespace

void registerUiComponents() {
    {
        ComponentBuilder<Canvas> b("Canvas");
        b.field("order", &Canvas::order_);
        b.registerType();
    }
    {
        ComponentBuilder<RectTransform> b("RectTransform");
        b.field("anchorMin", &RectTransform::anchorMin_)
            .field("anchorMax", &RectTransform::anchorMax_)
            .field("anchoredPosition", &RectTransform::anchoredPosition_)
            .field("sizeDelta", &RectTransform::sizeDelta_)
            .field("pivot", &RectTransform::pivot_);
        b.registerType();
    }
    {
        ComponentBuilder<Image> b("Image");
        b.field("sprite", &Image::sprite_)
            .field("color", &Image::color_)
            .field("fillAmount", &Image::fillAmount_)
            .field("raycastTarget", &Image::raycastTarget_);
        b.registerType();
    }
    {
        ComponentBuilder<Text> b("Text");
        b.field("text", &Text::text_)
            .field("color", &Text::color_)
            .field("fontSize", &Text::fontSize_)
            .field("alignment", &Text::alignment_)
            .field("bold", &Text::bold_);
        b.registerType();
    }
    {
        ComponentBuilder<Button> b("Button");
        // pressed_ and the listeners are not registered as fields: they belong to the running
        // button, not to its scene data.
        b.field("interactable", &Button::interactable_);
        b.custom(
            "onClick",
            [](Button& btn, const nlohmann::json& v, FieldReader& r) {
                readHandler(btn.onClick_, v, r);
            },
            [](const Button& from, Button& to) { to.onClick_ = from.onClick_; });
        // registerType() has to come first, as the copy function is swapped in the registered type
        // it returns.
        remapHandlerOnCopy(b.registerType(), "onClick", &Button::onClick_);
    }
    {
        ComponentBuilder<ScrollView> b("ScrollView");
        b.field("minY", &ScrollView::minY_).field("maxY", &ScrollView::maxY_);
        b.registerType();
    }
    {
        ComponentBuilder<Slider> b("Slider");
        // Bound as a plain member, so the rounding, clamping and handler call of setValue() play
        // no part here.
        b.field("value", &Slider::value_)
            .field("minValue", &Slider::minValue_)
            .field("maxValue", &Slider::maxValue_)
            .field("wholeNumbers", &Slider::wholeNumbers_)
            .field("interactable", &Slider::interactable_);
        b.custom(
            "onValueChanged",
            [](Slider& s, const nlohmann::json& v, FieldReader& r) {
                readHandler(s.onValueChanged_, v, r);
            },
            [](const Slider& from, Slider& to) { to.onValueChanged_ = from.onValueChanged_; });
        remapHandlerOnCopy(b.registerType(), "onValueChanged", &Slider::onValueChanged_);
    }
}

}  // namespace engine
