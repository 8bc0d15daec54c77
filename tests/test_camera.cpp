// Camera behaviours, camera nodes and the view corners, without a display:
// players are plain objects handed to the cameras through their call table.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "main/GameSubsystems.h"
#include "render/Camera.h"
#include "ErrorCapture.h"
#include "physics/KeyFrameComponent.h"
#include "objects/Object.h"
#include "objects/ObjectHooks.h"
#include "physics/SimpleCollision.h"
#include "core/System.h"

namespace {

std::vector<int> PlayerIds;

// Slots are numbered in the order players were added. A slot past the end of the list answers -1,
// which stands for no player, so the cameras can ask about more slots than a test fills.
int TestPlayerId(int slot) { return slot < static_cast<int>(PlayerIds.size()) ? PlayerIds[slot] : -1; }
bool AlwaysActive(const GameObject*) { return true; }

GameObject* PathNode = nullptr;
// Stands in for the keyframe placement. It accepts just the node a test stored in PathNode and
// puts it at a fixed point; false for another node means it has no path.
bool PlaceOnTestPath(GameObject* node, GameObject*) {
    if (node != PathNode) return false;
    node->Position = {40.0, 7.0};
    node->Moved = true;
    return true;
}

class CameraTest : public ::testing::Test {
protected:
    // Some tests call this again inside a loop to get a fresh world per case, so it must set each
    // global it relies on rather than count on a first run.
    void SetUp() override {
        GameSettings.aspectRatio = 4.0f / 3.0f;
        FrameDelta = 1.0f / 60.0f;
        PlayerIds.clear();
        PathNode = nullptr;
        CameraCalls().playerObjectId = TestPlayerId;
        CameraCalls().playerIsActive = AlwaysActive;
        CameraCalls().placeNodeOnPath = PlaceOnTestPath;
        // The lead player is the one nearest this point. Starting at the origin makes the lead
        // predictable: of players at x 0 and x 40, the first leads.
        CameraFarPoint = {0.0, 0.0};
        InstallCameraObjectHooks();
        // Smoothing is off here, so one update puts the camera right on its computed place and
        // tests can compare after a single call.
        SetupCameras(CameraType::PlayerScreenStretch, OffscreenHandlingType::None, false);
    }
    void TearDown() override {
        // Objects are released first, while the call tables and hooks are still installed; those
        // are put back afterwards so that later tests start from the defaults. Tests never free
        // the objects they create, except where destroying one is the point.
        ReleaseAllObjects();
        ResetCameraCalls();
        ResetObjectHooks();
    }

