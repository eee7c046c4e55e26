// Sections: helpers; membership; broad phase; queries; contacts.
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/TriggerListener.h"

namespace engine {
namespace {

// --- helpers -------------------------------------------------------------------------------------

// Battle colliders are about a unit across and strike spheres reach 4: a query touches a few cells.
constexpr float kCellSize = 4.0f;
constexpr float kInvCellSize = 1.0f / kCellSize;
// A collider spanning more cells than this (a ground slab) sits in one list every search reads.
constexpr int kMaxCellsPerProxy = 64;
// Keeps cell indexes within int: 1e8 / 4 is 25 million, while converting a float beyond int's
// range is undefined.
constexpr float kMaxCoordinate = 1e8f;

// Packs both cell indexes into one key. z goes through uint32 first so that a negative one cannot
// spread its sign bits over x: (1, -1) gives 0x00000001FFFFFFFF.
std::uint64_t cellKey(int x, int z)
{
    return (std::uint64_t(std::uint32_t(x)) << 32) | std::uint32_t(z);
}

bool onLayers(const Collider& c, int layerMask)
{
    int layer = c.gameObject()->layer();
    return layer >= 0 && layer < 32 && ((std::uint32_t(layerMask) >> layer) & 1u);
}

// Slab test against the box grown by the contact slop; a ray starting inside counts.
bool rayMeetsBounds(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, const Aabb& box)
{
    // enter and leave bracket the part of the ray inside all slabs so far. Along x from 0, a box
    // from 2 to 3 narrows 0..10 to about 2..3; with maxDistance 1, enter passes leave and the ray
    // misses.
    float enter = 0.0f;
    float leave = maxDistance;
    for (int i = 0; i < 3; ++i) {
        float lo = box.min[i] - kContactSlop;
        float hi = box.max[i] + kContactSlop;
        // A ray parallel to this slab never crosses its planes, and one starting on a plane would
        // divide 0 by 0, so the origin alone decides.
        if (dir[i] == 0.0f) {
            if (origin[i] < lo || origin[i] > hi)
                return false;
            continue;
        }
        float t1 = (lo - origin[i]) / dir[i];
        float t2 = (hi - origin[i]) / dir[i];
        if (t1 > t2)
            std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
        if (enter > leave)
            return false;
    }
    return true;
}

Aabb grown(const Aabb& box)
{
    return {box.min - glm::vec3(kContactSlop), box.max + glm::vec3(kContactSlop)};
}

} // namespace

Physics& Physics::get()
{
    // Never destroyed: colliders of objects freed at process end still unregister safely.
    static Physics* physics = new Physics();
    return *physics;
}

// --- membership ----------------------------------------------------------------------------------

void Physics::add(Collider* collider)
{
    if (collider->m_proxy >= 0)
        return;
    std::int32_t index;
    if (!m_freeProxies.empty()) {
        index = m_freeProxies.back();
        m_freeProxies.pop_back();
    } else {
        index = std::int32_t(m_proxies.size());
        m_proxies.emplace_back();
    }
    // Taken after emplace_back(), which may move the whole vector.
    Proxy& p = m_proxies[std::size_t(index)];
    p = Proxy{};
    p.collider = collider;
    p.transform = collider->transform();
    // Numbers are handed out per registration, so a collider enabled again counts as the newest
    // and cannot match a contact from its earlier stay. Slot indexes are reused and could not give
    // such an order.
    p.seq = ++m_nextSeq;
    refresh(p);
    p.cells = cellsOf(p.bounds);
    link(index);
    collider->m_proxy = index;
    ++m_liveCount;
}

void Physics::forget(Collider* collider)
{
    if (collider->m_proxy < 0)
        return;
    std::int32_t index = collider->m_proxy;
    // Must come before the slot is wiped, since unlink() reads the cell range stored there.
    unlink(index);
    m_proxies[std::size_t(index)] = Proxy{};
    m_freeProxies.push_back(index);
    collider->m_proxy = -1;
    --m_liveCount;
    // Marked, not erased: deliver() may be running further up the stack, and its events hold
    // indexes into m_contacts. afterFixedStep() erases the dead ones.
    for (Contact& k : m_contacts)
        if (k.alive && (k.a == collider || k.b == collider))
            k.alive = false;
}

void Physics::remove(Collider* collider)
{
    if (collider->m_proxy < 0)
        return;
    // Exits are collected first because forget() marks these contacts dead, and sent last so that
    // listeners run with the collider already unregistered. A nested remove() of the same collider
    // then returns at the check above.
    std::vector<Event> exits;
    for (const Contact& k : m_contacts)
        if (k.alive && k.told && (k.a == collider || k.b == collider))
            exits.push_back({EventKind::Exit, k.a, k.b, -1, k.told});
    forget(collider);
    deliver(exits);
}

// --- broad phase ---------------------------------------------------------------------------------

void Physics::refresh(Proxy& p)
{
    p.shape = p.collider->worldShape();
    p.bounds = p.shape.bounds();
    p.changeCount = p.transform->changeCount();
    p.shapeVersion = p.collider->shapeVersion();
}

void Physics::sync()
{
    std::uint64_t transforms = Transform::anyChangeCount();
    std::uint64_t shapes = Collider::anyShapeChangeCount();
    if (transforms == m_syncedTransforms && shapes == m_syncedShapes)
        return;
    m_syncedTransforms = transforms;
    m_syncedShapes = shapes;
    for (std::size_t i = 0; i < m_proxies.size(); ++i) {
        Proxy& p = m_proxies[i];
        if (!p.collider)
            continue;
        if (p.transform->changeCount() == p.changeCount && p.collider->shapeVersion() == p.shapeVersion)
            continue;
        refresh(p);
        CellRange cells = cellsOf(p.bounds);
        // A small move inside the same cells needs just the refreshed bounds, which the lists do
        // not hold.
        if (cells == p.cells)
            continue;
        // unlink() finds the lists through the old p.cells, so the new range is stored between the
        // two calls.
        unlink(std::int32_t(i));
        p.cells = cells;
        link(std::int32_t(i));
    }
}

Physics::CellRange Physics::cellsOf(const Aabb& box) const
{
    CellRange r;
    float spanX = (box.max.x - box.min.x) * kInvCellSize;
    float spanZ = (box.max.z - box.min.z) * kInvCellSize;
    // NaN fails these comparisons too, so such a box goes to the large list instead of reaching
    // the int casts.
    bool tame = std::abs(box.min.x) < kMaxCoordinate && std::abs(box.max.x) < kMaxCoordinate &&
                std::abs(box.min.z) < kMaxCoordinate && std::abs(box.max.z) < kMaxCoordinate;
    // Adding 2 covers the partly filled cells at both ends. A 24 by 24 box spans 6 cells each way,
    // and 8 * 8 = 64 still fits; 25 by 25 gives 8.25 squared, about 68, and goes to the large
    // list.
    if (!tame || (spanX + 2.0f) * (spanZ + 2.0f) > float(kMaxCellsPerProxy)) {
        r.large = true;
        return r;
    }
    // floor, not truncation, so that -0.5 falls in cell -1 instead of sharing cell 0 with 0.5.
    r.x0 = int(std::floor(box.min.x * kInvCellSize));
    r.z0 = int(std::floor(box.min.z * kInvCellSize));
    r.x1 = int(std::floor(box.max.x * kInvCellSize));
    r.z1 = int(std::floor(box.max.z * kInvCellSize));
    return r;
}

void Physics::link(std::int32_t index)
{
    const CellRange& r = m_proxies[std::size_t(index)].cells;
    if (r.large) {
        m_large.push_back(index);
        return;
    }
    for (int x = r.x0; x <= r.x1; ++x)
        for (int z = r.z0; z <= r.z1; ++z)
            m_cells[cellKey(x, z)].push_back(index);
}

void Physics::unlink(std::int32_t index)
{
    const CellRange& r = m_proxies[std::size_t(index)].cells;
    // Moving the last entry into the gap makes the list order arbitrary; gather() sorts its
    // results, so nothing depends on it.
    auto drop = [index](std::vector<std::int32_t>& list) {
        auto it = std::find(list.begin(), list.end(), index);
        if (it != list.end()) {
            *it = list.back();
            list.pop_back();
        }
    };
    if (r.large) {
        drop(m_large);
        return;
    }
    for (int x = r.x0; x <= r.x1; ++x)
        for (int z = r.z0; z <= r.z1; ++z) {
            auto it = m_cells.find(cellKey(x, z));
            if (it == m_cells.end())
                continue;
            drop(it->second);
            // Walkers leave cells behind for good; empty ones would pile up over a long walk.
            if (it->second.empty())
                m_cells.erase(it);
        }
}

template <typename Test>
void Physics::gather(const Aabb& box, int layerMask, const Collider* skip, Test&& test, std::vector<std::int32_t>& out)
{
    // One proxy can sit in several cells, so each search has its own stamp, and a proxy bearing it
    // has been seen. When the counter wraps to 0 the old stamps are cleared, or one left from long
    // ago could match and hide a collider.
    if (++m_stamp == 0) {
        for (Proxy& p : m_proxies)
            p.stamp = 0;
        m_stamp = 1;
    }
    std::size_t first = out.size();
    auto visit = [&](std::int32_t index) {
        Proxy& p = m_proxies[std::size_t(index)];
        if (p.stamp == m_stamp)
            return;
        p.stamp = m_stamp;
        if (!p.bounds.overlaps(box))
            return;
        if (skip && p.collider->gameObject() == skip->gameObject())
            return;
        if (!onLayers(*p.collider, layerMask) || !test(p))
            return;
        out.push_back(index);
    };
    CellRange r = cellsOf(box);
    // Walking cells pays while they are no more than the live colliders: 6 by 6 cells among 20
    // colliders scans the proxies instead. A large range has no cell indexes at all, and infinity
    // forces the scan.
    double cellCount = r.large ? INFINITY : double(r.x1 - r.x0 + 1) * double(r.z1 - r.z0 + 1);
    if (cellCount > double(m_liveCount)) {
        for (std::size_t i = 0; i < m_proxies.size(); ++i)
            if (m_proxies[i].collider)
                visit(std::int32_t(i));
    } else {
        for (int x = r.x0; x <= r.x1; ++x)
            for (int z = r.z0; z <= r.z1; ++z)
                if (auto it = m_cells.find(cellKey(x, z)); it != m_cells.end())
                    for (std::int32_t index : it->second)
                        visit(index);
        for (std::int32_t index : m_large)
            visit(index);
    }
    // Sorted by order of enabling, so results do not depend on cell layout or slot reuse.
    std::sort(out.begin() + std::ptrdiff_t(first), out.end(), [this](std::int32_t a, std::int32_t b) {
        return m_proxies[std::size_t(a)].seq < m_proxies[std::size_t(b)].seq;
    });
}

// --- queries -------------------------------------------------------------------------------------

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int layerMask)
{
    Physics& self = get();
    std::vector<Collider*> result;
    // The negated test also turns away NaN, which "radius < 0" would let through.
    if (!(radius >= 0.0f))
        return result;
    self.sync();
    CapsuleShape sphere{center, center, radius};
    WorldShape probe;
    probe.capsule = sphere;
    // Touching counts within kContactSlop; without growing the box, the bounds check would drop
    // such near pairs before the exact test.
    Aabb box = grown(probe.bounds());
    self.m_scratch.clear();
    self.gather(
        box, layerMask, nullptr, [&](const Proxy& p) { return overlaps(sphere, p.shape); }, self.m_scratch);
    result.reserve(self.m_scratch.size());
    for (std::int32_t index : self.m_scratch)
        result.push_back(self.m_proxies[std::size_t(index)].collider);
    return result;
}

