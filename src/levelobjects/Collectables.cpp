/*
 * Handles a pick-up in two stages. Collect runs in the player's contact: it counts the item in the
 * player's slot, plays the sound, records persistent items in the level progress and marks the
 * component collected. UpdateCollectables later sees that mark, hides the object, starts the
 * particle burst and queues the object for destruction when the removal timer has run out. BurstOf
 * links the stages, since only the kinds it accepts lose their path and are destroyed. The score
 * functions read the same slot counters at the end.
 */
#include "levelobjects/Collectables.h"

#include <algorithm>

#include "base/ErrorLog.h"
#include "base/FrameClock.h"
#include "base/LevelText.h"
#include "objects/Object.h"
#include "persistence/LevelInfoIO.h"
#include "physics/PhysicsComponent.h"
#include "players/Player.h"
#include "render/Draw.h"
#include "render/ParticleEmitter.h"
#include "audio/SoundComponent.h"

namespace {

constexpr const char* kModule = "src\\Collectables";
// A dimmed token regains this much alpha per second.
constexpr float kTokenFadeBackPerSecond = 0.8f;
constexpr float kDimmedTokenAlpha = 0.5f;
// Burst particles live this long (seconds).
constexpr float kBurstLifetime = 1.0f;

// Indexed by CharacterID; None has no token.
constexpr Texture kTokenTextures[5] = {Texture::Last, Texture::Collectables_Token_Samson,
                                       Texture::Collectables_Token_Styx, Texture::Collectables_Token_Chromeo,
                                       Texture::Collectables_Token_Reznor};

// Position of texture in table, or -1.
template <std::size_t N>
int IndexOf(const Texture (&table)[N], Texture texture) {
    // The first match wins, so a texture listed twice would give the lower index.
    for (std::size_t i = 0; i < N; ++i) {
        if (table[i] == texture) return static_cast<int>(i);
    }
    return -1;
}

// The timer must get exactly this constant: UpdateCollectables recognises its first pass after the
// pick-up by comparing for equality with it.
void StartRemoval(CollectablesData& collectable) {
    collectable.removalTimer = kCollectedRemovalSeconds;
    collectable.collected = true;
}

// Only the character shown on the token marks it collected. For another character it dims and
// stays in the level, and Collect then returns before recording it.
void CollectToken(CollectablesData& collectable, PlayerSlot& slot, GameObject* object) {
    slot.token = 1;
    const int character = IndexOf(kTokenTextures, object->TextureSlot);
    // Index 0 is the entry for None, so it is refused like the -1 of an unknown texture. A Styx
    // token gives 2, which is then compared with the slot's character value.
    if (character <= 0) {
        ReportErrorOnceFor(object->Id, "Strange texture on token.", kModule, 377);
        return;
    }
    if (character == EnumValue(slot.character)) {
        StartRemoval(collectable);
        PlayObjectSoundEffect(&ScreenQuad, soundFX::Token_Get);
    } else {
        // At 0.8 per second UpdateCollectables brings the alpha from 0.5 back to 1 in 0.625 s.
        object->Color.a = kDimmedTokenAlpha;
    }
}

// The kinds that vanish in a burst once collected, and their particles.
// Every note, coin and bill goes: one left standing after its chime would
// look untaken and block nothing, so the player could not tell.
bool BurstOf(CollectableTypes type, ParticleType* particle, int* count) {
    // When the answer is false, particle and count are left unset and must not be read.
    switch (type) {
        case CollectableTypes::NoteSmall: *particle = ParticleType::SmallNote; *count = 10; return true;
        case CollectableTypes::NoteMedium: *particle = ParticleType::SmallNote; *count = 15; return true;
        case CollectableTypes::NoteBig: *particle = ParticleType::SmallNote; *count = 20; return true;
        case CollectableTypes::Coin: *particle = ParticleType::Money; *count = 10; return true;
        case CollectableTypes::Bill: *particle = ParticleType::Money; *count = 20; return true;
        case CollectableTypes::FabergeEgg: *particle = ParticleType::Faberge; *count = 20; return true;
        case CollectableTypes::CharacterCoin: *particle = ParticleType::Token; *count = 20; return true;
        case CollectableTypes::HeartStamp:
        case CollectableTypes::Flan:
        case CollectableTypes::Bacon:
        case CollectableTypes::AmountOfCollectables:
        case CollectableTypes::Last: return false;
    }
    return false;
}

// A medium or big note chimes in its colour like a small one.
void ChimeNote(GameObject* object) {
    // A texture outside the seven colours gives no chime, yet the caller still counts the note.
    const int colour = IndexOf(kNoteTextures, object->TextureSlot);
    if (colour >= 0) PlayObjectSoundEffect(object, kNoteSounds[colour]);
}

void EmitBurst(GameObject* object, ParticleType type, int count) {
    ParticleEmitterData* emitter = CreateParticleEmitter(object, type, static_cast<std::uint32_t>(count),
                                                         kBurstLifetime, count, {0.0, 0.0}, 0.0f);
    // Without an emitter the item simply goes without particles; the removal timer runs on
    // regardless.
    if (emitter == nullptr) return;
    emitter->Looping = false;
    emitter->RemoveWhenDone = true;
}

// The three lists run in parallel: the same index in each describes one item, so they must always
// grow together.
void RecordInProgress(const CollectablesData& collectable, const GameObject* object) {
    CurrentLevelProgress.collectedIds.push_back(object->Id);
    CurrentLevelProgress.collectedTypes.push_back(collectable.collectableType);
    CurrentLevelProgress.collectedTextures.push_back(object->TextureSlot);
}

}  // namespace

