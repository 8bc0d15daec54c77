// Forces, the physics step and the collision response.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "main/GameSubsystems.h"
#include "physics/Collision.h"
#include "objects/Component.h"
#include "objects/ObjectHooks.h"
#include "physics/Physics.h"
#include "physics/PhysicsComponent.h"
#include "physics/Quadtree.h"
#include "physics/SimpleCollision.h"
#include "core/System.h"
#include "WorldFixture.h"

namespace {

// The counters sit at namespace scope because the callbacks that raise them are lambdas without
// captures. SetUp zeroes them before each test, and a test that runs several worlds in one body
// must clear the ones it checks itself.
int groundCalls = 0;
int desperadoCalls = 0;
int blockedRight = 0;
int blockedLeft = 0;

// Each test builds a small world with Floor, MakeObject and Mover, runs one or more steps through
// Step, then checks position, velocity, recorded contacts and which callbacks fired. Most expected
// values are worked out by hand from the gap to the surface and the length of the step.
class PhysicsTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        InstallCollisionHooks();
        ClearQuadtree();
        ResetWorldGravity();
        // Comes before the three assignments below, so that the counting callbacks are the ones
        // left in place for the test.
        ResetPhysicsCalls();
        groundCalls = desperadoCalls = blockedRight = blockedLeft = 0;
        PhysicsCalls().setPlayerOnGround = [](GameObject*) { ++groundCalls; };
        PhysicsCalls().setDesperadoGrounded = [](GameObject*) { ++desperadoCalls; };
        PhysicsCalls().blockPlayerMove = [](GameObject*, bool right) { ++(right ? blockedRight : blockedLeft); };
    }
    void TearDown() override {
        ResetPhysicsCalls();
        ResetObjectHooks();
        WorldFixture::TearDown();
    }

    // A unit box with Physics, a tracker and world gravity.
    GameObject* Mover(double x, double y, Vec2d velocity) {
        GameObject* o = MakeObject(x, y, 1, 1, Layer::Players);
        Phys(o).Velocity = velocity;
        // Contacts() dereferences the tracker without a null check, so an object passed to it
        // needs this component.
        AddComponent(o, ComponentType::CollisionTracker);
        auto* g = static_cast<ForceData*>(AddComponent(o, ComponentType::Force)->data);
        g->Type = ForceType::Gravity;
        g->Value = WorldGravity;
        return o;
    }
    // Adds the Physics component on first use, so calling this on a plain object is enough to turn
    // it into one that can be stepped.
    static PhysicsData& Phys(GameObject* o) {
        if (FindComponent(o, ComponentType::Physics) == nullptr) AddComponent(o, ComponentType::Physics);
        return *GetComponentData<PhysicsData>(o, ComponentType::Physics);
    }
    static ContactList& Contacts(GameObject* o) {
        return GetComponentData<CollisionTrackerData>(o, ComponentType::CollisionTracker)->Contacts;
    }
    // A floor whose top surface lies at y = 0.
    static GameObject* Floor(double scaleX = 100) { return MakeObject(0, -5, scaleX, 10); }
    // Rebuilding first files the objects a test has just made or moved before the step looks for
    // them. PhysicsStep is called directly, not through the component pass, so the Force and
    // tracker updates don't run here: tests set the velocity themselves, and contacts stay
    // readable afterwards.
    static void Step(GameObject* o, float dt) {
        FrameDelta = dt;
        RebuildQuadtree();
        PhysicsStep(o);
    }
};

