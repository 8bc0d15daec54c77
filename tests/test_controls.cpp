// Controls through the real main loop: keys read by their position, the
// Controls page's rebinding kept in the bindings file, two players sharing
// the keyboard, and pad mappings read from the configuration folder.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "RealLoopTest.h"
#include "base/BindingsFile.h"
#include "base/ConfigFile.h"
#include "base/Input.h"
#include "core/GameStateManager.h"
#include "core/SettingsKeeper.h"
#include "core/SystemHooks.h"
#include "frontend/LevelSelect.h"
#include "frontend/MainMenu.h"
#include "objects/Object.h"
#include "persistence/LevelInfoIO.h"
#include "persistence/LevelSave.h"
#include "players/Player.h"
#include "players/PlayerComponent.h"

namespace {

using S = MainMenuState;

class ControlsInGame : public RealLoopTest {
protected:
    void SetUp() override {
        RealLoopTest::SetUp();
        if (IsSkipped()) return;
        char pattern[] = "/tmp/quillfen-controls-XXXXXX";
        root_ = mkdtemp(pattern);
        setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
        std::filesystem::create_directories(root_ + "/data");
        KeepSettingsOnDisk = true;
    }
    void TearDown() override {
        RealLoopTest::TearDown();
        KeepSettingsOnDisk = false;
        if (!root_.empty()) std::filesystem::remove_all(root_);
    }

    void Hold(SDL_Scancode position, SDL_Keycode sym, bool down) { HoldKey(position, sym, down); }
    void Hold(SDL_Scancode position, bool down) { Hold(position, SDL_GetKeyFromScancode(position), down); }

    // The flat test level, entered straight from the start screen. Other
    // tests' windows on the shared display may take the focus, which would
    // pause the game.
    void EnterSandbox() {
        SystemCalls().focusLost = [] {};
        auto* slot = new SaveSlot;
        NewSaveSlot(*slot, 1);
        CurrentSaveSlot = slot;
        LevelToLoad = "sandbox";
        RequestGameState(GameState::Game, 0.0f);
        ASSERT_TRUE(RunUntil([] { return CurrentGameState == GameState::Game && CurrentLevelName == "sandbox"; }));
    }
    // The player object of a slot once it stands still on the floor.
    GameObject* Settled(int slot) {
        for (int i = 0; i < 90; ++i) Frame();
        return SlotObject(slot);
    }
    // How far a slot's player moves along x while a key is held for a quarter
    // of a second (the sandbox's floor ends a few steps right of the start).
    double MovedWhileHeld(int slot, SDL_Scancode position, SDL_Keycode sym) {
        GameObject* player = SlotObject(slot);
        if (player == nullptr) return 0.0;
        const double before = player->Position.x;
        Hold(position, sym, true);
        for (int i = 0; i < 15; ++i) Frame();
        Hold(position, sym, false);
        for (int i = 0; i < 10; ++i) Frame();
        player = SlotObject(slot);
        return player != nullptr ? player->Position.x - before : 0.0;
    }

    bool RunUntilMenu(S state) {
        return RunUntil([&] { return ActiveMainMenu() != nullptr && CurrentMenuState(*ActiveMainMenu()) == state; });
    }
    // From the start screen to the Options screen's Controls page.
    void OpenControlsPage() {
        Key(SDLK_RETURN);
        ASSERT_TRUE(RunUntil([] { return CurrentGameState == GameState::MainMenu; }));
        ASSERT_TRUE(RunUntilMenu(S::Base));
        for (int i = 0; i < 7 && ActiveMainMenu()->selection != MenuSelection::Options; ++i) Key(SDLK_DOWN);
        Key(SDLK_RETURN);
        ASSERT_TRUE(RunUntilMenu(S::Options));
        Key(SDLK_UP);  // Back
        Key(SDLK_UP);  // Controls
        ASSERT_EQ(ActiveMainMenu()->selection, MenuSelection::Controls);
        Key(SDLK_RETURN);
        ASSERT_TRUE(RunUntilMenu(S::Controls));
    }
    ControlsPage& Page() { return ActiveMainMenu()->controls; }
    // From the start screen through a new slot 1 and "A Nice Start" to the
    // character screen, with the keyboard joined as one player.
    void OpenCharacterScreen() {
        Key(SDLK_RETURN);
        ASSERT_TRUE(RunUntilMenu(S::Base));
        Key(SDLK_RETURN);  // Play
        using LS = LevelSelectState;
        const auto at = [](LS state) {
            return [state] { return CurrentLevelSelectView().running && CurrentLevelSelectView().state == state; };
        };
        ASSERT_TRUE(RunUntil(at(LS::SaveSelect)));
        Key(SDLK_RETURN);  // slot 1
        ASSERT_TRUE(RunUntil(at(LS::LevelSelect)));
        Key(SDLK_RETURN);  // the first world's level
        ASSERT_TRUE(RunUntil(at(LS::CharacterSelect)));
        ASSERT_EQ(JoinedCount(), 1);
    }

