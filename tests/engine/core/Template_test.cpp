/*
 * Turns JSON texts into live objects and compares what was built, or the error that was logged,
 * with what the text asked for. The Spinner component has one field for each kind of value under
 * test, and the fixture's constructor registers it before a test body runs. Template tests go from
 * text through parse to Instantiate: malformed JSON and too deep nesting stop at parse, while
 * wrong names, types and paths are refused by Instantiate. Scene tests write their files into a
 * folder of their own first, then load them by name through SceneManager, at once or over several
 * frames.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "support/LogCapture.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

enum class Mood { Calm, Busy };

// Its initial values differ from those kDoor sets, so a field the reader skipped shows up as a
// failed comparison.
class Spinner : public Component {
public:
    float speed = 1.0f;
    int turns = 0;
    bool clockwise = false;
    std::string label;
    Mood mood = Mood::Calm;
    glm::vec3 axis{0, 1, 0};
    std::vector<int> steps;
    Ref<GameObject> target;
    Ref<Spinner> partner;
    bool awokeWithTargetSet = false;
    // Records whether target was already filled in when awake ran. A Spinner without a partner
    // records true whatever its target is, so the flag proves something just for templates that
    // set both, as kDoor does.
    void awake() override { awokeWithTargetSet = bool(target) || !partner; }
};

class TemplateTest : public testsupport::WorldFixture {
protected:
    // gtest builds a new fixture for each test, so this registration is repeated throughout the
    // run. The strings are the JSON keys, and the error messages checked below quote them.
    TemplateTest()
    {
        TypeRegistry::add<Spinner>("Spinner")
            .field("speed", &Spinner::speed)
            .field("turns", &Spinner::turns)
            .field("clockwise", &Spinner::clockwise)
            .field("label", &Spinner::label)
            .field("mood", &Spinner::mood)
            .field("axis", &Spinner::axis)
            .field("steps", &Spinner::steps)
            .field("target", &Spinner::target)
            .field("partner", &Spinner::partner);
    }
    // Expects the text to parse, even in the tests of bad templates: an unknown component or a
    // field of the wrong type is still valid JSON in shape, and is reported by Instantiate.
    // ASSERT_TRUE can't be used here because it returns nothing from a function that must return a
    // Template.
    static Template parse(const char* text)
    {
        auto t = Template::parse(text, "Templates/Test.json");
        EXPECT_TRUE(t.ok()) << t.error();
        return t.value();
    }
};

// The references are written as object paths below Door: "Hinge/Pin" leads to a grandchild that is
// inactive, and "Hinge" stands for the Spinner on that child, since partner refers to a component.
// The non-ASCII label checks that UTF-8 text comes through unchanged.
constexpr const char* kDoor = R"({
  "name": "Door", "tag": "Finish", "layer": "UI", "active": true,
  "transform": { "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2] },
  "components": [ { "type": "Spinner", "speed": 2.5, "turns": 3, "clockwise": true, "label": "门",
                    "mood": 1, "axis": [1, 0, 0], "steps": [1, 2], "target": "Hinge/Pin", "partner": "Hinge" } ],
  "children": [ { "name": "Hinge", "components": [ { "type": "Spinner", "enabled": false } ],
                  "children": [ { "name": "Pin", "active": false } ] } ]
})";

// Describes itself: a base type, a field of its own kept private, and a method called by name.
class Gear : public Spinner {
public:
    static void describe(TypeBuilder<Gear>& type)
    {
        // The private members can be named here because describe belongs to the class. Spinner's
        // fields are not repeated; they are reached through the base.
        type.base<Spinner>().field("teeth", &Gear::m_teeth).method("Mesh", &Gear::mesh);
    }
    int teeth() const { return m_teeth; }
    int meshes = 0;

private:
    void mesh() { ++meshes; }
    int m_teeth = 8;
};

// Inherits Gear's describe, which lists Gear's fields and not its own: it is registered without one.
class SmallGear : public Gear {};
// SmallGear::describe also compiles, as the inherited function that takes a TypeBuilder<Gear>, so
// the trait has to tell a type's own describe from its base's.
static_assert(DescribesItself<Gear> && !DescribesItself<SmallGear>);

} // namespace

TEST_F(TemplateTest, InstantiateBuildsTheTreeWithItsFieldsAndNames)
{
    Template t = parse(kDoor);
    GameObject* door = Instantiate(t);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->name(), "Door");
    EXPECT_EQ(door->tag(), "Finish");
    // The template gives the layer by name, "UI", and the object holds its number.
    EXPECT_EQ(door->layer(), 5);
    EXPECT_FLOAT_EQ(door->transform()->position().y, 2.0f);
    EXPECT_NEAR(door->transform()->eulerAngles().y, 90.0f, 1e-3f);
    auto* s = door->GetComponent<Spinner>();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->speed, 2.5f);
    EXPECT_EQ(s->turns, 3);
    EXPECT_TRUE(s->clockwise);
    EXPECT_EQ(s->label, "门");
    // The JSON holds the number 1, which is the second enumerator counted from 0.
    EXPECT_EQ(s->mood, Mood::Busy);
    EXPECT_EQ(s->axis, glm::vec3(1, 0, 0));
    EXPECT_EQ(s->steps, (std::vector<int>{1, 2}));
    // The same path the template uses for target, looked up by hand so that both must end at one
    // object.
    GameObject* pin = door->transform()->find("Hinge/Pin")->gameObject();
    EXPECT_EQ(s->target.get(), pin);
    EXPECT_EQ(s->partner.get(), door->child(0)->GetComponent<Spinner>());
    EXPECT_TRUE(s->awokeWithTargetSet) << "references are set before awake";
    // The component's "enabled" and the object's "active" are separate switches: Hinge's Spinner
    // is off while Pin as a whole object is off.
    EXPECT_FALSE(door->child(0)->GetComponent<Spinner>()->enabled());
    EXPECT_FALSE(pin->activeSelf());
}

TEST_F(TemplateTest, ATypeRegisteredThroughItsDescribeReadsItsFieldsItsBasesFieldsAndMethods)
{
    TypeRegistry::add<Gear>("Gear");
    // With no describe of its own, SmallGear must be given its base by hand; that link is how
    // "teeth" and "Mesh" are found for it.
    TypeRegistry::add<SmallGear>("SmallGear").base<Gear>();
    Template t = parse(R"({"name": "Box", "components": [
        {"type": "Gear", "teeth": 12, "speed": 3, "label": "大", "partner": "."},
        {"type": "SmallGear", "teeth": 5}]})");
    GameObject* box = Instantiate(t);
    ASSERT_NE(box, nullptr);
    std::vector<Gear*> gears = box->GetComponents<Gear>();
    ASSERT_EQ(gears.size(), 2u);
    EXPECT_EQ(gears[0]->teeth(), 12);
    EXPECT_FLOAT_EQ(gears[0]->speed, 3.0f);
    EXPECT_EQ(gears[0]->label, "大");
    // The path "." is the object itself. Box carries two components that are Spinners, and the
    // reference takes the first of them, the Gear.
    EXPECT_EQ(gears[0]->partner.get(), gears[0]) << "a reference read through the base's field";
    EXPECT_EQ(gears[1]->teeth(), 5) << "the derived type reads the fields its base describes";
    // The text gives SmallGear no speed, so it keeps the initial 1.0 and not the 3 set on the Gear
    // beside it.
    EXPECT_FLOAT_EQ(gears[1]->speed, 1.0f);

    const TypeInfo* gear = TypeRegistry::find("Gear");
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(gear->base, TypeRegistry::of<Spinner>());
    EXPECT_TRUE(TypeRegistry::find("SmallGear")->fields.empty()) << "Gear's describe was not run for SmallGear";
    (*TypeRegistry::find("SmallGear")->findMethod("Mesh"))(*gears[1]);
    // The method was looked up on SmallGear, found through its base Gear, and run on the object
    // passed in. The registry call reaches mesh although it is private.
    EXPECT_EQ(gears[1]->meshes, 1);

    // The capture starts only now, so the message must come from the failing Instantiate below.
    testsupport::LogCapture log;
    EXPECT_EQ(Instantiate(parse(R"({"name": "X", "components": [{"type": "Gear", "teeth": "many"}]})")), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "components[0] (Gear).teeth: expected a whole number, found a string"));
}

TEST_F(TemplateTest, EachCopyIsSeparateAndKeepsTheTemplateName)
{
    Template t = parse(kDoor);
    GameObject* a = Instantiate(t);
    GameObject* b = Instantiate(t);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(b->name(), "Door");
    // Paths are resolved anew in each copy. If the target were shared, the root of one of the two
    // would be the other copy's door.
    EXPECT_EQ(a->GetComponent<Spinner>()->target->transform()->root(), a->transform());
    EXPECT_EQ(b->GetComponent<Spinner>()->target->transform()->root(), b->transform());
}

// The flag decides what the template's position [1, 0, 0] means under a parent at x = 10. With
// false it is an offset from the parent, giving a world x of 11; with true it is the world
// position itself, so x stays 1.
TEST_F(TemplateTest, InstantiateUnderAParentWithAndWithoutWorldPlacement)
{
    Template t = parse(R"({"name": "Item", "transform": {"position": [1, 0, 0]}})");
    auto* parent = GameObject::Create("Parent");
    parent->transform()->setPosition({10, 0, 0});
    GameObject* local = Instantiate(t, parent->transform(), false);
    GameObject* world = Instantiate(t, parent->transform(), true);
    EXPECT_FLOAT_EQ(local->transform()->position().x, 11.0f);
    EXPECT_FLOAT_EQ(world->transform()->position().x, 1.0f);
    EXPECT_EQ(parent->childCount(), 2);
}

// Each case breaks one rule in an otherwise good template and must give a null result, a message
// with the file and the place of the fault, and an unchanged scene.
TEST_F(TemplateTest, BadTemplatesNameTheFileAndFieldAndCreateNothing)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"name": "X", "components": [{"type": "Nope"}]})", "components[0].type: unknown component type \"Nope\""},
        {R"({"name": "X", "components": [{"type": "Spinner", "speed": "fast"}]})",
         "components[0] (Spinner).speed: expected a number, found a string"},
        {R"({"name": "X", "components": [{"type": "Spinner", "bogus": 1}]})", "\"Spinner\" has no field \"bogus\""},
        {R"({"name": "X", "components": [{"type": "Spinner", "target": "Missing"}]})", "no object at path \"Missing\""},
        {R"({"name": "X", "children": [{"name": 5}]})", "children[0].name: expected a string"},
        {R"({"name": "X", "colour": "red"})", "unknown member \"colour\""},
        {R"({"name": "X", "transform": {"position": [1, 2]}})", "transform.position: expected an array of 3 numbers"},
        {R"({"name": "X", "layer": "Nowhere"})", "layer: expected a layer name"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so a message logged by an earlier one can't satisfy the
        // checks.
        testsupport::LogCapture log;
        Template t = parse(c.text);
        int before = world().activeScene()->rootCount();
        EXPECT_EQ(Instantiate(t), nullptr) << c.text;
        // Objects may not be left behind by a failure found late, such as the path "Missing",
        // which names an object that the tree lacks.
        EXPECT_EQ(world().activeScene()->rootCount(), before);
        EXPECT_TRUE(log.contains(LogLevel::Error, "Templates/Test.json")) << c.text;
        EXPECT_TRUE(log.contains(LogLevel::Error, c.message))
            << c.text << "\nlogged: " << (log.lines().empty() ? "" : log.lines()[0].text);
    }
}

// Here the failure comes back as the result's error text, and there is no template to instantiate.
TEST_F(TemplateTest, TextThatIsNotJsonIsAClearError)
{
    auto t = Template::parse("{ not json", "Templates/Broken.json");
    EXPECT_FALSE(t.ok());
    EXPECT_NE(t.error().find("Templates/Broken.json: not valid JSON"), std::string::npos);
}

namespace {

// An object tree `levels` objects deep: each object's one child is the next.
std::string nestedObjects(int levels)
{
    // Wraps one empty object in the given number of objects, each adding an object and an array.
    // The JSON is therefore 2 * levels + 1 deep: 63 for 31 levels, 65 for 32.
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += R"({"name": "L", "children": [)";
    text += "{}";
    for (int i = 0; i < levels; ++i)
        text += "]}";
    return text;
}

} // namespace

TEST_F(TemplateTest, ATreeNestedDeeperThanTheSavesAllowIsRefusedNamingTheFile)
{
    // Each object level is two JSON levels (the object and its children list).
    auto fits = Template::parse(nestedObjects(31), "Templates/Deep.json");
    ASSERT_TRUE(fits.ok()) << fits.error();
    // The innermost "{}" has no name and is still accepted, so a name is optional.
    EXPECT_NE(Instantiate(fits.value()), nullptr);
    // 32 is the first count past the limit, at 65 levels. 30000 makes 60001 levels, and must end
    // in the same plain error.
    for (int levels : {32, 30000}) {
        auto t = Template::parse(nestedObjects(levels), "Templates/Deep.json");
        ASSERT_FALSE(t.ok()) << levels;
        EXPECT_EQ(t.error(), "Templates/Deep.json: nested deeper than 64 levels");
    }
}

namespace {

// Gives each scene test its own folder, named after the test, and points SceneManager at it. The
// folder is made before a test writes, because ofstream creates files but no directories.
class SceneFiles : public TemplateTest {
protected:
    SceneFiles()
    {
        dir = std::filesystem::temp_directory_path() /
              ("grove-scenes-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        SceneManager::setSceneFolder(dir);
    }
    // Runs even when an ASSERT leaves the test early, so no folder stays behind for a later run.
    ~SceneFiles() override { std::filesystem::remove_all(dir); }
    // Takes the name without its extension, as LoadScene does. The temporary stream closes at the
    // end of the statement, so the file is complete before a load reads it.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / (name + ".json")) << text; }
    std::filesystem::path dir;
};

} // namespace

TEST_F(SceneFiles, LoadSceneReplacesTheActiveSceneAndKeepsPersistentObjects)
{
    write("One", R"({"objects": [{"name": "A", "components": [{"type": "Spinner", "target": "B/C"}]},
                                  {"name": "B", "children": [{"name": "C"}]}]})");
    write("Two", R"({"objects": [{"name": "D"}]})");
    auto* keep = GameObject::Create("Keep");
    Object::DontDestroyOnLoad(keep);
    ASSERT_TRUE(SceneManager::LoadScene("One"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "One");
    GameObject* a = GameObject::Find("A");
    ASSERT_NE(a, nullptr);
    // In a scene, a path can start at another root object. A comes before B in the file, so its
    // reference can only be set once B's tree exists too.
    EXPECT_EQ(a->GetComponent<Spinner>()->target.get(), GameObject::Find("C"));
    ASSERT_TRUE(SceneManager::LoadScene("Two"));
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    EXPECT_NE(GameObject::Find("D"), nullptr);
    // Compares pointers: the very same object must survive both loads, not a copy with its name.
    EXPECT_EQ(GameObject::Find("Keep"), keep);
}

// Good is loaded first so that there is an active scene to lose. After each refused load its name
// and its object A must still be there.
TEST_F(SceneFiles, BadOrMissingScenesLeaveTheActiveSceneAlone)
{
    write("Good", R"({"objects": [{"name": "A"}]})");
    write("Bad", R"({"objects": [{"name": "A", "components": [{"type": "Spinner", "turns": 1.5}]}]})");
    write("Deep", R"({"objects": [)" + nestedObjects(30000) + "]}");
    ASSERT_TRUE(SceneManager::LoadScene("Good"));
    struct Case {
        const char* name;
        const char* message;
    };
    // The messages give a scene file as Scenes/ plus its name, though the folder is a temporary
    // one. "../Good" is refused for its form, as a path and not a scene's name.
    const Case cases[] = {
        {"Bad", "Scenes/Bad.json: objects[0].components[0] (Spinner).turns: expected a whole number"},
        {"Missing", "scene \"Missing\": cannot read"},
        {"../Good", "is not a scene in the store"},
        {"Deep", "Scenes/Deep.json: nested deeper than 64 levels"},
    };
    for (const auto& c : cases) {
        testsupport::LogCapture log;
        EXPECT_FALSE(SceneManager::LoadScene(c.name));
        EXPECT_TRUE(log.contains(LogLevel::Error, c.message)) << c.name;
        EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Good");
        EXPECT_NE(GameObject::Find("A"), nullptr);
    }
}

TEST_F(SceneFiles, AsyncLoadReportsProgressAndCompletesInALaterFrame)
{
    write("Async", R"({"objects": [{"name": "Loaded", "components": [{"type": "Spinner"}]}]})");
    auto op = SceneManager::LoadSceneAsync("Async");
    EXPECT_FALSE(op->isDone());
    bool objectsExistedAtCompletion = false;
    // The flag starts false, so it also stays false if the callback never runs. It is captured by
    // reference and must outlive the frames run below.
    op->onCompleted([&] { objectsExistedAtCompletion = GameObject::Find("Loaded") != nullptr; });
    std::vector<float> progress;
    // At most 200 frames, so a load that never finishes fails the check after the loop instead of
    // hanging the run.
    for (int i = 0; i < 200 && !op->isDone(); ++i) {
        frames(1);
        progress.push_back(op->progress());
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_TRUE(objectsExistedAtCompletion);
    EXPECT_GE(progress.size(), 2u) << "completion comes in a later frame, not at once";
    // Equal neighbours are allowed: progress may pause between frames but not go back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
}

TEST_F(SceneFiles, AsyncLoadOfABadSceneFailsThroughTheOperation)
{
    auto op = SceneManager::LoadSceneAsync("Missing");
    // The capture begins after the load was requested, so the error has to be logged while the
    // frames run.
    testsupport::LogCapture log;
    for (int i = 0; i < 200 && !op->isDone(); ++i)
        frames(1);
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_TRUE(log.contains(LogLevel::Error, "Missing"));
}
