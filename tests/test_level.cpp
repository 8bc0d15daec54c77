// Reading levels: header, object records, component lists, the folder
// fallback, damaged files, saved progress and the writer's round trip.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "main/GameSubsystems.h"
#include "render/Camera.h"
#include "physics/CollisionBoxComponent.h"
#include "ErrorCapture.h"
#include "core/GameStateManager.h"
#include "persistence/LevelInfoIO.h"
#include "levels/LevelLoad.h"
#include "levels/LevelWrite.h"
#include "physics/KeyFrameComponent.h"
#include "physics/PhysicsComponent.h"
#include "players/Offscreen.h"
#include "base/Platform.h"
#include "core/SystemHooks.h"
#include "base/SaveFolders.h"
#include "core/System.h"
#include "WorldFixture.h"

namespace fs = std::filesystem;

namespace {

// Field order: music, camera type, offscreen handling, and the camera's Smooth flag as 0 or 1.
const char* const kHeader = "Neon_Trees , FollowTarget , InstantKill , 1 , \n";

// A floor piece as a level editor writes it, with its component list.
std::string Record(int id, const char* components = "0 , \n", const char* texture = "DebugGround") {
    // After the texture come collision shape and layer, position 1.5, -2, scale 4, 1, rotation
    // 0.25, colour 1, 0.5, 0, 1, animation frame 3, the collision box flag, box offset 0, -0.5,
    // box size 4, 0.5, box rotation 0, then Collidable, Ghost and Networked. The components text
    // has to bring its own count and line end, because nothing is added after it.
    return std::to_string(id) + " , NormalLayerBack , " + texture +
           " , Rectangle , Environment , 1.5 , -2 , 4 , 1 , 0.25 , 1 , 0.5 , 0 , 1 , 3 , 1 , 0 , -0.5 , 4 , 0.5 , 0 , "
           "1 , 0 , 1 , \n" + components;
}

// These are globals so that the functions installed as hooks can reach them without captures.
int musicStarts = 0;
music lastMusic = music::None;
std::uint32_t fakeNow = 0;

void CountMusic(music track) {
    ++musicStarts;
    lastMusic = track;
}

// The pools also contain unused objects, marked by a PoolIndex of -1, so the pool sizes would
// count too many.
int LiveObjects() {
    int live = 0;
    for (const auto& pool : LayerPools) {
        for (const GameObject* object : pool) live += object->PoolIndex != -1 ? 1 : 0;
    }
    return live;
}

// Runs in <tmp>/game with levels in <tmp>/game/levels and <tmp>/levels, and
// progress files below <tmp>/data.
class LevelTest : public WorldFixture {
protected:
    // The order matters. The old working folder is remembered before the change, since levels are
    // found relative to the current folder, and XDG_DATA_HOME is set before EnsureSaveFolders,
    // which creates its folders below it. Clearing CurrentLevelName keeps the first load from
    // saving progress for a level of the previous test. The music hook goes in after the reset,
    // which would otherwise drop it.
    void SetUp() override {
        WorldFixture::SetUp();
        char pattern[] = "/tmp/quillfen-level-XXXXXX";
        // mkdtemp replaces the X characters in place and returns the same buffer, so the path is
        // copied into a string that outlives it.
        root_ = mkdtemp(pattern);
        fs::create_directories(root_ + "/game/levels");
        fs::create_directories(root_ + "/levels");
        previousFolder_ = fs::current_path();
        fs::current_path(root_ + "/game");
        setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
        EnsureSaveFolders();
        CurrentSaveSlot = nullptr;
        CurrentLevelProgress = LevelProgress{};
        CurrentLevelName.clear();
        CurrentGameState = GameState::MainMenu;
        ResetLevelLoadCalls();
        LevelLoadCalls().startLevelMusic = CountMusic;
        musicStarts = 0;
        lastMusic = music::None;
    }
    // Leaves the temporary folder before deleting it, because it contains the current working
    // folder.
    void TearDown() override {
        ResetLevelLoadCalls();
        CurrentLevelName.clear();
        fs::current_path(previousFolder_);
        fs::remove_all(root_);
        WorldFixture::TearDown();
    }
    // Overwrites a level of the same name. The temporary stream closes at the end of the
    // statement, so the text is on disk before the caller loads it.
    void PutLevel(const std::string& name, const std::string& text, const char* folder = "game/levels") {
        std::ofstream(root_ + "/" + folder + "/" + name + ".sav") << text;
    }
    std::string root_;
    fs::path previousFolder_;
};

TEST_F(LevelTest, HeaderOnlyGivesAnEmptyWorldWithMusicAndCamera) {
    PutLevel("A Nice Start", kHeader);
    testing::internal::CaptureStdout();
    ErrorCapture errors;
    // The second argument allows the header to start its music. The third is the checkpoint to
    // make active, with -1 for none.
    LoadLevel("A Nice Start", true, -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Loading: A Nice Start\n");
    EXPECT_TRUE(errors.errors().empty());
    EXPECT_EQ(LiveObjects(), 0);
    EXPECT_EQ(musicStarts, 1);
    EXPECT_EQ(lastMusic, music::Neon_Trees);
    EXPECT_EQ(MainCamera().Type, CameraType::FollowTarget);
    EXPECT_EQ(MainCamera().OffscreenHandling, OffscreenHandlingType::InstantKill);
    EXPECT_TRUE(MainCamera().Smooth);
    EXPECT_EQ(CurrentLevelName, "A Nice Start");
}

// The numbers in the record have exact binary forms, so the floating-point fields can be compared
// without a tolerance.
TEST_F(LevelTest, ObjectRecordFillsTheObject) {
    PutLevel("L", std::string(kHeader) + Record(7, "2 , CollisionTracker , InstantKill , \n"));
    ErrorCapture errors;
    LoadLevel("L", true, -1);
    EXPECT_TRUE(errors.errors().empty());
    GameObject* o = GetObject(7);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Layer, Layer::NormalLayerBack);
    EXPECT_EQ(o->TextureSlot, Texture::DebugGround);
    EXPECT_EQ(o->CollisionType, CollisionType::Rectangle);
    EXPECT_EQ(o->CollisionLayer, CollisionLayer::Environment);
    EXPECT_EQ(o->Position.x, 1.5);
    EXPECT_EQ(o->Position.y, -2.0);
    EXPECT_EQ(o->Scale.x, 4.0);
    EXPECT_EQ(o->Scale.y, 1.0);
    EXPECT_EQ(o->Rotation, 0.25);
    EXPECT_EQ(o->Color.r, 1.0f);
    EXPECT_EQ(o->Color.g, 0.5f);
    EXPECT_EQ(o->Color.b, 0.0f);
    EXPECT_EQ(o->Color.a, 1.0f);
    EXPECT_EQ(o->AnimationFrame, 3);
    EXPECT_TRUE(o->HasCollisionBox);
    EXPECT_EQ(o->CollisionOffset.x, 0.0);
    EXPECT_EQ(o->CollisionOffset.y, -0.5);
    EXPECT_EQ(o->CollisionSize.x, 4.0);
    EXPECT_EQ(o->CollisionSize.y, 0.5);
    EXPECT_EQ(o->CollisionRotation, 0.0);
    EXPECT_TRUE(o->Collidable);
    EXPECT_FALSE(o->Ghost);
    EXPECT_TRUE(o->Networked);
    ASSERT_EQ(o->Components.size(), 2u);
    EXPECT_EQ(o->Components[0].type, ComponentType::CollisionTracker);
    EXPECT_EQ(o->Components[1].type, ComponentType::InstantKill);
}

// A separator may follow a number directly and line breaks mean nothing.
TEST_F(LevelTest, CompactSeparatorsReadTheSame) {
    // The number 3 is written with a plus sign, a line break falls between box offset and box
    // size, and the text ends without one. The words keep the space before their separator.
    PutLevel("L", "Theme , None , None , 0,\n9,NormalLayerBack , DebugGround , Rectangle , Environment ,"
                  "1.5,-2,4,1,0.25,1,0.5,0,1,+3,1,0,-0.5,\n4,0.5,0,1,0,1,1,CollisionTracker ,");
    ErrorCapture errors;
    LoadLevel("L", true, -1);
    EXPECT_TRUE(errors.errors().empty());
    GameObject* o = GetObject(9);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Position.x, 1.5);
    EXPECT_EQ(o->AnimationFrame, 3);
    EXPECT_EQ(o->CollisionSize.x, 4.0);
    EXPECT_TRUE(o->Networked);
    EXPECT_EQ(o->Components.size(), 1u);
}

