// Player slots, joining, creation, respawn, riding, coyote time and the
// off-screen rules, played through the input tables with a fixed frame time.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>

#include "ErrorCapture.h"
#include "render/FramesChangerComponent.h"
#include "ai/HealthComponent.h"
#include "physics/KeyFrameComponent.h"
#include "levels/LevelWrite.h"
#include "players/Offscreen.h"
#include "core/GamePlayState.h"
#include "PlayerFrame.h"

namespace {

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override { StartPlayerWorld(); }
    void TearDown() override { StopPlayerWorld(); }

    static PlayerData& P(GameObject* o) { return *PlayerOf(o); }
    static HealthData& H(GameObject* o) { return *GetComponentData<HealthData>(o, ComponentType::Health); }

    // Two Samsons on a floor, the second (a controller) riding the first;
    // returns the rider's identifier.
    static int MountedPair(GameObject** mount) {
        Block(0, 0, 200, 10);
        *mount = JoinAndCreate(0, CharacterID::Samson, 0, 3);
        GameObject* rider = JoinAndCreate(1, CharacterID::Samson, 0.5, 3, 0);
        const int riderId = rider->Id;
        EXPECT_EQ(RequestRide(rider), *mount);
        RunFrames(2);
        return riderId;
    }
};

TEST_F(PlayerTest, KeyboardJoinsOnceAndAFifthDeviceGetsNoSlot) {
    Press(InputActions::Jump1);
    JoinPlayers();
    EndFrameInput();
    Press(InputActions::Left1);
    JoinPlayers();
    EXPECT_EQ(JoinedCount(), 1);
    EXPECT_EQ(PlayerSlots[0].device, kKeyboardDevice);
    EXPECT_NE(SlotObject(0), nullptr);
    EXPECT_TRUE(KeyboardJoined);

    // Four controllers: three find slots, the fourth finds none.
    static int fake[4];
    for (int c = 0; c < 4; ++c) Controllers[c].joystick = reinterpret_cast<SDL_Joystick*>(&fake[c]);
    JoinPlayers();
    JoinPlayers();
    EXPECT_EQ(JoinedCount(), 4);
    EXPECT_EQ(FirstFreeSlot(), -1);
    EXPECT_EQ(PlayerSlots[1].device, 0);
    EXPECT_EQ(PlayerSlots[3].device, 2);
    for (int s = 0; s < 4; ++s) EXPECT_NE(SlotObject(s), nullptr) << s;
}

TEST_F(PlayerTest, SlotResetKeepsStatistics) {
    PlayerSlots[2].joined = true;
    PlayerSlots[2].device = 1;
    PlayerSlots[2].notes[3] = 9;
    KeyboardJoined = true;
    ResetPlayerSlots();
    EXPECT_EQ(PlayerSlots[2].device, kUnassignedDevice);
    EXPECT_EQ(PlayerSlots[2].character, CharacterID::Chromeo);
    EXPECT_FALSE(PlayerSlots[2].joined);
    EXPECT_EQ(PlayerSlots[2].notes[3], 9);
    EXPECT_FALSE(KeyboardJoined);
    ClearPlayerStatistics();
    EXPECT_EQ(PlayerSlots[2].notes[3], 0);
}

TEST_F(PlayerTest, CreatedSamsonCarriesTheSharedSetUp) {
    GameObject* o = JoinAndCreate(0, CharacterID::Samson, 3, 4);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Layer, Layer::Players);
    EXPECT_EQ(o->CollisionLayer, CollisionLayer::Only_Collide_With_Not_Specified);
    EXPECT_DOUBLE_EQ(o->CollisionSize.x, 2.434380054473877);
    EXPECT_EQ(H(o).maxHealth, 2);
    EXPECT_EQ(H(o).health, 2);
    const auto* g = static_cast<ForceData*>(FindForce(o, ForceType::Gravity));
    ASSERT_NE(g, nullptr);
    EXPECT_DOUBLE_EQ(g->Value.y, -100.0);
    EXPECT_NE(FindComponent(o, ComponentType::CollisionTracker), nullptr);
    if (auto* f = GetComponentData<FramesChangerData>(o, ComponentType::FramesChanger)) {
        EXPECT_FLOAT_EQ(f->FrameTime, 0.25f);
    }
    EXPECT_EQ(PlayerSlots[0].object, o->Id);

    ErrorCapture cap;
    PlayerSlots[1].character = static_cast<CharacterID>(9);
    EXPECT_EQ(CreatePlayer(1, 0, 0), nullptr);
    EXPECT_TRUE(cap.Has("Had not accounted for this type of Player.", "src\\Player", 396));
}

