/*
 * Checks the arithmetic between local and world poses on a few objects whose results can be worked
 * out by hand. No scene is loaded; each test makes its own objects.
 */
#include <gtest/gtest.h>

#include "engine/TestSupport.h"
#include "engine/scene/World.h"

using engine::Quat;
using engine::Vec3;

namespace {
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5);
    EXPECT_NEAR(a.y, b.y, 1e-5);
    EXPECT_NEAR(a.z, b.z, 1e-5);
}
}  // namespace

TEST(Transform, WorldValuesFollowTheParentChain) {
    engine::World world(testsupport::fixtureConfig());
    auto& parent = world.createObject("Parent");
    auto& child = world.createObject("Child", &parent);
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalRotation(Quat::fromEulerZ(90));
    parent.transform().setLocalScale({2, 2, 1});
    child.transform().setLocalPosition({1, 0, 0});
    child.transform().setLocalScale({0.5f, 3, 1});

    // Scale comes first, then rotation, then the parent's position: (1, 0) doubles to (2, 0),
    // turns to (0, 2) and moves to (10, 2).
    expectNear(child.transform().position(), {10, 2, 0});
    expectNear(child.transform().lossyScale(), {1, 6, 1});
    EXPECT_NEAR(child.transform().rotation().eulerZ(), 90, 1e-3);

    child.transform().setPosition({10, 4, 0});
    // The same steps backwards: (10, 4) less (10, 0) is (0, 4), turned back it is (4, 0), and
    // halved (2, 0).
    expectNear(child.transform().localPosition(), {2, 0, 0});
    // Moving along the object's own right axis follows its rotation.
    child.transform().translate({1, 0, 0});
    // The step is one world unit long: the parent's scale of 2 does not stretch it.
    expectNear(child.transform().position(), {10, 5, 0});
}

TEST(Transform, RotateAboutAPointMovesAndTurns) {
    engine::World world(testsupport::fixtureConfig());
    auto& arrow = world.createObject("Arrow");
    arrow.transform().setPosition({1, 1, 0});
    // A positive angle about -z turns clockwise, so the offset (0, 1) from the pivot becomes (1,
    // 0).
    arrow.transform().rotateAround({1, 0, 0}, {0, 0, -1}, 90);
    expectNear(arrow.transform().position(), {2, 0, 0});
    expectNear(arrow.transform().up(), {1, 0, 0});
}

TEST(Transform, ReparentingKeepsTheWorldPose) {
    engine::World world(testsupport::fixtureConfig());
    auto& a = world.createObject("A");
    auto& b = world.createObject("B");
    a.transform().setPosition({5, 5, 0});
    b.transform().setPosition({1, 2, 0});
    b.transform().setParent(&a);
    expectNear(b.transform().position(), {1, 2, 0});
    // The local position is worked out anew: (1, 2) less (5, 5).
    expectNear(b.transform().localPosition(), {-4, -3, 0});
    ASSERT_EQ(a.transform().children().size(), 1u);
    EXPECT_EQ(a.transform().find("B"), &b);
}
