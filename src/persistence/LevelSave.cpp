/*
 * Turns the slot in use and the current level's progress into text and replaces their files. The
 * formatters only build strings, in the value order that ParseSaveSlot and ParseLevelProgress
 * expect, so both sides have to change together. The write functions take their data from the
 * shared globals and pick the path from the slot number, and for progress also from the level
 * name.
 */
#include "persistence/LevelSave.h"

#include <sstream>

#include "base/AtomicFile.h"
#include "base/GameFlags.h"
#include "persistence/LevelInfoIO.h"
#include "base/LevelText.h"
#include "base/SaveFolders.h"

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
    // Each count comes directly before its list, since the reader learns from it how many entries
    // to take.
    WriteInt(out, static_cast<long long>(progress.checkpointIds.size()));
    for (int32_t id : progress.checkpointIds) WriteInt(out, id);
    WriteInt(out, static_cast<long long>(progress.collectedIds.size()));
    out << '\n';
    // collectedIds sets the number of rows. If a parallel list is shorter, -1 is passed for its
    // value instead of reading past its end.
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
    WriteFileAtomically(SaveSlotPath(CurrentSaveSlot->slotNumber), FormatSaveSlot(*CurrentSaveSlot));
}

// The write has to come first because it reads the slot. With no slot in use both steps do
// nothing, so a second call is harmless.
void WriteAndReleaseSaveSlot() {
    WriteSaveSlot();
    delete CurrentSaveSlot;
    CurrentSaveSlot = nullptr;
}

void SaveLevelProgress() {
    if (CurrentLevelName.empty()) return;
    WriteFileAtomically(LevelProgressPath(CurrentLevelName, SlotNumberInUse()),
                        FormatLevelProgress(CurrentLevelProgress));
}
