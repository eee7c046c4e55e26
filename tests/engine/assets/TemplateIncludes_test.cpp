/*
 * Checks how a template file that names another in its "template" member is expanded into one
 * tree. The fixture writes a base figure, templates built on it and some broken ones; make() loads
 * one by path and instantiates it, and the tests then inspect the resulting objects. Errors
 * surface when the template is loaded, so the test for bad bases never instantiates anything.
 */
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "support/TempDataFolders.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// A base figure and templates built on it, as the display and battle forms of a character are.
class TemplateBases : public testsupport::WorldFixture {
protected:
    TemplateBases()
    {
        data.writeAppFile("Resources/Body/Hero.json", R"({"name":"Hero","tag":"Figure",
            "transform":{"position":[0,0,0],"scale":[2,2,2]},
            "children":[{"name":"Body","children":[{"name":"Head"}]}]})");
        // Has no members besides the include, so whatever the built object shows beyond defaults
        // comes from Body/Hero.
        data.writeAppFile("Resources/Show/Hero.json", R"({"template":"Body/Hero"})");
        data.writeAppFile("Resources/Fight/Hero.json", R"({"name":"Fighter","template":"Body/Hero","layer":"UI",
            "transform":{"position":[1,2,3]},
            "children":[{"name":"Shadow"}]})");
        // Needs two levels for Left (Fight/Hero, then Body/Hero) and one for Right.
        data.writeAppFile("Resources/Team/Pair.json", R"({"name":"Pair","children":[
            {"name":"Left","template":"Fight/Hero"},{"name":"Right","template":"Show/Hero"}]})");
        // The loop runs through a child and a base: A has a child built on B, and B is itself
        // built on A. Following bases alone from A would not find it.
        data.writeAppFile("Resources/Loop/A.json", R"({"name":"A","children":[{"template":"Loop/B"}]})");
        data.writeAppFile("Resources/Loop/B.json", R"({"name":"B","template":"Loop/A"})");
        data.writeAppFile("Resources/Bad/Number.json", R"({"template":7})");
        data.writeAppFile("Resources/Bad/Missing.json", R"({"children":[{"template":"Body/Nobody"}]})");
    }

    // Loads and instantiates a template, or records a failure and returns null. EXPECT is used
    // because a fatal ASSERT can't return from a function with a result, so each caller asserts on
    // the pointer before using it.
    GameObject* make(const std::string& path)
    {
        auto read = Resources::load(path, AssetType::of<Template>());
        EXPECT_TRUE(read) << read.error();
        return read ? Instantiate(*read->as<Template>()) : nullptr;
    }

    testsupport::TempDataFolders data;
};

} // namespace

TEST_F(TemplateBases, AnIncludeStandsForTheBaseTree)
{
    GameObject* hero = make("Show/Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->name(), "Hero");
    EXPECT_EQ(hero->tag(), "Figure");
    // The path starts below the root, so it names Body and Head but not Hero.
    ASSERT_NE(hero->transform()->find("Body/Head"), nullptr);
    EXPECT_EQ(hero->transform()->localScale(), glm::vec3(2.0f));
}

TEST_F(TemplateBases, TheNodesOwnMembersLieOverTheBase)
{
    GameObject* fighter = make("Fight/Hero");
    ASSERT_NE(fighter, nullptr);
    EXPECT_EQ(fighter->name(), "Fighter");
    // Fight/Hero gives no tag, so the base's value shows through, while its own name and layer
    // win.
    EXPECT_EQ(fighter->tag(), "Figure");
    EXPECT_EQ(fighter->layer(), Layers::NameToLayer("UI"));
    // The position is the node's, the scale the base's.
    EXPECT_EQ(fighter->transform()->localPosition(), glm::vec3(1, 2, 3));
    // The transform is merged member by member: giving only a position must not reset the scale to
    // its default.
    EXPECT_EQ(fighter->transform()->localScale(), glm::vec3(2.0f));
    // Children are appended after the base's.
    ASSERT_EQ(fighter->childCount(), 2);
    EXPECT_EQ(fighter->child(0)->name(), "Body");
    EXPECT_EQ(fighter->child(1)->name(), "Shadow");
}

TEST_F(TemplateBases, ChildrenAndBasesOfBasesAreExpanded)
{
    GameObject* pair = make("Team/Pair");
    ASSERT_NE(pair, nullptr);
    ASSERT_EQ(pair->childCount(), 2);
    // The including node's name wins over both layers below it, "Fighter" and "Hero".
    EXPECT_EQ(pair->child(0)->name(), "Left");
    EXPECT_NE(pair->child(0)->transform()->find("Body/Head"), nullptr);
    // Shadow is added by Fight/Hero and Body/Head by its base, so finding both shows that neither
    // layer was dropped.
    EXPECT_NE(pair->child(0)->transform()->find("Shadow"), nullptr);
    EXPECT_EQ(pair->child(1)->name(), "Right");
    EXPECT_NE(pair->child(1)->transform()->find("Body/Head"), nullptr);
}

TEST_F(TemplateBases, BadBasesAreErrorsNamingTheNode)
{
    // Each pair is a template and a part of its error. A fault in the root's own member is
    // reported as "template", one in a child with its path, such as "children[0].template".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Loop/A", "\"Loop/A\" is built on itself"},
        {"Bad/Number", "template: expected the name of a built-in template"},
        {"Bad/Missing", "children[0].template: built-in asset \"Body/Nobody\""},
    };
    for (const auto& [path, expected] : cases) {
        auto read = Resources::load(path, AssetType::of<Template>());
        ASSERT_FALSE(read) << path;
        EXPECT_NE(read.error().find(expected), std::string::npos) << path << ": " << read.error();
    }
}