TEST_F(PlayerTest, PlayerFieldsReadWhatTheyWrite) {
    GameObject* o = MakeObject(0, 0);
    auto* p = static_cast<PlayerData*>(AddComponent(o, ComponentType::Player)->data);
    p->Slot = 2;
    p->Jumping = true;
    p->CoyoteTimer = 0.05f;
    p->HurtTimer = 1.5f;
    p->Dead = true;
    p->ExitedRide = false;
    std::ostringstream out;
    WritePlayer(out, *p);
    GameObject* q = MakeObject(0, 0);
    ComponentRecord* r = AddComponent(q, ComponentType::Player);
    EXPECT_TRUE(static_cast<PlayerData*>(r->data)->ExitedRide);  // construction default
    std::istringstream in(out.str() + "42 , ");
    ReadComponent(*r, in);
    const PlayerData& back = *static_cast<PlayerData*>(r->data);
    EXPECT_EQ(back.Slot, 2);
    EXPECT_TRUE(back.Jumping);
    EXPECT_FLOAT_EQ(back.CoyoteTimer, 0.05f);
    EXPECT_FLOAT_EQ(back.HurtTimer, 1.5f);
    EXPECT_TRUE(back.Dead);
    EXPECT_FALSE(back.ExitedRide);
    int next = 0;
    in >> next;
    EXPECT_EQ(next, 42);
}

TEST_F(PlayerTest, RespawnPlacesDownPlayersNearTheCheckpointAndLeavesTheLiving) {
    GameObject* checkpoint = MakeObject(20, 5);
    CurrentLevelProgress.activeCheckpointId = checkpoint->Id;
    GameObject* down = JoinAndCreate(0, CharacterID::None, -30, 0);
    GameObject* alive = JoinAndCreate(1, CharacterID::None, 50, 0);
    GameObject* dead = JoinAndCreate(2, CharacterID::None, -60, 0);
    const int downId = down->Id;
    P(down).KnockedOut = true;
    P(dead).Dead = true;
    EXPECT_FALSE(AllPlayersDown());
    P(alive).KnockedOut = true;
    EXPECT_TRUE(AllPlayersDown());
    P(alive).KnockedOut = false;

    GameStateCalls().respawnPlayers();
    EXPECT_EQ(RespawnCount, 1);
    EXPECT_EQ(SlotObject(1), alive);
    EXPECT_DOUBLE_EQ(alive->Position.x, 50.0);
    for (int s : {0, 2}) {
        GameObject* fresh = SlotObject(s);
        ASSERT_NE(fresh, nullptr);
        EXPECT_NE(fresh, s == 0 ? down : dead);
        EXPECT_GE(fresh->Position.x, 19.0);
        EXPECT_LE(fresh->Position.x, 21.0);
        EXPECT_GE(fresh->Position.y, 6.0);
        EXPECT_LE(fresh->Position.y, 8.0);
        EXPECT_TRUE(PlayerSlots[s].respawned);
        EXPECT_TRUE(P(fresh).Hurt);
    }
    EXPECT_EQ(SlotObject(0)->Position.x, SlotObject(2)->Position.x);  // one spawn point for all
    EndFrames(1);
    EXPECT_EQ(GetObject(downId), nullptr);  // the old object was queued for destruction
    EXPECT_NE(SlotObject(0), nullptr);

    // Outside the levels and the main menu's stage nothing spawns.
    CurrentGameState = GameState::LevelSelect;
    P(alive).Dead = true;
    SpawnPlayers();
    EXPECT_EQ(SlotObject(1), alive);
    CurrentGameState = GameState::MainMenu;
    SpawnPlayers();
    EXPECT_NE(SlotObject(1), alive);
}

TEST_F(PlayerTest, RespawnWithoutCheckpointUsesTheOrigin) {
    CurrentLevelProgress.activeCheckpointId = 777;  // names no live object
    PlayerSlots[0].joined = true;
    PlayerSlots[0].character = CharacterID::None;
    SpawnPlayers();
    GameObject* o = SlotObject(0);
    ASSERT_NE(o, nullptr);
    EXPECT_LE(std::abs(o->Position.x), 1.0);
    EXPECT_GE(o->Position.y, 1.0);
    EXPECT_LE(o->Position.y, 3.0);
}

