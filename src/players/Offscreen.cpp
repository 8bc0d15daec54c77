/*
 * Acts on objects that have left their camera's view and runs the flames that warn of a killing
 * camera. HandleOffscreen picks the outcome from the camera's setting: it damages the object, or
 * marks its player as travelling to the lead player without moving it here. The warning is
 * separate and keeps its state in OffscreenWarning: UpdateOffscreenWarning creates the flames
 * once, moves them through a four-second cycle and, after two seconds, resumes the camera's rail.
 * ResetOffscreenWarning has to follow a level load, because while created stays true no new flames
 * are made.
 */
#include "players/Offscreen.h"

#include <cmath>

#include "render/Camera.h"
#include "objects/Component.h"
#include "base/ErrorLog.h"
#include "base/MathTypes.h"
#include "ai/HealthComponent.h"
#include "objects/Object.h"
#include "players/Player.h"
#include "players/PlayerComponent.h"
#include "physics/SimpleCollision.h"
#include "base/FrameClock.h"

OffscreenWarningState OffscreenWarning;

namespace {

constexpr float kWarningSeconds = 2.0f;  // the rail starts after the warning
constexpr float kFlickerSeconds = 0.12f;  // the flames flip along their band this often

void CreateFlames() {
    // Same order as flameIds and the positions in PlaceFlames: left, right, top, bottom.
    const double rotations[4] = {0.0, kPi, -kPi / 2.0, kPi / 2.0};
    for (int i = 0; i < 4; ++i) {
        GameObject* flame = CreateObject(Texture::SlicinSand_Fire, Layer::OutsideOfFrameBufferObject3, 0,
                                         CollisionType::Rectangle, false, 0, CollisionLayer::Not_Specified, 0.0, 0.0,
                                         2.0, 4.0, 1.0f, 1.0f, 1.0f, 1.0f, rotations[i]);
        flame->Ghost = true;
        OffscreenWarning.flameIds[i] = flame->Id;
    }
    OffscreenWarning.created = true;
}

// The flames live on a layer without a camera: x spans the screen's width
// in view units (twice the aspect ratio), y runs from -1 to 1.
void PlaceFlames(float a) {
    const double w = 2.0 * GameSettings.aspectRatio;
    double scaleX, leftX, rightX, topY, bottomY;
    // At a = 0 the flames sit on the screen's edges with scale 2.0. At a = 2, h has reached -2, so
    // they have moved in by 0.125 (topY is 0.875) and the scale is 2.5. The other branch starts
    // from those values and is back at the edges at a = 4, so neither the switch nor the timer's
    // wrap to 0 makes them jump.
    if (a < 2.0f) {
        const double h = std::cos(a * kPi / 2.0) - 1.0;
        scaleX = 2.0 - h / 4.0;
        leftX = -w / 2.0 - h / 16.0;
        rightX = w / 2.0 + h / 16.0;
        topY = 1.0 + h / 16.0;
        bottomY = -1.0 - h / 16.0;
    } else {
        const double h = std::cos((a - 2.0) * kPi / 2.0) - 1.0;
        scaleX = 2.5 + h / 4.0;
        leftX = 0.125 - w / 2.0 + h / 16.0;
        rightX = w / 2.0 - 0.125 - h / 16.0;
        topY = 0.875 - h / 16.0;
        bottomY = h / 16.0 - 0.875;
    }
    const Vec2d positions[4] = {{leftX, 0.0}, {rightX, 0.0}, {0.0, topY}, {0.0, bottomY}};
    // Flipping the picture along the band makes its uneven tongues flicker.
    const bool flipped = static_cast<int>(OffscreenWarning.totalTimer / kFlickerSeconds) % 2 == 1;
    for (int i = 0; i < 4; ++i) {
        GameObject* flame = GetObject(OffscreenWarning.flameIds[i]);
        if (flame == nullptr) continue;
        flame->Scale.x = scaleX;
        flame->Scale.y = flipped ? -4.0 : 4.0;
        flame->Position = positions[i];
        flame->Moved = true;
    }
}

}  // namespace

void HandleOffscreen(GameObject* o) {
    const Camera* camera = CameraOfLayer(o->Layer);
    if (camera == nullptr || camera->OffscreenHandling == OffscreenHandlingType::None) return;
    if (InCameraView(*camera, o)) return;
    switch (camera->OffscreenHandling) {
        case OffscreenHandlingType::InstantKill:
            NoteHitCause(o, "the screen's edge");
            DamageObject(o, kInstantKillAmount);
            return;
        case OffscreenHandlingType::TeleportToLeadPlayer: {
            PlayerData* self = PlayerOf(o);
            GameObject* lead = GetObject(camera->LeadPlayerId);
            // The lead player does not travel to itself. A leader that is already travelling is
            // refused below, so this path cannot make two players chase each other.
            if (self == nullptr || lead == nullptr || lead == o || IsDown(*self)) return;
            const PlayerData* leader = PlayerOf(lead);
            if (leader == nullptr || IsDown(*leader) || leader->Travelling) return;
            self->Travelling = true;
            self->TravelTarget = lead->Id;
            return;
        }
        default:
            ReportErrorOnceFor(o->Id, "Did not account for this offscreen handler.", "src\\Offscreen", 208);
            return;
    }
}

void UpdateOffscreenWarning() {
    OffscreenWarning.totalTimer += FrameDelta;
    if (MainCamera().OffscreenHandling == OffscreenHandlingType::InstantKill) {
        if (!OffscreenWarning.created) CreateFlames();
        OffscreenWarning.phaseTimer += FrameDelta;
        if (OffscreenWarning.phaseTimer >= 4.0f) OffscreenWarning.phaseTimer = 0.0f;
        PlaceFlames(OffscreenWarning.phaseTimer);
    }
    // This runs for every camera setting. totalTimer does not wrap, so past two seconds the resume
    // is repeated on every call.
    if (OffscreenWarning.totalTimer > kWarningSeconds) {
        // The level's scrolling object is the main camera's node, which the
        // loader sets from the level file.
        if (GameObject* rail = GetObject(MainCamera().NodeId)) PlayerCalls().resumeKeyframedHost(rail);
    }
}

void ResetOffscreenWarning() { OffscreenWarning = OffscreenWarningState{}; }