    static GameObject* MakeObject(double x, double y, double size = 1.0, Texture texture = Texture::DebugGround,
                                  Layer layer = Layer::Players) {
        return CreateObject(texture, layer, 0, CollisionType::Rectangle, false, 0, CollisionLayer::Not_Specified, x, y,
                            size, size, 1, 1, 1, 1, 0.0);
    }
    static GameObject* AddPlayer(double x, double y) {
        GameObject* player = MakeObject(x, y);
        PlayerIds.push_back(player->Id);
        return player;
    }
    // Builds a camera node. Red and alpha are instructions rather than looks: red 0 locks the
    // camera to the node, and alpha is its priority over the node already in charge. The size sets
    // the zoom, as 2 divided by the height.
    static GameObject* MakeNode(double x, double y, double size, float red, float alpha, double rotation = 0.0) {
        GameObject* node = MakeObject(x, y, size, Texture::DebugCamera, Layer::NormalLayerFront);
        node->Color = {red, 1.0f, 1.0f, alpha};
        node->Rotation = rotation;
        // Rotation was written after the object was created, so the transform has to be refreshed
        // before anything tests the node for overlap.
        RefreshTransform(node, false);
        return node;
    }
};

// The camera aims at the middle of the players, held within 15 units of the lead, and then sits 2
// units higher. For players at (0, 0) and (6, 4) the middle is (3, 2), which gives (3, 4).
TEST_F(CameraTest, StretchFollowsThePlayers) {
    struct Case {
        const char* name;
        std::vector<Vec2d> players;
        Vec2d position;
        double zoom;
    };
    const Case cases[] = {
        {"one player", {{10, 0}}, {10, 2}, 1.0 / 13.0},
        {"two players close", {{0, 0}, {6, 4}}, {3, 4}, 1.0 / 13.0},
        {"two players 40 apart: clamped 15 from the lead", {{0, 0}, {40, 0}}, {15, 2}, 0.05},
        {"far apart vertically", {{0, 0}, {0, -50}}, {0, -15 + 2}, 0.05},
    };
    for (const Case& c : cases) {
        // The framework has already run SetUp once, and runs TearDown once more after the loop, so
        // both have to bear being repeated.
        SetUp();
        for (const Vec2d& p : c.players) AddPlayer(p.x, p.y);
        Camera& main = MainCamera();
        UpdateCamera(main);
        EXPECT_NEAR(main.Position.x, c.position.x, 1e-9) << c.name;
        EXPECT_NEAR(main.Position.y, c.position.y, 1e-9) << c.name;
        EXPECT_NEAR(main.Zoom.x, c.zoom, 1e-12) << c.name;
        EXPECT_NEAR(main.Zoom.y, c.zoom, 1e-12) << c.name;
        EXPECT_TRUE(main.MatrixDirty) << c.name;
        TearDown();
    }
}

// With nobody to follow, the update must not fall back to the origin or a default zoom; position
// and zoom stay as they were set by hand.
TEST_F(CameraTest, WithoutPlayersTheCameraKeepsItsState) {
    Camera& main = MainCamera();
    main.Position = {3, 4};
    main.Zoom = {0.5, 0.5};
    UpdateCamera(main);
    EXPECT_DOUBLE_EQ(main.Position.x, 3);
    EXPECT_DOUBLE_EQ(main.Position.y, 4);
    EXPECT_DOUBLE_EQ(main.Zoom.x, 0.5);

    // An inactive player counts as none.
    AddPlayer(10, 0);
    CameraCalls().playerIsActive = [](const GameObject*) { return false; };
    UpdateCamera(main);
    EXPECT_DOUBLE_EQ(main.Position.x, 3);
}

TEST_F(CameraTest, LeadPlayerIsTheOneClosestToTheFarPoint) {
    GameObject* left = AddPlayer(-5, 0);
    GameObject* right = AddPlayer(5, 0);
    UpdateCamera(MainCamera());
    EXPECT_EQ(MainCamera().LeadPlayerId, left->Id);  // tie at the origin: the first one

    // A node seen by a camera that is not on a rail only turns the level's direction.
    SetupCameras(CameraType::PlayerScreenStretch, OffscreenHandlingType::None, false);
    GameObject* node = MakeNode(0, 0, 1, 1.0f, 1.0f, 0.0);
    HandleCameraNode(node);
    // The far point lies 10000 units along the node's direction. From there the right player is
    // 9995 away and the left one 10005, so the lead changes over.
    EXPECT_NEAR(CameraFarPoint.x, 10000.0, 1e-3);
    EXPECT_NEAR(CameraFarPoint.y, 0.0, 1e-3);
    UpdateCamera(MainCamera());
    EXPECT_EQ(MainCamera().LeadPlayerId, right->Id);
    EXPECT_EQ(MainCamera().NodeId, -1);
}

// A side camera sits at its own base offset plus the main position times its factor: Foreground1
// gets x 100000 + 100 * 1.15 = 100115. Foreground zoom is scaled too, 0.2 * 1.15 = 0.23, while
// background cameras stay at their starting 0.1.
TEST_F(CameraTest, ParallaxCamerasScaleTheMainCamera) {
    Camera& main = MainCamera();
    main.Position = {100, 50};
    main.Zoom = {0.2, 0.2};
    main.Rotation = 0.25;
    struct Case {
        CameraLayer layer;
        float factor;
        double base;
        bool zooms;
    };
    const Case cases[] = {
        {CameraLayer::Foreground1, 1.15f, 100000, true},  {CameraLayer::Foreground2, 1.08f, 200000, true},
        {CameraLayer::Foreground3, 1.03f, 300000, true},  {CameraLayer::Background1, 0.15f, -100000, false},
        {CameraLayer::Background2, 0.08f, -200000, false}, {CameraLayer::Background3, 0.03f, -300000, false},
    };
    for (const Case& c : cases) {
        Camera& camera = Cameras[EnumValue(c.layer)];
        EXPECT_EQ(camera.Type, CameraType::ParalaxScrolling);
        UpdateCamera(camera);
        // The factor is a float widened to double, as in the camera's own sum. A double literal
        // 1.15 differs from 1.15f by more than the exact comparison allows.
        const double factor = static_cast<double>(c.factor);
        EXPECT_DOUBLE_EQ(camera.Position.x, c.base + 100 * factor) << EnumValue(c.layer);
        EXPECT_DOUBLE_EQ(camera.Position.y, c.base + 50 * factor) << EnumValue(c.layer);
        EXPECT_DOUBLE_EQ(camera.Zoom.x, c.zooms ? 0.2 * factor : 0.1) << EnumValue(c.layer);
        EXPECT_DOUBLE_EQ(camera.Rotation, 0.25);
    }
}

TEST_F(CameraTest, ForegroundCamerasLagAFrameBackgroundCamerasDoNot) {
    AddPlayer(10, 0);
    UpdateAllCameras();
    const double factorF = static_cast<double>(1.15f);
    const double factorB = static_cast<double>(0.15f);
    EXPECT_DOUBLE_EQ(Cameras[EnumValue(CameraLayer::Foreground1)].Position.x, 100000.0);
    EXPECT_DOUBLE_EQ(Cameras[EnumValue(CameraLayer::Background1)].Position.x, -100000.0 + 10 * factorB);
    UpdateAllCameras();
    EXPECT_DOUBLE_EQ(Cameras[EnumValue(CameraLayer::Foreground1)].Position.x, 100000.0 + 10 * factorF);
    // A full update also rebuilds the matrices, which clears the flag. A lone UpdateCamera leaves
    // it set, as the stretch test expects.
    for (const Camera& camera : Cameras) EXPECT_FALSE(camera.MatrixDirty);
}

// A null camera means the layer is not seen through any of them, as for Hud5. The edges of the
// ranges matter most here: HudLast already belongs to the main camera, in spite of its name.
TEST_F(CameraTest, LayersMapToTheirCameras) {
    EXPECT_EQ(CameraOfLayer(Layer::OutsideOfFrameBufferObjectFirst), nullptr);
    EXPECT_EQ(CameraOfLayer(Layer::None), nullptr);
    EXPECT_EQ(CameraOfLayer(Layer::Hud5), nullptr);
    EXPECT_EQ(CameraOfLayer(Layer::HudLast), &MainCamera());
    EXPECT_EQ(CameraOfLayer(Layer::Foreground2), &Cameras[EnumValue(CameraLayer::Foreground2)]);
    EXPECT_EQ(CameraOfLayer(Layer::DebugButtons), &MainCamera());
    EXPECT_EQ(CameraOfLayer(Layer::Players), &MainCamera());
    EXPECT_EQ(CameraOfLayer(Layer::NormalLayerBack6), &MainCamera());
    EXPECT_EQ(CameraOfLayer(Layer::Background3), &Cameras[EnumValue(CameraLayer::Background3)]);
    EXPECT_EQ(CameraOfLayer(Layer::Last), nullptr);
    EXPECT_EQ(Cameras[0].Type, CameraType::None);
}

TEST_F(CameraTest, ViewCornersAndScreenToWorld) {
    Camera& main = MainCamera();
    main.Position = {10, 2};
    main.Zoom = {1.0 / 13.0, 1.0 / 13.0};
    RebuildCameraMatrix(main);
    const double a = 4.0f / 3.0f;
    // Corners run top left, top right, bottom right, bottom left. Half the view's height is 1 /
    // zoom = 13 and half its width is that times the aspect ratio, so around y 2 the view reaches
    // from -11 to 15.
    const Vec2d view[4] = {{10 - 13 * a, 15}, {10 + 13 * a, 15}, {10 + 13 * a, -11}, {10 - 13 * a, -11}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(main.ViewCorners[i].x, view[i].x, 1e-4) << i;
        EXPECT_NEAR(main.ViewCorners[i].y, view[i].y, 1e-4) << i;
        // The extended corners are the view pushed out 1.8 times from the camera's centre, not
        // from the world's origin: the top edge is 2 + 13 * 1.8 = 25.4.
        EXPECT_NEAR(main.ExtendedViewCorners[i].x, 10 + (view[i].x - 10) * 1.8, 1e-4) << i;
        EXPECT_NEAR(main.ExtendedViewCorners[i].y, 2 + (view[i].y - 2) * 1.8, 1e-4) << i;
    }
    const Vec2d centre = ScreenToWorld(main, 0, 0);
    EXPECT_NEAR(centre.x, 10, 1e-5);
    EXPECT_NEAR(centre.y, 2, 1e-5);
    // Screen coordinates run from -1 to 1 in height and from minus to plus the aspect ratio in
    // width, so (a, 1) is the top right corner.
    const Vec2d corner = ScreenToWorld(main, a, 1);
    EXPECT_NEAR(corner.x, view[1].x, 1e-4);
    EXPECT_NEAR(corner.y, view[1].y, 1e-4);

    // A quarter turn: the screen's right edge looks down the world's y axis.
    main.Position = {0, 0};
    main.Zoom = {0.1, 0.1};
    main.Rotation = std::acos(0.0);
    RebuildCameraMatrix(main);
    const Vec2d right = ScreenToWorld(main, 1, 0);
    EXPECT_NEAR(right.x, 0, 1e-4);
    EXPECT_NEAR(right.y, 10, 1e-4);
}

// A zoom of 0 gives a matrix that can't be inverted. The rebuild reports it and keeps the last
// good corners, yet still clears the dirty flag, so the same failure is not retried until
// something marks the camera again.
TEST_F(CameraTest, ZeroZoomKeepsThePreviousCorners) {
    Camera& main = MainCamera();
    RebuildCameraMatrix(main);
    const Vec2d before = main.ViewCorners[2];
    main.Zoom = {0, 0};
    ErrorCapture capture;
    RebuildCameraMatrix(main);
    EXPECT_TRUE(capture.Has("Determinant was 0!", "src\\Matrix", 402));
    EXPECT_DOUBLE_EQ(main.ViewCorners[2].x, before.x);
    EXPECT_FALSE(main.MatrixDirty);
}

// IsOnScreen goes by the extended corners and TouchesCameraView by the plain ones, so the object
// at x 20 passes the first and fails the second. The Hud2 object passes both at x 30, since no
// camera view limits it.
TEST_F(CameraTest, OnScreenQuestionsUseTheLayersCamera) {
    RebuildCameraMatrix(MainCamera());  // view x within +-13.3, extended +-24
    GameObject* near = MakeObject(20, 0, 1, Texture::DebugGround, Layer::Enemy);
    GameObject* far = MakeObject(30, 0, 1, Texture::DebugGround, Layer::Enemy);
    GameObject* hud = MakeObject(30, 0, 1, Texture::DebugGround, Layer::Hud2);
    EXPECT_TRUE(IsOnScreen(near));
    EXPECT_FALSE(IsOnScreen(far));
    EXPECT_TRUE(IsOnScreen(hud));
    // The fixture does not install an overlap test, so it is supplied here before the first
    // TouchesCameraView call.
    ObjectCalls().rectanglesOverlap = RectOverlap;
    GameObject* inside = MakeObject(12, 0, 1, Texture::DebugGround, Layer::Enemy);
    EXPECT_TRUE(TouchesCameraView(inside));
    EXPECT_FALSE(TouchesCameraView(near));
    EXPECT_TRUE(TouchesCameraView(hud));
}

TEST_F(CameraTest, FollowTargetAndUnknownTypes) {
    SetupCameras(CameraType::FollowTarget, OffscreenHandlingType::None, false);
    ErrorCapture capture;
    UpdateCamera(MainCamera());
    EXPECT_TRUE(capture.Has("There is no current Target.", "src\\Camera", 323));
    GameObject* target = MakeObject(7, 8);
    MainCamera().TargetId = target->Id;
    UpdateCamera(MainCamera());
    // A followed target is matched exactly, without the lift of 2 that player stretching adds.
    EXPECT_DOUBLE_EQ(MainCamera().Position.x, 7);
    EXPECT_DOUBLE_EQ(MainCamera().Position.y, 8);

    MainCamera().Type = CameraType::Last;
    UpdateCamera(MainCamera());
    EXPECT_TRUE(capture.Has("Did not account for this camera type.", "src\\Camera", 533));
}

// Setup must wipe what a node or an earlier level left behind. Smoothing and offscreen handling
// are given to the main camera alone; the side cameras go back to their own bases and to None.
TEST_F(CameraTest, SetupResetsEveryCamera) {
    MainCamera().Rotation = 0.7;  // left by a locked node of the previous level
    MainCamera().Locked = true;
    SetupCameras(CameraType::ManualCameraTranslation, OffscreenHandlingType::InstantKill, true);
    const Camera& main = MainCamera();
    EXPECT_EQ(main.Type, CameraType::ManualCameraTranslation);
    EXPECT_EQ(main.OffscreenHandling, OffscreenHandlingType::InstantKill);
    EXPECT_TRUE(main.Smooth);
    EXPECT_FALSE(main.Locked);
    EXPECT_DOUBLE_EQ(main.Rotation, 0.0);
    EXPECT_EQ(main.NodeId, -1);
    EXPECT_DOUBLE_EQ(main.TargetZoom.x, 0.1);
    const Camera& back = Cameras[EnumValue(CameraLayer::Background2)];
    EXPECT_EQ(back.OffscreenHandling, OffscreenHandlingType::None);
    EXPECT_FALSE(back.Smooth);
    EXPECT_DOUBLE_EQ(back.Position.x, -200000);
    EXPECT_DOUBLE_EQ(back.Zoom.y, 0.1);
}

// A smooth camera first moves towards the stored targets and then computes new ones, so it runs
// one update behind. Each update covers 4 * FrameDelta of the remaining way: at 0.05 s that is
// 0.2, taking x from 0 to 2.
TEST_F(CameraTest, SmoothMainCameraChasesLastFramesTargets) {
    SetupCameras(CameraType::PlayerScreenStretch, OffscreenHandlingType::None, true);
    Camera& main = MainCamera();
    AddPlayer(10, 0);
    FrameDelta = 0.05f;
    UpdateCamera(main);  // targets set; the position moves on the next update
    EXPECT_DOUBLE_EQ(main.Position.x, 0);
    EXPECT_DOUBLE_EQ(main.TargetPosition.x, 10);
    EXPECT_DOUBLE_EQ(main.TargetPosition.y, 2);
    EXPECT_DOUBLE_EQ(main.TargetZoom.x, 1.0 / 13.0);
    UpdateCamera(main);
    const double share = 4.0 * static_cast<double>(0.05f);
    EXPECT_NEAR(main.Position.x, 10 * share, 1e-9);
    EXPECT_NEAR(main.Zoom.x, 0.1 + (1.0 / 13.0 - 0.1) * share, 1e-9);
    // A very long frame lands on the target instead of overshooting it.
    FrameDelta = 2.0f;
    UpdateCamera(main);
    EXPECT_DOUBLE_EQ(main.Position.x, 10);
    EXPECT_DOUBLE_EQ(main.Position.y, 2);
    // The side cameras never smooth.
    EXPECT_FALSE(Cameras[EnumValue(CameraLayer::Foreground1)].Smooth);
}

// --- Camera nodes on a rail ---

class CameraNodeTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        SetupCameras(CameraType::ManualCameraTranslation, OffscreenHandlingType::None, false);
        // A node may take over when it is in the view, and that is judged from the corners, which
        // must exist before a test hands over its first node.
        RebuildCameraMatrix(MainCamera());
    }
};

