// The physics service: overlap and ray queries by layer mask over the enabled colliders, and trigger
// contacts computed once per physics step and delivered afterwards. A uniform grid over the ground
// plane (x, z) keeps overlap queries and contact search proportional to what lies nearby.
// Queries always see the colliders' current placement; nothing waits for a physics step.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Geometry.h"

namespace engine {

class Transform;

/// Where a ray met a collider.
struct RaycastHit {
    glm::vec3 point{0.0f};
    /// Outward surface normal at the point.
    glm::vec3 normal{0.0f};
    /// From the ray's origin along its direction.
    float distance = 0.0f;
    /// Valid until the collider is destroyed; keep a Ref to hold it longer.
    Collider* collider = nullptr;
};

class Physics : public System {
public:
    /// Every layer.
    static constexpr int kAllLayers = ~0;

    /// Lives for the whole process, so colliders freed late can still reach it.
    static Physics& get();

    /// Colliders on the masked layers that overlap or touch the sphere, in the order they were enabled.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, int layerMask = kAllLayers);
    /// As OverlapSphere for the box of `halfExtents` about `center`, turned by `orientation`.
    static std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                             const glm::quat& orientation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                             int layerMask = kAllLayers);
    /// The nearest collider the ray enters within `maxDistance`. A ray that starts inside a collider
    /// does not report it; a zero direction hits nothing.
    static std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                             float maxDistance = INFINITY, int layerMask = kAllLayers);
    /// Every collider the ray enters within `maxDistance`, nearest first.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = INFINITY, int layerMask = kAllLayers);

    /// Colliders join when enabled on an active object and leave when disabled or destroyed.
    void add(Collider* collider);
    /// Leaving while touching delivers the contact's exit at once to both objects.
    void remove(Collider* collider);
    /// Leaves without telling anyone (a collider freed without its hooks, at process end).
    void forget(Collider* collider);
    std::size_t colliderCount() const { return m_liveCount; }

    /// Finds the contacts of this step, then delivers enter, stay and exit.
    void afterFixedStep() override;

private:
    struct CellRange {
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
        bool large = false; // too many cells: kept in a list every search looks at
        friend bool operator==(const CellRange&, const CellRange&) = default;
    };
    struct Proxy {
        Collider* collider = nullptr;
        Transform* transform = nullptr;
        std::uint64_t seq = 0; // registration order: sorts results and keys contacts
        std::uint64_t changeCount = 0;
        std::uint32_t shapeVersion = 0;
        std::uint32_t stamp = 0;
        WorldShape shape;
        Aabb bounds;
        CellRange cells;
    };
    struct Contact {
        std::uint64_t seqA = 0, seqB = 0; // seqA < seqB
        Collider* a = nullptr;
        Collider* b = nullptr;
        std::uint8_t told = 0; // bit 0: a's object had the enter; bit 1: b's object had it
        bool alive = true;
    };
    enum class EventKind { Enter, Stay, Exit };
    struct Event {
        EventKind kind;
        Ref<Collider> a, b;
        std::int32_t contact = -1; // enter and stay: index into m_contacts
        std::uint8_t told = 3;     // exit: which sides to tell
    };

    void sync();
    void refresh(Proxy& p);
    CellRange cellsOf(const Aabb& box) const;
    void link(std::int32_t index);
    void unlink(std::int32_t index);
    /// Appends to `out` the proxies on masked layers whose bounds meet `box` and that pass `test`,
    /// in registration order. Skips `skip`'s object when given.
    template <typename Test>
    void gather(const Aabb& box, int layerMask, const Collider* skip, Test&& test, std::vector<std::int32_t>& out);
    void findPairs(std::vector<Contact>& out);
    void deliver(const std::vector<Event>& events);
    /// Calls the hook on `self`'s object's listeners while the contact (index, or -1 for exits) stands.
    void tell(Collider* self, Collider* other, EventKind kind, std::int32_t contact);

    std::vector<Proxy> m_proxies;
    std::vector<std::int32_t> m_freeProxies;
    std::size_t m_liveCount = 0;
    std::uint64_t m_nextSeq = 0;
    std::uint32_t m_stamp = 0;
    // The change counts of transforms and shapes at the latest sync: unchanged means nothing moved.
    std::uint64_t m_syncedTransforms = ~0ull;
    std::uint64_t m_syncedShapes = ~0ull;
    std::unordered_map<std::uint64_t, std::vector<std::int32_t>> m_cells;
    std::vector<std::int32_t> m_large;
    std::vector<Contact> m_contacts;
    std::vector<std::int32_t> m_scratch;
};

/// Registers the collider types with the type registry. Safe to call more than once.
void registerPhysicsTypes();

} // namespace engine
