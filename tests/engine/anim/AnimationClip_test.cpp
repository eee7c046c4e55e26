/*
 * Feeds animation data to its parsers and checks what comes back. The first four tests use inline
 * JSON: two look at sampled values and times, two at the error text for bad input, and none of
 * them touches the disk. The last two walk the real assets under GROVE_SOURCE_DIR and load them by
 * name through AnimationLibrary. The library's reader is static state shared between tests, so it
 * has to be set before the first lookup, and both tests clear it at their end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimatorController.h"

using namespace engine;

namespace {

TEST(AnimationCurve, LinearAndSmoothPassThroughTheirKeys)
{
    // Both curves share the same keys, so any difference between them comes from the interpolation
    // alone. The first names none and is expected to be linear. No length is given either: the 2
    // seconds checked below come from the last key.
    auto clip = AnimationClip::parse(R"({ "curves": [
        { "path": "A", "property": "position", "keys": [ [0, 0, 0, 0], [1, 10, 0, 0], [2, 0, 0, 0] ] },
        { "path": "A", "property": "rotation", "interpolation": "smooth",
          "keys": [ [0, 0, 0, 0], [1, 10, 0, 0], [2, 0, 0, 0] ] } ] })",
                                     "c");
    ASSERT_TRUE(clip) << clip.error();
    const AnimationCurve& linear = clip.value()->curves()[0];
    const AnimationCurve& smooth = clip.value()->curves()[1];
    EXPECT_FLOAT_EQ(clip.value()->length(), 2.0f);
    EXPECT_FLOAT_EQ(linear.evaluate(0.5f).x, 5.0f);
    EXPECT_FLOAT_EQ(linear.evaluate(1.0f).x, 10.0f);
    // Past the last key the curve holds its value: 0 here, where carrying on the falling slope of
    // 10 a second would give -30 at time 5.
    EXPECT_FLOAT_EQ(linear.evaluate(5.0f).x, 0.0f);
    EXPECT_FLOAT_EQ(smooth.evaluate(1.0f).x, 10.0f);
    // Flat tangents at the ends and at the peak: eases in and out, never above the peak.
    EXPECT_LT(smooth.evaluate(0.25f).x, linear.evaluate(0.25f).x);
    EXPECT_LE(smooth.evaluate(0.9f).x, 10.0f);
    EXPECT_NEAR(smooth.evaluate(0.5f).x, 5.0f, 1e-4f);
}

TEST(AnimationClip, LoopTimeWrapsAndOneShotHolds)
{
    auto loop = AnimationClip::parse(R"({ "loop": true, "length": 2 })", "l").value();
    auto once = AnimationClip::parse(R"({ "length": 2 })", "o").value();
    // Time 5 in a 2 second loop is two full rounds and 1 second more; the one-shot clip below
    // stops at its end, 2.
    EXPECT_FLOAT_EQ(loop->localTime(5.0), 1.0f);
    EXPECT_FLOAT_EQ(once->localTime(5.0), 2.0f);
}

TEST(AnimationClip, BadClipsNameTheFault)
{
    struct Case {
        const char* text;
        const char* fragment;
    };
    // Each text breaks one rule, and its fragment is the part of the message that must point to
    // the fault; the wording around it may change.
    const Case cases[] = {
        {"[1, 2]", "not a JSON object"},
        {R"({ "curves": [ { "property": "colour", "keys": [[0, 1, 1, 1]] } ] })", "unknown property \"colour\""},
        {R"({ "curves": [ { "property": "scale", "keys": [] } ] })", "keys"},
        {R"({ "curves": [ { "property": "scale", "keys": [[0, 1, 1]] } ] })", "keys[0]"},
        {R"({ "curves": [ { "property": "scale", "keys": [[1, 1, 1, 1], [0.5, 1, 1, 1]] } ] })", "increasing"},
        {R"({ "curves": [ { "property": "scale", "interpolation": "cubic", "keys": [[0, 1, 1, 1]] } ] })",
         "interpolation"},
        {R"({ "length": 1, "events": [ { "time": 2, "function": "AtkEvent" } ] })", "outside the clip"},
        {R"({ "length": 1, "events": [ { "time": 0.5 } ] })", "events[0]"},
        {R"({ "additive": "yes" })", "additive: expected true or false"},
    };
    for (const Case& c : cases) {
        // The name given here must turn up in the error as well, so that a bad asset can be found
        // from the message alone.
        auto clip = AnimationClip::parse(c.text, "Anim/Bad");
        ASSERT_FALSE(clip) << c.text;
        EXPECT_NE(clip.error().find(c.fragment), std::string::npos) << clip.error();
        EXPECT_NE(clip.error().find("Anim/Bad"), std::string::npos) << clip.error();
    }
}

TEST(AnimatorController, BadControllersNameTheFault)
{
    // A valid pair of states that most cases splice in, so that the fault under test is the only
    // one. The pieces after it start with a comma because they continue the same JSON object.
    const char* states = R"("states": [ { "name": "A" }, { "name": "B" } ])";
    const std::string cases[][2] = {
        {R"({ "states": [] })", "states"},
        {std::string(R"({ "parameters": [ { "name": "X", "type": "int" } ], )") + states + "}", "unknown type \"int\""},
        {std::string("{ ") + states + R"(, "transitions": [ { "from": "A", "to": "C", "exitTime": 1 } ] })",
         "no state \"C\""},
        {std::string("{ ") + states +
             R"(, "transitions": [ { "from": "A", "to": "B", "conditions": [ { "parameter": "Run", "equals": true } ] } ] })",
         "no parameter \"Run\""},
        {std::string(R"({ "parameters": [ { "name": "Run", "type": "bool" } ], )") + states +
             R"(, "transitions": [ { "from": "A", "to": "B", "conditions": [ { "parameter": "Run", "greater": 1 } ] } ] })",
         "needs \"equals\""},
        {std::string("{ ") + states + R"(, "transitions": [ { "from": "A", "to": "B" } ] })",
         "needs conditions or an exit time"},
        {std::string("{ ") + states + R"(, "defaultState": "Z" })", "defaultState"},
    };
    for (const auto& [text, fragment] : cases) {
        auto c = AnimatorController::parse(text, "Anim/Ctrl");
        ASSERT_FALSE(c) << text;
        EXPECT_NE(c.error().find(fragment), std::string::npos) << c.error();
    }
}

// The shipped controllers and every clip they name load, and offer what the battle and the
// cultivation world set on them: the fighters' and monsters' states, the farmer's pick-up, the walkers'
// switch between walking and standing.
TEST(AnimationContent, ShippedControllersLoadWithTheirClips)
{
    const std::filesystem::path resources = std::filesystem::path(GROVE_SOURCE_DIR) / "assets/Resources";
    AnimationLibrary::setReader(AnimationLibrary::folderReader(resources));
    const std::vector<const char*> battle = {"Run", "Atk", "GetHit", "Die"};
    // Keyed by the folder that holds the controller, with the parameters it must declare.
    const std::map<std::string, std::vector<const char*>> wanted = {
        {"Character", battle}, {"Monster", battle}, {"Farmer", {"PickUp"}}, {"Walker", {"Walk"}}};
    int controllers = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(resources / "Anim")) {
        // Clips lie in the same tree, so only JSON files with "Controller" in their name are
        // taken.
        if (entry.path().extension() != ".json" || entry.path().stem().string().find("Controller") == std::string::npos)
            continue;
        // The library's names are relative to Resources, with forward slashes and no extension:
        // Anim/Walker/XController.json becomes Anim/Walker/XController.
        std::string name = std::filesystem::relative(entry.path(), resources).replace_extension().generic_string();
        auto controller = AnimationLibrary::controller(name);
        ASSERT_NE(controller, nullptr) << name;
        ++controllers;
        auto parameters = wanted.find(entry.path().parent_path().filename().string());
        // A controller in a new folder fails here until that folder gets an entry in the map
        // above.
        ASSERT_NE(parameters, wanted.end()) << name << ": a controller nobody is known to drive";
        for (const char* p : parameters->second)
            EXPECT_GE(controller->findParameter(p), 0) << name << " lacks " << p;
        for (const AnimatorState& s : controller->states())
            EXPECT_NE(AnimationLibrary::clip(s.clip), nullptr) << name << " state " << s.name;
    }
    // Without this, a walk that matched no controller would pass with nothing checked.
    EXPECT_GE(controllers, 1);
    AnimationLibrary::setReader(nullptr);
}

// Every ambient clip loads and loops: scenery plays them for as long as the scene is shown.
TEST(AnimationContent, AmbientClipsLoadAndLoop)
{
    const std::filesystem::path resources = std::filesystem::path(GROVE_SOURCE_DIR) / "assets/Resources";
    AnimationLibrary::setReader(AnimationLibrary::folderReader(resources));
    // Takes every entry directly in the folder, without a filter on the extension, so anything
    // else placed there is looked up as a clip too.
    for (const auto& entry : std::filesystem::directory_iterator(resources / "Anim/Ambient")) {
        std::string name = std::filesystem::relative(entry.path(), resources).replace_extension().generic_string();
        auto clip = AnimationLibrary::clip(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_TRUE(clip->loop()) << name;
        EXPECT_TRUE(clip->additive()) << name;
    }
    AnimationLibrary::setReader(nullptr);
}

} // namespace
