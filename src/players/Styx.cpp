/*
 * Runs one player character as a table of state handlers stepped once per UpdateStyx call. That
 * call handles contacts first, then hurt and capture, which decide whether the state machine steps
 * at all, and ends with the body box, the dodge request and the transform. The default handler
 * covers walking, jumping, fluttering and crouching and starts the attacks; the attack and drill
 * states time themselves and ask to go back. Handlers share StyxData: timers, one-shot ready flags
 * and the common header with saved gravity and hit list. The displayed sprite is state too,
 * because it selects the body box.
 */
#include "players/Styx.h"

#include <cmath>
#include <vector>

#include "base/ErrorLog.h"
#include "base/FrameClock.h"
#include "base/LevelText.h"
#include "objects/Object.h"
#include "physics/Collision.h"
#include "physics/PhysicsComponent.h"
#include "physics/Quadtree.h"
#include "players/Player.h"
#include "players/PlayerComponent.h"

namespace {

// Tuning (units per second, seconds).
constexpr double kWalkAcceleration = 250.0;
constexpr double kWalkTopSpeed = 20.0;
// Over the longest boost of 0.1 s this adds 37.5 units/s, over the shortest of 0.05 s 18.75,
// before gravity takes its share.
constexpr double kJumpBoost = 375.0;         // units/s² against gravity
constexpr float kHeldBoostSeconds = 0.1f;    // a held jump boosts at most this long
constexpr float kTappedBoostSeconds = 0.05f;  // a tapped one at least this long
constexpr float kFlutterAfter = 0.3f;        // air time before the flutter may start
constexpr float kFlutterSeconds = 1.0f;      // flutter time per jump
constexpr double kFlutterLift = 125.0;       // units/s² against gravity
constexpr double kFlutterTopRise = 5.0;      // no lift while rising faster than this
// A walk at 20 units/s drops to about 14.8 after one flutter frame and about 11 after two.
constexpr double kFlutterDrag = 1.35;        // horizontal speed divided by this every frame
constexpr double kDodgeHop = 15.0;
constexpr double kDashSpeed = 30.0;
constexpr float kTackleChainAfter = 0.13333334f;
constexpr float kTackleSeconds = 0.2f;
constexpr float kKickSeconds = 0.3f;
constexpr double kJumpCancelLift = 125.0;  // units/s² against gravity, for one frame
constexpr float kDrillWindUp = 0.2f;
constexpr float kDrillLanding = 0.3f;
constexpr double kDrillDive = 25.0;

// Both boxes end at the same height, about 2.5015 below the object's position (0.2612 + 4.4805 / 2
// and 0.9862 + 3.0305 / 2). Keep that when changing a size or an offset, or the feet shift when
// the crouch starts or ends.
constexpr Vec2d kStandingBox{2.1995298862457275, 4.48052978515625};
constexpr double kStandingOffsetY = -0.26118800044059753;
constexpr Vec2d kCrouchingBox{4.515419960021973, 3.0305399894714355};
constexpr double kCrouchingOffsetY = -0.9861829280853271;

constexpr HitBox kDashBox{0.8858320116996765, -0.2925780117511749, 3.234110116958618, 3.760319948196411};
constexpr HitBox kDrillBox{-0.17567099630832672, -2.01596999168396, 0.8405010104179382, 1.2552599906921387};

// hx/vy players, hx/vy others, damage, zero on hit, sounds, stop at a player, marks a hit.
constexpr HitRule kTackleHits{1.2, 24, 0.4, 8, 3, true, true, true, true, true};
// The tackle throws players three times as hard as others (1.2 against 0.4, 24 against 8); the
// kick and the drill treat both alike.
constexpr HitRule kKickHits{0.48, 38.4, 0.48, 38.4, 3, true, true, true, true, true};
constexpr HitRule kDrillHits{0.2, 4, 0.2, 4, 3, true, true, true, true, true};

constexpr const char* kModule = "src\\Styx";

using S = StyxState;

// UpdateStyx hands the shared step only the header, while the handlers cast their untyped pointer
// to the whole StyxData. The header must therefore stay the first member, so that both have the
// same address.
StyxData& Data(void* c) { return *static_cast<StyxData*>(c); }
// This does not leave the calling handler: whatever follows the request in the same update still
// runs.
void Request(StyxData& s, StyxState state) { RequestState(s.header, EnumValue(state)); }

// Also handed to the shared character code as the last entry of kProfile.
void StopDrill(GameObject* o) { StopSustainedSound(o, soundFX::AttackDrill); }

bool InPoundStates(StyxState state) {
    return state == S::GroundPoundBegin || state == S::GroundPoundMiddle || state == S::GroundPoundEnd;
}

// Whether the wide crouching box would overlap anything Styx blocks against.
bool CrouchBlocked(GameObject* o) {
    // The box is not installed yet, so the height comes from the crouching offset and only x from
    // the current collision offset.
    const double cx = o->Position.x + o->CollisionOffset.x;
    const double cy = o->Position.y + kCrouchingOffsetY;
    const double hw = kCrouchingBox.x / 2.0;
    const double hh = kCrouchingBox.y / 2.0;
    Vec2d saved[4];
    // The object's real corners are put back right after the query; otherwise the crouching probe
    // would stay behind as its collision shape.
    for (int i = 0; i < 4; ++i) saved[i] = o->CollisionCorners[i];
    const Vec2d probe[4] = {{cx + hw, cy + hh}, {cx - hw, cy + hh}, {cx + hw, cy - hh}, {cx - hw, cy - hh}};
    // The query starts at the node that holds the probe's corners.
    for (int i = 0; i < 4; ++i) o->CollisionCorners[i] = probe[i];
    // Kept between calls to reuse its memory, hence the clear before every query.
    static std::vector<GameObject*> found;
    found.clear();
    QuadtreeQuery(QueryStartNode(o), probe, CollisionType::Rectangle, o, nullptr, found, true);
    for (int i = 0; i < 4; ++i) o->CollisionCorners[i] = saved[i];
    for (GameObject* other : found) {
        // Overlap alone is not enough: something on a layer that does not block Styx leaves room
        // to crouch.
        if (BlocksWith(o->CollisionLayer, other->CollisionLayer)) return true;
    }
    return false;
}

// Default: movement, the crouch, the flutter and the attack start.
void MovementUpdate(void* c, GameObject* o) {
    // Without the player or physics component nothing moves; the problem is reported once for each
    // object id.
    StyxData& s = Data(c);
    PlayerData* p = CharacterPlayer(o);
    PhysicsData* ph = CharacterPhysics(o);
    if (p == nullptr || ph == nullptr) {
        ReportErrorOnceFor(o->Id, "This player object does not have all the required components.", kModule, 354);
        return;
    }
    const float dt = FrameDelta;
    Vec2d& v = ph->Velocity;
    const Vec2d down = GravityDown(o);

    // A successful ride request ends the update here, so the same jump press does not also start a
    // jump.
    if (PlayerHeld(o, PlayerAction::Up) && PlayerPressed(o, PlayerAction::Jump) && RequestRide(o) != nullptr) {
        return;
    }
    ph->ApplyFriction = true;

    // Both axes must be below 1 unit/s, so sliding along a slope or a moving lift still counts as
    // walking.
    const bool still = std::fabs(v.x) < 1.0 && std::fabs(v.y) < 1.0;
    if (p->OnGround) {
        if (!still) {
            SetSprite(o, Texture::StyxWalk);
        } else if (PlayerHeld(o, PlayerAction::Down)) {
            // Room is checked only on the way into the crouch. Once the crouch sprite shows it
            // stays without another query; while blocked, the still sprite shows and the check
            // repeats each frame that Down is held.
            if (o->TextureSlot != Texture::StyxCrouch) {
                SetSprite(o, CrouchBlocked(o) ? Texture::StyxStill : Texture::StyxCrouch);
            }
        } else if (PlayerHeld(o, PlayerAction::Up)) {
            SetSprite(o, Texture::StyxLookingUp);
        } else {
            // The burst needs the jump sprite from the frame before. Landing with speed sets the
            // walk sprite first, so that landing has no burst.
            if (o->TextureSlot == Texture::StyxJump) LandingBurst(o);
            SetSprite(o, Texture::StyxStill);
        }
    } else {
        ph->ApplyFriction = false;
        SetSprite(o, Texture::StyxJump);
        if (PlayerHeld(o, PlayerAction::Down)) Request(s, S::GroundPoundBegin);
    }

    WalkLeftRight(o, *p, v, kWalkAcceleration, kWalkTopSpeed, false);
    ClearJumpingAtApex(o, *p, v);
    if (StartJumpOnPress(o, *p)) {
        // Both timers restart with a jump and not on landing, which makes kFlutterSeconds a budget
        // for each jump.
        s.AirTime = 0.0f;
        s.FlutterTime = 0.0f;
    }
    JumpBoost(o, *p, v, kJumpBoost, kHeldBoostSeconds, kTappedBoostSeconds);

    if (p->OnGround) {
        // Refilled on each grounded frame, so the dodge, the attack and the flutter sound become
        // available again as soon as he stands.
        s.header.DodgeReady = true;
        s.AttackReady = true;
        s.FlutterSoundReady = true;
    } else {
        s.AirTime += dt;
    }
    s.AttackTimer += dt;

    // In the air the attack is available once until the next landing.
    if (PlayerPressed(o, PlayerAction::Action) && s.AttackReady) {
        // On the ground the flag is set again by the next movement frame, so only air attacks are
        // limited.
        s.AttackReady = false;
        s.AttackTimer = 0.0f;
        Request(s, S::Punch1);
    }

    const bool jumpHeld = PlayerHeld(o, PlayerAction::Jump);
    // The flutter starts after 0.3 s in the air and may be spread over several presses until 1 s
    // is used up.
    if (jumpHeld && s.AirTime > kFlutterAfter && s.FlutterTime < kFlutterSeconds) {
        // The flag is cleared below, so the sound starts once and not on each flutter frame.
        if (s.FlutterSoundReady) PlayCharacterSound(o, soundFX::ActionFly);
        SetSprite(o, Texture::StyxFlutter);
        // The dot product is positive while falling. Falling at 10 gives 10, which is above -5, so
        // at 60 frames a second about 2.1 units/s of lift is added; rising at 6 gives -6 and adds
        // nothing.
        if (DotProduct(v, down) > -kFlutterTopRise) v.y -= kFlutterLift * dt * down.y;
        v.x /= kFlutterDrag;
        s.FlutterSoundReady = false;
        s.Fluttered = true;
        s.FlutterTime += dt;
    }
    // The saved gravity follows the current one except while jump is held past the flutter delay,
    // even after the flutter time is used up.
    if (!jumpHeld || s.AirTime <= kFlutterAfter) s.header.SavedGravity = GravityOf(o);
}

// Tackle and kick ---------------------------------------------------------------

void DashEnter(void* c, GameObject* o, Texture sprite) {
    // Shared by the tackle and the kick, which differ here only in their sprite.
    StyxData& s = Data(c);
    SetSprite(o, sprite);
    s.header.StateTimer = 0.0f;
    PhysicsData* ph = CharacterPhysics(o);
    // Cleared first, so the dash speed added below comes out as 30 units/s forwards whatever the
    // speed was before.
    if (ph != nullptr) ph->Velocity = {0.0, 0.0};
    ParkGravity(s.header, o);
    AddHitBox(o, kDashBox);
    // With gravity parked the dash runs straight ahead.
    if (ph != nullptr) ph->Velocity.x += ForwardSign(o) * kDashSpeed;
    // The kick sets this as well, but only TackleUpdate reads it.
    s.JumpCancelReady = true;
    PlayCharacterSound(o, soundFX::Attack_Dash);
    // Neither a hit nor a press from the last attack may count for this one; the kick has to be
    // earned by the current tackle.
    s.header.HitList.clear();
    s.header.HitSomething = false;
    s.header.ComboQueued = false;
}
void TackleEnter(void* c, GameObject* o) { DashEnter(c, o, Texture::StyxTackle); }
void KickEnter(void* c, GameObject* o) { DashEnter(c, o, Texture::StyxKick); }

void TackleUpdate(void* c, GameObject* o) {
    StyxData& s = Data(c);
    CharacterHeader& h = s.header;
    const float dt = FrameDelta;
    h.StateTimer += dt;
    ScanHits(h, o, kTackleHits);
    // Remembered until the state ends, so a press before the hit or before the chain time still
    // counts.
    if (PlayerPressed(o, PlayerAction::Action)) h.ComboQueued = true;
    // With a hit and a press the kick follows once the timer passes 0.133 s; otherwise the tackle
    // ends after 0.2 s. The chain is tested first and wins when both times have passed.
    if (h.HitSomething && h.ComboQueued && h.StateTimer > kTackleChainAfter) {
        Request(s, S::Punch2);
    } else if (h.StateTimer > kTackleSeconds) {
        Request(s, S::Default);
    }
    // A jump cancels the hover: the tackle goes on under gravity with a little lift.
    if (PlayerHeld(o, PlayerAction::Jump) && s.JumpCancelReady) {
        // Restarting the timer gives the tackle another 0.2 s under gravity, and a chain has to
        // wait its 0.133 s again. Holding is enough: a jump already down when the tackle starts
        // cancels on the first update.
        h.StateTimer = 0.0f;
        RestoreGravity(h, o);
        // Once per tackle; otherwise a held jump would restart the timer each frame and the tackle
        // would never time out.
        s.JumpCancelReady = false;
        if (PhysicsData* ph = CharacterPhysics(o)) {
            const Vec2d down = GravityDown(o);
            ph->Velocity.x -= kJumpCancelLift * dt * down.x;
            ph->Velocity.y -= kJumpCancelLift * dt * down.y;
        }
    }
}

void KickUpdate(void* c, GameObject* o) {
    StyxData& s = Data(c);
    s.header.StateTimer += FrameDelta;
    // Hits are scanned before the time check, so the last frame of the kick can still hit.
    ScanHits(s.header, o, kKickHits);
    if (s.header.StateTimer > kKickSeconds) Request(s, S::Default);
}

// Drill ground pound ----------------------------------------------------------

void DrillBeginEnter(void* c, GameObject* o) {
    StyxData& s = Data(c);
    SetSprite(o, Texture::StyxGroundPound);
    s.header.StateTimer = 0.0f;
    // With the speed cleared and gravity parked he hangs in place during the wind-up.
    if (PhysicsData* ph = CharacterPhysics(o)) ph->Velocity = {0.0, 0.0};
    AddHitBox(o, kDrillBox, false);
    ParkGravity(s.header, o);
    StopDrill(o);  // a drill that ended on its own leaves its component behind
    StartSustainedSound(o, soundFX::AttackDrill);
}
void DrillBeginUpdate(void* c, GameObject*) {
    StyxData& s = Data(c);
    // The hit box exists already, but this handler scans no hits; they begin with the dive.
    s.header.StateTimer += FrameDelta;
    if (s.header.StateTimer > kDrillWindUp) Request(s, S::GroundPoundMiddle);
}
// Gravity has to be back before the dive, which only adds a starting speed.
void DrillBeginExit(void* c, GameObject* o) { RestoreGravity(Data(c).header, o); }

void DiveEnter(void* c, GameObject* o) {
    StyxData& s = Data(c);
    // After the wind-up the box is still there; after a landing with Down held, DrillLandingExit
    // has removed it.
    if (FindComponent(o, ComponentType::CollisionBox) == nullptr) AddHitBox(o, kDrillBox, false);
    if (PhysicsData* ph = CharacterPhysics(o)) {
        const Vec2d down = GravityDown(o);
        ph->Velocity.x += kDrillDive * down.x;
        ph->Velocity.y += kDrillDive * down.y;
    }
    // Each dive starts a new list, so a continued drill can hit the same target again.
    s.header.HitList.clear();
}
void DiveUpdate(void* c, GameObject* o) {
    StyxData& s = Data(c);
    ScanHits(s.header, o, kDrillHits);
    const PhysicsData* ph = CharacterPhysics(o);
    // The dive ends when something has stopped him, not on a ground flag; sideways speed of 1 or
    // more keeps it going too.
    if (ph != nullptr && std::fabs(ph->Velocity.x) < 1.0 && std::fabs(ph->Velocity.y) < 1.0) {
        Request(s, S::GroundPoundEnd);
    }
}

void DrillLandingEnter(void* c, GameObject* o) {
    EmitParticles(o, ParticleType::GroundPoundStar, 20, 0.1f, 4, 0.05f, {0.0, -0.5 * o->Scale.y}, false);
    Data(c).header.StateTimer = 0.0f;
}
void DrillLandingUpdate(void* c, GameObject* o) {
    StyxData& s = Data(c);
    s.header.StateTimer += FrameDelta;
    if (s.header.StateTimer <= kDrillLanding) return;
    // Down still held: drill on downwards.
    Request(s, PlayerHeld(o, PlayerAction::Down) ? S::GroundPoundMiddle : S::Default);
}
void DrillLandingExit(void* c, GameObject* o) {
    RemoveHitBox(o);
    // The next state is already known when the exit runs. If the drill goes on downwards the sound
    // continues without a break.
    if (Data(c).header.machine.nextState != EnumValue(S::GroundPoundMiddle)) StopDrill(o);
}

// Dodge hop: shared enter (with Styx's lower hop) and exit, no flip.

const StateHandlerRow kRows[] = {
    /* Default */ {DoNothingHandler, MovementUpdate, DoNothingHandler},
    /* Punch1 */ {TackleEnter, TackleUpdate, AttackExit},
    /* Punch2 */ {KickEnter, KickUpdate, AttackExit},
    /* GroundPoundBegin */ {DrillBeginEnter, DrillBeginUpdate, DrillBeginExit},
    /* GroundPoundMiddle */ {DiveEnter, DiveUpdate, DoNothingHandler},
    /* GroundPoundEnd */ {DrillLandingEnter, DrillLandingUpdate, DrillLandingExit},
    /* Dodge */ {DodgeEnter, DodgeWaitUpdate, DodgeExit},
    /* Pushed */ {PushedEnter, PushedUpdate, SetDodgeReady},
    /* Spawning */ {SpawnEnter, SpawnUpdate, SpawnExit},
    /* Reviving */ {ResetStateTimer, RevivingUpdate, DoNothingHandler},
    /* KnockedOutAnimation */ {KnockOutEnter, KnockOutUpdate, KnockOutExit},
    /* DeadOnGround */ {DeadOnGroundEnter, DoNothingHandler, SetDodgeReady},
    /* InstantDeathAnimation */ {InstantDeathEnter, InstantDeathUpdate, InstantDeathExit},
};
// Rows are picked by state number. A new state without a row fails to compile, but a wrong order
// does not, so keep the rows in enum order.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == EnumValue(S::AmountOfStates));

const StateHandlerTable kTable{kRows, EnumValue(S::AmountOfStates), kModule, 112};

// The shared handlers do not know StyxState; they get his sprites, hop speed and state numbers
// from here. The entries are matched by position.
const CharacterProfile kProfile{&kTable,
                                Texture::StyxDamage,
                                Texture::StyxCrouch,
                                Texture::StyxJump,
                                Texture::StyxDodge,
                                soundFX::GetHit_Styx,
                                kDodgeHop,
                                EnumValue(S::Dodge),
                                EnumValue(S::Pushed),
                                EnumValue(S::KnockedOutAnimation),
                                EnumValue(S::DeadOnGround),
                                EnumValue(S::InstantDeathAnimation),
                                StopDrill};

}  // namespace

