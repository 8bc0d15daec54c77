// Chromeo played through the keyboard tables with a fixed frame time: the
// charged shot and its limits, the shot's direction, the charge sparks and
// sound, the car mode, the steerable ground pound and the wind-up glow.
#include <gtest/gtest.h>

#include <vector>

#include "ErrorCapture.h"
#include "ai/HealthComponent.h"
#include "audio/SoundComponent.h"
#include "players/Chromeo.h"
#include "render/OverlayTextureComponent.h"
#include "PlayerFrame.h"

namespace {

using S = ChromeoState;

struct Shot {
    double charge;
    int direction;
};
// The shot hook's lambda captures nothing, so it reaches the list through this function. The
// static list outlives a single test, which is why SetUp empties it.
std::vector<Shot>& Shots() {
    static std::vector<Shot> shots;
    return shots;
}

// Tests press keys, run frames and then read state. The hook set in SetUp records a shot's charge
// and direction, so a test reads those two numbers instead of looking for a projectile.
class ChromeoTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartPlayerWorld();
        Shots().clear();
        ChromeoCalls().fireChargedShot = [](GameObject*, double charge, int direction) {
            Shots().push_back({charge, direction});
        };
        // The floor has to exist before Chromeo() places him, because the creation test expects
        // OnGround without running a frame itself.
        Block(0, 0, 400, 10);
    }
    void TearDown() override { StopPlayerWorld(); }

    static GameObject* Chromeo(double x = 0.0) { return JoinAndCreate(0, CharacterID::Chromeo, x, 3); }
    static ChromeoData& C(GameObject* o) { return *GetComponentData<ChromeoData>(o, ComponentType::Chromeo); }
    static S State(GameObject* o) { return CurrentChromeoState(C(o)); }
    static PlayerData& P(GameObject* o) { return *PlayerOf(o); }
    // Instance numbers start at 1 and have no gaps, so counting up to the first miss gives the
    // total.
    static int Emitters(GameObject* o) {
        int n = 0;
        while (FindComponent(o, ComponentType::ParticleEmitter, n + 1) != nullptr) ++n;
        return n;
    }
    static float WindUpAlpha(GameObject* o) {
        return GetComponentData<OverlayTextureData>(o, ComponentType::OverlayTexture)->OverlayColor.a;
    }
    // A sound component can still be attached after it has finished, so a matching sound id is not
    // enough and the finished flag is checked too.
    static bool ChargeSoundPlaying(GameObject* o) {
        for (int i = 1; auto* s = GetComponentData<SoundComponent>(o, ComponentType::Sound, i); ++i) {
            if (s->current == EnumValue(soundFX::Action_Chromeo_LaserCharge) && !s->finished) return true;
        }
        return false;
    }
    // Holds Action for `frames` frames, then releases it.
    static void ChargeAndRelease(int frames) {
        Press(InputActions::Action);
        for (int i = 0; i < frames; ++i) RunFrame();
        ReleaseNow(InputActions::Action);
        RunFrame();
    }
};

TEST_F(ChromeoTest, CreationGivesTheGunOverlayAndTheStandingBody) {
    int spawnerAdded = 0;
    static int* counter = &spawnerAdded;
    // Set before he is created, since the spawner is added during creation.
    ChromeoCalls().addShotSpawner = [](GameObject*) { ++*counter; };
    GameObject* o = Chromeo();
    EXPECT_EQ(spawnerAdded, 1);
    auto* overlay = GetComponentData<OverlayTextureData>(o, ComponentType::OverlayTexture);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->OverlayTextureSlot, Texture::ChromeoWindUp);
    EXPECT_EQ(State(o), S::Default);
    EXPECT_EQ(o->TextureSlot, Texture::ChromeoStill);
    EXPECT_DOUBLE_EQ(o->CollisionSize.y, 4.602729797363281);
    EXPECT_TRUE(P(o).OnGround);
}

