/*
 * Runs the pause menu as a small state machine that UpdatePauseMenu steps once per call. PauseMenu
 * holds the screen being shown, the one asked for and the one whose fade-in has completed: a
 * screen fades out while the first two differ, fades in while the third lags behind, and reads its
 * input only when the three agree. CreatePauseMenu has to make the objects first; while the game
 * runs they stay in place at alpha 0. Opening resets the menu to Resume and holds the music,
 * lifting restarts the held sounds. Main menu, quit and restart leave as game state requests,
 * while a respawn is carried out here.
 */
#include "frontend/PauseMenu.h"

#include <cstring>

#include "ai/HealthComponent.h"
#include "audio/SoundComponent.h"
#include "base/FrameClock.h"
#include "base/GameFlags.h"
#include "base/GameRandom.h"
#include "base/Input.h"
#include "core/GameStateManager.h"
#include "objects/Object.h"
#include "players/Player.h"
#include "render/Draw.h"
#include "render/TextureTable.h"

namespace {

// Fades, alpha units per second.
constexpr float kRowFadePerSecond = 5.0f;
// A full sheet fade takes 0.3 s at this rate, against 0.2 s for the row and the question.
constexpr float kSheetFadePerSecond = 3.3333333f;
constexpr float kBackdropAlpha = 0.4f;  // the world shows dimmed behind the menu
constexpr float kStateFadeSeconds = 1.25f;
// The cursor points down at a button from kCursorAbove above it, or right
// at yes/no from kCursorLeft to their left.
constexpr double kCursorAbove = static_cast<double>(0.4f);
constexpr double kCursorLeft = 0.35;
constexpr double kCursorDrop = 0.1;  // times the cursor's height
// The cursor's picture points right at rotation 0, as the question uses it, so a quarter turn
// clockwise makes it point down.
constexpr double kCursorPointingDown = -1.5707963705062866;

constexpr int kButtonCount = 6;

// The row, left to right, with each button's selection and pictures.
struct ButtonLook {
    int selection;
    Texture plain;
    Texture worded;
};
// The order here is the order on screen and differs from the numbers of PauseSelection: respawn is
// selection 4 but stands at position 1. Code that steps along the row has to work with positions,
// not with selections.
constexpr ButtonLook kRow[kButtonCount] = {
    {kPauseResume, Texture::HUD_PauseButton_Pause_NoWord, Texture::HUD_PauseButton_Resume},
    {kPauseRespawn, Texture::HUD_PauseButton_Respawn_NoWord, Texture::HUD_PauseButton_Respawn},
    {kPauseHowToPlay, Texture::HUD_PauseButton_HowToPlay_NoWord, Texture::HUD_PauseButton_HowToPlay},
    {kPauseMainMenu, Texture::HUD_PauseButton_MainMenu_NoWord, Texture::HUD_PauseButton_MainMenu},
    {kPauseRestart, Texture::HUD_PauseButton_Restart_NoWord, Texture::HUD_PauseButton_Restart},
    {kPauseQuit, Texture::HUD_PauseButton_Quit_NoWord, Texture::HUD_PauseButton_Quit},
};

constexpr Texture kTitles[4] = {Texture::HUD_Pause1, Texture::HUD_Pause2, Texture::HUD_Pause3, Texture::HUD_Pause4};

// Parallel to kRow: entry i is the object of kRow[i], so a change to one order needs the same
// change in the other. The entries are addresses of the record's pointers, not the pointers
// themselves, so they stay right when CreatePauseMenu or ForgetPauseMenu changes those.
GameObject** RowButtons[kButtonCount] = {&PauseMenu.resume,  &PauseMenu.respawn, &PauseMenu.howToPlay,
                                         &PauseMenu.mainMenu, &PauseMenu.restart, &PauseMenu.quit};

// Turns a selection into its place in the row, or -1 for yes and no, which have no button there.
int RowPosition(int selection) {
    for (int i = 0; i < kButtonCount; ++i) {
        if (kRow[i].selection == selection) return i;
    }
    return -1;
}

GameObject* ButtonOf(int selection) {
    const int i = RowPosition(selection);
    return i < 0 ? nullptr : *RowButtons[i];
}

// Input as the menus read it: the keyboard's press or any controller's.
bool Pressed(InputActions action) {
    return MenuKeyPressed(action) || ControllerPressing(action) != nullptr;
}
bool PressedEither(InputActions a, InputActions b) { return Pressed(a) || Pressed(b); }
// Selection1 confirms from the keyboard only; a controller confirms with Jump1 or Jump2.
bool KeyboardConfirmed() {
    return MenuKeyPressed(InputActions::Jump1) || MenuKeyPressed(InputActions::Jump2) ||
           MenuKeyPressed(InputActions::Selection1);
}
bool ControllerConfirmed(const ControllerSlot& slot) {
    return slot.pressed[EnumValue(InputActions::Jump1)] || slot.pressed[EnumValue(InputActions::Jump2)];
}
bool AnyControllerConfirmed() {
    for (const ControllerSlot& slot : Controllers) {
        if (ControllerConfirmed(slot)) return true;
    }
    return false;
}
bool Confirmed() { return KeyboardConfirmed() || AnyControllerConfirmed(); }
bool Toggled() {
    return PressedEither(InputActions::Up1, InputActions::Up2) ||
           PressedEither(InputActions::Down1, InputActions::Down2);
}
bool PausePressed() { return PressedEither(InputActions::Pause1, InputActions::Pause2); }
bool AnyPress() { return AnyKeyPressed() || AnyControllerPressed() != nullptr; }

void CursorSound() { PlayObjectSoundEffect(PauseMenu.cursor, soundFX::Action_Cursor_Move); }
void SelectSound() { PlayObjectSoundEffect(PauseMenu.cursor, soundFX::Action_Cursor_Select); }

// Shade goes to red, green and blue alike. The alpha is put to 0 after creation, so the object
// stays unseen until a fade or UpdatePauseMenu raises it. The result is null when no object could
// be made, which the alpha and cursor helpers accept.
GameObject* MakeMenuObject(Texture texture, Layer layer, double x, double y, double scale, float shade) {
    GameObject* object = CreateObject(texture, layer, 0, CollisionType::Rectangle, false, -1,
                                      CollisionLayer::Not_Specified, x, y, scale, scale, shade, shade, shade, 1.0f, 0.0);
    if (object == nullptr) return nullptr;
    object->Ghost = true;
    object->Moved = true;
    object->Color.a = 0.0f;
    return object;
}

void SetAlpha(GameObject* object, float alpha) {
    if (object != nullptr) object->Color.a = alpha;
}
float AlphaOf(const GameObject* object) { return object != nullptr ? object->Color.a : 0.0f; }

// A group of menu objects that fades together; the first one leads.
struct FadeGroup {
    GameObject* objects[8];
    int count;
};
// Built anew on each call because the record's pointers change from level to level. The cursor
// belongs to this group and to the question's, so one group has to be gone before the other comes
// in.
FadeGroup RowGroup() {
    return {{PauseMenu.cursor, PauseMenu.title, PauseMenu.resume, PauseMenu.respawn, PauseMenu.howToPlay,
             PauseMenu.mainMenu, PauseMenu.restart, PauseMenu.quit},
            8};
}
FadeGroup QuestionGroup() { return {{PauseMenu.question, PauseMenu.yes, PauseMenu.no, PauseMenu.cursor}, 4}; }

// Does not clamp: the fades below recognise their end by the leader's alpha running past 0 or 1.
void AddAlpha(const FadeGroup& group, float amount) {
    for (int i = 0; i < group.count; ++i) {
        if (group.objects[i] != nullptr) group.objects[i]->Color.a += amount;
    }
}
void SetGroupAlpha(const FadeGroup& group, float alpha) {
    for (int i = 0; i < group.count; ++i) SetAlpha(group.objects[i], alpha);
}

// Fades the group out; true once it has gone (all at 0).
bool FadedOut(const FadeGroup& group, float perSecond) {
    // With a frame of 0.03 s and 5 per second the step is 0.15: from 1.0 the leader is at 0.1
    // after six frames and at -0.05 after the seventh, where the whole group is set to exactly 0.
    AddAlpha(group, -perSecond * FrameDelta);
    if (AlphaOf(group.objects[0]) >= 0.0f) return false;
    SetGroupAlpha(group, 0.0f);
    return true;
}
// The mirror of FadedOut: it ends in the frame the leader passes 1, and then sets the group to
// exactly 1 so that no overshoot is carried into the next fade.
bool FadedIn(const FadeGroup& group, float perSecond) {
    AddAlpha(group, perSecond * FrameDelta);
    if (AlphaOf(group.objects[0]) <= 1.0f) return false;
    SetGroupAlpha(group, 1.0f);
    return true;
}

// Resume's button at y -0.85 puts the cursor at about -0.45.
void PlaceCursorAbove(const GameObject* button) {
    GameObject* cursor = PauseMenu.cursor;
    if (cursor == nullptr || button == nullptr) return;
    cursor->Position = {button->Position.x, button->Position.y + kCursorAbove};
    cursor->Moved = true;
}
// For the no answer at (0, 0) and a cursor scale of 0.4 this gives (-0.35, -0.04).
void PlaceCursorLeftOf(const GameObject* answer) {
    GameObject* cursor = PauseMenu.cursor;
    if (cursor == nullptr || answer == nullptr) return;
    cursor->Position = {answer->Position.x - kCursorLeft, answer->Position.y - kCursorDrop * cursor->Scale.y};
    cursor->Moved = true;
}

// Touches only sound components marked paused, so the ones that were not held carry on
// undisturbed.
void ResumeScreenQuadSounds() {
    for (ComponentRecord& record : ScreenQuad.Components) {
        if (record.type != ComponentType::Sound || record.data == nullptr) continue;
        auto& sound = *static_cast<SoundComponent*>(record.data);
        if (!sound.paused) continue;
        if (sound.type == soundType::None || sound.current < 0) {
            sound.paused = false;  // a channel that never played anything has nothing to resume
        } else {
            PlaySound(sound);
        }
    }
}

// Steps 2 to 5 of opening: the row, the cursor on Resume, the music held, a title.
void ShowPauseMenu() {
    // Screens are numbered from 1, so 0 matches none of them and the row has to fade in before it
    // reads input.
    PauseMenu.shownScreen = 0;
    PauseMenu.screen = PauseMenu.requestedScreen = kPauseButtonsScreen;
    PauseMenu.previousSelection = PauseMenu.selection;
    PauseMenu.selection = kPauseResume;
    PlaceCursorAbove(PauseMenu.resume);
    if (SoundComponent* channel = MusicChannel()) PauseSound(*channel);
    if (PauseMenu.title != nullptr) PauseMenu.title->TextureSlot = kTitles[GameRand() % 4];
}

void OpenPause() {
    GamePaused = true;
    ShowPauseMenu();
}

// Leaves the menu's objects as they are; the next UpdatePauseMenu finds GamePaused false and hides
// them.
void LiftPause() {
    GamePaused = false;
    ResumeScreenQuadSounds();
}

// The confirming press must reach no player: every key and button is let go.
void ReleaseAllInput() {
    std::memset(KeyboardInput.held, 0, sizeof KeyboardInput.held);
    std::memset(KeyboardInput.pressed, 0, sizeof KeyboardInput.pressed);
    std::memset(KeyboardInput.released, 0, sizeof KeyboardInput.released);
    for (ControllerSlot& slot : Controllers) {
        std::memset(slot.pressed, 0, sizeof slot.pressed);
        std::memset(slot.released, 0, sizeof slot.released);
        std::memset(slot.axes, 0, sizeof slot.axes);
    }
}

// Only the selected button shows its word. Once a button has led to the question, the selection is
// already kPauseNo, so the row fades out with the plain pictures throughout.
void ShowButtonPictures() {
    for (int i = 0; i < kButtonCount; ++i) {
        GameObject* button = *RowButtons[i];
        if (button == nullptr) continue;
        button->TextureSlot = PauseMenu.selection == kRow[i].selection ? kRow[i].worded : kRow[i].plain;
        button->Moved = true;
    }
}

void MoveSelection(int step) {
    const int position = RowPosition(PauseMenu.selection);
    if (position < 0) return;
    // Adding the count keeps the remainder from going negative: left from Resume gives (0 - 1 + 6)
    // % 6 = 5, which is Quit, and right from Quit gives 12 % 6 = 0.
    const int next = (position + step + kButtonCount) % kButtonCount;
    PauseMenu.previousSelection = PauseMenu.selection;
    PauseMenu.selection = kRow[next].selection;
    PlaceCursorAbove(*RowButtons[next]);
    CursorSound();
}

// The device that answered yes: the keyboard, else the first controller
// that pressed a confirm button, else the keyboard.
int ConfirmingDevice() {
    if (KeyboardConfirmed()) return kKeyboardDevice;
    for (int c = 0; c < ControllerSlotCount; ++c) {
        if (ControllerConfirmed(Controllers[c])) return c;
    }
    return kKeyboardDevice;
}

void ConfirmButton() {
    switch (PauseMenu.selection) {
        case kPauseResume:
            LiftPause();
            ReleaseAllInput();
            break;
        case kPauseMainMenu:
        case kPauseQuit:
        case kPauseRestart:
        case kPauseRespawn:
            // The button is kept in previousSelection, which AnswerQuestion reads to know what yes
            // stands for. The question starts on no, so confirming twice in a row changes nothing
            // in the game.
            PauseMenu.previousSelection = PauseMenu.selection;
            PauseMenu.selection = kPauseNo;
            PauseMenu.requestedScreen = kPauseQuestionScreen;
            break;
        case kPauseHowToPlay:
            // The device is noted now because the sheet is written only after the row has faded
            // out, when the confirming press is over.
            PauseMenu.sheetDevice = ConfirmingDevice();
            PauseMenu.requestedScreen = AnyControllerConfirmed() ? kPauseControllerSheet : kPauseKeyboardSheet;
            break;
        // Returning here skips the select sound for a selection that is no button.
        default: return;
    }
    SelectSound();
}

// Leaving comes first, then arriving, then input; each early return keeps presses made during a
// fade from acting.
void ButtonsScreen() {
    ShowButtonPictures();
    if (PauseMenu.cursor != nullptr) PauseMenu.cursor->Rotation = kCursorPointingDown;
    const FadeGroup row = RowGroup();
    if (PauseMenu.requestedScreen != kPauseButtonsScreen) {
        if (FadedOut(row, kRowFadePerSecond)) PauseMenu.screen = PauseMenu.requestedScreen;
        return;
    }
    if (PauseMenu.shownScreen != kPauseButtonsScreen) {
        // Coming back from the question, the cursor still stands beside an answer and must return
        // to its button. Resume (0) is left out since ShowPauseMenu has already placed the cursor
        // there.
        if (PauseMenu.selection >= 1 && PauseMenu.selection <= 5) PlaceCursorAbove(ButtonOf(PauseMenu.selection));
        if (FadedIn(row, kRowFadePerSecond)) PauseMenu.shownScreen = kPauseButtonsScreen;
        return;
    }
    if (PressedEither(InputActions::Left1, InputActions::Left2)) {
        MoveSelection(-1);
    } else if (PressedEither(InputActions::Right1, InputActions::Right2)) {
        MoveSelection(1);
    }
    // Read after the move, so a direction and a confirm in the same frame confirm the newly
    // selected button.
    if (Confirmed()) ConfirmButton();
}


// The player on the confirming device dies on the spot and comes back at the checkpoint.
void RespawnConfirmingPlayer() {
    const int device = ConfirmingDevice();
    // The search stops at the last slot even when no slot has the device, so the index stays
    // within PlayerSlots.
    int slot = 0;
    while (slot < kPlayerSlotCount - 1 && PlayerSlots[slot].device != device) ++slot;
    GameObject* object = SlotObject(slot);
    auto* health = object ? GetComponentData<HealthData>(object, ComponentType::Health) : nullptr;
    // Without a health component nothing happens and the game stays paused.
    if (health == nullptr) return;
    NoteHitCause(object, "giving up");
    ApplyHealthChange(*health, kInstantKillAmount, object);
    PlayerSlots[slot].respawned = false;
    LiftPause();
}

// The three state requests leave the game paused during their fade; only the respawn lifts the
// pause.
void AnswerQuestion() {
    switch (PauseMenu.previousSelection) {
        case kPauseMainMenu: RequestGameState(GameState::MainMenu, kStateFadeSeconds); break;
        case kPauseQuit: RequestGameState(GameState::Quit, kStateFadeSeconds); break;
        case kPauseRestart: RequestGameState(GameState::Restart, kStateFadeSeconds); break;
        case kPauseRespawn: RespawnConfirmingPlayer(); break;
        default: break;
    }
}

void QuestionScreen() {
    if (PauseMenu.cursor != nullptr) PauseMenu.cursor->Rotation = 0.0;
    const FadeGroup question = QuestionGroup();
    if (PauseMenu.requestedScreen != kPauseQuestionScreen) {
        if (FadedOut(question, kRowFadePerSecond)) PauseMenu.screen = PauseMenu.requestedScreen;
        return;
    }
    if (PauseMenu.shownScreen != kPauseQuestionScreen) {
        // Matches the kPauseNo selection that ConfirmButton made.
        PlaceCursorLeftOf(PauseMenu.no);
        if (FadedIn(question, kRowFadePerSecond)) PauseMenu.shownScreen = kPauseQuestionScreen;
        return;
    }
    // With two answers, up and down do the same: either one flips the choice.
    if (Toggled()) {
        const bool toYes = PauseMenu.selection == kPauseNo;
        PauseMenu.selection = toYes ? kPauseYes : kPauseNo;
        PlaceCursorLeftOf(toYes ? PauseMenu.yes : PauseMenu.no);
        CursorSound();
    }
    if (!Confirmed()) return;
    if (PauseMenu.selection == kPauseNo) {
        // No hands the selection back to the button the question was about. After Quit, selection
        // 7 and previous 2 become 2 and 7, and the row returns with the cursor over Quit.
        PauseMenu.selection = PauseMenu.previousSelection;
        PauseMenu.previousSelection = kPauseNo;
        PauseMenu.requestedScreen = kPauseButtonsScreen;
    } else if (PauseMenu.selection == kPauseYes) {
        AnswerQuestion();
    }
    SelectSound();
}

Texture SheetOf(int screen) {
    switch (screen) {
        case kPauseControllerSheet: return Texture::HUD_tutorial_controller_paper;
        case kPauseKeyboardSheet: return Texture::HUD_tutorial_keyboard_paper;
        default: return Texture::HUD_tutorial_multiplayer_paper;
    }
}

HowToPlayPage PageOf(int screen) {
    switch (screen) {
        case kPauseControllerSheet: return HowToPlayPage::Controller;
        case kPauseKeyboardSheet: return HowToPlayPage::Keyboard;
        default: return HowToPlayPage::Moves;
    }
}

// The sheet's writing follows the sheet's alpha; it is written as the
// sheet starts to come in, from the bindings as they are then.
void SheetScreen() {
    // A press on the keyboard or controller sheet leads to the multiplayer sheet, and a press
    // there leads back to the row. Each change fades the old sheet out, clears its writing and
    // switches the screen; the next call then writes the new page and begins its fade-in.
    GameObject* sheet = PauseMenu.sheet;
    if (sheet == nullptr) return;
    const FadeGroup group = {{sheet}, 1};
    HowToPlaySheet& writing = PauseMenu.sheetWriting;
    // Writes once per sheet: made stops a second writing, and the comparison stops a sheet that is
    // already leaving from being written again.
    if (!writing.made && PauseMenu.requestedScreen == PauseMenu.screen) {
        WriteHowToPlaySheet(writing, PageOf(PauseMenu.screen), PauseMenu.sheetDevice, Layer::Hud1);
    }
    if (PauseMenu.requestedScreen != PauseMenu.screen) {
        if (FadedOut(group, kSheetFadePerSecond)) {
            PauseMenu.screen = PauseMenu.requestedScreen;
            ClearHowToPlaySheet(writing);
        }
    } else if (PauseMenu.shownScreen != PauseMenu.screen) {
        // Changed only during the fade-in, which starts at alpha 0, so the pictures are never seen
        // to swap.
        sheet->TextureSlot = SheetOf(PauseMenu.screen);
        if (FadedIn(group, kSheetFadePerSecond)) PauseMenu.shownScreen = PauseMenu.screen;
    } else if (AnyPress()) {
        PauseMenu.requestedScreen =
            PauseMenu.screen == kPauseMultiplayerSheet ? kPauseButtonsScreen : kPauseMultiplayerSheet;
    }
    // Comes after the fades so that the words take this frame's alpha and not the last one's.
    SetHowToPlaySheetAlpha(writing, sheet->Color.a);
    sheet->Moved = true;
}

}  // namespace

