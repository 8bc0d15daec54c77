#pragma once
// Collectables: notes, money, Fabergé eggs, character tokens and the other
// pick-ups. A player's contact collects them once; the count goes to the
// player's slot, persistent ones are recorded in the level progress, and the
// picked-up object bursts into particles and goes. Uses base, objects,
// physics, render, audio, persistence and players.

#include <istream>
#include <ostream>

#include "Enums.h"
#include "objects/Component.h"

struct GameObject;
struct PlayerSlot;

struct CollectablesData {
    CollectableTypes collectableType = CollectableTypes::NoteSmall;
    bool persistent = false;  // recorded in the level progress; does not come back
    bool collected = false;
    float removalTimer = 0.0f;  // seconds left once collected
};

// The seven note colours, red to purple, with the chime each plays; the
// level-end tally shows and sounds a player's notes in the same order.
inline constexpr Texture kNoteTextures[7] = {
    Texture::Collectable_Note1_Red,  Texture::Collectable_Note2_Orange, Texture::Collectable_Note3_Yellow,
    Texture::Collectable_Note4_Green, Texture::Collectable_Note5_Blue,  Texture::Collectable_Note6_Indigo,
    Texture::Collectable_Note7_Purple,
};
inline constexpr soundFX kNoteSounds[7] = {
    soundFX::Red_Note_Get,  soundFX::Orange_Note_Get, soundFX::Yellow_Note_Get, soundFX::Green_Note_Get,
    soundFX::Blue_Note_Get, soundFX::Indigo_Note_Get, soundFX::Purple_Note_Get,
};
// The three eggs of a level, in the order of the progress record's egg flags.
inline constexpr Texture kEggTextures[3] = {Texture::Collectable_Faberge1, Texture::Collectable_Faberge2,
                                            Texture::Collectable_Faberge3};

// Points each collected item adds to its player's score at the level end.
inline constexpr int kSmallNotePoints = 100;
inline constexpr int kMediumNotePoints = 250;
inline constexpr int kBigNotePoints = 500;
inline constexpr int kCoinPoints = 50;
inline constexpr int kBillPoints = 200;
inline constexpr int kEggPoints = 750;
inline constexpr int kTokenPoints = 1250;

// A slot's score for the items it collected in this level, and how many
// items that is (each note, coin, bill, egg and the token once).
int CollectedScore(const PlayerSlot& slot);
int CollectedItemCount(const PlayerSlot& slot);

// Seconds a collected object lingers, invisible, before it is destroyed.
constexpr float kCollectedRemovalSeconds = 1.0f;

// The pick-up by the player of slot; nothing when already collected.
void Collect(CollectablesData& collectable, int slot, GameObject* object);
// Collect with the object's first Collectables component, if it has one.
void CollectObject(GameObject* object, int slot);

bool ConstructCollectables(ComponentRecord& record);
void DestroyCollectables(ComponentRecord& record);
void CopyCollectables(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
bool UpdateCollectables(ComponentRecord& record, ComponentPassContext& context);
void ReadCollectables(ComponentRecord& record, std::istream& in);
void WriteCollectables(std::ostream& out, const CollectablesData& data);
