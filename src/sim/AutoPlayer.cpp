#include "sim/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/UiElements.h"
#include "game/level/Ball.h"
#include "game/playfield/Paddle.h"
#include "game/variants/RotationArrow.h"

namespace sim {

namespace {

// Frames the finger rests on a waiting ball before it lets go, so the arrow has turned.
constexpr int kAimFrames = 8;
// Where the finger rests, as a share of the screen height from its top.
constexpr float kFingerHeight = 0.92f;
// How much of the paddle's half width the ball may meet it at, off centre.
constexpr float kUsableHalf = 0.85f;
// A ball this soon at the paddle has the paddle to itself.
constexpr float kBallFirst = 0.12f;
constexpr int kOffsets = 25;
constexpr float kLaunchSpeed = 10.0f;
constexpr float kDegrees = 0.017453292f;

float ballRadius(const engine::GameObject& o) {
    auto* circle = o.getComponent<engine::CircleCollider2D>();
    return (circle != nullptr ? circle->radius() : 0.15f) * std::fabs(o.transform().lossyScale().x);
}

bool goodPickup(const std::string& kind) {
    return kind == "ThreeBall" || kind == "LaserGun" || kind == "FireBall" || kind == "Magnet" ||
           kind == "BigPaddle" || kind == "Speed" || kind == "BigBall";
}

std::string pickupKind(const engine::GameObject& o) {
    auto* sprite = o.getComponent<engine::SpriteRenderer>();
    return sprite != nullptr && sprite->sprite() ? sprite->sprite()->name : "";
}

}  // namespace

float AutoPlayer::jitter() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<float>(state_ % 1001) / 1000.0f;
}

float AutoPlayer::score(const Shot& shot) {
    // The shot as planned and as a slightly wrong meeting point would send it: a strike that
    // holds under small errors is worth more than one that needs a perfect bounce far away.
    constexpr float kSpread = 0.035f;  // radians
    const float wall = std::min(1.0f, static_cast<float>(wantedLeft_) / 20.0f);
    float sum = 0.0f;
    for (float turn : {-kSpread, 0.0f, kSpread}) {
        Shot s = shot;
        const float c = std::cos(turn);
        const float n = std::sin(turn);
        s.velocity = {shot.velocity.x * c - shot.velocity.y * n,
                      shot.velocity.x * n + shot.velocity.y * c};
        const ShotPath path = traceShot(s, &targets_);
        float value = 20.0f * static_cast<float>(path.passedThrough);
        if (path.end == ShotPath::End::Target) {
            // Higher strikes dig a channel up through the wall, and a ball that gets behind the
            // wall breaks brick after brick before it comes back.
            // Being behind the bricks is worth the more, the more bricks there are to be behind.
            // On a full board the height counts strongly and a long way round costs dearly: a
            // near, high strike deepens a channel, where a far one spreads hits across the front.
            const float behind = path.overTheTop ? 80.0f * wall : 0.0f;
            const float worth = 100.0f + behind + 50.0f * (path.at.y - 10.0f);
            value += worth /
                     (1.0f + path.distance / 10.0f + 0.25f * static_cast<float>(path.sideBounces));
        } else if (path.end == ShotPath::End::Obstacle) {
            value += 5.0f;
        }
        sum += value;
    }
    // A little of the seed's own taste, so that equal choices differ between seeds and no loop of
    // the same rebound repeats for ever.
    return sum / 3.0f + 3.0f * jitter();
}

bool AutoPlayer::seePaddle(engine::World& world, PaddleView& view) {
    // The paddle object changes only with the world's objects.
    if (paddleWorld_ != &world || paddleEpoch_ != world.lookupEpoch()) {
        paddleWorld_ = &world;
        paddleEpoch_ = world.lookupEpoch();
        engine::GameObject* found = world.findWithTag("Paddle");
        paddleObject_ = found != nullptr ? found->ref() : engine::Ref<engine::GameObject>();
    }
    engine::GameObject* o = paddleObject_.get();
    auto* paddle = o != nullptr ? o->getComponent<Paddle>() : nullptr;
    auto* rect = o != nullptr ? o->getComponent<engine::RectTransform>() : nullptr;
    if (paddle == nullptr || rect == nullptr) {
        return false;
    }
    if (level_.get() != o) {
        startLevel(world, *o);
    }
    view.object = o;
    view.paddle = paddle;
    const engine::Vec3 p = o->transform().position();
    view.at = {p.x, p.y};
    if (auto* box = o->getComponent<engine::BoxCollider2D>()) {
        const engine::Vec3 scale = o->transform().lossyScale();
        view.halfWidth = box->size().x * 0.5f * std::fabs(scale.x);
        view.halfHeight = box->size().y * 0.5f * std::fabs(scale.y);
    }
    Paddle::travelBand(paddle->getFactor(), rect->width(), view.lo, view.hi);
    return true;
}