    std::string root_;
};

// On a French layout the key where a US keyboard has A prints Q: it still
// walks left, and the key printed A (where US has Q) dodges instead.
TEST_F(ControlsInGame, KeysCountByTheirPositionWhateverTheLayoutPrintsOnThem) {
    StartGame();
    EnterSandbox();
    Key(SDL_SCANCODE_SPACE);  // the keyboard joins
    ASSERT_NE(Settled(0), nullptr);
    EXPECT_EQ(PlayerSlots[0].device, KeyboardControllerIndex);
    EXPECT_LT(MovedWhileHeld(0, SDL_SCANCODE_A, SDLK_q), -0.3) << "the position of A walks left";
    EXPECT_GT(MovedWhileHeld(0, SDL_SCANCODE_D, SDLK_d), 0.3);
    Hold(SDL_SCANCODE_Q, SDLK_a, true);
    Frame();
    EXPECT_TRUE(IsHeld(InputActions::Dodge, KeyboardControllerIndex));
    EXPECT_FALSE(IsHeld(InputActions::Left1, KeyboardControllerIndex));
    Hold(SDL_SCANCODE_Q, SDLK_a, false);
    Frame();
    // The names shown to players are the ones the layout prints (US here).
    EXPECT_EQ(KeyNameOf(SDL_SCANCODE_A), "A");
    EXPECT_EQ(KeyNameOf(SDL_SCANCODE_LSHIFT), "LEFT SHIFT");
    EXPECT_EQ(KeyNameOf(SDL_SCANCODE_UNKNOWN), "NONE");
}

TEST_F(ControlsInGame, ARebindingWorksAtOnceRefusesAClashAndSurvivesARestart) {
    StartGame();
    OpenControlsPage();
    for (int i = 0; i < 3; ++i) Key(SDLK_DOWN);  // Run, Run 2, Jump
    Key(SDLK_RETURN);
    EXPECT_TRUE(Page().waiting);
    Key(SDL_SCANCODE_K);
    EXPECT_FALSE(Page().waiting);
    EXPECT_EQ(KeyboardInput.keys[EnumValue(InputActions::Jump1)], SDL_SCANCODE_K);
    EXPECT_EQ(Page().message, "JUMP IS NOW K");
    Hold(SDL_SCANCODE_K, true);
    Frame();
    EXPECT_TRUE(IsHeld(InputActions::Jump1, KeyboardControllerIndex)) << "at once";
    Hold(SDL_SCANCODE_K, false);
    Frame();
    // K is a confirm key now, so it asked for Jump's key again: K once more.
    EXPECT_TRUE(Page().waiting);
    Key(SDL_SCANCODE_K);

    // Jump 2 may not take K as well: refused, nothing changes.
    Key(SDLK_DOWN);
    Key(SDLK_RETURN);
    Key(SDL_SCANCODE_K);
    EXPECT_EQ(KeyboardInput.keys[EnumValue(InputActions::Jump2)], SDL_SCANCODE_LALT);
    EXPECT_EQ(Page().message, "K IS JUMP ALREADY: NOTHING CHANGED");

    // Whatever is bound, the default menu keys leave the page.
    Key(SDLK_BACKSPACE);
    ASSERT_TRUE(RunUntilMenu(S::Options));
    Frame();
    EXPECT_EQ(LoadKeptBindings().keys[0][EnumValue(InputActions::Jump1)], SDL_SCANCODE_K);

    ShutdownSystem();
    started = false;
    StartGame();
    EXPECT_EQ(KeyboardInput.keys[EnumValue(InputActions::Jump1)], SDL_SCANCODE_K) << "kept across a restart";
    EXPECT_EQ(KeyboardInput.keys[EnumValue(InputActions::Jump2)], SDL_SCANCODE_LALT);
}

TEST_F(ControlsInGame, DefaultsRestoreTheDevicesBindings) {
    StartGame();
    OpenControlsPage();
    KeyboardInput.keys[EnumValue(InputActions::Action)] = SDL_SCANCODE_P;
    Key(SDLK_UP);  // Back
    Key(SDLK_UP);  // Defaults
    Key(SDLK_RETURN);
    EXPECT_EQ(KeyboardInput.keys[EnumValue(InputActions::Action)], SDL_SCANCODE_E);
    EXPECT_EQ(Page().message, "DEFAULTS FOR KEYBOARD");
}

// One player holds both hands' keys; the right hand's Jump brings a second
// player, and from then on each hand moves its own player only.
TEST_F(ControlsInGame, TwoHandsOnOneKeyboardAreTwoPlayers) {
    StartGame();
    EnterSandbox();
    Key(SDL_SCANCODE_SPACE);
    ASSERT_NE(Settled(0), nullptr);
    EXPECT_LT(MovedWhileHeld(0, SDL_SCANCODE_LEFT, SDLK_LEFT), -0.3) << "alone, the arrows are the player's too";

    Key(SDL_SCANCODE_RCTRL);
    EXPECT_EQ(JoinedCount(), 2);
    EXPECT_EQ(PlayerSlots[0].device, KeyboardLeftIndex);
    EXPECT_EQ(PlayerSlots[1].device, KeyboardRightIndex);
    ASSERT_NE(Settled(1), nullptr);
    ASSERT_NE(SlotObject(0), nullptr);
    ASSERT_NE(SlotObject(0), nullptr);

    const double leftBefore = SlotObject(0)->Position.x;
    EXPECT_LT(MovedWhileHeld(1, SDL_SCANCODE_LEFT, SDLK_LEFT), -0.3);
    EXPECT_NEAR(SlotObject(0)->Position.x, leftBefore, 0.05) << "the arrows are the right hand's now";
    const double rightBefore = SlotObject(1)->Position.x;
    EXPECT_GT(MovedWhileHeld(0, SDL_SCANCODE_D, SDLK_d), 0.3);
    EXPECT_NEAR(SlotObject(1)->Position.x, rightBefore, 0.05);
    Key(SDL_SCANCODE_RCTRL);
    EXPECT_EQ(JoinedCount(), 2) << "a hand joins once";
}

// On the character screen the press that brings a player in only joins:
// the right hand's Jump, and a pad's button in the frame it is plugged in,
// leave the new player choosing; their next press readies them.
TEST_F(ControlsInGame, TheJoiningPressDoesNotPickACharacter) {
    SystemCalls().focusLost = [] {};
    StartGame();
    OpenCharacterScreen();
    Key(SDL_SCANCODE_RCTRL);
    ASSERT_EQ(JoinedCount(), 2);
    ASSERT_EQ(PlayerSlots[1].device, KeyboardRightIndex);
    EXPECT_EQ(CurrentLevelSelectView().choice[1], kSelectChoosing) << "the right hand's join press";
    Key(SDL_SCANCODE_RCTRL);
    EXPECT_EQ(CurrentLevelSelectView().choice[1], kSelectReady);
    EXPECT_EQ(CurrentLevelSelectView().choice[0], kSelectChoosing) << "the left hand's player is not touched";

    // The pad arrives and its A goes down before the game's next frame.
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Event press{};
    press.type = SDL_CONTROLLERBUTTONDOWN;
    press.cbutton.which = SDL_JoystickGetDeviceInstanceID(device);
    press.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    press.cbutton.state = SDL_PRESSED;
    SDL_PushEvent(&press);
    Frame();
    ASSERT_EQ(JoinedCount(), 3);
    EXPECT_EQ(PlayerSlots[2].device, 0);
    EXPECT_EQ(CurrentLevelSelectView().choice[2], kSelectChoosing) << "the pad's join press";
    press.type = SDL_CONTROLLERBUTTONUP;
    press.cbutton.state = SDL_RELEASED;
    SDL_PushEvent(&press);
    Frame();
    press.type = SDL_CONTROLLERBUTTONDOWN;
    press.cbutton.state = SDL_PRESSED;
    SDL_PushEvent(&press);
    Frame();
    EXPECT_EQ(CurrentLevelSelectView().choice[2], kSelectReady);
    press.type = SDL_CONTROLLERBUTTONUP;  // held flags outlive the pad: let go first
    press.cbutton.state = SDL_RELEASED;
    SDL_PushEvent(&press);
    Frame();
    SDL_JoystickDetachVirtual(device);
}

// The label How to play draws for an action of the keyboard page, as shown.
std::string KeyShown(InputActions action) {
    const HowToPlaySheet& sheet = ActiveMainMenu()->howToPlay;
    const auto at = std::find(sheet.keyActions.begin(), sheet.keyActions.end(), EnumValue(action));
    return at == sheet.keyActions.end() ? "(none)" : sheet.keyLabels[at - sheet.keyActions.begin()].text;
}

// How to play names the keys the player has now: a key rebound a moment
// before shows under its own name on the keyboard page and the moves page.
TEST_F(ControlsInGame, HowToPlayNamesTheKeysAsTheyAreBound) {
    StartGame();
    Key(SDLK_RETURN);
    ASSERT_TRUE(RunUntilMenu(S::Base));
    ASSERT_EQ(RebindKey(KeyboardControllerIndex, EnumValue(InputActions::Action), SDL_SCANCODE_K), -1);
    ASSERT_EQ(RebindKey(KeyboardControllerIndex, EnumValue(InputActions::Down1), SDL_SCANCODE_SEMICOLON), -1);
    Key(SDL_SCANCODE_DOWN);
    Key(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(RunUntilMenu(S::Note2));
    EXPECT_EQ(KeyShown(InputActions::Action), "K");
    EXPECT_EQ(KeyShown(InputActions::Down1), ";");
    EXPECT_EQ(KeyShown(InputActions::Left1), "A");
    EXPECT_EQ(KeyShown(InputActions::Jump1), "SPACE");
    Key(SDL_SCANCODE_SPACE);
    ASSERT_TRUE(RunUntilMenu(S::Note3));
    EXPECT_EQ(KeyShown(InputActions::Action), "K") << "the moves page";
    EXPECT_EQ(KeyShown(InputActions::Down1), ";");
    for (const TextLabel& label : ActiveMainMenu()->howToPlay.keyLabels) EXPECT_NE(label.text, "E");
}

// A pad whose mapping comes from the configuration folder's database file:
// its button 3 is "a" there (where SDL's own layout has Y).
TEST_F(ControlsInGame, APadMappingFromTheConfigFolderGivesTheMappedButtons) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 8, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    char guid[64];
    // The database names a pad without the name checksum SDL keeps in bytes 2 and 3.
    SDL_JoystickGUID id = SDL_JoystickGetDeviceGUID(device);
    id.data[2] = id.data[3] = 0;
    SDL_JoystickGetGUIDString(id, guid, sizeof guid);
    std::filesystem::create_directories(ConfigFolder());
    std::ofstream(ConfigFilePath(ControllerMappingFileName))
        << "# a test pad\n"
        << guid << ",Quillfen Test Pad,a:b3,b:b2,x:b1,y:b0,start:b4,back:b5,leftx:a0,lefty:a1,platform:Linux,\n";
    pad = SDL_JoystickOpen(device);
    ASSERT_NE(pad, nullptr);

    StartGame();
    ASSERT_TRUE(RunUntil([] { return Controllers[0].joystick != nullptr; }));
    EXPECT_FALSE(ControllerUnmapped(0));
    EXPECT_EQ(ControllerName(0), "Quillfen Test Pad");
    SDL_JoystickSetVirtualButton(pad, 3, 1);
    ASSERT_TRUE(RunUntil([] { return AnyControllerHeld() != nullptr; }));
    EXPECT_TRUE(IsHeld(InputActions::Jump1, 0));
    EXPECT_FALSE(IsHeld(InputActions::Kill_Self, 0));
    SDL_JoystickSetVirtualButton(pad, 3, 0);
    ASSERT_TRUE(RunUntil([] { return AnyControllerHeld() == nullptr; }));
    SDL_JoystickClose(pad);
    pad = nullptr;
    SDL_JoystickDetachVirtual(device);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
}

// A pad SDL has no mapping for runs on the plain joystick numbering (its
// button 10 is A), and its Controls page says where a mapping goes.
TEST_F(ControlsInGame, AnUnmappedPadKeepsTheDefaultLayoutAndThePageSaysWhereToMapIt) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 12, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    pad = SDL_JoystickOpen(device);
    ASSERT_NE(pad, nullptr);
    StartGame();
    ASSERT_TRUE(RunUntil([] { return Controllers[0].joystick != nullptr; }));
    EXPECT_TRUE(ControllerUnmapped(0));
    SDL_JoystickSetVirtualButton(pad, EnumValue(XBoxButtons::A), 1);
    ASSERT_TRUE(RunUntil([] { return AnyControllerHeld() != nullptr; }));
    EXPECT_TRUE(IsHeld(InputActions::Jump1, 0));
    SDL_JoystickSetVirtualButton(pad, EnumValue(XBoxButtons::A), 0);
    ASSERT_TRUE(RunUntil([] { return AnyControllerHeld() == nullptr; }));

    OpenControlsPage();
    for (int i = 0; i < 3; ++i) Key(SDLK_RIGHT);  // the keyboard's two hands, then pad 1
    EXPECT_EQ(Page().deviceLine.text, "< PAD 1 >");
    EXPECT_EQ(Page().note.text, "NO MAPPING FOR VIRTUAL JOYSTICK: ADD ONE TO " +
                                    ConfigFilePath(ControllerMappingFileName));
    SDL_JoystickClose(pad);
    pad = nullptr;
    SDL_JoystickDetachVirtual(device);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
}

}  // namespace