TEST_F(PhysicsTest, LandingKeepsTheSlidingPartOfTheVelocity) {
    struct Case {
        bool keep;
        double vx;
    } cases[] = {{false, 1.8}, {true, 3.0}};
    for (const Case& c : cases) {
        ResetWorld();
        ClearQuadtree();
        Floor();
        GameObject* box = Mover(0, 0.6, {3, -4});
        AddComponent(box, ComponentType::Player);
        Phys(box).KeepVelocityOnGround = c.keep;
        // SetUp clears the counter only once per test, so the second case would otherwise start
        // from the first case's landing.
        groundCalls = 0;
        Step(box, 0.25f);
        EXPECT_NEAR(Phys(box).Velocity.x, c.vx, 1e-9);
        EXPECT_NEAR(Phys(box).Velocity.y, 0.0, 1e-9);
        EXPECT_EQ(groundCalls, 1);
        // Resting 1 % of the step above the floor, then sliding on.
        EXPECT_NEAR(box->Position.y, 0.6 - 0.09 * 1.0, 1e-9);
        ASSERT_GE(Contacts(box).size(), 1u);
        EXPECT_NEAR(Contacts(box)[0].timeOfImpact, 0.1, 1e-9);
    }
}

TEST_F(PhysicsTest, SlideOffStopsShortOfTheSurface) {
    Floor();
    GameObject* box = Mover(0, 0.6, {0, -1});
    Phys(box).Slide = false;
    Step(box, 0.25f);
    EXPECT_NEAR(box->Position.y, 0.6 - 0.39 * 0.25, 1e-12);
    EXPECT_EQ(Phys(box).Velocity.x, 0.0);
    EXPECT_EQ(Phys(box).Velocity.y, 0.0);
}

// A negative width swaps the floor's left and right corners and so reverses their order around the
// box. A surface normal taken from that order without allowing for the sign would point down, and
// the landing would not count as ground.
TEST_F(PhysicsTest, MirroredFloorIsStillGround) {
    MakeObject(0, -5, -100, 10);
    GameObject* box = Mover(0, 0.6, {0, -4});
    AddComponent(box, ComponentType::Player);
    Step(box, 0.25f);
    EXPECT_EQ(groundCalls, 1);
    EXPECT_NEAR(Phys(box).Velocity.y, 0.0, 1e-12);
}

// The same landing reports to a different callback depending on the component: a Desperado without
// a Player must not reach setPlayerOnGround.
TEST_F(PhysicsTest, GroundWithoutAPlayerInformsDesperado) {
    Floor();
    GameObject* box = Mover(0, 0.6, {0, -4});
    AddComponent(box, ComponentType::Desperado);
    Step(box, 0.25f);
    EXPECT_EQ(desperadoCalls, 1);
    EXPECT_EQ(groundCalls, 0);
}

// The box's right side starts at 1.4 and would move 1.0, so it meets the wall after 0.1. A hit on
// an upright face has to stop the sideways velocity and report the side, without being taken for
// ground.
TEST_F(PhysicsTest, WallsBlockThePlayersMove) {
    MakeObject(2, 0, 1, 10);  // left face at x = 1.5
    GameObject* box = Mover(0.9, 0, {4, 0});
    AddComponent(box, ComponentType::Player);
    Step(box, 0.25f);
    EXPECT_EQ(blockedRight, 1);
    EXPECT_EQ(groundCalls, 0);
    EXPECT_LT(box->CollisionCorners[0].x, 1.5);
    EXPECT_NEAR(Phys(box).Velocity.x, 0.0, 1e-12);
}

