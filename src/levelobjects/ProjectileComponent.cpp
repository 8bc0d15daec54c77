/*
 * Forwards a bullet's frame update to the component that matches its stored projectile type, and
 * holds the helpers the bullet kinds share. UpdateProjectileBehaviour picks the kind, and that
 * kind's update then calls back into the helpers for its shooter, the push on what it touches and
 * its removal off screen. The record functions own one heap-allocated ProjectileData per record,
 * and only the type is read or written.
 */
#include "levelobjects/ProjectileComponent.h"

#include "base/ErrorLog.h"
#include "base/GameRandom.h"
#include "levelobjects/FriendlyBulletComponent.h"
#include "levelobjects/SleepyHeadBulletComponent.h"
#include "base/LevelText.h"
#include "objects/ArchTypeComponent.h"
#include "objects/Object.h"
#include "physics/PhysicsComponent.h"

namespace {
constexpr const char* kModule = "src\\ProjectileComponent";
constexpr double kPushUpward = 20.0;
// A random integer 0..32767 divided by this spans 0 to 0.3.
constexpr double kPushSpreadDivisor = 109223.33;
constexpr double kPushMinimum = 0.7;
}  // namespace

bool ConstructProjectile(ComponentRecord& record) {
    record.data = new ProjectileData();
    return true;
}

void DestroyProjectile(ComponentRecord& record) {
    delete static_cast<ProjectileData*>(record.data);
    record.data = nullptr;
}

void CopyProjectile(ComponentRecord& target, const ComponentRecord& source, int, int) {
    // Both records must already hold data, otherwise the target stays as it was.
    if (target.data == nullptr || source.data == nullptr) return;
    *static_cast<ProjectileData*>(target.data) = *static_cast<const ProjectileData*>(source.data);
}

void ReadProjectile(ComponentRecord& record, std::istream& in) {
    ReadEnum(in, "ProjectileType", static_cast<ProjectileData*>(record.data)->projectileType);
}

void WriteProjectile(std::ostream& out, const ProjectileData& data) {
    WriteSpelling(out, ProjectileTypeEnumMacroRecord, data.projectileType);
}

void UpdateProjectileBehaviour(ComponentRecord& projectile, GameObject* object) {
    const ProjectileType type = static_cast<ProjectileData*>(projectile.data)->projectileType;
    switch (type) {
        case ProjectileType::Friendly_Bullet:
            // A bullet that names this kind but lacks its component is skipped without a report.
            if (auto* bullet = GetComponentData<FriendlyBulletData>(object, ComponentType::Friendly_Bullet)) {
                UpdateFriendlyBullet(*bullet, object);
            }
            return;
        case ProjectileType::SleepyHead_Bullet:
            if (auto* bullet = GetComponentData<SleepyHeadBulletData>(object, ComponentType::SleepyHeadBullet)) {
                UpdateSleepyHeadBullet(*bullet, object);
            }
            return;
        // ProjectileType::None, the default of a new ProjectileData, ends up here too.
        default: ReportErrorOnceFor(object->Id, "Did not account for this projectile.", kModule, 51); return;
    }
}


GameObject* ShooterOf(GameObject* bullet) {
    auto* link = GetComponentData<ArchTypeData>(bullet, ComponentType::ArchType);
    if (link == nullptr) return nullptr;
    GameObject* shooter = GetObject(link->spawnerId);
    // A shooter whose PoolIndex is -1 counts as gone, so callers have to handle null even when the
    // id still finds an object.
    return shooter != nullptr && shooter->PoolIndex != -1 ? shooter : nullptr;
}

void PushHitObject(GameObject* hit, double knockback, double bulletVelocityX) {
    auto* physics = GetComponentData<PhysicsData>(hit, ComponentType::Physics);
    if (physics == nullptr || physics->ImpulseImmune) return;
    // One draw serves both axes, so it varies the strength of the push but not its direction. With
    // knockback 2, bullet velocity 10, mass 4 and f = 1, x gains 5 and y gains 10.
    const double f = kPushMinimum + GameRand() / kPushSpreadDivisor;
    physics->Velocity.x += knockback * bulletVelocityX / physics->Mass * f;
    physics->Velocity.y += knockback * kPushUpward / physics->Mass * f;
}

void DestroyBulletOffScreen(GameObject* bullet) {
    if (!IsOnScreen(bullet)) QueueDestroy(bullet);
}
