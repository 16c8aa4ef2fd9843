#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/FieldValues.h"
#include "engine/scene/World.h"

namespace engine {

// A sprite of 128 x 64 pixels at 100 pixels per unit measures 1.28 x 0.64. A missing sprite or a
// scale of zero or less gives an empty size instead of a division by zero.
Vec2 SpriteRenderer::size() const {
    if (!sprite_ || sprite_->pixelsPerUnit <= 0.0f) {
        return {};
    }
    return {sprite_->width / sprite_->pixelsPerUnit, sprite_->height / sprite_->pixelsPerUnit};
}

// The orthographic size is half the height: size 5 with aspect 1.5 at the origin gives a 15 x 10
// view from (-7.5, -5). Rotation plays no part.
void Camera::viewRect(float& left, float& bottom, float& width, float& height) const {
    Vec3 p = transform().position();
    height = orthographicSize_ * 2.0f;
    width = height * aspect_;
    left = p.x - width * 0.5f;
    bottom = p.y - height * 0.5f;
}

void ParticleSystem::start() {
    // Both this and onEnable() can begin play; the playing check keeps the second from adding
    // another burst.
    if (playOnAwake_ && !playing_) {
        play();
    }
}

void ParticleSystem::onEnable() {
    if (playOnAwake_ && !playing_ && gameObject().activeInHierarchy()) {
        play();
    }
}

namespace {
// How far a particle is through its life, from 0 to 1.
float lifeShare(const ParticleSystem::Particle& p) {
    // A lifetime of zero counts as fully spent, which avoids dividing by it.
    return p.lifetime > 0.0f ? std::min(p.age / p.lifetime, 1.0f) : 1.0f;
}
}  // namespace

float ParticleSystem::sizeOf(const Particle& p) const {
    // From 0.2 to 0 at half life gives 0.1, and an emitter scale of 2 makes it 0.2.
    return (sizeStart_ + (sizeEnd_ - sizeStart_) * lifeShare(p)) * p.sizeScale;
}

Color ParticleSystem::colorOf(const Particle& p) const {
    const float t = lifeShare(p);
    // Each factor runs from 1 to the end value: an end alpha of 0 leaves 0.75 of the start alpha
    // after a quarter of the life.
    auto tint = [t](float end) { return 1.0f + (end - 1.0f) * t; };
    return {p.startColor.r * tint(endColor_.r), p.startColor.g * tint(endColor_.g),
            p.startColor.b * tint(endColor_.b), p.startColor.a * tint(endColor_.a)};
}

// Calling this while playing adds another burst and drops the fraction owed by the rate; living
// particles stay.
void ParticleSystem::play() {
    playing_ = true;
    resumeUpdates();
    emitDebt_ = 0.0f;
    if (burst_ > 0) {
        emit(burst_);
    }
}

void ParticleSystem::stop() {
    // Particles already out live on, and update() pauses once they are gone.
    playing_ = false;
}

void ParticleSystem::emit(int count) {
    if (!seeded_) {
        // Visual randomness must not disturb the game's own draws, so each system has its own
        // stream, seeded from its object so that runs repeat.
        random_.setSeed(gameObject().id() * 2654435761u + 1);
        seeded_ = true;
    }
    // Particles age in the per-frame calls, which a spent system has left.
    resumeUpdates();
    Vec3 origin = transform().position();
    Vec3 up = transform().up();
    float base = std::atan2(up.y, up.x);
    Vec3 scale = transform().lossyScale();
    float sizeScale = std::max(std::fabs(scale.x), std::fabs(scale.y));
    float spread = coneDegrees_ * 0.017453292f;
    // A burst lands in one allocation instead of the vector's doublings; growth stays geometric
    // for systems that emit a few at a time.
    const size_t room = static_cast<size_t>(std::max(maxParticles_, 0));
    const size_t wanted =
        std::min(particles_.size() + static_cast<size_t>(std::max(count, 0)), room);
    if (wanted > particles_.capacity()) {
        particles_.reserve(std::max(wanted, particles_.capacity() * 2));
    }
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles_; ++i) {
        float angle = base + random_.range(-0.5f, 0.5f) * spread;
        float speed = random_.range(std::min(speedMin_, speedMax_), std::max(speedMin_, speedMax_));
        Particle p;
        p.position = worldSpace_ ? origin.xy() : Vec2{};
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.lifetime = lifetime_ > 0.0f ? lifetime_ : 0.0f;
        p.sizeScale = sizeScale;
        p.rotation = angle;
        p.startColor = startColor_;
        particles_.push_back(p);
    }
}