TEST_F(PhysicsTest, MaterialFrictionAppliesOnTheFirstContactOnly) {
    // Friction 0 stands for a floor with no Material component at all, not for a factor of zero,
    // so run(0) gives the plain landing result.
    auto run = [this](double friction) {
        ResetWorld();
        ClearQuadtree();
        GameObject* floor = Floor();
        if (friction > 0) {
            static_cast<MaterialData*>(AddComponent(floor, ComponentType::Material)->data)->FrictionFactor = friction;
        }
        GameObject* box = Mover(0, 0.6, {3, -4});
        Step(box, 0.25f);
        return Phys(box).Velocity.x;
    };
    // The landing leaves 1.8 as in the sliding test, and the floor's factor then scales it: 1.8 *
    // 0.5 = 0.9.
    EXPECT_NEAR(run(0.5), 0.9, 1e-9);
    EXPECT_NEAR(run(0), 1.8, 1e-9);

    // Landing on the floor, then meeting a ramp in the same step: only the floor's material counts.
    auto twoContacts = [this](bool rampMaterial) {
        ResetWorld();
        ClearQuadtree();
        static_cast<MaterialData*>(AddComponent(Floor(), ComponentType::Material)->data)->FrictionFactor = 0.5;
        GameObject* ramp = MakeObject(5, -0.5, 2, 2);
        ramp->Rotation = M_PI / 4;
        RefreshTransform(ramp, false);
        if (rampMaterial) {
            static_cast<MaterialData*>(AddComponent(ramp, ComponentType::Material)->data)->FrictionFactor = 0.5;
        }
        GameObject* box = Mover(0, 0.55, {8, -1});
        Step(box, 1.0f);
        return Phys(box).Velocity;
    };
    // If the ramp's material counted as well, its factor of 0.5 would scale the velocity a second
    // time and the two results would differ. They are compared exactly because both runs must
    // follow the same arithmetic.
    const Vec2d without = twoContacts(false), with = twoContacts(true);
    EXPECT_NE(without.y, 0.0);  // the ramp was reached
    EXPECT_EQ(with.x, without.x);
    EXPECT_EQ(with.y, without.y);

    GameObject* o = MakeObject(0, 0);
    // A fresh Material starts at 0.88 in single precision, widened to double, hence the long
    // literal and the exact comparison.
    EXPECT_EQ(static_cast<MaterialData*>(AddComponent(o, ComponentType::Material)->data)->FrictionFactor,
              0.8799999952316284);
}

// The box lands after 0.05, slides right into the ramp and is led upwards, where the ceiling
// leaves only about 0.2 of room above it. The third contact gives up on the step and puts the box
// back exactly where it began, with Moved left false.
TEST_F(PhysicsTest, ThirdContactRestoresTheStart) {
    Floor();
    GameObject* ramp = MakeObject(5, -0.5, 2, 2);  // a diamond: its upper left face rises at 45°
    ramp->Rotation = M_PI / 4;
    RefreshTransform(ramp, false);
    MakeObject(2, 1.7, 20, 1);  // ceiling, bottom at 1.2
    GameObject* box = Mover(0, 0.55, {4, -1});
    const Vec2d start = box->Position;
    Step(box, 1.0f);
    EXPECT_EQ(box->Position.x, start.x);
    EXPECT_EQ(box->Position.y, start.y);
    EXPECT_FALSE(box->Moved);
    int swept = 0;
    // Overlap-only records are left out, since only contacts met along the path count towards the
    // three.
    for (const ContactRecord& c : Contacts(box)) swept += IsOverlapOnly(c) ? 0 : 1;
    EXPECT_GE(swept, 3);
}

// With the box already inside, there is no free part of the path to stop at, so the whole step of
// 1.0 is dropped.
TEST_F(PhysicsTest, StartingInsideABlockerCancelsTheMove) {
    MakeObject(0, 0, 10, 10);
    GameObject* box = Mover(0, 0, {2, 0});
    Step(box, 0.5f);
    EXPECT_EQ(box->Position.x, 0.0);
    EXPECT_EQ(box->Position.y, 0.0);
}

// The box's lower right corner starts at (-0.5, 0.5) and the step is (2, -2), so it runs exactly
// into the block's corner at (0, 0). The tie is settled as a wall: the sideways velocity goes and
// the fall continues.
TEST_F(PhysicsTest, CornerHitBesideTheTopBecomesAWall) {
    MakeObject(1, -1, 2, 2);  // top-left corner at (0, 0)
    GameObject* box = Mover(-1, 1, {2, -2});
    AddComponent(box, ComponentType::Player);
    Step(box, 1.0f);
    EXPECT_EQ(blockedRight, 1);
    EXPECT_LE(box->CollisionCorners[0].x, 0.0);
    EXPECT_NEAR(Phys(box).Velocity.x, 0.0, 1e-12);
    EXPECT_LT(Phys(box).Velocity.y, 0.0);
}

