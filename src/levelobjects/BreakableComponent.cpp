/*
 * Turns health changes into visible damage and, at the minimum health, into a break. While a block
 * is whole, each update consumes the last health change and either refreshes the overlay or breaks
 * the block, which throws notes, releases the held money and plays the material's sound. From the
 * next update on, the block is hidden and detached from its platform while a timer runs down to
 * its destruction. The broken flag chooses between these two phases.
 */
#include "levelobjects/BreakableComponent.h"

#include <algorithm>

#include "ai/HealthComponent.h"
#include "audio/SoundComponent.h"
#include "base/FrameClock.h"
#include "base/LevelText.h"
#include "levelobjects/Collectables.h"
#include "levelobjects/SpawnerComponent.h"
#include "objects/Object.h"
#include "physics/KeyFrameComponent.h"
#include "physics/PhysicsComponent.h"
#include "render/OverlayTextureComponent.h"
#include "render/ParticleEmitter.h"

namespace {

// The notes a block breaks into.
constexpr int kBreakNoteCount = 10;
constexpr float kBreakNoteLifetime = 1.0f;  // seconds

// What a block holding money releases when it breaks: a pick-up of this
// kind, picture and size (units), left where the block stood.
struct DropItem {
    CollectableTypes type;
    Texture texture;
    double scale;
};

// Returns false without touching *item when there is nothing to release, so the caller may read it
// only after a true result.
bool DropFor(ItemDropType drop, DropItem* item) {
    switch (drop) {
        case ItemDropType::Money_Small: *item = {CollectableTypes::Coin, Texture::Collectable_Cent_50, 1.5}; return true;
        case ItemDropType::Money_Medium: *item = {CollectableTypes::Bill, Texture::Collectable_Punks_20, 1.8}; return true;
        case ItemDropType::Money_Large: *item = {CollectableTypes::Bill, Texture::Collectable_Punks_100, 2.2}; return true;
        case ItemDropType::None:
        case ItemDropType::Last: return false;
    }
    // Reached only by a value that matches none of the enumerators.
    return false;
}

// The drop is not persistent: its identifier is new this visit, and the
// block it came from is back on the next one.
void ReleaseDrop(ItemDropType drop, const GameObject* block) {
    DropItem item;
    if (!DropFor(drop, &item)) return;
    GameObject* pickUp = CreateObject(item.texture, block->Layer, 0, CollisionType::Rectangle, false, -1,
                                      CollisionLayer::Collectables, block->Position.x, block->Position.y, item.scale,
                                      item.scale, 1.0f, 1.0f, 1.0f, 1.0f, 0.0);
    if (pickUp == nullptr) return;
    if (ComponentRecord* record = AddComponent(pickUp, ComponentType::Collectables); record && record->data) {
        // The kind must be set here because the new component does not know which drop it stands
        // for.
        auto& collectable = *static_cast<CollectablesData*>(record->data);
        collectable.collectableType = item.type;
        collectable.persistent = false;
    }
}

// The overlay is hidden at full health, also after healing back to it. Below that, the threshold
// is half the maximum plus the minimum: with 10 and 0, health 6 shows the light damage and 5 the
// heavy one; with a minimum of 2 the threshold moves to 7.
void ShowDamage(const HealthData& health, OverlayTextureData* overlay) {
    if (overlay == nullptr) return;
    if (health.health == health.maxHealth) {
        overlay->OverlayColor.a = 0.0f;
        return;
    }
    overlay->OverlayColor.a = 1.0f;
    const bool light = health.health > health.maxHealth * 0.5 + health.minHealth;
    overlay->OverlayTextureSlot =
        light ? Texture::LevelElement_MetalBlock_Damage_Low : Texture::LevelElement_MetalBlock_Damage_High;
}

void Break(BreakableData& breakable, GameObject* object) {
    // Setting the flag first moves the block to its second phase, so the next update cannot break
    // it again and release a second drop.
    breakable.broken = true;
    breakable.removalTimer = kBrokenRemovalSeconds;
    // A broken enemy block releases no more; what it released stays.
    if (auto* spawner = GetComponentData<SpawnerData>(object, ComponentType::Spawner)) spawner->manual = true;
    ParticleEmitterData* burst = CreateParticleEmitter(object, ParticleType::SmallNote, kBreakNoteCount,
                                                       kBreakNoteLifetime, kBreakNoteCount, {0.0, 0.0}, 0.0f);
    if (burst != nullptr) {
        burst->Looping = false;
        burst->RemoveWhenDone = true;
    }
    ReleaseDrop(breakable.itemDrop, object);
    switch (breakable.material) {
        case MaterialType::Wood: PlayObjectSoundEffect(object, soundFX::Action_Object_Wood_Break); break;
        case MaterialType::Metal: PlayObjectSoundEffect(object, soundFX::Action_Object_Metal_Break); break;
        // Other materials break without a sound.
        default: break;
    }
}

// A broken block on a keyframed platform leaves the platform's follower list.
void LeaveHost(GameObject* object) {
    auto* movement = GetComponentData<KeyframedMovementData>(object, ComponentType::KeyframedMovement);
    if (movement == nullptr) return;
    GameObject* hostObject = GetObject(movement->Host);
    // A host that no longer exists, or that is the block itself, leaves nothing to detach from.
    if (hostObject == nullptr || hostObject == object) return;
    auto* host = GetComponentData<KeyframedHostData>(hostObject, ComponentType::KeyframedHost);
    if (host == nullptr) return;
    auto& followers = host->Followers;
    // Removes every entry with this Id and changes nothing if there is none, so it can run on each
    // update of a broken block.
    followers.erase(std::remove(followers.begin(), followers.end(), object->Id), followers.end());
}

}  // namespace

