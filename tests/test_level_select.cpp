// The level select driven through the game-state manager with injected
// presses: slots read from and written to real files, the world map's
// arrows and progress panel, the character screen, and the way into a level.

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <unistd.h>

#include "ErrorCapture.h"
#include "ScreenDriver.h"
#include "audio/SoundComponent.h"
#include "base/FrameClock.h"
#include "base/GameFlags.h"
#include "base/Input.h"
#include "core/GameStateManager.h"
#include "frontend/LevelSelect.h"
#include "levels/LevelLoad.h"
#include "levelobjects/Collectables.h"
#include "frontend/GameScreen.h"
#include "main/GameSubsystems.h"
#include "objects/Component.h"
#include "objects/Object.h"
#include "persistence/LevelInfoIO.h"
#include "persistence/LevelSave.h"
#include "base/SaveFolders.h"
#include "players/Player.h"

namespace {

using S = LevelSelectState;

LevelSelectView View() { return CurrentLevelSelectView(); }

// Whether the menu cursor has played the effect (its Sound components).
bool CursorPlayed(soundFX effect) {
    GameObject* cursor = View().cursor;
    if (cursor == nullptr) return false;
    for (const ComponentRecord& record : cursor->Components) {
        if (record.type != ComponentType::Sound || record.data == nullptr) continue;
        const auto& sound = *static_cast<const SoundComponent*>(record.data);
        if (sound.current == EnumValue(effect)) return true;
    }
    return false;
}

SaveSlot SlotOnDisk(int number) {
    SaveSlot slot;
    NewSaveSlot(slot, number);
    EXPECT_TRUE(LoadSaveSlot(number, slot)) << "slot " << number;
    return slot;
}

void WriteSlot(int number, float playTime, int openWorlds) {
    auto* slot = new SaveSlot;
    NewSaveSlot(*slot, number);
    slot->playTime = playTime;
    for (int w = 0; w < openWorlds; ++w) slot->worldOpen[w] = true;
    CurrentSaveSlot = slot;
    WriteAndReleaseSaveSlot();
}

// Written as the game does when it leaves "A Nice Start" played with slot 1.
void WriteFirstLevelProgress(const LevelProgress& progress) {
    auto* slot = new SaveSlot;
    NewSaveSlot(*slot, 1);
    LoadSaveSlot(1, *slot);
    CurrentSaveSlot = slot;
    const std::string previous = CurrentLevelName;
    CurrentLevelName = "A Nice Start";
    CurrentLevelProgress = progress;
    SaveLevelProgress();
    CurrentLevelName = previous;
    delete CurrentSaveSlot;
    CurrentSaveSlot = nullptr;
}

class LevelSelectScreen : public testing::Test {
protected:
    ScreenDriver driver;

    void SetUp() override {
        ReleaseAllObjects();
        ResetGameStateCalls();
        InstallLevelCalls();
        ResetPlayerSlots();
        ResetKeyboardInput();
        GameSettings.cheats = false;
        delete CurrentSaveSlot;
        CurrentSaveSlot = nullptr;
        LevelSelectResumeRequest = LevelSelectResume{};
        SetStateHandlers(GameState::LevelSelect, LevelSelectHandlers());
        SetStateHandlers(GameState::Game, GameScreenHandlers());
        StartGameStateManager();
    }
    void TearDown() override {
        SetStateHandlers(GameState::LevelSelect, NoStateHandlers());
        SetStateHandlers(GameState::Game, NoStateHandlers());
        LevelSelectShutdown();
        delete CurrentSaveSlot;
        CurrentSaveSlot = nullptr;
        GameSettings.cheats = false;
        ReleaseAllObjects();
    }