TEST_F(PhysicsTest, CornerHitOnAPointedVertexSnapsPastIt) {
    GameObject* diamond = MakeObject(0, 0, 2, 2);
    diamond->Rotation = M_PI / 4;
    RefreshTransform(diamond, false);
    Vec2d k = diamond->CollisionCorners[0];  // the right-most vertex
    for (const Vec2d& c : diamond->CollisionCorners) k = c.x > k.x ? c : k;
    // The box's left side lies just left of the vertex; falling, it meets both faces there.
    GameObject* box = Mover(k.x - 0.05 + 0.5, k.y + 1.0, {0, -1});
    Step(box, 1.0f);
    // The box's left side starts 0.05 inside the vertex and ends 0.01 beyond it, so it shifts 0.06
    // sideways; its bottom starts 0.5 above the vertex, so it drops 0.5.
    const Vec2d shift{0.06, -0.5};
    const double left = box->Position.x - 0.5;
    EXPECT_NEAR(left, k.x + 0.01, 1e-9);
    // The snap uses up part of the step of length 1: hypot(0.06, 0.5) is about 0.504, so about
    // 0.496 is left for both the remaining fall and the velocity.
    const double keep = 1.0 - std::hypot(shift.x, shift.y);
    EXPECT_NEAR(Phys(box).Velocity.y, -keep, 1e-9);
    EXPECT_NEAR(box->Position.y, k.y + 0.5 - keep, 1e-9);  // snapped down to the vertex, then fell on
    for (const ContactRecord& c : Contacts(box)) EXPECT_TRUE(IsOverlapOnly(c));
}

// The two layers don't block each other, so the box can sit inside the zone. At rest the step
// records nothing despite the overlap; the slightest velocity makes the zone appear.
TEST_F(PhysicsTest, ZeroVelocityLeavesTheTrackerEmpty) {
    GameObject* zone = MakeObject(0, 0, 4, 4);
    zone->CollisionLayer = CollisionLayer::Background;
    GameObject* box = Mover(0, 0, {0, 0});
    box->CollisionLayer = CollisionLayer::Foreground;
    Step(box, 0.1f);
    EXPECT_TRUE(Contacts(box).empty());
    Phys(box).Velocity = {0.1, 0};
    Step(box, 0.1f);
    ASSERT_EQ(Contacts(box).size(), 1u);  // the zone, overlap-only
    EXPECT_TRUE(IsOverlapOnly(Contacts(box)[0]));
    EXPECT_EQ(Contacts(box)[0].object, zone);
}

// At full speed the scales would go from 0.5 to -0.5 and from -0.5 to 0.5 in this step. Each stops
// instead at 1e-9 in single precision on its own side of zero, so the object is neither mirrored
// nor given a zero size.
TEST_F(PhysicsTest, ScaleShrinksTowardsZeroWithoutChangingSign) {
    GameObject* o = MakeObject(0, 0, 0.5, -0.5);
    Phys(o).ScaleVelocity = {-1, 1};
    Phys(o).PassThrough = true;
    Step(o, 1.0f);
    EXPECT_EQ(o->Scale.x, 9.999999717180685e-10);
    EXPECT_EQ(o->Scale.y, -9.999999717180685e-10);
    EXPECT_TRUE(o->Moved);
}

TEST_F(PhysicsTest, GhostsMoveThroughAndAreFiledAnyway) {
    MakeObject(0, 0, 10, 10);
    GameObject* ghost = Mover(-20, 0, {40, 0});
    ghost->Ghost = true;
    Phys(ghost).AngularVelocity = 1;
    Step(ghost, 1.0f);
    EXPECT_EQ(ghost->Position.x, 20.0);
    EXPECT_EQ(ghost->Rotation, 1.0);
    EXPECT_TRUE(Contacts(ghost).empty());
    // Rebuilds leave ghosts out, but the step re-files every object it ran.
    bool filed = false;
    for (GameObject* o : QuadtreeNodeObjects(DeepestNode(QuadtreeRoot(), ghost))) filed |= o == ghost;
    EXPECT_TRUE(filed);
}

