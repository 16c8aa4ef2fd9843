/*
 * Sets up pickups, removes those that fall out of play and applies the effect of a caught one. The
 * template builds its renderer, trigger box and body in awake(), while copies only have their
 * physics switched on or off. When the paddle touches a pickup, the sprite's name selects one
 * effect method, and the pickup is then destroyed. The effects find their targets by tag and keep
 * their results as scale, flags and timer values on the balls, bricks and paddle, so nothing
 * depends on the pickup afterwards.
 */
#include "game/playfield/PowerUp.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"
#include "game/core/Playfield.h"
#include "game/core/SceneAccess.h"
#include "game/core/Sfx.h"
#include "game/core/Tags.h"
#include "game/level/Ball.h"
#include "game/playfield/Box.h"
#include "game/playfield/Paddle.h"
#include "game/playfield/PlayEffects.h"
#include "game/progress/SaveManager.h"
#include "game/variants/RotationArrow.h"

namespace {

// Both steps must equal those in PlayEffects.cpp, because growing happens here and shrinking
// there; with unequal steps, a big and a small pickup in turn would leave the object off its
// normal size.
constexpr float kBallStep = 0.1f;
constexpr float kPaddleStep = 0.2f;

Ball& ballOf(engine::GameObject& o) {
    return core::requireComponent<Ball>(o);
}

RotationArrow& arrowOf(engine::GameObject& ball) {
    return core::requireComponent<RotationArrow>(core::requireChild(ball, "Arrows particle"));
}

void addScale(engine::GameObject& o, engine::Vec3 delta) {
    o.transform().setLocalScale(o.transform().localScale() + delta);
}

// What a copy made by the three-ball pickup takes over from the ball it copies.
void copyBallState(Ball& from, Ball& to) {
    to.setBigBall(from.getBigBall());
    to.setSmallBall(from.getSmallBall());
    to.setBrojacB(from.getBrojacB());
    to.setBrojacS(from.getBrojacS());
    to.setFireBall(from.getFireBall());
    to.setBrojacF(from.getBrojacF());
    to.setBrojacM(from.getBrojacM());
    // The copy is marked launched whatever the original's state, so it moves off even while the
    // original is held by the magnet.
    to.setIsLaunched();
}

}  // namespace

// Keeps the sound setting as it was at this load. A later change in the save reaches
// playCatchSound() only after another call.
void PowerUp::LoadSaveManager() {
    SaveManager& save = core::saveManager();
    save.Load();
    sfxOn = save.state.sfxOn;
}

void PowerUp::awake() {
    LoadSaveManager();
    // The template waits outside the playfield without a body in the physics; its copies, made
    // over a brick, fall.
    const bool inPlay = core::insidePlayfield(transform().position());
    // A copy already carries the template's components, so it must return before they are added a
    // second time. The test works by name and therefore relies on the template having the engine's
    // default object name.
    if (gameObject().name() == std::string(engine::GameObject::kDefaultName) + "(Clone)") {
        if (auto* body = gameObject().getComponent<engine::Rigidbody2D>()) {
            body->setSimulated(inPlay);
        }
        return;
    }
    gameObject().addComponent<engine::SpriteRenderer>();
    const engine::Vec3 s = transform().localScale();
    auto* collider = gameObject().addComponent<engine::BoxCollider2D>();
    collider->setSize({s.x, s.y});
    collider->setTrigger(true);
    auto* body = gameObject().addComponent<engine::Rigidbody2D>();
    body->setBodyType(engine::BodyType::Dynamic);
    body->setSimulated(inPlay);
}

// The tag check spares the template, which waits outside the playfield and must survive to be
// copied again.
void PowerUp::update() {
    // A pickup that fell past the paddle and out of the playfield is gone for good.
    if (gameObject().compareTag("PowerUpCopy") &&
        transform().position().y < core::kPlayfieldBottom) {
        world().destroy(gameObject());
    }
}

void PowerUp::playCatchSound(const char* clipPath) {
    core::playSfxOn(world(), "Slider", clipPath, sfxOn);
}

