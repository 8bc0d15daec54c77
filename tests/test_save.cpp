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
#include "base/LevelText.h"
#include "ErrorCapture.h"
#include "core/GameStateManager.h"
#include "persistence/LevelInfoIO.h"
#include "persistence/LevelSave.h"
#include "base/SaveFolders.h"

namespace fs = std::filesystem;

namespace {

// A file that is missing or cannot be opened gives an empty string, just like an empty file, so
// tests that care about the difference use fs::exists.
std::string ReadText(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The temporary stream is closed at the end of the statement, so the text is on file when the
// function returns. It overwrites in place, without the atomic replacement, which lets tests plant
// broken saves.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Temporary files of atomic writes in folder ("NAME.tmp-...").
int TemporaryFilesIn(const std::string& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // The match is on ".tmp" anywhere in the name, so leftovers count whatever process number
        // and random ending they carry.
        count += entry.path().filename().string().find(".tmp") != std::string::npos ? 1 : 0;
    }
    return count;
}

// Each test gets its own save folders below a fresh XDG_DATA_HOME.
class SaveTest : public ::testing::Test {
protected:
    // The environment variable must be set before EnsureSaveFolders, which creates the folders
    // below it. The globals are reset because all tests of the process share them. mkdtemp fills
    // in the X characters in place, which is why the pattern is a writable array.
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
        // The pointer is cleared and not deleted: most tests point it at a local SaveSlot that no
        // longer exists by now.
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
    // The play time starts at 99 so that the check below proves NewSaveSlot resets a used record.
    SaveSlot slot;
    slot.playTime = 99;
    NewSaveSlot(slot, 3);
    EXPECT_EQ(slot.slotNumber, 3);
    EXPECT_EQ(slot.playTime, 0.0f);
    // HighestOpenWorld counts from 1 while IsWorldOpen takes an index from 0. World index 0 alone
    // gives 1, and no open world gives 0.
    EXPECT_EQ(HighestOpenWorld(slot), 1);
    EXPECT_TRUE(IsWorldOpen(slot, 0));
    // 1 and 7 are closed worlds, while -1 and 8 lie outside the list and must read as closed too.
    for (int world : {1, 7, -1, 8}) EXPECT_FALSE(IsWorldOpen(slot, world)) << world;
    for (const SlotStatistics& record : slot.records) {
        EXPECT_EQ(record.values[0], 5);
        EXPECT_EQ(record.values[14], 0);
    }
    slot.worldOpen[0] = false;
    EXPECT_EQ(HighestOpenWorld(slot), 0);
    // Index 5 is the only open world now, yet the answer is 6: it is the highest open world and
    // not a count of them.
    slot.worldOpen[5] = true;
    EXPECT_EQ(HighestOpenWorld(slot), 6);
}

TEST_F(SaveTest, SlotRoundTripsThroughItsFile) {
    SaveSlot slot;
    NewSaveSlot(slot, 2);
    // 1234.567 and 0.1 have no exact binary form, so they show whether the text keeps enough
    // digits to read back the same float.
    slot.playTime = 1234.567f;
    slot.worldOpen[3] = true;
    slot.flags[0] = true;
    slot.records[2].values[7] = -42;
    slot.records[3].total = 0.1f;
    CurrentSaveSlot = &slot;
    WriteSaveSlot();

    const std::string text = ReadText(SaveSlotPath(2));
    // rfind with position 0 tests how the text begins: the slot number, the play time, then the
    // worlds on a new line. Worlds 0 and 3 are open, which gives 1, 0, 0, 1.
    EXPECT_EQ(text.rfind("2 , 1234.567 , \n1 , 0 , 0 , 1 , ", 0), 0u) << text;

    SaveSlot loaded;
    // The target starts as slot 1, so the number 2 in the comparison can only have come from the
    // file.
    NewSaveSlot(loaded, 1);
    ASSERT_TRUE(LoadSaveSlot(2, loaded));
    // Formatting the loaded record again compares everything the file holds at once. The lines
    // after it check single values without the detour through text.
    EXPECT_EQ(FormatSaveSlot(loaded), text);
    EXPECT_EQ(loaded.playTime, slot.playTime);
    EXPECT_EQ(loaded.records[3].total, 0.1f);
    EXPECT_EQ(loaded.records[2].values[7], -42);
}

TEST_F(SaveTest, PlayTimeGoesToTheSlotInUseUntilItIsReleased) {
    AddPlayTime(1.0f);  // no slot: nothing to count on
    // This slot comes from new, unlike the locals in other tests, and the test does not delete it
    // after WriteAndReleaseSaveSlot has cleared the pointer.
    CurrentSaveSlot = new SaveSlot;
    NewSaveSlot(*CurrentSaveSlot, 1);
    AddPlayTime(0.016f);
    AddPlayTime(0.016f);
    // The expected value is the same float sum, so exact comparison works. Both additions must
    // arrive, and the call made without a slot must add nothing.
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
    // World 4 is open in the file but closed in a new slot, so a failed load that had already
    // copied part of the file would show.
    good.worldOpen[4] = true;
    const std::string full = FormatSaveSlot(good);
    struct Case {
        const char* name;
        std::string text;  // empty name: no file at all
    };
    // The two cuts differ: one loses half the values, the other keeps the last value and loses
    // just the separator after it. Both count as damage. In the last two cases the text starts
    // well and then holds an x where a number belongs, or a 7 where a bool belongs.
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
        // The case without a file is picked by its name "missing".
        if (std::string(c.name) != "missing") WriteText(SaveSlotPath(1), c.text);
        ErrorCapture errors;
        SaveSlot slot;
        NewSaveSlot(slot, 1);
        EXPECT_FALSE(LoadSaveSlot(1, slot));
        // The record must still equal a new slot 1, so nothing from a file that fails halfway may
        // stay in it.
        EXPECT_EQ(FormatSaveSlot(slot), FormatSaveSlot([] { SaveSlot s; NewSaveSlot(s, 1); return s; }()));
        // A missing file is the normal state of an unused slot and reports nothing, while each
        // damaged one reports exactly one error.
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
    // With no slot in use, the answers below have to come from the file of slot 3.
    CurrentSaveSlot = nullptr;

    EXPECT_TRUE(AnySlotHasFlag(0));   // first world: open in any written slot
    EXPECT_TRUE(AnySlotHasFlag(8));   // first flag: the opening cutscene
    // The index runs through the worlds first and then the flags: 0 to 7 are worlds, so 8 is
    // flags[0], set above, and 9 is flags[1], which is not.
    EXPECT_FALSE(AnySlotHasFlag(9));
    EXPECT_FALSE(AnySlotHasFlag(1));
    EXPECT_FALSE(AnySlotHasFlag(13));
    EXPECT_FALSE(AnySlotHasFlag(-1));
}

// The three collected lists run in parallel: the same index in each describes one item. The second
// item has texture -1, a value without a name, to cover that case in the file format.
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
    // The first line holds the active checkpoint 12, completed as 1, two checkpoints with their
    // ids 12 and 30, and the number of items, 2. Each item then has its own line with id, type
    // name and texture name. The texture without a name is written as the number -1.
    EXPECT_EQ(ReadText(LevelProgressPath("A Nice Start", 0)),
              "12 , 1 , 2 , 12 , 30 , 2 , \n"
              "7 , Coin , DebugGround , \n"
              "8 , NoteBig , -1 , \n");
}