// The counter force gives 10 / 2 = 5 over the one-second step, while gravity adds its full -100
// whatever the mass, making -95. FindForce has to pass over the first Force record to reach the
// gravity one.
TEST_F(PhysicsTest, ForcesDivideByMassExceptGravity) {
    GameObject* o = MakeObject(0, 0);
    Phys(o).Mass = 2;
    auto* counter = static_cast<ForceData*>(AddComponent(o, ComponentType::Force)->data);
    counter->Type = ForceType::CounterGravity;
    counter->Value = {0, 10};
    auto* gravity = static_cast<ForceData*>(AddComponent(o, ComponentType::Force)->data);
    gravity->Type = ForceType::Gravity;
    gravity->Value = {0, -100};
    FrameDelta = 1.0f;
    ComponentPassContext context;
    context.object = o;
    for (ComponentRecord& r : o->Components) {
        if (r.type == ComponentType::Force) UpdateForce(r, context);
    }
    EXPECT_DOUBLE_EQ(Phys(o).Velocity.y, 5.0 - 100.0);
    EXPECT_EQ(FindForce(o, ForceType::Gravity), gravity);
}

// A fixed view of 10 units either way, the same for any layer, so an object at x = 100 is well
// outside it.
bool FarView(Layer, Vec2d corners[4]) {
    corners[0] = {-10, 10};
    corners[1] = {10, 10};
    corners[2] = {10, -10};
    corners[3] = {-10, -10};
    return true;
}

TEST_F(PhysicsTest, OffScreenObjectsStepOnlyForPlayersAndFooFighters) {
    ObjectCalls().extendedViewCorners = FarView;
    GameObject* far = MakeObject(100, 0);
    Phys(far).Velocity = {1, 0};
    Phys(far).PassThrough = true;
    FrameDelta = 1.0f;
    // This goes through the component pass rather than Step, because the off-screen check under
    // test is not made when PhysicsStep is called directly.
    RunComponentPass(far, 1, nullptr);
    EXPECT_EQ(far->Position.x, 100.0);
    AddComponent(far, ComponentType::FooFighter);
    RunComponentPass(far, 1, nullptr);
    EXPECT_EQ(far->Position.x, 101.0);
}

// All three components share one stream and are read back in the order written, so a reader that
// takes too few or too many values also spoils the ones after it. Comparing the second output with
// the first covers every field that is written.
TEST_F(PhysicsTest, ComponentsReadBackWhatTheyWrite) {
    PhysicsData p;
    p.PassThrough = true;
    p.Velocity = {0.1, -3e-5};
    p.ScaleVelocity = {1.0 / 3.0, 2};
    p.AngularVelocity = -0.25;
    p.Mass = 7;
    p.Slide = false;
    p.KeepVelocityOnGround = true;
    p.ApplyFriction = false;
    p.SpareFlag = true;
    p.ImpulseImmune = true;
    ForceData f{ForceType::CounterGravity, {0.3, -66.66666412353516}};
    MaterialData m{0.123456789};
    std::ostringstream out;
    WritePhysics(out, p);
    WriteForce(out, f);
    WriteMaterial(out, m);

    GameObject* o = MakeObject(0, 0);
    std::istringstream in(out.str());
    ComponentRecord* rp = AddComponent(o, ComponentType::Physics);
    ReadComponent(*rp, in);
    ComponentRecord* rf = AddComponent(o, ComponentType::Force);
    ReadComponent(*rf, in);
    ComponentRecord* rm = AddComponent(o, ComponentType::Material);
    ReadComponent(*rm, in);
    std::ostringstream again;
    WritePhysics(again, *GetComponentData<PhysicsData>(o, ComponentType::Physics));
    WriteForce(again, *GetComponentData<ForceData>(o, ComponentType::Force));
    WriteMaterial(again, *GetComponentData<MaterialData>(o, ComponentType::Material));
    EXPECT_EQ(again.str(), out.str());
    // Equal text alone would also result if both writes rounded the number the same way, so one
    // value is checked against the original.
    EXPECT_EQ(GetComponentData<ForceData>(o, ComponentType::Force)->Value.y, -66.66666412353516);
}

