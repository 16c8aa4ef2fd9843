#pragma once

#include "engine/object/Component.h"

// Marks the control that leads to the ending; it has no behaviour of its own.
class LoadEndScene final : public engine::Component {};
