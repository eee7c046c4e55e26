/*
 * Turns JSON values into engine field values, reporting failure as a message and success as an
 * empty string. References to other objects wait in a build context as fixups until the whole tree
 * exists, and the component search here then picks their target.
 */
#include "engine/core/FieldCodec.h"

#include "engine/core/GameObject.h"

namespace engine {

std::string describeJsonType(const nlohmann::json& j)
{
    switch (j.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::object:
        return "an object";
    case nlohmann::json::value_t::number_float:
        return "a fractional number";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return "a whole number";
    default:
        return "an unsupported value";
    }
}

std::string readFloats(const nlohmann::json& j, float* out, int n)
{
    // With n = 3, the input [1, 2] gives "expected an array of 3 numbers, found an array of 2".
    if (!j.is_array() || int(j.size()) != n)
        return "expected an array of " + std::to_string(n) + " numbers, found " + describeJsonType(j) +
               (j.is_array() ? " of " + std::to_string(j.size()) : std::string());
    for (int i = 0; i < n; ++i) {
        if (!j[std::size_t(i)].is_number())
            return "expected a number at [" + std::to_string(i) + "], found " + describeJsonType(j[std::size_t(i)]);
        // Elements are written as they pass, so a failure at [2] leaves out[0] and out[1] already
        // changed.
        out[i] = j[std::size_t(i)].get<float>();
    }
    return {};
}

std::string FieldCodec<glm::quat>::read(const nlohmann::json& j, glm::quat& out, BuildContext&)
{
    glm::vec3 euler;
    // Read into a temporary, so a bad array leaves `out` untouched.
    if (std::string err = readFloats(j, &euler[0], 3); !err.empty())
        return err + " (Euler angles in degrees)";
    out = Transform::eulerToQuat(euler);
    return {};
}

std::string BuildContext::runDeferred()
{
    // A fixup must not call defer(): growing the vector would invalidate this loop.
    for (auto& fixup : m_fixups)
        if (std::string err = fixup(); !err.empty())
            return err;
    m_fixups.clear();
    return {};
}

Component* findComponentOfType(GameObject* object, const std::function<bool(Component*)>& matches)
{
    // The transform is held apart from the component list, so it needs its own test.
    if (matches(object->transform()))
        return object->transform();
    for (const auto& c : object->components())
        if (matches(c.get()))
            return c.get();
    return nullptr;
}

} // namespace engine
