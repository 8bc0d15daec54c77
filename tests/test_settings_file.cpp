// The settings kept between runs: the file's round trip, damaged files set
// aside and replaced by the defaults, and the running game applying the
// file at start-up and writing it when an option changes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "ErrorCapture.h"
#include "RealLoopTest.h"
#include "base/SaveFolders.h"
#include "base/SettingsFile.h"
#include "core/SettingsKeeper.h"

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// Each test gets a configuration folder of its own, below a fresh
// XDG_CONFIG_HOME that does not exist yet.
class SettingsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quillfen-config-XXXXXX";
        root_ = mkdtemp(pattern);
        setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
    }
    void TearDown() override { std::system(("rm -rf '" + root_ + "'").c_str()); }
    std::string Path() const { return ConfigFilePath(SettingsFileName); }
    void Place(const std::string& text) {
        MakeFolderWithParents(ConfigFolder());
        WriteText(Path(), text);
    }
    std::string root_;
};

KeptSettings Changed() {
    KeptSettings s;
    s.soundVolume = 0;
    s.musicVolume = 93;
    s.brightness = 1.0f + 0.2f + 0.2f;  // as the menu adds it up, not 1.4 exactly
    s.fullscreen = false;
    s.vsync = false;
    s.cheats = true;
    s.subtitles = false;
    s.window = {true, -20, 35, 1280, 720};
    return s;
}

TEST_F(SettingsFolder, RoundTripKeepsEveryValueExactly) {
    ASSERT_TRUE(SaveKeptSettings(Changed()));
    EXPECT_EQ(Path(), root_ + "/config/Veskary/Quillfen/settings");
    ErrorCapture errors;
    EXPECT_TRUE(LoadKeptSettings() == Changed());
    EXPECT_TRUE(errors.errors().empty());
    // No temporary file of the atomic write is left beside it.
    EXPECT_EQ(std::system(("test $(ls -A '" + ConfigFolder() + "' | wc -l) -eq 1").c_str()), 0);
}

TEST_F(SettingsFolder, MissingFileGivesDefaultsAndWritesNothing) {
    ErrorCapture errors;
    EXPECT_TRUE(LoadKeptSettings() == KeptSettings{});
    EXPECT_TRUE(errors.errors().empty());
    EXPECT_FALSE(Exists(Path()));
}

TEST_F(SettingsFolder, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    Place("# by hand\nformat = 1\n\n  music_volume=12  \nfuture_option = whatever it is\n");
    ErrorCapture errors;
    KeptSettings expected;
    expected.musicVolume = 12;
    EXPECT_TRUE(LoadKeptSettings() == expected);
    EXPECT_TRUE(errors.errors().empty());
}

TEST_F(SettingsFolder, DamagedFileIsReportedKeptAsideAndReplacedByDefaults) {
    const std::string good = "format = 1\nsound_volume = 30\n";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"no equals sign", good + "fullscreen\n"},
        {"volume out of range", good + "music_volume = 101\n"},
        {"trailing junk after a number", "format = 1\nsound_volume = 30x\n"},
        {"not a number", good + "brightness = nan\n"},
        {"bool spelled otherwise", good + "vsync = yes\n"},
        {"key given twice", good + "sound_volume = 40\n"},
        {"bad key characters", good + "Sound Volume = 40\n"},
        {"no format line", "sound_volume = 30\n"},
        {"a later format", "format = 2\n"},
        {"half a window place", good + "window_x = 10\nwindow_width = 800\n"},
        {"window too small", good + "window_x = 0\nwindow_y = 0\nwindow_width = 10\nwindow_height = 10\n"},
        {"binary bytes", std::string("format = 1\n\0\x7f", 13)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::system(("rm -f '" + Path() + "'.damaged*").c_str());
        Place(c.text);
        ErrorCapture errors;
        EXPECT_TRUE(LoadKeptSettings() == KeptSettings{});
        ASSERT_EQ(errors.errors().size(), 1u);
        EXPECT_NE(errors.errors()[0].message.find(Path() + " is damaged"), std::string::npos)
            << errors.errors()[0].message;
        EXPECT_EQ(ReadText(Path() + ".damaged"), c.text);
        // The defaults now stand in the file and read back without a report.
        errors.Clear();
        EXPECT_TRUE(LoadKeptSettings() == KeptSettings{});
        EXPECT_TRUE(errors.errors().empty());
    }
}

// The running game: start-up applies the file, a changed option is written
// in the frame it changes, a moved window once it has rested.
class KeptSettingsInGame : public RealLoopTest {
protected:
    void SetUp() override {
        RealLoopTest::SetUp();
        if (IsSkipped()) return;
        char pattern[] = "/tmp/quillfen-config-XXXXXX";
        root_ = mkdtemp(pattern);
        setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
        KeepSettingsOnDisk = true;
    }
    void TearDown() override {
        RealLoopTest::TearDown();
        KeepSettingsOnDisk = false;
        if (!root_.empty()) std::system(("rm -rf '" + root_ + "'").c_str());
    }
    std::string root_;
};

TEST_F(KeptSettingsInGame, StartUpAppliesTheFileAndChangesAreWritten) {
    KeptSettings kept = Changed();
    kept.vsync = true;
    kept.window = {true, 40, 30, 1024, 768};
    ASSERT_TRUE(SaveKeptSettings(kept));
    StartGame();
    EXPECT_EQ(GameSettings.soundVolume, 0);
    EXPECT_EQ(GameSettings.musicVolume, 93);
    EXPECT_FLOAT_EQ(GameSettings.brightness, kept.brightness);
    EXPECT_FALSE(GameSettings.fullscreen);
    EXPECT_TRUE(GameSettings.cheats);
    EXPECT_FALSE(GameSettings.subtitles);
    EXPECT_EQ(SDL_GetWindowFlags(GameWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    int width = 0, height = 0;
    SDL_GetWindowSize(GameWindow, &width, &height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);

    // The options menu changes a volume: the file has it after that frame.
    Frame();
    GameSettings.soundVolume = 70;
    Frame();
    ErrorCapture errors;
    KeptSettings read = LoadKeptSettings();
    EXPECT_EQ(read.soundVolume, 70);
    EXPECT_TRUE(read.window.known);
    EXPECT_TRUE(errors.errors().empty());

    // The full-screen key: written at once, and the windowed place stays.
    SetFullscreen(true);
    Frame();
    read = LoadKeptSettings();
    EXPECT_TRUE(read.fullscreen);
    EXPECT_TRUE(read.window.known);
}

TEST_F(KeptSettingsInGame, DamagedFileStartsWithDefaults) {
    MakeFolderWithParents(ConfigFolder());
    WriteText(ConfigFilePath(SettingsFileName), "format = 1\nmusic_volume = loud\n");
    ErrorCapture errors;
    StartGame();
    EXPECT_EQ(GameSettings.musicVolume, 40);
    EXPECT_TRUE(GameSettings.fullscreen);
    EXPECT_EQ(errors.Count("Configuration file " + ConfigFilePath(SettingsFileName) +
                           " is damaged (\"loud\" is not a value of music_volume); kept as " +
                           ConfigFilePath(SettingsFileName) + ".damaged, using the defaults"),
              1);
    EXPECT_EQ(ReadText(ConfigFilePath(SettingsFileName) + ".damaged"), "format = 1\nmusic_volume = loud\n");
}

}  // namespace
