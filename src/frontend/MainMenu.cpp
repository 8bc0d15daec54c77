/*
 * Runs the main menu as a state machine over a loaded title level: most screens have an entering,
 * a resting and a leaving state, and the two fading states move one shared alpha that
 * ApplyScreenAlpha spreads over that screen's objects and labels. Input is read in the resting
 * states; they change the selection, place the cursor, and ask for the next state through GoTo or
 * Leave. The file-wide Menu holds all of this, so one menu exists at a time. MainMenuInit must run
 * before updates, since it loads the level and then makes the items; MainMenuShutdown takes them
 * down again.
 */
#include "frontend/MainMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "audio/SoundComponent.h"
#include "base/ErrorLog.h"
#include "base/FrameClock.h"
#include "base/Input.h"
#include "core/System.h"
#include "levels/LevelLoad.h"
#include "net/NetSession.h"
#include "objects/Component.h"
#include "objects/Object.h"
#include "persistence/LevelInfoIO.h"
#include "persistence/LevelSave.h"
#include "players/Player.h"
#include "render/Draw.h"

namespace {

constexpr const char* kModule = "src\\MainMenu";

// Screen fades, alpha units per second.
constexpr float FadeRate = 5.0f;
constexpr float WaitSeconds = 4.0f;          // title scene alone before the menu fades in
constexpr float StateFadeSeconds = 1.25f;    // fade of every game-state change
constexpr float LevelSelectAfter = 0.2f;     // the "let's rock" spin before the level select
constexpr float SpinPeriod = 0.75f;          // seconds of one cursor spin
constexpr float SpinHalf = 0.375f;
constexpr double SpinStartRotation = 4.712389;  // radians, 3/2 pi
constexpr float ScrollSeconds = 0.1f;        // one step of the cutscene list
constexpr double ListEntrySpacing = 0.1;     // HUD units between list entries
constexpr double ListX = 0.6;                // centre of the list entries
constexpr double ListY = 0.0;
constexpr double CursorScale = 0.5;
constexpr double OptionsCursorScale = 0.25;
constexpr double ValueX = 0.8;               // value labels and the on/off mark
constexpr double GlyphSize = 0.08;           // HUD units per glyph of the menu's labels
constexpr double TrackGlyphSize = 0.15;
constexpr double TrackLineWidth = 1.1;  // HUD units: right of the cursor, inside the 4:3 view
constexpr double TrackLineY = 0.1;
// The join screen and the line telling how a network game ended.
constexpr double AddressY = 0.1;
constexpr double AddressGlyphSize = 0.07;
constexpr double StatusY = -0.2;
constexpr double StatusGlyphSize = 0.035;
constexpr double NetworkNoticeY = 0.62;
constexpr const char* JoinHint = "TYPE A NAME OR UP/DOWN DIGIT  LEFT/RIGHT MOVE  CONFIRM JOIN  BACK";
const Texture PlayModeTextures[PlayMode::Count] = {Texture::HUD_mainmenu_play, Texture::HUD_mainmenu_host,
                                                   Texture::HUD_mainmenu_join};

constexpr double ItemX = 0.53333336;          // 8/15
constexpr double BackMusicPlayerStartX = 0.26666668;  // 4/15
constexpr double BaseCursorX = -0.13333334;   // -2/15
constexpr double OptionsCursorX = 0.24;
constexpr double ControlsItemY = -0.53;  // the options screen's "CONTROLS", between Cheats and Back
constexpr double SubtitlesItemY = -0.3;  // under the game settings title, above Cheats
constexpr double MusicBackCursorX = -0.033333339;  // -1/30

const Color4f White{1, 1, 1, 1};
const Color4f TrackBackColor{0.4f, 0.4f, 1, 1};  // the track line while back is selected
const Color4f LockedColor{0.35f, 0.35f, 0.35f, 1};

// Start values for one menu object. Position and size are in HUD units, and y grows upwards, so
// lower rows of a screen have smaller y values.
struct ItemLayout {
    Texture texture;
    double x, y, scale;
    double scaleY = 0;  // 0: as scale
};
// Indexed by the numeric value of MenuItem, so the rows must stay in the order of that
// enumeration. ItemY also reads this table for placing the cursor and the option values, so a
// changed row moves those along with the item.
const ItemLayout ItemLayouts[kMenuItemCount] = {
    {Texture::HUD_cursor_pointing, BaseCursorX, 0.35, CursorScale},
    {Texture::HUD_mainmenu_play, ItemX, 0.4, 1},
    {Texture::HUD_mainmenu_howtoplay, ItemX, 0.25, 1},
    {Texture::HUD_mainmenu_music_player, ItemX, 0.1, 1},
    {Texture::HUD_mainmenu_cutscenes, ItemX, -0.05, 1},
    {Texture::HUD_mainmenu_credits, ItemX, -0.2, 1},
    {Texture::HUD_mainmenu_options, ItemX, -0.35, 1},
    {Texture::HUD_mainmenu_quit, ItemX, -0.5, 1},
    // The how-to-play pages fill the middle of the view, under their writing.
    {Texture::HUD_tutorial_controller_paper, 0, 0, kHowToPlaySheetWidth, kHowToPlaySheetHeight},
    {Texture::HUD_tutorial_keyboard_paper, 0, 0, kHowToPlaySheetWidth, kHowToPlaySheetHeight},
    {Texture::HUD_tutorial_multiplayer_paper, 0, 0, kHowToPlaySheetWidth, kHowToPlaySheetHeight},
    {Texture::HUD_mainmenu_areyousure, ItemX, 0, 1},
    {Texture::HUD_mainmenu_yes, ItemX, -0.2, 1},
    {Texture::HUD_mainmenu_no, ItemX, -0.4, 1},
    {Texture::HUD_mainmenu_back, BackMusicPlayerStartX, -0.2, 1},
    {Texture::HUD_mainmenu_system_settings, ItemX, 0.7, 1},
    {Texture::HUD_mainmenu_sound, 0.46, 0.5, 0.5},
    {Texture::HUD_mainmenu_music, 0.46, 0.4, 0.5},
    {Texture::HUD_mainmenu_brightness, ItemX, 0.3, 0.5},
    {Texture::HUD_mainmenu_fullscreen, ItemX, 0.2, 0.5},
    {Texture::HUD_mainmenu_vsync, 0.46, 0.1, 0.5},
    {Texture::HUD_mainmenu_game_settings, ItemX, -0.2, 1},
    {Texture::HUD_mainmenu_cheats, 0.47333333, -0.4, 0.5},
    {Texture::HUD_mainmenu_back, ItemX, -0.65, 0.75},
    {Texture::HUD_mainmenu_off, ValueX, 0.2, 0.5},
    {Texture::HUD_mainmenu_back, 0.85, -0.68, 0.65},
    {Texture::HUD_mainmenu_join, ItemX, 0.4, 1},
    {Texture::HUD_mainmenu_subtitles, ItemX, SubtitlesItemY, 0.5},
};

// The items each screen fades (the cursor is added where the screen has it).
const std::vector<MenuItem> BaseItems = {MenuItem::Play,    MenuItem::HowToPlay, MenuItem::MusicPlayer,
                                         MenuItem::Cutscenes, MenuItem::Credits, MenuItem::Options,
                                         MenuItem::Quit,    MenuItem::Cursor};
const std::vector<MenuItem> Page1Items = {MenuItem::Page1};
const std::vector<MenuItem> Page2Items = {MenuItem::Page2};
const std::vector<MenuItem> Page3Items = {MenuItem::Page3};
const std::vector<MenuItem> QuitItems = {MenuItem::Question, MenuItem::Yes, MenuItem::No, MenuItem::Cursor};
// The on/off mark is left out on purpose: its alpha depends on the selected option as well as on
// the fade, so ShowOptionValue sets it. The "CONTROLS" row is a text label rather than an item and
// is faded separately in ApplyScreenAlpha.
const std::vector<MenuItem> OptionsItems = {
    MenuItem::OptionsTitle, MenuItem::Sound,       MenuItem::Music,      MenuItem::Brightness,
    MenuItem::FullScreen,   MenuItem::VerticalSync, MenuItem::GameSettingsTitle, MenuItem::Subtitles, MenuItem::Cheats,
    MenuItem::BackOptions,  MenuItem::Cursor};
const std::vector<MenuItem> CutsceneItems = {MenuItem::BackCutscenes, MenuItem::Cursor};
const std::vector<MenuItem> MusicPlayerItems = {MenuItem::BackMusicPlayer, MenuItem::Cursor};
const std::vector<MenuItem> JoinItems = {MenuItem::JoinTitle};
const std::vector<MenuItem> ControlsItems = {};  // the page is all text labels
// Used for states without a screen of their own, such as Waiting. It is equal in content to
// ControlsItems, so telling the two apart takes their addresses.
const std::vector<MenuItem> NoItems = {};

const char* const NoticeText[3] = {
    "Quillfen! is a work of fiction made for fun.",
    "Characters, music and art are our own creations.",
    "Please play fair and share the joy.",
};
constexpr double NoticeX = -0.75;
constexpr double NoticeTopY = -0.78;
constexpr double NoticeLineStep = 0.05;
constexpr double NoticeGlyphSize = 0.035;

// True from StartMainMenuController until StopMainMenuController. StepMainMenu and the accessors
// at the end test it, because Menu keeps its memory after a stop while its objects are gone.
bool MenuRunning = false;
MainMenuController Menu;

// ---- Input -----------------------------------------------------------------

// The device on which one of the actions was pressed this frame: -1 the
// keyboard, 0..3 a controller slot, NoDevice none.
constexpr int NoDevice = -100;
// The keyboard is checked for the whole list of actions before any controller, so it wins when
// both are pressed in one frame. NoDevice is -100 rather than -1 because -1 already means the
// keyboard.
int DevicePressing(std::initializer_list<InputActions> actions) {
    for (InputActions action : actions) {
        if (MenuKeyPressed(action)) return KeyboardControllerIndex;
    }
    for (InputActions action : actions) {
        if (ControllerSlot* slot = ControllerPressing(action)) return slot->slotIndex;
    }
    return NoDevice;
}
bool UpPressed() { return DevicePressing({InputActions::Up1, InputActions::Up2}) != NoDevice; }
bool DownPressed() { return DevicePressing({InputActions::Down1, InputActions::Down2}) != NoDevice; }
bool LeftPressed() { return DevicePressing({InputActions::Left1, InputActions::Left2}) != NoDevice; }
bool RightPressed() { return DevicePressing({InputActions::Right1, InputActions::Right2}) != NoDevice; }
bool BackPressed() { return DevicePressing({InputActions::Back1}) != NoDevice; }
// Besides answering, this records the pressing device in Menu.confirmDevice, which later picks the
// how-to-play page and the bindings written on it. Without a press the last device stays recorded.
bool ConfirmPressed() {
    const int device = DevicePressing({InputActions::Jump1, InputActions::Jump2, InputActions::Selection1});
    if (device == NoDevice) return false;
    Menu.confirmDevice = device;
    return true;
}
bool AnyActionPressed() { return AnyKeyPressed() || AnyControllerPressed() != nullptr; }

// ---- Objects ---------------------------------------------------------------

GameObject* Item(MenuItem item) { return GetObject(Menu.items[static_cast<int>(item)]); }

// Menu sounds are played by the cursor object, so they depend on that item existing.
void PlayCursorSound(soundFX effect) { PlayObjectSoundEffect(Item(MenuItem::Cursor), effect); }
void PlayMoveSound() { PlayCursorSound(soundFX::Action_Cursor_Move); }
void PlaySelectSound() { PlayCursorSound(soundFX::Action_Cursor_Select); }

void SetItemAlpha(MenuItem item, float alpha) {
    if (GameObject* o = Item(item)) o->Color.a = alpha;
}

// Position and Moved are written together here and in PlaceCursor; keep that pair when adding code
// that shifts an item.
void MoveItem(MenuItem item, double x, double y) {
    if (GameObject* o = Item(item)) {
        o->Position = {x, y};
        o->Moved = true;
    }
}

void SetItemTexture(MenuItem item, Texture texture) {
    if (GameObject* o = Item(item)) {
        o->TextureSlot = texture;
        o->Moved = true;
    }
}

// The cursor is made last: within a layer, later objects are drawn on top.
void CreateItems() {
    // Running n from 1 to kMenuItemCount and taking the remainder visits entries 1, 2, 3 and so
    // on, and entry 0 at the very end. Entry 0 is the cursor, which is how it comes to be the last
    // object made.
    for (int n = 1; n <= kMenuItemCount; ++n) {
        const int i = n % kMenuItemCount;
        const ItemLayout& layout = ItemLayouts[i];
        GameObject* o = CreateObject(layout.texture, Layer::Hud2, 0, CollisionType::Rectangle, false, -1,
                                     CollisionLayer::Not_Specified, layout.x, layout.y, layout.scale,
                                     layout.scaleY != 0 ? layout.scaleY : layout.scale,
                                     1.0f, 1.0f, 1.0f, 0.0f, 0.0);
        if (o == nullptr) {
            // -1 marks an item without an object, the same value StartMainMenuController and
            // DestroyItems write. The setters test the looked-up object for null, so the menu goes
            // on without that item.
            Menu.items[i] = -1;
            continue;
        }
        o->Collidable = false;
        o->Ghost = true;
        Menu.items[i] = o->Id;
    }
}

void DestroyItems() {
    for (int& id : Menu.items) {
        DestroyObject(GetObject(id));
        id = -1;
    }
}

// Replaces a label as well as making one: a label already made is destroyed first, so callers such
// as ShowAddress can call it after each change of text. The flag records that the label exists and
// must be passed along with its own label each time.
void MakeLabel(TextLabel& label, bool& made, const std::string& text, Vec2d position, double glyph,
               Color4f color) {
    if (made) DestroyTextLabel(&label);
    CreateTextLabel(&label, text, Layer::Hud2, 0.0f, position, {glyph, glyph}, color, 0.0f);
    made = true;
}

// May be called whether or not the label exists, which lets StopMainMenuController run through the
// labels without knowing which screen was open.
void DestroyLabel(TextLabel& label, bool& made) {
    if (made) DestroyTextLabel(&label);
    made = false;
}

// Changes the alpha alone and keeps the label's red, green and blue, so a tint such as the one on
// the track line lasts through a fade.
void SetLabelAlpha(TextLabel& label, float alpha) {
    Color4f color = label.color;
    color.a = alpha;
    SetTextLabelColor(&label, color);
}

// ---- Options values --------------------------------------------------------

// Whole part of a shown value; the small margin keeps 2.0 from showing 9
// after steps of 0.2 that land a hair below it.
int WholePart(double value) { return static_cast<int>(std::floor(value + 1e-4)); }

struct OptionRow {
    int selection;
    MenuItem item;
    bool isToggle;
};
// Holds the options that show a value. Back and Controls have no row, and ShowOptionValue takes
// the missing row as the sign to hide both the number and the mark.
const OptionRow OptionRows[] = {
    {MenuSelection::Sound, MenuItem::Sound, false},
    {MenuSelection::Music, MenuItem::Music, false},
    {MenuSelection::Brightness, MenuItem::Brightness, false},
    {MenuSelection::FullScreen, MenuItem::FullScreen, true},
    {MenuSelection::VerticalSync, MenuItem::VerticalSync, true},
    {MenuSelection::Subtitles, MenuItem::Subtitles, true},
    {MenuSelection::Cheats, MenuItem::Cheats, true},
};

// Gives null for a selection without a value. CursorPlaceOf uses the result unchecked for
// selections from Sound to Cheats, so a selection added inside that range needs a row in
// OptionRows.
const OptionRow* OptionRowOf(int selection) {
    for (const OptionRow& row : OptionRows)
        if (row.selection == selection) return &row;
    return nullptr;
}

// Turns the stored setting into the number on screen: volumes are stored as 0 to 100 and
// brightness as 0 to 2, but they are shown as 0 to 10 for sound and brightness and 0 to 11 for
// music.
std::string ShownValueOf(int selection) {
    switch (selection) {
        case MenuSelection::Sound: return std::to_string(SoundVolumeShown(GameSettings.soundVolume));
        case MenuSelection::Music: return std::to_string(MusicVolumeShown(GameSettings.musicVolume));
        case MenuSelection::Brightness: return std::to_string(BrightnessShown(GameSettings.brightness));
        default: return "";
    }
}

bool ToggleValueOf(int selection) {
    switch (selection) {
        case MenuSelection::FullScreen: return GameSettings.fullscreen;
        case MenuSelection::VerticalSync: return GameSettings.vsync;
        case MenuSelection::Cheats: return GameSettings.cheats;
        case MenuSelection::Subtitles: return GameSettings.subtitles;
        default: return false;
    }
}

// Reads the layout table, not the live object, so an item shifted by MoveItem still reports its
// starting height here.
double ItemY(MenuItem item) { return ItemLayouts[static_cast<int>(item)].y; }

// Puts the number or the on/off mark beside the selected option and hides the other.
void ShowOptionValue() {
    const OptionRow* row = OptionRowOf(Menu.selection);
    const bool toggle = row != nullptr && row->isToggle;
    const bool number = row != nullptr && !row->isToggle;
    // The number label exists during the resting Options state alone, while this function also
    // runs during the fades through ApplyScreenAlpha; hence the test.
    if (Menu.valueLabelMade) {
        if (number) {
            SetTextLabelText(&Menu.valueLabel, ShownValueOf(Menu.selection));
            SetTextLabelPosition(&Menu.valueLabel, {ValueX, ItemY(row->item)});
        }
        // An option without a number gets alpha 0 instead of losing its label, so the label can be
        // reused when the selection moves on to a numeric row.
        SetLabelAlpha(Menu.valueLabel, number ? Menu.screenAlpha : 0.0f);
    }
    if (toggle) {
        SetItemTexture(MenuItem::OnOffMark, ToggleValueOf(Menu.selection) ? Texture::HUD_mainmenu_on
                                                                             : Texture::HUD_mainmenu_off);
        MoveItem(MenuItem::OnOffMark, ValueX, ItemY(row->item));
    }
    SetItemAlpha(MenuItem::OnOffMark, toggle ? Menu.screenAlpha : 0.0f);
}

// ---- Cursor ----------------------------------------------------------------

bool OnOptionsScreen() {
    // The two fading states count as well, so the cursor keeps its smaller size for as long as any
    // part of the options screen is visible.
    return CurrentMenuState(Menu) == MainMenuState::EnteringOptions || CurrentMenuState(Menu) == MainMenuState::Options ||
           CurrentMenuState(Menu) == MainMenuState::LeavingOptions;
}

struct CursorPlace {
    double x, y;  // y is the item's; the cursor sits its scale x 0.1 lower
    bool known;
};

CursorPlace CursorPlaceOf(int selection) {
    using namespace MenuSelection;
    // The selection is added straight to MenuItem::Play, so Play must be selection 0 and the base
    // entries must follow in the same order in both enumerations. Selection 2, for example, reads
    // the layout two rows below Play: the music player at y 0.1.
    if (selection >= Play && selection <= Quit) {
        return {BaseCursorX, ItemY(static_cast<MenuItem>(static_cast<int>(MenuItem::Play) + selection)), true};
    }
    if (selection >= Sound && selection <= Cheats) return {OptionsCursorX, ItemY(OptionRowOf(selection)->item), true};
    switch (selection) {
        case TrackLine: return {BaseCursorX, TrackLineY, true};
        case BackOptions: return {OptionsCursorX, ItemY(MenuItem::BackOptions), true};
        case Controls: return {OptionsCursorX, ControlsItemY, true};
        case Subtitles: return {OptionsCursorX, SubtitlesItemY, true};
        // The height is written out because EnteringMusicPlayerEnter moves this back item to -0.3,
        // while ItemY would still give the -0.2 of the layout table. The two numbers have to
        // change together.
        case BackMusicPlayer: return {MusicBackCursorX, -0.3, true};
        case BackCutscenes: return {0.35, ItemY(MenuItem::BackCutscenes), true};
        case Yes: return {BaseCursorX, ItemY(MenuItem::Yes), true};
        case No: return {BaseCursorX, ItemY(MenuItem::No), true};
        default: return {0, 0, false};
    }
}

void PlaceCursor() {
    GameObject* cursor = Item(MenuItem::Cursor);
    if (cursor == nullptr) return;
    // In the cutscene list the cursor stays put and the entries are laid out around it. Its y of
    // -0.05 is the list centre at 0 less the usual drop of 0.5 x 0.1.
    if (Menu.selection == MenuSelection::CutsceneList) {
        cursor->Position = {0.15, -0.05};
        cursor->Rotation = 0.0;
        cursor->Scale = {CursorScale, CursorScale};
        cursor->Moved = true;
        return;
    }
    const CursorPlace place = CursorPlaceOf(Menu.selection);
    if (!place.known) {
        // An unplaced selection is reported and the cursor stays where it was; a new selection
        // needs a place in CursorPlaceOf.
        ReportErrorOnceFor(static_cast<int>(Menu.selection), "Did not account for this selection state.", kModule, 697);
        return;
    }
    const double scale = OnOptionsScreen() ? OptionsCursorScale : CursorScale;
    cursor->Scale = {scale, scale};
    // The drop follows the cursor's size. Play at 0.4 with scale 0.5 gives 0.35, the cursor's
    // starting height in ItemLayouts; on the options screen the scale of 0.25 drops it by 0.025.
    cursor->Position = {place.x, place.y - scale * 0.1};
    cursor->Moved = true;
    if (Menu.selection == MenuSelection::BackMusicPlayer) cursor->Color.a = Menu.screenAlpha;
}

// Sets the selection and moves the cursor silently, for changes that come with a change of screen.
// MoveSelection is the one to use when the player moves the cursor, as it adds the sound.
void Select(int selection) {
    Menu.selection = selection;
    PlaceCursor();
}

void MoveSelection(int selection) {
    Select(selection);
    PlayMoveSound();
}

// ---- Screens and fades -----------------------------------------------------

const std::vector<MenuItem>& ScreenItems(MainMenuState state) {
    using S = MainMenuState;
    // The entering, resting and leaving states of a screen share one list, so that what fades in
    // also fades out. FadingToNewGame keeps the base list, since the base screen stays visible
    // during the spin.
    switch (state) {
        case S::EnteringBase: case S::Base: case S::LeavingBase: case S::FadingToNewGame: return BaseItems;
        case S::EnteringNote1: case S::Note1: case S::LeavingNote1: return Page1Items;
        case S::EnteringNote2: case S::Note2: case S::LeavingNote2: return Page2Items;
        case S::EnteringNote3: case S::Note3: case S::LeavingNote3: return Page3Items;
        case S::EnteringQuitConfirmation: case S::QuitConfirmation: case S::LeavingQuitConfirmation:
            return QuitItems;
        case S::EnteringOptions: case S::Options: case S::LeavingOptions: return OptionsItems;
        case S::EnteringCutscenes: case S::Cutscenes: case S::LeavingCutscenes: return CutsceneItems;
        case S::EnteringMusicPlayer: case S::MusicPlayer: case S::LeavingMusicPlayer: return MusicPlayerItems;
        case S::EnteringJoin: case S::Join: case S::LeavingJoin: return JoinItems;
        case S::EnteringControls: case S::Controls: case S::LeavingControls: return ControlsItems;
        default: return NoItems;
    }
}

// Declared early because ApplyScreenAlpha uses it, while its body stands with the rest of the
// cutscene list.
void DrawCutsceneList();

// Gives the screen's objects and labels the screen alpha.
void ApplyScreenAlpha() {
    const float a = Menu.screenAlpha;
    for (MenuItem item : ScreenItems(CurrentMenuState(Menu))) SetItemAlpha(item, a);
    if (ScreenItems(CurrentMenuState(Menu)) == BaseItems && Menu.noticeMade) {
        for (TextLabel& line : Menu.noticeLines) SetLabelAlpha(line, a);
    }
    if (ScreenItems(CurrentMenuState(Menu)) == OptionsItems) {
        ShowOptionValue();
        if (Menu.controlsLabelMade) SetLabelAlpha(Menu.controlsLabel, a);
    }
    // Compared by address: ControlsItems and NoItems are both empty, so a comparison by content
    // would also take Waiting for the controls page.
    if (&ScreenItems(CurrentMenuState(Menu)) == &ControlsItems) SetControlsPageAlpha(Menu.controls, a);
    const std::vector<MenuItem>& items = ScreenItems(CurrentMenuState(Menu));
    if (&items == &Page1Items || &items == &Page2Items || &items == &Page3Items) {
        SetHowToPlaySheetAlpha(Menu.howToPlay, a);
    }
    // The list needs more than a plain alpha, because each entry also fades with its distance from
    // the centre; DrawCutsceneList multiplies the two.
    if (ScreenItems(CurrentMenuState(Menu)) == CutsceneItems) DrawCutsceneList();
    if (ScreenItems(CurrentMenuState(Menu)) == MusicPlayerItems && Menu.trackLabelMade) SetLabelAlpha(Menu.trackLabel, a);
    const bool joinScreen = ScreenItems(CurrentMenuState(Menu)) == JoinItems;
    if (joinScreen && Menu.addressLabelMade) SetLabelAlpha(Menu.addressLabel, a);
    // One status label serves two screens: the network notice above the base menu and the hint or
    // result line of the join screen.
    if ((joinScreen || ScreenItems(CurrentMenuState(Menu)) == BaseItems) && Menu.statusLabelMade) SetLabelAlpha(Menu.statusLabel, a);
}

void SetScreenAlpha(float alpha) {
    Menu.screenAlpha = alpha;
    ApplyScreenAlpha();
}

// The screen state an entering state leads to follows it in the enumeration.
MainMenuState ScreenAfterEntering(MainMenuState entering) {
    return static_cast<MainMenuState>(EnumValue(entering) + 1);
}

// Only asks for the change by filling nextState. FadeIn and FadeOut still set their last alpha
// after calling this, and that alpha is meant for the screen of the state being finished.
void GoTo(MainMenuState state) { Menu.machine.nextState = EnumValue(state); }

// The leaving state must be one whose update is FadeOut, because that is what reads afterLeaving
// once the screen has gone dark.
void Leave(MainMenuState leaving, MainMenuState afterwards) {
    Menu.afterLeaving = afterwards;
    GoTo(leaving);
}

// At 5 units per second a fade from 0 takes about 0.2 seconds. The alpha has to pass 1 before the
// state moves on: 0.98 with a frame of 0.016 s gives 1.06, which is cut to 1 and ends the fade.
void FadeIn() {
    float a = Menu.screenAlpha + FadeRate * FrameDelta;
    if (a > 1.0f) {
        a = 1.0f;
        GoTo(ScreenAfterEntering(CurrentMenuState(Menu)));
    }
    SetScreenAlpha(a);
}

// The mirror of FadeIn: the alpha must fall below 0, is cut to 0, and then the state stored by
// Leave is requested. Landing on exactly 0 costs one more frame.
void FadeOut() {
    float a = Menu.screenAlpha - FadeRate * FrameDelta;
    if (a < 0.0f) {
        a = 0.0f;
        GoTo(Menu.afterLeaving);
    }
    SetScreenAlpha(a);
}

void EnterTransparent() { SetScreenAlpha(0.0f); }
// Starts a leaving state from full alpha. The leaving states without an enter handler rely on
// FadeIn having left the alpha at 1.
void EnterOpaque() { SetScreenAlpha(1.0f); }

// ---- Notice ----------------------------------------------------------------

void MakeNotice() {
    // The base screen is entered again after each other screen, but the notice lives until
    // StopMainMenuController. Creating it again would overwrite labels that still own their
    // letters.
    if (Menu.noticeMade) return;
    for (int i = 0; i < 3; ++i) {
        // The lines run downwards at y -0.78, -0.83 and -0.88. They start with alpha 0 and come in
        // with the base screen through ApplyScreenAlpha.
        CreateTextLabel(&Menu.noticeLines[i], NoticeText[i], Layer::Hud2, 0.0f,
                        {NoticeX, NoticeTopY - NoticeLineStep * i}, {NoticeGlyphSize, NoticeGlyphSize},
                        {1, 1, 1, 0}, 0.0f);
    }
    Menu.noticeMade = true;
}

// ---- States ----------------------------------------------------------------


void WaitingEnter() { Menu.waitTimer = 0.0f; }
// Takes no input while it counts, so key presses during the title scene do not bring the menu in
// sooner.
void WaitingUpdate() {
    Menu.waitTimer += FrameDelta;
    if (Menu.waitTimer > WaitSeconds) GoTo(MainMenuState::EnteringBase);
}

void PlayInvalidSound() { PlayCursorSound(soundFX::Action_MainMenu_Invalid); }

// Play, host and join are three textures on one and the same item, so PlayModeTextures must follow
// the order of the PlayMode values.
void ShowPlayMode() { SetItemTexture(MenuItem::Play, PlayModeTextures[Menu.playMode]); }

// How the last network game ended, once, above the menu.
void ShowNetworkNotice() {
    const std::string notice = TakeNetworkNotice();
    if (notice.empty()) return;
    MakeLabel(Menu.statusLabel, Menu.statusLabelMade, notice, {0.0, NetworkNoticeY}, StatusGlyphSize * 1.4,
              {1.0f, 0.55f, 0.45f, 0.0f});
}

void EnteringBaseEnter() {
    ShowNetworkNotice();
    // The mode is worked out afresh on each return: Host while a hosting session is still running,
    // otherwise Local. A choice of Join is therefore not remembered.
    Menu.playMode = CurrentNetRole() == NetRole::Host ? PlayMode::Host : PlayMode::Local;
    ShowPlayMode();
    MakeNotice();
    // Needed even with an unchanged selection: the cursor may still have the small size of the
    // options screen, and it gets its base size and place back here.
    PlaceCursor();
    EnterTransparent();
}

// Local play ends any hosting; hosting opens the port first (a port in use
// leaves the menu where it is); joining leads to the address entry.
void ConfirmPlay() {
    switch (Menu.playMode) {
        case PlayMode::Host:
            // A session that is already hosting goes straight on, so the port is not opened a
            // second time. The return on failure skips GoTo and leaves the player on the base
            // screen to choose again.
            if (CurrentNetRole() != NetRole::Host && !StartHosting(MenuNetworkPort)) {
                PlayInvalidSound();
                return;
            }
            GoTo(MainMenuState::FadingToNewGame);
            break;
        case PlayMode::Join:
            Leave(MainMenuState::LeavingBase, MainMenuState::EnteringJoin);
            break;
        default:
            if (CurrentNetRole() != NetRole::None) StopNetworkPlay();
            GoTo(MainMenuState::FadingToNewGame);
            break;
    }
}

void ConfirmOnBase() {
    using namespace MenuSelection;
    switch (Menu.selection) {
        case Play:
            ConfirmPlay();
            break;
        case HowToPlay:
            // The first page depends on the device that confirmed: the keyboard gets page 2, a
            // controller page 1. Both go on to page 3, so each player sees the page for one device
            // and then the moves.
            Leave(MainMenuState::LeavingBase, Menu.confirmDevice == KeyboardControllerIndex
                                                  ? MainMenuState::EnteringNote2
                                                  : MainMenuState::EnteringNote1);
            break;
        case MusicPlayer:
            // The next screen's selection is set before the fade starts, so the cursor jumps to
            // its new place at once and fades out there.
            Select(TrackLine);
            Leave(MainMenuState::LeavingBase, MainMenuState::EnteringMusicPlayer);
            break;
        case Cutscenes:
            Select(CutsceneList);
            Leave(MainMenuState::LeavingBase, MainMenuState::EnteringCutscenes);
            break;
        case Credits:
            CurrentLevelName = "Credits";
            LevelToLoad = "Credits";
            RequestGameState(GameState::Game, StateFadeSeconds);
            break;
        case Options:
            Select(Sound);
            Leave(MainMenuState::LeavingBase, MainMenuState::EnteringOptions);
            break;
        case Quit:
            // The question opens on No, so pressing confirm twice in a row returns to the menu
            // instead of quitting.
            Select(No);
            Leave(MainMenuState::LeavingBase, MainMenuState::EnteringQuitConfirmation);
            break;
        default:
            ReportErrorOnceFor(static_cast<int>(Menu.selection), "Did not account for this selection state.", kModule, 697);
            break;
    }
}

void BaseUpdate() {
    using namespace MenuSelection;
    if (Menu.selection == Play && (LeftPressed() || RightPressed())) {
        // Going left adds Count - 1 instead of subtracting 1, which keeps the remainder from
        // turning negative: with three modes, left from mode 0 gives (0 + 2) % 3 = 2. Right wins
        // if both directions are pressed in one frame.
        Menu.playMode = (Menu.playMode + (RightPressed() ? 1 : PlayMode::Count - 1)) % PlayMode::Count;
        ShowPlayMode();
        PlayMoveSound();
    } else if (DownPressed()) {
        // Down from Quit wraps round to Play, and up from Play wraps round to Quit.
        MoveSelection(Menu.selection >= Quit ? Play : Menu.selection + 1);
    } else if (UpPressed()) {
        MoveSelection(Menu.selection <= Play ? Quit : Menu.selection - 1);
    } else if (ConfirmPressed()) {
        PlaySelectSound();
        ConfirmOnBase();
    }
}

// A how-to-play page is written when it comes in: the keys and buttons of
// the bindings as they are now, for the device that asked.
void EnteringNoteEnter() {
    const MainMenuState state = CurrentMenuState(Menu);
    const HowToPlayPage page = state == MainMenuState::EnteringNote1   ? HowToPlayPage::Controller
                               : state == MainMenuState::EnteringNote2 ? HowToPlayPage::Keyboard
                                                                       : HowToPlayPage::Moves;
    // The page is drawn for confirmDevice, which was stored by the confirm that opened the first
    // page. NoteUpdate turns pages on any key or button without calling ConfirmPressed, so the
    // device stays the same through both pages.
    WriteHowToPlaySheet(Menu.howToPlay, page, Menu.confirmDevice, Layer::Hud2);
    EnterTransparent();
}

// The three pages share one sheet in Menu.howToPlay, so the writing goes as soon as a page has
// faded out. If the menu stops in the middle of a page, StopMainMenuController clears it instead.
void LeavingNoteExit() { ClearHowToPlaySheet(Menu.howToPlay); }

void NoteUpdate() {
    if (!AnyActionPressed()) return;
    switch (CurrentMenuState(Menu)) {
        case MainMenuState::Note1: Leave(MainMenuState::LeavingNote1, MainMenuState::EnteringNote3); break;
        case MainMenuState::Note2: Leave(MainMenuState::LeavingNote2, MainMenuState::EnteringNote3); break;
        default: Leave(MainMenuState::LeavingNote3, MainMenuState::EnteringBase); break;
    }
}

// With two answers, up and down do the same thing. Yes asks for the quit without leaving the
// screen, so the question stays visible during the game-state fade; No puts the selection back on
// Quit before returning.
void QuitConfirmationUpdate() {
    using namespace MenuSelection;
    if (UpPressed() || DownPressed()) {
        MoveSelection(Menu.selection == Yes ? No : Yes);
    } else if (ConfirmPressed()) {
        PlaySelectSound();
        if (Menu.selection == Yes) {
            RequestGameState(GameState::Quit, StateFadeSeconds);
        } else {
            Select(Quit);
            Leave(MainMenuState::LeavingQuitConfirmation, MainMenuState::EnteringBase);
        }
    }
}

// Turns the Play item and the cursor into their starting pictures. This state has no exit handler
// to undo it; the next StartMainMenuController makes the items anew with their layout textures.
void FadingToNewGameEnter() {
    Menu.waitTimer = 0.0f;
    Menu.spinTimer = 0.0f;
    Menu.levelSelectRequested = false;
    SetItemTexture(MenuItem::Play, Texture::HUD_mainmenu_rockandroll);
    SetItemTexture(MenuItem::Cursor, Texture::HUD_cursor_letsrock);
    if (GameObject* cursor = Item(MenuItem::Cursor)) cursor->Rotation = SpinStartRotation;
}

void FadingToNewGameUpdate() {
    Menu.waitTimer += FrameDelta;
    // The flag makes this a single request. The timer stays above the limit on the following
    // frames, which would otherwise repeat the request on each of them.
    if (Menu.waitTimer > LevelSelectAfter && !Menu.levelSelectRequested) {
        Menu.levelSelectRequested = true;
        RequestGameState(GameState::LevelSelect, StateFadeSeconds);
    }
    Menu.spinTimer += FrameDelta;
    if (Menu.spinTimer > SpinPeriod) Menu.spinTimer = 0.0f;
    const double s = Menu.spinTimer;
    const double pi = M_PI;
    // A swing of half a turn out and back. The first half runs from -2.5 pi to -1.5 pi, the second
    // from 0.5 pi to -0.5 pi. The ends differ by whole turns (-1.5 pi looks like 0.5 pi, -0.5 pi
    // like -2.5 pi), so no jump shows at the middle or when the timer restarts.
    const double rotation = s > SpinHalf ? SpinStartRotation - s / SpinHalf * pi
                                         : (s - SpinHalf) / SpinHalf * pi - SpinStartRotation;
    if (GameObject* cursor = Item(MenuItem::Cursor)) {
        cursor->Rotation = rotation;
        cursor->Moved = true;
    }
}

// ---- Join screen -----------------------------------------------------------

void ShowAddress() {
    // The label is rebuilt after each edit and takes the current screen alpha, so one function
    // serves both the entering state, where it starts invisible, and the resting state, where it
    // must show at once.
    MakeLabel(Menu.addressLabel, Menu.addressLabelMade, AddressEntryText(Menu.address, true), {ItemX, AddressY},
              AddressGlyphSize, {1, 1, 1, Menu.screenAlpha});
}

void ShowJoinStatus(const std::string& text) {
    MakeLabel(Menu.statusLabel, Menu.statusLabelMade, text, {ItemX, StatusY}, StatusGlyphSize,
              {1, 1, 1, Menu.screenAlpha});
}

// The alpha is set to 0 first because both labels copy Menu.screenAlpha when they are made.
void EnteringJoinEnter() {
    EnterTransparent();
    ShowAddress();
    ShowJoinStatus(JoinHint);
}

// The order of the checks matters: news from the network first, then typing, then Back, then the
// digit controls. Each of the first three returns, so one key press has one effect.
void JoinUpdate() {
    const std::string notice = TakeNetworkNotice();
    if (!notice.empty()) {  // refused or unreachable: the address can be changed and tried again
        StopNetworkPlay();
        ShowJoinStatus(notice);
        PlayInvalidSound();
        return;
    }
    const bool joining = CurrentNetRole() == NetRole::Receiver;
    // A name typed on the keyboard (Backspace takes a letter off before it leaves).
    if (!joining && TypeHostName(Menu.address, KeyboardInput.lastPressed)) {
        ShowAddress();
        PlayMoveSound();
        return;
    }
    if (BackPressed()) {
        // Back during an attempt gives the attempt up as well as leaving, so no connection is left
        // trying behind the base menu.
        if (joining) StopNetworkPlay();
        PlaySelectSound();
        Leave(MainMenuState::LeavingJoin, MainMenuState::EnteringBase);
        return;
    }
    // While an attempt is running the address cannot be edited or confirmed again; Back and a
    // notice are handled above this line.
    if (joining) return;  // waiting for the host's welcome
    if (UpPressed() || DownPressed()) {
        StepAddressDigit(Menu.address, UpPressed() ? 1 : -1);
        ShowAddress();
        PlayMoveSound();
    } else if (LeftPressed() || RightPressed()) {
        MoveAddressCursor(Menu.address, RightPressed() ? 1 : -1);
        ShowAddress();
        PlayMoveSound();
    } else if (ConfirmPressed()) {
        std::string address;
        std::uint16_t port = 0;
        // AddressOfEntry fills address and port, and StartJoining runs only if that worked. A
        // failure of either gives the same message and leaves the entry open for another try.
        if (AddressOfEntry(Menu.address, address, port) && StartJoining(address, port)) {
            ShowJoinStatus("JOINING " + address + ":" + std::to_string(port) + " ...");
            PlaySelectSound();
        } else {
            ShowJoinStatus("THAT ADDRESS OR NAME CANNOT BE USED");
            PlayInvalidSound();
        }
    }
}

// The status label must go here: the base screen also fades in a status label that exists, so the
// join hint would otherwise reappear above the main menu.
void LeavingJoinExit() {
    DestroyLabel(Menu.addressLabel, Menu.addressLabelMade);
    DestroyLabel(Menu.statusLabel, Menu.statusLabelMade);
}

void EnteringOptionsEnter() {
    // ConfirmOnBase already selected Sound, but still in the Base state and so with the large
    // cursor. Selecting it again in this state gives the cursor its options size, and it also
    // resets the selection after a visit to the controls page.
    Select(MenuSelection::Sound);
    MakeLabel(Menu.controlsLabel, Menu.controlsLabelMade, "CONTROLS", {ItemX, ControlsItemY}, GlyphSize,
              {1, 1, 1, 0});
    EnterTransparent();
}

// The number label is made once the screen is fully in, hence the opaque white. It starts beside
// Sound, the selection EnteringOptionsEnter has set.
void OptionsEnter() {
    MakeLabel(Menu.valueLabel, Menu.valueLabelMade, ShownValueOf(MenuSelection::Sound),
              {ValueX, ItemY(MenuItem::Sound)}, GlyphSize, White);
    ShowOptionValue();
}

void OptionsExit() { DestroyLabel(Menu.valueLabel, Menu.valueLabelMade); }

// The stored 0 to 100 becomes a factor of 0 to 1. Both channel fields are set along with the
// instance that is playing, so the change is heard at once and the channel agrees with it; an
// instance id of 0 is passed over.
void ApplyMusicVolume() {
    SoundComponent* channel = MusicChannel();
    if (channel == nullptr) return;
    const float volume = static_cast<float>(GameSettings.musicVolume / 100.0);
    channel->baseVolume = volume;
    channel->volume = volume;
    if (channel->instance.id != 0) AudioInstanceSetVolume(channel->instance, volume);
}

// Right or Confirm raise (up true), Left or Back lower the selected option.
void ChangeOption(bool up) {
    using namespace MenuSelection;
    // Back and Controls return early, since they have no value to redraw. For them and for the
    // on/off options the direction does not matter: left and right have the same effect.
    switch (Menu.selection) {
        case BackOptions:
            PlaySelectSound();
            Leave(MainMenuState::LeavingOptions, MainMenuState::EnteringBase);
            return;
        case Controls:
            Leave(MainMenuState::LeavingOptions, MainMenuState::EnteringControls);
            return;
        case Sound:
            GameSettings.soundVolume = up ? RaiseSoundVolume(GameSettings.soundVolume)
                                          : LowerSoundVolume(GameSettings.soundVolume);
            break;
        case Music:
            GameSettings.musicVolume = up ? RaiseMusicVolume(GameSettings.musicVolume)
                                          : LowerMusicVolume(GameSettings.musicVolume);
            ApplyMusicVolume();
            break;
        case Brightness:
            SetBrightness(up ? RaiseBrightness(GameSettings.brightness) : LowerBrightness(GameSettings.brightness));
            break;
        case FullScreen:
            SetFullscreen(!GameSettings.fullscreen);
            break;
        case VerticalSync:
            SetVSync(!GameSettings.vsync);
            break;
        case Cheats:
            GameSettings.cheats = !GameSettings.cheats;
            break;
        case Subtitles:
            GameSettings.subtitles = !GameSettings.subtitles;
            break;
        default:
            ReportErrorOnceFor(static_cast<int>(Menu.selection), "Did not account for this selection state.", kModule, 697);
            return;
    }
    // After the change, so a new sound volume is heard at once.
    PlaySelectSound();
    ShowOptionValue();
}

// The order on screen is Sound, Music, Brightness, FullScreen, VerticalSync, Subtitles, Cheats,
// Controls, Back, then Sound again. Stepping by one is relied on from Sound to VerticalSync alone;
// the neighbours after that are named one by one, so a new row must be entered in both the up and
// the down chain.
void OptionsUpdate() {
    using namespace MenuSelection;
    if (UpPressed()) {
        MoveSelection(Menu.selection == BackOptions ? Controls
                      : Menu.selection == Controls   ? Cheats
                      : Menu.selection == Cheats     ? Subtitles
                      : Menu.selection == Subtitles  ? VerticalSync
                      : Menu.selection == Sound      ? BackOptions
                                                     : Menu.selection - 1);
        ShowOptionValue();
    } else if (DownPressed()) {
        MoveSelection(Menu.selection == BackOptions ? Sound
                      : Menu.selection == VerticalSync ? Subtitles
                      : Menu.selection == Subtitles  ? Cheats
                      : Menu.selection == Cheats     ? Controls
                      : Menu.selection == Controls   ? BackOptions
                                                     : Menu.selection + 1);
        ShowOptionValue();
    } else if (RightPressed() || ConfirmPressed()) {
        ChangeOption(true);
    } else if (LeftPressed() || BackPressed()) {
        ChangeOption(false);
    }
}

// Hides the mark directly because it is not in the screen's item list. This also runs on the way
// to the controls page, where the Options selection goes unused; EnteringOptionsEnter selects
// Sound on the way back.
void LeavingOptionsExit() {
    SetItemAlpha(MenuItem::OnOffMark, 0.0f);
    DestroyLabel(Menu.controlsLabel, Menu.controlsLabelMade);
    Select(MenuSelection::Options);
}

// ---- Controls page ---------------------------------------------------------

void EnteringControlsEnter() {
    OpenControlsPage(Menu.controls);
    EnterTransparent();
}

// The page works out what the input means and reports an outcome; this side adds the sounds and
// the change of state. Leaving leads back to the options, not to the base menu.
void ControlsUpdate() {
    const ControlsPageInput input{UpPressed(), DownPressed(), LeftPressed(), RightPressed(), ConfirmPressed(),
                                  BackPressed()};
    switch (UpdateControlsPage(Menu.controls, input, FrameDelta)) {
        case ControlsPageOutcome::Nothing: break;
        case ControlsPageOutcome::Moved: PlayMoveSound(); break;
        case ControlsPageOutcome::Changed: PlaySelectSound(); break;
        case ControlsPageOutcome::Refused: PlayInvalidSound(); break;
        case ControlsPageOutcome::Leave:
            PlaySelectSound();
            Leave(MainMenuState::LeavingControls, MainMenuState::EnteringOptions);
            break;
    }
}

void LeavingControlsExit() { CloseControlsPage(Menu.controls); }

// ---- Cutscene list ---------------------------------------------------------

bool CutsceneUnlocked(int entry) { return GameSettings.cheats || AnySlotHasFlag(entry); }

// Expects the labels of an earlier visit to be destroyed already, as LeavingCutscenesExit does,
// since clear alone does not do it. The vector gets its full size first, so no label is moved
// after it has been made. The locked colour is decided here, once per visit.
void BuildCutsceneList() {
    Menu.cutsceneLabels.clear();
    const std::vector<std::string>& names = CutsceneNames();
    Menu.cutsceneLabels.resize(names.size());
    for (size_t k = 0; k < names.size(); ++k) {
        const Color4f colour = CutsceneUnlocked(static_cast<int>(k)) ? White : LockedColor;
        CreateTextLabel(&Menu.cutsceneLabels[k], names[k], Layer::Hud2, 0.0f, {ListX, ListY}, {GlyphSize, GlyphSize},
                        {colour.r, colour.g, colour.b, 0.0f}, 0.0f);
    }
}

void DestroyCutsceneList() {
    for (TextLabel& label : Menu.cutsceneLabels) DestroyTextLabel(&label);
    Menu.cutsceneLabels.clear();
}

// Places entries by their distance from the centre, 0.1 apart and downwards: with index 0, entry 1
// has offset 0.1 and y -0.1. The alpha falls by twice the offset, so that entry has 0.8 and one
// five places away has 0. A scroll blends the old and new offsets: halfway from entry 0 to 1,
// entry 1 stands at offset 0.05.
void DrawCutsceneList() {
    const bool scrolling = Menu.cutsceneTarget != Menu.cutsceneIndex;
    if (scrolling) Menu.scrollTimer = std::min(Menu.scrollTimer + FrameDelta, ScrollSeconds);
    const double progress = scrolling ? Menu.scrollTimer / ScrollSeconds : 0.0;
    for (size_t k = 0; k < Menu.cutsceneLabels.size(); ++k) {
        const double from = (static_cast<int>(k) - Menu.cutsceneIndex) * ListEntrySpacing;
        const double to = (static_cast<int>(k) - Menu.cutsceneTarget) * ListEntrySpacing;
        const double offset = from + (to - from) * progress;
        TextLabel& label = Menu.cutsceneLabels[k];
        SetTextLabelPosition(&label, {ListX, ListY - offset});
        const float alpha = static_cast<float>(std::max(0.0, 1.0 - std::fabs(2.0 * offset))) * Menu.screenAlpha;
        SetLabelAlpha(label, alpha);
    }
    // The index catches up in the call that drew the entries at their final places. The next call
    // starts from the same offsets with progress 0, so nothing jumps.
    if (scrolling && Menu.scrollTimer >= ScrollSeconds) {
        Menu.cutsceneIndex = Menu.cutsceneTarget;
        Menu.scrollTimer = 0.0f;
    }
}

void EnteringCutscenesEnter() {
    Menu.cutsceneIndex = Menu.cutsceneTarget = 0;
    Menu.scrollTimer = 0.0f;
    BuildCutsceneList();
    Select(MenuSelection::CutsceneList);
    EnterTransparent();
}

void CutscenesUpdate() {
    using namespace MenuSelection;
    const int count = static_cast<int>(CutsceneNames().size());
    const bool scrollDone = Menu.cutsceneTarget == Menu.cutsceneIndex;
    if (Menu.selection == CutsceneList) {
        const bool up = UpPressed(), down = !up && DownPressed();
        if ((up || down) && scrollDone) {
            const int target = Menu.cutsceneTarget + (up ? -1 : 1);
            // A step past either end moves on to the back item and cancels the scroll target. With
            // a single cutscene both directions do this, as -1 and 1 both lie outside 0 to 0.
            if (target < 0 || target >= count) {
                Menu.cutsceneTarget = Menu.cutsceneIndex;
                MoveSelection(BackCutscenes);
            } else {
                Menu.cutsceneTarget = target;
                PlayMoveSound();
            }
        } else if (ConfirmPressed()) {
            PlaySelectSound();
            if (CutsceneUnlocked(Menu.cutsceneIndex)) {
                // The request notes the menu as the level being left, so the
                // story comes back here when it ends.
                RequestGameState(GameState::Cutscene, StateFadeSeconds);
                // Must come after the request, which would otherwise note the cutscene as the
                // level being left.
                CurrentLevelName = CutsceneNames()[Menu.cutsceneIndex];
                // Leaves input off while the game-state fade runs: the fade of 1.25 seconds is
                // shorter than the 4 seconds Waiting takes to bring the menu back. It skips
                // LeavingCutscenes, so the list's labels are left to StopMainMenuController.
                GoTo(MainMenuState::Waiting);
            } else {
                PlayCursorSound(soundFX::Action_MainMenu_Invalid);
            }
        }
    } else if (UpPressed()) {
        // The back item joins the two ends of the list: up enters it at the last entry, down at
        // the first.
        Menu.cutsceneTarget = count - 1;
        MoveSelection(CutsceneList);
    } else if (DownPressed()) {
        Menu.cutsceneTarget = 0;
        MoveSelection(CutsceneList);
    } else if (ConfirmPressed()) {
        PlaySelectSound();
        Leave(MainMenuState::LeavingCutscenes, MainMenuState::EnteringBase);
    }
}

void LeavingCutscenesExit() {
    Select(MenuSelection::Cutscenes);
    DestroyCutsceneList();
}

// ---- Music player ------------------------------------------------------------

music CurrentTrack() {
    const SoundComponent* channel = MusicChannel();
    // Anything that cannot be shown as a track counts as None: no channel, a channel playing
    // something other than music, or a number outside the enumeration. The test also guards the
    // cast below.
    if (channel == nullptr || channel->type != soundType::music || channel->current < 0 ||
        channel->current >= EnumValue(music::Last)) {
        return music::None;
    }
    return static_cast<music>(channel->current);
}

// What the music player shows for a track: its name as players say it.
// The fast versions of the world themes carry an F before the spelling.
std::string TrackName(music track) {
    const char* spelling = EnumSpellingOf("music", EnumValue(track));
    if (spelling == nullptr) return "";
    std::string name = spelling;
    if (name == "None") return "Silence";
    if (name == "Amb_Main_Menu") return "Main Menu Ambience";
    // A leading F counts as the fast mark only if the rest is itself a spelling in the
    // enumeration; a name that merely begins with F is kept whole. The rest goes through TrackName
    // again, so special spellings such as Shiftin' Sands hold for the fast version too.
    if (name.size() > 1 && name[0] == 'F' && EnumIndexOf("music", name.c_str() + 1) >= 0) {
        return TrackName(static_cast<music>(EnumIndexOf("music", name.c_str() + 1))) + " (fast)";
    }
    if (name == "Shiftin_Sands") return "Shiftin' Sands";
    for (char& c : name) c = c == '_' ? ' ' : c;
    return name;
}

// A track's name is drawn smaller where it would be wider than its line.
void ShowTrackName(music track) {
    const std::string name = TrackName(track);
    // Letters advance by half a glyph, so n letters take (n - 1) x 0.5 + 1 glyph widths. "Main
    // Menu Ambience" has 18 characters and 9.5 widths, so its glyph shrinks to 1.1 / 9.5, about
    // 0.116. The size is cast before the subtraction so that an empty name gives -1 and not a huge
    // unsigned number.
    const double advances = (static_cast<double>(name.size()) - 1.0) * 0.5 + 1.0;
    const double glyph = std::min(TrackGlyphSize, TrackLineWidth / std::max(advances, 1.0));
    Menu.trackLabel.glyphSize = {glyph, glyph};
    SetTextLabelText(&Menu.trackLabel, name);
    for (GameObject* letter : Menu.trackLabel.glyphs) {
        letter->Scale = Menu.trackLabel.glyphSize;
        letter->Moved = true;
    }
}

// Prepares the music channel to loop and cross-fade before switching, with the player's music
// volume as a factor of 0 to 1. Without a channel the chosen track and its name still change, so
// stepping through the list goes on.
void PlayTrack(music track) {
    Menu.track = track;
    SoundComponent* channel = MusicChannel();
    if (channel != nullptr) {
        channel->type = soundType::music;
        channel->repeat = true;
        channel->removeWhenStopped = false;
        channel->crossFade = true;
        channel->fadeInOnStart = false;
        SwitchSoundNow(*channel, EnumValue(track), static_cast<float>(GameSettings.musicVolume / 100.0));
    }
    ShowTrackName(track);
}

void EnteringMusicPlayerEnter() {
    // Starts from what the channel is playing, so opening the player does not change the music and
    // the first step goes to that track's neighbour.
    Menu.track = CurrentTrack();
    MakeLabel(Menu.trackLabel, Menu.trackLabelMade, "", {ItemX, TrackLineY}, TrackGlyphSize, {1, 1, 1, 0});
    ShowTrackName(Menu.track);
    // Puts the back item under the track line for this screen. LeavingMusicPlayerExit returns it
    // to its layout place.
    MoveItem(MenuItem::BackMusicPlayer, ItemX, -0.3);
    Select(MenuSelection::TrackLine);
    EnterTransparent();
}

// On the track line, Back steps to the previous track instead of leaving; the way out is to move
// down and confirm the back item. Moving between the two also recolours the track line, keeping
// the current alpha.
void MusicPlayerUpdate() {
    using namespace MenuSelection;
    if (UpPressed() || DownPressed()) {
        MoveSelection(Menu.selection == TrackLine ? BackMusicPlayer : TrackLine);
        Color4f colour = Menu.selection == BackMusicPlayer ? TrackBackColor : White;
        colour.a = Menu.screenAlpha;
        SetTextLabelColor(&Menu.trackLabel, colour);
    } else if (Menu.selection == TrackLine) {
        if (RightPressed() || ConfirmPressed()) {
            PlaySelectSound();
            PlayTrack(NextTrack(Menu.track));
        } else if (LeftPressed() || BackPressed()) {
            PlaySelectSound();
            PlayTrack(PreviousTrack(Menu.track));
        }
    } else if (ConfirmPressed()) {
        PlaySelectSound();
        Leave(MainMenuState::LeavingMusicPlayer, MainMenuState::EnteringBase);
    }
}

void LeavingMusicPlayerExit() {
    Select(MenuSelection::MusicPlayer);
    DestroyLabel(Menu.trackLabel, Menu.trackLabelMade);
    MoveItem(MenuItem::BackMusicPlayer, BackMusicPlayerStartX, -0.2);
}

// ---- Handler table ---------------------------------------------------------

const StateHandlerRow kMenuRows[] = {
    {HandlerOf<WaitingEnter>, HandlerOf<WaitingUpdate>, nullptr},  // Waiting
    {HandlerOf<EnteringBaseEnter>, HandlerOf<FadeIn>, nullptr},  // EnteringBase
    {nullptr, HandlerOf<BaseUpdate>, nullptr},  // Base
    {HandlerOf<EnterOpaque>, HandlerOf<FadeOut>, nullptr},  // LeavingBase
    {HandlerOf<EnteringNoteEnter>, HandlerOf<FadeIn>, nullptr},  // EnteringNote1
    {nullptr, HandlerOf<NoteUpdate>, nullptr},  // Note1
    {HandlerOf<EnterOpaque>, HandlerOf<FadeOut>, HandlerOf<LeavingNoteExit>},  // LeavingNote1
    {HandlerOf<EnteringNoteEnter>, HandlerOf<FadeIn>, nullptr},  // EnteringNote2
    {nullptr, HandlerOf<NoteUpdate>, nullptr},  // Note2
    {HandlerOf<EnterOpaque>, HandlerOf<FadeOut>, HandlerOf<LeavingNoteExit>},  // LeavingNote2
    {HandlerOf<EnteringNoteEnter>, HandlerOf<FadeIn>, nullptr},  // EnteringNote3
    {nullptr, HandlerOf<NoteUpdate>, nullptr},  // Note3
    {HandlerOf<EnterOpaque>, HandlerOf<FadeOut>, HandlerOf<LeavingNoteExit>},  // LeavingNote3
    {HandlerOf<EnterTransparent>, HandlerOf<FadeIn>, nullptr},  // EnteringQuitConfirmation
    {nullptr, HandlerOf<QuitConfirmationUpdate>, nullptr},  // QuitConfirmation
    {HandlerOf<EnterOpaque>, HandlerOf<FadeOut>, nullptr},  // LeavingQuitConfirmation
    {HandlerOf<FadingToNewGameEnter>, HandlerOf<FadingToNewGameUpdate>, nullptr},  // FadingToNewGame
    {HandlerOf<EnteringOptionsEnter>, HandlerOf<FadeIn>, nullptr},  // EnteringOptions
    {HandlerOf<OptionsEnter>, HandlerOf<OptionsUpdate>, HandlerOf<OptionsExit>},  // Options
    {nullptr, HandlerOf<FadeOut>, HandlerOf<LeavingOptionsExit>},  // LeavingOptions
    {HandlerOf<EnteringCutscenesEnter>, HandlerOf<FadeIn>, nullptr},  // EnteringCutscenes
    {nullptr, HandlerOf<CutscenesUpdate>, nullptr},  // Cutscenes
    {nullptr, HandlerOf<FadeOut>, HandlerOf<LeavingCutscenesExit>},  // LeavingCutscenes
    {HandlerOf<EnteringMusicPlayerEnter>, HandlerOf<FadeIn>, nullptr},  // EnteringMusicPlayer
    {nullptr, HandlerOf<MusicPlayerUpdate>, nullptr},  // MusicPlayer
    {nullptr, HandlerOf<FadeOut>, HandlerOf<LeavingMusicPlayerExit>},  // LeavingMusicPlayer
    {HandlerOf<EnteringJoinEnter>, HandlerOf<FadeIn>, nullptr},  // EnteringJoin
    {nullptr, HandlerOf<JoinUpdate>, nullptr},  // Join
    {nullptr, HandlerOf<FadeOut>, HandlerOf<LeavingJoinExit>},  // LeavingJoin
    {HandlerOf<EnteringControlsEnter>, HandlerOf<FadeIn>, nullptr},  // EnteringControls
    {nullptr, HandlerOf<ControlsUpdate>, nullptr},  // Controls
    {nullptr, HandlerOf<FadeOut>, HandlerOf<LeavingControlsExit>},  // LeavingControls
};
constexpr StateHandlerTable kMenuTable{kMenuRows, EnumValue(MainMenuState::Last), kModule, 135};
// Checks the number of rows only. Their order must also match MainMenuState, which the compiler
// cannot see: two swapped rows would still build and run the wrong handlers.
static_assert(sizeof kMenuRows / sizeof kMenuRows[0] == EnumValue(MainMenuState::Last));

}  // namespace

