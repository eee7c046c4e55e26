// A scene: a named set of root objects. The world keeps the active scene and the persistent one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Scene {
public:
    explicit Scene(std::string name) : m_name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    int rootCount() const { return int(m_roots.size()); }
    GameObject* root(int index) const { return m_roots[std::size_t(index)].get(); }
    std::vector<GameObject*> rootObjects() const;

private:
    friend class GameObject;
    friend class Transform;
    friend class World;
    friend struct TemplateBuilder;

    void adopt(std::unique_ptr<GameObject> root, int index = -1);
    std::unique_ptr<GameObject> release(GameObject* root);
    int indexOf(const GameObject* root) const;

    std::string m_name;
    std::vector<std::unique_ptr<GameObject>> m_roots;
};

} // namespace engine
