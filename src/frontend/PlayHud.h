#pragma once
// The in-play display: one panel per joined player in a corner of the
// screen-fixed layers (slot 1 top left, 2 top right, 3 bottom left, 4 bottom
// right) with the character's face, hearts for health, the level's notes on the
// meter and as a count, the three eggs and the token; a hit flashes the
// panel, a knock-out or death names its cause under the panel for a moment,
// and a player off the view is marked by an arrow at the view's edge in the
// slot's colour. Hidden while the pause menu or the stage clear is up.
// Uses: base, objects, render, ai, players, levelobjects.

#include <cstdint>

#include "Enums.h"
#include "base/MathTypes.h"
#include "objects/TextLabel.h"

struct GameObject;

constexpr int kPlayHudSlots = 4;
constexpr int kPlayHudEggs = 3;
constexpr int kPlayHudHearts = 5;  // the most health a panel shows

struct PlayHudPanel {
    bool built = false;
    GameObject* back = nullptr;  // the panel, in the slot's colour
    GameObject* face = nullptr;
    GameObject* hearts[kPlayHudHearts] = {};  // full, empty (dim) or hidden past the maximum
    GameObject* meter = nullptr;   // the level's notes: glass and liquid
    GameObject* liquid = nullptr;
    GameObject* noteIcon = nullptr;
    GameObject* eggs[kPlayHudEggs] = {};
    GameObject* token = nullptr;
    GameObject* arrow = nullptr;  // at the view's edge while the player is off it
    TextLabel noteCount;
    TextLabel cause;  // "KO: ..." for a moment after going down
    // What the panel shows now; a change of any of them redraws that part.
    int health = -1;
    int maxHealth = -1;
    int notes = -1;
    int eggMask = -1;
    int hitsSeen = 0;
    bool down = false;
    CharacterID character = CharacterID::None;
    float flashSeconds = 0.0f;  // left of the hit flash
    float causeSeconds = 0.0f;  // left of the cause caption
};

struct PlayHudRecord {
    bool created = false;
    bool visible = false;
    float aspect = 0.0f;  // the ratio the panels were laid out for
    int levelNotes = 0;   // small notes the level holds at its start
    PlayHudPanel panels[kPlayHudSlots];
};
extern PlayHudRecord PlayHud;

// After every level loaded in the Game state; the panels appear as players join.
void CreatePlayHud();
// Release listener: the objects went with the pools.
void ForgetPlayHud();
// Every frame, after the world's layers and before the screen-fixed ones.
void UpdatePlayHud();

// The slot's colour: its panel's edge and its off-view arrow.
Color4f PlayHudSlotColor(int slot);
// The screen-fixed box (x from -aspect to aspect, y from -1 to 1) that the
// slot's visible panel objects cover; false when nothing of it is shown.
bool PlayHudPanelExtent(int slot, Vec2d* low, Vec2d* high);
