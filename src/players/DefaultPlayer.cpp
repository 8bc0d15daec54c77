/*
 * Moves a character that has no component of its own, by changing the velocity in its Physics data
 * once per frame. Speed is split along and across gravity; the jump works on the first part,
 * walking and running on the second. Steps are fixed amounts per frame and are not scaled by frame
 * time.
 */
#include "players/DefaultPlayer.h"

#include <cmath>

#include "objects/Component.h"
#include "base/ErrorLog.h"
#include "objects/Object.h"
#include "physics/PhysicsComponent.h"
#include "players/Player.h"
#include "players/PlayerComponent.h"

namespace {
constexpr double kJumpStep = 8.0;          // per frame, against gravity
constexpr double kHeldJumpLimit = -30.0;   // speed along gravity while Jump is held
constexpr double kTappedJumpLimit = -15.0;
constexpr double kApexSpeed = 0.05;
}  // namespace

void UpdateDefaultPlayer(GameObject* o) {
    auto* p = GetComponentData<PlayerData>(o, ComponentType::Player);
    auto* ph = GetComponentData<PhysicsData>(o, ComponentType::Physics);
    if (p == nullptr || ph == nullptr) {
        ReportErrorOnceFor(o->Id, "This player object does not have all the required components.", "src\\DefaultPlayer", 41);
        return;
    }
    const Vec2d g = GravityOf(o);
    // Measured from the y axis, hence x first: gravity {0, -10} gives pi, so down is {0, -1} and
    // across is {1, 0}.
    const double G = std::atan2(g.x, g.y);
    const Vec2d down{std::sin(G), std::cos(G)};
    const Vec2d across{-down.y, down.x};
    Vec2d& v = ph->Velocity;

    if (PlayerPressed(o, PlayerAction::Jump) && p->OnGround) {
        p->OnGround = false;
        p->Jumping = true;
    }
    if (p->Jumping) {
        const double along = v.x * down.x + v.y * down.y;
        const double limit = PlayerHeld(o, PlayerAction::Jump) ? kHeldJumpLimit : kTappedJumpLimit;
        // Gravity aside, a held jump from rest goes -8, -16, -24, -32 and then stops gaining.
        // Released at -24, it is already past -15, so the jump ends at once.
        if (along > limit) {
            v.x -= kJumpStep * down.x;
            v.y -= kJumpStep * down.y;
        } else if (!PlayerHeld(o, PlayerAction::Jump)) {
            p->Jumping = false;
        }
        if (std::fabs(v.x * down.x + v.y * down.y) < kApexSpeed) p->Jumping = false;
    }

    const bool run = PlayerHeld(o, PlayerAction::Run);
    const double target = run ? 15.0 : 10.0;
    const double step = run ? 4.0 : 2.0;
    const double speed = v.x * across.x + v.y * across.y;
    // Tested before the step, so walking at 9 still rises to 11.
    if (PlayerHeld(o, PlayerAction::Right) && speed < target) {
        v.x += step * across.x;
        v.y += step * across.y;
    }
    if (PlayerHeld(o, PlayerAction::Left) && -speed < target) {
        v.x -= step * across.x;
        v.y -= step * across.y;
    }
}

CharacterKind DefaultCharacter() {
    return CharacterKind{Texture::ProfilePic, true,    {2.5, 3.75}, -0.5,    0.0f,
                         ComponentType::None, false, Texture::SamsonRide, {0.0, 0.0},
                         nullptr,             nullptr, UpdateDefaultPlayer, nullptr,
                         nullptr};
}
