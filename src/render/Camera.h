#pragma once
// Eight cameras, one per CameraLayer. The main camera follows the players
// (or a camera node's rail); the three foreground and three background
// cameras copy it with a parallax factor. Each Layer is drawn through one
// camera or none (screen-fixed HUD layers).
// Uses: base, objects, physics, render.

#include <cstdint>

#include "Enums.h"
#include "base/MathTypes.h"
#include "render/Matrix.h"

struct GameObject;

struct Camera {
    Vec2d Base;      // parallax cameras: offset added to the scaled main position
    Vec2d Position;  // centre in world units
    Vec2d Zoom{0.1, 0.1};
    Vec2d TargetPosition;
    Vec2d TargetZoom{0.1, 0.1};
    double TargetRotation = 0.0;
    double Rotation = 0.0;  // radians
    bool MatrixDirty = true;
    Matrix3f camMatrix = IdentityMatrix3f();  // world (x, y, 1) to camera space
    CameraType Type = CameraType::None;
    CameraLayer Layer = CameraLayer::None;
    OffscreenHandlingType OffscreenHandling = OffscreenHandlingType::None;
    // Other objects are referred to by identifier (-1: none).
    int NodeId = -1;        // current camera node (manual mode)
    int TargetId = -1;      // object to follow (FollowTarget)
    int LeadPlayerId = -1;  // player closest to the far point, refreshed every update
    double PositionRate = 0.0;  // parallax cameras: the parallax factor
    double ZoomRate = 0.0;
    double RotationRate = 0.0;
    bool Smooth = false;
    bool Locked = false;  // the main camera stays on its node's position and angle
    Vec2d ViewCorners[4];          // screen corners (-a, 1), (a, 1), (a, -1), (-a, -1) in world space
    Vec2d ExtendedViewCorners[4];  // the same at 1.8 times the view
};

constexpr int CameraCount = EnumValue(CameraLayer::Last);
extern Camera Cameras[CameraCount];
// Direction in which the level runs; the player closest to it leads.
extern Vec2d CameraFarPoint;

inline Camera& MainCamera() { return Cameras[EnumValue(CameraLayer::MainCamera)]; }

// Called by the level loader with the level's header values.
void SetupCameras(CameraType type, OffscreenHandlingType offscreenHandling, bool smooth);
void UpdateCamera(Camera& camera);
void RebuildCameraMatrix(Camera& camera);
// The frame's camera step: every camera in index order, rebuilt when dirty.
void UpdateAllCameras();
// True: the cameras stay where code outside the frame pass placed them (a
// network receiver shows its host's); the pass only rebuilds their matrices.
extern bool CamerasHeldInPlace;
Camera* CameraOfLayer(Layer layer);  // nullptr for screen-fixed layers
// Where a layer's scenery lives in world space: the base of its parallax
// camera for the foreground and background layers, (0, 0) for the rest.
Vec2d SceneryBaseOfLayer(Layer layer);

// A camera node (texture DebugCamera) that passed the on-screen test.
void HandleCameraNode(GameObject* node);
// While a level is read, each camera node becomes the main camera's node.
void SetMainCameraNode(GameObject* node);
// After a load or a respawn: puts a path-driven node at the checkpoint's
// time (or 0.01 s) and locks the main camera onto it at once.
void SyncMainCameraToPath(GameObject* checkpoint);

// Lets the object model's on-screen tests ask the layer's camera.
// The object model's view-corner entries: false when the layer has no camera.
bool ExtendedCornersOfLayer(Layer layer, Vec2d corners[4]);
bool CornersOfLayer(Layer layer, Vec2d corners[4]);

// Screen point in camera space (x in -a..a, y in -1..1) to world space.
Vec2d ScreenToWorld(const Camera& camera, double x, double y);

// The view rectangle as collision corners (C0 (+,+), C1 (-,+), C2 (+,-), C3 (-,-)).
void ViewRectangleCorners(const Vec2d corners[4], Vec2d out[4]);

// What the cameras need from the players and from keyframed movement. The
// players module installs its entries (default: no players); the path entry
// defaults to the keyframe module's PlaceNodeOnPath.
struct CameraCallTable {
    // Object identifier of player slot 0..3, or -1.
    int (*playerObjectId)(int slot);
    // The player's first Player component reports the player as active.
    bool (*playerIsActive)(const GameObject* player);
    // When the node carries a KeyframedMovement whose host is live and has a
    // KeyframedHost: sets the host's clock to the checkpoint's time (0.01 s
    // without one), evaluates the path and returns true.
    bool (*placeNodeOnPath)(GameObject* node, GameObject* checkpoint);
};
CameraCallTable& CameraCalls();
void ResetCameraCalls();

// Strict overlap of the camera's view rectangle with the object's corners.
bool InCameraView(const Camera& camera, const GameObject* object);
