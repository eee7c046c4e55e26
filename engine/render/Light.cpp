#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {
namespace {

template <typename T> std::vector<T*>& enabledList()
{
    static std::vector<T*> list;
    return list;
}

} // namespace

glm::vec3 Light::direction() const
{
    return glm::normalize(transform()->forward());
}

SunLight Light::sunLight() const
{
    return {direction(), color, intensity, shadows, shadowStrength};
}

Light* Light::sun()
{
    auto& lights = enabledList<Light>();
    return lights.empty() ? nullptr : lights.front();
}

void Light::onEnable()
{
    enabledList<Light>().push_back(this);
}

void Light::onDisable()
{
    std::erase(enabledList<Light>(), this);
}

const EnvironmentSettings& Environment::current()
{
    static const EnvironmentSettings defaults;
    auto& list = enabledList<Environment>();
    return list.empty() ? defaults : *list.front();
}

void Environment::onEnable()
{
    enabledList<Environment>().push_back(this);
}

void Environment::onDisable()
{
    std::erase(enabledList<Environment>(), this);
}

} // namespace engine
