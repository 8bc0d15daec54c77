// Samson played through the keyboard tables on a small level with a fixed
// frame time: jumps, the punch chain and its branches, air attacks, pushes,
// wall kicks and climbs, spawning, dodging, hurt and death.
#include <gtest/gtest.h>

#include "audio/SoundComponent.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ErrorCapture.h"
#include "ai/HealthComponent.h"
#include "PlayerFrame.h"

namespace {

using S = SamsonState;

class SamsonTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartPlayerWorld();
        floor = Block(0, 0, 400, 10);
    }
    void TearDown() override { StopPlayerWorld(); }

    GameObject* Samson(double x = 0.0, int slot = 0, int device = kKeyboardDevice) {
        return JoinAndCreate(slot, CharacterID::Samson, x, 3, device);
    }
    // A punching dummy that players pass through.
    static GameObject* Dummy(double x, double y, int health = 100) {
        GameObject* o = CreateObject(Texture::BoundingBoxRectangle, Layer::Enemy, 0, CollisionType::Rectangle, false,
                                     0, CollisionLayer::Environment, x, y, 2, 4, 1, 1, 1, 1, 0);
        o->Ghost = false;
        o->Collidable = true;
        RefreshTransform(o, true);
        auto* h = static_cast<HealthData*>(AddComponent(o, ComponentType::Health)->data);
        h->maxHealth = h->health = health;
        return o;
    }
    static HealthData& H(GameObject* o) { return *GetComponentData<HealthData>(o, ComponentType::Health); }
    static PlayerData& P(GameObject* o) { return *PlayerOf(o); }

    // Runs frames until the state is reached (or the limit), pressing Action
    // every frame when asked; returns the states seen in order.
    static std::vector<S> RunUntil(GameObject* o, S wanted, int limit, bool mashAction) {
        std::vector<S> seen;
        for (int i = 0; i < limit; ++i) {
            if (mashAction) Press(InputActions::Action);
            RunFrame();
            Release(InputActions::Action);
            if (seen.empty() || seen.back() != StateOf(o)) seen.push_back(StateOf(o));
            if (StateOf(o) == wanted) break;
        }
        return seen;
    }
    static bool Saw(const std::vector<S>& seen, S state) {
        return std::find(seen.begin(), seen.end(), state) != seen.end();
    }

    // Highest point of the object while the jump button is held for holdFrames.
    static double JumpPeak(GameObject* o, int holdFrames, int* boostFrames) {
        const double start = o->Position.y;
        double peak = start;
        *boostFrames = 0;
        Press(InputActions::Jump1);
        for (int i = 0; i < 120; ++i) {
            if (i == holdFrames) Release(InputActions::Jump1);
            RunFrame();
            if (P(o).Jumping) ++*boostFrames;
            peak = std::max(peak, o->Position.y);
        }
        Release(InputActions::Jump1);
        return peak - start;
    }

    GameObject* floor = nullptr;
};

TEST_F(SamsonTest, SpawningGrowsBackToTheSavedScale) {
    PlayerSlots[0].joined = true;
    PlayerSlots[0].device = kKeyboardDevice;
    GameObject* o = CreatePlayer(0, 0, 3);
    EXPECT_EQ(StateOf(o), S::Spawning);
    EXPECT_EQ(o->Scale.x, 0.0);
    EXPECT_TRUE(PhysicsOf(o).ImpulseImmune);
    EXPECT_EQ(Sounds().Count(soundFX::Action_Checkpoint_Respawn), 1);
    RunFrames(7);  // 14 runs: a player updates twice a frame
    EXPECT_NEAR(o->Scale.y, 14 * 10.0 * kTestFrame, 1e-4);
    EXPECT_NEAR(o->Scale.x, 14 * 10.0 * kTestFrame, 1e-4);
    EXPECT_NEAR(o->Position.y, 3.0, 1e-9);  // held in the air while growing
    RunFrames(20);
    EXPECT_EQ(StateOf(o), S::Default);
    EXPECT_EQ(o->Scale.x, 5.0);
    EXPECT_EQ(o->Scale.y, 5.0);
    EXPECT_EQ(o->Rotation, 0.0);
    EXPECT_FALSE(PhysicsOf(o).ImpulseImmune);
    EXPECT_EQ(FindComponent(o, ComponentType::Force, 2), nullptr);
    EXPECT_TRUE(SamsonOf(o).header.DodgeReady);
}

