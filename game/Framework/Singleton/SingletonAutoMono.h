// A manager that is a component on its own persistent scene object, made on first use and made
// again if that object is ever destroyed.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TypeIdentity.h"

template <typename T> class SingletonAutoMono : public engine::Component {
public:
    /// The component, created with its object (named by T's kTypeName) on first call
    /// and after destruction.
    static T* Instance()
    {
        // Declared rather than registered: a manager may be wanted before the types are registered.
        static_assert(engine::DeclaresTypeName<T>, "a self-made manager declares its kTypeName");
        if (T* existing = instance.get())
            return existing;
        engine::GameObject* object = engine::GameObject::Create(std::string(engine::typeNameOf<T>()));
        // The component's creation hook runs inside AddComponent, before it is stored.
        T* component = object->AddComponent<T>();
        instance = component;
        engine::Object::DontDestroyOnLoad(object);
        return component;
    }

protected:
    SingletonAutoMono() = default;

private:
    static inline engine::Ref<T> instance;
};
