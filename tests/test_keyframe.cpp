// Keyframed hosts and followers: timeline, curves, component exchange, hand-over.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "main/GameSubsystems.h"
#include "objects/Component.h"
#include "ErrorCapture.h"
#include "core/GameStateManager.h"
#include "physics/KeyFrameComponent.h"
#include "physics/Keyframe.h"
#include "levels/LevelWrite.h"
#include "render/ParticleEmitter.h"
#include "physics/PhysicsComponent.h"
#include "core/System.h"
#include "WorldFixture.h"

namespace {

// The cast is not checked, so T has to be the data type that belongs to kind.
template <class T>
T& AddData(GameObject* o, ComponentType kind) {
    return *static_cast<T*>(AddComponent(o, kind)->data);
}

// The type describes the way towards this keyframe from the one before it, so a first keyframe can
// use None. Scale and colour get neutral values, so a test sees a change in them when it asks for
// one.
Keyframe Frame(KeyframeMovementType type, double time, Vec2d position) {
    Keyframe k{type, time, MakeSnapshot()};
    k.Object->Position = position;
    k.Object->Scale = {1, 1};
    k.Object->Color = {1, 1, 1, 1};
    return k;
}

class KeyframeTest : public WorldFixture {
protected:
    // Host and follower are linked both ways, by Host on the follower and by its id in Followers,
    // and the tests need both links. Self is not filled in here; a test that depends on it sets
    // it. The emitter hook goes in after the reset, which would otherwise discard it.
    void SetUp() override {
        WorldFixture::SetUp();
        ResetKeyframeCalls();
        KeyframeCalls().takeEmitterSettings = TakeEmitterSettings;
        host = MakeObject(0, 0);
        h = &AddData<KeyframedHostData>(host, ComponentType::KeyframedHost);
        follower = MakeObject(0, 0);
        m = &AddData<KeyframedMovementData>(follower, ComponentType::KeyframedMovement);
        m->Host = host->Id;
        h->Followers.push_back(follower->Id);
    }
    // The hooks and the game state are global, so the lambdas and the cutscene state of a dialogue
    // test must not reach the next one.
    void TearDown() override {
        ResetKeyframeCalls();
        CurrentGameState = GameState::SplashScreen;
        WorldFixture::TearDown();
    }
    // Sets the host's clock by hand and updates the follower alone, so pausing, speed and looping
    // play no part.
    void At(double time) {
        h->CurrentTime = time;
        UpdateFollower(follower, *m);
    }
    // Runs one pass of the host, which moves the clock and handles loop and dialogue. Followers
    // are not moved by it; that takes a separate UpdateFollower call.
    void HostFrame() {
        ComponentPassContext context;
        context.object = host;
        UpdateKeyframedHost(*FindComponent(host, ComponentType::KeyframedHost), context);
    }