TEST_F(SamsonTest, TappedJumpIsLowerThanHeldAndTheHeldBoostStopsAfterPoint11) {
    GameObject* o = Samson();
    int tapBoost = 0;
    int heldBoost = 0;
    const double tap = JumpPeak(o, 1, &tapBoost);
    RunFrames(60);
    const double held = JumpPeak(o, 60, &heldBoost);
    EXPECT_GT(tap, 0.5);
    EXPECT_GT(held, tap * 1.5);
    // 1/60 s frames, two runs each: boosts while the timer is below 0.045
    // (3 runs, Jumping at the end of 1 frame) or 0.11 (7 runs, 3 frames).
    EXPECT_EQ(tapBoost, 1);
    EXPECT_EQ(heldBoost, 3);
    EXPECT_EQ(Sounds().Count(soundFX::ActionJumpStart), 2);

    // The boost is timed, not counted: at 1/120 s frames it lasts as long.
    RunFrames(60);
    int fineBoost = 0;
    FrameDelta = 1.0f / 120.0f;
    Press(InputActions::Jump1);
    for (int i = 0; i < 60; ++i) {
        RunFrame(1.0f / 120.0f);
        if (P(o).Jumping) ++fineBoost;
    }
    Release(InputActions::Jump1);
    EXPECT_EQ(fineBoost, 7);
}

TEST_F(SamsonTest, Punch1WithoutAHitReturnsToDefault) {
    GameObject* o = Samson();
    const std::vector<S> seen = RunUntil(o, S::Punch1, 5, true);
    ASSERT_EQ(StateOf(o), S::Punch1);
    EXPECT_EQ(Sounds().Count(soundFX::ActionFastSwing), 1);
    EXPECT_NE(FindComponent(o, ComponentType::CollisionBox), nullptr);
    EXPECT_DOUBLE_EQ(PhysicsOf(o).Velocity.x, -20.0);  // lunges forward (facing left)
    int frames = 0;
    while (StateOf(o) == S::Punch1 && frames < 60) {
        Press(InputActions::Action);
        RunFrame();
        ++frames;
    }
    EXPECT_EQ(StateOf(o), S::Default);
    // Leaves on the first run past 0.2 s (the 13th update, the first run of
    // the 7th frame); Default is entered in that frame's second run.
    EXPECT_EQ(frames, 7);
    EXPECT_EQ(FindComponent(o, ComponentType::CollisionBox), nullptr);
    EXPECT_DOUBLE_EQ(static_cast<ForceData*>(FindForce(o, ForceType::Gravity))->Value.y, -100.0);
}

TEST_F(SamsonTest, AHitAndAPressChainToPunch2) {
    GameObject* o = Samson();
    GameObject* dummy = Dummy(o->Position.x - 2.5, 2);
    const std::vector<S> seen = RunUntil(o, S::Punch2, 40, true);
    EXPECT_EQ(StateOf(o), S::Punch2);
    EXPECT_EQ(H(dummy).health, 96);  // Punch1 deals 4
    EXPECT_GE(Sounds().Count(soundFX::ActionBluntHit), 1);
}

TEST_F(SamsonTest, Punch3BranchesOnUp) {
    for (bool up : {true, false}) {
        SCOPED_TRACE(up ? "Up held" : "no Up");
        StartPlayerWorld();
        Block(0, 0, 400, 10);
        GameObject* o = Samson();
        Dummy(o->Position.x - 2.5, 2, 1000);
        Hold(InputActions::Up1, up);
        const S wanted = up ? S::Uppercut : S::RapidPunch;
        const std::vector<S> seen = RunUntil(o, wanted, 120, true);
        EXPECT_EQ(StateOf(o), wanted);
        EXPECT_TRUE(Saw(seen, S::Punch2));
        EXPECT_TRUE(Saw(seen, S::Punch3));
        EXPECT_FALSE(Saw(seen, up ? S::RapidPunch : S::Uppercut));
        Release(InputActions::Up1);
    }
}

TEST_F(SamsonTest, RapidPunchStreamsAndEndsInTheFinisher) {
    GameObject* o = Samson();
    GameObject* dummy = Dummy(o->Position.x - 3, 2, 1000);
    RunUntil(o, S::RapidPunch, 120, true);
    ASSERT_EQ(StateOf(o), S::RapidPunch);
    const std::vector<S> seen = RunUntil(o, S::RapidPunchFinisher, 60, true);
    EXPECT_EQ(StateOf(o), S::RapidPunchFinisher);
    EXPECT_LT(H(dummy).health, 1000 - 4 - 2 - 2 - 1);
    const int before = H(dummy).health;
    RunUntil(o, S::Default, 60, false);
    EXPECT_EQ(StateOf(o), S::Default);
    EXPECT_EQ(H(dummy).health, before - 7);  // the finisher's one hit
}

