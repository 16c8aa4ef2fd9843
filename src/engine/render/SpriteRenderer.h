#pragma once

#include <memory>

#include "engine/math/Vec.h"
#include "engine/object/Component.h"
#include "engine/resources/Resources.h"

namespace engine {

// Draws a sprite at its object's transform, tinted by a colour; higher orders draw on top.
class SpriteRenderer final : public Component {
  public:
    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<const Sprite> s) { sprite_ = std::move(s); }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    int order() const { return order_; }
    void setOrder(int o) { order_ = o; }
    // The size the sprite covers in world units before the object's scale.
    Vec2 size() const;

    std::shared_ptr<const Sprite> sprite_;
    Color color_ = Color::white();
    int order_ = 0;
    bool flipX_ = false;
};

}  // namespace engine
