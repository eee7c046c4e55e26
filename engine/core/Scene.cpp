/*
 * Keeps a scene's root objects in order and passes their ownership in and out. adopt takes a root
 * over and release hands it back, each updating the object's scene pointer.
 */
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

Scene::~Scene() = default;

std::vector<GameObject*> Scene::rootObjects() const
{
    std::vector<GameObject*> out;
    out.reserve(m_roots.size());
    for (const auto& r : m_roots)
        out.push_back(r.get());
    return out;
}

void Scene::adopt(std::unique_ptr<GameObject> root, int index)
{
    root->m_scene = this;
    root->m_parent = nullptr;
    root->m_transform->m_parent = nullptr;
    // The default -1 and indexes beyond the size append; valid ones insert before the root now at
    // that place.
    if (index < 0 || index > int(m_roots.size()))
        m_roots.push_back(std::move(root));
    else
        m_roots.insert(m_roots.begin() + index, std::move(root));
}

std::unique_ptr<GameObject> Scene::release(GameObject* root)
{
    int i = indexOf(root);
    if (i < 0)
        return nullptr;
    // Moved out first, since erasing the entry would otherwise destroy the object.
    auto owned = std::move(m_roots[std::size_t(i)]);
    m_roots.erase(m_roots.begin() + i);
    owned->m_scene = nullptr;
    return owned;
}

int Scene::indexOf(const GameObject* root) const
{
    auto it = std::find_if(m_roots.begin(), m_roots.end(), [root](const auto& r) { return r.get() == root; });
    return it == m_roots.end() ? -1 : int(it - m_roots.begin());
}

} // namespace engine