// The ids are set to -1 before the items are made, as the value for no object. Installing the
// table makes Waiting the first state, and its enter handler is then called by hand so that the
// wait starts from 0.
void StartMainMenuController() {
    // Any earlier controller's objects went with the level load before this.
    Menu = MainMenuController{};
    SetAddressEntryPort(Menu.address, MenuNetworkPort);
    for (int& id : Menu.items) id = -1;
    CreateItems();
    MenuRunning = true;
    InstallStateHandlers(Menu.machine, EnumValue(MainMenuState::Waiting), kMenuTable);
    Menu.machine.handlers.onEnter(&Menu, nullptr);
}

// The game state can change while any screen is open, so this takes down whatever the exit
// handlers have not yet destroyed. The flags and the emptied lists make the parts already gone do
// nothing, and a second call returns at once.
void StopMainMenuController() {
    if (!MenuRunning) return;
    DestroyLabel(Menu.valueLabel, Menu.valueLabelMade);
    DestroyLabel(Menu.trackLabel, Menu.trackLabelMade);
    DestroyLabel(Menu.addressLabel, Menu.addressLabelMade);
    DestroyLabel(Menu.statusLabel, Menu.statusLabelMade);
    DestroyLabel(Menu.controlsLabel, Menu.controlsLabelMade);
    CloseControlsPage(Menu.controls);
    ClearHowToPlaySheet(Menu.howToPlay);
    DestroyCutsceneList();
    if (Menu.noticeMade) {
        for (TextLabel& line : Menu.noticeLines) DestroyTextLabel(&line);
        Menu.noticeMade = false;
    }
    DestroyItems();
    MenuRunning = false;
}

