/*
 * Moves one object per call by a frame of its velocity, bending or cancelling the move where
 * blocking objects are in the way. PhysicsStep hands colliding objects to MoveWithCollision, which
 * loops over Sweep, a corner choice and RespondToEdge until a sweep comes back free, then tests
 * the final place for overlap. Velocity carries the result from one sweep to the next, so each
 * response must change it before the loop goes round. The sweep box and the two object lists are
 * static and shared by all calls. The corners have to be refreshed after each change of position,
 * because sweeps and overlap tests read the corners.
 */
#include "physics/Physics.h"

#include <cfloat>
#include <cmath>

#include "physics/Collision.h"
#include "objects/Object.h"
#include "physics/PhysicsComponent.h"
#include "physics/Quadtree.h"
#include "physics/SimpleCollision.h"
#include "base/FrameClock.h"
#include "base/MathTypes.h"

// The starting value is written out again in ResetWorldGravity, so the two must change together.
Vec2d WorldGravity{0.0, -100.0};

void ResetWorldGravity() { WorldGravity = {0.0, -100.0}; }

namespace {

constexpr double kGroundWindow = kPi / 4;      // half-width of the ground cone around the edge normal
constexpr double kContactGap = 0.01;            // fraction of a step kept clear of a surface
constexpr double kCornerTolerance = 0.01;       // world units for classifying an obstacle's corner
constexpr double kCornerSegmentHalf = 100.0;    // half-length of the stand-in edge through a corner
constexpr double kTinyScale = static_cast<double>(1e-9f);

void NoCall(GameObject*) {}
void NoMoveCall(GameObject*, bool) {}

// The entries start as empty functions, which lets a contact call them without testing for null
// first.
PhysicsCallTable& Calls() {
    static PhysicsCallTable table{NoCall, NoCall, NoMoveCall};
    return table;
}

// Scratch storage shared by all steps (the step is not re-entrant).
std::vector<GameObject*>& Nearby() {
    static std::vector<GameObject*> list;
    return list;
}
// Sweep and OverlapsAnyBlocker both use this list and clear it before filling it, so its content
// does not outlast the next call of either.
std::vector<GameObject*>& Candidates() {
    static std::vector<GameObject*> list;
    return list;
}
GameObject& SweepBox() {
    static GameObject box;
    return box;
}

Vec2d Add(Vec2d a, Vec2d b) { return {a.x + b.x, a.y + b.y}; }
Vec2d Scaled(Vec2d a, double k) { return {a.x * k, a.y * k}; }
double Length(Vec2d a) { return std::sqrt(a.x * a.x + a.y * a.y); }

void Refresh(GameObject* object) { RefreshTransform(object, false); }

// Puts back the position only: the velocity keeps whatever the responses of this step made of it.
void Restore(GameObject* object, Vec2d start) {
    object->Position = start;
    Refresh(object);
    object->Moved = false;
}

// Every blocking object the object's current corners overlap. The quadtree is
// asked rather than only the objects the sweeps gathered: a corner snap or the
// back-off can carry the object outside every sweep box.
bool OverlapsAnyBlocker(GameObject* object) {
    std::vector<GameObject*>& found = Candidates();
    found.clear();
    QuadtreeQuery(QueryStartNode(object), object->CollisionCorners, object->CollisionType, object, nullptr, found,
                  true);
    for (GameObject* b : found) {
        if (BlocksWith(object->CollisionLayer, b->CollisionLayer)) return true;
    }
    return false;
}

// G lies within the ground cone around gamma, taken modulo 2π.
bool WithinGroundWindow(double G, double gamma) {
    // The remainder brings the difference into -π to π, so directions on both sides of the seam
    // still match: G = π and gamma = -3 differ by 6.14, which becomes -0.14 and counts as ground.
    double diff = std::remainder(G - gamma, 2 * kPi);
    return std::fabs(diff) <= kGroundWindow;
}

enum class CornerOutcome { Snapped, Segment, UseContactEdge };

// The shift has meaning only for Snapped, and start and end only for Segment. With UseContactEdge
// the caller keeps the edge the sweep found.
struct CornerResult {
    CornerOutcome outcome = CornerOutcome::UseContactEdge;
    Vec2d shift;
    Vec2d start, end;
};

// A corner hit: choose a long stand-in edge through the obstacle's corner
// nearest to the contact, or snap the mover past the corner.
CornerResult ChooseCornerResponse(const GameObject* object, const GameObject* b, Vec2d p, Vec2d d) {
    const Vec2d* bc = b->CollisionCorners;
    int nearest = 0;
    double best = DBL_MAX;
    for (int i = 0; i < 4; ++i) {
        double dx = bc[i].x - p.x, dy = bc[i].y - p.y;
        double dist = dx * dx + dy * dy;
        if (dist < best) {
            best = dist;
            nearest = i;
        }
    }
    const Vec2d K = bc[nearest];
    const CornerBounds e = BoundsOf(bc);
    // A corner can lie on one or two sides of the bounds: an upright box gives two, such as top
    // and left, while the tip of a tilted one gives one. Left wins over right and bottom over top
    // when the obstacle is thinner than the tolerance.
    const bool left = std::fabs(K.x - e.minX) < kCornerTolerance;
    const bool right = !left && std::fabs(K.x - e.maxX) < kCornerTolerance;
    const bool bottom = std::fabs(K.y - e.minY) < kCornerTolerance;
    const bool top = !bottom && std::fabs(K.y - e.maxY) < kCornerTolerance;

    const Vec2d* oc = object->CollisionCorners;
    // These serve as the mover's right, left, top and bottom, which fits a box whose corners 0, 1
    // and 2 are top right, top left and bottom right.
    const double R = oc[0].x, Lx = oc[1].x, T = oc[0].y, Bt = oc[2].y;
    const double h = kCornerSegmentHalf;
    // The order of the end points matters, because RespondToEdge derives the inward normal from
    // it. Right to left gives a normal pointing down, as for a top surface; downward gives one
    // pointing right, as for a left side.
    const Vec2d towardLeft[2] = {{K.x + h, K.y}, {K.x - h, K.y}};
    const Vec2d towardRight[2] = {{K.x - h, K.y}, {K.x + h, K.y}};
    const Vec2d downward[2] = {{K.x, K.y + h}, {K.x, K.y - h}};
    const Vec2d upward[2] = {{K.x, K.y - h}, {K.x, K.y + h}};

    CornerResult r;
    auto segment = [&r](const Vec2d (&s)[2]) {
        r.outcome = CornerOutcome::Segment;
        r.start = s[0];
        r.end = s[1];
    };
    auto snap = [&r](Vec2d shift) {
        r.outcome = CornerOutcome::Snapped;
        r.shift = shift;
    };
    // With two sides the mover's position decides: for a top left corner at x = 10, a mover whose
    // right side is at 12 meets the top, one at 9 meets the left side. A lone tip snaps the mover
    // if it already reaches past it, otherwise it acts as a flat edge. Example: tip (10, 5),
    // moving right with right side 8 and bottom 4, gives the shift (2, 1.01), which puts the
    // bottom just above the tip.
    if (top && left) K.x < R ? segment(towardLeft) : segment(downward);
    else if (top && right) K.x > Lx ? segment(towardLeft) : segment(upward);
    else if (top) Bt <= K.y ? snap({K.x - (d.x > 0 ? R : Lx), K.y - Bt + kCornerTolerance}) : segment(towardLeft);
    else if (bottom && left) K.x < R ? segment(towardRight) : segment(downward);
    else if (bottom && right) K.x > Lx ? segment(towardRight) : segment(upward);
    else if (bottom) T >= K.y ? snap({K.x - (d.x > 0 ? R : Lx), K.y - T - kCornerTolerance}) : segment(towardRight);
    else if (left) R >= K.x ? snap({K.x - R - kCornerTolerance, K.y - (d.y > 0 ? T : Bt)}) : segment(downward);
    else if (right) Lx <= K.x ? snap({K.x - Lx + kCornerTolerance, K.y - (d.y > 0 ? T : Bt)}) : segment(upward);
    return r;
}

void DropSweptContacts(CollisionTrackerData* tracker) {
    if (tracker == nullptr) return;
    ContactList& list = tracker->Contacts;
    // Overlap-only records stay. Swept ones go, including those of earlier sweeps in this step,
    // since the corner choice may replace the edge they name.
    std::erase_if(list, [](const ContactRecord& c) { return !IsOverlapOnly(c); });
}

// Slide along the edge a→b of obstacle `other` after moving toi·d.
void RespondToEdge(GameObject* object, PhysicsData* ph, GameObject* other, Vec2d a, Vec2d b, double toi,
                   Vec2d d, bool hasGravity, double G, bool firstContact) {
    // A touch at t = 0 arrives here as toi = -0.01, so the object backs off by a hundredth of the
    // step.
    object->Position = Add(object->Position, Scaled(d, toi));
    Refresh(object);
    object->Moved = false;

    Vec2d& v = ph->Velocity;
    Vec2d n{a.y - b.y, b.x - a.x};  // inward normal of the obstacle's edge
    // The direction is taken before the ground branch alters v, while the speed s is read after
    // it. Landing on a flat floor with (3, -4) under downward gravity first gives (3, 0), then 3 ·
    // 0.6 = 1.8 along the floor; with KeepVelocityOnGround it is 5 · 0.6 = 3.
    const double alpha = std::atan2(v.y, v.x);
    const double beta = std::atan2(n.y, n.x);
    const double len = Length(n);
    if (len != 0.0) n = Scaled(n, 1.0 / len);
    // Measured from the +y axis, unlike beta, to match how the caller computes G: a normal
    // pointing straight down gives π, the same as downward gravity.
    double gamma = std::atan2(n.x, n.y);
    // A mirrored obstacle runs its perimeter the other way round.
    if ((other->Scale.x < 0) != (other->Scale.y < 0)) gamma += kPi;

    const bool isPlayer = FindComponent(object, ComponentType::Player) != nullptr;
    if (hasGravity && WithinGroundWindow(G, gamma)) {
        if (isPlayer) {
            Calls().setPlayerOnGround(object);
        } else if (FindComponent(object, ComponentType::Desperado) != nullptr) {
            Calls().setDesperadoGrounded(object);
        }
        // With gravity straight down G is π, so the sine is about 0 and the cosine -1: the fall is
        // cancelled and the sideways speed stays.
        if (!ph->KeepVelocityOnGround) {
            v.x += v.x * std::sin(G);
            v.y += v.y * std::cos(G);
        }
    } else if (gamma - kGroundWindow >= -kPi && gamma + kGroundWindow <= kPi && isPlayer) {
        // A positive gamma means the inward normal points right, so the obstacle stands to the
        // right of the player.
        Calls().blockPlayerMove(object, gamma > 0);
    }

    const double s = Length(v);
    // This is the component of v along the edge direction (-n.y, n.x); the part into the surface
    // is dropped. A zero-length edge leaves n zero and so stops the object.
    const double along = s * std::sin(alpha - beta);
    v = {-n.y * along, n.x * along};

    // Friction is limited to the first sweep's contact so that a step touching several surfaces is
    // not slowed more than once.
    if (ph->ApplyFriction && firstContact) {
        if (auto* m = GetComponentData<MaterialData>(other, ComponentType::Material)) {
            v = Scaled(v, m->FrictionFactor);
        }
    }
}

}  // namespace