TEST_F(CameraNodeTest, HigherAlphaWinsEqualAlphaReplaces) {
    struct Case {
        float firstAlpha, secondAlpha;
        bool secondWins;
    };
    // Equal alpha lets the newcomer win, so of two equal nodes the one handled last is in charge.
    const Case cases[] = {{0.8f, 0.5f, false}, {0.5f, 0.8f, true}, {0.6f, 0.6f, true}};
    for (const Case& c : cases) {
        SetUp();
        GameObject* first = MakeNode(0, 0, 4, 1.0f, c.firstAlpha);
        GameObject* second = MakeNode(1, 0, 4, 1.0f, c.secondAlpha);
        HandleCameraNode(first);
        HandleCameraNode(second);
        EXPECT_EQ(MainCamera().NodeId, c.secondWins ? second->Id : first->Id)
            << c.firstAlpha << " then " << c.secondAlpha;
        TearDown();
    }
}

// Without a lead player the node has to be in the view, which reaches about 13.3 to each side, so
// x 100 is refused. Once there is a lead, touching that player is what counts and being in view no
// longer helps.
TEST_F(CameraNodeTest, TakeOverNeedsTheLeadPlayerOrTheView) {
    GameObject* outside = MakeNode(100, 0, 4, 1.0f, 1.0f);
    HandleCameraNode(outside);
    EXPECT_EQ(MainCamera().NodeId, -1);

    GameObject* player = AddPlayer(50, 0);
    // The lead is chosen during an update, so one has to run between adding the player and
    // handling the next node.
    UpdateCamera(MainCamera());
    ASSERT_EQ(MainCamera().LeadPlayerId, player->Id);
    GameObject* inView = MakeNode(0, 0, 4, 1.0f, 1.0f);
    HandleCameraNode(inView);  // in the view, but the lead player does not touch it
    EXPECT_EQ(MainCamera().NodeId, -1);
    GameObject* underPlayer = MakeNode(50, 0, 4, 1.0f, 1.0f);
    HandleCameraNode(underPlayer);
    EXPECT_EQ(MainCamera().NodeId, underPlayer->Id);
}

