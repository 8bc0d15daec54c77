#include "persistence/LevelInfoIO.h"

#include <sys/stat.h>

#include <fstream>
#include <set>
#include <utility>

#include "base/AtomicFile.h"
#include "base/ErrorLog.h"
#include "base/FileCheck.h"
#include "base/LevelText.h"
#include "objects/Object.h"
#include "base/SaveFolders.h"
#include "persistence/WorldTable.h"

SaveSlot* CurrentSaveSlot = nullptr;
LevelProgress CurrentLevelProgress;

namespace {

// A constant order of 0 means no checkpoint ranks after the active one while these defaults are
// installed.
int NoCheckpointOrder(const void*) { return 0; }
void NoCheckpointState(void*, CheckPointState) {}

constexpr const char* kModule = "src\\LevelInfoIO";

// No slot or progress file of the game comes near this; a larger one is
// damage (and a link to an endless device is no file at all).
constexpr std::uintmax_t kLargestSaveFile = 1 << 20;  // bytes

// Paths reported as damaged whose bytes could not be moved aside: they are
// read again each time, but said once.
std::set<std::string> DamagedPathsReported;
// Save files this user may not read: left where they are, never written over.
std::set<std::string> UnreadableSavePaths;
// Worlds opened while a slot was read, by slot path and world: the menus
// read the slots often, and the mend is said once.
std::set<std::pair<std::string, int>> MendsReported;

// A damaged (or unreadable) file counts as missing. Its bytes are first
// moved to NAME.sav.damaged, so that the fresh record written in its place
// later does not destroy what the player earned; the line says where the
// copy is, or that the file stays where it was.
void ReportDamagedFile(const char* what, const char* problem, const std::string& path, int line) {
    std::string message = std::string(what) + " " + problem + " and was ignored: " + path;
    if (const std::string kept = SetDamagedFileAside(path); !kept.empty()) {
        message += " (kept as " + kept + ")";
    } else if (!DamagedPathsReported.insert(path).second) {
        return;
    }
    ReportError(message.c_str(), kModule, line);
}

// Whether anything stands at path (a file that exists but cannot be opened
// is damage, not absence).
bool SomethingAt(const std::string& path) {
    // lstat looks at the entry itself, so a symbolic link whose target is gone still counts as
    // something present.
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// A file the player may not read is not damage: it is said once and left
// as it is, and the writers leave it alone too (the bytes may be a whole
// game's progress that a fix of the permissions brings back).
void ReportUnreadableFile(const char* what, const std::string& path, int line) {
    if (!UnreadableSavePaths.insert(path).second) return;
    const std::string message = std::string(what) + " " + FileProblemText(FileProblem::PermissionDenied, 0) +
                                " and was left as it is: " + path;
    ReportError(message.c_str(), kModule, line);
}

// Opens a save file; false when there is none. An entry that exists but
// cannot be opened, is no regular file or is far too large is reported as
// damaged; one that may not be read is reported as such.
bool OpenSaveFile(const char* what, const std::string& path, std::ifstream& file, int line) {
    const FileProblem problem = CheckReadableFile(path, kLargestSaveFile);
    if (problem == FileProblem::PermissionDenied) {
        ReportUnreadableFile(what, path, line);
        return false;
    }
    if (problem == FileProblem::Missing) {
        // A link to nothing is there, and damaged, rather than missing.
        if (SomethingAt(path)) ReportDamagedFile(what, "cannot be opened", path, line);
        return false;
    }
    if (problem != FileProblem::None) {
        ReportDamagedFile(what, FileProblemText(problem, kLargestSaveFile).c_str(), path, line);
        return false;
    }
    UnreadableSavePaths.erase(path);
    file.open(path);
    if (file) return true;
    ReportDamagedFile(what, "cannot be opened", path, line);
    return false;
}

bool ReadBool(std::istream& in, bool& value) { return ReadValue(in, value); }

}  // namespace

bool SaveFileMayNotBeRead(const std::string& path) { return UnreadableSavePaths.count(path) != 0; }

bool ParseSaveSlot(std::istream& in, SaveSlot& slot) {
    // Once ok is false the loops still run, but && skips the remaining reads, so the values after
    // the failure keep what the slot held before.
    bool ok = ReadValue(in, slot.slotNumber) && ReadValue(in, slot.playTime);
    for (bool& open : slot.worldOpen) ok = ok && ReadBool(in, open);
    for (bool& flag : slot.flags) ok = ok && ReadBool(in, flag);
    for (SlotStatistics& record : slot.records) {
        for (int32_t& value : record.values) ok = ok && ReadValue(in, value);
        ok = ok && ReadValue(in, record.total);
    }
    return ok;
}

// Counts come from the file: a negative one is damage, a huge one simply
// runs into the end of the file, as no room is reserved ahead.
static bool ReadCount(std::istream& in, int32_t& count) { return ReadValue(in, count) && count >= 0; }

// Ids and items are appended to the lists without clearing them, so the record must come in with
// empty lists. Each stored item is an id, a type and a texture, and all three are read before any
// is pushed, which keeps the parallel lists equally long even when the text breaks off inside an
// item.
bool ParseLevelProgress(std::istream& in, LevelProgress& record) {
    int32_t savedActive = -1;
    int32_t count = 0;
    if (!ReadValue(in, savedActive) || !ReadBool(in, record.completed) || !ReadCount(in, count)) return false;
    // The stored active id is consumed to keep the following values in step; the record itself
    // starts with no active checkpoint.
    record.activeCheckpointId = -1;
    for (int32_t i = 0; i < count; ++i) {
        int32_t id = 0;
        if (!ReadValue(in, id)) return false;
        record.checkpointIds.push_back(id);
    }
    if (!ReadCount(in, count)) return false;
    for (int32_t i = 0; i < count; ++i) {
        int32_t id = 0;
        CollectableTypes type{};
        Texture texture{};
        if (!ReadValue(in, id) || !ReadEnum(in, "CollectableTypes", type) || !ReadEnum(in, "Texture", texture)) {
            return false;
        }
        record.collectedIds.push_back(id);
        record.collectedTypes.push_back(type);
        record.collectedTextures.push_back(texture);
    }
    return true;
}

namespace {

// Collects ids from the highest layer down to 0, skipping pool entries whose PoolIndex is -1.
void ListLiveCheckpoints(std::vector<int32_t>& ids) {
    for (int layer = LayerCount - 1; layer >= 0; --layer) {
        for (GameObject* object : LayerPools[layer]) {
            if (object->PoolIndex != -1 && GetComponent(object, ComponentType::CheckPoint, 1)) {
                ids.push_back(object->Id);
            }
        }
    }
}

void* CheckpointOf(int id) {
    GameObject* object = GetObject(id);
    return object ? GetComponent(object, ComponentType::CheckPoint, 1) : nullptr;
}

void RestoreCheckpointStates(const LevelProgress& progress) {
    void* active = CheckpointOf(progress.activeCheckpointId);
    if (!active) {
        ReportError("SAVE FILE IS CORRUPT!", kModule, 126);
        return;
    }
    const int activeOrder = LevelProgressCalls().checkpointOrder(active);
    for (int32_t id : progress.checkpointIds) {
        void* checkpoint = CheckpointOf(id);
        if (!checkpoint) {
            ReportError("SAVE FILE IS CORRUPT!", kModule, 126);
            continue;
        }
        CheckPointState state = CheckPointState::NonActive;
        if (activeOrder < LevelProgressCalls().checkpointOrder(checkpoint)) {
            state = CheckPointState::Unavailable;
        } else if (id == progress.activeCheckpointId) {
            state = CheckPointState::Active;
        }
        LevelProgressCalls().setCheckpointState(checkpoint, state);
    }
}

}  // namespace

LevelProgressCallTable& LevelProgressCalls() {
    static LevelProgressCallTable table = {NoCheckpointOrder, NoCheckpointState};
    return table;
}

void ResetLevelProgressCalls() { LevelProgressCalls() = {NoCheckpointOrder, NoCheckpointState}; }

int SlotNumberInUse() { return CurrentSaveSlot ? CurrentSaveSlot->slotNumber : 0; }

void AddPlayTime(float seconds) {
    if (CurrentSaveSlot) CurrentSaveSlot->playTime += seconds;
}

// Whatever the record held is dropped. A new slot has just the first world open and each
// statistics record starts with 5 in its first value.
void NewSaveSlot(SaveSlot& record, int slotNumber) {
    record = SaveSlot{};
    record.slotNumber = slotNumber;
    record.worldOpen[0] = true;
    for (SlotStatistics& statistics : record.records) statistics.values[0] = 5;
}

namespace {

// Whether the level's progress file in the slot says it was won. Read
// quietly: damage there is reported when the level itself is entered.
bool LevelWonInSlot(const std::string& level, int slotNumber) {
    const std::string path = LevelProgressPath(level, slotNumber);
    if (CheckReadableFile(path, kLargestSaveFile) != FileProblem::None) return false;
    std::ifstream file(path);
    LevelProgress progress;
    return file && ParseLevelProgress(file, progress) && progress.completed;
}

// A win is written to the level's progress file first and to the slot after
// it; a game that ends between the two leaves the level won and the world
// it opens closed. Reading the slot mends that.
void OpenWorldsOfWonLevels(SaveSlot& slot, int slotNumber, const std::string& path) {
    for (const WorldEntry& entry : kWorldTable) {
        const int opened = WorldOpenedByWin(entry.level);
        if (opened < 0 || slot.worldOpen[opened] || !LevelWonInSlot(entry.level, slotNumber)) continue;
        slot.worldOpen[opened] = true;
        if (!MendsReported.emplace(path, opened).second) continue;
        const std::string message = "World " + std::to_string(opened + 1) + " opened: \"" + entry.level +
                                    "\" was won but the slot file did not say so: " + path;
        ReportError(message.c_str(), kModule, __LINE__);
    }
}

}  // namespace

bool LoadSaveSlot(int slotNumber, SaveSlot& record) {
    const std::string path = SaveSlotPath(slotNumber);
    std::ifstream file;
    if (!OpenSaveFile("Save slot file", path, file, __LINE__)) return false;
    SaveSlot read = record;
    if (!ParseSaveSlot(file, read)) {
        file.close();
        ReportDamagedFile("Save slot file", "is damaged", path, __LINE__);
        return false;
    }
    OpenWorldsOfWonLevels(read, slotNumber, path);
    record = read;
    return true;
}

// The index runs through the worlds first and then the flags: 7 is the last world, 8 is flags[0]
// and 12 is flags[4]. Slots that cannot be loaded are passed over, and a damaged one is reported
// and set aside along the way.
bool AnySlotHasFlag(int index) {
    if (index < 0 || index >= kWorldCount + kSlotFlagCount) return false;
    for (int slotNumber = 1; slotNumber <= kSaveSlotCount; ++slotNumber) {
        SaveSlot slot;
        NewSaveSlot(slot, slotNumber);
        if (!LoadSaveSlot(slotNumber, slot)) continue;
        const bool value = index < kWorldCount ? slot.worldOpen[index] : slot.flags[index - kWorldCount];
        if (value) return true;
    }
    return false;
}

// The result counts from 1, while IsWorldOpen takes an index from 0: a result of 3 stands for
// worldOpen[2].
int HighestOpenWorld(const SaveSlot& slot) {
    for (int world = kWorldCount; world >= 1; --world) {
        if (slot.worldOpen[world - 1]) return world;
    }
    return 0;
}

bool IsWorldOpen(const SaveSlot& slot, int world) {
    return world >= 0 && world < kWorldCount && slot.worldOpen[world];
}

bool LoadLevelProgress(LevelProgress& record, const std::string& levelName) {
    record.levelName = levelName;
    const std::string path = LevelProgressPath(levelName, SlotNumberInUse());
    std::ifstream file;
    if (OpenSaveFile("Level progress file", path, file, __LINE__)) {
        LevelProgress read;
        read.levelName = levelName;
        if (ParseLevelProgress(file, read)) {
            record = std::move(read);
            return true;
        }
        file.close();
        ReportDamagedFile("Level progress file", "is damaged", path, __LINE__);
    }
    // Reached when there was no file or it could not be used. ListLiveCheckpoints sees only
    // objects alive at this moment, so the level's objects must have been created for the list to
    // be complete.
    record.checkpointIds.clear();
    record.collectedIds.clear();
    record.collectedTypes.clear();
    record.collectedTextures.clear();
    record.completed = false;
    ListLiveCheckpoints(record.checkpointIds);
    return false;
}

void ApplyLevelProgress() {
    const LevelProgress& progress = CurrentLevelProgress;
    // Without this check, -1 would be looked up as an object id and a level with no active
    // checkpoint would be reported as corrupt.
    if (progress.activeCheckpointId != -1) RestoreCheckpointStates(progress);
    for (int32_t id : progress.collectedIds) {
        // An item whose id no longer finds an object is skipped without a report.
        if (GameObject* item = GetObject(id)) DestroyObject(item);
    }
}

bool CurrentLevelCompleted() { return CurrentLevelProgress.completed; }