TEST_F(SaveTest, ProgressFilesCarryTheSlotNumber) {
    CurrentLevelName = "Level";
    SaveLevelProgress();
    // Without a slot in use the progress goes to number 0.
    EXPECT_TRUE(fs::exists(LevelProgressPath("Level", 0)));

    SaveSlot slot;
    NewSaveSlot(slot, 2);
    CurrentSaveSlot = &slot;
    SaveLevelProgress();
    EXPECT_TRUE(fs::exists(LevelProgressPath("Level", 2)));

    CurrentLevelName.clear();  // no level loaded yet: nothing to save
    // The file is removed first, so its absence afterwards proves that the empty level name
    // stopped the save.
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
    // The file says 12, but the active checkpoint comes back as -1. The list of checkpoint ids is
    // kept.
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
    // The last 8 characters are the second item's texture and the separators around it, so the
    // text ends after "8 , NoteBig". The string needs a name of its own because the table below
    // keeps a pointer into it.
    const std::string truncated = full.substr(0, full.size() - 8);
    // The third number is the count of checkpoints. A negative one, or one far beyond the ids that
    // follow, must be refused as damage and not believed.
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
        // The record starts out filled, so that the lists found empty below were really cleared by
        // the failed load.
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
    // 64 KiB is well above the 4096 byte limit set in the child, so the write is cut off partway
    // in both rounds.
    const std::string replacement(64 * 1024, 'x');

    // The crash round comes first and leaves one temporary file. The count taken at the start of
    // the disk full round therefore already includes it.
    for (bool crash : {true, false}) {
        SCOPED_TRACE(crash ? "killed mid-write" : "disk full");
        const int temporaryFilesBefore = TemporaryFilesIn(SaveSlotFolder());
        // The limit and the signal setting are made in a child process, so the test itself can
        // still write files of any size.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The size limit cuts the write short: the default action of
            // SIGXFSZ kills the process, an ignored one makes write fail.
            signal(SIGXFSZ, crash ? SIG_DFL : SIG_IGN);
            rlimit limit{4096, 4096};
            setrlimit(RLIMIT_FSIZE, &limit);
            // _exit leaves without running the test framework's cleanup in the child. Code 3
            // stands for a write that failed and returned, which the parent can tell from a
            // success and from a kill.
            _exit(WriteFileAtomically(path, replacement) ? 0 : 3);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (crash) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
            EXPECT_EQ(TemporaryFilesIn(SaveSlotFolder()), temporaryFilesBefore);  // cleaned up
        }
        // In both rounds the save itself must be untouched, since the new text had not been
        // completed.
        EXPECT_EQ(ReadText(path), old);
    }
    // The crash left its temporary file; it does not block the next save,
    // and the next start removes it.
    EXPECT_EQ(TemporaryFilesIn(SaveSlotFolder()), 1);
    // The same text that failed twice now goes through, because the limit applied to the children
    // alone.
    ASSERT_TRUE(WriteFileAtomically(path, replacement));
    EXPECT_EQ(ReadText(path), replacement);
    EnsureSaveFolders();
    EXPECT_EQ(TemporaryFilesIn(SaveSlotFolder()), 0);
}