// A floor under x in [-40, 0] whose top is at y = 0; open air to the right.
struct Ledge {
    Ledge() { Block(-20, 0, 40, 10); }
};

// Walks Samson right off the ledge and presses Jump after airFrames frames
// without ground contact; returns whether the jump started.
bool JumpAfterLeavingLedge(int airFrames) {
    StartPlayerWorld();
    Ledge ledge;
    GameObject* o = JoinAndCreate(0, CharacterID::Samson, -3, 3);
    Hold(InputActions::Right1);
    int frames = 0;
    auto blocking = [&] {
        for (const ContactRecord& c :
             GetComponentData<CollisionTrackerData>(o, ComponentType::CollisionTracker)->Contacts) {
            if (BlocksWith(o->CollisionLayer, c.object->CollisionLayer)) return true;
        }
        return false;
    };
    while (blocking() && frames < 300) {
        RunFrame();
        ++frames;
    }
    Release(InputActions::Right1);
    RunFrames(airFrames);
    Press(InputActions::Jump1);
    RunFrame();
    // The start sound, not Jumping: a jump from a slow fall can reach its apex
    // (and clear Jumping) within the frame it starts.
    const bool jumped = Sounds().Count(soundFX::ActionJumpStart) == 1;
    StopPlayerWorld();
    return jumped;
}

TEST_F(PlayerTest, CoyoteTimeAllowsAJumpJustAfterTheLedge) {
    // The first run without contact starts the 0.1 s grace; the player runs
    // twice a frame, so the grace is over after three frames.
    EXPECT_TRUE(JumpAfterLeavingLedge(0));
    EXPECT_TRUE(JumpAfterLeavingLedge(1));
    EXPECT_TRUE(JumpAfterLeavingLedge(2));
    EXPECT_FALSE(JumpAfterLeavingLedge(3));
    EXPECT_FALSE(JumpAfterLeavingLedge(20));
}

TEST_F(PlayerTest, RiderIsCarriedWithTheMountsFacing) {
    Block(0, 0, 200, 10);
    GameObject* mount = JoinAndCreate(0, CharacterID::Samson, 0, 3);
    GameObject* rider = JoinAndCreate(1, CharacterID::Samson, 0.5, 3, 0);
    const int riderId = rider->Id;
    // The controller of slot 1 holds Up and presses Jump.
    Controllers[0].held[EnumValue(InputActions::Up1)] = true;
    Controllers[0].pressed[EnumValue(InputActions::Jump1)] = true;
    Controllers[0].held[EnumValue(InputActions::Jump1)] = true;
    RunFrame();
    Controllers[0].held[EnumValue(InputActions::Up1)] = false;
    Controllers[0].held[EnumValue(InputActions::Jump1)] = false;
    rider = GetObject(riderId);
    ASSERT_TRUE(P(rider).Riding);
    EXPECT_EQ(P(rider).Mount, mount->Id);
    EXPECT_TRUE(P(mount).Ridden);
    EXPECT_EQ(rider->TextureSlot, Texture::SamsonRide);
    EXPECT_EQ(rider->Layer, Layer::Enemy);  // one layer behind the mount

    // The mount walks right: the rider faces right and sits behind its x.
    // The rider sits down before the mount's layer moves it, so it is
    // checked once the mount stands still.
    Hold(InputActions::Right1);
    RunFrames(20);
    Release(InputActions::Right1);
    RunFrames(30);
    rider = GetObject(riderId);
    EXPECT_LT(rider->Scale.x, 0.0);
    EXPECT_NEAR(rider->Position.x, mount->Position.x + mount->CollisionOffset.x - 1.1, 1e-9);
    EXPECT_NEAR(rider->Position.y, mount->Position.y + mount->CollisionOffset.y + 2.3, 1e-9);
    Hold(InputActions::Left1);
    RunFrame();
    Release(InputActions::Left1);
    RunFrames(30);
    rider = GetObject(riderId);
    EXPECT_GT(rider->Scale.x, 0.0);
    EXPECT_NEAR(rider->Position.x, mount->Position.x + mount->CollisionOffset.x + 1.1, 1e-9);

    // A rider cannot climb onto its own mount's stack from the bottom.
    EXPECT_EQ(RequestRide(mount), nullptr);
}