// The flurry restarts its one hit sound every 0.05 s instead of piling up a
// new Sound component each time.
TEST_F(SamsonTest, RapidPunchRestartsItsOneHitSound) {
    GameObject* o = Samson();
    Dummy(o->Position.x - 3, 2, 1000);
    RunUntil(o, S::RapidPunch, 120, true);
    ASSERT_EQ(StateOf(o), S::RapidPunch);
    RunUntil(o, S::RapidPunchFinisher, 60, true);
    int hitSounds = 0;
    for (const ComponentRecord& record : o->Components) {
        if (record.type != ComponentType::Sound || record.data == nullptr) continue;
        hitSounds += static_cast<const SoundComponent*>(record.data)->current == EnumValue(soundFX::ActionBluntHit);
    }
    EXPECT_EQ(hitSounds, 1);
}

TEST_F(SamsonTest, AirPunchWithDownBecomesADiveKickAndLandingClearsAirPunch) {
    GameObject* o = Samson();
    Press(InputActions::Jump1);
    RunFrames(15);
    Release(InputActions::Jump1);
    RunUntil(o, S::Punch1, 3, true);
    ASSERT_EQ(StateOf(o), S::Punch1);
    EXPECT_TRUE(SamsonOf(o).AirPunch);
    const double hang = o->Position.y;
    RunFrames(3);
    EXPECT_NEAR(o->Position.y, hang, 1e-9);  // the punch hovers
    Hold(InputActions::Down1);
    RunFrames(2);
    EXPECT_EQ(StateOf(o), S::DiveKick);
    EXPECT_DOUBLE_EQ(PhysicsOf(o).Velocity.x, -20.0);
    const std::vector<S> seen = RunUntil(o, S::Default, 120, false);
    EXPECT_EQ(StateOf(o), S::Default);
    EXPECT_FALSE(SamsonOf(o).AirPunch);
    EXPECT_FALSE(KeyboardInput.held[EnumValue(InputActions::Down1)]);  // landing does not crouch

    // An air punch without Down: the landing alone clears AirPunch.
    Press(InputActions::Jump1);
    RunFrames(15);
    Release(InputActions::Jump1);
    RunUntil(o, S::Punch1, 3, true);
    ASSERT_TRUE(SamsonOf(o).AirPunch);
    RunFrames(120);
    EXPECT_TRUE(P(o).OnGround);
    EXPECT_FALSE(SamsonOf(o).AirPunch);
}

TEST_F(SamsonTest, GroundPoundSpinsDivesAndBursts) {
    GameObject* o = Samson();
    GameObject* dummy = Dummy(o->Position.x, -1, 50);  // under his feet
    Press(InputActions::Jump1);
    RunFrames(20);
    Release(InputActions::Jump1);
    Hold(InputActions::Down1);
    RunUntil(o, S::GroundPoundBegin, 5, false);
    ASSERT_EQ(StateOf(o), S::GroundPoundBegin);
    const std::vector<S> seen = RunUntil(o, S::Default, 200, false);
    Release(InputActions::Down1);
    EXPECT_TRUE(Saw(seen, S::GroundPoundMiddle));
    EXPECT_TRUE(Saw(seen, S::GroundPoundEnd));
    EXPECT_EQ(StateOf(o), S::Default);
    EXPECT_EQ(H(dummy).health, 44);  // 6 on the way down
    EXPECT_EQ(o->Rotation, 0.0);
    EXPECT_DOUBLE_EQ(static_cast<ForceData*>(FindForce(o, ForceType::Gravity))->Value.y, -100.0);
}

TEST_F(SamsonTest, APlayerPunchedBySamsonIsPushedButKeepsItsHealth) {
    GameObject* puncher = Samson(0, 0, kKeyboardDevice);
    GameObject* victim = Samson(-2.5, 1, 0);
    RunUntil(puncher, S::Punch1, 5, true);
    RunFrames(2);
    EXPECT_EQ(StateOf(victim), S::Pushed);
    EXPECT_EQ(H(victim).health, 2);
    EXPECT_EQ(H(victim).lastChange, 0);
    EXPECT_FALSE(P(victim).Hurt);
    EXPECT_LT(PhysicsOf(victim).Velocity.x, -1.0);  // knocked back the way the punch went
    RunFrames(40);
    EXPECT_EQ(StateOf(victim), S::Default);
}