TEST_F(ChromeoTest, TheShotGrowsWithTheChargeAndAFullChargeSoundsDifferent) {
    struct Case {
        int heldFrames;
        // The charge grows once per run, with two runs a frame and 72 runs to the full 1.2 s.
        // Holding for 18 frames gives 36 / 72 = 0.5, and 100 frames would give 200 / 72, which is
        // capped at 1.
        double charge;  // 0 to 1
        soundFX sound;
        // Set for the tap alone. The longer charges make no claim about sparks right after the
        // release, just that they are gone 40 frames later.
        bool sparksRemovedAtOnce;
    };
    const Case cases[] = {
        {1, 2.0 / 72.0, soundFX::Attack_Shoot_Start, true},  // a tap: two runs of one frame
        {18, 0.5, soundFX::Attack_Shoot_Start, false},
        {100, 1.0, soundFX::Action_Chromeo_ChargeShot, false},  // held past 1.2 s
    };
    // One Chromeo serves every case, so each has to start from rest. The 40 frames that end a case
    // also outlast the 31 after which the cooldown test finds ShotCount back at 0.
    GameObject* o = Chromeo();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heldFrames);
        Shots().clear();
        Sounds().played.clear();
        Press(InputActions::Action);
        for (int i = 0; i < c.heldFrames; ++i) RunFrame();
        EXPECT_TRUE(C(o).Shooting);
        EXPECT_TRUE(ChargeSoundPlaying(o));
        // The exact comparison works because the table holds the literal 1.0 for the full charge;
        // the flag must stay false for 2 / 72 and 0.5.
        EXPECT_EQ(C(o).FullyCharged, c.charge == 1.0);
        ReleaseNow(InputActions::Action);
        RunFrame();
        ASSERT_EQ(Shots().size(), 1u);
        EXPECT_NEAR(Shots()[0].charge, c.charge, 1e-5);
        EXPECT_EQ(Shots()[0].direction, 0);  // facing left
        EXPECT_EQ(Sounds().Count(c.sound), 1);
        EXPECT_FALSE(ChargeSoundPlaying(o));
        EXPECT_EQ(C(o).Charge, 0.0f);
        EXPECT_FALSE(C(o).FullyCharged);
        if (c.sparksRemovedAtOnce) {
            EXPECT_EQ(Emitters(o), 0);
        }
        RunFrames(40);  // the sparks fade and the shooting pose ends
        EXPECT_EQ(Emitters(o), 0);
        EXPECT_FALSE(C(o).Shooting);
        EXPECT_EQ(o->TextureSlot, Texture::ChromeoStill);
    }
}

TEST_F(ChromeoTest, ThreeShotsFollowAtOnceAndAFourthWaitsForTheCooldown) {
    GameObject* o = Chromeo();
    // Each attempt takes three frames, two held and one for the release. The fourth therefore ends
    // at frame 12, well inside the half second that resets the count.
    for (int i = 0; i < 4; ++i) ChargeAndRelease(2);
    EXPECT_EQ(Shots().size(), 3u);
    EXPECT_EQ(C(o).Charge, 0.0f);  // the refused release still resets the charge
    // The refused attempt is not counted, so the number stays at the limit of three.
    EXPECT_EQ(C(o).ShotCount, 3);
    RunFrames(31);  // half a second without firing
    EXPECT_EQ(C(o).ShotCount, 0);
    ChargeAndRelease(2);
    EXPECT_EQ(Shots().size(), 4u);
}