std::vector<Collider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& orientation, int layerMask)
{
    Physics& self = get();
    std::vector<Collider*> result;
    if (!(halfExtents.x >= 0.0f && halfExtents.y >= 0.0f && halfExtents.z >= 0.0f))
        return result;
    self.sync();
    BoxShape query{center, glm::normalize(orientation), halfExtents};
    WorldShape probe;
    probe.kind = WorldShape::Kind::Box;
    probe.box = query;
    Aabb box = grown(probe.bounds());
    self.m_scratch.clear();
    self.gather(
        box, layerMask, nullptr, [&](const Proxy& p) { return overlaps(query, p.shape); }, self.m_scratch);
    result.reserve(self.m_scratch.size());
    for (std::int32_t index : self.m_scratch)
        result.push_back(self.m_proxies[std::size_t(index)].collider);
    return result;
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            int layerMask)
{
    Physics& self = get();
    std::vector<RaycastHit> hits;
    float length = glm::length(direction);
    if (!(length > 1e-12f) || !std::isfinite(length) || !(maxDistance >= 0.0f))
        return hits;
    // Distances are world units whatever the direction's length: (0, 0, 5) with maxDistance 10
    // reaches 10 units, not 50.
    glm::vec3 dir = direction / length;
    self.sync();
    // Rays are rare next to overlaps: a bounds check per collider keeps them simple and cheap enough.
    std::vector<std::uint64_t> seqs;
    for (const Proxy& p : self.m_proxies) {
        if (!p.collider || !onLayers(*p.collider, layerMask) || !rayMeetsBounds(origin, dir, maxDistance, p.bounds))
            continue;
        if (auto entry = raycast(p.shape, origin, dir, maxDistance)) {
            hits.push_back({origin + dir * entry->distance, entry->normal, entry->distance, p.collider});
            seqs.push_back(p.seq);
        }
    }
    // Sorting indexes keeps hits and seqs in step. Equal distances fall back to enabling order, so
    // ties do not depend on slots.
    std::vector<std::size_t> order(hits.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return hits[a].distance != hits[b].distance ? hits[a].distance < hits[b].distance : seqs[a] < seqs[b];
    });
    std::vector<RaycastHit> sorted;
    sorted.reserve(hits.size());
    for (std::size_t i : order)
        sorted.push_back(hits[i]);
    return sorted;
}

