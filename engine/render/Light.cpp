/*
 * Keeps one list of enabled components for each type, filled by onEnable and emptied by onDisable,
 * and answers from it which light is the sun and which environment applies. The front entry wins,
 * so when it is disabled the one enabled next takes over.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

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
    // Erasing keeps the order of the rest, which decides who comes next.
    std::erase(enabledList<Light>(), this);
}

const EnvironmentSettings& Environment::current()
{
    // Static, so the reference returned stays valid when no Environment is enabled.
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

void Light::describe(TypeBuilder<Light>& type)
{
    type.field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("shadows", &Light::shadows)
        .field("shadowStrength", &Light::shadowStrength);
}

void Environment::describe(TypeBuilder<Environment>& type)
{
    // These members come from EnvironmentSettings, so &Environment::skyTop has the type of a
    // pointer to a member of that base class; the value type is therefore named outright.
    type.field<glm::vec4>("skyTop", &Environment::skyTop)
        .field<glm::vec4>("skyHorizon", &Environment::skyHorizon)
        .field<glm::vec4>("skyBottom", &Environment::skyBottom)
        .field<glm::vec4>("ambientSky", &Environment::ambientSky)
        .field<glm::vec4>("ambientGround", &Environment::ambientGround)
        .field<float>("ambientIntensity", &Environment::ambientIntensity)
        .field<bool>("fog", &Environment::fog)
        .field<glm::vec4>("fogColor", &Environment::fogColor)
        .field<float>("fogStart", &Environment::fogStart)
        .field<float>("fogEnd", &Environment::fogEnd)
        .field<float>("shadowDistance", &Environment::shadowDistance);
}

} // namespace engine