// Moves the selection without a sound and without checking that it belongs to the current screen;
// the caller has to choose one that fits.
void SelectMenuItem(int selection) {
    if (MenuRunning) Select(selection);
}

// Points to the single Menu object, which the next start resets in place, so callers should ask
// again rather than keep the pointer.
MainMenuController* ActiveMainMenu() { return MenuRunning ? &Menu : nullptr; }

GameObject* MenuItemObject(MenuItem item) { return MenuRunning ? Item(item) : nullptr; }

// A name's position is also the flag number asked of the save slots in CutsceneUnlocked, and the
// name itself becomes CurrentLevelName. New entries therefore belong at the end, in step with
// those flags.
const std::vector<std::string>& CutsceneNames() {
    static const std::vector<std::string> names = {"Welcome!"};
    return names;
}

int SoundVolumeShown(int volume) { return WholePart(volume / 100.0 * 10.0); }
// Music is shown on a scale up to 11: a stored 48 gives 5.28 and shows 5, and 100 shows 11. The
// steps of RaiseMusicVolume and LowerMusicVolume are chosen to fit this scale.
int MusicVolumeShown(int volume) { return WholePart(volume / 100.0 * 11.0); }
// Brightness runs from 0 to 2, so 1.0 shows as 5 and each step of 0.2 changes the number by one.
int BrightnessShown(float brightness) { return WholePart(brightness * 0.5 * 10.0); }