PauseMenuRecord PauseMenu;

void CreatePauseMenu() {
    GamePaused = false;
    PauseMenuRecord& m = PauseMenu;
    // Widens a float literal while keeping its rounding: f(0.4f) is 0.4000000059..., not the
    // double 0.4.
    const auto f = [](float value) { return static_cast<double>(value); };
    m.backdrop = MakeMenuObject(ScreenShadeTexture, Layer::Hud3, 0.0, 0.0, 50.0, 0.0f);
    m.cursor = MakeMenuObject(Texture::HUD_cursor_pointing, Layer::Hud2, 0.0, 0.0, f(0.4f), 1.0f);
    m.title = MakeMenuObject(Texture::HUD_Pause1, Layer::Hud2, 0.0, 0.75, 1.0, 1.0f);
    const double rowY = f(-0.85f);
    // The six buttons stand 0.35 apart from -0.875 to 0.875, in the order of kRow. Their pictures
    // here are only a start: ShowButtonPictures sets the right ones before the row's first fade-in
    // step.
    m.resume = MakeMenuObject(Texture::HUD_PauseButton_Resume, Layer::Hud2, -0.875, rowY, f(0.3f), 1.0f);
    m.respawn = MakeMenuObject(Texture::HUD_PauseButton_Resume, Layer::Hud2, f(-0.525f), rowY, f(0.3f), 1.0f);
    m.howToPlay = MakeMenuObject(Texture::HUD_PauseButton_Resume, Layer::Hud2, f(-0.175f), rowY, f(0.3f), 1.0f);
    m.mainMenu = MakeMenuObject(Texture::HUD_PauseButton_MainMenu, Layer::Hud2, f(0.175f), rowY, f(0.3f), 1.0f);
    m.restart = MakeMenuObject(Texture::HUD_PauseButton_Restart, Layer::Hud2, f(0.525f), rowY, f(0.3f), 1.0f);
    m.quit = MakeMenuObject(Texture::HUD_PauseButton_Quit, Layer::Hud2, 0.875, rowY, f(0.3f), 1.0f);
    m.question = MakeMenuObject(Texture::HUD_mainmenu_areyousure, Layer::Hud2, 0.0, 0.5, 1.0, 1.0f);
    m.yes = MakeMenuObject(Texture::HUD_mainmenu_yes, Layer::Hud2, 0.0, 0.25, 1.0, 1.0f);
    m.no = MakeMenuObject(Texture::HUD_mainmenu_no, Layer::Hud2, 0.0, 0.0, 1.0, 1.0f);
    m.sheet = MakeMenuObject(Texture::HUD_tutorial_controller_paper, Layer::Hud1, 0.0, 0.0, 1.0, 1.0f);
    if (m.sheet != nullptr) m.sheet->Scale = {kHowToPlaySheetWidth, kHowToPlaySheetHeight};
    m.shownScreen = 0;
    m.screen = m.requestedScreen = kPauseButtonsScreen;
    m.selection = kPauseResume;
}

