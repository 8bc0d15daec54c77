// Styx played through the keyboard tables on a small level with a fixed
// frame time: the crouch that needs room, the flutter, one air attack per
// landing, the tackle chain, the held drill and its sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <cmath>
#include <vector>

#include "ErrorCapture.h"
#include "ai/HealthComponent.h"
#include "objects/ObjectRecord.h"
#include "players/CharacterCommon.h"
#include "players/Reznor.h"
#include "players/Styx.h"
#include "PlayerFrame.h"

namespace {

using S = StyxState;

// Dereferences the lookup at once, so the object must carry a Styx component; the level file test,
// where reading back could fail, asserts on the pointer first.
StyxData& StyxOf(GameObject* o) { return *GetComponentData<StyxData>(o, ComponentType::Styx); }
S StyxStateOf(GameObject* o) { return CurrentStyxState(StyxOf(o)); }

class StyxTest : public ::testing::Test {
protected:
    // Block takes the centre x, the top y, the width and the height: this floor runs from x -200
    // to 200 with its top at y 0, under the drop height of 3 that Styx() uses.
    void SetUp() override {
        StartPlayerWorld();
        Block(0, 0, 400, 10);
    }
    void TearDown() override { StopPlayerWorld(); }

    static GameObject* Styx(double x = 0.0) { return JoinAndCreate(0, CharacterID::Styx, x, 3); }
    static GameObject* Dummy(double x, double y, int health = 100) { return TargetDummy(x, y, health, false); }
    static HealthData& H(GameObject* o) { return *GetComponentData<HealthData>(o, ComponentType::Health); }
    static PlayerData& P(GameObject* o) { return *PlayerOf(o); }
    // Returns the states passed through. Running out of frames is not reported, so callers check
    // the state afterwards, or search the list when the wanted state must not come.
    static std::vector<S> RunUntil(GameObject* o, S wanted, int limit, bool mashAction = false) {
        return RunUntilState(o, wanted, limit, mashAction);
    }
    // Press leaves the key down until Release, so heldFrames is how long Jump stays held.
    static void Jump(int heldFrames) {
        Press(InputActions::Jump1);
        RunFrames(heldFrames);
        Release(InputActions::Jump1);
    }
};

TEST_F(StyxTest, CrouchingNeedsRoomForTheWideBox) {
    // An overhang whose lower edge is above his head but inside the reach of
    // the wide crouching box, off to his right.
    for (bool overhang : {false, true}) {
        SCOPED_TRACE(overhang ? "beside an overhang" : "in the open");
        // Each pass starts the world anew and lays its own floor, so the two cases do not share a
        // Styx.
        StartPlayerWorld();
        Block(0, 0, 400, 10);
        // By width alone the crouching box reaches 4.515 / 2 = 2.26 from its centre, past the
        // overhang's edge at 1.5, while the standing box reaches only 2.2 / 2 = 1.1 and stays
        // clear.
        if (overhang) Block(3.5, 8, 4, 5.2);  // spans x 1.5 to 5.5, bottom at y 2.8
        GameObject* o = Styx();
        ASSERT_TRUE(P(o).OnGround);
        Hold(InputActions::Down1);
        RunFrames(3);
        EXPECT_EQ(o->TextureSlot, overhang ? Texture::StyxStill : Texture::StyxCrouch);
        EXPECT_DOUBLE_EQ(o->CollisionSize.x, overhang ? 2.1995298862457275 : 4.515419960021973);
        EXPECT_DOUBLE_EQ(o->CollisionOffset.y, overhang ? -0.26118800044059753 : -0.9861829280853271);
        Release(InputActions::Down1);
        RunFrames(2);
        // Holds for both passes: a crouch must give the standing height back, and a refused one
        // must not have touched it.
        EXPECT_DOUBLE_EQ(o->CollisionSize.y, 4.48052978515625);
    }
}

TEST_F(StyxTest, FlutterSlowsTheFallAndEndsAfterOneSecondUntilTheNextJump) {
    GameObject* o = Styx();
    Hold(InputActions::Right1);
    RunFrames(30);
    // He has to be faster than 19 before the jump, or the flutter speed below 13 checked later
    // would not show any slowing.
    EXPECT_GT(PhysicsOf(o).Velocity.x, 19.0);
    Press(InputActions::Jump1);  // held from here on
    double slowestFall = 0.0;
    double lastFlutterSpeed = 0.0;
    bool fluttered = false;
    for (int i = 0; i < 600 && StyxOf(o).FlutterTime < 1.0f; ++i) {
        RunFrame();
        // Frames of the rise and of free fall are skipped, so both speeds below describe the
        // flutter alone.
        if (o->TextureSlot != Texture::StyxFlutter) continue;
        fluttered = true;
        // Falling is negative, so min keeps the quickest descent seen while fluttering; the check
        // against -5 therefore bounds every flutter frame.
        slowestFall = std::min(slowestFall, PhysicsOf(o).Velocity.y);
        lastFlutterSpeed = PhysicsOf(o).Velocity.x;
    }
    ASSERT_TRUE(fluttered);
    EXPECT_GT(StyxOf(o).AirTime, 0.3f);
    EXPECT_GT(slowestFall, -5.0);       // a free fall is far faster
    EXPECT_LT(lastFlutterSpeed, 13.0);  // and so is walking
    // One sound for the whole flutter, although it lasts many frames.
    EXPECT_EQ(Sounds().Count(soundFX::ActionFly), 1);
    ASSERT_FALSE(P(o).OnGround);

    // Still holding Jump: the flutter is spent, he falls normally.
    const float spent = StyxOf(o).FlutterTime;
    double fastestFall = 0.0;
    for (int i = 0; i < 600 && !P(o).OnGround; ++i) {
        RunFrame();
        EXPECT_NE(o->TextureSlot, Texture::StyxFlutter);
        fastestFall = std::min(fastestFall, PhysicsOf(o).Velocity.y);
    }
    // Compared exactly: once spent, the timer may neither count on during the fall nor be reset by
    // the landing itself.
    EXPECT_EQ(StyxOf(o).FlutterTime, spent);
    EXPECT_LT(fastestFall, -10.0);
    // Jump has been down since the first leap, so it must go up before the next press can count as
    // a new one.
    Release(InputActions::Jump1);
    Release(InputActions::Right1);
    ASSERT_TRUE(P(o).OnGround);

    // A new jump brings the flutter back.
    Press(InputActions::Jump1);
    bool again = false;
    for (int i = 0; i < 120 && !again; ++i) {
        RunFrame();
        again = o->TextureSlot == Texture::StyxFlutter;
    }
    Release(InputActions::Jump1);
    EXPECT_TRUE(again);
}

TEST_F(StyxTest, InTheAirTheTackleComesOncePerLanding) {
    GameObject* o = Styx();
    Jump(6);
    RunUntil(o, S::Punch1, 3, true);
    ASSERT_EQ(StyxStateOf(o), S::Punch1);
    EXPECT_EQ(Sounds().Count(soundFX::Attack_Dash), 1);
    // fabs leaves the direction open; only the speed of the dash matters here.
    EXPECT_DOUBLE_EQ(std::fabs(PhysicsOf(o).Velocity.x), 30.0);  // a straight dash
    RunUntil(o, S::Default, 60);
    ASSERT_EQ(StyxStateOf(o), S::Default);
    // He must still be airborne when the first tackle is over, since after a landing a second one
    // would be allowed.
    ASSERT_FALSE(P(o).OnGround);
    const std::vector<S> second = RunUntil(o, S::Punch1, 4, true);
    EXPECT_EQ(std::count(second.begin(), second.end(), S::Punch1), 0);

    for (int i = 0; i < 600 && !P(o).OnGround; ++i) RunFrame();
    ASSERT_TRUE(P(o).OnGround);
    RunFrames(2);
    RunUntil(o, S::Punch1, 3, true);
    EXPECT_EQ(StyxStateOf(o), S::Punch1);
}

TEST_F(StyxTest, ATackleThatHitsChainsIntoTheKickAndPlayersAreOnlyPushed) {
    GameObject* o = Styx();
    GameObject* dummy = Dummy(o->Position.x - 2.5, 2);
    const std::vector<S> seen = RunUntil(o, S::Punch2, 40, true);
    ASSERT_EQ(StyxStateOf(o), S::Punch2);
    // The dummy starts at 100, so 97 here and 94 after the kick also show that each attack hurts
    // it once, however many frames they overlap.
    EXPECT_EQ(H(dummy).health, 97);  // the tackle deals 3
    RunUntil(o, S::Default, 60);
    EXPECT_EQ(H(dummy).health, 94);  // and so does the kick
    // Once the chain is over, gravity must stand at -100 and no attack box may be left on him, or
    // later frames would fall or hit wrongly.
    EXPECT_DOUBLE_EQ(static_cast<ForceData*>(FindForce(o, ForceType::Gravity))->Value.y, -100.0);
    EXPECT_EQ(FindComponent(o, ComponentType::CollisionBox), nullptr);

    // Another player in the way is pushed and keeps his health.
    GameObject* other = JoinAndCreate(1, CharacterID::Samson, o->Position.x - 2.5, 3, 0);
    RunFrames(2);
    RunUntil(o, S::Punch1, 5, true);
    RunFrames(2);
    EXPECT_EQ(StateOf(other), SamsonState::Pushed);
    EXPECT_EQ(H(other).health, 2);
}

TEST_F(StyxTest, AHeldDrillKeepsDrillingAndItsSoundLastsUntilTheDrillEnds) {
    GameObject* o = Styx();
    Jump(6);
    Hold(InputActions::Down1);
    RunUntil(o, S::GroundPoundBegin, 10);
    ASSERT_EQ(StyxStateOf(o), S::GroundPoundBegin);
    EXPECT_TRUE(HasSoundPlaying(o, soundFX::AttackDrill));
    RunUntil(o, S::GroundPoundEnd, 200);
    ASSERT_EQ(StyxStateOf(o), S::GroundPoundEnd);
    // Down still held through the landing: another dive without letting go.
    const std::vector<S> seen = RunUntil(o, S::GroundPoundMiddle, 60);
    EXPECT_EQ(StyxStateOf(o), S::GroundPoundMiddle);
    // No Default among the states passed through means the second dive follows straight from
    // GroundPoundEnd, without him becoming idle in between.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), S::Default), 0);
    EXPECT_TRUE(HasSoundPlaying(o, soundFX::AttackDrill));
    Release(InputActions::Down1);
    RunUntil(o, S::Default, 120);
    ASSERT_EQ(StyxStateOf(o), S::Default);
    EXPECT_FALSE(HasSoundPlaying(o, soundFX::AttackDrill));
    // The sound has already stopped playing, but its component is given two more frames to be
    // removed.
    RunFrames(2);
    EXPECT_EQ(FindComponent(o, ComponentType::Sound), nullptr);  // the finished sound went away
}

TEST_F(StyxTest, TheDrillSoundStopsWhenTheDrillIsInterrupted) {
    // Three ways out of the drill that bypass its normal end: a state forced from outside, damage,
    // and the player's own dodge. Each has to silence the looping sound by itself.
    enum class Interruption { Pushed, KnockedOut, Dodged };
    for (Interruption how : {Interruption::Pushed, Interruption::KnockedOut, Interruption::Dodged}) {
        SCOPED_TRACE(static_cast<int>(how));
        StartPlayerWorld();
        Block(0, 0, 400, 10);
        GameObject* o = Styx();
        Jump(8);
        Hold(InputActions::Down1);
        RunUntil(o, S::GroundPoundBegin, 10);
        ASSERT_TRUE(HasSoundPlaying(o, soundFX::AttackDrill));
        switch (how) {
            case Interruption::Pushed: RequestCharacterState(o, EnumValue(S::Pushed)); break;
            case Interruption::KnockedOut: DamageObject(o, -2); break;
            case Interruption::Dodged: Press(InputActions::Dodge); break;
        }
        // Down goes up before the frames run, because a held key could start another drill and its
        // sound.
        Release(InputActions::Down1);
        RunFrames(3);
        // Shows that the drill really was broken off, so the silence checked below belongs to the
        // interruption.
        EXPECT_NE(StyxStateOf(o), S::GroundPoundBegin);
        EXPECT_NE(StyxStateOf(o), S::GroundPoundMiddle);
        EXPECT_FALSE(HasSoundPlaying(o, soundFX::AttackDrill));
    }
}

TEST_F(StyxTest, ALevelFileKeepsOnlyHisOwnerAndReznorStoresNothing) {
    GameObject* o = MakeObject(0, 0);
    StyxData& written = *static_cast<StyxData*>(AddComponent(o, ComponentType::Styx)->data);
    written.header.Owner = 37;
    // A value other than zero, so that its absence from the text and the 0 after reading show it
    // is not stored.
    written.FlutterTime = 0.5f;
    AddComponent(o, ComponentType::Reznor);
    std::ostringstream out;
    WriteComponents(out, *o);
    // The text opens with the number of components, then gives each one a line with its name and
    // stored fields: Styx has just the owner 37, Reznor none.
    EXPECT_EQ(out.str(), "2 , \nStyx , 37 , \nReznor , \n");
    GameObject* back = MakeObject(0, 0);
    std::istringstream in(out.str());
    ASSERT_TRUE(ReadComponents(back, in));
    ASSERT_NE(GetComponentData<StyxData>(back, ComponentType::Styx), nullptr);
    EXPECT_EQ(GetComponentData<StyxData>(back, ComponentType::Styx)->header.Owner, 37);
    EXPECT_EQ(GetComponentData<StyxData>(back, ComponentType::Styx)->FlutterTime, 0.0f);
    EXPECT_NE(GetComponentData<ReznorData>(back, ComponentType::Reznor), nullptr);
}

TEST_F(StyxTest, UnknownStateReportsAndKeepsHisHandlers) {
    GameObject* o = Styx();
    ErrorCapture cap;
    // 40 is no StyxState. Writing it into nextState directly makes the next frame attempt the
    // change, which must report an error and leave the current handlers in place.
    StyxOf(o).header.machine.nextState = 40;
    RunFrame();
    EXPECT_TRUE(cap.Has("Didn't account for this state!", "src\\Styx", 112));
    // Nothing is asserted after this frame; it only has to run through.
    RunFrame();  // the Default handlers still run
}

}  // namespace
