#pragma once

// Bookkeeping of World's delayed calls and routines, shared by its source files.

#include <cstdint>
#include <string>

#include "engine/object/Ref.h"
#include "engine/scene/World.h"
#include "engine/time/Routine.h"

namespace engine {

struct World::Invocation {
    Ref<Component> target;
    std::string operation;
    double due = 0.0;
    uint64_t seq = 0;
};

struct World::RunningRoutine {
    Ref<Component> owner;
    Routine routine;
    size_t next = 0;
    double resumeAt = 0.0;
    bool waiting = false;
    int64_t startedFrame = 0;
};

}  // namespace engine