void AutoPlayer::startLevel(engine::World& world, engine::GameObject& paddle) {
    level_ = paddle.ref();
    targets_.rebuild(world);
    balls_.clear();
    pickups_.clear();
    bossBullets_.clear();
    plannedBall_ = nullptr;
    heldFrames_ = 0;
    gunChosenAt_ = -1.0f;
}

void AutoPlayer::fingerAt(engine::World& world, const PaddleView& paddle, float worldX) {
    // A finger outside the band leaves the paddle where it is, so stay just inside it.
    const float x = std::clamp(worldX, paddle.lo + 0.01f, paddle.hi - 0.01f);
    engine::Input& input = world.input();
    const float w = input.screenWidth();
    const float pixel = (x + 1.0f) * w / paddle.paddle->getScreenWidthInU();
    // Low on the screen, under the paddle, where a thumb steers and no control lies.
    input.setPointerPosition({std::clamp(pixel, 0.0f, w), input.screenHeight() * kFingerHeight});
}

void AutoPlayer::holdAndRelease(engine::World& world, int frames) {
    engine::Input& input = world.input();
    if (!down_) {
        input.pressPointer();
        down_ = true;
    } else if (++heldFrames_ >= frames) {
        input.releasePointer();
        down_ = false;
        heldFrames_ = 0;
    }
}

void AutoPlayer::handleWaiting(engine::World& world, const PaddleView& paddle, Ball& ball) {
    engine::GameObject& o = ball.gameObject();
    const engine::Vec3 p = o.transform().position();
    const float radius = ballRadius(o);
    const float floorY = paddle.at.y + paddle.halfHeight + radius;
    if (heldFrames_ == 0 && !down_) {
        targets_.prune();
        wantedLeft_ = targets_.wantedLeft();
        float best = -1e9f;
        if (ball.getIsMagnet() && ball.getIsLaunched()) {
            // Held by the magnet: the ball leaves along a fixed direction, from wherever the
            // paddle carries it.
            engine::GameObject* arrowObject = o.transform().find("Arrows particle");
            auto* arrow =
                arrowObject != nullptr ? arrowObject->getComponent<RotationArrow>() : nullptr;
            // The first physics step puts the ball back to its own speed, which sizes the walls'
            // nudges from then on.
            const engine::Vec2 v =
                (arrow != nullptr ? arrow->GetBallVelocity() : engine::Vec2{}).normalized() *
                ball.getMaxVelocity();
            aimX_ = paddle.at.x;
            if (v.y > 0.1f) {
                const float rideX = p.x - paddle.at.x;
                for (float x = paddle.lo + 0.05f; x <= paddle.hi - 0.05f; x += 0.2f) {
                    float s = score({{x + rideX, p.y}, v, radius, floorY});
                    if (s > best) {
                        best = s;
                        aimX_ = x;
                    }
                }
            }
        } else {
            // At the start point: the arrow turns 18 degrees per unit the finger moves the
            // paddle's target from the paddle's start.
            const float startX = paddle.paddle->getStartPosition().x;
            aimX_ = startX;
            for (float offset = -3.0f; offset <= 3.0f; offset += 0.1f) {
                const float theta = (90.0f - 18.0f * offset) * kDegrees;
                const engine::Vec2 v =
                    engine::Vec2{kLaunchSpeed / std::tan(theta), kLaunchSpeed}.normalized() *
                    ball.getMaxVelocity();
                float s = score({{p.x, p.y}, v, radius, floorY});
                if (s > best && startX + offset > paddle.lo + 0.02f &&
                    startX + offset < paddle.hi - 0.02f) {
                    best = s;
                    aimX_ = startX + offset;
                }
            }
        }
    }
    fingerAt(world, paddle, aimX_);
    holdAndRelease(world, kAimFrames);
}