TEST_F(LevelTest, MissingFileLeavesAnEmptyWorldUnderTheNewName) {
    // A level with one object is loaded first, so the empty world further down shows that the old
    // objects were removed and not merely that nothing was added.
    PutLevel("Old", std::string(kHeader) + Record(0));
    LoadLevel("Old", true, -1);
    ASSERT_EQ(LiveObjects(), 1);
    // Loading Old has already started its music, so the counter goes back to zero before the load
    // that must not start any.
    musicStarts = 0;
    ErrorCapture errors;
    LoadLevel("Nowhere", true, -1);
    EXPECT_TRUE(errors.Has("Could not locate file.", "src\\LevelLoad", 301));
    EXPECT_EQ(errors.errors().size(), 1u);
    EXPECT_EQ(LiveObjects(), 0);
    EXPECT_EQ(CurrentLevelName, "Nowhere");
    EXPECT_EQ(musicStarts, 0);
}

// The working folder is <tmp>/game, so its parent's levels folder is <tmp>/levels. The two files
// use different identifiers, 3 and 4, which shows which of them was read.
TEST_F(LevelTest, ParentLevelsFolderIsTheFallback) {
    PutLevel("Up", std::string(kHeader) + Record(3), "levels");
    LoadLevel("Up", true, -1);
    EXPECT_NE(GetObject(3), nullptr);
    EXPECT_EQ(LiveObjects(), 1);
    // The game's own folder wins when both have the level.
    PutLevel("Up", std::string(kHeader) + Record(4));
    LoadLevel("Up", true, -1);
    EXPECT_EQ(GetObject(3), nullptr);
    EXPECT_NE(GetObject(4), nullptr);
}

