#pragma once
// Reading levels: a header (music, main camera, off-screen handling) and a
// flat list of object records, each followed by its component list. Levels
// live in "levels/NAME.sav" beside the game, else in "../levels/NAME.sav".
// Uses: base, objects, physics, render, persistence, levels.

#include <istream>
#include <limits>
#include <string>
#include <type_traits>

#include "Enums.h"
#include "base/LevelText.h"
#include "objects/ObjectRecord.h"

struct GameObject;

struct LevelHeader {
    music track = static_cast<music>(-1);  // -1: the music playing is kept
    CameraType cameraType = CameraType::None;
    OffscreenHandlingType offscreenHandling = OffscreenHandlingType::None;
    bool cameraFlag = false;  // the main camera's Smooth setting
};

// Identifiers above this are taken for damage: the object table grows to
// the identifier, and no level holds a million objects.
constexpr int kMaxLevelObjectId = 1 << 20;

bool ReadLevelHeader(std::istream& in, LevelHeader& header);
// Object records with their components, until the end of the input or the
// first damaged record, which is dropped with one error line naming source.
// Returns the number of objects created.
int ReadLevelObjects(std::istream& in, const std::string& source);

// Replaces the world with the level. checkpointId: the checkpoint object at
// which the players start; -1 for the level's start.
void LoadLevel(const std::string& name, bool startMusic, int checkpointId);
// A level from its start: with its music, at no checkpoint.
void LoadLevelFromStart(const std::string& name);

// Calls into subsystems built on top of the loader; each defaults to doing
// nothing and is installed by its owner.
struct LevelLoadCallTable {
    void (*resetOffscreenHandling)();       // the off-screen warning state
    void (*startLevelMusic)(music track);   // through the ScreenQuad's music channel
    void (*createPauseMenu)();              // after a load in the Game state
};
LevelLoadCallTable& LevelLoadCalls();
void ResetLevelLoadCalls();
