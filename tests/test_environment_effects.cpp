// Environment effects applied to a player overlapping the zone: bounded
// pushes, the water and air gravity switches with their background fade and
// music, the jet stream gathering the others, and the win zone.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/SoundComponent.h"
#include "base/FrameClock.h"
#include "base/GameFlags.h"
#include "frontend/VictoryBanner.h"
#include "main/GameSubsystems.h"
#include "objects/Object.h"
#include "physics/EnvironmentEffectComponent.h"
#include "physics/PhysicsComponent.h"
#include "players/Player.h"
#include "players/PlayerComponent.h"
#include "render/Draw.h"
#include "ErrorCapture.h"
#include "WorldFixture.h"

namespace {

// Drives the zones directly: a test builds a player and a zone, calls ApplyEnvironmentEffect once
// for each frame the player would spend inside, then reads back velocity, gravity, backdrop or
// travel state. Where a fade has to be seen running on its own, ContinueBackgroundFade is called
// as well, once a frame and ahead of the zone. Music changes land in this list instead of being
// played, through the hook set in SetUp. The list, the player slots, the victory banner and the
// ScreenQuad components outlive a test, so the fixture resets them around each one.
std::vector<music> switchedTo;

class EnvironmentEffectTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The music recorder goes in after this call, so nothing installed here can replace it.
        InstallLevelObjectCalls();
        EnvironmentEffectCalls().switchMusic = [](music track) { switchedTo.push_back(track); };
        switchedTo.clear();
        ResetPlayerSlots();
        ResetVictoryBanner();
        // ScreenQuad is not made by the fixture, so sounds left on it would be counted by the win
        // zone test. The components are destroyed first and the list emptied second, because an
        // emptied list would leave no records to destroy.
        DestroyAllComponents(&ScreenQuad);
        ScreenQuad.Components.clear();
    }
    void TearDown() override {
        // Takes the recording lambda out again, so a later test does not write into switchedTo by
        // accident.
        ResetEnvironmentEffectCalls();
        ResetPlayerSlots();
        DestroyAllComponents(&ScreenQuad);
        ScreenQuad.Components.clear();
        WorldFixture::TearDown();
    }
    // A player object of slot with physics and gravity.
    GameObject* Player(int slot, double gravityY = -100.0) {
        // Slots stand 5 units apart, so several players in one test do not share a position.
        GameObject* o = MakeObject(slot * 5.0, 0, 2, 3, Layer::Players);
        AddComponent(o, ComponentType::Player);
        // The force is filled in before the next AddComponent, so the reference is not used across
        // a change to the component list.
        auto& gravity = *static_cast<ForceData*>(AddComponent(o, ComponentType::Force)->data);
        gravity.Type = ForceType::Gravity;
        gravity.Value = {0.0, gravityY};
        AddComponent(o, ComponentType::Physics);
        // The link is kept in both directions: the component knows its slot, and the slot knows
        // the object by Id. A slot without joined and object set would not describe this player to
        // code that walks PlayerSlots.
        PlayerOf(o)->Slot = slot;
        PlayerSlots[slot].joined = true;
        PlayerSlots[slot].object = o->Id;
        return o;
    }
    GameObject* Zone(EnvironmentEffectType type, float strength = 0.0f, float maxSpeed = 0.0f, double rotation = 0.0) {
        GameObject* o = MakeObject(0, 0, 10, 10);
        o->Rotation = rotation;
        auto& effect = *static_cast<EnvironmentEffectData*>(AddComponent(o, ComponentType::EnvironmentEffect)->data);
        // Positional initialisation: it depends on the field order type, strength, maximum speed.
        // The zero defaults serve the zones that do not push.
        effect = {type, strength, maxSpeed};
        return o;
    }
};

// Returns a reference so that tests can also set the velocity. The object must have physics, as
// the lookup is dereferenced unchecked.
Vec2d& VelocityOf(GameObject* o) { return GetComponentData<PhysicsData>(o, ComponentType::Physics)->Velocity; }
// Finds the force by its type rather than by position, and likewise needs the object to have
// gravity.
double GravityYOf(GameObject* o) { return static_cast<ForceData*>(FindForce(o, ForceType::Gravity))->Value.y; }