// Two processes replacing one save at once, both killed at a random moment:
// the file must hold one complete version (the old or either new one).
TEST_F(SaveTest, TwoKilledWritersLeaveOneCompleteVersion) {
    const std::string path = SaveSlotPath(1);
    const std::string old = "old save , ";
    // The versions differ in letter and in length, so a mixture of the two or a shortened copy
    // equals none of the accepted texts.
    const std::string versions[2] = {std::string(48 * 1024, 'a'), std::string(32 * 1024, 'b')};
    constexpr int kTrials = 40;
    // The fixed seed repeats the same delays on every run, though the moment at which the writers
    // are hit still depends on the system.
    srand(7);
    for (int trial = 0; trial < kTrials; ++trial) {
        ASSERT_TRUE(WriteFileAtomically(path, old));
        pid_t writers[2];
        for (int w = 0; w < 2; ++w) {
            writers[w] = fork();
            ASSERT_GE(writers[w], 0);
            if (writers[w] == 0) {
                // The child loops until it is killed, so it cannot return into the test and go on
                // as a second copy of it.
                for (;;) WriteFileAtomically(path, versions[w]);
            }
        }
        // The delay lies between 200 and 3199 microseconds, so the kills land at different points
        // of the write.
        usleep(static_cast<useconds_t>(200 + rand() % 3000));
        // Both are killed before either is waited for, so that they stop at nearly the same time.
        // The file is read after both waits, when no writer can change it.
        for (pid_t writer : writers) kill(writer, SIGKILL);
        for (pid_t writer : writers) waitpid(writer, nullptr, 0);
        const std::string text = ReadText(path);
        ASSERT_TRUE(text == old || text == versions[0] || text == versions[1])
            << "trial " << trial << ": " << text.size() << " bytes";
    }
    // The killed writers may have left many temporary files over the 40 trials. All their
    // processes have ended, so every one of the files has to go.
    EnsureSaveFolders();
    EXPECT_EQ(TemporaryFilesIn(SaveSlotFolder()), 0);
}

