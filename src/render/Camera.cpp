/*
 * Keeps one camera for each camera layer and maps drawing layers onto them. SetupCameras starts a
 * level; after that UpdateAllCameras moves each camera according to its type and rebuilds the
 * matrix and the visible corners of those marked dirty. The main camera frames the players or
 * obeys a camera node in the level, and the parallax cameras derive their place from it. Movement
 * code writes through SetPosition and SetZoom, so that a smooth camera gets new targets and glides
 * to them. Players and paths are reached through a replaceable call table.
 */
#include "render/Camera.h"

#include <array>
#include <cmath>

#include "objects/Component.h"
#include "base/ErrorLog.h"
#include "physics/Keyframe.h"
#include "objects/Object.h"
#include "objects/ObjectHooks.h"
#include "physics/SimpleCollision.h"
#include "base/FrameClock.h"

// Indexed by the value of CameraLayer.
Camera Cameras[CameraCount];
// A point far away in the level's direction; the player nearest to it is the lead player.
Vec2d CameraFarPoint;

namespace {

// The view is 2 high before zoom, so 0.1 shows 10 world units above and 10 below the centre.
constexpr double MainZoom = 0.1;
constexpr double FarPointDistance = 10000.0;
constexpr double HalfPi = 1.5707963705062866;  // pi / 2 rounded to float, as the rails expect
constexpr double ExtendedViewFactor = 1.8;
constexpr double MinimumSpread = 8.0;  // world units the stretch view always keeps around the centre
constexpr double MaximumSpread = 15.0;
constexpr double SpreadMargin = 5.0;
constexpr double StretchLift = 2.0;  // the stretch view looks a little above the players
// A smooth main camera closes this share of the gap to its targets per
// second (about 0.25 s to cover most of a jump); a long frame closes it at most.
constexpr double MainSmoothingRate = 4.0;

// The factor is the share of the main camera's movement the layer follows: above 1 it passes
// faster than the world, below 1 slower. The base gives each layer a distant region of the world
// for itself.
struct ParallaxSetup {
    CameraLayer camera;
    float factor;
    double base;
};
constexpr ParallaxSetup Parallax[] = {
    {CameraLayer::Foreground1, 1.15f, 100000.0},  {CameraLayer::Foreground2, 1.08f, 200000.0},
    {CameraLayer::Foreground3, 1.03f, 300000.0},  {CameraLayer::Background1, 0.15f, -100000.0},
    {CameraLayer::Background2, 0.08f, -200000.0}, {CameraLayer::Background3, 0.03f, -300000.0},
};

constexpr int NoCamera = -1;
// Camera index per layer, or NoCamera; no layer has a camera before the first level.
std::array<int, LayerCount> LayerCamera = [] {
    // Zero is a usable index into Cameras, so a zero-filled table would point layers at a camera;
    // it is filled with NoCamera instead.
    std::array<int, LayerCount> none{};
    none.fill(NoCamera);
    return none;
}();

// The camera that draws a layer: none for the screen-fixed layers, a
// parallax camera for the foreground and background layers, the main camera
// for HudLast and the world layers.
int CameraIndexOfLayer(Layer layer) {
    // Relies on the enum order: everything up to Hud5 is fixed to the screen. The two ranges below
    // also need both enums to list their layers consecutively and in the same order.
    if (layer <= Layer::Hud5) return NoCamera;
    if (layer >= Layer::Foreground1 && layer <= Layer::Foreground3)
        return EnumValue(CameraLayer::Foreground1) + (EnumValue(layer) - EnumValue(Layer::Foreground1));
    if (layer >= Layer::Background1 && layer <= Layer::Background3)
        return EnumValue(CameraLayer::Background1) + (EnumValue(layer) - EnumValue(Layer::Background1));
    return EnumValue(CameraLayer::MainCamera);
}

int NoPlayer(int) { return -1; }
bool NeverActive(const GameObject*) { return false; }

// The camera's node while it is a live camera node. Identifiers are reused,
// so a node that is gone may have handed its identifier to another object.
GameObject* CurrentNode(const Camera& camera) {
    GameObject* node = GetObject(camera.NodeId);
    return node != nullptr && node->TextureSlot == Texture::DebugCamera ? node : nullptr;
}

bool IsForeground(CameraLayer layer) { return layer >= CameraLayer::Foreground1 && layer <= CameraLayer::Foreground3; }

// A smooth camera only gets a new target here and ApplySmoothing does the moving; any other camera
// jumps at once.
void SetPosition(Camera& camera, Vec2d p) { (camera.Smooth ? camera.TargetPosition : camera.Position) = p; }
void SetZoom(Camera& camera, Vec2d z) { (camera.Smooth ? camera.TargetZoom : camera.Zoom) = z; }
// The value SetPosition wrote, for code that adjusts it afterwards.
Vec2d& WantedPosition(Camera& camera) { return camera.Smooth ? camera.TargetPosition : camera.Position; }

void SetFarPointFromAngle(double r) {
    // Angle 0 puts the point at about (10000, 0), to the right; a quarter turn puts it at about
    // (0, 10000), upwards.
    CameraFarPoint = {std::sin(r + HalfPi) * FarPointDistance, -std::cos(r + HalfPi) * FarPointDistance};
}

// Everything but the last built matrix and view, which stand until the
// first rebuild. The rotation starts level again as well: a locked node's
// angle must not carry over into the next level.
void InitCamera(Camera& camera, int index, CameraType type, OffscreenHandlingType offscreen, bool smooth) {
    // Saved before the reset so that the matrix and corners can be put back.
    const Camera previous = camera;
    camera = Camera{};
    camera.camMatrix = previous.camMatrix;
    for (int i = 0; i < 4; ++i) {
        camera.ViewCorners[i] = previous.ViewCorners[i];
        camera.ExtendedViewCorners[i] = previous.ExtendedViewCorners[i];
    }
    camera.Layer = static_cast<CameraLayer>(index);
    camera.Type = index == EnumValue(CameraLayer::None) ? CameraType::None : type;
    camera.OffscreenHandling = offscreen;
    camera.Smooth = smooth;
    camera.MatrixDirty = true;
    camera.Zoom = {MainZoom, MainZoom};
    camera.TargetRotation = 0.0;
    for (const ParallaxSetup& p : Parallax) {
        if (EnumValue(p.camera) != index) continue;
        // PositionRate has two meanings: for a parallax camera it is the movement factor, for the
        // main camera the smoothing rate. That works because SetupCameras never makes a parallax
        // camera smooth.
        camera.PositionRate = static_cast<double>(p.factor);
        camera.Base = {p.base, p.base};
    }
    if (index == EnumValue(CameraLayer::MainCamera)) {
        camera.PositionRate = MainSmoothingRate;
        camera.ZoomRate = MainSmoothingRate;
        camera.RotationRate = MainSmoothingRate;
    }
    camera.Position = camera.Base;
    if (smooth) {
        // The targets start where the camera is, so smoothing has no gap to close before the first
        // real target.
        camera.TargetPosition = camera.Base;
        camera.TargetZoom = {MainZoom, MainZoom};
        camera.TargetRotation = 0.0;
    }
}

void ApplySmoothing(Camera& camera, double dt) {
    // At 60 frames a second rate 4 closes about 6.7 percent of the gap each frame. A half-second
    // frame would give 2.0 and overshoot, so the share is capped at 1.
    const double position = std::fmin(camera.PositionRate * dt, 1.0);
    const double zoom = std::fmin(camera.ZoomRate * dt, 1.0);
    const double rotation = std::fmin(camera.RotationRate * dt, 1.0);
    camera.Position.x += (camera.TargetPosition.x - camera.Position.x) * position;
    camera.Position.y += (camera.TargetPosition.y - camera.Position.y) * position;
    camera.Zoom.x += (camera.TargetZoom.x - camera.Zoom.x) * zoom;
    camera.Zoom.y += (camera.TargetZoom.y - camera.Zoom.y) * zoom;
    camera.Rotation += (camera.TargetRotation - camera.Rotation) * rotation;
    camera.MatrixDirty = true;
}

void FollowParallax(Camera& camera) {
    const Camera& main = MainCamera();
    const double factor = camera.PositionRate;
    // With the main camera at (40, 10) and a factor of 0.15, a background camera sits 6 and 1.5
    // units from its base.
    SetPosition(camera, {camera.Base.x + main.Position.x * factor, camera.Base.y + main.Position.y * factor});
    camera.Rotation = main.Rotation;
    // Only foreground layers follow the main zoom, enlarged by their factor; backgrounds keep the
    // zoom they were set up with.
    if (IsForeground(camera.Layer)) SetZoom(camera, {main.Zoom.x * factor, main.Zoom.y * factor});
    camera.MatrixDirty = true;
}

void FollowTarget(Camera& camera) {
    GameObject* target = GetObject(camera.TargetId);
    // A missing target is reported once for each camera layer and the camera stays where it is.
    if (target == nullptr) {
        ReportErrorOnceFor(EnumValue(camera.Layer), "There is no current Target.", "src\\Camera", 323);
        return;
    }
    SetPosition(camera, target->Position);
    camera.MatrixDirty = true;
}

// Live players that are in play, in slot order.
int UsedPlayers(GameObject* players[4]) {
    int count = 0;
    for (int slot = 0; slot < 4; ++slot) {
        GameObject* player = GetObject(CameraCalls().playerObjectId(slot));
        // Active players are packed to the front, so a free slot leaves no gap; entries from the
        // returned count on are not set.
        if (player != nullptr && CameraCalls().playerIsActive(player)) players[count++] = player;
    }
    return count;
}

// Left squared because it is only used to compare distances.
double DistanceSquared(Vec2d a, Vec2d b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

// Camera on the node's rail: on the node's line across the level direction,
// at the lead player's place along it.
Vec2d RailPosition(const GameObject& node, const GameObject& lead) {
    const double dx = lead.Position.x - CameraFarPoint.x;
    const double dy = lead.Position.y - CameraFarPoint.y;
    // The angle is measured from the y axis. In a level running right, theta is about a quarter
    // turn, so x comes from the lead player and y from the node; in a level running up it is the
    // other way round. Slanted directions blend the two.
    const double theta = std::atan2(dx, dy);
    return {std::fabs(std::sin(theta - HalfPi)) * node.Position.x + std::fabs(std::sin(theta)) * lead.Position.x,
            std::fabs(std::cos(theta - HalfPi)) * node.Position.y + std::fabs(std::cos(theta)) * lead.Position.y};
}

// Clamps one axis to MaximumSpread from the lead player, towards the centre.
double PullTowardsCentre(double lead, double centre) {
    // With the lead at 50 and the centre at 20 the camera goes to 35, which keeps the lead 15 from
    // the middle.
    return centre < lead ? lead - MaximumSpread : lead + MaximumSpread;
}

void FollowPlayers(Camera& camera) {
    GameObject* players[4];
    const int count = UsedPlayers(players);
    Vec2d centre;
    for (int i = 0; i < count; ++i) {
        centre.x += players[i]->Position.x;
        centre.y += players[i]->Position.y;
    }
    // Avoids a division by zero when a locked camera has nobody to follow.
    if (count > 0) {
        centre.x /= count;
        centre.y /= count;
    }
    // Without players the camera stays put, unless it is locked, since a locked camera can still
    // follow its node.
    if (count == 0 && !camera.Locked) return;

    // A first choice only: a node replaces it below, and the stretch view adjusts it.
    SetPosition(camera, centre);
    camera.MatrixDirty = true;

    // Starting at the minimum keeps a lone player, whose own spread is 0, from zooming the view in
    // too far.
    double spreadX = MinimumSpread;
    double spreadY = MinimumSpread;
    GameObject* lead = nullptr;
    double leadDistance = 0.0;
    for (int i = 0; i < count; ++i) {
        spreadX = std::fmax(spreadX, std::fabs(centre.x - players[i]->Position.x));
        spreadY = std::fmax(spreadY, std::fabs(centre.y - players[i]->Position.y));
        const double distance = DistanceSquared(players[i]->Position, CameraFarPoint);
        // At equal distance the player in the lower slot stays the lead.
        if (lead == nullptr || distance < leadDistance) {
            lead = players[i];
            leadDistance = distance;
        }
    }
    // Kept for NodeTakesOver, which tests this player against the camera nodes.
    camera.LeadPlayerId = lead != nullptr ? lead->Id : -1;

    // Without a live node a manual camera falls through to the stretch view below.
    GameObject* node = camera.Type == CameraType::ManualCameraTranslation ? CurrentNode(camera) : nullptr;
    if (node != nullptr) {
        if (camera.Locked) {
            SetPosition(camera, node->Position);
            camera.Rotation = node->Rotation;
        } else if (lead != nullptr) {
            SetPosition(camera, RailPosition(*node, *lead));
        }
        // Makes the view exactly as high as the node's Scale.y: 20 gives zoom 0.1, and 2 / 0.1 is
        // 20 units.
        const double zoom = 2.0 / node->Scale.y;
        SetZoom(camera, {zoom, zoom});
        return;
    }

    double spread = std::fmax(spreadX, spreadY);
    // A spread above the maximum needs at least one player, so lead is set here. Players at x 0
    // and 60 have centre 30 and spread 30; the spread is cut to 15 and, with the lead at 60, the
    // camera moves to 45.
    if (spread > MaximumSpread) {
        spread = MaximumSpread;
        Vec2d& position = WantedPosition(camera);
        if (spreadX > MaximumSpread) position.x = PullTowardsCentre(lead->Position.x, centre.x);
        if (spreadY > MaximumSpread) position.y = PullTowardsCentre(lead->Position.y, centre.y);
    }
    // Runs from 1/13 for a lone player to 1/20 at the maximum spread.
    const double zoom = 1.0 / (spread + SpreadMargin);
    SetZoom(camera, {zoom, zoom});
    // Added after the clamping, so the pull towards the lead does not undo it.
    WantedPosition(camera).y += StretchLift;
}

// The view rectangle's axis-aligned bounds.
void ViewBounds(const Vec2d c[4], double& minX, double& maxX, double& minY, double& maxY) {
    minX = std::fmin(c[0].x, c[1].x);
    maxX = std::fmax(c[2].x, c[3].x);
    minY = std::fmin(c[0].y, c[2].y);
    maxY = std::fmax(c[1].y, c[3].y);
}

bool NodeTakesOver(const Camera& camera, const GameObject& node) {
    // The lead player touching the node decides; without a lead it is enough that the view touches
    // it.
    const GameObject* lead = GetObject(camera.LeadPlayerId);
    if (lead != nullptr) return RectOverlap(lead->CollisionCorners, node.CollisionCorners);
    Vec2d view[4];
    ViewRectangleCorners(camera.ViewCorners, view);
    return RectOverlap(view, node.CollisionCorners);
}

}  // namespace

CameraCallTable& CameraCalls() {
    // Built on the first call, so it is ready whatever order globals are set up in. The reference
    // lets callers replace entries.
    static CameraCallTable table = {NoPlayer, NeverActive, PlaceNodeOnPath};
    return table;
}

void ResetCameraCalls() { CameraCalls() = CameraCallTable{NoPlayer, NeverActive, PlaceNodeOnPath}; }

void SetupCameras(CameraType type, OffscreenHandlingType offscreenHandling, bool smooth) {
    for (int layer = 0; layer < LayerCount; ++layer) LayerCamera[layer] = CameraIndexOfLayer(static_cast<Layer>(layer));
    for (int i = 0; i < CameraCount; ++i) {
        // Only the main camera takes the level's settings; the others get parallax scrolling
        // without smoothing, and InitCamera gives the None slot no type.
        const bool main = i == EnumValue(CameraLayer::MainCamera);
        InitCamera(Cameras[i], i, main ? type : CameraType::ParalaxScrolling,
                   main ? offscreenHandling : OffscreenHandlingType::None, main ? smooth : false);
    }
}

void UpdateCamera(Camera& camera) {
    // Runs before new targets are chosen, so a smooth camera moves towards those of its previous
    // update.
    if (camera.Smooth) ApplySmoothing(camera, FrameDelta);
    CameraType type = camera.Type;
    if (type == CameraType::ManualCameraTranslation && CurrentNode(camera) == nullptr)
        type = CameraType::PlayerScreenStretch;
    switch (type) {
        case CameraType::None:
            camera.Rotation = 0.0;
            break;
        case CameraType::ParalaxScrolling:
            FollowParallax(camera);
            break;
        case CameraType::FollowTarget:
            FollowTarget(camera);
            break;
        case CameraType::PlayerScreenStretch:
        case CameraType::ManualCameraTranslation:
            FollowPlayers(camera);
            break;
        default:
            ReportErrorOnceFor(EnumValue(camera.Layer), "Did not account for this camera type.", "src\\Camera", 533);
            break;
    }
}

void RebuildCameraMatrix(Camera& camera) {
    // The world turns against the camera, hence the minus sign.
    const float phi = -static_cast<float>(camera.Rotation);
    const float c = std::cos(phi);
    const float s = std::sin(phi);
    const Matrix3f rotate{{c, -s, 0, s, c, 0, 0, 0, 1}};
    const Matrix3f scale{{static_cast<float>(camera.Zoom.x), 0, 0, 0, static_cast<float>(camera.Zoom.y), 0, 0, 0, 1}};
    const Matrix3f translate{
        {1, 0, -static_cast<float>(camera.Position.x), 0, 1, -static_cast<float>(camera.Position.y), 0, 0, 1}};
    // Applied from right to left: the camera position moves to the origin, then comes the zoom,
    // then the rotation.
    camera.camMatrix = MultiplyMatrix(MultiplyMatrix(rotate, scale), translate);

    Matrix3f inverse;
    // The corners are the view edges, plus or minus the aspect ratio by plus or minus 1, carried
    // back into the world. At zoom 0.1 without rotation the top edge is 10 units above the camera.
    // A matrix without an inverse leaves the old corners standing.
    if (InvertMatrix(camera.camMatrix, inverse)) {
        const float a = GameSettings.aspectRatio;
        const float e = static_cast<float>(ExtendedViewFactor);
        const float view[4][2] = {{-a, 1}, {a, 1}, {a, -1}, {-a, -1}};
        const float* m = inverse.m;
        for (int i = 0; i < 4; ++i) {
            const float x = view[i][0];
            const float y = view[i][1];
            camera.ViewCorners[i] = {m[0] * x + m[1] * y + m[2], m[3] * x + m[4] * y + m[5]};
            // The factor scales only the corner and not the translation, so the larger view keeps
            // the same centre.
            camera.ExtendedViewCorners[i] = {m[0] * e * x + m[1] * e * y + m[2], m[3] * e * x + m[4] * e * y + m[5]};
        }
    }
    camera.MatrixDirty = false;
}

bool CamerasHeldInPlace = false;

void UpdateAllCameras() {
    for (Camera& camera : Cameras) {
        // Holding stops the movement only; a camera changed from elsewhere still gets its matrix
        // rebuilt.
        if (!CamerasHeldInPlace) UpdateCamera(camera);
        if (camera.MatrixDirty) RebuildCameraMatrix(camera);
    }
}

// Null for an index out of range, for screen-fixed layers and, before SetupCameras, for every
// layer.
Camera* CameraOfLayer(Layer layer) {
    const int index = EnumValue(layer);
    if (index < 0 || index >= LayerCount || LayerCamera[index] == NoCamera) return nullptr;
    return &Cameras[LayerCamera[index]];
}

Vec2d SceneryBaseOfLayer(Layer layer) {
    // Asks the mapping directly instead of LayerCamera, so it also works before the cameras are
    // set up.
    const int camera = CameraIndexOfLayer(layer);
    for (const ParallaxSetup& p : Parallax) {
        if (EnumValue(p.camera) == camera) return {p.base, p.base};
    }
    return {0.0, 0.0};
}

void HandleCameraNode(GameObject* node) {
    Camera* camera = CameraOfLayer(node->Layer);
    if (camera == nullptr) return;
    // With the other camera types a node only sets the level's direction.
    if (camera->Type != CameraType::ManualCameraTranslation) {
        SetFarPointFromAngle(node->Rotation);
        return;
    }
    if (!NodeTakesOver(*camera, *node)) return;
    // Alpha is the node's priority; equal priority replaces.
    const GameObject* current = CurrentNode(*camera);
    // A current node with alpha 1 keeps control against one with 0.5. The current node passes the
    // test against itself, so its settings are renewed while it is touched.
    if (current != nullptr && node->Color.a < current->Color.a) return;

    // Red 0 pins the camera to the node with its rotation; other values leave it level and moving
    // along the node's rail.
    camera->Locked = node->Color.r == 0.0f;
    const double wanted = camera->Locked ? node->Rotation : 0.0;
    (camera->Smooth ? camera->TargetRotation : camera->Rotation) = wanted;
    camera->NodeId = node->Id;
    SetFarPointFromAngle(node->Rotation);
}

void SetMainCameraNode(GameObject* node) { MainCamera().NodeId = node != nullptr ? node->Id : -1; }

void SyncMainCameraToPath(GameObject* checkpoint) {
    Camera& main = MainCamera();
    GameObject* node = CurrentNode(main);
    if (node == nullptr || !CameraCalls().placeNodeOnPath(node, checkpoint)) return;
    int overlays = 0;
    RunComponentPass(node, 1, &overlays);
    // The node's transform has to be current before the camera reads its position below.
    RefreshTransform(node, false);
    // Locked, so the camera goes to the node itself even when no player is active.
    main.Locked = true;
    UpdateCamera(main);
    // Rebuilt at once, so that matrix and corners fit the new place without waiting for
    // UpdateAllCameras.
    RebuildCameraMatrix(main);
}

// Takes view coordinates and not pixels: y from -1 to 1, x from minus to plus the aspect ratio. At
// zoom 0.1, unrotated and centred on (50, 100), the point (0, 1) gives (50, 110).
Vec2d ScreenToWorld(const Camera& camera, double x, double y) {
    Mat3d inverse;  // stays zero when the matrix is singular
    InvertMatrix(camera.camMatrix, inverse);
    return TransformPoint(inverse, {x, y});
}

static bool CopyCorners(Layer layer, Vec2d corners[4], bool extended) {
    const Camera* camera = CameraOfLayer(layer);
    // A layer without a camera leaves the caller's corners untouched, so check the result before
    // using them.
    if (camera == nullptr) return false;
    for (int i = 0; i < 4; ++i) corners[i] = extended ? camera->ExtendedViewCorners[i] : camera->ViewCorners[i];
    return true;
}
bool ExtendedCornersOfLayer(Layer layer, Vec2d corners[4]) { return CopyCorners(layer, corners, true); }
bool CornersOfLayer(Layer layer, Vec2d corners[4]) { return CopyCorners(layer, corners, false); }


void ViewRectangleCorners(const Vec2d corners[4], Vec2d out[4]) {
    double minX, maxX, minY, maxY;
    ViewBounds(corners, minX, maxX, minY, maxY);
    // The output runs upper right, upper left, lower right, lower left, while ViewCorners goes
    // round the edge from the upper left. RectOverlap gets this order from the callers here.
    out[0] = {maxX, maxY};
    out[1] = {minX, maxY};
    out[2] = {maxX, minY};
    out[3] = {minX, minY};
}

// Tests the object's collision corners, not its sprite, against the view.
bool InCameraView(const Camera& camera, const GameObject* object) {
    Vec2d view[4];
    ViewRectangleCorners(camera.ViewCorners, view);
    return RectOverlap(view, object->CollisionCorners);
}