bool ConstructBreakable(ComponentRecord& record) { return ConstructRecordData<BreakableData>(record); }
void DestroyBreakable(ComponentRecord& record) { DestroyRecordData<BreakableData>(record); }
void CopyBreakable(ComponentRecord& target, const ComponentRecord& source, int, int) {
    CopyRecordData<BreakableData>(target, source);
}

bool UpdateBreakable(ComponentRecord& record, ComponentPassContext& context) {
    GameObject* object = context.object;
    BreakableData& breakable = RecordData<BreakableData>(record);
    auto* overlay = GetComponentData<OverlayTextureData>(object, ComponentType::OverlayTexture);
    if (!breakable.broken) {
        auto* health = GetComponentData<HealthData>(object, ComponentType::Health);
        if (health == nullptr) return false;
        const int change = health->lastChange;
        // Clearing the change makes each one count once. Without it the overlay would be set again
        // on every update.
        health->lastChange = 0;
        // A break needs a change too: a block that merely starts at its minimum health stays whole
        // until something alters it.
        if (change == 0) return false;
        if (health->health > health->minHealth) {
            ShowDamage(*health, overlay);
        } else {
            Break(breakable, object);  // may move this record: breakable is read through its data
        }
        return false;
    }
    // First reached on the update after the break, since the breaking one returns above. The
    // object outlives its picture by about a second, as long as the notes last.
    LeaveHost(object);
    object->Ghost = true;
    object->Color.a = 0.0f;
    if (overlay != nullptr) overlay->OverlayColor.a = 0.0f;
    // Remembers whether the timer was already below zero, so that the destruction is queued once.
    // With 0.01 s left and a frame of 0.016 s it drops to -0.006 and queues; on the next update
    // queued is true.
    const bool queued = breakable.removalTimer < 0.0f;
    breakable.removalTimer -= FrameDelta;
    if (!queued && breakable.removalTimer < 0.0f) QueueDestroy(object);
    return false;
}

void ReadBreakable(ComponentRecord& record, std::istream& in) {
    BreakableData& breakable = RecordData<BreakableData>(record);
    ReadEnum(in, "ItemDropType", breakable.itemDrop);
    ReadEnum(in, "MaterialType", breakable.material);
    // The broken state is not part of the stored fields, so a block that has been read is whole
    // again.
    breakable.broken = false;
    breakable.removalTimer = 0.0f;
}

// The order, drop and then material, must match ReadBreakable.
void WriteBreakable(std::ostream& out, const BreakableData& breakable) {
    WriteSpelling(out, ItemDropTypeEnumMacroRecord, breakable.itemDrop);
    WriteSpelling(out, MaterialTypeEnumMacroRecord, breakable.material);
}