std::optional<RaycastHit> Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                           int layerMask)
{
    std::vector<RaycastHit> hits = RaycastAll(origin, direction, maxDistance, layerMask);
    if (hits.empty())
        return std::nullopt;
    return hits.front();
}

// --- contacts ------------------------------------------------------------------------------------

void Physics::findPairs(std::vector<Contact>& out)
{
    for (std::size_t i = 0; i < m_proxies.size(); ++i) {
        const Proxy& p = m_proxies[i];
        if (!p.collider || !p.collider->isTrigger())
            continue;
        m_scratch.clear();
        // A pair of triggers is found from both sides; the one enabled first keeps it.
        auto touches = [&](const Proxy& q) {
            // With triggers numbered 3 and 7, the pass for 3 keeps the pair and the pass for 7
            // rejects it. A solid collider gets no pass of its own, so its pair with a trigger is
            // kept whatever the numbers.
            return !(q.collider->isTrigger() && q.seq < p.seq) && overlaps(p.shape, q.shape);
        };
        gather(grown(p.bounds), kAllLayers, p.collider, touches, m_scratch);
        for (std::int32_t index : m_scratch) {
            const Proxy& q = m_proxies[std::size_t(index)];
            // a is the lower number whichever side is the trigger, so a lasting pair has the same
            // key on each step.
            bool pFirst = p.seq < q.seq;
            const Proxy& a = pFirst ? p : q;
            const Proxy& b = pFirst ? q : p;
            out.push_back({a.seq, b.seq, a.collider, b.collider, 0, true});
        }
    }
    std::sort(out.begin(), out.end(),
              [](const Contact& x, const Contact& y) { return x.seqA != y.seqA ? x.seqA < y.seqA : x.seqB < y.seqB; });
}

