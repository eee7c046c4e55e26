/*
 * Checks meshes baked from JSON recipes and the built-in shapes fetched by name. bakeMeshRecipe
 * gives back either a mesh or an error text: the tests examine the triangles, colours and bounds
 * of the one and the wording of the other. The built-in shapes are checked for size, centre and
 * winding.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/render/MeshRecipe.h"
#include "engine/render/Primitives.h"

using namespace engine;
using nlohmann::json;

TEST(MeshRecipe, BakesPartsIntoOneFlatShadedVertexColouredMesh)
{
    json recipe = json::parse(R"({ "parts": [
        { "shape": "box", "color": "#ff0000", "position": [0, 0.5, 0] },
        { "shape": "box", "color": [0, 0, 1], "position": [3, 0, 0], "scale": [2, 1, 1] } ] })");
    auto baked = bakeMeshRecipe(recipe, "test");
    ASSERT_TRUE(baked) << baked.error();
    const Mesh& mesh = *baked.value();
    // A box has six faces of two triangles, so two boxes make 24.
    ASSERT_EQ(mesh.triangleCount(), 24u);
    // Flat shading: three vertices of its own per triangle, each carrying the face normal.
    ASSERT_EQ(mesh.vertices().size(), mesh.indices().size());
    int red = 0, blue = 0;
    for (std::size_t i = 0; i < mesh.indices().size(); i += 3) {
        const Vertex& a = mesh.vertices()[mesh.indices()[i]];
        const Vertex& b = mesh.vertices()[mesh.indices()[i + 1]];
        const Vertex& c = mesh.vertices()[mesh.indices()[i + 2]];
        // The cross product of two edges, taken in index order, gives the direction the triangle
        // faces, so this checks the winding along with the stored normal.
        glm::vec3 face = glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
        EXPECT_NEAR(glm::distance(a.normal, face), 0.0f, 1e-5f);
        EXPECT_EQ(a.color, b.color);
        // The comparison adds 0 or 1, which counts triangles by colour: 12 for each box.
        red += a.color == glm::vec4(1, 0, 0, 1);
        blue += a.color == glm::vec4(0, 0, 1, 1);
    }
    EXPECT_EQ(red, 12);
    EXPECT_EQ(blue, 12);
    // A unit box reaches 0.5 to either side of its position. The red one spans y 0 to 1 and the
    // blue one y -0.5 to 0.5; scaled by 2 along x, the blue one spans x 2 to 4.
    EXPECT_NEAR(mesh.bounds().min.y, -0.5f, 1e-5f);
    EXPECT_NEAR(mesh.bounds().max.y, 1.0f, 1e-5f);
    EXPECT_NEAR(mesh.bounds().max.x, 4.0f, 1e-5f);
}

TEST(MeshRecipe, MirroredPartsStillFaceOutward)
{
    // A scale of -1 along one axis reverses the order in which a triangle's corners run, so
    // normals taken from that order would point inwards unless the baking allows for it.
    auto baked = bakeMeshRecipe(json::parse(R"({ "parts": [ { "shape": "box", "scale": [-1, 1, 1] } ] })"), "test");
    ASSERT_TRUE(baked);
    const Mesh& mesh = *baked.value();
    for (std::size_t i = 0; i < mesh.indices().size(); i += 3) {
        const Vertex& a = mesh.vertices()[mesh.indices()[i]];
        // The box is centred on the origin, so an outward normal has a positive dot product with
        // any corner of its face, here 0.5.
        EXPECT_GT(glm::dot(a.normal, a.position), 0.0f);
    }
}

TEST(MeshRecipe, BadRecipesAreRefusedNamingThePart)
{
    struct Case {
        const char* recipe;
        const char* message;
    };
    // The messages are fragments to be found in the error. Parts are counted from 0, so a bad
    // colour in the second part is reported as parts[1].
    const Case cases[] = {
        {R"([])", "expected an object with an array \"parts\""},
        {R"({ "parts": [] })", "\"parts\" is empty"},
        {R"({ "parts": [ { "shape": "teapot" } ] })", "parts[0] \"shape\" must be one of"},
        {R"({ "parts": [ { "shape": "box" }, { "shape": "box", "color": "#12" } ] })", "parts[1] \"color\""},
        {R"({ "parts": [ { "shape": "box", "color": [1, 2] } ] })", "parts[0] \"color\""},
        {R"({ "parts": [ { "shape": "cone", "segments": 2 } ] })", "\"segments\" must be a whole number from 3 to 64"},
        {R"({ "parts": [ { "shape": "box", "scale": [1, 1] } ] })", "parts[0] \"scale\""},
        {R"({ "parts": [ 7 ] })", "parts[0] expected an object"},
    };
    for (const Case& c : cases) {
        auto baked = bakeMeshRecipe(json::parse(c.recipe), "Meshes/Bad.json");
        ASSERT_FALSE(baked) << c.recipe;
        // The name passed as the second argument must show up too, so that the error leads to the
        // right recipe.
        EXPECT_NE(baked.error().find("Meshes/Bad.json"), std::string::npos) << baked.error();
        EXPECT_NE(baked.error().find(c.message), std::string::npos) << c.recipe << " gave: " << baked.error();
    }
}

TEST(Primitives, EveryShapeHasTheDocumentedSizeAndFacesOutward)
{
    struct Case {
        const char* name;
        glm::vec3 size;
    };
    // The plane lies flat in x and z and the quad in x and y, so each has one size of 0.
    const Case cases[] = {
        {"box", {1, 1, 1}},     {"sphere", {1, 1, 1}},  {"cylinder", {1, 2, 1}}, {"cone", {1, 1, 1}},
        {"capsule", {1, 2, 1}}, {"plane", {10, 0, 10}}, {"quad", {1, 1, 0}},
    };
    for (const Case& c : cases) {
        MeshPtr mesh = Primitives::byName(c.name);
        ASSERT_TRUE(mesh) << c.name;
        glm::vec3 size = mesh->bounds().max - mesh->bounds().min;
        // The distance takes in all three axes at once; the tolerance leaves room for round shapes
        // built from flat facets.
        EXPECT_NEAR(glm::distance(size, c.size), 0.0f, 0.02f) << c.name;
        EXPECT_NEAR(glm::length(mesh->bounds().center()), 0.0f, 0.02f) << c.name;
        // Each triangle's winding agrees with its vertex normals, so back-face culling keeps the outside.
        for (std::size_t i = 0; i < mesh->indices().size(); i += 3) {
            const Vertex& a = mesh->vertices()[mesh->indices()[i]];
            const Vertex& b = mesh->vertices()[mesh->indices()[i + 1]];
            const Vertex& d = mesh->vertices()[mesh->indices()[i + 2]];
            // Left unnormalised because only the sign matters. The corners of a curved shape can
            // have different normals, so the face is compared with their sum.
            glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            ASSERT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0.0f) << c.name << " triangle " << i / 3;
        }
    }
    EXPECT_EQ(Primitives::byName("teapot"), nullptr);
}
