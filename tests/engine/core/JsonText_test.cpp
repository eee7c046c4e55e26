/*
 * Checks which texts parseJsonText accepts, and the exact error, led by the given name, for those
 * it refuses.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/JsonText.h"

namespace {

// Nests empty arrays: arrays(3) is "[[[]]]".
std::string arrays(int depth)
{
    return std::string(std::size_t(depth), '[') + std::string(std::size_t(depth), ']');
}

} // namespace

TEST(JsonText, NestingUpToTheLimitIsReadAndDeeperIsRefused)
{
    struct Case {
        std::string text;
        std::string error; // "" when it parses
    };
    // The outer bracket counts as a level, so "[" + arrays(63) reaches exactly 64 and parses,
    // while arrays(64) inside it reaches 65.
    const Case cases[] = {
        {arrays(64), ""},
        {arrays(65), "a.json: nested deeper than 64 levels"},
        {arrays(200000), "a.json: nested deeper than 64 levels"},
        {R"({"a": {"b": [1, {"c": 2}]}})", ""},
        {"[" + arrays(63) + R"(, {"x": 1}])", ""},
        {"[" + arrays(64) + R"(, {"x": 1}])", "a.json: nested deeper than 64 levels"},
        {"{ not json", "a.json: not valid JSON"},
        {"", "a.json: not valid JSON"},
        {"[1] trailing", "a.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        auto r = engine::parseJsonText(c.text, "a.json");
        EXPECT_EQ(r.ok() ? std::string() : r.error(), c.error) << c.text.substr(0, 80);
    }
}