AutoPlayer::Arrival AutoPlayer::nextArrival(engine::World& world, const PaddleView& paddle,
                                            bool& ballNear) {
    Arrival next;
    ballNear = false;
    for (const auto& ref : balls_.get(world)) {
        engine::GameObject* o = ref.get();
        auto* ball = o != nullptr ? o->getComponent<Ball>() : nullptr;
        auto* body = o != nullptr ? o->getComponent<engine::Rigidbody2D>() : nullptr;
        if (ball == nullptr || body == nullptr || o->isBeingRemoved() || ball->getI() == 0) {
            continue;
        }
        const engine::Vec3 p = o->transform().position();
        if (p.y < paddle.at.y - 0.5f) {
            continue;  // already lost
        }
        const engine::Vec2 v = body->velocity();
        ballNear = ballNear || (p.y < paddle.at.y + 0.8f && v.y < 0.0f);
        if (v.y >= -0.01f) {
            continue;
        }
        const float radius = ballRadius(*o);
        const float floorY = paddle.at.y + paddle.halfHeight + radius;
        const ShotPath fall = traceShot({{p.x, p.y}, v, radius, floorY}, nullptr);
        const float speed = std::max(std::sqrt(v.x * v.x + v.y * v.y), 0.1f);
        const float seconds = fall.distance / speed;
        if (fall.end == ShotPath::End::Floor && seconds < next.seconds) {
            // Bodies move only at the ends of fixed steps, the last of which was at the last
            // whole step of game time.
            const float step = world.time().fixedDeltaTime();
            const float now = world.time().time();
            const float sinceStep = now - std::floor(now / step + 1e-3f) * step;
            const float fromStep = seconds + std::max(sinceStep, 0.0f);
            const float rest = std::ceil(fromStep / step - 1e-4f) * step - fromStep;
            const float fallSpeed = std::max(
                std::sqrt(fall.velocity.x * fall.velocity.x + fall.velocity.y * fall.velocity.y),
                0.1f);
            next = {ball,
                    seconds,
                    fall.at.x,
                    speed,
                    radius,
                    fall.velocity.x / fallSpeed * speed,
                    std::clamp(rest, 0.0f, step)};
        }
    }
    return next;
}

float AutoPlayer::planRebound(const PaddleView& paddle, const Arrival& arrival) {
    const float reach = paddle.halfWidth * kUsableHalf;
    const float rise = paddle.halfHeight + arrival.radius;
    const float floorY = paddle.at.y + rise;
    targets_.prune();
    wantedLeft_ = targets_.wantedLeft();
    alternatives_.clear();
    float best = -1e9f;
    // Where the paddle can only just reach the ball, unless some offset does better.
    float bestDx = std::clamp(
        arrival.x - std::clamp(arrival.x, paddle.lo + 0.01f, paddle.hi - 0.01f), -reach, reach);
    for (int i = 0; i < kOffsets; ++i) {
        const float dx = -reach + 2.0f * reach * static_cast<float>(i) / (kOffsets - 1);
        const float paddleX = arrival.x - dx;
        if (paddleX < paddle.lo + 0.01f || paddleX > paddle.hi - 0.01f) {
            continue;
        }
        // The rebound leaves from the paddle's centre through the ball, where the ball is once
        // the step that touched has run out.
        const float vy =
            std::sqrt(std::max(arrival.speed * arrival.speed - arrival.vx * arrival.vx, 0.0f));
        const float ex = dx + arrival.vx * arrival.rest;
        const float ey = rise + vy * arrival.rest;
        const float len = std::sqrt(ex * ex + ey * ey);
        const engine::Vec2 v{ex / len * arrival.speed, ey / len * arrival.speed};
        const engine::Vec2 from{paddleX + ex, paddle.at.y + ey};
        const float s = score({from, v, arrival.radius, floorY});
        alternatives_.emplace_back(dx, s);

        if (s > best) {
            best = s;
            bestDx = dx;
        }
    }
    return bestDx;
}

float AutoPlayer::gunValue(const PaddleView& paddle, float x) {
    const float muzzle = (paddle.paddle->getBigPaddle()     ? 0.8f
                          : paddle.paddle->getSmallPaddle() ? 1.0f
                                                            : 0.9f) +
                         paddle.paddle->getFactor();
    float value = 0.0f;
    for (float side : {-1.0f, 1.0f}) {
        // Only a strike on the way up counts, so the shot is followed no further than the top.
        const ShotPath up = traceShot(
            {{x + side * muzzle, paddle.at.y}, {0.0f, 10.0f}, 0.05f, paddle.at.y - 1.0f, 1},
            &targets_);
        value += up.end == ShotPath::End::Target && !up.overTheTop ? 40.0f : 0.0f;
    }
    return value;
}

void AutoPlayer::gatherCrossings(engine::World& world, const PaddleView& paddle) {
    crossings_.clear();
    const float top = paddle.at.y + paddle.halfHeight;
    const float bottom = paddle.at.y - paddle.halfHeight;
    for (const auto& ref : pickups_.get(world)) {
        engine::GameObject* o = ref.get();
        auto* body = o != nullptr ? o->getComponent<engine::Rigidbody2D>() : nullptr;
        if (body == nullptr || o->isBeingRemoved()) {
            continue;
        }
        const engine::Vec3 p = o->transform().position();
        const float fall = std::max(-body->velocity().y, 1.0f);
        // Only while it crosses the paddle's height, a frame or two ahead for the paddle to move.
        if (p.y > top + 0.15f + fall * 0.05f || p.y < bottom - 0.15f) {
            continue;
        }
        const std::string kind = pickupKind(*o);
        if (goodPickup(kind)) {
            crossings_.push_back({p.x, 300.0f});
        } else if (kind == "SmallPaddle") {
            crossings_.push_back({p.x, -200.0f});
        }
    }
    for (const auto& ref : bossBullets_.get(world)) {
        engine::GameObject* o = ref.get();
        auto* body = o != nullptr ? o->getComponent<engine::Rigidbody2D>() : nullptr;
        if (body == nullptr || o->isBeingRemoved()) {
            continue;
        }
        const engine::Vec3 p = o->transform().position();
        const engine::Vec2 v = body->velocity();
        if (v.y > -0.01f) {
            continue;
        }
        const float enter = (p.y - top - 0.1f) / -v.y;
        const float leave = (p.y - bottom + 0.1f) / -v.y;
        if (enter < 0.2f && leave > 0.0f) {
            crossings_.push_back({p.x + v.x * std::max(enter, 0.0f), -150.0f});
        }
    }
}