void SetUpStyx(GameObject* o) {
    auto* s = GetComponentData<StyxData>(o, ComponentType::Styx);
    if (s == nullptr) return;
    // Cleared before the shared setup enters the Spawning state.
    s->AirTime = s->FlutterTime = s->AttackTimer = 0.0f;
    SetUpCharacter(s->header, o, EnumValue(S::Spawning));
}

void UpdateStyx(GameObject* o) {
    auto* s = GetComponentData<StyxData>(o, ComponentType::Styx);
    PlayerData* p = CharacterPlayer(o);
    if (s == nullptr || p == nullptr) return;
    HandleSharedContacts(o, *p);
    // When the hurt and capture step returns false the state machine pauses for this frame, while
    // the sound, box and dodge code below still runs.
    if (UpdateHurtAndCapture(s->header, o, *p, false)) StepCharacterStateMachine(s->header, o);
    // The drill sounds only while drilling, whatever ended the drill.
    if (!InPoundStates(CurrentStyxState(*s))) StopDrill(o);

    // Read after the step, so the box fits the sprite chosen this frame. Whatever state shows the
    // crouch sprite gets the low, wide box.
    const bool crouching = o->TextureSlot == Texture::StyxCrouch;
    SetBodyBox(o, crouching ? kCrouchingBox : kStandingBox, crouching ? kCrouchingOffsetY : kStandingOffsetY);
    RequestDodgeOnPress(s->header, o);
    // Comes last because the box may just have changed.
    RefreshTransform(o, false);
}

