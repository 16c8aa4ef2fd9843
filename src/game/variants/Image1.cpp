/*
 * Registers the component by name, with no fields or methods.
 */
#include "game/variants/Image1.h"

#include "engine/scene/FieldValues.h"

TESS_REGISTER_COMPONENT(Image1, "Image1", {})