TEST_F(PlayerTest, RiderOfAKnockedOutMountGetsOffOrTakesFiveHundred) {
    GameObject* mount = nullptr;
    const int riderId = MountedPair(&mount);
    GameObject* rider = GetObject(riderId);
    rider = GetObject(riderId);
    ASSERT_TRUE(P(rider).Riding);

    // With its spot blocked the rider cannot get off and falls with the mount.
    GameObject* ceiling = Block(rider->Position.x, rider->Position.y + 1, 4, 2);
    P(mount).KnockedOut = true;
    RunFrame();
    rider = GetObject(riderId);
    EXPECT_TRUE(P(rider).Riding);
    EXPECT_EQ(H(rider).health, 0);

    // Once the spot is free it gets off, and the fall is fatal.
    DestroyObject(ceiling);
    RunFrame();
    rider = GetObject(riderId);
    EXPECT_FALSE(P(rider).Riding);
    EXPECT_FALSE(P(mount).Ridden);
    // Set on getting off, then cleared as the fatal fall begins in the
    // frame's second run.
    EXPECT_FALSE(P(rider).ExitedRide);
    RunFrame();
    rider = GetObject(riderId);
    EXPECT_EQ(rider->Layer, Layer::Players);
    EXPECT_EQ(StateOf(rider), SamsonState::InstantDeathAnimation);
}

TEST_F(PlayerTest, RiderOfAKnockedOutMountWithRoomGetsOffUnhurt) {
    GameObject* mount = nullptr;
    const int riderId = MountedPair(&mount);
    GameObject* rider = GetObject(riderId);
    P(mount).Dying = true;
    RunFrame();
    rider = GetObject(riderId);
    EXPECT_FALSE(P(rider).Riding);
    EXPECT_TRUE(P(rider).ExitedRide);
    EXPECT_EQ(H(rider).health, 2);
}

TEST_F(PlayerTest, ARespawnOnACameraRailReloadsTheLevelFirst) {
    GameObject* host = MakeObject(0, 0);
    AddComponent(host, ComponentType::KeyframedHost);
    GameObject* node = MakeObject(0, 0);
    static_cast<KeyframedMovementData*>(AddComponent(node, ComponentType::KeyframedMovement)->data)->Host = host->Id;
    MainCamera().Locked = true;
    MainCamera().NodeId = node->Id;
    CurrentLevelProgress.levelName = "no such rail level";
    PlayerSlots[0].joined = true;
    PlayerSlots[0].character = CharacterID::None;

    ErrorCapture cap;
    GameRespawnPlayers();  // the first spawn after a state change never reloads
    EXPECT_EQ(cap.Count("Could not locate file."), 0);
    EXPECT_NE(GetObject(node->Id), nullptr);
    PlayerOf(SlotObject(0))->Dead = true;
    GameRespawnPlayers();
    EXPECT_EQ(cap.Count("Could not locate file."), 1);
    EXPECT_EQ(RespawnCount, 2);
    ASSERT_NE(SlotObject(0), nullptr);  // created again in the fresh world
    EXPECT_FALSE(PlayerOf(SlotObject(0))->Dead);
}

TEST_F(PlayerTest, DefaultPlayerStepsItsVelocityPerFrame) {
    // In open air, so that no contact changes the velocity.
    GameObject* o = JoinAndCreate(0, CharacterID::None, 0, 50);
    Hold(InputActions::Right1);
    RunFrame();
    EXPECT_NEAR(PhysicsOf(o).Velocity.x, 2.0 * 2, 1e-9);  // one step in each of the frame's two runs
    Hold(InputActions::Run1);
    RunFrames(10);
    EXPECT_NEAR(PhysicsOf(o).Velocity.x, 2.0 * 2 + 4.0 * 3, 1e-9);  // stops once past 15
    Release(InputActions::Right1);
    Release(InputActions::Run1);
    P(o).OnGround = true;
    const double vy = PhysicsOf(o).Velocity.y;
    Press(InputActions::Jump1);
    RunFrame();
    EXPECT_TRUE(P(o).Jumping);
    EXPECT_FALSE(P(o).OnGround);
    EXPECT_NEAR(PhysicsOf(o).Velocity.y - vy, 2 * (8.0 - 100.0 * kTestFrame), 1e-4);  // boosted and pulled in both runs

    ErrorCapture cap;
    RemoveComponent(o, ComponentType::Physics, 1);
    RunFrame();
    EXPECT_TRUE(cap.Has("This player object does not have all the required components.", "src\\DefaultPlayer", 41));
}

