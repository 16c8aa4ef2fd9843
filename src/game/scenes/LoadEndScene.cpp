/*
 * Registers the component under its name, with no fields or methods.
 */
#include "game/scenes/LoadEndScene.h"

#include "engine/scene/FieldValues.h"

TESS_REGISTER_COMPONENT(LoadEndScene, "LoadEndScene", {})