void PowerUp::onTriggerEnter(engine::GameObject& other) {
    // The catch is recognised by the object's name, whereas the paddle effects look it up by the
    // tag "Paddle"; the paddle object needs both.
    if (other.name() != "paddle") {
        return;
    }
    const auto& sprite = core::requireComponent<engine::SpriteRenderer>(gameObject()).sprite();
    const std::string kind = sprite ? sprite->name : "";
    if (kind == "BigBall") {
        bigBall();
    } else if (kind == "SmallBall") {
        smallBall();
    } else if (kind == "ThreeBall") {
        threeBall();
    } else if (kind == "BigPaddle") {
        bigPaddle();
    } else if (kind == "SmallPaddle") {
        smallPaddle();
    } else if (kind == "FireBall") {
        fireBall();
    } else if (kind == "LaserGun") {
        laserGun();
    } else if (kind == "Magnet") {
        magnet();
    } else if (kind == "Speed") {
        speed();
    }
    // Destruction comes last because the effects still use this object, for example threeBall()
    // reads its transform. A sprite name not listed above applies nothing, but the pickup still
    // goes.
    world().destroy(gameObject());
}

// The upward counterpart of effects::shrinkBalls(). A small ball at 0.9 grows to 1.0 and merely
// loses its small flag; a second pickup takes it to 1.1 and sets the big flag; a third only zeroes
// the timer.
void PowerUp::bigBall() {
    playCatchSound("Sounds/Sfx/bigBall");
    for (engine::GameObject* o : world().findAllWithTag("Ball")) {
        Ball& b = ballOf(*o);
        if (b.getBigBall()) {
            b.setBrojacB(0.0f);
            continue;
        }
        addScale(*o, {kBallStep, kBallStep, 0.0f});
        b.setBrojacB(0.0f);
        if (b.getSmallBall()) {
            b.setSmallBall(false);
        } else {
            b.setBigBall(true);
        }
    }
}

void PowerUp::smallBall() {
    playCatchSound("Sounds/Sfx/smallBall");
    effects::shrinkBalls(world());
}

void PowerUp::threeBall() {
    playCatchSound("Sounds/Sfx/threeBall");
    engine::World& w = world();
    // One ball is copied, not each of them: with three balls in play the result is five, not nine.
    engine::GameObject& o = core::requireTagged(w, "Ball");
    const engine::Vec3 at = transform().position();
    const engine::Quat rot = transform().rotation();
    engine::GameObject& a = w.instantiate(o, at, rot);
    engine::GameObject& b = w.instantiate(o, at, rot);
    core::requireChild(a, "Imploding circle").setActive(false);
    core::requireChild(b, "Imploding circle").setActive(false);

    Ball& original = ballOf(o);
    Ball& ballA = ballOf(a);
    Ball& ballB = ballOf(b);
    // A held original sends both copies upward, to the left and right of it. Otherwise they are
    // placed diagonally on opposite sides: from (4, 6), the copies start at (4.5, 6.5) and (3.5,
    // 5.5).
    const bool magnetHeld = arrowOf(o).GetIsTouchingMagnet();
    const engine::Vec3 from = o.transform().position();
    a.transform().setPosition(from + engine::Vec3{0.5f, 0.5f, 0.0f});
    b.transform().setPosition(
        from + (magnetHeld ? engine::Vec3{-0.5f, 0.5f, 0.0f} : engine::Vec3{-0.5f, -0.5f, 0.0f}));

    copyBallState(original, ballA);
    ballA.SetSfxOn(original.GetSfxOn());
    ballB.SetSfxOn(original.GetSfxOn());
    copyBallState(original, ballB);
    ballA.setPaddleToBall(original.getPaddleToBall());
    ballB.setPaddleToBall(original.getPaddleToBall());

    // The copies start free even when the original is held: their arrow children are switched off
    // and their touching flag is cleared, so only the original stays on the paddle.
    RotationArrow& arrowA = arrowOf(a);
    RotationArrow& arrowB = arrowOf(b);
    arrowA.SetStartRotation(arrowOf(o).GetStartRotation());
    arrowB.SetStartRotation(arrowOf(o).GetStartRotation());
    core::requireChild(a, "Arrows particle").setActive(false);
    core::requireChild(b, "Arrows particle").setActive(false);
    arrowA.changeIsTouchingMagnet(false);
    arrowB.changeIsTouchingMagnet(false);
    arrowB.ResetRotation();
    arrowA.ResetRotation();

    // The magnet ability itself does carry over, together with the timer value that
    // copyBallState() has already handed on.
    ballA.setIsMagnet(original.getIsMagnet());
    ballB.setIsMagnet(original.getIsMagnet());

    auto& bodyA = core::requireComponent<engine::Rigidbody2D>(a);
    auto& bodyB = core::requireComponent<engine::Rigidbody2D>(b);
    if (magnetHeld) {
        bodyA.setVelocity({10.0f, 10.0f});
        bodyB.setVelocity({-10.0f, 10.0f});
    } else {
        // The copies keep the original's motion but drift apart: a velocity of (3, 8) gives (5,
        // 10) and (1, 6). A held ball has no useful flight direction to inherit, hence the fixed
        // diagonals above.
        const engine::Vec2 v = core::requireComponent<engine::Rigidbody2D>(o).velocity();
        bodyA.setVelocity(v);
        bodyB.setVelocity(v);
        bodyA.setVelocity(bodyA.velocity() + engine::Vec2{2.0f, 2.0f});
        bodyB.setVelocity(bodyB.velocity() + engine::Vec2{-2.0f, -2.0f});
    }
    ballA.setI();
    ballB.setI();
    a.setLayer(o.layer());
    b.setLayer(o.layer());
    // Later effects find balls by tag, so the copies must carry the original's to be included.
    a.setTag(o.tag());
    b.setTag(o.tag());
}

