#pragma once
// Projectile: names the kind of a bullet object and forwards its AI update to
// that kind's component (friendly bullets, SleepyHead spit). Uses: objects,
// ai.

#include <istream>
#include <ostream>

#include "Enums.h"
#include "objects/Component.h"

struct GameObject;

struct ProjectileData {
    ProjectileType projectileType = ProjectileType::None;
};

bool ConstructProjectile(ComponentRecord& record);
void DestroyProjectile(ComponentRecord& record);
void CopyProjectile(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
void ReadProjectile(ComponentRecord& record, std::istream& in);
void WriteProjectile(std::ostream& out, const ProjectileData& data);

// The AI behaviour of AI_ID Projectile: one frame of the bullet kind's component.
void UpdateProjectileBehaviour(ComponentRecord& projectile, GameObject* object);

// What the bullets share: the shooter named by the bullet's ArchType (or
// null), the push a hit gives, and the check that a bullet left the screen.
GameObject* ShooterOf(GameObject* bullet);
// x velocity += knockback * bulletVelocityX / mass * f and y velocity +=
// knockback * 20 / mass * f, f uniform in [0.7, 1.0]; skipped for objects
// without Physics or with ImpulseImmune.
void PushHitObject(GameObject* hit, double knockback, double bulletVelocityX);
void DestroyBulletOffScreen(GameObject* bullet);
