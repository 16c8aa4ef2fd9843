/*
 * Registers the probe components under the names and operations that animation content uses to
 * call them.
 */
#include "engine/output/anim_Probes.h"

#include "engine/scene/FieldValues.h"

using animtest::AnimProbe;
using animtest::PauseProbe;

TESS_REGISTER_COMPONENT(AnimProbe, "AnimProbe", b.method("say", &AnimProbe::say))
TESS_REGISTER_COMPONENT(PauseProbe, "PauseProbe",
                        b.method("SetTimeScale", &PauseProbe::SetTimeScale))