TEST_F(SaveTest, OnlyTemporaryFilesOfEndedWritersAreRemoved) {
    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) _exit(0);
    // Waiting for the child makes sure that its process number belongs to an ended process when
    // the folders are cleaned.
    waitpid(ended, nullptr, 0);
    const std::string folder = LevelProgressFolder();
    const std::string ofEnded = folder + "/Level-0.sav.tmp-" + std::to_string(ended) + "-Ab12Cd";
    // This name differs from the one above in the process number alone. It is the test's own, so
    // the writer counts as running and the file must stay.
    const std::string ofRunning = folder + "/Level-0.sav.tmp-" + std::to_string(getpid()) + "-Ab12Cd";
    // A name without any process number is treated as a leftover and removed.
    const std::string legacy = folder + "/Level-0.sav.tmp";
    // The lookalike has a number too, but its ending is five characters long instead of six and it
    // does not follow a .sav name, so it is not taken for one of ours.
    const std::string lookalike = folder + "/notes.tmp-12-short";
    for (const std::string& file : {ofEnded, ofRunning, legacy, lookalike}) WriteText(file, "partial");
    EnsureSaveFolders();
    EXPECT_FALSE(fs::exists(ofEnded));
    EXPECT_FALSE(fs::exists(legacy));
    EXPECT_TRUE(fs::exists(ofRunning));  // another game may be saving right now
    EXPECT_TRUE(fs::exists(lookalike));
}

// What stands in place of a save: a folder (reads fail in the operating
// system), a link to nothing (exists, cannot be opened), damaged text.
enum class Blocker { Folder, DanglingLink, DamagedText };

// The path must be free before the call. The target of the link is not created, which is what
// makes the link dangle.
void PutBlocker(const std::string& path, Blocker blocker) {
    switch (blocker) {
        case Blocker::Folder: fs::create_directory(path); return;
        case Blocker::DanglingLink: fs::create_symlink(path + ".nowhere", path); return;
        case Blocker::DamagedText: WriteText(path, "1 , x , "); return;
    }
}

const char* BlockerName(Blocker blocker) {
    switch (blocker) {
        case Blocker::Folder: return "folder";
        case Blocker::DanglingLink: return "dangling link";
        case Blocker::DamagedText: return "damaged text";
    }
    // Reached only for a value outside the three enumerators. It gives the function a result on
    // every path.
    return "?";
}

