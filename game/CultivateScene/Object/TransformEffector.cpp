/*
 * Places each registered object every frame by blending its stored origin pose with a displaced
 * start pose. update turns the distance from the effector to the origin, plus `effect`, into a
 * factor, and each enabled channel eases that factor and computes its value from the origin alone,
 * so no error builds up over frames. Four parallel lists hold the registrations: index i must mean
 * the same object in all of them. Origins are read from the live pose at registration, so an
 * object has to stand in its proper place at that moment.
 */
#include "game/CultivateScene/Object/TransformEffector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

namespace {

// The per-object draws come from a generator of their own: seeding the shared one every frame would
// make everything else that draws from it repeat the same numbers frame after frame.
class SeededDraws {
public:
    // The cast through 32 unsigned bits gives a negative seed a well-defined value before it is
    // widened.
    explicit SeededDraws(int seed) : m_state(std::uint64_t(std::uint32_t(seed)) * 0x9e3779b97f4a7c15ull + 1) {}
    float Range(float min, float max)
    {
        // splitmix64: well spread even for neighbouring seeds (object ids are small and dense).
        std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        z ^= z >> 31;
        // Keeps the top 24 bits, which a float holds exactly, so the result runs from 0 up to but
        // not including 1.
        float unit = float(z >> 40) / float(1u << 24);
        return min + (max - min) * unit;
    }

private:
    std::uint64_t m_state;
};

// Draws for one object: seeded (the same every frame) or fresh from the shared generator.
struct Draws {
    bool seeded;
    SeededDraws own;
    float Range(float min, float max) { return seeded ? own.Range(min, max) : engine::Random::Range(min, max); }
};

float Eased(TransformEffector::Ease ease, float factor)
{
    return engine::EasingFunction::Evaluate(ease, 0.0f, 1.0f, factor);
}

glm::vec3 RandomOffset(Draws& draws, const glm::vec3& size)
{
    // Draws all three numbers even where a size is zero, so changing one axis does not shift the
    // draws that follow.
    float r1 = draws.Range(-1.0f, 1.0f);
    float r2 = draws.Range(-1.0f, 1.0f);
    float r3 = draws.Range(-1.0f, 1.0f);
    return {r1 * size.x, r2 * size.y, r3 * size.z};
}

// Walks the whole subtree, parents first; the children of an object that does not match are still
// searched.
void CollectTagged(engine::GameObject* object, const TransformEffector& effector, std::vector<engine::GameObject*>& out)
{
    if (object->compareTag(effector.objTag)) {
        bool wanted =
            !effector.checkRenderer || (object->GetComponent<engine::MeshRenderer>() && object->activeInHierarchy());
        if (wanted)
            out.push_back(object);
    }
    for (int i = 0; i < object->childCount(); ++i)
        CollectTagged(object->child(i), effector, out);
}

int SeedOf(const engine::Transform* transform)
{
    // The index stays the same while the transform lives, which lets the draws be remade each
    // frame instead of stored.
    return int(transform->id().index);
}

} // namespace

void TransformEffector::awake()
{
    StoreTransformValues();
    // Records the switches as they stand, so the first update does not take the authored settings
    // for a change.
    originLocationEnabled = locationEnabled;
    originRotationEnabled = rotationEnabled;
    originScaleEnabled = scaleEnabled;
}

void TransformEffector::update()
{
    glm::vec3 center = transform()->position();
    for (std::size_t i = 0; i < transformList.size(); ++i) {
        engine::Transform* t = transformList[i].get();
        const glm::vec3& o_pos = originLocationList[i];
        const glm::vec3& o_rot = originRotationsList[i];
        const glm::vec3& o_scale = originScalesList[i];
        // Callers unregister objects before they go; one that went anyway is simply not placed.
        if (t) {
            // Measured from the origin, not the current position: otherwise moving an object would
            // change its own factor. An object 3 units away with an effect of 10 counts as 13,
            // beyond the default end, and stands at its start pose; an effect of -3 brings it to
            // its origin.
            float factor = FactorAt(glm::distance(o_pos, center) + effect);
            int seed = SeedOf(t);
            if (locationEnabled)
                t->setPosition(TransformLocation(o_pos, factor, seed));
            if (rotationEnabled)
                t->setEulerAngles(TransformRotation(o_rot, factor, seed));
            if (scaleEnabled)
                t->setLocalScale(TransformScale(o_scale, factor));
        }
        // A channel switched off is no longer written above and would leave objects displaced, so
        // a change of switches puts them back first. The new switches are recorded before the
        // reset so that one change causes one reset.
        if (locationEnabled != originLocationEnabled || rotationEnabled != originRotationEnabled ||
            scaleEnabled != originScaleEnabled) {
            originLocationEnabled = locationEnabled;
            originRotationEnabled = rotationEnabled;
            originScaleEnabled = scaleEnabled;
            ResetToDefault();
        }
    }
}

