// Health and the damage rule, the AI dispatch and the shared state-machine step.
#include <gtest/gtest.h>

#include <sstream>

#include "ai/AIComponent.h"
#include "physics/CollisionBoxComponent.h"
#include "objects/Component.h"
#include "ai/Enemy.h"
#include "ErrorCapture.h"
#include "ai/HealthComponent.h"
#include "levels/LevelWrite.h"
#include "objects/Object.h"
#include "objects/ObjectHooks.h"
#include "physics/PhysicsComponent.h"
#include "players/PlayerComponent.h"
#include "core/System.h"
#include "WorldFixture.h"

namespace {

// Sets the two fields directly, without going through the damage rule, and returns a reference
// into the component so that a test sees later changes.
HealthData& AddHealth(GameObject* o, int max, int current) {
    auto* h = static_cast<HealthData*>(AddComponent(o, ComponentType::Health)->data);
    h->maxHealth = max;
    h->health = current;
    return *h;
}

class HealthTest : public WorldFixture {};

// The rows pin down one rule. A hit that lands stores its full amount in lastChange while health
// stops at 0: 3 with -500 gives 0 and -500. A heal is capped in the same way: 4 of 5 with +3 gives
// 5 and 3. A refused hit leaves both fields alone, but can still set a player's latch.
TEST_F(HealthTest, DamageRuleTable) {
    struct Case {
        const char* name;
        int max, health;
        bool invulnerable, player, latched;
        int amount;
        int wantHealth, wantLastChange;
        bool wantLatch;
    } cases[] = {
        {"plain hit", 3, 3, false, false, false, -1, 2, -1, false},
        {"instant kill floors at 0", 3, 3, false, false, false, -500, 0, -500, false},
        {"invulnerable ignores damage", 3, 3, true, false, false, -2, 3, 0, false},
        {"invulnerable player still latches", 3, 3, true, true, false, -2, 3, 0, true},
        {"latched player is untouched", 3, 3, false, true, true, -1, 3, 0, true},
        {"first hit on a player latches", 3, 3, false, true, false, -1, 2, -1, true},
        {"heal at max changes only lastChange", 3, 3, false, false, false, 2, 3, 2, false},
        {"heal clamps to max", 5, 4, false, false, false, 3, 5, 3, false},
        {"invulnerable still heals", 5, 1, true, false, false, 2, 3, 2, false},
        {"zero counts as damage", 3, 3, false, false, false, 0, 3, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from an empty world, so no latch, health or object carries over from the
        // row before.
        ResetWorld();
        GameObject* o = MakeObject(0, 0);
        PlayerData* p = nullptr;
        if (c.player) {
            p = static_cast<PlayerData*>(AddComponent(o, ComponentType::Player)->data);
            p->HitLatch = c.latched;
        }
        HealthData& h = AddHealth(o, c.max, c.health);
        h.invulnerable = c.invulnerable;
        ApplyHealthChange(h, c.amount, o);
        EXPECT_EQ(h.health, c.wantHealth);
        EXPECT_EQ(h.lastChange, c.wantLastChange);
        // Only players have a latch, so wantLatch is not looked at in the other rows.
        if (p != nullptr) {
            EXPECT_EQ(p->HitLatch, c.wantLatch);
        }
    }
}

// The first hit takes 3 to 2 and sets the player's latch, which turns the second away. The two
// calls with a null target have no latch to consult, so both land and take 2 to 0.
TEST_F(HealthTest, TwoHitsOnOnePlayerInOneFrameCountOnce) {
    GameObject* o = MakeObject(0, 0);
    AddComponent(o, ComponentType::Player);
    HealthData& h = AddHealth(o, 3, 3);
    DamageObject(o, -1);
    DamageObject(o, -1);
    EXPECT_EQ(h.health, 2);
    // Without a target there is no latch.
    ApplyHealthChange(h, -1, nullptr);
    ApplyHealthChange(h, -1, nullptr);
    EXPECT_EQ(h.health, 0);
}

TEST_F(HealthTest, HealthAndAIReadWhatTheyWrite) {
    GameObject* o = MakeObject(0, 0);
    HealthData& h = AddHealth(o, 7, 4);
    h.invulnerable = true;
    h.lastChange = -2;
    std::ostringstream out;
    WriteHealth(out, h);
    // The order is maximum, current, invulnerable as 0 or 1, then last change, each followed by a
    // comma. The minimum is not in the text, so the copy keeps its own 0.
    EXPECT_EQ(out.str(), "7 , 4 , 1 , -2 , ");
    GameObject* copy = MakeObject(0, 0);
    ComponentRecord* r = AddComponent(copy, ComponentType::Health);
    std::istringstream in(out.str());
    ReadComponent(*r, in);
    const HealthData& back = *static_cast<HealthData*>(r->data);
    EXPECT_EQ(back.maxHealth, 7);
    EXPECT_EQ(back.health, 4);
    EXPECT_TRUE(back.invulnerable);
    EXPECT_EQ(back.lastChange, -2);
    EXPECT_EQ(back.minHealth, 0);

    ComponentRecord* ai = AddComponent(o, ComponentType::AI);
    std::istringstream aiIn("FooFighter , ");
    ReadComponent(*ai, aiIn);
    EXPECT_EQ(static_cast<AIData*>(ai->data)->aiId, AI_ID::FooFighter);
    std::ostringstream aiOut;
    WriteAI(aiOut, *static_cast<AIData*>(ai->data));
    EXPECT_NE(aiOut.str().find("FooFighter"), std::string::npos);

    // An unknown spelling gives the reflection's failure value; reading goes on.
    std::istringstream bad("Nobody , 5 , ");
    // The unknown name still uses up its word and separator and leaves the stream good, which is
    // why 5 can be read next.
    ReadComponent(*ai, bad);
    EXPECT_EQ(EnumValue(static_cast<AIData*>(ai->data)->aiId), -1);
    int next = 0;
    bad >> next;
    EXPECT_EQ(next, 5);
}

TEST_F(HealthTest, CloneCopiesHealthAndInstantKillStaysAMarker) {
    GameObject* o = MakeObject(0, 0);
    // Current health and lastChange are given values unlike a fresh component at full health, so
    // the clone must have copied them rather than started anew.
    AddHealth(o, 3, 1).lastChange = -1;
    ASSERT_NE(AddComponent(o, ComponentType::InstantKill), nullptr);
    GameObject* clone = CloneObject(o, false, 0, -1, -1);
    const auto* h = GetComponentData<HealthData>(clone, ComponentType::Health);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->health, 1);
    EXPECT_EQ(h->lastChange, -1);
    EXPECT_NE(FindComponent(clone, ComponentType::InstantKill), nullptr);
}

TEST_F(HealthTest, InstantKillContactsCostTheScannerFiveHundredWithoutLatch) {
    GameObject* enemy = MakeObject(0, 0);
    PlayerData* latch = static_cast<PlayerData*>(AddComponent(enemy, ComponentType::Player)->data);
    latch->HitLatch = true;  // the scan ignores the latch
    HealthData& h = AddHealth(enemy, 3, 3);
    // The contacts are filled in by hand below, so no collision pass has to run before the scan.
    auto* tracker = static_cast<CollisionTrackerData*>(AddComponent(enemy, ComponentType::CollisionTracker)->data);
    GameObject* spikes = MakeObject(0, -1);
    AddComponent(spikes, ComponentType::InstantKill);
    GameObject* rock = MakeObject(0, -2);
    // The rock comes first and has no InstantKill component, so the scan must look past a harmless
    // contact to find the spikes.
    tracker->Contacts.push_back(OverlapContact(rock));
    tracker->Contacts.push_back(OverlapContact(spikes));
    ScanInstantKillContacts(enemy);
    EXPECT_EQ(h.health, 0);
    // Health stops at 0 but lastChange keeps the whole -500, as in the damage table.
    EXPECT_EQ(h.lastChange, -500);
}

// Both players start with 2 health. The dodging one is passed over; the standing one falls to 1 on
// its first listing, and the latch set by that hit absorbs the second.
TEST_F(HealthTest, EnemyMeleeSkipsDodgingPlayers) {
    GameObject* enemy = MakeObject(0, 0);
    auto* box = static_cast<CollisionBoxData*>(AddComponent(enemy, ComponentType::CollisionBox)->data);
    GameObject* dodger = MakeObject(1, 0);
    static_cast<PlayerData*>(AddComponent(dodger, ComponentType::Player)->data)->Dodging = true;
    HealthData& dodgerHealth = AddHealth(dodger, 2, 2);
    GameObject* standing = MakeObject(-1, 0);
    AddComponent(standing, ComponentType::Player);
    HealthData& standingHealth = AddHealth(standing, 2, 2);
    box->Contacts = {OverlapContact(dodger), OverlapContact(standing), OverlapContact(standing)};
    HitPlayersInAttackBox(enemy);
    EXPECT_EQ(dodgerHealth.health, 2);
    EXPECT_EQ(standingHealth.health, 1);  // listed twice, latched once
}

// State machine ---------------------------------------------------------------

struct Log {
    std::string text;
};
// The handlers append their names here, so a single string comparison checks both which of them
// ran and in what order.
Log machineLog;
void EnterA(void*, GameObject*) { machineLog.text += "enterA "; }
void UpdateA(void*, GameObject*) { machineLog.text += "updateA "; }
// Rewrites a pending change to state 1 into state 2 while the change is under way. The step
// therefore has to read nextState again after the exit handler, or it would enter the wrong state.
void ExitA(void* c, GameObject*) {
    machineLog.text += "exitA ";
    // A damage state that exits into death.
    auto* m = static_cast<StateMachine*>(c);
    if (m->nextState == 1) m->nextState = 2;
}
void EnterC(void*, GameObject*) { machineLog.text += "enterC "; }
// The row index is the state number. State 1 has handlers that do nothing and is valid, while the
// null handlers of state 3 make it count as unknown.
const StateHandlerRow kRows[] = {
    {EnterA, UpdateA, ExitA},
    {DoNothingHandler, DoNothingHandler, DoNothingHandler},
    {EnterC, DoNothingHandler, DoNothingHandler},
    {nullptr, nullptr, nullptr},  // a state without behaviour
};
// The 4 is the number of rows. The source name and number after it are what the error report
// carries for this table.
const StateHandlerTable kTable{kRows, 4, "src\\Stoopid", 135};

// Installing the handlers logs nothing, so enterA never appears. The first step has no change
// pending and only updates. The second asks for 1, leaves A, is redirected to 2 and enters C; it
// does not run A's update again, and previousState records 0, not the skipped 1.
TEST_F(HealthTest, StateStepUpdatesTransitionsAndLetsAnExitRedirect) {
    machineLog.text.clear();
    StateMachine m;
    InstallStateHandlers(m, 0, kTable);
    StepStateMachine(m, &m, nullptr, kTable);
    EXPECT_EQ(machineLog.text, "updateA ");
    m.nextState = 1;
    StepStateMachine(m, &m, nullptr, kTable);
    EXPECT_EQ(machineLog.text, "updateA exitA enterC ");
    EXPECT_EQ(m.state, 2);
    EXPECT_EQ(m.previousState, 0);
}

TEST_F(HealthTest, UnknownStateReportsAndKeepsTheOldHandlers) {
    ErrorCapture cap;
    machineLog.text.clear();
    StateMachine m;
    InstallStateHandlers(m, 0, kTable);
    // 3 is a row without handlers, 9 lies past the end of the table and -1 before its start. Each
    // is reported once.
    for (int bad : {3, 9, -1}) {
        // Going back to 0 makes every pass a fresh change. The bad number is still stored as the
        // state, but the update handler of state 0 stays in place.
        m.state = 0;
        m.nextState = bad;
        StepStateMachine(m, &m, nullptr, kTable);
        EXPECT_EQ(m.state, bad);
        EXPECT_EQ(m.handlers.onUpdate, UpdateA);
    }
    EXPECT_EQ(cap.Count("Didn't account for this state!"), 3);
    EXPECT_TRUE(cap.Has("Didn't account for this state!", "src\\Stoopid", 135));
    // The names are read in the order state, next, previous, and Walk and Still stand for 1 and 0.
    std::istringstream in("Walk , Still , Last , ");
    ReadStateSpellings(in, "StoopidState", m, kTable);
    EXPECT_EQ(m.state, 1);
    EXPECT_EQ(m.nextState, 0);
    EXPECT_EQ(m.previousState, EnumValue(StoopidState::Last));
    std::ostringstream out;
    WriteStateSpellings(out, "StoopidState", m);
    EXPECT_EQ(out.str().substr(0, 4), "Walk");
}

// Calls the handlers that enemy kinds share directly, on one object and one state header, without
// a state machine step in between.
TEST_F(HealthTest, SharedHandlers) {
    EnemyStateHeader header;
    // Both start at 3, so a change to 0 can only come from the fade.
    header.machine.state = header.machine.nextState = 3;
    GameObject* o = MakeObject(0, 0);
    o->Color.a = 0.02f;
    FrameDelta = 0.016f;
    FadeOutUpdate(&header, o);
    // The fade takes one unit of alpha a second: 0.02 less 0.016 leaves 0.004. The next step would
    // go below zero, so it stops at 0 and asks for state 0.
    EXPECT_NEAR(o->Color.a, 0.004f, 1e-6);
    EXPECT_EQ(header.machine.nextState, 3);
    FadeOutUpdate(&header, o);
    EXPECT_EQ(o->Color.a, 0.0f);
    EXPECT_EQ(header.machine.nextState, 0);

    auto* ph = static_cast<PhysicsData*>(AddComponent(o, ComponentType::Physics)->data);
    ph->ImpulseImmune = true;
    o->Ghost = true;
    ReleaseExit(&header, o);
    EXPECT_FALSE(ph->ImpulseImmune);
    EXPECT_FALSE(o->Ghost);

    AddComponent(o, ComponentType::CollisionBox);
    AddComponent(o, ComponentType::CollisionBox);
    // Of the two boxes only the second is removed. The number given to FindComponent counts from
    // 1, so 1 is still found and 2 is not.
    DropAttackBoxExit(&header, o);
    EXPECT_NE(FindComponent(o, ComponentType::CollisionBox, 1), nullptr);
    EXPECT_EQ(FindComponent(o, ComponentType::CollisionBox, 2), nullptr);

    // The id is kept because the pointer must not be used once the object is gone; looking the id
    // up tells whether it still exists.
    const int id = o->Id;
    DestroyOnExit(&header, o);
    EXPECT_NE(GetObject(id), nullptr);  // only queued
    EndFrames(1);
    EXPECT_EQ(GetObject(id), nullptr);
}

// AI dispatch -----------------------------------------------------------------

int behaviourRuns = 0;
// Stands in for a real behaviour, so the tests see whether the dispatch reached it and how often.
void CountRun(ComponentRecord&, GameObject*) { ++behaviourRuns; }

bool offScreen = false;
// The view is a square two units wide that ignores the layer. The objects stay at 0, 0, so
// offScreen moves the view to x 1000 instead of moving them.
bool FarAwayView(Layer, Vec2d corners[4]) {
    // A small view far from every test object.
    const double x = offScreen ? 1000.0 : 0.0;
    corners[0] = {x - 1, 1};
    corners[1] = {x + 1, 1};
    corners[2] = {x + 1, -1};
    corners[3] = {x - 1, -1};
    return true;
}

class AITest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        ResetAIBehaviours();
        behaviourRuns = 0;
        offScreen = false;
        // The dispatch takes what is on screen from this hook, and the teardown resets it so that
        // later tests do not inherit the fake view.
        ObjectCalls().extendedViewCorners = FarAwayView;
    }
    void TearDown() override {
        ResetAIBehaviours();
        ResetObjectHooks();
        WorldFixture::TearDown();
    }
    // Adds only the AI component with its id. The component of the behaviour itself is left to the
    // test, since the dispatch depends on whether it is there.
    static GameObject* WithAI(AI_ID id) {
        GameObject* o = MakeObject(0, 0);
        static_cast<AIData*>(AddComponent(o, ComponentType::AI)->data)->aiId = id;
        return o;
    }
};

