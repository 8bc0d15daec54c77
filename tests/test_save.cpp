// Save slots, level progress files and the atomic replacement of both.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/AtomicFile.h"
#include "ErrorCapture.h"
#include "core/GameStateManager.h"
#include "persistence/LevelInfoIO.h"
#include "persistence/LevelSave.h"
#include "base/SaveFolders.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Each test gets its own save folders below a fresh XDG_DATA_HOME.
class SaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quillfen-save-XXXXXX";
        root_ = mkdtemp(pattern);
        setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
        EnsureSaveFolders();
        CurrentSaveSlot = nullptr;
        CurrentLevelProgress = LevelProgress{};
        CurrentLevelName.clear();
    }
    void TearDown() override {
        CurrentSaveSlot = nullptr;
        CurrentLevelName.clear();
        fs::remove_all(root_);
    }
    std::string root_;
};

TEST_F(SaveTest, FoldersFollowXdgDataHome) {
    EXPECT_EQ(SaveSlotPath(2), root_ + "/data/Veskary/Quillfen/slots/SaveSlot_2.sav");
    EXPECT_EQ(LevelProgressPath("A Nice Start", 0), root_ + "/data/Veskary/Quillfen/saves/A Nice Start-0.sav");
    EXPECT_TRUE(fs::is_directory(LevelProgressFolder()));
    EXPECT_TRUE(fs::is_directory(SaveSlotFolder()));
}

TEST_F(SaveTest, NewSlotHasOnlyTheFirstWorldOpen) {
    SaveSlot slot;
    slot.playTime = 99;
    NewSaveSlot(slot, 3);
    EXPECT_EQ(slot.slotNumber, 3);
    EXPECT_EQ(slot.playTime, 0.0f);
    EXPECT_EQ(HighestOpenWorld(slot), 1);
    EXPECT_TRUE(IsWorldOpen(slot, 0));
    for (int world : {1, 7, -1, 8}) EXPECT_FALSE(IsWorldOpen(slot, world)) << world;
    for (const SlotStatistics& record : slot.records) {
        EXPECT_EQ(record.values[0], 5);
        EXPECT_EQ(record.values[14], 0);
    }
    slot.worldOpen[0] = false;
    EXPECT_EQ(HighestOpenWorld(slot), 0);
    slot.worldOpen[5] = true;
    EXPECT_EQ(HighestOpenWorld(slot), 6);
}

TEST_F(SaveTest, SlotRoundTripsThroughItsFile) {
    SaveSlot slot;
    NewSaveSlot(slot, 2);
    slot.playTime = 1234.567f;
    slot.worldOpen[3] = true;
    slot.flags[0] = true;
    slot.records[2].values[7] = -42;
    slot.records[3].total = 0.1f;
    CurrentSaveSlot = &slot;
    WriteSaveSlot();

    const std::string text = ReadText(SaveSlotPath(2));
    EXPECT_EQ(text.rfind("2 , 1234.567 , \n1 , 0 , 0 , 1 , ", 0), 0u) << text;

    SaveSlot loaded;
    NewSaveSlot(loaded, 1);
    ASSERT_TRUE(LoadSaveSlot(2, loaded));
    EXPECT_EQ(FormatSaveSlot(loaded), text);
    EXPECT_EQ(loaded.playTime, slot.playTime);
    EXPECT_EQ(loaded.records[3].total, 0.1f);
    EXPECT_EQ(loaded.records[2].values[7], -42);
}

TEST_F(SaveTest, PlayTimeGoesToTheSlotInUseUntilItIsReleased) {
    AddPlayTime(1.0f);  // no slot: nothing to count on
    CurrentSaveSlot = new SaveSlot;
    NewSaveSlot(*CurrentSaveSlot, 1);
    AddPlayTime(0.016f);
    AddPlayTime(0.016f);
    EXPECT_EQ(CurrentSaveSlot->playTime, 0.016f + 0.016f);
    WriteAndReleaseSaveSlot();
    EXPECT_EQ(CurrentSaveSlot, nullptr);
    SaveSlot read;
    ASSERT_TRUE(LoadSaveSlot(1, read));
    EXPECT_EQ(read.playTime, 0.016f + 0.016f);
}