    GameObject* host = nullptr;
    KeyframedHostData* h = nullptr;
    GameObject* follower = nullptr;
    KeyframedMovementData* m = nullptr;
};

TEST_F(KeyframeTest, LinearHalfwayThenFrozenAfterTheLastKeyframe) {
    m->Keyframes.push_back(Frame(KeyframeMovementType::None, 0, {0, 0}));
    m->Keyframes.push_back(Frame(KeyframeMovementType::Linear, 2, {10, 4}));
    // The update first passes keyframe 0, whose time has been reached, and then interpolates
    // towards index 1. Half of the two seconds gives 10 / 2 = 5 and 4 / 2 = 2.
    At(1.0);
    EXPECT_DOUBLE_EQ(follower->Position.x, 5.0);
    EXPECT_DOUBLE_EQ(follower->Position.y, 2.0);
    EXPECT_EQ(m->CurrentKeyframe, 1u);
    // Once the time of the last keyframe is reached there is nothing left to interpolate, so the
    // follower stays where the last update put it and does not snap to (10, 4).
    At(2.0);
    EXPECT_DOUBLE_EQ(follower->Position.x, 5.0);
    At(7.0);
    EXPECT_DOUBLE_EQ(follower->Position.y, 2.0);
}

TEST_F(KeyframeTest, SineXCurvesThePath) {
    m->Keyframes.push_back(Frame(KeyframeMovementType::None, 0, {0, 0}));
    m->Keyframes.push_back(Frame(KeyframeMovementType::SineX, 2, {10, 10}));
    At(1.0);
    // The curves use a single-precision π, so the expected values must start from the same rounded
    // number to match as doubles. Halfway along, x comes to about 2.93 and y to about 7.07, which
    // bends the path.
    const double halfPi = static_cast<double>(3.14159265358979f) / 2;
    EXPECT_DOUBLE_EQ(follower->Position.x, -10 * std::cos(0.5 * halfPi) + 10);  // ease in
    EXPECT_DOUBLE_EQ(follower->Position.y, 10 * std::sin(0.5 * halfPi));        // ease out
    EXPECT_LT(follower->Position.x, 5.0);
    EXPECT_GT(follower->Position.y, 5.0);
}

TEST(Easing, EveryCurveSpansItsChange) {
    // Running up to Last brings a newly added movement type into this test without a change here.
    for (int type = EnumValue(KeyframeMovementType::Linear); type < EnumValue(KeyframeMovementType::Last); ++type) {
        CurvePair c;
        ASSERT_TRUE(CurvesOf(static_cast<KeyframeMovementType>(type), &c)) << type;
        // Expo has no special case at the ends: it misses them by up to c/1024.
        const double slack = c.family == EaseFamily::Expo ? 8.0 / 1024 + 1e-12 : 1e-6;
        for (EaseShape shape : {c.x, c.y}) {
            // The arguments are elapsed time, duration, start value and change. A start of 3 with
            // a change of 8 must give 3 at time 0 and 11 at time 4, and the symmetric InOut shape
            // passes 3 + 4 = 7 in the middle.
            EXPECT_NEAR(Ease(c.family, shape, 0, 4, 3, 8), 3.0, slack) << type;
            EXPECT_NEAR(Ease(c.family, shape, 4, 4, 3, 8), 11.0, slack) << type;
            if (shape == EaseShape::InOut) {
                EXPECT_NEAR(Ease(c.family, shape, 2, 4, 3, 8), 7.0, 1e-6) << type;
            }
        }
    }
    CurvePair c;
    EXPECT_FALSE(CurvesOf(KeyframeMovementType::None, &c));
    EXPECT_FALSE(CurvesOf(KeyframeMovementType::Last, &c));
    // The axis in the type's name eases in and the other one eases out: QuadY gives y the In shape
    // and x the Out shape.
    ASSERT_TRUE(CurvesOf(KeyframeMovementType::QuadY, &c));
    EXPECT_EQ(c.family, EaseFamily::Quad);
    EXPECT_EQ(c.x, EaseShape::Out);
    EXPECT_EQ(c.y, EaseShape::In);
    ASSERT_TRUE(CurvesOf(KeyframeMovementType::QntX, &c));
    EXPECT_EQ(c.family, EaseFamily::Qnt);
    EXPECT_EQ(c.x, EaseShape::In);
    // Exact formulas: Expo starts at b + c/1024, and π is the single-precision value.
    EXPECT_EQ(Ease(EaseFamily::Expo, EaseShape::In, 0, 1, 0, 1024), 1.0);
    // Out ends at 1024 * (1 - 1/1024) = 1023, one short of the full change. InOut below starts at
    // half its change divided by 1024, so 2048 gives 1.
    EXPECT_EQ(Ease(EaseFamily::Expo, EaseShape::Out, 1, 1, 0, 1024), 1023.0);
    EXPECT_EQ(Ease(EaseFamily::Expo, EaseShape::InOut, 0, 1, 0, 2048), 1.0);
    // Single-precision π is slightly larger than π, so the cosine at the end is just below zero
    // and the curve overshoots 1 by about 4.37e-08.
    EXPECT_NEAR(Ease(EaseFamily::Sine, EaseShape::In, 1, 1, 0, 1) - 1.0, 4.371139000186243e-08, 1e-15);
    // Three quarters of the way, the second half of InOut applies: the remaining quarter costs 8 *
    // 2 * 0.25 * 0.25 = 1, leaving 7. For the cubic below, halfway costs 8 * 0.125 = 1, again
    // leaving 7.
    EXPECT_DOUBLE_EQ(Ease(EaseFamily::Quad, EaseShape::InOut, 3, 4, 0, 8), 7.0);
    EXPECT_DOUBLE_EQ(Ease(EaseFamily::Cube, EaseShape::Out, 1, 2, 0, 8), 7.0);
}

TEST_F(KeyframeTest, LoopResetsFollowersAndReappliesTheFirstKeyframe) {
    m->Keyframes.push_back(Frame(KeyframeMovementType::None, 0, {0, 0}));
    m->Keyframes.push_back(Frame(KeyframeMovementType::Linear, 1, {4, 0}));
    m->Keyframes.push_back(Frame(KeyframeMovementType::Linear, 2, {8, 0}));
    AddData<MaterialData>(m->Keyframes[0].Object.get(), ComponentType::Material).FrictionFactor = 0.25;
    AddData<PhysicsData>(m->Keyframes[1].Object.get(), ComponentType::Physics).Mass = 9;
    AddComponent(follower, ComponentType::Force);
    h->Paused = false;
    h->EndTime = 2;
    // One update can pass several keyframes: 1.5 lies beyond both 0 and 1, so the index goes
    // straight to 2.
    At(1.5);  // keyframe 1 left behind: its Physics replaces the follower's Force
    EXPECT_EQ(m->CurrentKeyframe, 2u);
    EXPECT_EQ(FindComponent(follower, ComponentType::Force), nullptr);
    ASSERT_NE(GetComponentData<PhysicsData>(follower, ComponentType::Physics), nullptr);
    EXPECT_EQ(GetComponentData<PhysicsData>(follower, ComponentType::Physics)->Mass, 9.0);

    // Reaching EndTime exactly is enough to wrap. The host sets the clock and the follower's index
    // back to 0, and the follower's components change with its next update.
    h->CurrentTime = 2.0;
    HostFrame();
    EXPECT_EQ(h->CurrentTime, 0.0);
    EXPECT_EQ(m->CurrentKeyframe, 0u);
    // Keyframe 0 counts as passed at time 0, so this update takes its Material and drops the
    // Physics left from keyframe 1. KeyframedMovement is exempt from the exchange; without it the
    // follower would lose its place in the animation.
    UpdateFollower(follower, *m);
    EXPECT_EQ(m->CurrentKeyframe, 1u);
    EXPECT_EQ(FindComponent(follower, ComponentType::Physics), nullptr);
    ASSERT_NE(GetComponentData<MaterialData>(follower, ComponentType::Material), nullptr);
    EXPECT_EQ(GetComponentData<MaterialData>(follower, ComponentType::Material)->FrictionFactor, 0.25);
    EXPECT_NE(FindComponent(follower, ComponentType::KeyframedMovement), nullptr);
    EXPECT_DOUBLE_EQ(follower->Position.x, 0.0);
}

// Emitters are paired by position, not by type. The follower's first emitter takes over the
// settings of the keyframe's first one, so Smoke1 becomes Confetti1 in the same record, while the
// second has no partner and is removed.
TEST_F(KeyframeTest, ExchangeKeepsTheEmittersTheKeyframeAlsoHas) {
    ParticleEmitterData* kept = CreateParticleEmitter(follower, ParticleType::Smoke1, 4, 1.0f, 1, {0, 0}, 0.1f);
    CreateParticleEmitter(follower, ParticleType::Snowflake, 4, 1.0f, 1, {0, 0}, 0.1f);
    kept->LiveCount = 2;  // particles in flight survive the exchange
    GameObject* keyframe = m->Keyframes.emplace_back(Frame(KeyframeMovementType::None, 0, {0, 0})).Object.get();
    CreateParticleEmitter(keyframe, ParticleType::Confetti1, 4, 2.0f, 3, {0, 0}, 0.5f);
    AddData<MaterialData>(keyframe, ComponentType::Material);
    ApplyKeyframeComponents(follower, keyframe);
    // The same address shows that the emitter was updated in place. A new one would have lost its
    // two live particles.
    EXPECT_EQ(GetComponentData<ParticleEmitterData>(follower, ComponentType::ParticleEmitter, 1), kept);
    EXPECT_EQ(kept->Type, ParticleType::Confetti1);
    EXPECT_EQ(kept->Burst, 3);
    EXPECT_EQ(kept->LiveCount, 2);
    EXPECT_EQ(FindComponent(follower, ComponentType::ParticleEmitter, 2), nullptr);
    EXPECT_NE(FindComponent(follower, ComponentType::Material), nullptr);
    EXPECT_NE(FindComponent(follower, ComponentType::KeyframedMovement), nullptr);
}

TEST_F(KeyframeTest, TimelineAdvancesAtItsSpeedWhileRunning) {
    h->Speed = 2;
    h->EndTime = 10;
    FrameDelta = 0.5f;
    HostFrame();
    EXPECT_EQ(h->CurrentTime, 0.0);  // paused by default
    h->Paused = false;
    // The clock moves by the frame time multiplied by Speed, here 0.5 * 2 = 1.
    HostFrame();
    EXPECT_EQ(h->CurrentTime, 1.0);
    // Without Loop, a host at its end time neither wraps nor runs on.
    h->Loop = false;
    h->CurrentTime = 10;
    HostFrame();
    EXPECT_EQ(h->CurrentTime, 10.0);
}

// These live outside the test so that the hooks can reach them without capturing anything. The
// test sets them anew, and -1 means that the hook was not called.
int pausedDialogue = -1;
int startedDialogue = -1;
int seekedTo = -1;
bool dialoguePlays = false;

TEST_F(KeyframeTest, DialogueFollowsTheTimeline) {
    pausedDialogue = startedDialogue = seekedTo = -1;
    dialoguePlays = false;
    // Starting a dialogue sets dialoguePlays, so later queries in the same frame already see it as
    // playing.
    KeyframeCalls().isPlayingDialogue = [](int) { return dialoguePlays; };
    KeyframeCalls().isPlayingAnyDialogue = [] { return dialoguePlays; };
    KeyframeCalls().pauseDialogue = [](int d) { pausedDialogue = d; };
    KeyframeCalls().startDialogue = [](int d) {
        startedDialogue = d;
        dialoguePlays = true;
    };
    KeyframeCalls().seekDialogue = [](int ms) { seekedTo = ms; };
    h->Condition3.Type = KeyframeConditionType::DialogAttached;
    // The first parameter is the number of the dialogue, so 1.0f comes back as 1 in the pause and
    // start calls.
    h->Condition3.Parameters = {1.0f};
    h->CurrentTime = 0.25;
    FrameDelta = 0.5f;

    HostFrame();  // paused: the dialogue stays paused where it is
    EXPECT_EQ(pausedDialogue, 1);
    EXPECT_EQ(startedDialogue, -1);
    EXPECT_EQ(h->CurrentTime, 0.25);

    h->Paused = false;
    CurrentGameState = GameState::Cutscene;
    // The dialogue starts and is moved to the clock's position before the clock advances: 0.25 s
    // gives 250 ms, and then 0.25 + 0.5 makes 0.75.
    HostFrame();
    EXPECT_EQ(startedDialogue, 1);
    EXPECT_EQ(seekedTo, 250);
    EXPECT_EQ(h->CurrentTime, 0.75);
}

TEST_F(KeyframeTest, DialogueThroughTheSoundSystemNeverFails) {
    // Without a loaded sound system the dialogue cannot start; the host still runs.
    InstallKeyframeSoundCalls();
    h->Condition3 = {KeyframeConditionType::DialogAttached, {1.0f}};
    // The paused pass and the running pass take different dialogue paths, and neither may stop the
    // host when no sound is loaded.
    HostFrame();
    h->Paused = false;
    CurrentGameState = GameState::Cutscene;
    HostFrame();
    EXPECT_GT(h->CurrentTime, 0.0);
}

TEST_F(KeyframeTest, OffsetsAddToTheTransformEveryFrame) {
    m->Keyframes.push_back(Frame(KeyframeMovementType::None, 0, {0, 0}));
    m->Keyframes.push_back(Frame(KeyframeMovementType::Linear, 2, {10, 0}));
    h->OffsetX = 1;
    h->OffsetRotation = 0.5;
    At(1.0);
    At(1.0);
    // Interpolation rewrites the position in both updates, so the offset is added to a fresh 5
    // each time.
    EXPECT_DOUBLE_EQ(follower->Position.x, 6.0);  // on top of the interpolation, not accumulated
    m->AnimatePosition = false;
    m->AnimateRotation = false;
    At(1.0);
    At(1.0);
    // With animation off, the two updates add to what is there: 6 + 1 + 1 = 8. The rotation was
    // 0.5 after the animated updates and becomes 0.5 + 0.5 + 0.5 = 1.5.
    EXPECT_DOUBLE_EQ(follower->Position.x, 8.0);  // nothing resets it: the offsets accumulate
    EXPECT_DOUBLE_EQ(follower->Rotation, 1.5);
}

TEST_F(KeyframeTest, TextureFrameAndGhostComeFromTheKeyframeLeftBehind) {
    m->Keyframes.push_back(Frame(KeyframeMovementType::None, 0, {0, 0}));
    m->Keyframes.push_back(Frame(KeyframeMovementType::Linear, 2, {10, 0}));
    // The snapshots are changed after they were added. Texture, frame and ghost flag cannot be
    // blended, so they come from keyframe 0, while colour fades towards keyframe 1: a quarter of
    // the way from 1 to 0 leaves an alpha of 0.75.
    m->Keyframes[0].Object->TextureSlot = Texture::DebugGround;
    m->Keyframes[0].Object->AnimationFrame = 3;
    m->Keyframes[0].Object->Ghost = true;
    m->Keyframes[1].Object->Color = {0, 0, 0, 0};
    At(0.5);
    EXPECT_EQ(follower->TextureSlot, Texture::DebugGround);
    EXPECT_EQ(follower->AnimationFrame, 3);
    EXPECT_TRUE(follower->Ghost);
    EXPECT_FLOAT_EQ(follower->Color.a, 0.75f);
}

TEST_F(KeyframeTest, MessagesForMissingHostsAndTypes) {
    m->Keyframes.push_back(Frame(KeyframeMovementType::None, 0, {0, 0}));
    m->Keyframes.push_back(Frame(KeyframeMovementType::None, 2, {10, 0}));
    {
        // Each capture has its own block, so a message from one case cannot satisfy the check of
        // the next. The text, file name and number must all match what the reporting code passes.
        ErrorCapture cap;
        At(1.0);
        EXPECT_TRUE(cap.Has("This object wasn't assigned a keyframe movement type!", "src\\Keyframe", 602));
        EXPECT_DOUBLE_EQ(follower->Position.x, 0.0);
    }
    {
        m->Keyframes[1].Type = static_cast<KeyframeMovementType>(77);
        // The first update moved the index to 1. Setting it back lets the follower pass keyframe 0
        // again, now heading for a type outside the known values.
        m->CurrentKeyframe = 0;
        ErrorCapture cap;
        At(1.0);
        EXPECT_TRUE(cap.Has("No AI for this keyframe movement type. Please add one.", "src\\Keyframe", 605));
    }
    {
        // An id of -1 names no object, so the update reports the missing host instead of reading a
        // clock.
        m->Host = -1;
        ErrorCapture cap;
        UpdateFollower(follower, *m);
        EXPECT_TRUE(cap.Has("This keyframed object does not have a host!", "src\\Keyframe", 386));
    }
    ErrorCapture cap;
    UpdateParticleKeyframedHost();
    UpdateParticleKeyframedMovement();
    EXPECT_TRUE(cap.Has("Keyframed movement is not implemented for particles.", "src\\KeyFrameComponent", 304));
    EXPECT_TRUE(cap.Has("Keyframed movement is not implemented for particles.", "src\\KeyFrameComponent", 290));
}

TEST_F(KeyframeTest, SyncFollowerPicksTheReachedKeyframe) {
    m->Keyframes.push_back(Frame(KeyframeMovementType::None, 0, {0, 0}));
    m->Keyframes.push_back(Frame(KeyframeMovementType::Linear, 1, {4, 0}));
    m->Keyframes.push_back(Frame(KeyframeMovementType::Linear, 2, {8, 0}));
    AddData<MaterialData>(m->Keyframes[1].Object.get(), ComponentType::Material);
    // The clock stands between keyframes 1 and 2, so the follower heads for index 2 and wears the
    // components of keyframe 1, the last one passed.
    h->CurrentTime = 1.5;
    SyncFollower(follower);
    EXPECT_EQ(m->CurrentKeyframe, 2u);
    EXPECT_NE(FindComponent(follower, ComponentType::Material), nullptr);
    h->CurrentTime = 50;
    SyncFollower(follower);
    EXPECT_EQ(m->CurrentKeyframe, 2u);  // at most the last index

    EXPECT_TRUE(PlaceNodeOnPath(follower, nullptr));
    // 0.01 lies just after keyframe 0 at time 0 and well before keyframe 1 at time 1, so the index
    // moves from 2 back to 1. The host has no KeyframedMovement of its own, and the call below
    // returns false for it.
    EXPECT_EQ(h->CurrentTime, 0.01);
    EXPECT_EQ(m->CurrentKeyframe, 1u);
    EXPECT_FALSE(PlaceNodeOnPath(host, nullptr));
}

TEST_F(KeyframeTest, DyingHostHandsItsFollowersOver) {
    GameObject* second = MakeObject(1, 1);
    AddData<KeyframedMovementData>(second, ComponentType::KeyframedMovement).Host = host->Id;
    h->Followers.push_back(second->Id);
    h->CurrentTime = 0.7;
    // The first follower in the list inherits a host component with the clock and the whole list,
    // so it is now host and follower at once and names itself as Host. The data behind h goes away
    // with the old host, so h must not be used after this.
    DestroyObject(host);
    auto* heirHost = GetComponentData<KeyframedHostData>(follower, ComponentType::KeyframedHost);
    ASSERT_NE(heirHost, nullptr);
    EXPECT_EQ(heirHost->CurrentTime, 0.7);
    EXPECT_EQ(heirHost->Followers.size(), 2u);
    EXPECT_EQ(m->Host, follower->Id);
    EXPECT_EQ(GetComponentData<KeyframedMovementData>(second, ComponentType::KeyframedMovement)->Host, follower->Id);

    // A destroyed follower leaves its host's list.
    GetComponentData<KeyframedMovementData>(second, ComponentType::KeyframedMovement)->Self = second->Id;
    DestroyObject(second);
    EXPECT_EQ(heirHost->Followers, std::vector<int>{follower->Id});
}

TEST_F(KeyframeTest, ReleasedSnapshotsLeaveTheLiveWorldAlone) {
    // Snapshots that carry keyframe components of their own, naming live objects.
    m->Keyframes.push_back(Frame(KeyframeMovementType::None, 0, {0, 0}));
    GameObject* snapshot = m->Keyframes[0].Object.get();
    auto& copyOfMovement = AddData<KeyframedMovementData>(snapshot, ComponentType::KeyframedMovement);
    copyOfMovement.Host = host->Id;
    // With a live follower's id in Self, releasing this snapshot the way a real object is
    // destroyed would take that follower out of the host's list.
    copyOfMovement.Self = follower->Id;
    GameObject* other = MakeObject(3, 3);
    AddData<KeyframedMovementData>(other, ComponentType::KeyframedMovement).Host = host->Id;
    // Likewise, a dying host would make other its heir and give it a host component, so the
    // snapshot must not hand anything over.
    AddData<KeyframedHostData>(snapshot, ComponentType::KeyframedHost).Followers = {other->Id};

    // This destroys the snapshot, so snapshot and copyOfMovement point nowhere from here on.
    m->Keyframes.clear();
    EXPECT_EQ(h->Followers, std::vector<int>{follower->Id});
    EXPECT_EQ(FindComponent(other, ComponentType::KeyframedHost), nullptr);
}

TEST_F(KeyframeTest, ClonesCopyKeyframesAndTakeTheirOwnSelf) {
    m->Keyframes.push_back(Frame(KeyframeMovementType::None, 0, {0, 0}));
    m->Keyframes.push_back(Frame(KeyframeMovementType::Linear, 2, {10, 0}));
    AddData<MaterialData>(m->Keyframes[1].Object.get(), ComponentType::Material).FrictionFactor = 0.5;
    m->CurrentKeyframe = 1;
    m->AnimateColour = false;
    // The clone takes 40, the id passed in, as its Self, but keeps the original's host, index and
    // animation switches.
    GameObject* clone = CloneObject(follower, true, 40, 40, -1);
    auto* c = GetComponentData<KeyframedMovementData>(clone, ComponentType::KeyframedMovement);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Self, 40);
    EXPECT_EQ(c->Host, host->Id);
    EXPECT_EQ(c->CurrentKeyframe, 1u);
    EXPECT_FALSE(c->AnimateColour);
    ASSERT_EQ(c->Keyframes.size(), 2u);
    // Each keyframe owns its snapshot, so the clone needs copies with their components. Sharing
    // them would let a change to one object's keyframes show up in the other.
    EXPECT_NE(c->Keyframes[1].Object.get(), m->Keyframes[1].Object.get());
    EXPECT_EQ(GetComponentData<MaterialData>(c->Keyframes[1].Object.get(), ComponentType::Material)->FrictionFactor,
              0.5);
    // The host's clone copies the follower list too.
    GameObject* hostClone = CloneObject(host, false, 0, -1, -1);
    // The copied list holds ids, so the cloned host names the same followers as the original.
    EXPECT_EQ(GetComponentData<KeyframedHostData>(hostClone, ComponentType::KeyframedHost)->Followers, h->Followers);
}

