/*
 * Works out an object's world pose by recursing up the parent chain, and turns world values back
 * into local ones by undoing the parent's part. Pose changes go through touch(), which takes a new
 * stamp and, where the subtree holds bodies, reports them to the physics. setParent moves the
 * subtree's body count from the old chain to the new one before it restores the world pose.
 */
#include "engine/object/Transform.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Vec3 Transform::position() const {
    if (parent_ == nullptr) {
        return localPosition_;
    }
    const Transform& p = parent_->transform();
    return p.position() + p.rotation() * Vec3::scale(p.lossyScale(), localPosition_);
}

void Transform::setPosition(Vec3 world) {
    if (parent_ == nullptr) {
        localPosition_ = world;
        touch();
        return;
    }
    const Transform& p = parent_->transform();
    Vec3 local = p.rotation().inverse() * (world - p.position());
    Vec3 s = p.lossyScale();
    // Undoes position() step by step: with an unrotated parent at x 10 and scale 2, world x 14
    // leaves 4, then local 2. A parent axis of scale zero cannot be undone, so that coordinate
    // becomes 0.
    localPosition_ = {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0,
                      s.z != 0 ? local.z / s.z : 0};
    touch();
}

Quat Transform::rotation() const {
    if (parent_ == nullptr) {
        return localRotation_;
    }
    return parent_->transform().rotation() * localRotation_;
}

void Transform::setRotation(Quat world) {
    localRotation_ = parent_ == nullptr ? world : parent_->transform().rotation().inverse() * world;
    touch();
}

Vec3 Transform::lossyScale() const {
    if (parent_ == nullptr) {
        return localScale_;
    }
    return Vec3::scale(parent_->transform().lossyScale(), localScale_);
}

void Transform::translate(Vec3 delta) {
    setPosition(position() + rotation() * delta);
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = Quat::angleAxis(degrees, axis);
    Vec3 offset = position() - point;
    // The offset was taken before the move, and setPosition leaves the rotation alone, so the next
    // line still turns the old rotation.
    setPosition(point + q * offset);
    setRotation(q * rotation());
}

void Transform::setParent(GameObject* parent, bool keepWorldPose) {
    if (parent == parent_) {
        return;
    }
    // Read while parent_ is still the old parent; later these calls would follow the new chain.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    if (parent_ != nullptr) {
        auto& siblings = parent_->transform().children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &owner_), siblings.end());
        parent_->transform().countBodies(-static_cast<int>(bodiesBelow_));
    }
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->transform().children_.push_back(&owner_);
        parent_->transform().countBodies(static_cast<int>(bodiesBelow_));
    }
    owner_.refreshActive(nullptr);
    touch();
    if (keepWorldPose) {
        setPosition(worldPos);
        setRotation(worldRot);
        // The new parent's scale is divided out, so a world scale of 6 under a parent of 2 is
        // stored as 3.
        Vec3 ps = parent_ != nullptr ? parent_->transform().lossyScale() : Vec3{1, 1, 1};
        localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                       ps.z != 0 ? worldScale.z / ps.z : 0};
    }
}

void Transform::countBodies(int n) {
    if (n == 0) {
        return;
    }
    for (Transform* t = this; t != nullptr;
         t = t->parent_ != nullptr ? &t->parent_->transform() : nullptr) {
        t->bodiesBelow_ = static_cast<uint32_t>(static_cast<int>(t->bodiesBelow_) + n);
    }
}

void Transform::tellPhysicsMoved() {
    if (hasBody_) {
        owner_.world().physics().objectChanged(owner_);
    }
    for (GameObject* child : children_) {
        Transform& t = child->transform();
        // A zero count proves that no descendant has a body, so the whole branch is skipped.
        if (t.bodiesBelow_ != 0) {
            t.tellPhysicsMoved();
        }
    }
}

uint64_t Transform::poseStamp() const {
    uint64_t stamp = stamp_;
    for (const GameObject* p = parent_; p != nullptr; p = p->transform().parent_) {
        // Stamps come from one shared counter, so the largest in the chain belongs to its latest
        // change.
        stamp = stamp > p->transform().stamp_ ? stamp : p->transform().stamp_;
    }
    return stamp;
}

GameObject* Transform::find(std::string_view name) const {
    for (GameObject* child : children_) {
        if (child->name() == name) {
            return child;
        }
    }
    return nullptr;
}

}  // namespace engine