TEST_F(LevelTest, DuplicateIdentifierTakesTheLowestFreeOne) {
    // Identifiers 2 and 0 are free when their records arrive. The third record asks for 2 again,
    // and with 0 and 2 taken the lowest free one is 1.
    PutLevel("L", std::string(kHeader) + Record(2) + Record(0) + Record(2));
    ErrorCapture errors;
    LoadLevel("L", true, -1);
    EXPECT_EQ(errors.Count("Requested ID was not free!"), 1);
    EXPECT_EQ(errors.errors().size(), 1u);
    EXPECT_EQ(LiveObjects(), 3);
    ASSERT_NE(GetObject(1), nullptr);  // the second record with 2 got 1
}

// None is a known word and counts as a start, with the track None. An unknown word leaves the
// running music alone even when starting is allowed, and a known one does the same when it is not.
TEST_F(LevelTest, MusicWordChoosesWhetherMusicChanges) {
    struct Case {
        const char* word;
        bool startMusic;
        int starts;
    };
    for (const Case& c : {Case{"NotASong", true, 0}, Case{"None", true, 1}, Case{"Theme", false, 0},
                          Case{"Theme", true, 1}}) {
        SCOPED_TRACE(c.word);
        musicStarts = 0;
        // A value that no row expects, so a track left over from the previous row cannot satisfy
        // the check.
        lastMusic = music::Last;
        PutLevel("M", std::string(c.word) + " , None , None , 0 , \n");
        LoadLevel("M", c.startMusic, -1);
        EXPECT_EQ(musicStarts, c.starts);
        if (c.starts) {
            EXPECT_EQ(lastMusic, static_cast<music>(EnumIndexOf("music", c.word)));
        }
    }
}

// Each misspelled word is stored as -1 and said once, with the file and the
// word, when the level is read; the writer's "-1" is no misspelling.
TEST_F(LevelTest, UnknownSpellingsAreReportedAndStoredAsMinusOne) {
    // The replaced lengths, 9 and 11, are those of the words searched for, so the separators
    // around them stay intact and the rest of the record still lines up.
    std::string record = Record(0);
    record.replace(record.find("Rectangle"), 9, "Hexagon");
    record.replace(record.find("Environment"), 11, "Lava");
    std::string again = Record(1);
    again.replace(again.find("Rectangle"), 9, "Hexagon");
    again.replace(again.find("DebugGround"), 11, "-1");
    PutLevel("L", "Theme , Sideways , None , 0 , \n" + record + again);
    ErrorCapture errors;
    LoadLevel("L", true, -1);
    GameObject* o = GetObject(0);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(EnumValue(o->CollisionType), -1);
    EXPECT_EQ(EnumValue(o->CollisionLayer), -1);
    EXPECT_EQ(EnumValue(MainCamera().Type), -1);
    ASSERT_NE(GetObject(1), nullptr);
    EXPECT_EQ(EnumValue(GetObject(1)->TextureSlot), -1);
    // Holds the captured errors by reference and filters them anew on each call, so the same
    // function also counts the lines added by the second load.
    auto unknownWords = [&errors] {
        std::vector<std::string> lines;
        for (const CapturedError& e : errors.errors()) {
            if (e.message.rfind("Unknown word", 0) == 0) lines.push_back(e.message);
        }
        return lines;
    };
    // Hexagon stands in both records but is reported once per read, and the -1 is not reported, so
    // there are three lines and not four or five.
    ASSERT_EQ(unknownWords().size(), 3u);
    const char* words[] = {"Sideways", "Hexagon", "Lava"};
    for (int i = 0; i < 3; ++i) {
        const std::string message = unknownWords()[i];
        EXPECT_NE(message.find(std::string("\"") + words[i] + "\""), std::string::npos) << message;
        EXPECT_NE(message.find("levels/L.sav"), std::string::npos) << message;
    }
    // The misspelled camera behaviour is then said once, not every frame,
    // until the next load.
    for (int frame = 0; frame < 10; ++frame) UpdateAllCameras();
    // Ten updates give one report. Loading again rearms it, which is why the count below is 2
    // after a single further update.
    EXPECT_EQ(errors.Count("Did not account for this camera type."), 1);
    // Reading it again says it again: the report is per read, not per run.
    LoadLevel("L", true, -1);
    EXPECT_EQ(unknownWords().size(), 6u);
    UpdateAllCameras();
    EXPECT_EQ(errors.Count("Did not account for this camera type."), 2);
}