// Each unreadable save is reported once with its path, read as missing, set
// aside as NAME.sav.damaged, and the fresh record is then written in its
// place without touching the kept copy.
TEST_F(SaveTest, UnreadableSavesAreReportedOnceAndKeptAside) {
    for (Blocker blocker : {Blocker::Folder, Blocker::DanglingLink, Blocker::DamagedText}) {
        SCOPED_TRACE(BlockerName(blocker));
        const std::string slotPath = SaveSlotPath(2);
        const std::string progressPath = LevelProgressPath("Level", 0);
        // Each round leaves new saves and their damaged copies behind. remove_all clears whatever
        // kind they are, and for a link it removes the link itself.
        for (const std::string& path : {slotPath, progressPath}) {
            fs::remove_all(path);
            fs::remove_all(DamagedCopyPath(path));
            PutBlocker(path, blocker);
        }
        ErrorCapture errors;
        SaveSlot slot;
        NewSaveSlot(slot, 2);
        EXPECT_FALSE(LoadSaveSlot(2, slot));
        // A filled record makes it visible that the failed load empties it.
        LevelProgress record = SampleProgress();
        EXPECT_FALSE(LoadLevelProgress(record, "Level"));
        EXPECT_TRUE(record.collectedIds.empty());
        // The errors stand in the order of the two loads: the slot first, then the progress.
        ASSERT_EQ(errors.errors().size(), 2u);
        EXPECT_NE(errors.errors()[0].message.find(slotPath), std::string::npos) << errors.errors()[0].message;
        EXPECT_NE(errors.errors()[1].message.find(progressPath), std::string::npos) << errors.errors()[1].message;

        // Read again, as the menus do every few frames: no second line.
        EXPECT_FALSE(LoadSaveSlot(2, slot));
        EXPECT_FALSE(LoadLevelProgress(record, "Level"));
        // The count is still 2, so the second pair of loads failed without a report.
        EXPECT_EQ(errors.errors().size(), 2u);

        CurrentSaveSlot = &slot;
        WriteSaveSlot();
        // The slot must be released before the progress is saved. With slot 2 still in use the
        // file would be Level-2.sav, and the blocked path ends in Level-0.sav.
        CurrentSaveSlot = nullptr;
        CurrentLevelName = "Level";
        CurrentLevelProgress = SampleProgress();
        SaveLevelProgress();
        CurrentLevelName.clear();
        SaveSlot reread;
        // Both loads succeed now, which shows that new files could be written where the blockers
        // stood.
        EXPECT_TRUE(LoadSaveSlot(2, reread));
        EXPECT_TRUE(LoadLevelProgress(record, "Level"));
        for (const std::string& path : {slotPath, progressPath}) {
            // symlink_status looks at the entry itself. A plain exists would follow the dangling
            // link and report the kept copy as absent.
            EXPECT_TRUE(fs::exists(fs::symlink_status(DamagedCopyPath(path)))) << path;
        }
        if (blocker == Blocker::DamagedText) {
            EXPECT_EQ(ReadText(DamagedCopyPath(slotPath)), "1 , x , ");
        }
    }
}

TEST_F(SaveTest, NewestDamagedCopyIsKept) {
    const std::string path = SaveSlotPath(1);
    SaveSlot slot;
    // The same slot is damaged twice. The second copy has to replace the first, and each time the
    // broken file must be gone from its place after the load.
    for (const char* damage : {"first , ", "second , "}) {
        WriteText(path, damage);
        ErrorCapture errors;
        EXPECT_FALSE(LoadSaveSlot(1, slot));
        EXPECT_EQ(errors.errors().size(), 1u);
        EXPECT_FALSE(fs::exists(path));
    }
    EXPECT_EQ(ReadText(DamagedCopyPath(path)), "second , ");
}

// A stream buffer that fails like a disk: the reads after the first few
// characters throw, as the file buffer does on an operating-system error.
class FailingBuffer : public std::streambuf {
protected:
    int_type underflow() override {
        // The first call hands out the four characters of text_, and the next one, made when they
        // are used up, throws.
        if (served_++ < 1) {
            setg(text_, text_, text_ + 4);
            return traits_type::to_int_type(text_[0]);
        }
        throw std::ios_base::failure("read error");
    }

private:
    // The array is one longer than the text for the closing zero, which setg above leaves out of
    // the readable part.
    char text_[5] = "1 , ";
    int served_ = 0;
};

TEST_F(SaveTest, FailingReadsCountAsDamage) {
    FailingBuffer buffer;
    std::istream in(&buffer);
    int32_t first = 0;
    double second = 0;
    // The first number lies within the characters served. The second read has to ask for more and
    // meets the exception, which the stream turns into its bad state instead of passing it on.
    EXPECT_TRUE(ReadValue(in, first));
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(ReadValue(in, second));
    EXPECT_TRUE(in.bad());
    music track = music::None;
    // The stream is already bad, so reading an enum from it must fail as well.
    EXPECT_FALSE(ReadEnum(in, "music", track));
}

TEST_F(SaveTest, UnwritableFolderFailsQuietly) {
    // The folders in the path do not exist and are not created for the write. The caller gets
    // false and no exception.
    EXPECT_FALSE(WriteFileAtomically(root_ + "/no/such/folder/file.sav", "x , "));
}

}  // namespace