float AutoPlayer::crossingValue(const PaddleView& paddle, float x) const {
    float value = 0.0f;
    for (const Crossing& c : crossings_) {
        value += std::fabs(c.x - x) < paddle.halfWidth + 0.12f ? c.value : 0.0f;
    }
    return value;
}

float AutoPlayer::choosePaddleX(engine::World& world, const PaddleView& paddle, const Arrival& next,
                                bool ballSoon, float planX) {
    gatherCrossings(world, paddle);
    const bool gun = !ballSoon && paddle.paddle->getIsGun();
    if (crossings_.empty() && !gun) {
        return planX;
    }
    float best = -1e9f;
    float bestX = planX;
    auto consider = [&](float x, float base) {
        if (x < paddle.lo + 0.01f || x > paddle.hi - 0.01f) {
            return;
        }
        const float value = base + crossingValue(paddle, x);
        if (value > best) {
            best = value;
            bestX = x;
        }
    };
    if (ballSoon) {
        // Only the ways of meeting this ball will do; the plan's own is among them.
        consider(planX, 1e-3f);
        for (const auto& [offset, s] : alternatives_) {
            consider(next.x - offset, s - 1.0f);
        }
        return bestX;
    }
    const float now = world.time().time();
    if (gun && (gunChosenAt_ < 0.0f || now - gunChosenAt_ > 0.25f)) {
        gunChosenAt_ = now;
        gunGrid_.clear();
        for (float x = paddle.lo + 0.05f; x <= paddle.hi - 0.05f; x += 0.1f) {
            gunGrid_.emplace_back(x, gunValue(paddle, x));
        }
    }
    consider(planX, 0.0f);
    if (gun) {
        for (const auto& [x, value] : gunGrid_) {
            consider(x, value - 0.5f * std::fabs(x - planX));
        }
    } else {
        for (float x = paddle.lo + 0.05f; x <= paddle.hi - 0.05f; x += 0.1f) {
            consider(x, -0.5f * std::fabs(x - planX));
        }
    }
    return bestX;
}

void AutoPlayer::letGo(engine::World& world) {
    if (down_) {
        world.input().releasePointer();
        down_ = false;
        heldFrames_ = 0;
    }
}

void AutoPlayer::beforeFrame(engine::World& world) {
    PaddleView paddle;
    if (!seePaddle(world, paddle)) {
        return;
    }
    targets_.trackMovers(world.time().deltaTime());
    for (const auto& ref : balls_.get(world)) {
        engine::GameObject* o = ref.get();
        auto* ball = o != nullptr ? o->getComponent<Ball>() : nullptr;
        if (ball != nullptr && !o->isBeingRemoved() && ball->getI() == 0) {
            handleWaiting(world, paddle, *ball);
            return;
        }
    }
    heldFrames_ = 0;
    if (!down_) {
        world.input().pressPointer();
        down_ = true;
    }
    bool ballNear = false;
    const Arrival next = nextArrival(world, paddle, ballNear);
    float x = paddle.at.x;
    if (next.ball != nullptr) {
        engine::GameObject* ballObject = &next.ball->gameObject();
        // The offset is chosen once a descent (again if the ball's course changes much); the
        // paddle follows the predicted meeting point every frame, so the offset holds exactly.
        const float drift = std::fabs(next.x - plannedContactX_);
        const float planned = next.x - plannedOffset_;
        if (plannedBall_.get() != ballObject || drift > 0.3f || planned < paddle.lo ||
            planned > paddle.hi) {
            plannedBall_ = ballObject->ref();
            plannedOffset_ = planRebound(paddle, next);
        }
        plannedContactX_ = next.x;
        x = next.x - plannedOffset_;
    }
    const bool ballSoon = next.ball != nullptr && (ballNear || next.seconds <= kBallFirst);
    fingerAt(world, paddle, choosePaddleX(world, paddle, next, ballSoon, x));
}

}  // namespace sim
