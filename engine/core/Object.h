// Base of every engine object (game objects and components): a name, and an id that
// weak handles use to tell whether the object still exists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Assert.h"
#include "engine/core/TypeIdentity.h"

namespace engine {

/// Slot index plus generation: a destroyed object's id never resolves again.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    friend bool operator==(ObjectId, ObjectId) = default;
};

class GameObject;

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return m_id; }
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

    /// Destroys `object` at the end of this frame, or once `delay` seconds of game time have passed.
    static void Destroy(Object* object, float delay = 0.0f);
    /// Moves the root of `object`'s hierarchy to the scene that survives scene loads.
    static void DontDestroyOnLoad(Object* object);

    /// The live object behind `id`, or nullptr once it has been destroyed.
    static Object* resolve(ObjectId id);

private:
    ObjectId m_id;
    std::string m_name;
};

/// Why a handle to `typeName` could not be followed: its object is destroyed, or it was never set.
std::string describeDeadRef(std::string_view typeName);

/// A weak handle: reports "destroyed" (false) once the object is gone. Safe to keep across frames.
template <typename T> class Ref {
public:
    Ref() = default;
    Ref(T* object) : m_id(object ? object->id() : ObjectId{}) {}

    T* get() const { return static_cast<T*>(Object::resolve(m_id)); }
    /// The object, which must still exist: test the handle (or use get()) where it may be gone.
    T* operator->() const { return live(); }
    T& operator*() const { return *live(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return m_id; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.m_id == b.m_id; }

private:
    T* live() const
    {
        T* object = get();
        GROVE_ASSERT(object != nullptr, describeDeadRef(typeNameForMessage<T>()).c_str());
        return object;
    }

    ObjectId m_id;
};

} // namespace engine
