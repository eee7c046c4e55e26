// A manager that is a component on its own persistent scene object, made on first use and made
// again if that object is ever destroyed.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TypeName.h"

template <typename T> class SingletonAutoMono : public engine::Component {
public:
    /// The component, created with its object (named after T) on first call and after destruction.
    static T* Instance()
    {
        if (T* existing = instance.get())
            return existing;
        engine::GameObject* object = engine::GameObject::Create(engine::shortTypeName<T>());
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