void Physics::afterFixedStep()
{
    sync();
    // Contacts of a removed collider had their exits sent by remove(); left in, they would end a
    // second time in the merge below.
    std::erase_if(m_contacts, [](const Contact& k) { return !k.alive; });
    std::vector<Contact> now;
    findPairs(now);

    // Both lists are sorted by key: one merge tells new, lasting and ended contacts apart.
    std::vector<Event> events;
    auto before = [](const Contact& x, const Contact& y) {
        return x.seqA != y.seqA ? x.seqA < y.seqA : x.seqB < y.seqB;
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < m_contacts.size() || j < now.size()) {
        // Take old keys (1,2), (1,5) and new keys (1,5), (3,4): (1,2) is just in the old list and
        // exits, (1,5) stays, (3,4) enters.
        if (j == now.size() || (i < m_contacts.size() && before(m_contacts[i], now[j]))) {
            const Contact& old = m_contacts[i++];
            // The index is -1 because the old list has been replaced by the time this is
            // delivered; told says which sides heard the enter.
            events.push_back({EventKind::Exit, old.a, old.b, -1, old.told});
        } else if (i == m_contacts.size() || before(now[j], m_contacts[i])) {
            events.push_back({EventKind::Enter, now[j].a, now[j].b, std::int32_t(j), 0});
            ++j;
        } else {
            // Carried over, or the exit would later find no side to tell.
            now[j].told = m_contacts[i++].told;
            events.push_back({EventKind::Stay, now[j].a, now[j].b, std::int32_t(j), 0});
            ++j;
        }
    }
    // Stored before delivery: a collider disabled by a listener then finds its contacts to end.
    m_contacts = std::move(now);
    deliver(events);
}

