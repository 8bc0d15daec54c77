/*
 * Moves a player along four fixed map nodes with a five-state machine. The idle state compares the
 * position with the nodes, reads the held direction and requests the walk whose number is the
 * target node; the walk steps there and returns to idle. Target, NodeAt and Forward carry the trip
 * from one handler to the next. A walk must end exactly on its node, because idle recognises nodes
 * by equality.
 */
#include "players/WorldmapPlayer.h"

#include <cmath>

#include "base/ErrorLog.h"
#include "base/LevelText.h"
#include "objects/Object.h"
#include "physics/PhysicsComponent.h"
#include "players/Player.h"
#include "players/PlayerComponent.h"

namespace {

constexpr const char* kModule = "src\\WorldmapPlayer";
// The step is the distance divided by 100, so longer trips are faster: A to B covers 50 units at
// 0.5 a frame, while D to A covers its 100 units of x at 1.0 a frame.
constexpr double kStepsPerAxis = 100.0;  // frames a walk takes along each axis
constexpr double kStillSpeed = 1.0;      // units/s below which the walker stands still

WorldmapPlayerData& Data(void* c) { return *static_cast<WorldmapPlayerData*>(c); }

// The object is marked as moved only when the sprite really changes.
void ShowSprite(GameObject* o, Texture sprite) {
    if (o->TextureSlot == sprite) return;
    o->TextureSlot = sprite;
    o->Moved = true;
}

// Exact comparison works because StepTowards puts the last step on the target itself.
bool AtNode(const Vec2d& at, const Vec2d& node) { return at.x == node.x && at.y == node.y; }

void IdleEnter(void* c, GameObject*) {
    WorldmapPlayerData& w = Data(c);
    // The flag is used up by one entry, so the next time idle is entered the walker stays.
    if (!w.StartWalking) return;
    w.header.machine.nextState = 1;
    w.StartWalking = false;
}

void IdleUpdate(void* c, GameObject* o) {
    WorldmapPlayerData& w = Data(c);
    auto* player = GetComponentData<PlayerData>(o, ComponentType::Player);
    auto* physics = GetComponentData<PhysicsData>(o, ComponentType::Physics);
    if (player == nullptr || physics == nullptr) {
        ReportErrorOnceFor(o->Id, "This player object does not have all the required components.", kModule, 181);
        return;
    }
    // Followed only while idle. During a walk it keeps the starting point, from which WalkUpdate
    // derives a constant step.
    w.NodeAt = o->Position;
    const bool still = std::fabs(physics->Velocity.x) < kStillSpeed && std::fabs(physics->Velocity.y) < kStillSpeed;
    ShowSprite(o, still ? Texture::SamsonStill : Texture::SamsonWalk);

    // The checks below run in order and a later one overwrites an earlier one: at node B with Down
    // and Right held, the walk to C wins; at C with both sides held, Right wins.
    int& next = w.header.machine.nextState;
    if (PlayerHeld(o, PlayerAction::Up) && AtNode(w.NodeAt, kMapNodeA)) {
        next = 2;
        w.Forward = true;
    }
    const bool onTopRow = w.NodeAt.y == kMapNodeB.y;
    // Down leads to node A from D as well as from B; from D the walk passes along the whole top
    // row first.
    if (PlayerHeld(o, PlayerAction::Down) && onTopRow &&
        (AtNode(w.NodeAt, kMapNodeB) || AtNode(w.NodeAt, kMapNodeD))) {
        next = 1;
        w.Forward = false;
    }
    if (PlayerHeld(o, PlayerAction::Left) && onTopRow) {
        if (AtNode(w.NodeAt, kMapNodeC)) {
            next = 2;
            w.Forward = false;
        } else if (AtNode(w.NodeAt, kMapNodeD)) {
            next = 3;
            w.Forward = false;
        }
    }
    if (PlayerHeld(o, PlayerAction::Right) && onTopRow) {
        if (AtNode(w.NodeAt, kMapNodeB)) {
            next = 3;
            w.Forward = true;
        } else if (AtNode(w.NodeAt, kMapNodeC)) {
            next = 4;
            w.Forward = true;
        }
    }
}

// One step of `from` towards `to` by `step`; the last step lands exactly on
// the target, so arrival can be tested with equality.
double StepTowards(double from, double to, double step) {
    const double moved = from + step;
    // Less than half a step from the target counts as arrived, so rounding cannot leave a tiny
    // extra step. With step 0.5 and target 100, a move to 99.5 stays below 99.75 and is kept,
    // while the next one snaps to 100.
    const bool passed = step > 0.0 ? moved > to - step * 0.5 : moved < to - step * 0.5;
    return passed ? to : moved;
}

void WalkUpdate(void* c, GameObject* o) {
    WorldmapPlayerData& w = Data(c);
    Vec2d& p = o->Position;
    const Vec2d& t = w.Target;
    if (w.Forward) {
        if (p.x < t.x) p.x = StepTowards(p.x, t.x, (t.x - w.NodeAt.x) / kStepsPerAxis);
        // The y axis waits until x has arrived, so the path follows the grid and does not cut
        // corners. From A to B x matches already and y starts at once.
        if (p.y < t.y && p.x >= t.x) p.y = StepTowards(p.y, t.y, (t.y - w.NodeAt.y) / kStepsPerAxis);
    } else {
        // Backwards x also goes first: D to A takes 100 frames left to x 0, then 100 frames down
        // to y 50.
        if (p.x > t.x) p.x = StepTowards(p.x, t.x, -(w.NodeAt.x - t.x) / kStepsPerAxis);
        if (p.y > t.y && p.x == t.x) p.y = StepTowards(p.y, t.y, -(w.NodeAt.y - t.y) / kStepsPerAxis);
    }
    o->Moved = true;
    RefreshTransform(o, false);
    // The forward walk to D accepts reaching or passing the node; the other walks need both axes
    // to match exactly.
    const bool lastNode = w.header.machine.state == 4 && w.Forward;
    const bool arrived = lastNode ? (p.x >= t.x && p.y >= t.y) : (p.x == t.x && p.y == t.y);
    if (arrived) w.header.machine.nextState = 0;
}

// One instance for each target: node index 0 to 3 serves states 1 to 4.
template <int Node>
void WalkEnter(void* c, GameObject* o) {
    static constexpr Vec2d kTargets[4] = {kMapNodeA, kMapNodeB, kMapNodeC, kMapNodeD};
    ShowSprite(o, Texture::SamsonWalk);
    Data(c).Target = kTargets[Node];
}

void WalkExit(void* c, GameObject* o) {
    ShowSprite(o, Texture::SamsonStill);
    Data(c).header.machine.nextState = 0;
}

constexpr StateHandlerRow kRows[] = {
    {IdleEnter, IdleUpdate, DoNothingHandler},
    {WalkEnter<0>, WalkUpdate, WalkExit},
    {WalkEnter<1>, WalkUpdate, WalkExit},
    {WalkEnter<2>, WalkUpdate, WalkExit},
    {WalkEnter<3>, WalkUpdate, WalkExit},
};
// The 5 is the number of rows in kRows and is kept by hand; row order is state number.
constexpr StateHandlerTable kTable{kRows, 5, kModule, 73};

}  // namespace

