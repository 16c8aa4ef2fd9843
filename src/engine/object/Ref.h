#pragma once

#include <memory>

namespace engine {

class GameObject;

// Shared by an object and every handle to it; expires when the object is removed for good.
struct LifeToken {};

// A weak handle to a scene object or one of its components: it reads as null once the object has
// been removed, instead of dangling.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target, std::weak_ptr<LifeToken> life) : target_(target), life_(std::move(life)) {}

    T* get() const { return target_ != nullptr && !life_.expired() ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator!=(const Ref& o) const { return get() != o.get(); }

    // The raw pointer even after expiry; only for identity checks such as copy remapping.
    T* unsafeTarget() const { return target_; }

  private:
    T* target_ = nullptr;
    std::weak_ptr<LifeToken> life_;
};

}  // namespace engine