// Locking copies the node's rotation at once, but position and zoom follow in the next update. A
// later node with red 1 lifts the lock and turns the camera back to 0, even though that node is
// itself rotated by 0.5.
TEST_F(CameraNodeTest, RedZeroLocksOntoTheNode) {
    GameObject* node = MakeNode(3, 4, 8, 0.0f, 1.0f, 0.5);
    HandleCameraNode(node);
    Camera& main = MainCamera();
    EXPECT_TRUE(main.Locked);
    EXPECT_DOUBLE_EQ(main.Rotation, 0.5);
    UpdateCamera(main);  // locked: works without any player
    EXPECT_DOUBLE_EQ(main.Position.x, 3);
    EXPECT_DOUBLE_EQ(main.Position.y, 4);
    EXPECT_DOUBLE_EQ(main.Zoom.x, 2.0 / 8.0);

    GameObject* unlocking = MakeNode(3, 4, 8, 1.0f, 1.0f, 0.5);
    HandleCameraNode(unlocking);
    EXPECT_FALSE(main.Locked);
    EXPECT_DOUBLE_EQ(main.Rotation, 0.0);
}

// The lead player is projected onto the line through the node along its direction. A player at
// (20, -3) and a node at height 5 give (20, 5), with no lift added, and the zoom is 2 / 4 = 0.5.
TEST_F(CameraNodeTest, RailKeepsTheNodesHeightAndTheLeadPlayersPlace) {
    GameObject* node = MakeNode(0, 5, 4, 1.0f, 1.0f, 0.0);  // level runs along +x
    HandleCameraNode(node);
    ASSERT_EQ(MainCamera().NodeId, node->Id);
    AddPlayer(20, -3);
    UpdateCamera(MainCamera());
    EXPECT_NEAR(MainCamera().Position.x, 20, 0.01);
    EXPECT_NEAR(MainCamera().Position.y, 5, 0.01);
    EXPECT_DOUBLE_EQ(MainCamera().Zoom.x, 0.5);
}