int RaiseSoundVolume(int volume) { return std::min(volume + 10, 100); }
int LowerSoundVolume(int volume) { return std::max(volume - 10, 0); }

// From 0 the values go 12, 21, 30 and so on up to 93, then 100, shown as 1, 2, 3 up to 10 and 11.
// The larger first step is needed because 9 would still show 0 (9 / 100 x 11 = 0.99). Anything
// above 96 becomes 100, so the top is reached exactly.
int RaiseMusicVolume(int volume) {
    if (volume == 0) return 12;
    const int raised = volume + 9;
    return raised > 96 ? 100 : raised;
}

// From 100 the values go 91, 82 and so on down to 10, then 0, and the shown number drops by one
// each time. A result below 8 becomes 0, so coming down from 12 gives 3 and therefore silence
// rather than a faint rest.
int LowerMusicVolume(int volume) {
    const int lowered = volume - 9;
    return lowered < 8 ? 0 : lowered;
}

float RaiseBrightness(float brightness) { return std::min(brightness + 0.2f, 2.0f); }
float LowerBrightness(float brightness) { return std::max(brightness - 0.2f, 0.0f); }

// Last is an end mark and not a track, so stepping onto it wraps round to None, which the player
// shows as "Silence".
music NextTrack(music track) {
    const int next = EnumValue(track) + 1;
    return next >= EnumValue(music::Last) ? music::None : static_cast<music>(next);
}

// The wrap names its target directly instead of working it out from Last. For the two directions
// to mirror each other it must be the entry just before Last, so check it when tracks are added.
music PreviousTrack(music track) {
    const int previous = EnumValue(track) - 1;
    return previous < 0 ? music::FNeutral_Milk_Hotel : static_cast<music>(previous);
}

void StepMainMenu() {
    if (MenuRunning) StepStateMachine(Menu.machine, &Menu, nullptr, kMenuTable);
}

void MainMenuInit() {
    // The load has to come first, because objects from before a level load are released by it; the
    // menu items are made in the last step. A save slot still held from play is written and
    // released in between.
    LoadLevel("MainMenu", true, -1);
    if (CurrentSaveSlot != nullptr) WriteAndReleaseSaveSlot();
    StartMainMenuController();
}

void MainMenuUpdate() {
    StepMainMenu();
    JoinPlayers();
}

void MainMenuShutdown() { StopMainMenuController(); }

StateHandlers MainMenuHandlers() {
    StateHandlers handlers = NoStateHandlers();
    handlers.init = MainMenuInit;
    handlers.update = MainMenuUpdate;
    handlers.shutdown = MainMenuShutdown;
    return handlers;
}
