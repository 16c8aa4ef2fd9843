/*
 * Pins down the random ranges, the repeatability of a seed, and the direction in which quaternions
 * turn. Angles are in degrees, and the comparisons allow for float rounding.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Random.h"
#include "engine/math/Vec.h"

TEST(Random, RealsStayInTheClosedRangeAndIntegersExcludeTheTop) {
    engine::Random r(7);
    bool sawTop = false;
    for (int i = 0; i < 200000; ++i) {
        float f = r.range(1.0f, 90.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 90.0f);
        int n = r.rangeInt(0, 31);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 31);
        // 30 is the highest integer allowed, and with 200000 draws over 31 values missing it is
        // practically impossible.
        sawTop = sawTop || n == 30;
    }
    EXPECT_TRUE(sawTop);
    // A range of no width gives back its bound, although the top is otherwise excluded for
    // integers.
    EXPECT_EQ(r.rangeInt(5, 5), 5);
    EXPECT_EQ(r.range(2.0f, 2.0f), 2.0f);
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
    engine::Random a(42);
    engine::Random b(42);
    engine::Random c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        float x = a.range(0, 100);
        ASSERT_EQ(x, b.range(0, 100));
        // One unequal draw in the hundred is enough; single draws of two seeds may coincide.
        differs = differs || x != c.range(0, 100);
    }
    EXPECT_TRUE(differs);
}

TEST(Quaternion, RotatesPointsAboutZAndComposes) {
    engine::Quat q = engine::Quat::fromEulerZ(90);
    engine::Vec3 v = q * engine::Vec3{1, 0, 0};
    EXPECT_NEAR(v.x, 0, 1e-6);
    EXPECT_NEAR(v.y, 1, 1e-6);
    // An axis pointing at the viewer turns clockwise on screen.
    engine::Vec3 w = engine::Quat::angleAxis(90, {0, 0, -1}) * engine::Vec3{0, 1, 0};
    EXPECT_NEAR(w.x, 1, 1e-6);
    EXPECT_NEAR(w.y, 0, 1e-6);
    // Two quarter turns add up to 180 degrees, and a turn times its inverse is the identity, whose
    // w is 1.
    EXPECT_NEAR((q * q).eulerZ(), 180, 1e-3);
    EXPECT_NEAR((q * q.inverse()).w, 1, 1e-6);
}
