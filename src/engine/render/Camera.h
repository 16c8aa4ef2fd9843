#pragma once

#include "engine/math/Vec.h"
#include "engine/object/Component.h"

namespace engine {

// An orthographic camera at its object's position. The view shows 2 x orthographicSize world units
// vertically and aspect x that horizontally; the window letterboxes it to keep the aspect.
class Camera final : public Component {
  public:
    float aspect() const { return aspect_; }
    void setAspect(float a) { aspect_ = a; }
    float orthographicSize() const { return orthographicSize_; }
    Color background() const { return background_; }

    // World rectangle the camera shows: left, bottom, width, height.
    void viewRect(float& left, float& bottom, float& width, float& height) const;

    float aspect_ = 0.5625f;
    float orthographicSize_ = 5.0f;
    Color background_{0.02f, 0.02f, 0.06f, 1.0f};
};

}  // namespace engine
