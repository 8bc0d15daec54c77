/*
 * Turns the save slot and the level progress into text and writes them to disk, holding on to
 * whatever could not be written. Both savers format their record at once and pass the text to
 * Save, which files it under its path and has WritePending try the whole map. Successful entries
 * leave the map and failed ones stay. Nothing retries on a timer: the next attempt comes with the
 * next Save, whichever file that is for.
 */
#include "persistence/LevelSave.h"

#include <map>
#include <sstream>

#include "base/AtomicFile.h"
#include "base/ErrorLog.h"
#include "base/GameFlags.h"
#include "base/LevelText.h"
#include "base/SaveFolders.h"
#include "persistence/LevelInfoIO.h"
#include "persistence/SaveNotice.h"

namespace {

constexpr const char* kModule = "src\\LevelSave";

// A write that failed, kept to be tried again at the next save point, so a
// full disk or a read-only folder costs the player nothing once it clears.
struct PendingWrite {
    // Finished text rather than a reference to the record, so a retry still works after the slot
    // has been deleted or the level has changed.
    std::string contents;
    bool tellPlayer = false;  // a slot or a win: the player sees the notice
    std::string reported;     // the reason last reported ("" = none yet)
};
std::map<std::string, PendingWrite> PendingWrites;  // by path

// Tries every pending write; each failure is reported once per reason.
void WritePending() {
    bool tell = false;
    for (auto it = PendingWrites.begin(); it != PendingWrites.end();) {
        const std::string& path = it->first;
        PendingWrite& pending = it->second;
        std::string reason;
        // Tested before writing, so a file marked unreadable is not replaced. The entry stays
        // pending and can go through once a later load opens that path and lifts the mark.
        if (SaveFileMayNotBeRead(path)) {
            reason = "the file there may not be read and is kept as it is";
        } else if (WriteFileAtomically(path, pending.contents, &reason)) {
            // Erasing ends the life of the path and pending references; continue skips the
            // increment because erase already returned the next entry.
            it = PendingWrites.erase(it);
            continue;
        }
        tell = tell || pending.tellPlayer;
        // The same reason on a later pass stays quiet, while a different one is reported again.
        if (pending.reported != reason) {
            pending.reported = reason;
            const std::string message =
                "Could not save " + path + " (" + reason + "); it is written again at the next save point";
            ReportError(message.c_str(), kModule, __LINE__);
        }
        ++it;
    }
    // Shown at most once per pass however many files failed, but again on each later pass that
    // still fails, even when the log line is held back.
    if (tell) ShowSaveFailedNotice();
}

// A save point: the newest contents of path replace any pending ones, then
// everything pending is written.
void Save(const std::string& path, std::string contents, bool tellPlayer) {
    // An entry already waiting for this path is reused, so its last reported reason survives the
    // new contents.
    PendingWrite& pending = PendingWrites[path];
    pending.contents = std::move(contents);
    pending.tellPlayer = tellPlayer;
    WritePending();
}

}  // namespace

// The order of values must match ParseSaveSlot, which reads them by position.
std::string FormatSaveSlot(const SaveSlot& slot) {
    std::ostringstream out;
    WriteInt(out, slot.slotNumber);
    WriteFloat(out, slot.playTime);
    out << '\n';
    for (bool open : slot.worldOpen) WriteBool(out, open);
    out << '\n';
    for (bool flag : slot.flags) WriteBool(out, flag);
    out << '\n';
    for (const SlotStatistics& record : slot.records) {
        for (int32_t value : record.values) WriteInt(out, value);
        WriteFloat(out, record.total);
        out << '\n';
    }
    return out.str();
}

std::string FormatLevelProgress(const LevelProgress& progress) {
    std::ostringstream out;
    WriteInt(out, progress.activeCheckpointId);
    WriteBool(out, progress.completed);
    // Each list is preceded by its length, which ParseLevelProgress uses to know how many entries
    // to read.
    WriteInt(out, static_cast<long long>(progress.checkpointIds.size()));
    for (int32_t id : progress.checkpointIds) WriteInt(out, id);
    WriteInt(out, static_cast<long long>(progress.collectedIds.size()));
    out << '\n';
    for (size_t i = 0; i < progress.collectedIds.size(); ++i) {
        WriteInt(out, progress.collectedIds[i]);
        WriteSpelling(out, CollectableTypesEnumMacroRecord,
                      i < progress.collectedTypes.size() ? EnumValue(progress.collectedTypes[i]) : -1);
        WriteSpelling(out, TextureEnumMacroRecord,
                      i < progress.collectedTextures.size() ? EnumValue(progress.collectedTextures[i]) : -1);
        out << '\n';
    }
    return out.str();
}

void WriteSaveSlot() {
    if (!CurrentSaveSlot) return;
    Save(SaveSlotPath(CurrentSaveSlot->slotNumber), FormatSaveSlot(*CurrentSaveSlot), true);
}

void WriteAndReleaseSaveSlot() {
    WriteSaveSlot();
    // Safe to delete even if the write failed, since the pending entry holds its own text.
    delete CurrentSaveSlot;
    CurrentSaveSlot = nullptr;
}

void SaveLevelProgress() {
    if (CurrentLevelName.empty()) return;
    if (!IsPlainLevelName(CurrentLevelName)) {
        ReportError(("Level progress not saved: \"" + CurrentLevelName + "\" is no plain level name").c_str(),
                    kModule, __LINE__);
        return;
    }
    // Only progress of a completed level raises the player's notice; a failure at an ordinary
    // checkpoint is just logged and kept for retry.
    Save(LevelProgressPath(CurrentLevelName, SlotNumberInUse()), FormatLevelProgress(CurrentLevelProgress),
         CurrentLevelProgress.completed);
}

int PendingSaveCount() { return static_cast<int>(PendingWrites.size()); }

// Drops unwritten contents without another attempt, so those saves are lost.
void ForgetPendingSaves() { PendingWrites.clear(); }
