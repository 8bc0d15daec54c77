/*
 * Fades, releases or destroys an object as its states run and end, and turns recorded contacts
 * into damage. The handlers share one signature with an untyped component pointer, which only the
 * fade reads; the exits work on the object alone. The two contact checks read lists held by the
 * object's own components and pass damage to the health code: hazards go around the hit latch,
 * melee hits on players go through it.
 */
#include "ai/Enemy.h"

#include <string>

#include "physics/CollisionBoxComponent.h"
#include "objects/Component.h"
#include "ENUM_MACRO.h"
#include "base/ErrorLog.h"
#include "ai/HealthComponent.h"
#include "base/LevelText.h"
#include "objects/Object.h"
#include "physics/PhysicsComponent.h"
#include "base/FrameClock.h"



void FadeOutUpdate(void* component, GameObject* object) {
    auto* header = static_cast<EnemyStateHeader*>(component);
    object->Color.a -= FrameDelta;
    // An alpha of exactly 0 waits for one more frame; the clamp keeps a negative alpha from
    // staying on the object.
    if (object->Color.a < 0.0f) {
        object->Color.a = 0.0f;
        header->machine.nextState = 0;
    }
}

void DestroyOnExit(void*, GameObject* object) { QueueDestroy(object); }

void ReleaseExit(void*, GameObject* object) {
    if (auto* physics = GetComponentData<PhysicsData>(object, ComponentType::Physics)) physics->ImpulseImmune = false;
    object->Ghost = false;
}

void DropAttackBoxExit(void*, GameObject* object) {
    if (FindComponent(object, ComponentType::CollisionBox) != nullptr) {
        RemoveComponent(object, ComponentType::CollisionBox, 1);
    }
}

void ScanInstantKillContacts(GameObject* object) {
    auto* tracker = GetComponentData<CollisionTrackerData>(object, ComponentType::CollisionTracker);
    auto* health = GetComponentData<HealthData>(object, ComponentType::Health);
    if (tracker == nullptr || health == nullptr) return;
    for (const ContactRecord& contact : tracker->Contacts) {
        if (contact.object != nullptr && FindComponent(contact.object, ComponentType::InstantKill) != nullptr) {
            // Contacts are charged one by one, each clamped at minHealth: with health 300 and
            // minHealth 0, the first gives -200, stored as 0.
            ChangeHealthWithoutLatch(*health, kInstantKillAmount);
        }
    }
}

void HitPlayersInAttackBox(GameObject* object) {
    auto* box = GetComponentData<CollisionBoxData>(object, ComponentType::CollisionBox);
    if (box == nullptr) return;
    for (const ContactRecord& contact : box->Contacts) {
        GameObject* other = contact.object;
        if (other == nullptr) continue;
        if (!HealthCalls().isPlayer(other) || HealthCalls().isDodgingPlayer(other)) continue;
        if (auto* health = GetComponentData<HealthData>(other, ComponentType::Health)) {
            // The cause is named before the damage, because the hit itself decides whether the
            // player keeps it.
            NoteHitBy(other, object);
            ApplyHealthChange(*health, -1, other);
        }
    }
}

void ReportEnemyKindOnParticle(const char* module, int line) {
    ReportError("Particles shouldn't have enemy components!", module, line);
}
void ReportAIKindOnParticle(const char* module, int line) {
    ReportError("Particles shouldn't have ai components!", module, line);
}