void TransformEffector::onDisable()
{
    // No update runs while disabled, so objects caught halfway would otherwise stay there.
    ResetToDefault();
}

void TransformEffector::onDestroy()
{
    ClearList();
}

float TransformEffector::FactorAt(float distance) const
{
    float x = Remap(distance, distanceStart, distanceEnd, 0.0f, 1.0f);
    // With the default band of 0.1 to 10, a distance of 5.05 gives x = 0.5. Hardness 1 makes the
    // factor 0.5; hardness 2 makes it 1 - 0.25 = 0.75, holding objects near their origin for
    // longer.
    float f = std::pow(x, effectHardness);
    float factor = f < 0.0f ? 1.0f : 1.0f - std::min(f, 1.0f);
    return invertEffect ? 1.0f - factor : factor;
}

void TransformEffector::AddList(engine::Transform* transform)
{
    if (!transform)
        return;
    // All four lists grow together to keep the indices matched. There is no check for duplicates:
    // adding a transform twice gives it two entries.
    transformList.emplace_back(transform);
    originLocationList.push_back(transform->position());
    originRotationsList.push_back(transform->eulerAngles());
    originScalesList.push_back(transform->localScale());
}

void TransformEffector::RemoveList(engine::Transform* transform)
{
    if (!transform)
        return;
    auto removeFirst = [](auto& list, const auto& value) {
        if (auto it = std::find(list.begin(), list.end(), value); it != list.end())
            list.erase(it);
    };
    removeFirst(transformList, engine::Ref<engine::Transform>(transform));
    removeFirst(originLocationList, transform->position());
    removeFirst(originRotationsList, transform->eulerAngles());
    removeFirst(originScalesList, transform->localScale());
}

// Writes nothing to the objects, which keep whatever pose they have; call ResetToDefault first if
// they should stand at their origins.
void TransformEffector::ClearList()
{
    transformList.clear();
    originLocationList.clear();
    originRotationsList.clear();
    originScalesList.clear();
}

void TransformEffector::StoreTransformValues()
{
    if (useTag) {
        std::vector<engine::GameObject*> tagged;
        // Searches every loaded scene, not just the one this effector belongs to.
        for (engine::Scene* scene : engine::World::get().loadedScenes())
            for (engine::GameObject* root : scene->rootObjects())
                CollectTagged(root, *this, tagged);
        transformList.clear();
        for (engine::GameObject* object : tagged) {
            transformList.emplace_back(object->transform());
            originLocationList.push_back(object->transform()->position());
            originRotationsList.push_back(object->transform()->eulerAngles());
            originScalesList.push_back(object->transform()->localScale());
        }
        return;
    }
    for (const auto& ref : transformList) {
        // An authored entry whose object is gone keeps its slot (with a neutral origin) so the lists stay parallel.
        engine::Transform* t = ref.get();
        originLocationList.push_back(t ? t->position() : glm::vec3(0.0f));
        originRotationsList.push_back(t ? t->eulerAngles() : glm::vec3(0.0f));
        originScalesList.push_back(t ? t->localScale() : glm::vec3(1.0f));
    }
}

void TransformEffector::ResetToDefault()
{
    for (std::size_t i = 0; i < transformList.size(); ++i) {
        engine::Transform* t = transformList[i].get();
        if (!t)
            continue;
        // Restores all three channels, even disabled ones, so a pose set elsewhere since
        // registration is overwritten.
        t->setPosition(originLocationList[i]);
        t->setEulerAngles(originRotationsList[i]);
        t->setLocalScale(originScalesList[i]);
    }
}

glm::vec3 TransformEffector::TransformLocation(const glm::vec3& origin_pos, float factor, int seed) const
{
    glm::vec3 start = origin_pos + startLocationOffset;
    // With locationRandom on, the generator restarts from the same seed at each call, so offset,
    // phase and strength repeat every frame and only the time moves the bob.
    Draws draws{locationRandom, SeededDraws(seed)};
    if (locationRandom)
        start += RandomOffset(draws, startLocationRandom);
    if (floatAnimation) {
        float phase = draws.Range(-10.0f, 10.0f);
        float a = draws.Range(-1.0f, 1.0f);
        float s = std::sin(float(engine::Time::time()) * floatSpeed + phase);
        // The strength lies between -1 and 1, so objects bob by different amounts and some in the
        // opposite direction.
        start += floatDir * (s * floatRange * a);
    }
    float e = Eased(locationEaseType, factor);
    // The bob belongs to the start position and fades as e nears 1, where the object rests exactly
    // at its origin. With an origin height of 2 and an offset of -7 the start is -5, and e = 0.5
    // gives -1.5.
    return start + (origin_pos - start) * e;
}