void Collect(CollectablesData& collectable, int slotIndex, GameObject* object) {
    // Contacts can repeat while the object lingers, so this test is what keeps an item from being
    // counted twice.
    if (collectable.collected || object == nullptr) return;
    if (slotIndex < 0 || slotIndex >= kPlayerSlotCount) return;
    PlayerSlot& slot = PlayerSlots[slotIndex];
    switch (collectable.collectableType) {
        case CollectableTypes::NoteSmall: {
            StartRemoval(collectable);
            // The colour index serves both tables: a red note has index 0, plays the first chime
            // and adds to notes[0]. A note of unknown texture is removed without a chime or a
            // count.
            const int colour = IndexOf(kNoteTextures, object->TextureSlot);
            if (colour >= 0) {
                PlayObjectSoundEffect(object, kNoteSounds[colour]);
                slot.notes[colour] += 1;
            }
            break;
        }
        case CollectableTypes::NoteMedium:
            StartRemoval(collectable);
            ChimeNote(object);
            slot.mediumNotes += 1;
            break;
        case CollectableTypes::NoteBig:
            StartRemoval(collectable);
            ChimeNote(object);
            slot.bigNotes += 1;
            break;
        case CollectableTypes::Bill:
            StartRemoval(collectable);
            PlayObjectSoundEffect(object, soundFX::Money_Bill_Get);
            slot.bills += 1;
            break;
        case CollectableTypes::Coin:
            StartRemoval(collectable);
            PlayObjectSoundEffect(object, soundFX::Money_Coin_Get);
            slot.coins += 1;
            break;
        case CollectableTypes::FabergeEgg: {
            const int egg = IndexOf(kEggTextures, object->TextureSlot);
            // An egg is a flag rather than a counter, so picking up the same egg again leaves it
            // at 1.
            if (egg >= 0) slot.eggs[egg] = 1;
            StartRemoval(collectable);
            PlayObjectSoundEffect(&ScreenQuad, soundFX::Egg_Get);
            break;
        }
        // Stays uncollected, so the test after the switch ends the call.
        case CollectableTypes::HeartStamp: break;
        case CollectableTypes::CharacterCoin: CollectToken(collectable, slot, object); break;
        // Marked collected without a removal timer. BurstOf refuses both kinds, so the object
        // keeps its path and UpdateCollectables does not destroy it.
        case CollectableTypes::Flan:
        case CollectableTypes::Bacon: collectable.collected = true; break;
        default: break;
    }
    // Stops here for whatever the switch left in place, such as a token of another character; only
    // real pick-ups are recorded and lose their path.
    if (!collectable.collected) return;
    if (collectable.persistent) RecordInProgress(collectable, object);
    // A picked-up item stops following its path at once. Done here, in the
    // collecting player's update, because removing earlier records from
    // inside the item's own component pass would make the pass skip others.
    ParticleType particle;
    int count;
    if (BurstOf(collectable.collectableType, &particle, &count)) {
        // Asks for the first instance until the call returns false, so an object with several path
        // components is covered too.
        while (RemoveComponent(object, ComponentType::KeyframedMovement, 1)) {
        }
        while (RemoveComponent(object, ComponentType::KeyframedHost, 1)) {
        }
    }
}