void ParticleSystem::update() {
    if (!playing_ && particles_.empty()) {
        pauseUpdates();  // a spent burst costs nothing until it plays or emits again
        return;
    }
    float dt = world().time().deltaTime();
    if (playing_ && rate_ > 0.0f) {
        // Carries the fraction between frames: at 30 a second and 0.02 s a frame the debt is 0.6,
        // then 1.2, which emits one and keeps 0.2.
        emitDebt_ += rate_ * dt;
        int n = static_cast<int>(emitDebt_);
        if (n > 0) {
            emitDebt_ -= static_cast<float>(n);
            emit(n);
        }
    }
    // A lone burst counts as playing until its last particle is gone; the next update then pauses.
    if (playing_ && !loop_ && rate_ <= 0.0f && particles_.empty()) {
        playing_ = false;
    }
    // Ages and moves the particles, and closes up over the ones whose life is over, in one pass.
    const float fall = gravity_ * dt;
    // Survivors keep their order: if 1 and 3 of five die, 2 moves to 1, 4 moves to 2, and three
    // remain.
    size_t kept = 0;
    for (size_t i = 0, n = particles_.size(); i < n; ++i) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            continue;
        }
        // Velocity changes before position, so gravity already acts on this frame's step.
        p.velocity.y -= fall;
        p.position += p.velocity * dt;
        if (kept != i) {
            particles_[kept] = p;
        }
        ++kept;
    }
    particles_.resize(kept);
}

// The strings are separate from the member names, as "cone" for coneDegrees_ shows, so renaming a
// member need not change its registered name.
void registerRenderComponents() {
    {
        ComponentBuilder<SpriteRenderer> b("SpriteRenderer");
        b.field("sprite", &SpriteRenderer::sprite_)
            .field("color", &SpriteRenderer::color_)
            .field("order", &SpriteRenderer::order_)
            .field("flipX", &SpriteRenderer::flipX_);
        b.registerType();
    }
    {
        ComponentBuilder<ParticleSystem> b("ParticleSystem");
        b.field("sprite", &ParticleSystem::sprite_)
            .field("startColor", &ParticleSystem::startColor_)
            .field("endColor", &ParticleSystem::endColor_)
            .field("burst", &ParticleSystem::burst_)
            .field("rate", &ParticleSystem::rate_)
            .field("lifetime", &ParticleSystem::lifetime_)
            .field("speedMin", &ParticleSystem::speedMin_)
            .field("speedMax", &ParticleSystem::speedMax_)
            .field("sizeStart", &ParticleSystem::sizeStart_)
            .field("sizeEnd", &ParticleSystem::sizeEnd_)
            .field("gravity", &ParticleSystem::gravity_)
            .field("cone", &ParticleSystem::coneDegrees_)
            .field("playOnAwake", &ParticleSystem::playOnAwake_)
            .field("loop", &ParticleSystem::loop_)
            .field("worldSpace", &ParticleSystem::worldSpace_)
            .field("order", &ParticleSystem::order_)
            .field("maxParticles", &ParticleSystem::maxParticles_);
        b.registerType();
    }
    {
        ComponentBuilder<Camera> b("Camera");
        b.field("aspect", &Camera::aspect_)
            .field("orthographicSize", &Camera::orthographicSize_)
            .field("background", &Camera::background_);
        b.registerType();
    }
}

}  // namespace engine
