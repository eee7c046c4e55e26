#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "support/WorldFixture.h"

using namespace engine;

TEST(Utf8, DecodesCodePointsAndReplacesMalformedBytes)
{
    struct Case {
        std::string text;
        std::u32string expected;
    };
    const Case cases[] = {
        {"Ab", U"Ab"},
        {"专注", U"专注"},
        {"\xF0\x9F\x8C\xB2", U"\U0001F332"},
        {"a\xFF" "b", U"a\uFFFDb"},
        {"\xE4\xB8", U"\uFFFD\uFFFD"},
        {"\xE4" "a", U"\uFFFDa"},
    };
    for (const Case& c : cases) {
        std::vector<char32_t> got = decodeUtf8(c.text);
        EXPECT_EQ(std::u32string(got.begin(), got.end()), c.expected) << c.text;
    }
}

class TextMeshTest : public testsupport::WorldFixture {};

TEST_F(TextMeshTest, BuildsATexturedQuadSizedByItsTextAndRebuildsOnChange)
{
    if (!Font::defaultFont())
        GTEST_SKIP() << "the Noto Sans CJK font is not installed";
    auto* go = GameObject::Create("Label");
    auto* text = go->AddComponent<TextMesh>();
    text->setText("专注 25:00");
    auto* renderer = go->GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer);
    Mesh* mesh = renderer->mesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->triangleCount(), 2u);
    glm::vec2 one = text->size();
    EXPECT_NEAR(one.y, 1.0f, 1e-4f);
    EXPECT_GT(one.x, 3.0f);

    const Material* material = renderer->material();
    ASSERT_TRUE(material->texture);
    EXPECT_TRUE(material->transparent);
    int inked = 0;
    for (std::size_t i = 3; i < material->texture->pixels().size(); i += 4)
        inked += material->texture->pixels()[i] > 128;
    EXPECT_GT(inked, 100);

    std::uint64_t version = mesh->version();
    text->setText("专注 25:00\n休息");
    EXPECT_GT(mesh->version(), version);
    EXPECT_NEAR(text->size().y, 2.0f, 1e-4f);
}
