/*
 * Moves the paddle with the pointer and runs its timed effects. Each update first reads the state
 * of the game, the pause and the first ball, then moves the paddle, fires if the gun is on, and
 * advances the timers. brojacB and brojacS time the big and small paddle, brojacG the gun, and
 * brojacP the gap between shots. Other code ends an effect early by setting its timer to the limit
 * or beyond, which the checks at the end of update pick up.
 */
#include "game/playfield/Paddle.h"

#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "engine/ui/UiElements.h"
#include "game/core/SceneAccess.h"
#include "game/level/Ball.h"
#include "game/level/Counter.h"
#include "game/playfield/Bullet.h"
#include "game/playfield/LooseColider.h"
#include "game/progress/SaveManager.h"
#include "game/scenes/Pause.h"

namespace {

constexpr float kBigSeconds = 10.0f;
constexpr float kSmallSeconds = 5.0f;
constexpr float kGunSeconds = 5.0f;
constexpr float kShotInterval = 0.5f;
constexpr float kSizeStep = 0.2f;
constexpr float kBulletSpeed = 10.0f;

constexpr std::string_view kMagnet = "Magnet";

// The paddle's own T, kept in `kept` and found again only when it is gone or sits elsewhere.
template <class T>
T& ownComponent(engine::GameObject& self, engine::Ref<T>& kept) {
    // The kept reference is also checked for its owner, so one that points at another object's
    // component is replaced instead of used.
    T* found = kept.get();
    if (found == nullptr || &found->gameObject() != &self) {
        found = &core::requireComponent<T>(self);
        kept = found->template ref<T>();
    }
    return *found;
}

// Named by a view, so the check each frame compares lengths before any text.
void showSprite(engine::World& world, engine::SpriteRenderer& renderer, std::string_view name,
                const char* path) {
    if (!renderer.sprite() || renderer.sprite()->name != name) {
        renderer.setSprite(world.resources().sprite(path));
    }
}

}  // namespace

// Maps the screen's width to world units, shifted left by 1: with a width of 10, a pointer at 540
// of 1080 pixels gives 4, and the left edge gives -1.
float Paddle::pointerToWorldX(float widthInUnits, float p, float w) {
    return widthInUnits * (p / w) - 1.0f;
}

// f narrows the band at both ends, while the paddle's width w lowers only the right one: f = 0 and
// w = 2 give 0.2 to 7.8, and f = 0.1 gives 0.3 to 7.7.
void Paddle::travelBand(float f, float w, float& lo, float& hi) {
    lo = f + 0.2f;
    hi = 9.2f - (w - 0.6f + f);
}

float Paddle::rectWidth() {
    return rect().width();
}

engine::RectTransform& Paddle::rect() {
    return ownComponent(gameObject(), rect_);
}

engine::SpriteRenderer& Paddle::renderer() {
    return ownComponent(gameObject(), renderer_);
}

engine::GameObject& Paddle::magnet() {
    engine::GameObject* m = magnet_.get();
    if (m == nullptr || m->transform().parent() != &gameObject() || m->name() != kMagnet) {
        m = &core::requireChild(gameObject(), kMagnet);
        magnet_ = m->ref();
    }
    return *m;
}

// Stores the position clamped to the band but returns the raw x, which update needs to tell
// whether the pointer is outside it.
float Paddle::mapPointer() {
    const engine::Input& input = world().input();
    const float x = pointerToWorldX(screenWidthInU, input.pointerPosition().x, input.screenWidth());
    float lo = 0.0f;
    float hi = 0.0f;
    travelBand(factor, rectWidth(), lo, hi);
    paddlePosition = {x < lo ? lo : (x > hi ? hi : x), transform().position().y};
    return x;
}

void Paddle::LoadSaveManager() {
    SaveManager& save = core::saveManager();
    save.Load();
    sfxOn = save.state.sfxOn;
}

void Paddle::awake() {
    LoadSaveManager();
    mapPointer();
}

void Paddle::start() {
    brojacB = 0.0f;
    brojacS = 0.0f;
    brojacG = 0.0f;
    brojacP = 0.0f;
    // LooseColider puts the paddle back here after a lost life, so it must be taken before the
    // first move.
    startPositionPaddle = transform().position().xy();
}