TEST_F(KeyframeTest, ComponentsReadBackWhatTheyWrite) {
    h->StartTime = 0.5;
    // A third has no exact decimal or binary form, so it shows whether the written text keeps
    // enough digits to come back as the same text.
    h->CurrentTime = 1.0 / 3.0;
    h->Paused = false;
    h->CollisionBehaviour = KeyframeCollisionType::Push_Objects;
    h->Condition3 = {KeyframeConditionType::DialogAttached, {1.0f, 0.1f}};
    h->OffsetScaleY = -2.5;
    m->Keyframes.push_back(Frame(KeyframeMovementType::QrtY, 0.1, {1.5, -2}));
    m->Keyframes.push_back(Frame(KeyframeMovementType::ExpoX, 2, {10, 0}));
    AddData<MaterialData>(m->Keyframes[1].Object.get(), ComponentType::Material).FrictionFactor = 0.3;
    m->Self = follower->Id;
    m->AnimateFrame = false;

    std::ostringstream out;
    WriteKeyframedHost(out, *h);
    WriteKeyframedMovement(out, *m);
    GameObject* o = MakeObject(0, 0);
    std::istringstream in(out.str());
    // Both components come from one stream, so the order has to match the writing. The host's
    // reader must stop exactly where its own fields end, or the movement reads the wrong ones.
    ReadComponent(*AddComponent(o, ComponentType::KeyframedHost), in);
    ReadComponent(*AddComponent(o, ComponentType::KeyframedMovement), in);
    ASSERT_FALSE(in.fail());
    std::ostringstream again;
    WriteKeyframedHost(again, *GetComponentData<KeyframedHostData>(o, ComponentType::KeyframedHost));
    auto* read = GetComponentData<KeyframedMovementData>(o, ComponentType::KeyframedMovement);
    WriteKeyframedMovement(again, *read);
    // Comparing the two texts covers all written fields at once. A field dropped by both writer
    // and reader would go unnoticed, so some values are checked on the objects below.
    EXPECT_EQ(again.str(), out.str());
    ASSERT_EQ(read->Keyframes.size(), 2u);
    EXPECT_EQ(read->Keyframes[0].Type, KeyframeMovementType::QrtY);
    EXPECT_EQ(read->Keyframes[0].Object->Position.x, 1.5);
    EXPECT_NE(FindComponent(read->Keyframes[1].Object.get(), ComponentType::Material), nullptr);
}

TEST_F(KeyframeTest, DamagedCountsStopAtTheEndOfTheInput) {
    GameObject* o = MakeObject(0, 0);
    ComponentRecord* r = AddComponent(o, ComponentType::KeyframedMovement);
    // The count claims four billion keyframes while the text ends inside the first one. Reading
    // must stop with the input rather than trust the count, and the unfinished keyframe is not
    // kept.
    std::istringstream in("0 , -1 , -1 , 1 , 1 , 1 , 1 , 1 , 1 , 4000000000 , Linear , 0 , ");
    ReadComponent(*r, in);
    EXPECT_TRUE(static_cast<KeyframedMovementData*>(r->data)->Keyframes.empty());
    // The same count for a list of parameters: the single value that is there is kept, and reading
    // ends with it.
    std::istringstream hostIn("0 , 1 , 0 , 1 , 1 , 1 , None , None , 4000000000 , 1 , ");
    ReadComponent(*AddComponent(o, ComponentType::KeyframedHost), hostIn);
    EXPECT_EQ(GetComponentData<KeyframedHostData>(o, ComponentType::KeyframedHost)->Condition1.Parameters.size(), 1u);
}

}  // namespace