// A range marker in a component list is said and skipped: the object keeps
// its other components and the records after it are read.
TEST_F(LevelTest, MarkerKindsAreSkipped) {
    // Markers count towards the number at the head of the list: four entries with two markers
    // leave two components, and one entry that is a marker leaves none. A marker has no fields of
    // its own, so the next word is read as the next kind. Two markers and one marker give the
    // three reports.
    PutLevel("L", std::string(kHeader) +
                      Record(4, "4 , CollisionTracker , Shader_Effect_Start , ComponentsWithUpdatesEnd , "
                                "InstantKill , \n") +
                      Record(5, "1 , Shader_Effect_End , \n") + Record(6));
    ErrorCapture errors;
    LoadLevel("L", true, -1);
    EXPECT_EQ(errors.Count("No information on how to import this component."), 3);
    EXPECT_EQ(errors.errors().size(), 3u);
    ASSERT_NE(GetObject(4), nullptr);
    EXPECT_EQ(GetObject(4)->Components.size(), 2u);
    EXPECT_NE(FindComponent(GetObject(4), ComponentType::InstantKill, 1), nullptr);
    ASSERT_NE(GetObject(5), nullptr);
    EXPECT_TRUE(GetObject(5)->Components.empty());
    EXPECT_NE(GetObject(6), nullptr);
}

TEST_F(LevelTest, CameraObjectBecomesTheMainCameraNode) {
    // Objects 0 and 5 both carry the camera texture, with a plain one between them. The later
    // record replaces the earlier choice.
    PutLevel("L", std::string(kHeader) + Record(0, "0 , \n", "DebugCamera") + Record(1) +
                        Record(5, "0 , \n", "DebugCamera"));
    LoadLevel("L", true, -1);
    EXPECT_EQ(MainCamera().NodeId, 5);  // the last camera object in the file
}

// The frame starts at 1000 and has run for 10 when the load begins. The music hook moves the clock
// on by 500, to 1510, and the frame start has to move along to 1500, so that the difference is
// still 10 and the next frame does not see a long step.
TEST_F(LevelTest, LoadingTimeStaysOutOfTheFrame) {
    PlatformCalls().ticks = [] { return fakeNow; };
    LevelLoadCalls().startLevelMusic = [](music) { fakeNow += 500; };
    PutLevel("L", kHeader);
    fakeNow = 1000;
    StartFrameClock();
    fakeNow = 1010;
    LoadLevel("L", true, -1);
    EXPECT_FALSE(GameFrameClock.frozen);
    EXPECT_EQ(fakeNow - GameFrameClock.start, 10u);
    // Puts back the real clock and platform calls, since both are global and would carry the fake
    // time into later tests.
    GameFrameClock = FrameClock{};
    UseSdlPlatform();
}