// The camera keeps the node's id, not a pointer, and looks it up again on update. When the lookup
// finds nothing it uses player stretching, hence the familiar lift to y 2.
TEST_F(CameraNodeTest, NodeThatIsGoneFallsBackToStretching) {
    GameObject* node = MakeNode(0, 0, 4, 1.0f, 1.0f);
    HandleCameraNode(node);
    DestroyObject(node);
    AddPlayer(10, 0);
    UpdateCamera(MainCamera());
    EXPECT_DOUBLE_EQ(MainCamera().Position.x, 10);
    EXPECT_DOUBLE_EQ(MainCamera().Position.y, 2);
}

// Syncing places the node on its path, locks the camera and rebuilds the matrix in the same call,
// so the corners are right before any update runs. If the placement answers false, the camera is
// left unlocked.
TEST_F(CameraNodeTest, SyncToPathLocksOntoTheNodeAtOnce) {
    GameObject* other = MakeNode(0, 0, 4, 1.0f, 1.0f);
    SetMainCameraNode(other);
    SyncMainCameraToPath(nullptr);  // no path on this node: nothing happens
    EXPECT_FALSE(MainCamera().Locked);

    PathNode = MakeNode(0, 0, 4, 1.0f, 1.0f);
    SetMainCameraNode(PathNode);
    SyncMainCameraToPath(nullptr);
    const Camera& main = MainCamera();
    EXPECT_TRUE(main.Locked);
    EXPECT_DOUBLE_EQ(main.Position.x, 40);
    EXPECT_DOUBLE_EQ(main.Position.y, 7);
    EXPECT_FALSE(main.MatrixDirty);
    EXPECT_NEAR(main.ViewCorners[0].y, 7 + 2.0, 1e-4);  // zoom 2 / 4
}