PhysicsCallTable& PhysicsCalls() { return Calls(); }
void ResetPhysicsCalls() { Calls() = {NoCall, NoCall, NoMoveCall}; }

// The list is shared storage that the next colliding move clears, so copy what must last. A step
// without velocity or without collision leaves the earlier list in place, and an object met by two
// sweeps appears twice.
const std::vector<GameObject*>& LastStepNearby() { return Nearby(); }

void AdvanceScale(Vec2d* scale, Vec2d rate, float dt) {
    auto axis = [dt](double& value, double r) {
        const double old = value;
        double next = old + dt * r;
        // A step across zero stops at a tiny value of the old sign: 0.1 with rate -10 over 0.02 s
        // would give -0.1 and is stored as about 1e-9.
        if (old >= 0 && next < 0) next = kTinyScale;
        else if (old < 0 && next > 0) next = -kTinyScale;
        value = next;
    };
    axis(scale->x, rate.x);
    axis(scale->y, rate.y);
}

bool Sweep(GameObject* object, Vec2d d, SweepContact* contact) {
    // A zero displacement reaches nothing (and has no direction to sweep along).
    if (d.x == 0.0 && d.y == 0.0) return false;
    const Vec2d* corners = object->CollisionCorners;
    const Vec2d c = Add(object->Position, object->CollisionOffset);
    const Vec2d m = Add(c, Scaled(d, 0.5));
    const double dl = Length(d);
    // The length is twice the span the mover covers: with a half extent of 1 and a step of 2 the
    // span is 4 and L is 8. The width is the mover's own extent across d.
    const double L = 4 * (std::fabs(MinProjection(corners, c, d).value) + dl / 2);
    const double W = 2 * std::fabs(MinProjection(corners, c, {-d.y, d.x}).value);

    GameObject& box = SweepBox();
    box.Position = m;
    box.CollisionType = CollisionType::Rectangle;
    box.CollisionLayer = object->CollisionLayer;
    box.HasCollisionBox = false;
    box.Collidable = true;
    box.Ghost = false;
    box.Scale = {W, L};
    box.Rotation = std::atan2(-d.x, d.y);  // the box's local y axis along d
    RefreshTransform(&box, true);

    std::vector<GameObject*>& candidates = Candidates();
    // The box must keep its corners until QuadtreeRemove below, which finds the node to search
    // from them. The query leaves out both the box and the mover.
    QuadtreeInsert(QuadtreeRoot(), &box);
    candidates.clear();
    QuadtreeQuery(QueryStartNode(&box), box.CollisionCorners, CollisionType::Rectangle, &box, object, candidates,
                  true);
    Nearby().insert(Nearby().end(), candidates.begin(), candidates.end());
    QuadtreeRemove(&box);

    double best = static_cast<double>(FLT_MAX);
    auto* tracker = GetComponentData<CollisionTrackerData>(object, ComponentType::CollisionTracker);
    for (GameObject* b : candidates) {
        // Layers that do not block never stop the move; they are recorded only if they overlap the
        // mover where it stands at the start of this sweep.
        if (!BlocksWith(object->CollisionLayer, b->CollisionLayer)) {
            if (tracker != nullptr && ShapeTest(corners, object->CollisionType, b)) {
                tracker->Contacts.push_back(OverlapContact(b));
            }
            continue;
        }
        RectSweepHit h = SweepRectRect(b->CollisionCorners, corners, d);
        if (h.t < 0) continue;
        if (tracker != nullptr) tracker->Contacts.push_back({b, h.point, h.edgeStart, h.edgeEnd, h.t});
        // The tracker gets every blocking hit, but only the nearest is returned, and on a tie the
        // first one found stays.
        if (h.t < best) {
            best = h.t;
            *contact = {b, h.point, h.edgeStart, h.edgeEnd, h.edges, h.t};
        }
    }
    if (best == static_cast<double>(FLT_MAX)) return false;
    contact->toi = best - kContactGap;
    return true;
}

