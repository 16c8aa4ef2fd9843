/*
 * Registers the test component under the name scene files use, with the fields they may set and a
 * method, ping, that can be called by name.
 */
#include "engine/core/RecorderComponent.h"

#include "engine/scene/FieldValues.h"

TESS_REGISTER_COMPONENT(Recorder, "Recorder", {
    b.field("label", &Recorder::label)
        .field("other", &Recorder::other)
        .field("otherRecorder", &Recorder::otherRecorder)
        .field("number", &Recorder::number)
        .field("logUpdates", &Recorder::logUpdates)
        .method("ping", &Recorder::ping);
})