// The fault repeats every frame; its line is written once for each object.
TEST_F(AITest, NoneReportsOncePerObject) {
    ErrorCapture cap;
    GameObject* o = WithAI(AI_ID::None);
    GameObject* other = WithAI(AI_ID::None);
    // Two objects over three frames make six passes but only two lines, so the report is
    // remembered for each object and not once for all.
    for (int frame = 0; frame < 3; ++frame) {
        RunComponentPass(o, 1, nullptr);
        RunComponentPass(other, 1, nullptr);
    }
    EXPECT_EQ(cap.Count("We need to be assigned an specific AI component!"), 2);
    EXPECT_TRUE(cap.Has("We need to be assigned an specific AI component!", "src\\AIComponent", 133));
}

TEST_F(AITest, BehaviourComponentIsLookedUpFirst) {
    AICalls().behaviours[EnumValue(AI_ID::SleepyHead)] = CountRun;
    GameObject* o = WithAI(AI_ID::SleepyHead);
    RunComponentPass(o, 1, nullptr);
    // The behaviour is registered and the object is in view, but without its SleepyHead component
    // it is not run.
    EXPECT_EQ(behaviourRuns, 0);
    AddComponent(o, ComponentType::SleepyHead);
    RunComponentPass(o, 1, nullptr);
    EXPECT_EQ(behaviourRuns, 1);
    offScreen = true;
    RunComponentPass(o, 1, nullptr);
    EXPECT_EQ(behaviourRuns, 1);  // idle while off screen
}

