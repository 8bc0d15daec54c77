/*
 * Runs the state shared by all player characters and hands over to the character in the player's
 * slot. UpdatePlayer takes one of three paths: flying back to the lead, sitting on a mount, or
 * PlayerMainUpdate, which settles ground contact and then calls the character's own update. The
 * first two place the object themselves and ask the pass to skip physics while they last. All
 * three work on one PlayerData, part of which is also stored in level files.
 */
#include "players/PlayerComponent.h"

#include <cmath>
#include <vector>

#include "render/Camera.h"
#include "physics/Collision.h"
#include "base/ErrorLog.h"
#include "ai/HealthComponent.h"
#include "base/LevelText.h"
#include "objects/Object.h"
#include "players/Offscreen.h"
#include "physics/PhysicsComponent.h"
#include "players/Player.h"
#include "physics/Quadtree.h"
#include "base/FrameClock.h"

namespace {

constexpr double kTravelArrival = 4.0;    // units from the lead (its y raised by 2)
constexpr double kTravelLift = 2.0;
constexpr double kTravelRate = 2.5;       // fraction of the distance flown per second
constexpr double kTravelSpin = 5.0;       // radians per second
constexpr float kCoyoteSeconds = 0.1f;

void ZeroVelocities(GameObject* object) {
    if (auto* ph = GetComponentData<PhysicsData>(object, ComponentType::Physics)) {
        ph->Velocity = {0.0, 0.0};
        ph->ScaleVelocity = {0.0, 0.0};
        ph->AngularVelocity = 0.0;
    }
}

// Whether the object's own rectangle overlaps anything it would block
// against (and, when asked, a jet stream).
bool SpotBlocked(GameObject* object, bool jetStreamsBlock) {
    // Kept between calls to reuse its storage. It is cleared before each query so that neighbours
    // found for an earlier object cannot count as blockers for this one.
    static std::vector<GameObject*> found;
    found.clear();
    QuadtreeQuery(QueryStartNode(object), object->CollisionCorners, object->CollisionType, object, nullptr, found,
                  true);
    for (GameObject* other : found) {
        if (BlocksWith(object->CollisionLayer, other->CollisionLayer)) return true;
        if (jetStreamsBlock && PlayerCalls().isJetStream(other)) return true;
    }
    return false;
}

// True while the player is still in flight (its physics is skipped).
bool Travel(GameObject* o, PlayerData& p) {
    GameObject* target = GetObject(p.TravelTarget);
    if (target == nullptr) {
        // The lead vanished: the flight ends where it is.
        p.Travelling = false;
        o->Rotation = 0.0;
        return false;
    }
    const double dx = target->Position.x - o->Position.x;
    const double dy = target->Position.y + kTravelLift - o->Position.y;
    // Both axes must be within 4 units and the spot must be free. Over something solid or in a jet
    // stream the player keeps closing in on the lead and lands later.
    if (std::fabs(dx) <= kTravelArrival && std::fabs(dy) <= kTravelArrival && !SpotBlocked(o, true)) {
        p.Travelling = false;
        o->Rotation = 0.0;
        return false;
    }
    ZeroVelocities(o);
    // Each step is a share of the distance left, so the flight slows as it closes in: 20 units
    // away with a FrameDelta of 0.02, it moves 20 * 2.5 * 0.02 = 1 unit.
    o->Position.x += dx * kTravelRate * FrameDelta;
    o->Position.y += dy * kTravelRate * FrameDelta;
    o->Rotation += kTravelSpin * FrameDelta;
    o->Moved = true;
    RefreshTransform(o, false);
    return true;
}

// True while the player still sits on its mount.
bool Ride(GameObject* o, PlayerData& p) {
    GameObject* mount = GetObject(p.Mount);
    PlayerData* m = mount != nullptr ? GetComponentData<PlayerData>(mount, ComponentType::Player) : nullptr;
    const bool mountDown = m == nullptr || IsDown(*m);
    // A mount that is gone, has no player data or is down drops the rider without a press. In each
    // case the spot must be free first, or the rider would be left inside something solid.
    if ((PlayerPressed(o, PlayerAction::Jump) || mountDown) && !SpotBlocked(o, false)) {
        ActOnPress(o, PlayerAction::Jump);
        if (m != nullptr) {
            // The link is kept on both players, so the mount's half has to be cleared together
            // with the rider's.
            m->Ridden = false;
            m->Rider = -1;
        }
        p.Riding = false;
        p.Mount = -1;
        p.ExitedRide = true;
        o->Rotation = 0.0;
        if (o->Layer != Layer::Players) {
            o->Layer = Layer::Players;
            QueueRecreate(o);
        }
        p.OnGround = false;
        p.JumpTimer = 0.0f;
        return false;
    }
    if (mount == nullptr) return true;  // stuck inside something until the spot is free
    if (mountDown) {
        NoteHitCause(o, "a fallen friend");
        DamageObject(o, kInstantKillAmount);
    }
    ZeroVelocities(o);
    const Vec2d seat = CharacterRow(CharacterOfObject(mount)).rideSeat;
    if (FacesLeft(mount)) {
        FaceLeft(o);
    } else {
        FaceRight(o);
    }
    // The seat is mirrored with the mount: a seat.x of 1 puts the rider 1 unit to the right of a
    // mount facing left and 1 unit to the left of one facing right.
    const double d = FacesLeft(mount) ? seat.x : -seat.x;
    o->Position.x = mount->Position.x + mount->CollisionOffset.x + d;
    o->Position.y = mount->Position.y + mount->CollisionOffset.y + seat.y;
    o->Moved = true;
    RefreshTransform(o, false);
    return true;
}

}  // namespace

