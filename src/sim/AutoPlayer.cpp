#include "sim/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/World.h"
#include "engine/ui/UiElements.h"
#include "game/core/Tags.h"
#include "game/level/Ball.h"
#include "game/playfield/Paddle.h"

namespace sim {

namespace {

// Frames the finger rests on a waiting ball before it lets go, as a player takes a moment to aim.
constexpr int kAimFrames = 18;
// How far above the paddle's centre a ball's centre is when they touch (half heights of both).
constexpr float kContactRise = 0.325f;
// Where the finger rests, as a share of the screen height from its top.
constexpr float kFingerHeight = 0.92f;
// The farthest off centre the paddle is placed under a ball, inside its half width.
constexpr float kMaxLead = 0.6f;

struct Playfield {
    float left = -0.45f;
    float right = 8.85f;
};

// Where a ball at x moving at vx is after t seconds, folded back off the side walls.
float foldedX(float x, float vx, float t, Playfield field) {
    const float width = field.right - field.left;
    float u = std::fmod(x - field.left + vx * t, 2.0f * width);
    if (u < 0.0f) {
        u += 2.0f * width;
    }
    return field.left + (u <= width ? u : 2.0f * width - u);
}

engine::GameObject* lowestBrick(engine::World& world, float nearX) {
    engine::GameObject* best = nullptr;
    float bestY = std::numeric_limits<float>::max();
    float bestDx = std::numeric_limits<float>::max();
    for (const char* tag : core::kBrickTags) {
        for (engine::GameObject* brick : world.findAllWithTag(tag)) {
            const engine::Vec3 p = brick->transform().position();
            const float dx = std::fabs(p.x - nearX);
            if (p.y < bestY - 1e-3f || (std::fabs(p.y - bestY) <= 1e-3f && dx < bestDx)) {
                best = brick;
                bestY = p.y;
                bestDx = dx;
            }
        }
    }
    return best;
}

}  // namespace

float AutoPlayer::nextAim() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    // Up to 1.5 units either way: launches between about 63 and 117 degrees.
    return (static_cast<float>(state_ % 3001) / 1000.0f) - 1.5f;
}

void AutoPlayer::fingerAt(engine::World& world, float worldX) {
    engine::GameObject* paddleObject = world.findWithTag("Paddle");
    auto* paddle = paddleObject != nullptr ? paddleObject->getComponent<Paddle>() : nullptr;
    auto* rect =
        paddleObject != nullptr ? paddleObject->getComponent<engine::RectTransform>() : nullptr;
    if (paddle == nullptr || rect == nullptr) {
        return;
    }
    float lo = 0.0f;
    float hi = 0.0f;
    Paddle::travelBand(paddle->getFactor(), rect->width(), lo, hi);
    // A finger outside the band leaves the paddle where it is, so stay just inside it.
    const float x = std::clamp(worldX, lo + 0.01f, hi - 0.01f);
    engine::Input& input = world.input();
    const float w = input.screenWidth();
    const float pixel = (x + 1.0f) * w / paddle->getScreenWidthInU();
    // Low on the screen, under the paddle, where a thumb steers and no control lies.
    input.setPointerPosition({std::clamp(pixel, 0.0f, w), input.screenHeight() * kFingerHeight});
}

void AutoPlayer::beforeFrame(engine::World& world) {
    engine::Input& input = world.input();
    engine::GameObject* paddleObject = world.findWithTag("Paddle");
    if (paddleObject == nullptr || paddleObject->getComponent<Paddle>() == nullptr) {
        return;
    }
    const Paddle& paddle = *paddleObject->getComponent<Paddle>();
    const engine::Vec3 paddleAt = paddleObject->transform().position();

    Ball* waiting = nullptr;
    Ball* next = nullptr;
    engine::Vec2 nextAt{};
    float soonest = std::numeric_limits<float>::max();
    float lowestY = std::numeric_limits<float>::max();
    for (engine::GameObject* o : world.findAllWithTag("Ball")) {
        auto* ball = o->getComponent<Ball>();
        auto* body = o->getComponent<engine::Rigidbody2D>();
        if (ball == nullptr || body == nullptr || o->isBeingRemoved()) {
            continue;
        }
        const engine::Vec3 p = o->transform().position();
        if (ball->getI() == 0) {
            waiting = waiting != nullptr ? waiting : ball;
            continue;
        }
        if (p.y < paddleAt.y - 1.0f) {
            continue;  // already lost
        }
        const engine::Vec2 v = body->velocity();
        const float rise = p.y - (paddleAt.y + kContactRise);
        const float t = v.y < -0.01f ? rise / -v.y : std::numeric_limits<float>::max() / 2.0f;
        if (t < soonest || (t == soonest && p.y < lowestY)) {
            soonest = t;
            lowestY = p.y;
            next = ball;
            nextAt = {v.y < -0.01f ? foldedX(p.x, v.x, t, Playfield{}) : p.x, p.y};
        }
    }

    if (waiting != nullptr) {
        if (heldFrames_ == 0) {
            aimOffset_ = waiting->getIsMagnet() ? 0.0f : nextAim();
        }
        ++heldFrames_;
        // Before the first launch the paddle stands still and the finger only aims the arrow.
        fingerAt(world, paddle.getStartPosition().x + aimOffset_);
        if (waiting->getIsMagnet() || waiting->getIsLaunched()) {
            fingerAt(world, paddleAt.x);
        }
        if (!down_) {
            input.pressPointer();
            down_ = true;
        } else if (heldFrames_ >= kAimFrames) {
            input.releasePointer();
            down_ = false;
            heldFrames_ = 0;
        }
        return;
    }
    heldFrames_ = 0;
    if (!down_) {
        input.pressPointer();
        down_ = true;
    }
    if (next == nullptr) {
        return;
    }
    float lead = 0.0f;
    if (engine::GameObject* target = lowestBrick(world, nextAt.x)) {
        const engine::Vec3 t = target->transform().position();
        const float height = std::max(t.y - (paddleAt.y + kContactRise), 0.5f);
        lead = std::clamp(kContactRise * (t.x - nextAt.x) / height, -kMaxLead, kMaxLead);
    }
    fingerAt(world, nextAt.x - lead);
}

}  // namespace sim