// The limit holds only along the push: it stops adding speed at 10 but does not slow a faster
// player, and a player moving against it is still braked, even at 20.
TEST_F(EnvironmentEffectTest, WindPushesUpToItsSpeedAndAlwaysBrakes) {
    struct Case {
        const char* what;
        double startX;
        double rotation;
        int frames;
        double minX, maxX;  // the x velocity afterwards
        double minY, maxY;
    };
    // Speed gained in one call: strength 50 over a sixtieth of a second, about 0.833. From rest 12
    // calls give 10, give or take rounding, so one more step may be added; hence the upper bound
    // of 10 + step. Against the wind, 6 calls take -20 to -15.
    const double step = 50.0 / 60.0;
    const Case cases[] = {
        {"from rest, along +x up to 10", 0.0, 0.0, 60, 10.0, 10.0 + step, -1e-3, 1e-3},
        {"already at the limit", 12.0, 0.0, 30, 12.0, 12.0, -1e-3, 1e-3},
        {"against the wind", -20.0, 0.0, 6, -20.0 + 6 * step - 1e-4, -20.0 + 6 * step + 1e-4, -1e-3, 1e-3},
        {"turned a quarter, pushing up", 0.0, 1.5707963705062866, 60, -1e-3, 1e-3, 10.0, 10.0 + step},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* player = Player(0);
        GameObject* wind = Zone(EnvironmentEffectType::Wind, 50.0f, 10.0f, c.rotation);
        VelocityOf(player) = {c.startX, 0.0};
        for (int i = 0; i < c.frames; ++i) ApplyEnvironmentEffect(wind, player);
        EXPECT_GE(VelocityOf(player).x, c.minX);
        EXPECT_LE(VelocityOf(player).x, c.maxX);
        EXPECT_GE(VelocityOf(player).y, c.minY);
        EXPECT_LE(VelocityOf(player).y, c.maxY);
        // Clears out this case's player and wind, so the next case starts with a fresh slot 0
        // player at its own start speed.
        ResetWorld();
    }
}

// The current gravity decides whether a zone acts. Water and haze change only -100, the two air
// zones change only the water value, and a player with some other gravity, here -50, keeps it.
TEST_F(EnvironmentEffectTest, WaterAndAirSwitchOnlyTheGravityTheyExpect) {
    struct Case {
        EnvironmentEffectType zone;
        double before, after;
    };
    // Two thirds of -100, rounded to float and then widened. The check below is exact, so a double
    // literal of -66.666... would not match.
    const double water = static_cast<double>(-66.66666412353516f);
    const Case cases[] = {
        {EnvironmentEffectType::WaterPhysics, -100.0, water},
        {EnvironmentEffectType::AirPhysics, water, -100.0},
        {EnvironmentEffectType::WaterPhysics, -50.0, -50.0},
        {EnvironmentEffectType::AirPhysics, -50.0, -50.0},
        {EnvironmentEffectType::AirPhysics, -100.0, -100.0},
        {EnvironmentEffectType::AirPocket, water, -100.0},
        {EnvironmentEffectType::AirPocket, -50.0, -50.0},
        {EnvironmentEffectType::AirPocket, -100.0, -100.0},
        {EnvironmentEffectType::Haze, -100.0, water},
        {EnvironmentEffectType::Haze, -50.0, -50.0},
        {EnvironmentEffectType::Haze, water, water},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        GameObject* player = Player(0, c.before);
        ApplyEnvironmentEffect(Zone(c.zone), player);
        EXPECT_EQ(GravityYOf(player), c.after);
        ResetWorld();
    }
}

TEST_F(EnvironmentEffectTest, WaterFadesTheBackdropOverAndSwitchesTheMusicOnce) {
    GameObject* player = Player(0);
    GameObject* backdrop = MakeObject(0, 0, 100, 100, Layer::Background3, Texture::PlasticBeach_Background1);
    GameObject* water = Zone(EnvironmentEffectType::WaterPhysics);
    // Thirty calls are half a second, and the backdrop loses its full alpha in one second, so it
    // is half gone and still shows the old texture.
    for (int i = 0; i < 30; ++i) ApplyEnvironmentEffect(water, player);
    EXPECT_NEAR(backdrop->Color.a, 0.5f, 0.01f);
    EXPECT_EQ(backdrop->TextureSlot, Texture::PlasticBeach_Background1);
    // Call 61 in all. Alpha reaches zero after about 60, and the extra call absorbs rounding.
    // Texture, tint and music change at that point, while the backdrop cannot be seen.
    for (int i = 0; i < 31; ++i) ApplyEnvironmentEffect(water, player);
    EXPECT_EQ(backdrop->TextureSlot, Texture::OctopusGarden_Background2);
    EXPECT_FLOAT_EQ(backdrop->Color.r, 0.7f);
    EXPECT_EQ(switchedTo, std::vector<music>{music::Octopus_Garden});
    // Fading back in takes about 60 calls. The remaining ones check that a player who stays in the
    // water neither restarts the fade nor switches the music again.
    for (int i = 0; i < 90; ++i) ApplyEnvironmentEffect(water, player);
    EXPECT_EQ(backdrop->Color.a, 1.0f);
    EXPECT_EQ(switchedTo.size(), 1u);

    // A knocked-out player in the air zone changes the gravity but not the scene.
    PlayerOf(player)->KnockedOut = true;
    GameObject* air = Zone(EnvironmentEffectType::AirPhysics);
    ApplyEnvironmentEffect(air, player);
    EXPECT_EQ(GravityYOf(player), -100.0);
    EXPECT_EQ(backdrop->Color.a, 1.0f);
    PlayerOf(player)->KnockedOut = false;
    // A full change is about 120 calls, out and in again, so 200 leave room to spare.
    for (int i = 0; i < 200; ++i) ApplyEnvironmentEffect(air, player);
    EXPECT_EQ(backdrop->TextureSlot, Texture::PlasticBeach_Background1);
    EXPECT_EQ(switchedTo.back(), music::Plastic_Beach);
}