TEST_F(SamsonTest, DodgeFlipsBackwardsAndIsImmuneMeanwhile) {
    GameObject* o = Samson();
    Press(InputActions::Dodge);
    RunFrames(3);
    ASSERT_EQ(StateOf(o), S::Dodge);
    EXPECT_TRUE(P(o).Dodging);
    EXPECT_TRUE(PhysicsOf(o).ImpulseImmune);
    EXPECT_LT(o->Rotation, 0.0);  // facing left: the flip turns clockwise
    RunFrames(30);
    EXPECT_EQ(StateOf(o), S::Default);
    EXPECT_EQ(o->Rotation, 0.0);
    EXPECT_FALSE(P(o).Dodging);
}

TEST_F(SamsonTest, WallKickThenClimbAndTheCutOff) {
    // A tall wall whose left face is at x = 8.
    Block(10, 100, 4, 100);
    GameObject* o = Samson(5);
    Hold(InputActions::Right1);
    Press(InputActions::Jump1);
    bool kicked = false;
    bool climbed = false;
    bool earlyAction = false;
    for (int i = 0; i < 400 && !climbed; ++i) {
        const double vxBefore = PhysicsOf(o).Velocity.x;
        RunFrame();
        const SamsonData& s = SamsonOf(o);
        // A kick uses up the one kick left before the climb (0 → −1).
        if (s.AirTime <= 0.3f && (StateOf(o) == S::WallClimb || s.WallKicks == -1)) earlyAction = true;
        if (!kicked && s.WallKicks == -1 && vxBefore >= 0.0) {
            kicked = true;
            EXPECT_GT(s.AirTime, 0.3f);
            // The wall's grace can still hold in the frame's second run, which
            // then starts the climb at once; otherwise he flies off to the left.
            if (StateOf(o) != S::WallClimb) {
                EXPECT_LT(PhysicsOf(o).Velocity.x, 0.0);
                EXPECT_GT(o->Scale.x, 0.0);
            }
        }
        if (StateOf(o) == S::WallClimb) climbed = true;
    }
    EXPECT_FALSE(earlyAction);
    EXPECT_TRUE(kicked);
    ASSERT_TRUE(climbed);
    EXPECT_NE(FindComponent(o, ComponentType::Force, 2), nullptr);

    // Hanging on without touching the ground: wall actions stop after 2.5 s.
    for (int i = 0; i < 400 && SamsonOf(o).WallClimbReady; ++i) RunFrame();
    EXPECT_FALSE(SamsonOf(o).WallClimbReady);
    EXPECT_GT(SamsonOf(o).GroundTimer, 2.5f);
    RunFrames(5);
    EXPECT_NE(StateOf(o), S::WallClimb);
    Release(InputActions::Right1);
    Release(InputActions::Jump1);
    RunFrames(300);
    EXPECT_TRUE(P(o).OnGround);
    EXPECT_TRUE(SamsonOf(o).WallClimbReady);  // the landing re-arms them
}

TEST_F(SamsonTest, HurtBlinksThenAKnockOutAtZero) {
    GameObject* o = Samson();
    DamageObject(o, -1);
    RunFrame();
    EXPECT_TRUE(P(o).Hurt);
    EXPECT_EQ(Sounds().Count(soundFX::GetHit_Samson), 1);
    EXPECT_EQ(o->Color.a, 0.5f);
    // While blinking a further hit is reverted.
    RunFrames(2);
    DamageObject(o, -1);
    RunFrame();
    EXPECT_EQ(H(o).health, 1);
    RunFrames(130);
    EXPECT_FALSE(P(o).Hurt);
    EXPECT_EQ(o->Color.a, 1.0f);
    EXPECT_LT(o->Color.g, 1.0f);  // tinted while below full health
    EXPECT_GE(o->Color.g, 0.5f);

    DamageObject(o, -1);
    RunFrames(2);
    EXPECT_EQ(StateOf(o), S::KnockedOutAnimation);
    EXPECT_TRUE(P(o).Dying);
    RunFrames(70);
    EXPECT_EQ(StateOf(o), S::DeadOnGround);
    EXPECT_TRUE(P(o).KnockedOut);
    EXPECT_FALSE(P(o).Dying);
    EXPECT_TRUE(AllPlayersDown());
}

