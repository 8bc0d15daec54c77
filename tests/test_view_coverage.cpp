// Every view the real game draws is covered by its backdrop and its text
// fits: the recorded winning runs replayed, and the screens around the
// levels driven through the real main loop, with frames sampled in turn at
// 4:3, 16:9 and 16:10 (see ViewSampler). A fault names the screen or level,
// the frame and the camera position.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../tools/playlevel/Recording.h"
#include "RealLoopTest.h"
#include "ViewSampler.h"
#include "base/FrameClock.h"
#include "base/GameFlags.h"
#include "core/GameStateManager.h"
#include "frontend/Cutscene.h"
#include "frontend/LevelEnd.h"
#include "frontend/LevelSelect.h"
#include "frontend/MainMenu.h"
#include "frontend/SplashScreen.h"
#include "frontend/VictoryBanner.h"
#include "players/Player.h"

namespace fs = std::filesystem;

namespace {

constexpr int kReplaySampleEvery = 37;  // frames; not a divisor of the levels' loops
constexpr int kScreenSampleEvery = 11;
constexpr float kStudioCardsSeconds = 7.5f;  // the splash's logos on black, then the sky fades in

// How many faults of each kind and place, each with its first case in full.
std::string Report(const std::vector<std::string>& faults) {
    std::map<std::string, std::pair<int, std::string>> kinds;
    for (const std::string& fault : faults) {
        const size_t colon = fault.find(": ");
        const size_t place = fault.find(" (", colon);
        const size_t ratio = fault.find(" at ", place);
        const std::string kind = fault.substr(colon + 2, place - colon - 2) + fault.substr(ratio, 9) + ", " +
                                 fault.substr(fault.find(' ') + 1, colon - fault.find(' ') - 1);
        auto& entry = kinds[kind];
        if (entry.first++ == 0) entry.second = fault;
    }
    std::string text;
    for (const auto& [kind, entry] : kinds) text += "\n  " + std::to_string(entry.first) + " x " + entry.second;
    return text;
}

class ViewCoverage : public RealLoopTest {
protected:
    void SampledFrame(ViewSampler& sampler) {
        sampler.BeforeFrame();
        Frame();
        sampler.AfterFrame();
    }
    bool SampleUntil(ViewSampler& sampler, const std::function<bool()>& done, int limit = 3750) {
        for (int i = 0; i < limit && !done() && !ended; ++i) SampledFrame(sampler);
        return done();
    }
    void SampleFor(ViewSampler& sampler, int count) {
        for (int i = 0; i < count && !ended; ++i) SampledFrame(sampler);
    }
    void PressKey(ViewSampler& sampler, SDL_Keycode key) {
        sampler.BeforeFrame();
        Key(key);
        sampler.AfterFrame();
    }
    // Presses the key until the condition holds (at most ten times).
    bool PressUntil(ViewSampler& sampler, SDL_Keycode key, const std::function<bool()>& done) {
        for (int i = 0; i < 10 && !done(); ++i) PressKey(sampler, key);
        return done();
    }
    bool MenuIn(MainMenuState state) { return ActiveMainMenu() != nullptr && CurrentMenuState(*ActiveMainMenu()) == state; }
    bool SelectIn(LevelSelectState state) {
        const LevelSelectView view = CurrentLevelSelectView();
        return view.running && view.state == state;
    }
};

// Each run plays twice: at 4:3, the ratio it was recorded at, where it must
// clear its stage; and with every sample at 16:9 or 16:10. A wider view
// changes what the off-screen rules and the camera nodes see in the frames
// drawn wide, so that run may part from the recording: its views are
// checked for as long as it goes.
TEST_F(ViewCoverage, EveryRecordedWinningRunKeepsItsViewCovered) {
    std::vector<fs::path> runs;
    for (const auto& entry : fs::directory_iterator(fs::path(QUILLFEN_SOURCE_DIR) / "tests/replays/levels")) {
        if (entry.path().extension() == ".rec") runs.push_back(entry.path());
    }
    std::sort(runs.begin(), runs.end());
    ASSERT_FALSE(runs.empty());
    // One recording per process (the build adds a test for each): what an
    // earlier run leaves in the game's globals would part a later one from
    // its recording. QUILLFEN_COVERAGE_RUN=TEXT plays the runs whose name holds it.
    const char* only = std::getenv("QUILLFEN_COVERAGE_RUN");
    if (only == nullptr) GTEST_SKIP() << "set QUILLFEN_COVERAGE_RUN to a recording's name";
    for (const fs::path& path : runs) {
        if (only != nullptr && path.stem().string().find(only) == std::string::npos) continue;
        Recording recording;
        std::string error;
        ASSERT_TRUE(ReadRecording(path.string(), &recording, &error)) << error;
        for (const ViewSampler::Ratios ratios : {ViewSampler::Ratios::FourThirds, ViewSampler::Ratios::Wide}) {
            // Each run starts without saved progress, as the replay check's do,
            // in a folder of this process's own: runs of other checkouts on the
            // same machine must not see its checkpoints.
            const fs::path saves = fs::temp_directory_path() / ("quillfen-coverage-" + path.stem().string() + "-" +
                                                                std::to_string(getpid()));
            fs::remove_all(saves);
            fs::create_directories(saves);
            setenv("XDG_DATA_HOME", saves.c_str(), 1);
            GameFrameClock.fixedDelta = kRecordedFrameSeconds;
            StartGame();
            StartReplayedRun(recording);
            {
                ViewSampler sampler(kReplaySampleEvery, ratios);
                sampler.where = path.stem().string();
                sampler.judged = [] { return CurrentGameState == GameState::Game; };
                std::size_t next = 0;
                bool cleared = false;
                for (int frame = 0; frame < recording.frames && !cleared && !ended; ++frame) {
                    ApplyInputChanges(recording, frame, &next);
                    SampledFrame(sampler);
                    cleared = StageCleared;
                }
                if (ratios == ViewSampler::Ratios::FourThirds) {
                    EXPECT_TRUE(cleared) << path.filename() << " did not clear its stage";
                }
                EXPECT_GT(sampler.Samples(), 10);
                EXPECT_TRUE(sampler.Faults().empty()) << Report(sampler.Faults());
            }
            ShutdownSystem();
            started = false;
            GameFrameClock.fixedDelta = 0.0f;
            fs::remove_all(saves);
        }
    }
}

// The title, the menu and its screens, the credits, the opening story, the
// slot screen, the world maps, the character screen and the level end.
TEST_F(ViewCoverage, TheScreensAroundTheLevelsKeepTheirViewsCovered) {
    StartGame();
    SetFullscreen(false);
    ViewSampler sampler(kScreenSampleEvery);
    sampler.where = "title";
    sampler.judged = [] { return CurrentGameState != GameState::SplashScreen || StateTimer > kStudioCardsSeconds; };
    ASSERT_TRUE(SampleUntil(sampler, [] { return CurrentGameState == GameState::MainMenu; }, 2000));

    sampler.where = "main menu";
    ASSERT_TRUE(SampleUntil(sampler, [&] { return MenuIn(MainMenuState::Base); }));
    // Options: cheats on, so the story and three worlds are open.
    for (int i = 0; i < 5; ++i) PressKey(sampler, SDLK_DOWN);
    PressKey(sampler, SDLK_RETURN);
    ASSERT_TRUE(SampleUntil(sampler, [&] { return MenuIn(MainMenuState::Options); }));
    ASSERT_TRUE(PressUntil(sampler, SDLK_DOWN, [] {
        return ActiveMainMenu()->selection == MenuSelection::Cheats;
    }));
    PressKey(sampler, SDLK_RIGHT);
    ASSERT_TRUE(GameSettings.cheats);
    ASSERT_TRUE(PressUntil(sampler, SDLK_DOWN, [] {  // past Controls
        return ActiveMainMenu()->selection == MenuSelection::BackOptions;
    }));
    PressKey(sampler, SDLK_RETURN);
    ASSERT_TRUE(SampleUntil(sampler, [&] { return MenuIn(MainMenuState::Base); }));
    // The music player, stepped through a few tracks.
    for (int i = 0; i < 3; ++i) PressKey(sampler, SDLK_UP);
    PressKey(sampler, SDLK_RETURN);
    ASSERT_TRUE(SampleUntil(sampler, [&] { return MenuIn(MainMenuState::MusicPlayer); }));
    for (int i = 0; i < 12; ++i) {
        PressKey(sampler, SDLK_RIGHT);
        SampleFor(sampler, 6);
    }
    PressKey(sampler, SDLK_DOWN);
    PressKey(sampler, SDLK_RETURN);
    ASSERT_TRUE(SampleUntil(sampler, [&] { return MenuIn(MainMenuState::Base); }));
    // The cutscene list, and the story from it.
    PressKey(sampler, SDLK_DOWN);
    PressKey(sampler, SDLK_RETURN);
    ASSERT_TRUE(SampleUntil(sampler, [&] { return MenuIn(MainMenuState::Cutscenes); }));
    SampleFor(sampler, 30);
    PressKey(sampler, SDLK_RETURN);
    sampler.where = "opening story";
    ASSERT_TRUE(SampleUntil(sampler, [] { return CurrentGameState == GameState::Cutscene; }));
    ASSERT_TRUE(SampleUntil(sampler, [] { return CurrentGameState == GameState::MainMenu; }, 12000));

    // The credits, to their end.
    sampler.where = "main menu";
    ASSERT_TRUE(SampleUntil(sampler, [&] { return MenuIn(MainMenuState::Base); }));
    ASSERT_TRUE(PressUntil(sampler, SDLK_DOWN, [] {
        return ActiveMainMenu()->selection == MenuSelection::Credits;
    }));
    PressKey(sampler, SDLK_RETURN);
    sampler.where = "credits";
    ASSERT_TRUE(SampleUntil(sampler, [] { return CurrentGameState == GameState::Game; }));
    ASSERT_TRUE(SampleUntil(sampler, [] { return CurrentGameState == GameState::MainMenu; }, 6000));

    // Play: a new slot, the three open worlds, the character screen.
    sampler.where = "main menu";
    ASSERT_TRUE(SampleUntil(sampler, [&] { return MenuIn(MainMenuState::Base); }));
    ASSERT_TRUE(PressUntil(sampler, SDLK_UP, [] { return ActiveMainMenu()->selection == MenuSelection::Play; }));
    PressKey(sampler, SDLK_RETURN);
    sampler.where = "save slots";
    ASSERT_TRUE(SampleUntil(sampler, [&] { return SelectIn(LevelSelectState::SaveSelect); }));
    SampleFor(sampler, 30);
    PressKey(sampler, SDLK_RETURN);
    sampler.where = "world map";
    ASSERT_TRUE(SampleUntil(sampler, [&] { return SelectIn(LevelSelectState::LevelSelect); }));
    // Back through every open world to the first one.
    while (CurrentLevelSelectView().world > 0) {
        const int world = CurrentLevelSelectView().world;
        ASSERT_TRUE(CurrentLevelSelectView().previousArrowShown);
        PressKey(sampler, SDLK_DOWN);  // off the level list
        ASSERT_TRUE(PressUntil(sampler, SDLK_LEFT, [] {
            return CurrentLevelSelectView().selection == kSelectPreviousWorld;
        }));
        PressKey(sampler, SDLK_RETURN);
        ASSERT_TRUE(SampleUntil(sampler, [&] {
            return SelectIn(LevelSelectState::LevelSelect) && CurrentLevelSelectView().world == world - 1;
        }));
        SampleFor(sampler, 30);
    }
    ASSERT_TRUE(PressUntil(sampler, SDLK_UP, [] {
        return CurrentLevelSelectView().selection == kSelectLevelList;
    }));
    PressKey(sampler, SDLK_RETURN);
    sampler.where = "character screen";
    ASSERT_TRUE(SampleUntil(sampler, [&] { return SelectIn(LevelSelectState::CharacterSelect); }));
    SampleFor(sampler, 60);
    PressKey(sampler, SDLK_RETURN);
    SampleFor(sampler, 60);
    PressKey(sampler, SDLK_RETURN);
    sampler.where = "level";
    ASSERT_TRUE(SampleUntil(sampler, [] { return CurrentGameState == GameState::Game; }));
    SampleFor(sampler, 120);

    // A cleared stage with a few things collected: the banner, then the
    // tally counting them up, to its end.
    PlayerSlots[0].notes[0] = 12;
    PlayerSlots[0].notes[4] = 3;
    PlayerSlots[0].eggs[1] = 1;
    PlayerSlots[0].token = 1;
    TriggerStageClear();
    sampler.where = "level end";
    ASSERT_TRUE(SampleUntil(sampler, [] { return CurrentGameState == GameState::LevelEnd; }));
    ASSERT_TRUE(SampleUntil(sampler, [] {
        return CurrentLevelEndScreen() != nullptr &&
               CurrentLevelEndState(*CurrentLevelEndScreen()) == LevelEndState::PressAnyKeyToContinue &&
               CurrentLevelEndScreen()->timer > 2.5f;
    }));
    PressKey(sampler, SDLK_RETURN);
    sampler.where = "world map";
    ASSERT_TRUE(SampleUntil(sampler, [&] { return SelectIn(LevelSelectState::LevelSelect); }));
    SampleFor(sampler, 30);

    EXPECT_GT(sampler.Samples(), 500);
    EXPECT_TRUE(sampler.Faults().empty()) << Report(sampler.Faults());
}

}  // namespace