glm::vec3 TransformEffector::TransformRotation(const glm::vec3& origin_rot, float factor, int seed) const
{
    glm::vec3 start = origin_rot + startRotationOffset;
    if (rotationRandom) {
        // The seed is the one used for the position, so the same three numbers come out, scaled
        // here by the rotation sizes.
        Draws draws{true, SeededDraws(seed)};
        start += RandomOffset(draws, startRotationRandom);
    }
    float e = Eased(rotationEaseType, factor);
    // An origin of 90 with an offset of 180 starts at 270 and passes 225 at e = 0.5. Offsets
    // beyond 360 therefore give extra full turns.
    return start + (origin_rot - start) * e;
}

glm::vec3 TransformEffector::TransformScale(const glm::vec3& origin_scale, float factor) const
{
    Ease axes[3] = {scaleEaseType, scaleEaseType, scaleEaseType};
    if (scaleEaseSeparate) {
        axes[0] = scaleXEaseType;
        axes[1] = scaleYEaseType;
        axes[2] = scaleZEaseType;
    }
    glm::vec3 result;
    for (int a = 0; a < 3; ++a) {
        float e = Eased(axes[a], factor);
        // An origin scale of 2 with startScale 0.25 starts at 0.5, and e = 0.5 gives 0.5 + 1.5 *
        // 0.5 = 1.25.
        result[a] = origin_scale[a] * startScale + (origin_scale[a] - origin_scale[a] * startScale) * e;
    }
    return result;
}

float TransformEffector::Remap(float value, float fromMin, float fromMax, float toMin, float toMax)
{
    // The min and max keep the clamp valid for a reversed range: 2.5 in 10 to 0 gives -7.5 / -10 =
    // 0.75. The two ends must differ, since their difference is the divisor.
    float t =
        (std::clamp(value, std::min(fromMin, fromMax), std::max(fromMin, fromMax)) - fromMin) / (fromMax - fromMin);
    t = std::clamp(t, 0.0f, 1.0f);
    return toMin + t * (toMax - toMin);
}

void TransformEffector::describe(engine::TypeBuilder<TransformEffector>& type)
{
    // The origin lists and the last applied switches are left out, because awake fills them from
    // the scene.
    type.field("useTag", &TransformEffector::useTag)
        .field("objTag", &TransformEffector::objTag)
        .field("checkRenderer", &TransformEffector::checkRenderer)
        .field("transformList", &TransformEffector::transformList)
        .field("distanceStart", &TransformEffector::distanceStart)
        .field("distanceEnd", &TransformEffector::distanceEnd)
        .field("invertEffect", &TransformEffector::invertEffect)
        .field("effect", &TransformEffector::effect)
        .field("effectHardness", &TransformEffector::effectHardness)
        .field("debugDrawRange", &TransformEffector::debugDrawRange)
        .field("drawCount", &TransformEffector::drawCount)
        .field("drawOpacity", &TransformEffector::drawOpacity)
        .field("locationEnabled", &TransformEffector::locationEnabled)
        .field("startLocationOffset", &TransformEffector::startLocationOffset)
        .field("locationRandom", &TransformEffector::locationRandom)
        .field("startLocationRandom", &TransformEffector::startLocationRandom)
        .field("locationEaseType", &TransformEffector::locationEaseType)
        .field("floatAnimation", &TransformEffector::floatAnimation)
        .field("floatSpeed", &TransformEffector::floatSpeed)
        .field("floatRange", &TransformEffector::floatRange)
        .field("floatDir", &TransformEffector::floatDir)
        .field("rotationEnabled", &TransformEffector::rotationEnabled)
        .field("startRotationOffset", &TransformEffector::startRotationOffset)
        .field("rotationRandom", &TransformEffector::rotationRandom)
        .field("startRotationRandom", &TransformEffector::startRotationRandom)
        .field("rotationEaseType", &TransformEffector::rotationEaseType)
        .field("scaleEnabled", &TransformEffector::scaleEnabled)
        .field("startScale", &TransformEffector::startScale)
        .field("scaleEaseSeparate", &TransformEffector::scaleEaseSeparate)
        .field("scaleEaseType", &TransformEffector::scaleEaseType)
        .field("scaleXEaseType", &TransformEffector::scaleXEaseType)
        .field("scaleYEaseType", &TransformEffector::scaleYEaseType)
        .field("scaleZEaseType", &TransformEffector::scaleZEaseType);
}
