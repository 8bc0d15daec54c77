/*
 * Applies damage and healing to health records, names what caused a hit, and stores the records. A
 * change aimed at an object first asks the installed call table for the player's hit latch, then
 * runs through the clamping arithmetic; hazard scans call that arithmetic directly. The table
 * starts with stand-alone defaults, so health works before any player code is installed.
 */
#include "ai/HealthComponent.h"

#include "ai/AIComponent.h"
#include "base/LevelText.h"
#include "objects/Object.h"
#include "physics/PhysicsComponent.h"

// The sign picks the branch, and zero counts as damage. Damage to an invulnerable target returns
// before lastChange is written. Otherwise lastChange keeps the requested amount, not the clamped
// one: health 3 with -500 and minHealth 0 ends at 0, with lastChange -500.
void ChangeHealthWithoutLatch(HealthData& h, int amount) {
    if (amount <= 0) {
        if (h.invulnerable) return;
        h.health += amount;
        h.lastChange = amount;
        if (h.health < h.minHealth) h.health = h.minHealth;
        return;
    }
    // Recorded even at full health, so owners still see a heal that added nothing.
    h.lastChange = amount;
    if (h.health < h.maxHealth) {
        h.health += amount;
        if (h.health > h.maxHealth) h.health = h.maxHealth;
    }
}

namespace {
bool NoPlayerLatch(GameObject*) { return true; }
bool NoPlayer(GameObject*) { return false; }
void NoCause(GameObject*, const char*) {}
// Entries follow the field order of HealthCallTable. The latch default returns true, since false
// would block every change that names a target.
constexpr HealthCallTable kNoPlayers = {NoPlayerLatch, NoPlayer, NoPlayer, NoCause};

struct PictureCause {
    Texture picture;
    const char* name;
};
// Hazards and shots are told apart by their pictures.
constexpr PictureCause kPictureCauses[] = {
    {Texture::Spike, "Spikes"},
    {Texture::LavaTop, "Lava"},
    {Texture::LavaFill, "Lava"},
    {Texture::SlicinSand_Fire, "Fire"},
    {Texture::SleepyHeadBullet, "SleepyHead spit"},
    {Texture::DesperadoBullet, "Desperado shot"},
    {Texture::ChromeoBullet, "a stray shot"},
};
}  // namespace

// The AI kind wins over the picture. Projectiles skip that step, so the picture table can name the
// shot; InstantKill is tried only when no picture matches.
const char* HitCauseOf(const GameObject* source) {
    if (source == nullptr) return "a hit";
    if (const auto* ai = GetComponentData<AIData>(const_cast<GameObject*>(source), ComponentType::AI)) {
        if (ai->aiId != AI_ID::None && ai->aiId != AI_ID::Projectile) return EnumSpellingOf("AI_ID", EnumValue(ai->aiId));
    }
    for (const PictureCause& cause : kPictureCauses) {
        if (cause.picture == source->TextureSlot) return cause.name;
    }
    if (FindComponent(const_cast<GameObject*>(source), ComponentType::InstantKill) != nullptr) return "a hazard";
    return "a hit";
}

void NoteHitCause(GameObject* target, const char* cause) {
    if (target != nullptr) HealthCalls().noteHitCause(target, cause);
}

HealthCallTable& HealthCalls() {
    static HealthCallTable table = kNoPlayers;
    return table;
}
void ResetHealthCalls() { HealthCalls() = kNoPlayers; }

void ApplyHealthChange(HealthData& h, int amount, GameObject* target) {
    if (target != nullptr) {
        // The latch is taken before invulnerability is looked at, and heals take it too.
        if (!HealthCalls().takePlayerHitLatch(target)) return;
    }
    ChangeHealthWithoutLatch(h, amount);
}

void DamageObject(GameObject* target, int amount) {
    if (target == nullptr) return;
    if (HealthData* h = GetComponentData<HealthData>(target, ComponentType::Health)) ApplyHealthChange(*h, amount, target);
}

bool ConstructHealth(ComponentRecord& record) { return ConstructRecordData<HealthData>(record); }
void DestroyHealth(ComponentRecord& record) { DestroyRecordData<HealthData>(record); }
void CopyHealth(ComponentRecord& target, const ComponentRecord& source, int, int) {
    CopyRecordData<HealthData>(target, source);
}

// Reads fields in the order WriteHealth writes them; minHealth is not stored.
void ReadHealth(ComponentRecord& record, std::istream& in) {
    HealthData& h = RecordData<HealthData>(record);
    ReadValue(in, h.maxHealth);
    ReadValue(in, h.health);
    ReadValue(in, h.invulnerable);
    ReadValue(in, h.lastChange);
}

void WriteHealth(std::ostream& out, const HealthData& h) {
    WriteInt(out, h.maxHealth);
    WriteInt(out, h.health);
    WriteBool(out, h.invulnerable);
    WriteInt(out, h.lastChange);
}

bool ConstructInstantKill(ComponentRecord& record) {
    record.data = nullptr;
    return true;
}