void PlayerMainUpdate(GameObject* o, PlayerData& p) {
    auto* tracker = GetComponentData<CollisionTrackerData>(o, ComponentType::CollisionTracker);
    if (tracker == nullptr) {
        ReportErrorOnceFor(o->Id, "This player object does not have all the required components.", "src\\Player", 469);
        return;
    }
    bool blockingContact = false;
    // A blocking contact on any side counts, so a wall holds off the countdown too. Contacts do
    // not set OnGround here, they only keep it from being cleared.
    for (const ContactRecord& c : tracker->Contacts) {
        if (c.object != nullptr && BlocksWith(o->CollisionLayer, c.object->CollisionLayer)) {
            blockingContact = true;
            break;
        }
    }
    if (blockingContact) {
        p.CoyoteStarted = false;
    } else {
        // The timer is loaded only when the countdown begins; loading it each run would keep it
        // from reaching zero. With a FrameDelta of 0.03 it goes 0.07, 0.04, 0.01, 0, and OnGround
        // drops on the fourth run.
        if (!p.CoyoteStarted) {
            p.CoyoteStarted = true;
            p.CoyoteTimer = kCoyoteSeconds;
        }
        p.CoyoteTimer = std::max(0.0f, p.CoyoteTimer - FrameDelta);
        if (p.CoyoteTimer <= 0.0f) {
            p.OnGround = false;
            p.CoyoteStarted = false;
        }
    }
    const bool inSlot = p.Slot >= 0 && p.Slot < kPlayerSlotCount;
    const CharacterKind& character = CharacterRow(inSlot ? PlayerSlots[p.Slot].character : CharacterID::None);
    if (!p.OnGround && character.offGround != nullptr) character.offGround(o);
    if (inSlot && PlayerSlots[p.Slot].joined && !PlayerSlots[p.Slot].paused) character.update(o);
    // Reset after the character has used them. The physics step clears them on a wall contact, so
    // the next run sees the walls met since this one.
    p.CanMoveLeft = true;
    p.CanMoveRight = true;
}

bool ConstructPlayer(ComponentRecord& record) { return ConstructRecordData<PlayerData>(record); }
void DestroyPlayer(ComponentRecord& record) { DestroyRecordData<PlayerData>(record); }
void CopyPlayer(ComponentRecord& target, const ComponentRecord& source, int, int) {
    CopyRecordData<PlayerData>(target, source);
}

bool UpdatePlayer(ComponentRecord& record, ComponentPassContext& context) {
    GameObject* o = context.object;
    PlayerData& p = RecordData<PlayerData>(record);
    // Slot players run twice a frame: in the players' early pass (so the
    // cameras follow this frame's positions) and again in the layer pass.
    // Their speeds, jumps and timings are tuned for that double run. A press
    // belongs to the first run that reads it.
    const bool secondRun = context.mode != 0 && p.RanEarly;
    // Set by the early pass and used up by the layer pass, so a player that had no early pass
    // counts as a first run there and keeps its presses.
    p.RanEarly = context.mode == 0;
    BeginPlayerInputRun(p, !secondRun);
    if (p.Travelling) {
        // On the run that lands, Travel returns false: physics is no longer skipped, but
        // PlayerMainUpdate waits until the next run.
        if (Travel(o, p)) context.skipThroughPhysics = true;
    } else if (p.Riding) {
        if (Ride(o, p)) context.skipThroughPhysics = true;
    } else {
        PlayerMainUpdate(o, p);
    }
    const Camera* camera = CameraOfLayer(o->Layer);
    if (!p.Captured || (camera != nullptr && camera->OffscreenHandling == OffscreenHandlingType::InstantKill)) {
        HandleOffscreen(o);
    }
    p.HitLatch = false;
    return false;
}

// Reads the values in the order WritePlayer writes them. A field added or moved in only one of the
// two would shift every value after it.
void ReadPlayer(ComponentRecord& record, std::istream& in) {
    PlayerData& p = RecordData<PlayerData>(record);
    ReadValue(in, p.Slot);
    ReadValue(in, p.OnGround);
    ReadValue(in, p.Jumping);
    ReadValue(in, p.CanMoveLeft);
    ReadValue(in, p.CanMoveRight);
    ReadValue(in, p.Dodging);
    ReadValue(in, p.JumpTimer);
    ReadValue(in, p.CoyoteTimer);
    ReadValue(in, p.CoyoteStarted);
    ReadValue(in, p.Hurt);
    ReadValue(in, p.HurtTimer);
    ReadValue(in, p.KnockedOut);
    ReadValue(in, p.Dead);
    ReadValue(in, p.ExitedRide);
}

void WritePlayer(std::ostream& out, const PlayerData& p) {
    WriteInt(out, p.Slot);
    WriteBool(out, p.OnGround);
    WriteBool(out, p.Jumping);
    WriteBool(out, p.CanMoveLeft);
    WriteBool(out, p.CanMoveRight);
    WriteBool(out, p.Dodging);
    WriteFloat(out, p.JumpTimer);
    WriteFloat(out, p.CoyoteTimer);
    WriteBool(out, p.CoyoteStarted);
    WriteBool(out, p.Hurt);
    WriteFloat(out, p.HurtTimer);
    WriteBool(out, p.KnockedOut);
    WriteBool(out, p.Dead);
    WriteBool(out, p.ExitedRide);
}
