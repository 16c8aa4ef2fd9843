#pragma once

#include "engine/object/Component.h"

// A marker on an image of the level's interface; it has no state and does nothing.
class Image1 final : public engine::Component {};
