/*
 * Builds scene objects, keeps their effective active state in step with the hierarchy, and looks
 * them up by name or tag. Creation hands ownership to a scene first and activates second, so hooks
 * run on an object that is already adopted. Active state flows from parent to child through one
 * recursive function, and the searches rely on its cached result to skip inactive branches.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name, std::unique_ptr<Transform> transform) : m_transform(std::move(transform))
{
    setName(std::move(name));
    m_transform->m_gameObject = this;
    m_transform->m_serial = World::get().nextSerial();
    m_transform->m_typeInfo = TypeRegistry::of(typeid(*m_transform));
}

GameObject::~GameObject()
{
    // Children first, so each child's destructor still sees a whole parent.
    m_children.clear();
    m_components.clear();
}

GameObject* GameObject::Create(std::string name)
{
    return createIn(nullptr, std::move(name), Component::make<Transform>());
}

GameObject* GameObject::createIn(Scene* scene, std::string name, std::unique_ptr<Transform> transform)
{
    if (!scene)
        scene = World::get().activeScene();
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), std::move(transform)));
    GameObject* object = owned.get();
    scene->adopt(std::move(owned));
    object->updateActiveInHierarchy(true);
    return object;
}

Scene* GameObject::scene() const
{
    const GameObject* o = this;
    while (o->m_parent)
        o = o->m_parent;
    return o->m_scene;
}

// Below an inactive parent this only records the flag: the effective state stays false, and no
// hook runs until the parent is activated.
void GameObject::SetActive(bool active)
{
    if (m_activeSelf == active)
        return;
    m_activeSelf = active;
    updateActiveInHierarchy(m_parent ? m_parent->m_activeInHierarchy : true);
}

void GameObject::updateActiveInHierarchy(bool parentActive)
{
    // Effective state needs all three conditions. If it is unchanged, the walk stops here, since
    // children depend on this object only through that value.
    bool now = parentActive && m_activeSelf && !m_destroyed;
    if (now == m_activeInHierarchy)
        return;
    m_activeInHierarchy = now;
    // Index loops: hooks may add components or children while we walk.
    if (now) {
        m_transform->activate();
        // A hook may deactivate this object midway; the nested call has then already deactivated
        // the components, so the loop must stop.
        for (std::size_t i = 0; i < m_components.size() && m_activeInHierarchy; ++i)
            m_components[i]->activate();
    } else {
        for (std::size_t i = 0; i < m_components.size(); ++i)
            m_components[i]->deactivate();
        m_transform->deactivate();
    }
    // Passes the member, not the local, because a hook may have changed it since.
    for (std::size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->updateActiveInHierarchy(m_activeInHierarchy);
}

Component* GameObject::addComponent(std::unique_ptr<Component> component, const TypeInfo* type)
{
    Component* c = component.get();
    // Owner, serial and type are set before activation, so hooks can use them.
    c->m_gameObject = this;
    c->m_serial = World::get().nextSerial();
    c->m_typeInfo = type ? type : TypeRegistry::of(typeid(*c));
    m_components.push_back(std::move(component));
    c->activate();
    return c;
}

namespace {

GameObject* findIn(GameObject* o, const auto& matches)
{
    // An inactive object hides its whole subtree; otherwise a parent is tested before its
    // children, depth first.
    if (!o->activeInHierarchy())
        return nullptr;
    if (matches(o))
        return o;
    for (int i = 0; i < o->childCount(); ++i)
        if (GameObject* found = findIn(o->child(i), matches))
            return found;
    return nullptr;
}

GameObject* findInScenes(const auto& matches)
{
    for (Scene* scene : World::get().loadedScenes())
        for (int i = 0; i < scene->rootCount(); ++i)
            if (GameObject* found = findIn(scene->root(i), matches))
                return found;
    return nullptr;
}

} // namespace

GameObject* GameObject::Find(std::string_view name)
{
    return findInScenes([name](GameObject* o) { return o->name() == name; });
}

GameObject* GameObject::FindWithTag(std::string_view tag)
{
    return findInScenes([tag](GameObject* o) { return o->compareTag(tag); });
}

} // namespace engine