// An air pocket under the sea gives the air's gravity back but keeps the
// deep's backdrop and music: only the air zone at the surface shows the sky.
// A haze in space, the same for the water's gravity, keeps the space sky.
TEST_F(EnvironmentEffectTest, AHazeKeepsItsSkyAndMusic) {
    GameObject* player = Player(0);
    GameObject* sky = MakeObject(0, 0, 100, 100, Layer::Background3, Texture::Intergalactic_Planetary_Background1);
    GameObject* haze = Zone(EnvironmentEffectType::Haze);
    GameObject* pocket = Zone(EnvironmentEffectType::AirPocket);
    // Frames 0 to 99 are spent in the haze and 100 to 199 in the pocket. ContinueBackgroundFade
    // runs every frame, so a fade begun by mistake would have time to show.
    for (int frame = 0; frame < 200; ++frame) {
        ContinueBackgroundFade();
        ApplyEnvironmentEffect(frame < 100 ? haze : pocket, player);
        // Last frame in the haze: the gravity has to be read here, before the pocket puts it back
        // to -100.
        if (frame == 99) {
            EXPECT_EQ(GravityYOf(player), static_cast<double>(-66.66666412353516f));
        }
    }
    EXPECT_EQ(GravityYOf(player), -100.0);
    EXPECT_EQ(sky->TextureSlot, Texture::Intergalactic_Planetary_Background1);
    EXPECT_EQ(sky->Color.a, 1.0f);
    EXPECT_TRUE(switchedTo.empty());
}

TEST_F(EnvironmentEffectTest, AnAirPocketLeavesTheBackdropAndMusicAlone) {
    GameObject* player = Player(0);
    GameObject* backdrop = MakeObject(0, 0, 100, 100, Layer::Background3, Texture::PlasticBeach_Background1);
    GameObject* water = Zone(EnvironmentEffectType::WaterPhysics);
    // Brings the scene to the deep first, with enough calls for the whole fade. The assertion
    // after it stops the test if that failed, since the later checks would then prove nothing.
    for (int i = 0; i < 200; ++i) ApplyEnvironmentEffect(water, player);
    ASSERT_EQ(backdrop->TextureSlot, Texture::OctopusGarden_Background2);
    GameObject* pocket = Zone(EnvironmentEffectType::AirPocket);
    for (int frame = 0; frame < 200; ++frame) {
        ContinueBackgroundFade();
        ApplyEnvironmentEffect(pocket, player);
    }
    EXPECT_EQ(GravityYOf(player), -100.0);
    EXPECT_EQ(backdrop->TextureSlot, Texture::OctopusGarden_Background2);
    EXPECT_EQ(backdrop->Color.a, 1.0f);
    // The single entry comes from the water zone above; the pocket added none.
    EXPECT_EQ(switchedTo, std::vector<music>{music::Octopus_Garden});
}

