// Trigger contacts reach the components of both objects that derive from this interface as well as
// from Component, enabled or not. `other` is the collider on the other object; it is valid for the
// call only.
#pragma once

namespace engine {

class Collider;

class TriggerListener {
public:
    virtual ~TriggerListener() = default;
    /// The first physics step in which the two colliders touch.
    virtual void onTriggerEnter(Collider* other) { (void)other; }
    /// Each later physics step in which they still touch.
    virtual void onTriggerStay(Collider* other) { (void)other; }
    /// The first physics step in which they no longer touch, or at once when one of them is disabled,
    /// deactivated or destroyed while touching.
    virtual void onTriggerExit(Collider* other) { (void)other; }
};

} // namespace engine
