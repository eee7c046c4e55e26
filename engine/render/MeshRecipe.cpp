/*
 * Turns JSON descriptions of coloured primitives into single meshes, and finds meshes by name. A
 * name is tried first as a built-in primitive, then in a process-wide cache, and last as a JSON
 * file, which is parsed, baked and cached. Baking checks each part, builds its primitive, then
 * places and tints it, and stops at the first bad part with a message telling where it is. The
 * small readers return an empty string on success and otherwise an error text, which the caller
 * prefixes with its own context.
 */
#include "engine/render/MeshRecipe.h"

#include <fstream>
#include <map>
#include <sstream>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Application.h"
#include "engine/core/Assert.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Primitives.h"

namespace engine {
namespace {

// A missing key counts as success and leaves `out` untouched, so the caller's initial value serves
// as the default.
std::string readVec3(const nlohmann::json& part, const char* key, glm::vec3& out)
{
    auto it = part.find(key);
    if (it == part.end())
        return {};
    std::string err = readFloats(*it, &out[0], 3);
    return err.empty() ? err : std::string("\"") + key + "\": " + err;
}

std::map<std::string, MeshPtr, std::less<>>& recipeCache()
{
    // std::less<> lets find() compare a string_view with the keys without building a string first.
    static std::map<std::string, MeshPtr, std::less<>> cache;
    return cache;
}

} // namespace

std::string readColor(const nlohmann::json& j, glm::vec4& out)
{
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        bool hexDigits = s.size() > 1 && s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9) || !hexDigits)
            return "expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + s + "\"";
        unsigned long v = std::stoul(s.substr(1), nullptr, 16);
        // Six digits gain an opaque alpha so that both lengths unpack alike: "#8fcf9a" becomes
        // 0x8fcf9aff, giving 143, 207, 154 and 255, or about (0.56, 0.81, 0.60, 1).
        if (s.size() == 7)
            v = (v << 8) | 0xff;
        out = glm::vec4(float((v >> 24) & 0xff), float((v >> 16) & 0xff), float((v >> 8) & 0xff), float(v & 0xff)) /
              255.0f;
        return {};
    }
    if (j.is_array() && j.size() == 3) {
        // Read into a local first, so `out` keeps its value when an element is bad.
        glm::vec3 rgb;
        if (std::string err = readFloats(j, &rgb[0], 3); !err.empty())
            return err;
        out = glm::vec4(rgb, 1.0f);
        return {};
    }
    if (j.is_array() && j.size() == 4)
        return readFloats(j, &out[0], 4);
    return "expected a colour ([r, g, b], [r, g, b, a] or \"#rrggbb\"), found " + describeJsonType(j);
}

Result<MeshPtr> bakeMeshRecipe(const nlohmann::json& recipe, const std::string& origin)
{
    auto fail = [&](const std::string& where, const std::string& what) {
        return Error{"mesh recipe " + origin + ": " + where + what};
    };
    // The tests run in this order because operator[] on a const object needs the key to exist.
    if (!recipe.is_object() || !recipe.contains("parts") || !recipe["parts"].is_array())
        return fail("", "expected an object with an array \"parts\"");
    const auto& parts = recipe["parts"];
    if (parts.empty())
        return fail("", "\"parts\" is empty");
    MeshBuilder builder;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto& part = parts[i];
        std::string where = "parts[" + std::to_string(i) + "] ";
        if (!part.is_object())
            return fail(where, "expected an object, found " + describeJsonType(part));
        auto shape = part.find("shape");
        PrimitiveType type;
        if (shape == part.end() || !shape->is_string() || !Primitives::parse(shape->get<std::string>(), type))
            return fail(where, "\"shape\" must be one of box, sphere, cylinder, cone, capsule, plane, quad");
        int segments = 8;
        if (auto s = part.find("segments"); s != part.end()) {
            if (!s->is_number_integer() || s->get<int>() < 3 || s->get<int>() > 64)
                return fail(where, "\"segments\" must be a whole number from 3 to 64");
            segments = s->get<int>();
        }
        glm::vec4 color(1.0f);
        if (auto c = part.find("color"); c != part.end())
            if (std::string err = readColor(*c, color); !err.empty())
                return fail(where, "\"color\": " + err);
        glm::vec3 position(0.0f), rotation(0.0f), scale(1.0f);
        for (auto [key, value] : {std::pair{"position", &position}, {"rotation", &rotation}, {"scale", &scale}})
            if (std::string err = readVec3(part, key, *value); !err.empty())
                return fail(where, err);
        // Applied right to left: scale, rotate, then move. A cylinder of height 2 with y scale
        // 0.25 and y position 0.5 ends up 0.5 tall, from 0.25 to 0.75.
        glm::mat4 m = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(Transform::eulerToQuat(rotation)) *
                      glm::scale(glm::mat4(1.0f), scale);
        builder.append(*Primitives::build(type, segments), m, color);
    }
    return builder.buildFlatShaded();
}

MeshPtr MeshLibrary::find(std::string_view name)
{
    if (MeshPtr primitive = Primitives::byName(name))
        return primitive;
    auto& cache = recipeCache();
    if (auto it = cache.find(name); it != cache.end())
        return it->second;
    std::filesystem::path path = Application::dataPath() / "Meshes" / (std::string(name) + ".json");
    // Checked before opening: opening a FIFO to read waits for a writer, forever.
    std::error_code ec;
    std::ifstream in;
    if (std::filesystem::is_regular_file(path, ec))
        in.open(path);
    // A path that is not a regular file leaves the stream closed, so this one check covers both
    // missing and unreadable files.
    GROVE_CHECK_OR_RETURN(in.is_open(), nullptr, "no mesh named \"", name, "\": not a primitive, and cannot read ",
                          path.string());
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    GROVE_CHECK_OR_RETURN(!json.is_discarded(), nullptr, "mesh recipe ", path.string(), ": not valid JSON");
    Result<MeshPtr> baked = bakeMeshRecipe(json, path.string());
    GROVE_CHECK_OR_RETURN(baked, nullptr, baked.error());
    // Reached only after a successful bake, so a name that failed is read again at the next call.
    // Later calls return this same mesh, so replacing its geometry changes it for every holder.
    cache.emplace(std::string(name), baked.value());
    return baked.value();
}

void MeshLibrary::clear()
{
    recipeCache().clear();
}

} // namespace engine