void Paddle::update() {
    engine::World& w = world();
    const float dt = w.time().deltaTime();
    const bool gameOver = loseColider_.on(w, "LoseColider").IsFinn();
    const bool result = counter_.on(w, "Counter").isResult();
    isPaused = pause_.on(w, "Pause").getIsPaused();
    // There may be no ball; isLaunched then keeps its last value and the magnet is left as it was.
    Ball* ball = firstBall_.onTaggedIfAny(w, "Ball");
    if (ball != nullptr) {
        isLaunched = ball->getIsLaunched();
    }

    const float x = mapPointer();
    float lo = 0.0f;
    float hi = 0.0f;
    travelBand(factor, rectWidth(), lo, hi);
    // Tests the raw pointer, so beyond the band the paddle stays where it is instead of jumping to
    // the edge.
    if (!result && !isPaused && !gameOver && isLaunched && x >= lo && x <= hi) {
        transform().setPosition({paddlePosition.x, paddlePosition.y, 0.0f});
    }

    if (w.input().keyPressedThisFrame("space")) {
        isGun = true;
    }
    if (ball != nullptr) {
        magnet().setActive(ball->getIsMagnet());
    }
    if (isGun) {
        brojacG += dt;
    }
    ChangePaddle();
    // brojacP runs on without the gun too, so the first pair leaves at once if half a second has
    // passed since it was last reset.
    if (isGun && brojacP >= kShotInterval) {
        fire();
    }
    if (isBigPaddle) {
        brojacB += dt;
    }
    if (isSmallPaddle) {
        brojacS += dt;
    }
    // Checks the timer and not isBigPaddle, so whoever sets it must know that the paddle is big.
    // The fixed step presumes that growing added the same 0.2: a scale of 1.2 returns to 1.0.
    if (brojacB >= kBigSeconds) {
        engine::Vec3 s = transform().localScale();
        transform().setLocalScale({s.x - kSizeStep, s.y, s.z});
        factor = 0.0f;
        isBigPaddle = false;
        brojacB = 0.0f;
    }
    if (brojacS >= kSmallSeconds) {
        engine::Vec3 s = transform().localScale();
        transform().setLocalScale({s.x + kSizeStep, s.y, s.z});
        factor = 0.0f;
        isSmallPaddle = false;
        brojacS = 0.0f;
    }
    if (brojacG >= kGunSeconds) {
        ChangePaddle();
        brojacG = 0.0f;
        isGun = false;
        // Counts this frame as the start of a new gap, so a gun picked up right away has to wait
        // before it fires.
        brojacP = dt;
    } else {
        brojacP += dt;
    }
}

void Paddle::fire() {
    engine::World& w = world();
    // Sets how far from the centre the two shots start: a normal paddle at x = 4 with factor 0
    // fires from 3.1 and 4.9.
    bulletFactor = isBigPaddle ? 0.8f : (isSmallPaddle ? 1.0f : 0.9f);
    engine::GameObject& original = core::requireRef(bullet, "Paddle.bullet").gameObject();
    const engine::Vec3 p = transform().position();
    const engine::Quat r = transform().rotation();
    const float offset = bulletFactor + factor;
    engine::GameObject& left = w.instantiate(original, {p.x - offset, p.y, p.z + 1.0f}, r);
    engine::GameObject& right = w.instantiate(original, {p.x + offset, p.y, p.z}, r);
    for (engine::GameObject* shot : {&left, &right}) {
        core::requireComponent<engine::Rigidbody2D>(*shot).setVelocity({0.0f, kBulletSpeed});
        // Bricks accept a shot as a hit only under this tag, and LooseColider clears shots by it
        // when the last ball is lost.
        shot->setTag("BulletCopy");
    }
    brojacP = 0.0f;
    if (sfxOn) {
        auto& source = core::requireOn<engine::AudioSource>(w, "FingerCircle");
        source.setVolume(0.2f);
        source.play();
    }
}

// Called on every update, which stays cheap because showSprite loads a sprite only when the name
// shown differs.
void Paddle::ChangePaddle() {
    engine::SpriteRenderer& sprite = renderer();
    if (isGun) {
        showSprite(world(), sprite, "odbijac3", "LevelObjects/odbijac3");
        return;
    }
    showSprite(world(), sprite, "odbijac2", "LevelObjects/odbijac2");
}

// 10 meets or passes every limit, so the next update runs the end of each timed effect.
void Paddle::SetDefaultValues() {
    brojacB = 10.0f;
    brojacS = 10.0f;
    brojacG = 10.0f;
    brojacP = 10.0f;
}

TESS_REGISTER_COMPONENT(Paddle, "Paddle", {
    b.field("screenWidthInU", &Paddle::screenWidthInU).field("bullet", &Paddle::bullet);
    b.method("ChangePaddle", &Paddle::ChangePaddle)
        .method("SetDefaultValues", &Paddle::SetDefaultValues)
        .method("LoadSaveManager", &Paddle::LoadSaveManager);
})