void Physics::deliver(const std::vector<Event>& events)
{
    for (const Event& e : events) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b)
            continue;
        if (e.kind == EventKind::Exit) {
            // Bit 1 stands for a, bit 2 for b. A side whose enter was never announced hears no
            // exit.
            if (e.told & 1)
                tell(a, b, EventKind::Exit, -1);
            if ((e.told & 2) && e.a.get() && e.b.get())
                tell(b, a, EventKind::Exit, -1);
            continue;
        }
        tell(a, b, e.kind, e.contact);
        // Listeners on a's object may have destroyed either collider, so both handles are checked
        // again.
        if (e.a.get() && e.b.get())
            tell(b, a, e.kind, e.contact);
    }
}

void Physics::tell(Collider* self, Collider* other, EventKind kind, std::int32_t contact)
{
    Ref<Collider> selfRef(self);
    Ref<Collider> otherRef(other);
    auto standing = [&] {
        // An exit has no contact index and needs just both colliders; an enter or stay also stops
        // once forget() has ended its contact.
        return otherRef.get() && selfRef.get() && (contact < 0 || m_contacts[std::size_t(contact)].alive);
    };
    if (!standing())
        return;
    // Set before the listeners run: when one disables a collider inside onTriggerEnter, remove()
    // looks at this bit to send the matching exit.
    if (kind == EventKind::Enter)
        m_contacts[std::size_t(contact)].told |= std::uint8_t(self == m_contacts[std::size_t(contact)].a ? 1 : 2);
    // Listeners may add, remove or destroy components and objects: hold handles, re-check each.
    std::vector<Ref<Component>> listeners;
    for (Component* c : self->gameObject()->GetComponents<Component>())
        if (dynamic_cast<TriggerListener*>(c))
            listeners.emplace_back(c);
    for (const Ref<Component>& ref : listeners) {
        Component* c = ref.get();
        if (!c)
            continue;
        if (!standing())
            return;
        auto* listener = dynamic_cast<TriggerListener*>(c);
        switch (kind) {
        case EventKind::Enter:
            listener->onTriggerEnter(other);
            break;
        case EventKind::Stay:
            listener->onTriggerStay(other);
            break;
        case EventKind::Exit:
            listener->onTriggerExit(other);
            break;
        }
    }
}

void registerPhysicsTypes()
{
    // Collider doubles as the mark that registration has been done, so later calls return at once.
    if (TypeRegistry::of<Collider>())
        return;
    registerCoreTypes();
    TypeRegistry::add<Collider>("Collider");
    TypeRegistry::add<SphereCollider>("SphereCollider");
    TypeRegistry::add<BoxCollider>("BoxCollider");
    TypeRegistry::add<CapsuleCollider>("CapsuleCollider");
}

} // namespace engine