// Counts the owner updates the passes make for one object, by kind.
GameObject* countedObject = nullptr;
int kindUpdates[EnumValue(ComponentType::Last)];
bool CountUpdates(ComponentRecord& record, ComponentPassContext& context, bool*) {
    if (context.object == countedObject) ++kindUpdates[EnumValue(record.type)];
    return false;
}

TEST_F(PlayerTest, EachKindOfASlotPlayerUpdatesTwiceAFrame) {
    Block(0, 0, 100, 10);
    GameObject* o = JoinAndCreate(0, CharacterID::Samson, 0, 3);
    countedObject = o;
    std::fill(std::begin(kindUpdates), std::end(kindUpdates), 0);
    ComponentUpdateProbeHook = CountUpdates;
    RunFrame();
    // The early pass and the layer pass each run every kind.
    for (ComponentType kind : {ComponentType::Player, ComponentType::Force, ComponentType::CollisionTracker,
                               ComponentType::Physics, ComponentType::FramesChanger}) {
        EXPECT_EQ(kindUpdates[EnumValue(kind)], 2) << EnumSpellingOf("ComponentType", EnumValue(kind));
    }
    // A travelling player flies on its own: no forces, no physics.
    GameObject* lead = JoinAndCreate(1, CharacterID::None, 40, 3);
    P(o).Travelling = true;
    P(o).TravelTarget = lead->Id;
    std::fill(std::begin(kindUpdates), std::end(kindUpdates), 0);
    RunFrame();
    ComponentUpdateProbeHook = nullptr;
    EXPECT_EQ(kindUpdates[EnumValue(ComponentType::Force)], 0);
    EXPECT_EQ(kindUpdates[EnumValue(ComponentType::Physics)], 0);
    EXPECT_EQ(kindUpdates[EnumValue(ComponentType::FramesChanger)], 2);
}

// Off-screen rules ------------------------------------------------------------

class OffscreenTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        ResetOffscreenWarning();
    }
    // The main camera sees x in [-10, 10], y in [-10, 10].
    static void Camera(OffscreenHandlingType policy) {
        SetupCameras(CameraType::None, policy, false);
        Vec2d* v = MainCamera().ViewCorners;
        v[0] = {-10, 10};
        v[1] = {10, 10};
        v[2] = {10, -10};
        v[3] = {-10, -10};
    }
    static GameObject* PlayerAt(int slot, double x, double y) {
        PlayerSlots[slot].joined = true;
        PlayerSlots[slot].character = CharacterID::None;
        PlayerSlots[slot].device = kUnassignedDevice;
        GameObject* o = CreatePlayer(slot, x, y);
        return o;
    }
};

TEST_F(OffscreenTest, InstantKillCameraRespectsInvulnerability) {
    Camera(OffscreenHandlingType::InstantKill);
    GameObject* inside = PlayerAt(0, 0, 0);
    GameObject* outside = PlayerAt(1, 40, 0);
    GameObject* shielded = PlayerAt(2, -40, 0);
    // Touching the view edge from outside counts as off screen.
    GameObject* touching = PlayerAt(3, 10 + outside->CollisionSize.x / 2, -outside->CollisionOffset.y);
    H(shielded).invulnerable = true;
    for (GameObject* o : {inside, outside, shielded, touching}) HandleOffscreen(o);
    EXPECT_EQ(H(inside).health, 2);
    EXPECT_EQ(H(outside).health, 0);
    EXPECT_EQ(H(outside).lastChange, -500);
    EXPECT_EQ(H(touching).health, 0);
    EXPECT_EQ(H(shielded).health, 2);
    EXPECT_TRUE(P(shielded).HitLatch);
    // Latched this frame: a second source does nothing more.
    H(outside).lastChange = 0;
    HandleOffscreen(outside);
    EXPECT_EQ(H(outside).lastChange, 0);
}