TEST_F(SamsonTest, SpikesKillOutrightAndTheRespawnCheckBringsHimBack) {
    GameObject* o = Samson();
    GameObject* spikes = Block(o->Position.x - 6, 0.5, 3, 1);
    AddComponent(spikes, ComponentType::InstantKill);
    Hold(InputActions::Left1);
    RunUntil(o, S::InstantDeathAnimation, 120, false);
    Release(InputActions::Left1);
    ASSERT_EQ(StateOf(o), S::InstantDeathAnimation);
    EXPECT_TRUE(o->Ghost);
    const int oldId = o->Id;
    RunFrames(125);
    EXPECT_EQ(PlayerSlots[0].object, -1);
    EXPECT_EQ(GetObject(oldId), nullptr);
    ASSERT_TRUE(GameStateCalls().allPlayersDown());
    GameStateCalls().respawnPlayers();
    GameObject* back = SlotObject(0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(StateOf(back), S::Spawning);
}

TEST_F(SamsonTest, CrouchShrinksTheCollisionBox) {
    GameObject* o = Samson();
    Hold(InputActions::Down1);
    RunFrames(2);
    EXPECT_EQ(o->TextureSlot, Texture::SamsonCrouch);
    EXPECT_DOUBLE_EQ(o->CollisionSize.y, 2.097399950027466);
    Release(InputActions::Down1);
    RunFrames(2);
    EXPECT_DOUBLE_EQ(o->CollisionSize.y, 3.889849901199341);
}

TEST_F(SamsonTest, UnknownStateReportsAndKeepsHisHandlers) {
    GameObject* o = Samson();
    ErrorCapture cap;
    SamsonOf(o).header.machine.nextState = 40;
    RunFrame();
    EXPECT_TRUE(cap.Has("Didn't account for this state!", "src\\Samson", 112));
    RunFrame();  // the Default handlers still run
}

TEST_F(SamsonTest, ContactsCollectTouchCheckpointsAndReviveTheOthers) {
    static int collected = -1;
    static int touched = 0;
    static int checkpointState = 0;
    collected = -1;
    touched = 0;
    checkpointState = 0;
    PlayerCalls().collect = [](GameObject*, int slot) { collected = slot; };
    PlayerCalls().checkpointState = [](GameObject*) { return checkpointState; };
    PlayerCalls().touchCheckpoint = [](GameObject*) { ++touched; };
    GameObject* o = Samson(0, 1);
    GameObject* downed = JoinAndCreate(0, CharacterID::None, -50, 3);
    P(downed).KnockedOut = true;
    GameObject* note = MakeObject(0, 0);
    AddComponent(note, ComponentType::Collectables);
    GameObject* flag = MakeObject(30, 4);
    AddComponent(flag, ComponentType::CheckPoint);
    auto& contacts = GetComponentData<CollisionTrackerData>(o, ComponentType::CollisionTracker)->Contacts;
    contacts = {OverlapContact(note), OverlapContact(flag)};
    UpdateSamson(o);
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(touched, 1);
    GameObject* revived = SlotObject(0);
    ASSERT_NE(revived, downed);
    EXPECT_DOUBLE_EQ(revived->Position.x, 30.0);
    EXPECT_DOUBLE_EQ(revived->Position.y, 4.5);
    // A checkpoint already in state 2 revives nobody.
    checkpointState = 2;
    PlayerOf(revived)->KnockedOut = true;
    contacts = {OverlapContact(flag)};
    UpdateSamson(o);
    EXPECT_EQ(touched, 2);
    EXPECT_EQ(SlotObject(0), revived);
}

TEST_F(SamsonTest, ACapturedPlayerMashesLeftAndRightToEscape) {
    GameObject* o = Samson();
    P(o).Captured = true;
    P(o).MashRight = false;
    RunFrame();
    EXPECT_EQ(o->TextureSlot, Texture::SamsonDamage);
    EXPECT_DOUBLE_EQ(static_cast<ForceData*>(FindForce(o, ForceType::Gravity))->Value.y, 0.0);
    // Pressing the same side twice counts once.
    for (InputActions a : {InputActions::Left1, InputActions::Left1, InputActions::Right1, InputActions::Left1,
                           InputActions::Right1, InputActions::Left1}) {
        Press(a);
        RunFrame();
        Release(a);
    }
    EXPECT_TRUE(P(o).Captured);
    EXPECT_EQ(P(o).MashCount, 5);
    EXPECT_GT(o->Scale.x, 0.0);  // faces the last press
    Press(InputActions::Right1);
    RunFrame();
    Release(InputActions::Right1);
    EXPECT_FALSE(P(o).Captured);
    EXPECT_DOUBLE_EQ(static_cast<ForceData*>(FindForce(o, ForceType::Gravity))->Value.y, -100.0);
    RunFrames(2);
    EXPECT_EQ(StateOf(o), S::Default);
}

}  // namespace
