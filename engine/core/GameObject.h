// GameObject: a named node of a scene's hierarchy with a tag, a layer, an active flag,
// a Transform and components. It owns its children and its components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
public:
    /// The name messages call it by (a Ref<GameObject> followed after a destroy).
    static constexpr std::string_view kTypeName = "GameObject";
    /// Creates an active, empty object at the root of the active scene.
    static GameObject* Create(std::string name = "GameObject");
    /// Like Create, with a transform of type T (for example a RectTransform) instead of a plain one.
    template <typename T> static GameObject* CreateWith(std::string name);

    ~GameObject() override;

    Transform* transform() const { return m_transform.get(); }
    Scene* scene() const;

    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    bool compareTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void setLayer(int layer) { m_layer = layer; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    /// Activation runs awake/onEnable (or onDisable) on every component whose state changes.
    void SetActive(bool active);

    /// Adds a component; on an active object its awake and onEnable run before this returns.
    template <typename T> T* AddComponent();
    /// Adds an already constructed component (used by the type registry's factories).
    Component* addComponent(std::unique_ptr<Component> component, const TypeInfo* type);

    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;
    template <typename T> std::vector<T*> GetComponents() const;
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    int childCount() const { return int(m_children.size()); }
    GameObject* child(int index) const { return m_children[std::size_t(index)].get(); }

    /// The first active object with this name in any loaded scene, or nullptr.
    static GameObject* Find(std::string_view name);
    /// The first active object with this tag in any loaded scene, or nullptr.
    static GameObject* FindWithTag(std::string_view tag);

private:
    friend class Transform;
    friend class Scene;
    friend class World;
    friend struct TemplateBuilder;

    explicit GameObject(std::string name, std::unique_ptr<Transform> transform);
    static GameObject* createIn(Scene* scene, std::string name, std::unique_ptr<Transform> transform);
    void updateActiveInHierarchy(bool parentActive);

    std::unique_ptr<Transform> m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
    std::vector<std::unique_ptr<GameObject>> m_children;
    GameObject* m_parent = nullptr;
    Scene* m_scene = nullptr; // set on roots only; children ask their root
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_destroyed = false;
};

template <typename T> GameObject* GameObject::CreateWith(std::string name)
{
    static_assert(std::is_base_of_v<Transform, T>);
    return createIn(nullptr, std::move(name), Component::make<T>());
}

template <typename T> T* GameObject::AddComponent()
{
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(addComponent(Component::make<T>(), nullptr));
}

template <typename T> T* GameObject::GetComponent() const
{
    if constexpr (std::is_base_of_v<Transform, T>)
        return dynamic_cast<T*>(m_transform.get());
    for (const auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyed)
            return t;
    return nullptr;
}

template <typename T> std::vector<T*> GameObject::GetComponents() const
{
    std::vector<T*> out;
    if constexpr (std::is_base_of_v<Transform, T>) {
        if (auto* t = dynamic_cast<T*>(m_transform.get()))
            out.push_back(t);
    }
    for (const auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyed)
            out.push_back(t);
    return out;
}

template <typename T> T* GameObject::GetComponentInChildren(bool includeInactive) const
{
    if (!includeInactive && !m_activeInHierarchy)
        return nullptr;
    if (auto* t = GetComponent<T>())
        return t;
    for (const auto& child : m_children)
        if (auto* t = child->GetComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <typename T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> out;
    if (!includeInactive && !m_activeInHierarchy)
        return out;
    auto own = GetComponents<T>();
    out.insert(out.end(), own.begin(), own.end());
    for (const auto& child : m_children) {
        auto more = child->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

template <typename T> T* GameObject::GetComponentInParent() const
{
    for (const GameObject* o = this; o; o = o->m_parent)
        if (auto* t = o->GetComponent<T>())
            return t;
    return nullptr;
}

} // namespace engine