TEST_F(PhysicsTest, TrackerUpdateKeepsThePreviousContacts) {
    GameObject* o = MakeObject(0, 0);
    ComponentRecord* r = AddComponent(o, ComponentType::CollisionTracker);
    auto& t = *static_cast<CollisionTrackerData*>(r->data);
    t.Contacts.push_back(OverlapContact(o));
    ComponentPassContext context;
    context.object = o;
    UpdateCollisionTracker(*r, context);
    EXPECT_TRUE(t.Contacts.empty());
    EXPECT_EQ(t.PreviousContacts.size(), 1u);
    // Clones start with an empty tracker.
    GameObject* clone = CloneObject(o, false, 0, -1, -1);
    // Adding to the original after cloning shows that the clone has a list of its own and not a
    // shared one.
    t.Contacts.push_back(OverlapContact(o));
    EXPECT_TRUE(GetComponentData<CollisionTrackerData>(clone, ComponentType::CollisionTracker)->Contacts.empty());
}

// Random boxes dropped onto random static geometry never end a step inside
// a blocking object.
TEST_F(PhysicsTest, PropertyDroppedBoxesNeverEndInsideBlockers) {
    // The fixed seed repeats the same worlds on every run, so the trial and frame in a failure
    // message lead back to the same case.
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int checked = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        ResetWorld();
        ClearQuadtree();
        std::vector<GameObject*> statics;
        for (int i = 0; i < 8; ++i) {
            const double x = unit(rng) * 20 - 10, y = unit(rng) * 10 - 8;
            const double w = 1 + unit(rng) * 8, h = 0.5 + unit(rng) * 3;
            GameObject* s = MakeObject(x, y, w, h);
            if (unit(rng) < 0.4) {
                s->Rotation = unit(rng) * 1.2 - 0.6;
                RefreshTransform(s, false);
            }
            statics.push_back(s);
        }
        const double x = unit(rng) * 16 - 8, y = 2 + unit(rng) * 4;
        const double vx = unit(rng) * 20 - 10, vy = -unit(rng) * 40;
        const double w = 0.5 + unit(rng), h = 0.5 + unit(rng);
        GameObject* box = Mover(x, y, {vx, vy});
        box->Scale = {w, h};
        // The new scale only reaches the collision corners through this refresh, and the overlap
        // check below reads those corners.
        RefreshTransform(box, false);
        bool startsInside = false;
        for (GameObject* s : statics) startsInside |= RectOverlap(box->CollisionCorners, s->CollisionCorners);
        // Blocks can reach above y = 2, where the boxes start, so some boxes begin inside one.
        // Such a start cancels every move and says nothing about landing, so the trial is skipped.
        if (startsInside) continue;
        for (int frame = 0; frame < 30; ++frame) {
            // Gravity is added by hand because Step doesn't run the Force component. At 0.05 s a
            // frame, a starting fall of up to 40 covers 2 units, more than the box's own height,
            // so a test of end positions alone could miss thin blocks.
            Phys(box).Velocity.y -= 100 * 0.05;
            // The tracker update that normally empties the list isn't run here, so contacts would
            // pile up over the 30 frames.
            Contacts(box).clear();
            Step(box, 0.05f);
            RefreshTransform(box, false);
            for (GameObject* s : statics) {
                ASSERT_FALSE(RectOverlap(box->CollisionCorners, s->CollisionCorners))
                    << "trial " << trial << " frame " << frame;
            }
        }
        ++checked;
    }
    // Guards against the property passing only because too many trials were skipped.
    EXPECT_GT(checked, 1000);
}

}  // namespace