// Deletes no objects. With the pointers null, UpdatePauseMenu returns at once and SetGamePaused
// refuses to pause.
void ForgetPauseMenu() { PauseMenu = PauseMenuRecord{}; }

void SetGamePaused(bool paused) {
    if (StageCleared || CurrentGameState != GameState::Game) return;
    if (paused && PauseMenu.resume == nullptr) return;  // no menu to come back through
    GamePaused = paused;
    if (paused) {
        ShowPauseMenu();
    } else {
        ResumeScreenQuadSounds();
    }
}

void UpdatePauseMenu() {
    if (PauseMenu.backdrop == nullptr) return;
    if (!GamePaused) {
        // Runs on each update while the game is not paused, so a menu lifted halfway through a
        // fade vanishes at once and the next opening fades in from 0.
        for (GameObject* object : {PauseMenu.backdrop, PauseMenu.cursor, PauseMenu.title, PauseMenu.resume,
                                   PauseMenu.respawn, PauseMenu.howToPlay, PauseMenu.mainMenu, PauseMenu.restart,
                                   PauseMenu.quit, PauseMenu.question, PauseMenu.yes, PauseMenu.no, PauseMenu.sheet}) {
            SetAlpha(object, 0.0f);
        }
        if (PauseMenu.sheetWriting.made) ClearHowToPlaySheet(PauseMenu.sheetWriting);
        // The return below keeps the press that opens the menu from reaching the check at the end
        // of this function, which would lift the pause in the same frame.
        if (PausePressed() && !StageCleared) OpenPause();
        return;
    }
    SetAlpha(PauseMenu.backdrop, kBackdropAlpha);
    switch (PauseMenu.screen) {
        case kPauseButtonsScreen: ButtonsScreen(); break;
        case kPauseQuestionScreen: QuestionScreen(); break;
        case kPauseControllerSheet:
        case kPauseKeyboardSheet:
        case kPauseMultiplayerSheet: SheetScreen(); break;
        default: break;
    }
    // Checked after the screen has run, so Pause closes the menu from any screen, even in the
    // middle of a fade.
    if (PausePressed()) LiftPause();
    if (PauseMenu.cursor != nullptr) PauseMenu.cursor->Moved = true;
}

void PauseOnFocusLost() {
    if (JoinedCount() == 0) return;
    // SetGamePaused may ignore the call, for example on the menus or after a stage clear; the
    // music is paused separately so that it stops there too.
    SetGamePaused(true);
    PauseMusicChannel();
}