void PowerUp::bigPaddle() {
    playCatchSound("Sounds/Sfx/bigPaddle");
    engine::GameObject& o = core::requireTagged(world(), "Paddle");
    Paddle& p = core::requireComponent<Paddle>(o);
    if (p.getBigPaddle()) {
        p.setBrojacB(0.0f);
        return;
    }
    addScale(o, {kPaddleStep, 0.0f, 0.0f});
    p.setBrojacB(0.0f);
    if (p.getSmallPaddle()) {
        p.setSmallPaddle(false);
        p.setBrojacB(0.0f);
        p.resetFactor();
    } else {
        p.setBigPaddle(true);
        p.setBigFactor();
    }
}

void PowerUp::smallPaddle() {
    playCatchSound("Sounds/Sfx/smallPaddle");
    effects::shrinkPaddle(world());
}

void PowerUp::fireBall() {
    playCatchSound("Sounds/Sfx/fireball");
    engine::World& w = world();
    // The bricks are handled before the balls because each newly burning ball is given the
    // finished count n, summed over all brick tags.
    int32_t n = 0;
    for (const char* tag : core::kBrickTags) {
        for (engine::GameObject* brick : w.findAllWithTag(tag)) {
            auto& collider = core::requireComponent<engine::BoxCollider2D>(*brick);
            if (!collider.isTrigger()) {
                // A trigger reports contact without a collision response, so balls pass through
                // the bricks instead of bouncing off.
                collider.setTrigger(true);
            }
            // The counter restarts on every brick, including those an earlier fire pickup had
            // already turned into triggers.
            core::requireComponent<Box>(*brick).setFireBallCounter(0.0f);
            ++n;
        }
    }
    for (engine::GameObject* o : w.findAllWithTag("Ball")) {
        Ball& b = ballOf(*o);
        // A ball already burning keeps the colour, children and brick count from its earlier
        // pickup; only its timer value restarts.
        if (b.getFireBall()) {
            b.setBrojacF(0.0f);
            continue;
        }
        core::requireComponent<engine::SpriteRenderer>(*o).setColor(engine::Color::red());
        for (const char* child : core::kFireChildren) {
            core::requireChild(*o, child).setActive(true);
        }
        b.setFireBall(true);
        b.setBrojacF(0.0f);
        b.SetNumOfBricks(n);
    }
}

void PowerUp::laserGun() {
    playCatchSound("Sounds/Sfx/laserGunCol");
    Paddle& p = core::requireOnTagged<Paddle>(world(), "Paddle");
    // The paddle change and the timer reset run on every catch, so a second gun pickup extends the
    // first.
    p.ChangePaddle();
    p.setBrojacG(0.0f);
    if (!p.getIsGun()) {
        p.setIsGun(true);
    }
}

void PowerUp::magnet() {
    playCatchSound("Sounds/Sfx/magnet");
    for (engine::GameObject* o : world().findAllWithTag("Ball")) {
        Ball& b = ballOf(*o);
        // A ball that already has the magnet keeps its green arrows and just restarts its timer
        // value.
        if (b.getIsMagnet()) {
            b.setBrojacM(0.0f);
            continue;
        }
        b.setIsMagnet(true);
        core::requireComponent<engine::ParticleSystem>(core::requireChild(*o, "Arrows particle"))
            .setStartColor(engine::Color::green());
    }
}

void PowerUp::speed() {
    playCatchSound("Sounds/Sfx/magnet");
    effects::speedUpBalls(world());
}

TESS_REGISTER_COMPONENT(PowerUp, "PowerUp",
                        { b.method("LoadSaveManager", &PowerUp::LoadSaveManager); })
