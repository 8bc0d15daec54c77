#pragma once
// The player's progress: save slots (a game in progress as a whole) and
// level progress (what one level remembers between visits).
// Uses: base, objects, persistence.

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "Enums.h"

constexpr int kWorldCount = 8;        // one per WorldSelectState, each with one level
constexpr int kSlotFlagCount = 5;     // [0]: the opening cutscene has been played
constexpr int kSlotRecordCount = 4;
constexpr int kSlotRecordInts = 15;
constexpr int kSaveSlotCount = 3;     // slots are numbered 1 to 3

struct SlotStatistics {
    int32_t values[kSlotRecordInts];
    float total;
};

struct SaveSlot {
    int32_t slotNumber = 0;
    float playTime = 0;  // seconds
    bool worldOpen[kWorldCount] = {};
    bool flags[kSlotFlagCount] = {};
    SlotStatistics records[kSlotRecordCount] = {};
};

struct LevelProgress {
    int32_t activeCheckpointId = -1;  // -1: none
    bool completed = false;
    std::string levelName;
    std::vector<int32_t> checkpointIds;
    // The three lists below run in parallel, one entry per item taken.
    std::vector<int32_t> collectedIds;
    std::vector<CollectableTypes> collectedTypes;
    std::vector<Texture> collectedTextures;
};

// The slot in use, owned from its choice in the level select until shutdown;
// null while no slot has been chosen.
extern SaveSlot* CurrentSaveSlot;
// The progress of the level that is loaded or shown.
extern LevelProgress CurrentLevelProgress;
// The loaded progress marks its level completed.
bool CurrentLevelCompleted();

// 0 while no slot is in use: progress is then kept in "-0" files.
int SlotNumberInUse();
// The main loop's paced frame time goes to the slot in use, if any.
void AddPlayTime(float seconds);

void NewSaveSlot(SaveSlot& record, int slotNumber);
// False (record unchanged) when the file is missing or damaged. A damaged
// file is reported and moved to NAME.sav.damaged (.2, .3...) first; one
// this user may not read is reported and left as it is. A level of the
// slot that its progress file says was won opens the world after it, when
// the slot still keeps that world closed (a game that ended between the
// two writes of a win).
bool LoadSaveSlot(int slotNumber, SaveSlot& record);
// Whether a save file was found that this user may not read: it is left as
// it is, and the writers do not replace it.
bool SaveFileMayNotBeRead(const std::string& path);
// Among slots 1 to 3, whether any has the bool at index (worldOpen 0-7, flags 8-12).
bool AnySlotHasFlag(int index);
// 1 to 8: the highest world open; 0 when none is.
int HighestOpenWorld(const SaveSlot& slot);
bool IsWorldOpen(const SaveSlot& slot, int world);

// Calls into the checkpoint component, installed by its owner. The defaults
// (order 0, state ignored) let progress load before checkpoints exist.
struct LevelProgressCallTable {
    int (*checkpointOrder)(const void* checkpointData);
    void (*setCheckpointState)(void* checkpointData, CheckPointState state);
};
LevelProgressCallTable& LevelProgressCalls();
void ResetLevelProgressCalls();

// Fills record for levelName from its progress file; true when it was read.
// Without a readable file the record is reset and lists the checkpoints of
// the objects now alive; a damaged or unreadable one is reported and moved
// to NAME.sav.damaged first.
bool LoadLevelProgress(LevelProgress& record, const std::string& levelName);

// The readers of the two file texts; false at the first damaged value (the
// record then holds what was read before it).
bool ParseSaveSlot(std::istream& in, SaveSlot& slot);
bool ParseLevelProgress(std::istream& in, LevelProgress& record);
// Restores checkpoint states and removes items already taken, after the
// objects of CurrentLevelProgress's level have been read.
void ApplyLevelProgress();
