/*
 * Checks when the physics step tells listeners that colliders begin, keep on or stop touching. The
 * fixture builds sphere bodies whose recorders append to one journal, so the order of its lines is
 * the order of delivery across objects, and a contact shows up as one line from each side. Tests
 * change the world, run some frames and compare the journal. Frames and fixed steps need not match
 * one to one, so stays are counted against steps. The last test uses a moving projectile and a hit
 * counter instead.
 */
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TriggerListener.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

using Lines = std::vector<std::string>;

// Writes each contact it hears of into a shared journal as "<self> <kind> <other>".
class Recorder : public Component, public TriggerListener {
public:
    // Must be set before the first contact, since note() writes through it unchecked.
    Lines* journal = nullptr;
    // Optional hook, run once the line is in the journal, so that a test can change the world in
    // the middle of a delivery.
    std::function<void(const std::string& kind, Collider* other)> then;

    void onTriggerEnter(Collider* other) override { note("enter", other); }
    void onTriggerStay(Collider* other) override { note("stay", other); }
    void onTriggerExit(Collider* other) override { note("exit", other); }

private:
    void note(const std::string& kind, Collider* other)
    {
        journal->push_back(gameObject()->name() + " " + kind + " " + other->gameObject()->name());
        if (then)
            then(kind, other);
    }
};

class TriggerContactsTest : public testsupport::WorldFixture {
protected:
    // The world goes first: its teardown ends the contacts, and the recorders write to the journal.
    ~TriggerContactsTest() override { World::reset(); }

    // Hands back the collider, through which the tests move, disable or destroy the body. The
    // radius stays at its default, for which centres 0.8 apart touch and 1.2 apart do not.
    SphereCollider* body(const char* name, glm::vec3 pos, bool trigger)
    {
        GameObject* o = GameObject::Create(name);
        o->transform()->setPosition(pos);
        auto* c = o->AddComponent<SphereCollider>();
        c->setIsTrigger(trigger);
        recorder(o);
        return c;
    }
    Recorder* recorder(GameObject* o)
    {
        auto* r = o->AddComponent<Recorder>();
        r->journal = &journal;
        return r;
    }
    // Fixed steps run so far, at 0.02 s each. The division can land just under a whole number,
    // which a plain cast would cut down by one.
    long steps() const { return std::lround(engine::World::get().time().fixedTime / 0.02); }

    Lines journal;
};

TEST_F(TriggerContactsTest, EnterThenOneStayPerStepThenExit)
{
    body("A", {0, 0, 0}, true);
    SphereCollider* b = body("B", {5, 0, 0}, false);
    frames(2);
    EXPECT_TRUE(journal.empty());

    b->transform()->setPosition({0.8f, 0, 0});
    long before = steps();
    frames(5);
    long touching = steps() - before;
    ASSERT_GE(touching, 5);
    Lines expected{"A enter B", "B enter A"};
    // The first touching step gives the pair of enters and each later one a pair of stays: 5 steps
    // give 2 + 4 * 2 = 10 lines.
    for (long s = 1; s < touching; ++s)
        expected.insert(expected.end(), {"A stay B", "B stay A"});
    EXPECT_EQ(journal, expected);

    journal.clear();
    b->transform()->setPosition({1.2f, 0, 0});
    frames(3);
    EXPECT_EQ(journal, (Lines{"A exit B", "B exit A"}));
}

TEST_F(TriggerContactsTest, OnlyPairsWithATriggerOnTwoObjectsMakeContacts)
{
    body("solid1", {0, 0, 0}, false);
    body("solid2", {0.5f, 0, 0}, false);
    // A trigger and a solid collider on one object do not touch each other.
    SphereCollider* self = body("self", {50, 0, 0}, true);
    self->gameObject()->AddComponent<SphereCollider>();
    frames(2);
    EXPECT_TRUE(journal.empty());

    body("t1", {100, 0, 0}, true);
    body("t2", {100.5f, 0, 0}, true);
    frames(1);
    // Two triggers make one contact, not one from each side.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "t1 enter t2"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "t2 enter t1"), 1);
}