// Three small notes, one medium note, two coins and one egg make 300 + 250 + 100 + 750 = 1400.
int CollectedScore(const PlayerSlot& slot) {
    int smallNotes = 0;
    for (int n : slot.notes) smallNotes += n;
    return kSmallNotePoints * smallNotes + kMediumNotePoints * slot.mediumNotes + kBigNotePoints * slot.bigNotes +
           kCoinPoints * slot.coins + kBillPoints * slot.bills +
           kEggPoints * (slot.eggs[0] + slot.eggs[1] + slot.eggs[2]) + kTokenPoints * slot.token;
}

int CollectedItemCount(const PlayerSlot& slot) {
    // The token and the eggs are stored as 0 or 1, so adding them counts them.
    int count = slot.token + slot.mediumNotes + slot.bigNotes + slot.coins + slot.bills;
    for (int n : slot.notes) count += n;
    for (int e : slot.eggs) count += e;
    return count;
}

void CollectObject(GameObject* object, int slot) {
    if (object == nullptr) return;
    if (auto* collectable = GetComponentData<CollectablesData>(object, ComponentType::Collectables)) {
        Collect(*collectable, slot, object);
    }
}

bool ConstructCollectables(ComponentRecord& record) { return ConstructRecordData<CollectablesData>(record); }
void DestroyCollectables(ComponentRecord& record) { DestroyRecordData<CollectablesData>(record); }
void CopyCollectables(ComponentRecord& target, const ComponentRecord& source, int, int) {
    CopyRecordData<CollectablesData>(target, source);
}

// An uncollected token only regains its alpha here. A collected item is hidden and bursts on the
// first pass, then counts down: with frames of 0.25 s the timer reaches 0 on the fourth pass and
// goes below it on the fifth, which queues the destruction.
bool UpdateCollectables(ComponentRecord& record, ComponentPassContext& context) {
    GameObject* object = context.object;
    CollectablesData& collectable = RecordData<CollectablesData>(record);
    if (!collectable.collected) {
        if (collectable.collectableType == CollectableTypes::CharacterCoin && object->Color.a < 1.0f) {
            // Capped at 1, which also ends the fading, since the test above asks for less than 1.
            object->Color.a = std::min(1.0f, object->Color.a + kTokenFadeBackPerSecond * FrameDelta);
        }
        return false;
    }
    ParticleType particle;
    int count;
    if (!BurstOf(collectable.collectableType, &particle, &count)) return false;
    // True until the timer is first lowered below, which keeps the burst to the start of the
    // countdown.
    if (collectable.removalTimer == kCollectedRemovalSeconds) {
        // The emitter sits on this object, so the object is hidden instead of destroyed at once;
        // burst and removal both last one second.
        object->Ghost = true;
        object->Color.a = 0.0f;
        EmitBurst(object, particle, count);  // may move this record: collectable is read through its data
    }
    // Remembers whether the timer had passed zero before this frame, so that the object is queued
    // once, on the frame of the crossing, and not again on later passes.
    const bool queued = collectable.removalTimer < 0.0f;
    collectable.removalTimer -= FrameDelta;
    if (!queued && collectable.removalTimer < 0.0f) QueueDestroy(object);
    return false;
}

// Only the kind and the persistence are stored. The pick-up state is reset, so an object read in
// starts out uncollected.
void ReadCollectables(ComponentRecord& record, std::istream& in) {
    CollectablesData& collectable = RecordData<CollectablesData>(record);
    ReadEnum(in, "CollectableTypes", collectable.collectableType);
    ReadValue(in, collectable.persistent);
    collectable.collected = false;
    collectable.removalTimer = 0.0f;
}

// Must keep the order in which ReadCollectables takes the fields.
void WriteCollectables(std::ostream& out, const CollectablesData& collectable) {
    WriteSpelling(out, CollectableTypesEnumMacroRecord, collectable.collectableType);
    WriteBool(out, collectable.persistent);
}