TEST_F(OffscreenTest, TeleportNeverSendsTheLeadAndNeverToADownedLead) {
    Camera(OffscreenHandlingType::TeleportToLeadPlayer);
    GameObject* lead = PlayerAt(0, 30, 0);  // even off screen the lead stays
    GameObject* behind = PlayerAt(1, -40, 0);
    MainCamera().LeadPlayerId = lead->Id;
    HandleOffscreen(lead);
    EXPECT_FALSE(P(lead).Travelling);
    P(lead).Dying = true;
    HandleOffscreen(behind);
    EXPECT_FALSE(P(behind).Travelling);
    P(lead).Dying = false;
    HandleOffscreen(behind);
    EXPECT_TRUE(P(behind).Travelling);
    EXPECT_EQ(P(behind).TravelTarget, lead->Id);
}

TEST_F(OffscreenTest, TravellerFliesThroughWallsUntilItReachesAFreeSpot) {
    GameObject* lead = PlayerAt(0, 30, 0);
    GameObject* traveller = PlayerAt(1, -30, 0);
    Block(0, 50, 2, 100);  // a wall between them
    P(traveller).Travelling = true;
    P(traveller).TravelTarget = lead->Id;
    PhysicsOf(lead).Velocity = {};
    double lastX = traveller->Position.x;
    int frames = 0;
    while (P(traveller).Travelling && frames < 600) {
        RunFrame();
        lead->Position = {30, 0};  // the lead hovers in place
        EXPECT_GE(traveller->Position.x, lastX);
        lastX = traveller->Position.x;
        ++frames;
    }
    EXPECT_FALSE(P(traveller).Travelling);
    EXPECT_NEAR(traveller->Position.x, 30.0, 4.0);
    EXPECT_NEAR(traveller->Position.y, 2.0, 4.0);
    EXPECT_EQ(traveller->Rotation, 0.0);
    EXPECT_GT(frames, 30);
}

TEST_F(OffscreenTest, UnknownPolicyReports) {
    Camera(OffscreenHandlingType::None);
    MainCamera().OffscreenHandling = OffscreenHandlingType::Last;
    GameObject* o = PlayerAt(0, 40, 0);
    ErrorCapture cap;
    HandleOffscreen(o);
    EXPECT_TRUE(cap.Has("Did not account for this offscreen handler.", "src\\Offscreen", 208));
}

TEST_F(OffscreenTest, FlameWarningFramesTheScreenAndStartsTheRailAfterTwoSeconds) {
    Camera(OffscreenHandlingType::InstantKill);
    static int resumed = 0;
    resumed = 0;
    PlayerCalls().resumeKeyframedHost = [](GameObject*) { ++resumed; };
    GameObject* node = MakeObject(0, 0);
    SetMainCameraNode(node);
    FrameDelta = 0.5f;
    UpdateOffscreenWarning();
    ASSERT_TRUE(OffscreenWarning.created);
    GameObject* left = GetObject(OffscreenWarning.flameIds[0]);
    GameObject* bottom = GetObject(OffscreenWarning.flameIds[3]);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->Layer, Layer::OutsideOfFrameBufferObject3);
    EXPECT_TRUE(left->Ghost);
    const double w = 2.0 * GameSettings.aspectRatio;
    const double h = std::cos(0.5 * 3.14159265358979 / 2.0) - 1.0;
    EXPECT_NEAR(left->Position.x, -w / 2.0 - h / 16.0, 1e-6);
    EXPECT_NEAR(left->Scale.x, 2.0 - h / 4.0, 1e-6);
    EXPECT_NEAR(bottom->Position.y, -1.0 - h / 16.0, 1e-6);
    EXPECT_NEAR(bottom->Rotation, 3.14159265358979 / 2.0, 1e-9);
    UpdateOffscreenWarning();
    UpdateOffscreenWarning();
    UpdateOffscreenWarning();  // 2.0 s: not yet past the warning
    EXPECT_EQ(resumed, 0);
    UpdateOffscreenWarning();  // 2.5 s, phase a = 2.5
    EXPECT_EQ(resumed, 1);
    const double h2 = std::cos(0.5 * 3.14159265358979 / 2.0) - 1.0;
    EXPECT_NEAR(left->Position.x, 0.125 - w / 2.0 + h2 / 16.0, 1e-6);
}

}  // namespace
