/*
 * Small value types for positions, directions, rotations and colours, with the arithmetic on them
 * written inline. A Vec2 turns into a Vec3 by itself at z = 0, and xy() drops z again. Quat builds
 * on Vec3: angleAxis() makes a rotation, the products combine rotations or turn a vector, and
 * eulerZ() reads the angle back. Angles are degrees at the interface and radians only inside.
 */
#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    // Exact comparison without a tolerance: results that differ by one rounding step are unequal,
    // and a NaN is unequal even to itself.
    constexpr bool operator==(Vec2 o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(Vec2 o) const { return !(*this == o); }

    float magnitude() const { return std::sqrt(x * x + y * y); }
    // A vector too short to have a direction normalises to zero, as game code expects.
    Vec2 normalized() const {
        // (3, 4) has magnitude 5 and gives (0.6, 0.8). The threshold also keeps the division away
        // from zero.
        float m = magnitude();
        return m > 1e-5f ? Vec2{x / m, y / m} : Vec2{};
    }
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Left implicit so that a Vec2 can be passed wherever a Vec3 is taken.
    constexpr Vec3(Vec2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr bool operator==(Vec3 o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(Vec3 o) const { return !(*this == o); }

    constexpr Vec2 xy() const { return {x, y}; }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vec3{x / m, y / m, z / m} : Vec3{};
    }
    static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Order matters: x cross y is +z, y cross x is -z. Parallel vectors give zero.
    static constexpr Vec3 cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
};

// Unit quaternion (x, y, z, w).
struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static Quat angleAxis(float degrees, Vec3 axis) {
        Vec3 n = axis.normalized();
        // Degrees to radians, then halved, because a quaternion holds the sine and cosine of half
        // the angle. 90 degrees about z gives (0, 0, 0.7071, 0.7071). The axis may have any length
        // above the 1e-5 that normalized() needs.
        float half = degrees * 0.017453292f * 0.5f;
        float s = std::sin(half);
        return {n.x * s, n.y * s, n.z * s, std::cos(half)};
    }
    // Rotation about the z axis, the only one a 2D scene usually needs.
    static Quat fromEulerZ(float degrees) { return angleAxis(degrees, {0, 0, 1}); }

    // a * b turns by b first and then by a, so swapping the factors generally changes the result.
    constexpr Quat operator*(Quat q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    constexpr Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        // Turns v without building a matrix; this holds only for a unit quaternion. For 90 degrees
        // about z and v = (1, 0, 0), t is (0, 1.4142, 0), t * w adds (0, 1, 0) and the last cross
        // product adds (-1, 0, 0), giving (0, 1, 0).
        Vec3 t = Vec3::cross(u, v) * 2.0f;
        return v + t * w + Vec3::cross(u, t);
    }
    // The conjugate, which equals the inverse only while the length is 1.
    constexpr Quat inverse() const { return {-x, -y, -z, w}; }
    // Compares components, not rotations: q and its negation turn a vector alike but are unequal
    // here.
    constexpr bool operator==(Quat o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    constexpr bool operator!=(Quat o) const { return !(*this == o); }

    // Angle about z in degrees, for 2D bodies.
    float eulerZ() const {
        // atan2 keeps the result within -180 to 180, so a rotation made with 270 degrees reads
        // back as -90.
        return std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (y * y + z * z)) * 57.29578f;
    }
};

// An aggregate, so {r, g, b, a} fills it in that order; a default one is opaque white. Nothing
// here clamps the components.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(Color o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    constexpr bool operator!=(Color o) const { return !(*this == o); }

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
};

}  // namespace engine