void SetUpWorldmapPlayer(GameObject* o) {
    auto* w = GetComponentData<WorldmapPlayerData>(o, ComponentType::WorldmapPlayer);
    if (w == nullptr) return;
    w->header.Owner = o->Id;
    StateMachine& m = w->header.machine;
    // All three state fields start at idle before the handlers of state 0 are installed.
    m.state = m.nextState = m.previousState = 0;
    InstallStateHandlers(m, 0, kTable);
}

void UpdateWorldmapPlayer(GameObject* o) {
    auto* w = GetComponentData<WorldmapPlayerData>(o, ComponentType::WorldmapPlayer);
    if (w == nullptr) return;
    // The whole data block is passed as the handlers' context, which is what Data casts back.
    StepStateMachine(w->header.machine, w, o, kTable);
}

bool ConstructWorldmapPlayer(ComponentRecord& record) { return ConstructRecordData<WorldmapPlayerData>(record); }
void DestroyWorldmapPlayer(ComponentRecord& record) { DestroyRecordData<WorldmapPlayerData>(record); }
void CopyWorldmapPlayer(ComponentRecord& target, const ComponentRecord& source, int, int) {
    CopyRecordData<WorldmapPlayerData>(target, source);
}
// Only the owner is read back; target, direction and state are not streamed.
void ReadWorldmapPlayer(ComponentRecord& record, std::istream& in) {
    ReadValue(in, RecordData<WorldmapPlayerData>(record).header.Owner);
}
void WriteWorldmapPlayer(std::ostream& out, const WorldmapPlayerData& data) { WriteInt(out, data.header.Owner); }

CharacterKind WorldmapPlayerCharacter() {
    return CharacterKind{Texture::SamsonWalk, false, {0.0, 0.0}, 0.0, 0.25f,
                         ComponentType::WorldmapPlayer, true, Texture::SamsonRide, {0.0, 0.0},
                         nullptr, SetUpWorldmapPlayer, UpdateWorldmapPlayer, nullptr, nullptr};
}
