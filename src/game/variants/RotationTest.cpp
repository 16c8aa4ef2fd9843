/*
 * Turns the object by a pending angle in a single frame, about its parent's position or about the
 * world origin when it has no parent.
 */
#include "game/variants/RotationTest.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/scene/FieldValues.h"
#include "game/core/FloatText.h"

void RotationTest::update() {
    if (rotationDegree == previousRotationDegree) {
        return;
    }
    engine::Vec3 pivot{};
    if (engine::GameObject* parent = transform().parent()) {
        pivot = parent->transform().position();
    }
    transform().rotateAround(pivot, {0.0f, 0.0f, -1.0f}, rotationDegree);
    // Nothing writes previousRotationDegree, so it stays 0 and this clears the angle; otherwise
    // the object would turn again every frame.
    rotationDegree = previousRotationDegree;
    engine::Log::write("x=5 i y=5");
    engine::Log::write(core::floatText(std::atan2(5.0f, 5.0f) * 57.29578f));
    engine::Log::write("x=-5 i y=5");
    engine::Log::write(core::floatText(std::atan2(5.0f, -5.0f) * 57.29578f));
}

TESS_REGISTER_COMPONENT(RotationTest, "RotationTest",
                        { b.field("rotationDegree", &RotationTest::rotationDegree); })