TEST_F(ChromeoTest, LookingUpStandingStillShootsUpwardsOtherwiseSideways) {
    struct Case {
        const char* what;
        bool faceRight, walk, jump;
        // Sideways shots carry 0 for left and 1 for right, upward ones 3 for left and 4 for right,
        // so the facing still matters when he aims up.
        int direction;
    };
    const Case cases[] = {
        {"still, facing left", false, false, false, 3},
        {"still, facing right", true, false, false, 4},
        {"walking right", true, true, false, 1},
        {"in the air, facing left", false, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh world. This stops the one started by the fixture or by the
        // previous case, and SetUp empties the shot list, so the size check below sees this case's
        // shot alone.
        StopPlayerWorld();
        SetUp();
        Chromeo();
        const InputActions way = c.faceRight ? InputActions::Right1 : InputActions::Left1;
        Press(way);
        RunFrame();
        // One frame of the key turns him. The 30 frames after letting go bring him to a halt while
        // he keeps facing that way.
        if (!c.walk) {
            Release(way);
            RunFrames(30);
        }
        // The shot leaves nine frames after the jump key goes down: five here, one with Up held
        // and three in ChargeAndRelease. He has to be airborne still at that point.
        if (c.jump) {
            Press(InputActions::Jump1);
            RunFrames(5);
        }
        Hold(InputActions::Up1);
        RunFrame();
        ChargeAndRelease(2);
        ASSERT_EQ(Shots().size(), 1u);
        EXPECT_EQ(Shots()[0].direction, c.direction);
        Release(InputActions::Up1);
        Release(InputActions::Jump1);
        Release(way);
    }
}

TEST_F(ChromeoTest, TheCarDrivesStaysFoldedInATunnelAndIgnoresPushes) {
    GameObject* o = Chromeo();
    EXPECT_EQ(WindUpAlpha(o), 1.0f);
    Press(InputActions::Down1);
    RunFrames(2);
    Release(InputActions::Down1);
    ASSERT_EQ(State(o), S::CarMode);
    EXPECT_EQ(o->TextureSlot, Texture::ChromeoCrouch);
    EXPECT_DOUBLE_EQ(o->CollisionSize.y, 1.8220700025558472);
    EXPECT_DOUBLE_EQ(o->CollisionOffset.y, -1.5671148300170898);
    EXPECT_EQ(WindUpAlpha(o), 0.0f);
    EXPECT_EQ(Sounds().Count(soundFX::Action_Transform), 1);

    // Drives right at up to 15 units/s, into a tunnel too low to stand in.
    Block(20, 4.5, 20, 2);
    Hold(InputActions::Right1);
    double fastest = 0.0;
    for (int i = 0; i < 30; ++i) {
        RunFrame();
        // The peak is kept because the speed in the last frame alone would not show an earlier
        // overshoot.
        fastest = std::max(fastest, PhysicsOf(o).Velocity.x);
    }
    Release(InputActions::Right1);
    // The limit may be passed by one step at 250 units/s². With a frame of 1/60 s that is about
    // 4.2, so the ceiling is about 19.2.
    EXPECT_LE(fastest, 15.0 + 250.0 * kTestFrame);
    EXPECT_GT(fastest, 14.0);
    RunFrames(30);
    // These are ASSERTs because the refused jump below says something about the tunnel only if he
    // has come to rest under the block.
    ASSERT_GT(o->Position.x, 12.0);
    ASSERT_LT(o->Position.x, 28.0);

    Press(InputActions::Jump1);
    RunFrame();
    Release(InputActions::Jump1);
    EXPECT_EQ(State(o), S::CarMode);
    // A push from another player does not reach the car.
    RequestCharacterState(o, EnumValue(S::Pushed));
    RunFrame();
    EXPECT_EQ(State(o), S::CarMode);

    // Out of the tunnel Up unfolds him.
    Hold(InputActions::Left1);
    RunFrames(90);
    Release(InputActions::Left1);
    RunFrames(60);
    // Up is tried once he is clear of the block, with 60 frames to coast after the key is let go.
    ASSERT_LT(o->Position.x, 8.0);
    Press(InputActions::Up1);
    RunFrames(2);
    Release(InputActions::Up1);
    EXPECT_EQ(State(o), S::Default);
    EXPECT_DOUBLE_EQ(o->CollisionSize.y, 4.602729797363281);
    EXPECT_DOUBLE_EQ(o->CollisionOffset.y, -0.17678500711917877);
    EXPECT_TRUE(C(o).header.DodgeReady);
    // One for folding and one for unfolding, so the refused jump and push made no transform sound.
    EXPECT_EQ(Sounds().Count(soundFX::Action_Transform), 2);
}

TEST_F(ChromeoTest, ACaptureEndingInTheCarKeepsHimFolded) {
    GameObject* o = Chromeo();
    Press(InputActions::Down1);
    RunFrames(2);
    Release(InputActions::Down1);
    ASSERT_EQ(State(o), S::CarMode);
    P(o).Captured = true;
    RunFrame();
    EXPECT_NE(FindComponent(o, ComponentType::OverlayTexture), nullptr);  // the glow stays
    // Six presses, alternating left and right, break him free. The frame between press and release
    // lets the game see each one.
    for (int i = 0; i < 6; ++i) {
        const InputActions a = i % 2 == 0 ? InputActions::Left1 : InputActions::Right1;
        Press(a);
        RunFrame();
        Release(a);
    }
    EXPECT_FALSE(P(o).Captured);
    RunFrames(2);
    // He returns to the car and not to Default, the state he would have on foot.
    EXPECT_EQ(State(o), S::CarMode);
}

TEST_F(ChromeoTest, TheGroundPoundKeepsItsSpeedIsSteeredAndEndsOnAnEnemy) {
    GameObject* o = Chromeo();
    Hold(InputActions::Right1);
    RunFrames(20);
    Press(InputActions::Jump1);
    RunFrames(10);
    Release(InputActions::Jump1);
    const double runSpeed = PhysicsOf(o).Velocity.x;
    ASSERT_GT(runSpeed, 15.0);
    Release(InputActions::Right1);
    Hold(InputActions::Down1);
    RunFrames(2);
    Release(InputActions::Down1);
    ASSERT_EQ(State(o), S::GroundPoundBegin);
    EXPECT_EQ(o->TextureSlot, Texture::ChromeoGroundPound);
    EXPECT_NE(FindComponent(o, ComponentType::CollisionBox), nullptr);
    EXPECT_EQ(WindUpAlpha(o), 0.0f);
    // Steering left slows him at 20 units/s²; air drag aside, he keeps his speed.
    const double before = PhysicsOf(o).Velocity.x;
    Hold(InputActions::Left1);
    RunFrames(3);  // six runs: the player updates twice a frame
    Release(InputActions::Left1);
    EXPECT_GT(o->Rotation, 1.0);  // spinning while winding up
    EXPECT_LT(PhysicsOf(o).Velocity.x, before);
    // Six runs at 20 units/s² take off 6 × 20 / 60 = 2 units/s, and another 0.5 is allowed for air
    // drag, so the whole loss must stay below 2.5.
    EXPECT_GT(PhysicsOf(o).Velocity.x, before - 6 * 20.0 * kTestFrame - 0.5);
    // The frame cap turns a state change that does not come into a failed assertion instead of an
    // endless loop.
    for (int i = 0; i < 30 && State(o) == S::GroundPoundBegin; ++i) RunFrame();
    ASSERT_EQ(State(o), S::GroundPoundMiddle);
    const double turned = o->Rotation;
    RunFrame();
    EXPECT_NEAR(o->Rotation - turned, 2 * 7.853982 * kTestFrame, 1e-6);  // a slower spin while diving, two runs
    for (int i = 0; i < 120 && State(o) == S::GroundPoundMiddle; ++i) RunFrame();
    EXPECT_EQ(State(o), S::GroundPoundEnd);
    EXPECT_EQ(o->Rotation, 0.0);
    EXPECT_EQ(FindComponent(o, ComponentType::CollisionBox), nullptr);
    EXPECT_EQ(Sounds().Count(soundFX::Action_Chromeo_GroundPound), 1);
    EXPECT_EQ(Sounds().Count(soundFX::ActionBluntHit), 1);
    RunFrames(20);
    EXPECT_EQ(State(o), S::Default);

    // Diving onto an enemy: 8 damage and the dive stops there.
    GameObject* enemy = CreateObject(Texture::BoundingBoxRectangle, Layer::Enemy, 0, CollisionType::Rectangle, false,
                                     0, CollisionLayer::Environment, o->Position.x, 1.5, 2, 3, 1, 1, 1, 1, 0);
    enemy->Ghost = false;
    enemy->Collidable = true;
    RefreshTransform(enemy, true);
    auto* h = static_cast<HealthData*>(AddComponent(enemy, ComponentType::Health)->data);
    // Starting at 20, the enemy survives the 8 damage with 12 left, so its health and position can
    // still be read below.
    h->maxHealth = h->health = 20;
    Press(InputActions::Jump1);
    RunFrames(12);
    Release(InputActions::Jump1);
    Hold(InputActions::Down1);
    RunFrames(2);
    Release(InputActions::Down1);
    ASSERT_EQ(State(o), S::GroundPoundBegin);
    // Waiting for the end state lets the loop run through both the wind-up and the dive.
    for (int i = 0; i < 120 && State(o) != S::GroundPoundEnd; ++i) RunFrame();
    EXPECT_EQ(h->health, 12);
    EXPECT_EQ(State(o), S::GroundPoundEnd);
    EXPECT_GT(o->Position.y, enemy->Position.y);  // stopped on top of it
}

TEST_F(ChromeoTest, APushDuringTheWindUpTakesTheHitBoxAway) {
    GameObject* o = Chromeo();
    Press(InputActions::Jump1);
    RunFrames(10);
    Release(InputActions::Jump1);
    Hold(InputActions::Down1);
    RunFrames(2);
    Release(InputActions::Down1);
    ASSERT_EQ(State(o), S::GroundPoundBegin);
    RequestCharacterState(o, EnumValue(S::Pushed));
    RunFrame();
    EXPECT_EQ(State(o), S::Pushed);
    // The normal way out removes the box when the pound ends. A push skips that state, so leaving
    // early has to remove it as well.
    EXPECT_EQ(FindComponent(o, ComponentType::CollisionBox), nullptr);
}

TEST_F(ChromeoTest, TheDodgeFlipsBackwardsAndThePunchStateIsRefused) {
    GameObject* o = Chromeo();
    Press(InputActions::Dodge);
    RunFrames(3);
    ASSERT_EQ(State(o), S::Dodge);
    EXPECT_EQ(o->TextureSlot, Texture::ChromeoDodge);
    EXPECT_EQ(WindUpAlpha(o), 0.0f);
    EXPECT_TRUE(P(o).Dodging);
    EXPECT_GT(PhysicsOf(o).Velocity.y, 0.0);  // a hop
    EXPECT_GT(PhysicsOf(o).Velocity.x, 0.0);  // backwards from facing left
    EXPECT_LT(o->Rotation, 0.0);
    RunFrames(40);
    EXPECT_EQ(State(o), S::Default);
    EXPECT_FALSE(P(o).Dodging);

    ErrorCapture errors;
    RequestCharacterState(o, EnumValue(S::Punch1));
    RunFrame();
    EXPECT_TRUE(errors.Has("Didn't account for this state!", "src\\Chromeo", 192));
    // The error is reported, yet the state value still becomes Punch1.
    EXPECT_EQ(State(o), S::Punch1);
    // The old handlers keep running until another state is asked for.
    RequestCharacterState(o, EnumValue(S::Default));
    RunFrame();
    EXPECT_EQ(State(o), S::Default);
}

}  // namespace