TEST_F(AITest, LevelObjectsRunEvenOffScreen) {
    offScreen = true;
    // These four kinds run although the view is 1000 units away, unlike the sleeper above.
    // BehaviourKindOf gives the component type that the dispatch looks for with each id.
    for (AI_ID id : {AI_ID::CheckPoint, AI_ID::PumpBalloon, AI_ID::PumpButton, AI_ID::Projectile}) {
        AICalls().behaviours[EnumValue(id)] = CountRun;
        GameObject* o = WithAI(id);
        AddComponent(o, BehaviourKindOf(id));
        RunComponentPass(o, 1, nullptr);
    }
    EXPECT_EQ(behaviourRuns, 4);
}

// Off screen, neither shark runs its behaviour. What separates them is the state in the header:
// MovingForward gets the object destroyed, while the one left as created stays.
TEST_F(AITest, SharkThatSetOffIsDestroyedOffScreenAStillOneIsKept) {
    AICalls().behaviours[EnumValue(AI_ID::IHeartShark)] = CountRun;
    offScreen = true;
    GameObject* still = WithAI(AI_ID::IHeartShark);
    AddComponent(still, ComponentType::IHeartShark);
    GameObject* moving = WithAI(AI_ID::IHeartShark);
    ComponentRecord* r = AddComponent(moving, ComponentType::IHeartShark);
    // The enemy kinds begin with the state header; until the shark's own
    // module exists its record carries none, so give it one for the test.
    EnemyStateHeader header;
    header.machine.state = EnumValue(IHeartSharkState::MovingForward);
    // The header is a local of this test, so the record gets its own data back before EndFrames
    // takes the object away.
    void* saved = r->data;
    r->data = &header;
    const int stillId = still->Id;
    const int movingId = moving->Id;
    RunComponentPass(still, 1, nullptr);
    RunComponentPass(moving, 1, nullptr);
    r->data = saved;
    // Destruction is only queued during the pass, so the frame has to end before the ids are
    // looked up.
    EndFrames(1);
    EXPECT_NE(GetObject(stillId), nullptr);
    EXPECT_EQ(GetObject(movingId), nullptr);
    EXPECT_EQ(behaviourRuns, 0);
}

}  // namespace
