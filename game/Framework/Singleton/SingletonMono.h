// A component placed in a scene by hand that registers itself as the one instance of its type.
#pragma once

#include "engine/core/GameObject.h"

template <typename T> class SingletonMono : public engine::Component {
public:
    /// The registered component, or nullptr when none has been created yet (or it was destroyed).
    static T* Instance() { return instance.get(); }

protected:
    SingletonMono() = default;

    /// A second instance removes itself (only the component; its object stays).
    void awake() override
    {
        if (T* existing = instance.get(); existing && existing != static_cast<T*>(this)) {
            engine::Object::Destroy(this);
            return;
        }
        instance = static_cast<T*>(this);
        engine::Object::DontDestroyOnLoad(gameObject());
    }

private:
    static inline engine::Ref<T> instance;
};
