#include "engine/core/JsonText.h"

#include <nlohmann/json.hpp>

namespace engine {

Result<nlohmann::json> parseJsonText(std::string_view text, const std::string& origin, int maxDepth)
{
    bool tooDeep = false;
    // `depth` counts the containers around an event, so an opening bracket starts level depth + 1.
    // Once too deep, every later value is dropped: the parser walks on with its own heap stack.
    auto limit = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        bool opens =
            event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start;
        if (opens && depth + 1 > maxDepth)
            tooDeep = true;
        return !tooDeep;
    };
    nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), limit, false);
    if (tooDeep)
        return Error{origin + ": nested deeper than " + std::to_string(maxDepth) + " levels"};
    if (parsed.is_discarded())
        return Error{origin + ": not valid JSON"};
    return parsed;
}

} // namespace engine