TEST_F(CameraNodeTest, SyncToARealPathStartsTheHostsClock) {
    // Resetting the table also drops the two player callbacks, so they are put back straight after
    // it.
    ResetCameraCalls();  // the keyframe module's placement
    CameraCalls().playerObjectId = TestPlayerId;
    CameraCalls().playerIsActive = AlwaysActive;
    GameObject* host = MakeObject(0, 0, 1, Texture::DebugGround, Layer::NormalLayerBack);
    AddComponent(host, ComponentType::KeyframedHost);
    GameObject* node = MakeNode(0, 0, 4, 0.5f, 1.0f);
    AddComponent(node, ComponentType::KeyframedMovement);
    auto* movement = GetComponentData<KeyframedMovementData>(node, ComponentType::KeyframedMovement);
    // The movement finds its host by id, and the host holds the clock that the keyframes are read
    // against.
    movement->Host = host->Id;
    movement->Self = node->Id;
    for (double time : {0.0, 10.0}) {
        Keyframe key;
        key.Type = KeyframeMovementType::None;
        key.Time = time;
        key.Object = MakeSnapshot();
        key.Object->TextureSlot = Texture::DebugCamera;
        // The path runs from x 0 at time 0 to x 100 at time 10, at a constant height of 6.
        key.Object->Position = {time * 10.0, 6.0};
        key.Object->Scale = {4.0, 4.0};
        key.Object->Color = {0.5f, 1.0f, 1.0f, 1.0f};
        movement->Keyframes.push_back(std::move(key));
    }
    SetMainCameraNode(node);
    SyncMainCameraToPath(nullptr);
    const Camera& main = MainCamera();
    // The sync leaves the host's clock at 0.01 rather than at 0. The camera is then compared with
    // the node itself, so the test does not depend on how the keyframes are blended.
    EXPECT_DOUBLE_EQ(GetComponentData<KeyframedHostData>(host, ComponentType::KeyframedHost)->CurrentTime, 0.01);
    EXPECT_TRUE(main.Locked);
    EXPECT_DOUBLE_EQ(main.Position.x, node->Position.x);
    EXPECT_DOUBLE_EQ(main.Position.y, node->Position.y);
    EXPECT_FALSE(main.MatrixDirty);
}

}  // namespace