    bool UntilState(S state, int limit = 1200) {
        return driver.FramesUntil([state] { return View().running && View().state == state; }, limit);
    }
    void OpenSlotScreen() {
        RequestGameState(GameState::LevelSelect, 0.0f);
        ASSERT_TRUE(UntilState(S::SaveSelect));
    }
    // From the slot screen into the world map of slot n.
    void ChooseSlot(int n) {
        for (int s = 1; s < n; ++s) driver.Press(InputActions::Right1);
        driver.Press(InputActions::Jump1);
        ASSERT_TRUE(UntilState(S::LevelSelect));
    }
    void JoinKeyboardAndController() {
        PlayerSlots[0].joined = true;
        PlayerSlots[0].device = kKeyboardDevice;
        KeyboardJoined = true;
        PlayerSlots[1].joined = true;
        PlayerSlots[1].device = 0;
    }
};

TEST_F(LevelSelectScreen, NewSlotOpensOnTheFirstWorldWithOnlyItsLevel) {
    OpenSlotScreen();
    EXPECT_EQ(CurrentLevelName, "SaveSelect");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(View().slotLabelText[i][0], "NEW!");

    ChooseSlot(1);
    const LevelSelectView view = View();
    EXPECT_EQ(view.world, 0);
    EXPECT_EQ(CurrentLevelName, "NeonTreeSelect");
    EXPECT_EQ(view.selection, kSelectLevelList);
    EXPECT_FALSE(view.nextArrowShown);
    EXPECT_FALSE(view.previousArrowShown);
    EXPECT_EQ(view.stamp, Texture::HUD_status_incomplete);
    EXPECT_EQ(view.centredLevel, "A Nice Start");

    // The new slot was written on the way: only the first world is open.
    const SaveSlot onDisk = SlotOnDisk(1);
    EXPECT_TRUE(onDisk.worldOpen[0]);
    for (int w = 1; w < 8; ++w) EXPECT_FALSE(onDisk.worldOpen[w]) << w;
    EXPECT_EQ(HighestOpenWorld(onDisk), 1);
}

TEST_F(LevelSelectScreen, SlotScreenShowsWhatIsOnDiskAndDamagedSlotsAsNew) {
    WriteSlot(2, 90061.0f, 3);  // one day, one hour, one minute and a second
    {
        FILE* damaged = std::fopen(SaveSlotPath(3).c_str(), "w");
        ASSERT_NE(damaged, nullptr);
        std::fputs("3 , oops", damaged);
        std::fclose(damaged);
    }
    ErrorCapture errors;
    OpenSlotScreen();
    const LevelSelectView view = View();
    EXPECT_EQ(view.slotLabelText[0][0], "NEW!");
    EXPECT_EQ(view.slotLabelText[1][0], "1d 01h");
    EXPECT_EQ(view.slotLabelText[1][1], "World 3");
    EXPECT_EQ(view.slotLabelText[2][0], "NEW!");

    // Slot 2 resumes on its highest open world, with only the way back open.
    ChooseSlot(2);
    EXPECT_EQ(View().world, 2);
    EXPECT_EQ(CurrentLevelName, "SlicinSandsSelect");
    EXPECT_FALSE(View().nextArrowShown);
    EXPECT_TRUE(View().previousArrowShown);
    EXPECT_EQ(CurrentSaveSlot->slotNumber, 2);
    EXPECT_FLOAT_EQ(CurrentSaveSlot->playTime, 90061.0f);
}

TEST_F(LevelSelectScreen, CheatsOpenTheFirstThreeWorldsForGood) {
    GameSettings.cheats = true;
    OpenSlotScreen();
    ChooseSlot(1);
    EXPECT_TRUE(View().nextArrowShown);
    EXPECT_FALSE(View().previousArrowShown);  // never on the first world
    const SaveSlot onDisk = SlotOnDisk(1);
    for (int w = 0; w < 3; ++w) EXPECT_TRUE(onDisk.worldOpen[w]) << w;
    EXPECT_FALSE(onDisk.worldOpen[3]);
    EXPECT_TRUE(onDisk.flags[0]);

    // The cheat leaves the slot open after it is switched off.
    GameSettings.cheats = false;
    driver.Press(InputActions::Up1);  // off the top of the list: the next-world arrow
    EXPECT_EQ(View().selection, kSelectNextWorld);
    driver.Press(InputActions::Jump1);
    ASSERT_TRUE(UntilState(S::EnteringLevelSelect));
    ASSERT_TRUE(UntilState(S::LevelSelect));
    EXPECT_EQ(View().world, 1);
    EXPECT_EQ(CurrentLevelName, "OctopusGardenSelect");
    EXPECT_TRUE(View().nextArrowShown);
    EXPECT_TRUE(View().previousArrowShown);
    EXPECT_TRUE(SlotOnDisk(1).worldOpen[2]);
}

TEST_F(LevelSelectScreen, CursorMovesOnlyToReachableArrows) {
    WriteSlot(1, 0.0f, 2);  // worlds 0 and 1 open; slot 1 starts on world 1
    OpenSlotScreen();
    ChooseSlot(1);
    ASSERT_EQ(View().world, 1);
    struct Move {
        InputActions press;
        int selection;
    };
    // Next is closed: leaving the list goes to back; right and left from
    // back both reach the previous arrow only.
    const Move moves[] = {
        {InputActions::Down1, kSelectMapBack},     {InputActions::Right1, kSelectPreviousWorld},
        {InputActions::Right1, kSelectMapBack},    {InputActions::Left1, kSelectPreviousWorld},
        {InputActions::Left1, kSelectMapBack},     {InputActions::Up1, kSelectLevelList},
        {InputActions::Up1, kSelectMapBack},
    };
    for (const Move& m : moves) {
        driver.Press(m.press);
        EXPECT_EQ(View().selection, m.selection) << EnumSpellingOf("InputActions", EnumValue(m.press));
    }
}

TEST_F(LevelSelectScreen, LockedLevelIsRefusedWithTheInvalidSound) {
    // The level end sends the players back to a world; here one not open.
    auto* slot = new SaveSlot;
    NewSaveSlot(*slot, 1);
    CurrentSaveSlot = slot;
    LevelSelectResumeRequest = LevelSelectResume{true, S::EnteringLevelSelect, 3};
    RequestGameState(GameState::LevelSelect, 0.0f);
    ASSERT_TRUE(UntilState(S::LevelSelect));
    EXPECT_EQ(CurrentLevelName, "PlasticBeachSelect");
    EXPECT_EQ(View().stamp, Texture::HUD_status_locked);
    driver.Press(InputActions::Jump1);
    EXPECT_TRUE(CursorPlayed(soundFX::Action_MainMenu_Invalid));
    driver.Frames(5);
    EXPECT_EQ(View().state, S::LevelSelect);
}

TEST_F(LevelSelectScreen, ProgressPanelShowsTheSpecialsTakenAndTheStamp) {
    WriteSlot(1, 0.0f, 1);
    LevelProgress progress;
    progress.completed = true;
    const Texture specials[] = {Texture::Collectable_Faberge1,       Texture::Collectable_Faberge2,
                                Texture::Collectable_Faberge3,       Texture::Collectables_Token_Samson,
                                Texture::Collectables_Token_Styx,    Texture::Collectables_Token_Chromeo,
                                Texture::Collectables_Token_Reznor};
    int id = 10;
    for (Texture t : specials) {
        progress.collectedIds.push_back(id++);
        progress.collectedTypes.push_back(CollectableTypes::FabergeEgg);
        progress.collectedTextures.push_back(t);
    }
    WriteFirstLevelProgress(progress);
    OpenSlotScreen();
    ChooseSlot(1);
    // The win opens the second world as the slot is read, and the map starts
    // there; the panel of the first is one world back.
    ASSERT_EQ(View().world, 1);
    for (InputActions press : {InputActions::Down1, InputActions::Right1}) driver.Press(press);
    ASSERT_EQ(View().selection, kSelectPreviousWorld);
    driver.Press(InputActions::Jump1);
    ASSERT_TRUE(UntilState(S::EnteringLevelSelect));
    ASSERT_TRUE(UntilState(S::LevelSelect));
    ASSERT_EQ(View().world, 0);
    EXPECT_EQ(View().specialsTaken, 7);
    EXPECT_EQ(View().stamp, Texture::HUD_status_perfect_100);
}

// The notes taken are listed with the specials; the panel says once that it
// shows none of them, not once for every note.
TEST_F(LevelSelectScreen, ManyNotesTakenReportTheirUntrackedPictureOnce) {
    WriteSlot(1, 0.0f, 1);
    LevelProgress progress;
    for (int i = 0; i < 42; ++i) {
        progress.collectedIds.push_back(100 + i);
        progress.collectedTypes.push_back(CollectableTypes::NoteSmall);
        progress.collectedTextures.push_back(kNoteTextures[i % 7]);
    }
    progress.collectedIds.push_back(200);
    progress.collectedTypes.push_back(CollectableTypes::FabergeEgg);
    progress.collectedTextures.push_back(Texture::Collectable_Faberge2);
    WriteFirstLevelProgress(progress);
    ErrorCapture errors;
    OpenSlotScreen();
    ChooseSlot(1);
    driver.Frames(120);
    EXPECT_EQ(View().specialsTaken, 1);
    EXPECT_EQ(errors.Count("We are tracking a collectable without it being listed for the player!"), 1);
}

TEST_F(LevelSelectScreen, BackPathsReachTheSlotsAndTheMainMenu) {
    OpenSlotScreen();
    ChooseSlot(1);
    driver.Press(InputActions::Down1);
    ASSERT_EQ(View().selection, kSelectMapBack);
    driver.Press(InputActions::Jump1);
    ASSERT_TRUE(UntilState(S::SaveSelect));
    EXPECT_EQ(CurrentLevelName, "SaveSelect");
    EXPECT_EQ(CurrentSaveSlot, nullptr);           // written and given up
    EXPECT_EQ(View().slotLabelText[0][1], "World 1");  // the slot now exists

    driver.Press(InputActions::Down1);
    EXPECT_EQ(View().selection, kSelectSlotBack);
    driver.Press(InputActions::Jump1);
    EXPECT_TRUE(driver.FramesUntilState(GameState::MainMenu));
}

TEST_F(LevelSelectScreen, PlayersPickDifferentCharactersAndStartTheLevel) {
    driver.CopyLevel("SaveSelect", "A Nice Start");
    JoinKeyboardAndController();
    OpenSlotScreen();
    ChooseSlot(1);
    driver.Press(InputActions::Jump1);
    ASSERT_TRUE(UntilState(S::CharacterSelect));
    EXPECT_EQ(CurrentLevelName, "CharacterSelect");
    EXPECT_EQ(View().choice[0], kSelectChoosing);

    driver.Press(InputActions::Jump1, -1);  // player 1 takes Samson
    EXPECT_EQ(View().choice[0], kSelectReady);
    driver.Press(InputActions::Right1, 0);  // player 2: Styx to Samson
    EXPECT_EQ(View().character[1], 1);
    driver.Press(InputActions::Jump1, 0);
    EXPECT_EQ(View().choice[1], kSelectChoosing);  // Samson is taken
    EXPECT_TRUE(CursorPlayed(soundFX::Action_MainMenu_Invalid));
    for (int i = 0; i < 3; ++i) driver.Press(InputActions::Left1, 0);  // Samson, Styx, Chromeo, Reznor
    EXPECT_EQ(View().character[1], 4);
    EXPECT_EQ(PlayerSlots[2].joined, false);  // the keyboard has its slot already
    driver.Press(InputActions::Jump1, 0);
    EXPECT_EQ(View().choice[1], kSelectReady);

    driver.Frames(20);  // the ready banner fades in
    driver.Press(InputActions::Jump1, -1);
    EXPECT_EQ(LevelToLoad, "A Nice Start");
    EXPECT_EQ(PlayerSlots[0].character, CharacterID::Samson);
    EXPECT_EQ(PlayerSlots[1].character, CharacterID::Reznor);
    EXPECT_TRUE(driver.FramesUntilState(GameState::Game));
}

TEST_F(LevelSelectScreen, ReadyPlayerCanChooseAgainAndBackLeavesForTheMap) {
    JoinKeyboardAndController();
    OpenSlotScreen();
    ChooseSlot(1);
    driver.Press(InputActions::Jump1);
    ASSERT_TRUE(UntilState(S::CharacterSelect));
    driver.Press(InputActions::Jump1, 0);
    EXPECT_EQ(View().choice[1], kSelectReady);
    driver.Press(InputActions::Back1, 0);
    EXPECT_EQ(View().choice[1], kSelectChoosing);
    driver.Press(InputActions::Down1, -1);
    EXPECT_EQ(View().choice[0], kSelectCharacterBack);
    driver.Press(InputActions::Jump1, -1);
    ASSERT_TRUE(UntilState(S::EnteringLevelSelect));
    ASSERT_TRUE(UntilState(S::LevelSelect));
    EXPECT_EQ(CurrentLevelName, "NeonTreeSelect");
}

TEST_F(LevelSelectScreen, MissingLevelIsReportedAndLeadsBackToTheMap) {
    JoinKeyboardAndController();
    OpenSlotScreen();
    ChooseSlot(1);
    driver.Press(InputActions::Jump1);
    ASSERT_TRUE(UntilState(S::CharacterSelect));
    driver.Press(InputActions::Jump1, -1);
    driver.Press(InputActions::Left1, 0);
    driver.Press(InputActions::Jump1, 0);
    driver.Frames(20);
    // The first level is built with the game: it goes missing while the game
    // runs from a folder without levels.
    namespace fs = std::filesystem;
    const fs::path gameFolder = fs::current_path();
    const fs::path noLevels = fs::temp_directory_path() / ("quillfen-no-levels-" + std::to_string(getpid()));
    fs::create_directories(noLevels);
    fs::current_path(noLevels);
    ErrorCapture errors;
    driver.Press(InputActions::Jump1, -1);
    fs::current_path(gameFolder);
    fs::remove_all(noLevels);
    EXPECT_EQ(errors.Count("Could not locate level A Nice Start."), 1);
    ASSERT_TRUE(UntilState(S::EnteringLevelSelect));
    ASSERT_TRUE(UntilState(S::LevelSelect));
    EXPECT_EQ(CurrentGameState, GameState::LevelSelect);
    EXPECT_EQ(CurrentLevelName, "NeonTreeSelect");
}

// Worlds 4 to 8 each list one level of their own; with all eight worlds
// open the map walks down to each of them by its previous-world arrow, and
// choosing the level starts it in the Game state.
TEST_F(LevelSelectScreen, LateWorldsListTheirLevelsAndStartThem) {
    struct WorldCase {
        int world;
        const char* map;
        const char* level;
    };
    const WorldCase worlds[] = {
        {7, "InterGalacticPlanetarySelect", "Unfinished6"}, {6, "ChocolateDiscoSelect", "Unfinished5"},
        {5, "IcicleTuskSelect", "Unfinished4"},             {4, "NeutralMilkHotelSelect", "Unfinished3"},
        {3, "PlasticBeachSelect", "Unfinished2"},
    };
    WriteSlot(1, 0.0f, 8);
    PlayerSlots[0].joined = true;
    PlayerSlots[0].device = kKeyboardDevice;
    KeyboardJoined = true;
    OpenSlotScreen();
    ChooseSlot(1);  // resumes on the highest open world, the last one
    for (const WorldCase& w : worlds) {
        SCOPED_TRACE(w.level);
        ASSERT_EQ(View().world, w.world);
        EXPECT_EQ(CurrentLevelName, w.map);
        EXPECT_EQ(View().centredLevel, w.level);
        EXPECT_EQ(View().stamp, Texture::HUD_status_incomplete);  // open, not yet won
        if (w.world == worlds[std::size(worlds) - 1].world) break;
        // Off the list to the arrows (next, or back on the last world), then previous.
        driver.Press(InputActions::Down1);
        driver.Press(View().selection == kSelectNextWorld ? InputActions::Right1 : InputActions::Left1);
        ASSERT_EQ(View().selection, kSelectPreviousWorld);
        driver.Press(InputActions::Jump1);
        ASSERT_TRUE(UntilState(S::EnteringLevelSelect));
        ASSERT_TRUE(UntilState(S::LevelSelect));
    }

    // Up again from the world the walk ended on: each level is started, and
    // from it the players go back to the next world's map as the level end
    // sends them back.
    for (auto it = std::rbegin(worlds); it != std::rend(worlds); ++it) {
        const WorldCase& w = *it;
        SCOPED_TRACE(w.level);
        if (CurrentGameState == GameState::Game) {
            LevelSelectResumeRequest = LevelSelectResume{true, S::EnteringLevelSelect, w.world};
            RequestGameState(GameState::LevelSelect, 0.0f);
            ASSERT_TRUE(UntilState(S::LevelSelect));
        }
        ASSERT_EQ(CurrentLevelName, w.map);
        ErrorCapture errors;
        driver.Press(InputActions::Jump1);
        ASSERT_TRUE(UntilState(S::CharacterSelect));
        driver.Press(InputActions::Jump1);  // Samson
        driver.Frames(20);                  // the ready banner fades in
        driver.Press(InputActions::Jump1);
        EXPECT_EQ(errors.Count(std::string("Could not locate level ") + w.level + "."), 0);
        ASSERT_EQ(LevelToLoad, w.level);
        ASSERT_TRUE(driver.FramesUntilState(GameState::Game));
        ASSERT_TRUE(driver.FramesUntil([&w] { return CurrentLevelName == w.level; }));
        for (const CapturedError& e : errors.errors()) ADD_FAILURE() << e.module << ": " << e.message;
    }
}

TEST(PlayTime, ReadsAsMinutesHoursOrDays) {
    struct Case {
        float seconds;
        const char* shown;
    };
    const Case cases[] = {{0.0f, "0 min"},     {59.0f, "0 min"},      {3599.0f, "59 min"}, {3660.0f, "1h 01m"},
                          {86399.0f, "23h 59m"}, {90061.0f, "1d 01h"}, {-5.0f, "0 min"}};
    for (const Case& c : cases) EXPECT_EQ(FormatPlayTime(c.seconds), c.shown) << c.seconds;
}

}  // namespace
