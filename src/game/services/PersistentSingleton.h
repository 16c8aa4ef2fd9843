#pragma once

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/World.h"

namespace Mirovex {

// A component that exists once for the whole run: the first one keeps its hierarchy alive across
// scene loads, and a later one removes its own object.
template <class T>
class PersistentSingleton : public engine::Component {
  public:
    static T* m_Instance;

    void awake() override {
        if (m_Instance != nullptr && m_Instance != this) {
            m_IsDuplicate = true;
            world().destroy(gameObject());
            return;
        }
        m_Instance = static_cast<T*>(this);
        engine::GameObject* root = &gameObject();
        while (engine::GameObject* parent = root->transform().parent()) {
            root = parent;
        }
        world().dontDestroyOnLoad(*root);
    }

    void onDestroy() override {
        if (m_Instance == this) {
            m_Instance = nullptr;
        }
    }

  protected:
    // True for a copy that removes itself; it does nothing else.
    bool m_IsDuplicate = false;
};

template <class T>
T* PersistentSingleton<T>::m_Instance = nullptr;

}  // namespace Mirovex