TEST_F(TriggerContactsTest, DisablingOrDestroyingATouchingColliderEndsTheContactAtOnce)
{
    body("A", {0, 0, 0}, true);
    SphereCollider* b = body("B", {0.5f, 0, 0}, false);
    frames(2);

    journal.clear();
    // No frame runs before the check, so the exits have to be delivered from inside this call.
    b->setEnabled(false);
    EXPECT_EQ(journal, (Lines{"A exit B", "B exit A"}));
    frames(2);
    EXPECT_EQ(journal.size(), 2u);

    journal.clear();
    b->setEnabled(true);
    frames(1);
    ASSERT_FALSE(journal.empty());
    // Just the first line is compared, because the frame may hold further steps that add stays.
    EXPECT_EQ(journal[0], "A enter B");

    journal.clear();
    Object::Destroy(b->gameObject());
    frames(1);
    ASSERT_GE(journal.size(), 2u);
    // Destruction is deferred, so stays may still come first, but the exits must be the last two
    // lines. B hears its own exit although it is being destroyed.
    EXPECT_EQ(Lines(journal.end() - 2, journal.end()), (Lines{"A exit B", "B exit A"}));
    journal.clear();
    frames(2);
    EXPECT_TRUE(journal.empty());
}

TEST_F(TriggerContactsTest, ClearingIsTriggerEndsTheContactAtTheNextStep)
{
    SphereCollider* a = body("A", {0, 0, 0}, true);
    body("B", {0.5f, 0, 0}, false);
    frames(1);
    journal.clear();
    // With no trigger left in the pair the contact ends, but not until a step looks at it. The
    // second frame shows that the exit is not repeated.
    a->setIsTrigger(false);
    frames(2);
    EXPECT_EQ(journal, (Lines{"A exit B", "B exit A"}));
}

// A touches both B and C, while B and C are solid and make no contact of their own. The hook
// removes C while contacts are being delivered, so the pair of A and C must be dropped without a
// line from either side. This relies on A and B being delivered first.
TEST_F(TriggerContactsTest, ObjectsDestroyedDuringDeliveryHearNothingMore)
{
    SphereCollider* a = body("A", {0, 0, 0}, true);
    body("B", {0.5f, 0, 0}, false);
    SphereCollider* c = body("C", {-0.5f, 0, 0}, false);
    GameObject* cObject = c->gameObject();
    a->gameObject()->GetComponent<Recorder>()->then = [&](const std::string& kind, Collider* other) {
        // Exits delivered at teardown can call this after the test body has returned, when the
        // captured reference to cObject is dead. Testing the kind first keeps it from being read
        // then.
        if (kind == "enter" && other->gameObject()->name() == "B")
            World::get().destroyNow(cObject);
    };
    frames(2);
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(Lines(journal.begin(), journal.begin() + 2), (Lines{"A enter B", "B enter A"}));
    for (const std::string& line : journal)
        EXPECT_EQ(line.find('C'), std::string::npos) << line;
    EXPECT_EQ(Physics::get().colliderCount(), 2u);
}

// A projectile flying through a monster: several physics steps see the contact, one hit lands.
class Projectile : public Component, public TriggerListener {
public:
    int* hits = nullptr;
    void update() override { transform()->translate({0, 0, 12.0f * Time::deltaTime()}); }
    void onTriggerEnter(Collider* other) override
    {
        if (other->gameObject()->layer() != Layers::NameToLayer("Monster"))
            return;
        ++*hits;
        Object::Destroy(gameObject());
    }
};

TEST_F(TriggerContactsTest, AMovingTriggerHitsOnceAndIgnoresOtherLayers)
{
    Layers::define(9, "Monster");
    GameObject* shot = GameObject::Create("shot");
    shot->AddComponent<SphereCollider>()->setIsTrigger(true);
    int hits = 0;
    shot->AddComponent<Projectile>()->hits = &hits;
    // Turns false once the object is destroyed, which a raw pointer could not show.
    Ref<GameObject> alive(shot);
    GameObject* bystander = GameObject::Create("bystander");
    bystander->transform()->setPosition({0, 0, 2});
    bystander->AddComponent<SphereCollider>();
    GameObject* monster = GameObject::Create("monster");
    monster->setLayer(9);
    monster->transform()->setPosition({0, 0, 5});
    monster->AddComponent<SphereCollider>();

    // The shot starts at z 0, passes the bystander at z 2 and meets the monster at z 5. The bound
    // ends the test even if nothing is hit.
    for (int i = 0; i < 24 && alive; ++i)
        frames(1);
    EXPECT_FALSE(alive);
    EXPECT_EQ(hits, 1);
}

} // namespace