// A damaged file stops at the damaged record with one line naming the file;
// the records before it stay, nothing hangs.
TEST_F(LevelTest, DamagedFilesStopAtTheDamagedRecord) {
    // Two sound records come first in most cases, so a result of 2 means that they were kept and
    // the damaged third object was not left behind half read.
    const std::string good = std::string(kHeader) + Record(0) + Record(1);
    const std::string record = Record(2);
    struct Case {
        const char* name;
        std::string text;
        int objects;
    };
    // The out-of-range flag is Collidable, the first of the last three fields, set to 7. After the
    // unknown component kind the intact record 3 is not read either: how many fields that kind has
    // is not known, so the reader cannot find where the next record begins. The damaged header and
    // the damaged first record leave an empty world.
    const Case cases[] = {
        {"no component count", good + record.substr(0, record.find("\n") + 1), 2},
        {"cut inside a record", good + record.substr(0, 40), 2},
        {"malformed number", good + "2 , NormalLayerBack , DebugGround , Rectangle , Environment , 1.5x , " + record, 2},
        {"bool out of range", good + std::string(record).replace(record.find("1 , 0 , 1 , \n"), 1, "7"), 2},
        {"unknown component kind", good + Record(2, "2 , CollisionTracker , Teleporter , 1 , 2 , \n") + Record(3), 2},
        {"huge component count", good + Record(2, "2147483647 , CollisionTracker , \n"), 2},
        {"huge identifier", good + Record(2000000000), 2},
        {"damaged header", "Theme , None , ", 0},
        {"empty file", "", 0},
        {"first record damaged", std::string(kHeader) + "x , " + record, 0},
        {"word longer than any spelling", good + Record(2, ("1 , " + std::string(5000, 'W') + " , \n").c_str()), 2},
        {"number longer than any real one", good + "2 , NormalLayerBack , DebugGround , Rectangle , Environment , " +
                                                std::string(5000, '7') + " , " + record, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutLevel("Broken", c.text);
        ErrorCapture errors;
        LoadLevel("Broken", true, -1);
        EXPECT_EQ(LiveObjects(), c.objects);
        // An unknown kind also gets the component framework's own line and
        // the line naming the word.
        std::vector<std::string> loaderLines;
        // Keeps the loader's own lines and leaves out those about single words, so that exactly
        // one remains to say where reading stopped.
        for (const CapturedError& e : errors.errors()) {
            if (e.module == "src\\LevelLoad" && e.message.rfind("Unknown word", 0) != 0 &&
                e.message.rfind("A word for", 0) != 0) {
                loaderLines.push_back(e.message);
            }
        }
        ASSERT_EQ(loaderLines.size(), 1u);
        EXPECT_NE(loaderLines[0].find("levels/Broken.sav"), std::string::npos) << loaderLines[0];
    }
}

// The operating system fails every read of a folder: the loader reports the
// path and carries on with an empty world, the camera at its defaults.
TEST_F(LevelTest, FolderInPlaceOfTheLevelIsDamage) {
    // The folder takes the name the loader would open, so the lookup succeeds and the failure
    // comes later, when it is read.
    fs::create_directory(root_ + "/game/levels/L.sav");
    ErrorCapture errors;
    testing::internal::CaptureStdout();
    LoadLevel("L", true, -1);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(errors.errors().size(), 1u);
    EXPECT_NE(errors.errors()[0].message.find("levels/L.sav"), std::string::npos) << errors.errors()[0].message;
    EXPECT_EQ(LiveObjects(), 0);
    EXPECT_EQ(musicStarts, 0);
    EXPECT_EQ(MainCamera().Type, CameraType::None);
    EXPECT_EQ(CurrentLevelName, "L");
}

// What is no regular file, or is far too large, is not read at all: a level
// linked to an endless device or a pipe without a writer would otherwise
// keep the loader (and the game) reading for ever. Each is said once with
// its path. The alarm bounds the test's time: a hang fails it.
TEST_F(LevelTest, EndlessAndOversizedFilesAreNotRead) {
    fs::create_symlink("/dev/zero", "levels/Zero.sav");
    // A plain open of a pipe for reading waits until something opens it for writing, so the kind
    // of file has to be checked before it is opened.
    ASSERT_EQ(mkfifo("levels/Pipe.sav", 0644), 0);
    {
        std::ofstream huge("levels/Huge.sav");
        huge << kHeader;
        // 64 << 20 is 67108864 bytes. Seeking one byte past that and writing a space gives a file
        // of 67108866 bytes, while the gap needs little disk space on file systems with sparse
        // files. The header in front is intact, so the size alone is the reason to refuse it.
        huge.seekp((64 << 20) + 1);
        huge << ' ';
    }
    struct Case {
        const char* name;
        const char* words;
    };
    const Case cases[] = {{"Zero", "is not a regular file"},
                          {"Pipe", "is not a regular file"},
                          {"Huge", "is larger than"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ErrorCapture errors;
        // If the load hangs, SIGALRM ends the test process after 20 seconds. The alarm(0) after
        // the load cancels it, so it cannot go off during a later row.
        alarm(20);
        LoadLevel(c.name, true, -1);
        alarm(0);
        ASSERT_EQ(errors.errors().size(), 1u);
        EXPECT_NE(errors.errors()[0].message.find(c.words), std::string::npos) << errors.errors()[0].message;
        EXPECT_NE(errors.errors()[0].message.find(std::string("levels/") + c.name + ".sav"), std::string::npos);
        EXPECT_EQ(LiveObjects(), 0);
        EXPECT_EQ(CurrentLevelName, c.name);
    }
    // A word longer than any spelling is damage, said with the file.
    PutLevel("Wordy", std::string(100000, 'N') + " , None , None , 0 , \n");
    ErrorCapture errors;
    LoadLevel("Wordy", true, -1);
    // Two lines belong to this one fault: the first names the kind of word that was too long, the
    // second the place where reading stopped.
    EXPECT_EQ(errors.Count("A word for music is longer than 128 characters in levels/Wordy.sav"), 1);
    EXPECT_EQ(errors.Count("Level file is damaged; reading stopped at the header: levels/Wordy.sav"), 1);
}

// A name that would leave the levels folder (and the progress folder built
// from it) is not looked up: nothing outside is read, nothing is written.
TEST_F(LevelTest, NameThatLeavesTheFolderIsRefused) {
    // From game/levels the name ../../outside leads to exactly this file. It is a valid level with
    // one object, so the object would appear if the name were followed.
    std::ofstream(root_ + "/outside.sav") << kHeader << Record(0);
    // The level being left gets the same name, so that the progress write, which comes before the
    // load, is tested as well.
    CurrentLevelName = "../../outside";
    ErrorCapture errors;
    LoadLevel("../../outside", true, -1);
    EXPECT_EQ(LiveObjects(), 0);
    ASSERT_EQ(errors.errors().size(), 2u);  // the progress write and the level
    EXPECT_NE(errors.errors()[0].message.find("no plain level name"), std::string::npos);
    EXPECT_NE(errors.errors()[1].message.find("no plain level name"), std::string::npos);
    EXPECT_FALSE(fs::exists(root_ + "/data/Veskary/outside-0.sav"));
    CurrentLevelName.clear();
}

// A header cut short after its camera word must not leave that camera set
// up with the rest of the header unread.
TEST_F(LevelTest, DamagedHeaderGivesTheDefaultCamera) {
    // The last header field must be 0 or 1, so 7 fails after the music and camera words have been
    // read. The expectations below show that neither the camera nor the music was taken over from
    // the part already read.
    PutLevel("L", "Neon_Trees , FollowTarget , InstantKill , 7 , \n" + Record(3));
    ErrorCapture errors;
    testing::internal::CaptureStdout();
    LoadLevel("L", true, -1);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(errors.errors().size(), 1u);
    EXPECT_EQ(LiveObjects(), 0);
    EXPECT_EQ(musicStarts, 0);
    EXPECT_EQ(MainCamera().Type, CameraType::None);
    EXPECT_EQ(MainCamera().OffscreenHandling, OffscreenHandlingType::None);
    EXPECT_FALSE(MainCamera().Smooth);
}

// On a killing camera the level's rail (the camera node's path clock,
// paused in the file) starts once the flame warning has run its 2 s.
TEST_F(LevelTest, RailOfALoadedLevelStartsAfterTheFlameWarning) {
    // A list with one component, the path clock, which the load leaves paused. The InstantKill in
    // the header below is what brings the flame warning into play.
    const std::string host =
        "1 , KeyframedHost , 0 , 10 , 0 , 1 , 0 , 1 , None , None , 0 , None , 0 , None , 0 , "
        "0 , 0 , 0 , 0 , 0 , 0 , \n";
    PutLevel("Rail", std::string("Neon_Trees , FollowTarget , InstantKill , 0 , \n") +
                         Record(9, host.c_str(), "DebugCamera"));
    ErrorCapture errors;
    LoadLevel("Rail", true, -1);
    EXPECT_TRUE(errors.errors().empty());
    ASSERT_NE(GetObject(9), nullptr);
    auto* clock = static_cast<KeyframedHostData*>(GetComponent(GetObject(9), ComponentType::KeyframedHost, 1));
    ASSERT_NE(clock, nullptr);
    ASSERT_TRUE(clock->Paused);
    // Starts the warning's time from zero, since time run up in an earlier test would shorten the
    // wait.
    ResetOffscreenWarning();
    // Half a second has an exact binary form, so four frames add up to 2.0 without rounding. At
    // that point the rail is still paused, and the fifth update releases it.
    FrameDelta = 0.5f;
    for (int frame = 0; frame < 4; ++frame) UpdateOffscreenWarning();  // 2.0 s
    EXPECT_TRUE(clock->Paused);
    UpdateOffscreenWarning();
    EXPECT_FALSE(clock->Paused);
}

TEST_F(LevelTest, TakenItemsStayTakenAfterComingBack) {
    PutLevel("A", std::string(kHeader) + Record(0) + Record(1) + Record(2));
    PutLevel("B", std::string(kHeader) + Record(0));
    LoadLevel("A", true, -1);
    ASSERT_EQ(LiveObjects(), 3);
    // Picking up object 1, as a collectable does.
    CurrentLevelProgress.collectedIds.push_back(1);
    CurrentLevelProgress.collectedTypes.push_back(CollectableTypes::Coin);
    CurrentLevelProgress.collectedTextures.push_back(Texture::DebugGround);

    // Leaving A writes its progress to disk before B starts with an empty one. Coming back to A
    // reads that file and removes object 1 from the freshly loaded three.
    LoadLevel("B", true, -1);
    EXPECT_TRUE(CurrentLevelProgress.collectedIds.empty());
    LoadLevel("A", true, -1);
    EXPECT_EQ(LiveObjects(), 2);
    EXPECT_EQ(GetObject(1), nullptr);
    EXPECT_NE(GetObject(0), nullptr);
    EXPECT_NE(GetObject(2), nullptr);
    // There is no save slot in this test, and the progress then goes to the file with number 0.
    EXPECT_TRUE(fs::exists(LevelProgressPath("A", 0)));
    LoadLevel("A", true, -1);  // reloading the same level
    EXPECT_EQ(LiveObjects(), 2);
    EXPECT_EQ(GetObject(1), nullptr);
}

// A progress file that lists nothing must neither cause a report nor remove an object.
// CurrentLevelName is empty at this point, so the load does not save progress over the prepared
// file first.
TEST_F(LevelTest, EmptyProgressFileReloadsTheLevelUnchanged) {
    PutLevel("A", std::string(kHeader) + Record(0) + Record(1));
    std::ofstream(LevelProgressPath("A", 0)) << "-1 , 0 , 0 , 0 , \n";
    ErrorCapture errors;
    LoadLevel("A", true, -1);
    EXPECT_TRUE(errors.errors().empty());
    EXPECT_EQ(LiveObjects(), 2);
    EXPECT_EQ(CurrentLevelProgress.levelName, "A");
    EXPECT_TRUE(CurrentLevelProgress.checkpointIds.empty());
}

// Object 0 exists but has no components, so the restore finds the object and still no checkpoint.
// This is reported, and the object stays in the world.
TEST_F(LevelTest, ListedCheckpointThatIsNoCheckpointIsReported) {
    PutLevel("A", std::string(kHeader) + Record(0));
    CurrentLevelProgress.activeCheckpointId = 0;  // no progress file: the restore runs
    ErrorCapture errors;
    LoadLevel("A", true, -1);
    EXPECT_EQ(errors.Count("SAVE FILE IS CORRUPT!"), 1);
    EXPECT_TRUE(errors.Has("SAVE FILE IS CORRUPT!", "src\\LevelInfoIO", 126));
    EXPECT_EQ(LiveObjects(), 1);
}

// Checkpoints beyond the active one (by order) become unavailable; a
// listed identifier that is no checkpoint is reported and skipped.
TEST_F(LevelTest, ActiveCheckpointRestoresTheOthers) {
    // State begins as Last, which none of the three expected results uses, so a checkpoint that
    // the restore passes over would be noticed.
    struct FakeCheckpoint {
        int order;
        CheckPointState state = CheckPointState::Last;
    };
    FakeCheckpoint fakes[3] = {{1}, {2}, {3}};
    int ids[3];
    for (int i = 0; i < 3; ++i) {
        GameObject* o = MakeObject(i, 0);
        // The component points into the local array, so the data is not owned by the world and has
        // to be detached before the test ends.
        o->Components.push_back({ComponentType::CheckPoint, 1, &fakes[i]});
        ids[i] = o->Id;
    }
    LevelProgressCalls().checkpointOrder = [](const void* data) {
        return static_cast<const FakeCheckpoint*>(data)->order;
    };
    LevelProgressCalls().setCheckpointState = [](void* data, CheckPointState state) {
        static_cast<FakeCheckpoint*>(data)->state = state;
    };
    CurrentLevelProgress.activeCheckpointId = ids[1];
    // 99 belongs to no object and stands before the last entry, so the restore has to go on after
    // reporting it. With order 2 active, order 1 becomes NonActive and order 3 Unavailable.
    CurrentLevelProgress.checkpointIds = {ids[0], ids[1], 99, ids[2]};

    ErrorCapture errors;
    ApplyLevelProgress();
    EXPECT_EQ(errors.Count("SAVE FILE IS CORRUPT!"), 1);
    EXPECT_EQ(fakes[0].state, CheckPointState::NonActive);
    EXPECT_EQ(fakes[1].state, CheckPointState::Active);
    EXPECT_EQ(fakes[2].state, CheckPointState::Unavailable);

    ResetLevelProgressCalls();
    for (int id : ids) GetObject(id)->Components.clear();  // the fakes are not the component's to free
}

TEST_F(LevelTest, GameStateLoadSetsTheActiveCheckpoint) {
    int pauseMenus = 0;
    // A lambda without captures can still use a static, so the hook reaches the local counter
    // through this pointer.
    static int* counter = &pauseMenus;
    LevelLoadCalls().createPauseMenu = [] { ++*counter; };
    PutLevel("A", std::string(kHeader) + Record(0));
    CurrentGameState = GameState::Game;
    // In the Game state the third argument becomes the active checkpoint, here object 0, and a
    // pause menu is created. The second load, from the main menu, must leave the menu count at 1.
    LoadLevel("A", true, 0);
    EXPECT_EQ(pauseMenus, 1);
    EXPECT_EQ(CurrentLevelProgress.activeCheckpointId, 0);
    CurrentGameState = GameState::MainMenu;
    LoadLevel("A", true, -1);
    EXPECT_EQ(pauseMenus, 1);
}

// InstallLevelCalls connects the game state, frame clock and system hooks to the level code. The
// test goes through those hooks instead of calling the functions directly, so a hook that was not
// connected shows up here.
TEST_F(LevelTest, InstalledCallsReachTheLoaderAndTheSlot) {
    InstallLevelCalls();
    PutLevel("A", std::string(kHeader) + Record(4));
    GameStateCalls().loadLevel("A");
    EXPECT_NE(GetObject(4), nullptr);
    EXPECT_EQ(musicStarts, 1);
    EXPECT_FALSE(GameStateCalls().levelCompleted());
    CurrentLevelProgress.completed = true;
    EXPECT_TRUE(GameStateCalls().levelCompleted());

    CurrentSaveSlot = new SaveSlot;
    NewSaveSlot(*CurrentSaveSlot, 2);
    FrameClockCalls().addPlayTime(0.5f);
    EXPECT_EQ(CurrentSaveSlot->playTime, 0.5f);
    // Writing the slot also sets CurrentSaveSlot to null, so the play time has to be checked
    // before this call.
    SystemCalls().writeSaveSlot();
    EXPECT_EQ(CurrentSaveSlot, nullptr);
    EXPECT_TRUE(fs::exists(SaveSlotPath(2)));
    // The installed hooks are global, so they are taken out again before the next test.
    ResetGameStateCalls();
    ResetSystemHooks();
}

// Writing, reading and writing again gives the same bytes, and every value
// survives the text.
TEST_F(LevelTest, WriterRoundTripIsByteIdentical) {
    // 0.1 and 1/3 have no exact binary form and -1e-300 needs a large exponent, so a writer that
    // prints too few digits or no exponent would lose them.
    GameObject* a = MakeObject(0.1, -1e-300, 1.0 / 3.0, -2.5, Layer::Background3, Texture::DebugCamera);
    a->Rotation = 3.141592653589793;
    a->Color = {0.3f, 1e-7f, 0.0f, 0.999f};
    a->AnimationFrame = -1;
    a->HasCollisionBox = true;
    // The negative zero checks that the sign is written even when the value is zero.
    a->CollisionOffset = {-0.0, 123456789.125};
    a->Ghost = true;
    AddComponent(a, ComponentType::CollisionTracker);
    AddComponent(a, ComponentType::StaticEffect);
    auto* force = static_cast<ForceData*>(AddComponent(a, ComponentType::Force)->data);
    force->Type = ForceType::Gravity;
    force->Value = {0.0, -100.0};
    auto* physics = static_cast<PhysicsData*>(AddComponent(a, ComponentType::Physics)->data);
    physics->Velocity = {2.0 / 3.0, -7.25};
    physics->Mass = 0.7;
    physics->Slide = false;
    auto* box = static_cast<CollisionBoxData*>(AddComponent(a, ComponentType::CollisionBox)->data);
    box->Layer = CollisionLayer::PrimeTime;
    box->Size = {1e-3, 12.5};
    box->Rotation = 0.1f;
    static_cast<MaterialData*>(AddComponent(a, ComponentType::Material)->data)->FrictionFactor = 0.25;
    GameObject* b = MakeObject(5, 6, 1, 1, Layer::Players);
    // This layer has no spelling, so it tests that a value outside the enumeration also comes back
    // unchanged.
    b->CollisionLayer = static_cast<CollisionLayer>(-1);
    AddComponent(b, ComponentType::ArchType);  // run-time only: never written
    MakeObject(7, 8, 1, 1, Layer::Hud1);

    // Loading replaces the world, so a and b must not be used after it; their identifiers are kept
    // to look up the new objects.
    const int aId = a->Id;  // the records go with the load
    const int bId = b->Id;
    const LevelHeader header{music::Theme, CameraType::PlayerScreenStretch, OffscreenHandlingType::None, true};
    std::ostringstream first;
    WriteLevel(first, header);
    PutLevel("Round", first.str());
    LoadLevel("Round", true, -1);
    std::ostringstream second;
    WriteLevel(second, header);
    // Equal text means that the order of objects and components survived too. It cannot show a
    // value that both writes drop or distort in the same way, so single fields are checked
    // afterwards.
    EXPECT_EQ(second.str(), first.str());

    GameObject* read = GetObject(aId);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Position.x, 0.1);
    EXPECT_EQ(read->Position.y, -1e-300);
    EXPECT_EQ(read->Scale.x, 1.0 / 3.0);
    EXPECT_EQ(read->Color.r, 0.3f);
    EXPECT_EQ(read->Color.g, 1e-7f);
    EXPECT_EQ(read->AnimationFrame, -1);
    // -0.0 compares equal to 0.0, so an ordinary comparison would not notice a lost sign.
    EXPECT_TRUE(std::signbit(read->CollisionOffset.x));
    EXPECT_EQ(read->CollisionOffset.y, 123456789.125);
    // Six kinds were added to the first object: CollisionTracker, StaticEffect, Force, Physics,
    // CollisionBox and Material.
    EXPECT_EQ(read->Components.size(), 6u);
    const auto* readPhysics = GetComponentData<PhysicsData>(read, ComponentType::Physics);
    ASSERT_NE(readPhysics, nullptr);
    EXPECT_EQ(readPhysics->Velocity.x, 2.0 / 3.0);
    EXPECT_FALSE(readPhysics->Slide);
    const auto* readBox = GetComponentData<CollisionBoxData>(read, ComponentType::CollisionBox);
    ASSERT_NE(readBox, nullptr);
    EXPECT_EQ(readBox->Rotation, 0.1f);
    EXPECT_EQ(readBox->Layer, CollisionLayer::PrimeTime);
    ASSERT_NE(GetObject(bId), nullptr);
    EXPECT_TRUE(GetObject(bId)->Components.empty());
}

}  // namespace