TEST_F(SaveTest, WithoutASlotNothingIsWritten) {
    WriteSaveSlot();
    EXPECT_TRUE(fs::is_empty(SaveSlotFolder()));
}

TEST_F(SaveTest, MissingOrDamagedSlotKeepsTheRecord) {
    SaveSlot good;
    NewSaveSlot(good, 1);
    good.worldOpen[4] = true;
    const std::string full = FormatSaveSlot(good);
    struct Case {
        const char* name;
        std::string text;  // empty name: no file at all
    };
    const Case cases[] = {
        {"missing", ""},
        {"empty", " "},
        {"truncated", full.substr(0, full.size() / 2)},
        {"last separator cut", full.substr(0, full.rfind(','))},
        {"malformed number", "1 , 0 , 1 , x , "},
        {"bool out of range", "1 , 0 , 7 , "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(SaveSlotPath(1));
        if (std::string(c.name) != "missing") WriteText(SaveSlotPath(1), c.text);
        ErrorCapture errors;
        SaveSlot slot;
        NewSaveSlot(slot, 1);
        EXPECT_FALSE(LoadSaveSlot(1, slot));
        EXPECT_EQ(FormatSaveSlot(slot), FormatSaveSlot([] { SaveSlot s; NewSaveSlot(s, 1); return s; }()));
        const size_t expectedErrors = std::string(c.name) == "missing" ? 0 : 1;
        ASSERT_EQ(errors.errors().size(), expectedErrors);
        if (expectedErrors) {
            EXPECT_NE(errors.errors()[0].message.find(SaveSlotPath(1)), std::string::npos);
        }
    }
}

TEST_F(SaveTest, AnySlotHasFlagLooksAtEverySlot) {
    SaveSlot slot;
    NewSaveSlot(slot, 3);
    slot.flags[0] = true;
    CurrentSaveSlot = &slot;
    WriteSaveSlot();
    CurrentSaveSlot = nullptr;

    EXPECT_TRUE(AnySlotHasFlag(0));   // first world: open in any written slot
    EXPECT_TRUE(AnySlotHasFlag(8));   // first flag: the opening cutscene
    EXPECT_FALSE(AnySlotHasFlag(9));
    EXPECT_FALSE(AnySlotHasFlag(1));
    EXPECT_FALSE(AnySlotHasFlag(13));
    EXPECT_FALSE(AnySlotHasFlag(-1));
}

LevelProgress SampleProgress() {
    LevelProgress progress;
    progress.activeCheckpointId = 12;
    progress.completed = true;
    progress.checkpointIds = {12, 30};
    progress.collectedIds = {7, 8};
    progress.collectedTypes = {CollectableTypes::Coin, CollectableTypes::NoteBig};
    progress.collectedTextures = {Texture::DebugGround, static_cast<Texture>(-1)};
    return progress;
}

TEST_F(SaveTest, ProgressFileFormat) {
    CurrentLevelName = "A Nice Start";
    CurrentLevelProgress = SampleProgress();
    SaveLevelProgress();
    EXPECT_EQ(ReadText(LevelProgressPath("A Nice Start", 0)),
              "12 , 1 , 2 , 12 , 30 , 2 , \n"
              "7 , Coin , DebugGround , \n"
              "8 , NoteBig , -1 , \n");
}

TEST_F(SaveTest, ProgressFilesCarryTheSlotNumber) {
    CurrentLevelName = "Level";
    SaveLevelProgress();
    EXPECT_TRUE(fs::exists(LevelProgressPath("Level", 0)));

    SaveSlot slot;
    NewSaveSlot(slot, 2);
    CurrentSaveSlot = &slot;
    SaveLevelProgress();
    EXPECT_TRUE(fs::exists(LevelProgressPath("Level", 2)));

    CurrentLevelName.clear();  // no level loaded yet: nothing to save
    fs::remove(LevelProgressPath("Level", 2));
    SaveLevelProgress();
    EXPECT_FALSE(fs::exists(LevelProgressPath("Level", 2)));
}

TEST_F(SaveTest, LoadingProgressForgetsTheActiveCheckpoint) {
    const LevelProgress saved = SampleProgress();
    WriteText(LevelProgressPath("Level", 0), FormatLevelProgress(saved));

    LevelProgress read;
    ASSERT_TRUE(LoadLevelProgress(read, "Level"));
    EXPECT_EQ(read.levelName, "Level");
    EXPECT_EQ(read.activeCheckpointId, -1);
    EXPECT_TRUE(read.completed);
    EXPECT_EQ(read.checkpointIds, saved.checkpointIds);
    EXPECT_EQ(read.collectedIds, saved.collectedIds);
    EXPECT_EQ(read.collectedTypes, saved.collectedTypes);
    EXPECT_EQ(read.collectedTextures, saved.collectedTextures);
}

TEST_F(SaveTest, MissingOrDamagedProgressResetsTheRecord) {
    const std::string full = FormatLevelProgress(SampleProgress());
    struct Case {
        const char* name;
        const char* text;  // null: no file
        int errors;
    };
    const std::string truncated = full.substr(0, full.size() - 8);
    const Case cases[] = {
        {"missing", nullptr, 0},
        {"truncated item", truncated.c_str(), 1},
        {"negative count", "3 , 0 , -2 , 0 , ", 1},
        {"huge count", "3 , 0 , 2147483647 , 1 , 2 , ", 1},
        {"malformed id", "3 , 0 , 1 , x , 0 , ", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(LevelProgressPath("Level", 0));
        if (c.text) WriteText(LevelProgressPath("Level", 0), c.text);
        LevelProgress record = SampleProgress();
        ErrorCapture errors;
        EXPECT_FALSE(LoadLevelProgress(record, "Level"));
        EXPECT_EQ(static_cast<int>(errors.errors().size()), c.errors);
        EXPECT_EQ(record.activeCheckpointId, 12);  // left as it was
        EXPECT_FALSE(record.completed);
        EXPECT_TRUE(record.checkpointIds.empty());  // no checkpoint objects alive
        EXPECT_TRUE(record.collectedIds.empty());
        EXPECT_TRUE(record.collectedTypes.empty());
        EXPECT_TRUE(record.collectedTextures.empty());
    }
}

// A crash or a full disk while a save is replaced must leave the old save.
TEST_F(SaveTest, InterruptedWriteKeepsTheOldFile) {
    const std::string path = SaveSlotPath(1);
    const std::string old = "old save , ";
    ASSERT_TRUE(WriteFileAtomically(path, old));
    const std::string replacement(64 * 1024, 'x');

    for (bool crash : {true, false}) {
        SCOPED_TRACE(crash ? "killed mid-write" : "disk full");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The size limit cuts the write short: the default action of
            // SIGXFSZ kills the process, an ignored one makes write fail.
            signal(SIGXFSZ, crash ? SIG_DFL : SIG_IGN);
            rlimit limit{4096, 4096};
            setrlimit(RLIMIT_FSIZE, &limit);
            _exit(WriteFileAtomically(path, replacement) ? 0 : 3);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (crash) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
            EXPECT_FALSE(fs::exists(path + ".tmp"));
        }
        EXPECT_EQ(ReadText(path), old);
    }
    // A leftover temporary file from the crash does not block the next save.
    ASSERT_TRUE(WriteFileAtomically(path, replacement));
    EXPECT_EQ(ReadText(path), replacement);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(SaveTest, UnwritableFolderFailsQuietly) {
    EXPECT_FALSE(WriteFileAtomically(root_ + "/no/such/folder/file.sav", "x , "));
}

}  // namespace