bool ConstructStyx(ComponentRecord& record) {
    if (!ConstructRecordData<StyxData>(record)) return false;
    // This profile is the link from the header to kTable, so it has to be set before SetUpStyx or
    // UpdateStyx passes the header on.
    RecordData<StyxData>(record).header.profile = &kProfile;
    return true;
}
void DestroyStyx(ComponentRecord& record) { DestroyRecordData<StyxData>(record); }
void CopyStyx(ComponentRecord& target, const ComponentRecord& source, int, int) {
    CopyRecordData<StyxData>(target, source);
}
// Only the owner is streamed; timers, flags and state are not. Reader and writer must stay in
// step.
void ReadStyx(ComponentRecord& record, std::istream& in) { ReadValue(in, RecordData<StyxData>(record).header.Owner); }
void WriteStyx(std::ostream& out, const StyxData& data) { WriteInt(out, data.header.Owner); }

CharacterKind StyxCharacter() {
    // The size and offset repeat kStandingBox and kStandingOffsetY; change them together, or the
    // box differs from the one UpdateStyx sets.
    return CharacterKind{Texture::StyxWalk, true, {2.1995298862457275, 4.48052978515625}, -0.26118800044059753, 0.1f,
                         ComponentType::Styx, false, Texture::StyxRide, {1.5, 2.8},
                         nullptr, SetUpStyx, UpdateStyx, nullptr, nullptr};
}