// A player who dives through a zone in a few frames leaves the fade to carry
// on by itself, once a frame, until the level goes or the game pauses.
TEST_F(EnvironmentEffectTest, AFadeBegunInAZoneFinishesAfterThePlayerLeaves) {
    GameObject* player = Player(0);
    GameObject* backdrop = MakeObject(0, 0, 100, 100, Layer::Background3, Texture::PlasticBeach_Background1);
    GameObject* water = Zone(EnvironmentEffectType::WaterPhysics);
    for (int frame = 0; frame < 10; ++frame) {
        ContinueBackgroundFade();  // the zone stepped it: no second step
        ApplyEnvironmentEffect(water, player);
    }
    // Ten steps leave about 0.833. Had both calls in the loop stepped the fade, it would be near
    // 0.667, well outside the tolerance.
    EXPECT_NEAR(backdrop->Color.a, 1.0f - 10 * FrameDelta, 0.01f);
    GamePaused = true;
    // The pause must hold the fade where it is, neither finishing nor dropping it.
    for (int frame = 0; frame < 100; ++frame) ContinueBackgroundFade();
    GamePaused = false;
    EXPECT_NEAR(backdrop->Color.a, 1.0f - 10 * FrameDelta, 0.01f);
    // No zone is applied now. About 50 steps remain to zero and 60 back to full, so 200 calls
    // finish it.
    for (int frame = 0; frame < 200; ++frame) ContinueBackgroundFade();
    EXPECT_EQ(backdrop->TextureSlot, Texture::OctopusGarden_Background2);
    EXPECT_EQ(backdrop->Color.a, 1.0f);
    EXPECT_EQ(switchedTo, std::vector<music>{music::Octopus_Garden});

    // A new level's backdrop is left alone.
    ApplyEnvironmentEffect(Zone(EnvironmentEffectType::AirPhysics), player);
    ForgetBackgroundFade();
    // The air zone has begun a new fade by one step, so this alpha is already below 1. After
    // forgetting, it must stay exactly there.
    const float left = backdrop->Color.a;
    for (int frame = 0; frame < 100; ++frame) ContinueBackgroundFade();
    EXPECT_EQ(backdrop->Color.a, left);
}

TEST_F(EnvironmentEffectTest, JetStreamGathersOnlyTheHealthyPlayers) {
    GameObject* inside = Player(0);
    GameObject* healthy = Player(1);
    GameObject* riding = Player(2);
    GameObject* knockedOut = Player(3);
    PlayerOf(riding)->Riding = true;
    PlayerOf(knockedOut)->KnockedOut = true;
    GameObject* stream = Zone(EnvironmentEffectType::JetStream, 30.0f, 20.0f);
    EXPECT_TRUE(IsJetStream(stream));
    // One call both pushes the player inside and sends the others towards it. The riding and
    // knocked-out players are passed over.
    ApplyEnvironmentEffect(stream, inside);
    EXPECT_GT(VelocityOf(inside).x, 0.0);
    EXPECT_FALSE(PlayerOf(inside)->Travelling);
    EXPECT_TRUE(PlayerOf(healthy)->Travelling);
    // The target is held as an object Id, not as a pointer.
    EXPECT_EQ(PlayerOf(healthy)->TravelTarget, inside->Id);
    EXPECT_FALSE(PlayerOf(riding)->Travelling);
    EXPECT_FALSE(PlayerOf(knockedOut)->Travelling);

    // A player who is travelling itself gathers nobody.
    PlayerOf(healthy)->Travelling = false;
    PlayerOf(inside)->Travelling = true;
    ApplyEnvironmentEffect(stream, inside);
    EXPECT_FALSE(PlayerOf(healthy)->Travelling);
}

TEST_F(EnvironmentEffectTest, WinZoneClearsTheStageOnce) {
    GameObject* player = Player(0);
    GameObject* goal = Zone(EnvironmentEffectType::WinZone);
    ApplyEnvironmentEffect(goal, player);
    // A player stands in the goal for many frames, so the second call must not start the
    // stage-clear sound again.
    ApplyEnvironmentEffect(goal, player);
    EXPECT_TRUE(StageCleared);
    int clears = 0;
    for (const ComponentRecord& record : ScreenQuad.Components) {
        const auto* sound = static_cast<const SoundComponent*>(record.data);
        // The cast alone reads nothing; sound is followed only once the record is known to be a
        // Sound, because && stops at the first false. The bool adds 0 or 1.
        clears += record.type == ComponentType::Sound && sound->current == EnumValue(soundFX::Action_Stage_Clear);
    }
    EXPECT_EQ(clears, 1);
}

TEST_F(EnvironmentEffectTest, UnknownTypesAndMissingPartsAreHarmless) {
    GameObject* player = Player(0);
    ErrorCapture errors;
    ApplyEnvironmentEffect(Zone(EnvironmentEffectType::None), player);
    // The reported text, source name and number are all compared, so they must stay as they are
    // even when the code moves.
    EXPECT_TRUE(errors.Has("Didn't account for this environment type.", "src\\EnvironmentEffectComponent", 332));
    ApplyEnvironmentEffect(MakeObject(0, 0), player);  // no effect component
    GameObject* bare = MakeObject(3, 3);                // no physics, no gravity
    ApplyEnvironmentEffect(Zone(EnvironmentEffectType::Wind, 50.0f, 10.0f), bare);
    ApplyEnvironmentEffect(Zone(EnvironmentEffectType::WaterPhysics), bare);
    // Still one: the object without an effect and the bare one caused no further report of this
    // kind.
    EXPECT_EQ(errors.Count("Didn't account for this environment type."), 1);
    EXPECT_FALSE(IsJetStream(bare));
}

}  // namespace