void MoveWithCollision(GameObject* object) {
    auto* ph = GetComponentData<PhysicsData>(object, ComponentType::Physics);
    if (ph == nullptr) return;
    if (ph->Velocity.x == 0.0 && ph->Velocity.y == 0.0) return;
    const Vec2d start = object->Position;
    const Vec2d startVelocity = ph->Velocity;
    Nearby().clear();
    auto* tracker = GetComponentData<CollisionTrackerData>(object, ComponentType::CollisionTracker);
    const float dt = FrameDelta;

    // Each turn sweeps a whole frame of the current velocity, not just what was left after the
    // last contact. A corner snap uses up a turn as well.
    for (int count = 0;; ++count) {
        const Vec2d d = Scaled(ph->Velocity, dt);
        SweepContact hit;
        if (!Sweep(object, d, &hit)) {
            object->Position = Add(object->Position, d);
            object->Moved = true;
            break;
        }
        // A third blocked sweep, as in a narrow wedge, cancels the whole move and skips the
        // overlap check, as the object is back where it began.
        if (count == 2) {
            Restore(object, start);
            return;
        }
        if (!ph->Slide) {
            object->Position = Add(object->Position, Scaled(d, hit.toi));
            object->Moved = true;
            ph->Velocity = {0.0, 0.0};
            break;
        }
        auto* gravity = static_cast<ForceData*>(FindForce(object, ForceType::Gravity));
        const Vec2d g = gravity != nullptr ? gravity->Value : Vec2d{0.0, 0.0};
        const double G = std::atan2(g.x, g.y);

        Vec2d edgeStart = hit.edgeStart, edgeEnd = hit.edgeEnd;
        double toi = hit.toi;
        if (hit.edges > 1) {
            CornerResult corner = ChooseCornerResponse(object, hit.object, hit.point, d);
            DropSweptContacts(tracker);
            if (corner.outcome == CornerOutcome::Snapped) {
                object->Position = Add(object->Position, corner.shift);
                Refresh(object);
                // The distance spent on the snap is taken off the speed: a step of 4 with a shift
                // of 1 keeps three quarters. Length(d) is not zero here, because Sweep reports no
                // hit for a zero step.
                ph->Velocity = Scaled(ph->Velocity, (Length(d) - Length(corner.shift)) / Length(d));
                continue;
            }
            if (corner.outcome == CornerOutcome::Segment) {
                CollisionEdge segment;
                MakeCollisionEdge(corner.start, corner.end, &segment);
                SegmentHit sh = SweepRectSegment(object->CollisionCorners, d, segment);
                toi = sh.t - kContactGap;
                edgeStart = corner.start;
                edgeEnd = corner.end;
                if (tracker != nullptr) tracker->Contacts.push_back({hit.object, sh.point, edgeStart, edgeEnd, toi});
            }
        }
        RespondToEdge(object, ph, hit.object, edgeStart, edgeEnd, toi, d, gravity != nullptr, G, count == 0);
    }

    // The check runs on the corners of the final position, free move included.
    Refresh(object);
    if (!OverlapsAnyBlocker(object)) return;
    // The first fallback steps back from the final position by one frame of the velocity the step
    // began with. After a slide that is not the starting point, hence the second test and the full
    // restore.
    object->Position = {object->Position.x - dt * startVelocity.x, object->Position.y - dt * startVelocity.y};
    Refresh(object);
    if (!OverlapsAnyBlocker(object)) return;
    Restore(object, start);
}

void PhysicsStep(GameObject* object) {
    auto* ph = GetComponentData<PhysicsData>(object, ComponentType::Physics);
    if (ph == nullptr) return;
    const float dt = FrameDelta;
    // These objects skip the sweep entirely, so their contacts and the nearby list are not touched
    // here.
    if (object->Ghost || ph->PassThrough) {
        object->Position = {object->Position.x + dt * ph->Velocity.x, object->Position.y + dt * ph->Velocity.y};
        object->Moved = true;
    } else {
        MoveWithCollision(object);
    }
    // Scale and rotation change after the move and are not swept, so growing or turning into an
    // obstacle gets no response in this step.
    if (ph->ScaleVelocity.x != 0.0 || ph->ScaleVelocity.y != 0.0) {
        AdvanceScale(&object->Scale, ph->ScaleVelocity, dt);
        object->Moved = true;
    }
    if (ph->AngularVelocity != 0.0) {
        object->Rotation += dt * ph->AngularVelocity;
        object->Moved = true;
    }
    QuadtreeRemove(object);
    QuadtreeInsert(QuadtreeRoot(), object);
}
