/*
 * Gives each object an id made of a table slot and that slot's generation, and turns ids back into
 * pointers. Slots are reused, so resolving compares generations to tell a new occupant from the
 * old one. The table takes no lock.
 */
#include "engine/core/Object.h"

#include <vector>

#include "engine/core/World.h"

namespace engine {
namespace {

// Generation 0 is never handed out, so a default ObjectId resolves to nothing.
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct ObjectTable {
    // Slot 0 is a placeholder that is never assigned.
    std::vector<Slot> slots{Slot{}};
    std::vector<std::uint32_t> freeSlots;
};

// Never freed: objects may still be destroyed during static destruction at exit.
ObjectTable& table()
{
    static auto* t = new ObjectTable;
    return *t;
}

} // namespace

Object::Object()
{
    auto& t = table();
    std::uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        index = std::uint32_t(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = this;
    m_id = {index, t.slots[index].generation};
}

Object::~Object()
{
    // Runs after the derived destructors, so the id still resolves while they execute. If {1, 1}
    // dies, the next object may get {1, 2}, and the old id gives nullptr.
    auto& slot = table().slots[m_id.index];
    slot.object = nullptr;
    ++slot.generation;
    table().freeSlots.push_back(m_id.index);
}

Object* Object::resolve(ObjectId id)
{
    auto& t = table();
    if (id.index == 0 || id.index >= t.slots.size())
        return nullptr;
    const Slot& slot = t.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

void Object::Destroy(Object* object, float delay)
{
    if (object)
        World::get().scheduleDestroy(object->id(), delay);
}

void Object::DontDestroyOnLoad(Object* object)
{
    if (object)
        World::get().makePersistent(object);
}

std::string describeDeadRef(std::string_view typeName)
{
    return "a Ref<" + std::string(typeName) + "> was followed, but its object is destroyed or was never set";
}

} // namespace engine
