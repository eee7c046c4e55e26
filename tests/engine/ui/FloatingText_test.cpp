/*
 * Spawns a floating "+60" with a particle burst over a large button and follows it until it
 * removes itself. spawn() builds the object, puts it on the canvas, places it at a window point
 * and lays it out, so its rectangle can be read straight away. The tests then step frames to check
 * the rise and fade, that taps still reach the button, and that the particles are drawn as canvas
 * geometry.
 */
#include <gtest/gtest.h>

#include "engine/fx/ParticleSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FloatingText.h"
#include "engine/ui/ParticleGraphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "support/ui/UiFixture.h"

using namespace engine;

namespace {

// A button filling the middle of the window, and a floating "+60" with a burst of four particles
// made over it, as a tap makes them.
class FloatingTextTest : public testsupport::UiFixture {
protected:
    void SetUp() override
    {
        // Comes before spawn(), whose description names ParticleSystem as a component type.
        registerFxTypes();
        canvas(R"([{"name": "btnTap", "transform": {"type": "RectTransform", "sizeDelta": [600, 600]},
                    "components": [{"type": "Image"}, {"type": "Button"}]}])");
        find("btnTap")->GetComponent<Button>()->onClick.add(Delegate<>([this] { ++taps; }));
        layout();
    }
    GameObject* spawn(glm::vec2 windowPoint)
    {
        GameObject* reward =
            build(R"({"name": "FloatingReward", "transform": {"type": "RectTransform", "sizeDelta": [300, 100]},
            "components": [{"type": "Text", "text": "+60"}, {"type": "FloatingText", "rise": 200, "duration": 1, "holdFraction": 0.5}],
            "children": [{"name": "Burst", "transform": {"type": "RectTransform"},
              "components": [{"type": "ParticleSystem", "looping": false, "duration": 0.1, "rateOverTime": 0,
                              "bursts": [{"time": 0, "count": 4}], "startLifetime": 0.5, "startSpeed": 300,
                              "startSize": 40, "shape": {"type": "sphere"}, "simulationSpace": "local"},
                             {"type": "ParticleGraphic"}]}]})");
        // The object joins the canvas before placeAt() is given its window point. The false keeps
        // the local values from the description instead of preserving a world position.
        reward->transform()->setParent(GameObject::Find("Canvas")->transform(), false);
        reward->GetComponent<FloatingText>()->placeAt(windowPoint);
        layout();
        return reward;
    }
    float screenY(GameObject* o) { return dynamic_cast<RectTransform*>(o->transform())->worldRect().center().y; }

    int taps = 0;
};

TEST_F(FloatingTextTest, ItAppearsAtThePointRisesFadesAndIsGoneAfterItsDuration)
{
    glm::vec2 tap = centre("btnTap") + glm::vec2(40.0f, -30.0f);
    // A Ref tests false once its object is destroyed, which the last check relies on; a plain
    // pointer would be left dangling.
    Ref<GameObject> reward = spawn(tap);
    glm::vec2 at = dynamic_cast<RectTransform*>(reward->transform())->worldRect().center();
    EXPECT_NEAR(at.x, tap.x, 0.5f);
    EXPECT_NEAR(at.y, tap.y, 0.5f);

    float lastY = screenY(reward.get());
    float lastAlpha = 1.0f;
    // These 22 frames end before the one-second duration does, so the object still exists whenever
    // it is read here. The comparisons allow equal values, since the opacity need not change in
    // every frame.
    for (int i = 0; i < 22; ++i) {
        frames(1);
        layout();
        float y = screenY(reward.get());
        float alpha = reward->GetComponent<Text>()->tint().a;
        EXPECT_GE(y, lastY) << "frame " << i;
        EXPECT_LE(alpha, lastAlpha) << "frame " << i;
        lastY = y;
        lastAlpha = alpha;
    }
    EXPECT_GT(lastY, tap.y + 100.0f) << "it rose";
    EXPECT_LT(lastAlpha, 0.5f) << "it faded";
    // With these, 26 frames have run, enough to pass the full second.
    frames(4);
    EXPECT_FALSE(reward) << "gone once its second is over";
}

TEST_F(FloatingTextTest, TapsGoThroughItToTheControlBeneath)
{
    // The text is 300 × 100, centred on the button and later in the canvas order, so it lies
    // between the pointer and the button.
    spawn(centre("btnTap"));
    frames(1);
    pointerDown(centre("btnTap"));
    pointerUp();
    EXPECT_EQ(taps, 1);
}

TEST_F(FloatingTextTest, TheBurstIsDrawnOnTheCanvasAsOneSpritePerParticleAndNotInTheScene)
{
    GameObject* reward = spawn(centre("btnTap"));
    frames(2);
    GameObject* burst = reward->transform()->find("Burst")->gameObject();
    auto* system = burst->GetComponent<ParticleSystem>();
    ASSERT_EQ(system->particleCount(), 4);
    EXPECT_FALSE(system->drawInScene);
    EXPECT_EQ(system->batchMesh(), nullptr) << "no scene batch";
    const UiMesh& mesh = burst->GetComponent<ParticleGraphic>()->mesh();
    // Four particles with four corners each.
    EXPECT_EQ(mesh.vertices.size(), 16u);
    // Sixteen frames in all: longer than the particles' 0.5 s lifetime but shorter than the
    // reward's one second, so the burst object is still there to be asked. The mesh has to be
    // rebuilt once more when the count falls to zero, or the last quads would stay on screen.
    frames(14);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_TRUE(burst->GetComponent<ParticleGraphic>()->mesh().vertices.empty())
        << "the last particles are cleared away";
}

} // namespace
