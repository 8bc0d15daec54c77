/*
 * Leads the players from the save-slot screen over the world map to the character screen and on
 * into the game. One Controller holds the state machine, the HUD and the choices. Each screen has
 * an entering state that waits until the new level has been loaded, builds its HUD transparent and
 * fades it in, then a state that reads input. Asking for a level makes the controller forget its
 * objects at once, because the load removes them. The public functions at the end start, step and
 * stop the machine.
 */
#include "frontend/LevelSelect.h"

#include <cmath>
#include <fstream>
#include <vector>

#include "audio/SoundComponent.h"
#include "base/ErrorLog.h"
#include "base/FrameClock.h"
#include "base/MathTypes.h"
#include "render/FramesChangerComponent.h"
#include "base/Input.h"
#include "core/GameStateManager.h"
#include "objects/StateMachine.h"
#include "levels/LevelLoad.h"
#include "objects/Component.h"
#include "objects/Object.h"
#include "objects/TextLabel.h"
#include "persistence/LevelInfoIO.h"
#include "persistence/LevelSave.h"
#include "players/Player.h"
#include "render/ShaderEffects.h"

// A message to the next LevelSelectInit: whoever requests this game state fills it in beforehand,
// and init reads it once and clears it.
LevelSelectResume LevelSelectResumeRequest;

namespace {

constexpr const char* kModule = "src\\LevelSelect";

// Timing, seconds; fades in alpha units per second.
constexpr float kFadeRate = 5.0f;
constexpr float kStateFade = 1.25f;          // game-state changes
constexpr float kWorldLoadFade = 0.85f;      // to a world's map
// Also the shortest time LevelSelectUpdate_ waits after back was chosen on the map, before the
// slot screen is entered.
constexpr float kBackLoadFade = 0.8f;        // back to the slots, to the character screen
constexpr float kSlotScreenDelay = 1.25f;    // before the slot screen fades in
constexpr float kWorldScreenDelay = 2.55f;   // before the world map's HUD appears
constexpr float kCharacterScreenDelay = 2.05f;
constexpr float kScrollSeconds = 0.1f;
// The list fades by twice the distance from the centre, so a neighbour at 0.1 has alpha 0.8 and an
// entry five places away has none.
constexpr double kListSpacing = 0.1;  // HUD units between list entries
constexpr int kCheatWorlds = 3;
constexpr float kDarkened = 0.35f;     // colour of locked entries
constexpr float kUntakenAlpha = 0.25f;  // specials not yet taken
constexpr float kStampColorSpeed = 0.1f;

// Layout, HUD units.
constexpr double kSlotLabelX[3] = {-0.73, 0.02, 0.68};
constexpr double kPlayTimeY = -0.08;  // below the slot cards of the level
constexpr double kWorldLabelY = -0.22;
constexpr double kNewLabelY = -0.12;
// Glyph sizes that keep each slot's labels under its card (0.62 wide, the
// cards 0.66 to 0.75 apart): "NEW!" and the longest play time ("23h 59m").
constexpr double kNewGlyph = 0.19;
constexpr double kPlayTimeGlyph = 0.12;
// The status stamp stands above the progress box, clear of the box's title.
constexpr double kStampY = 0.6;
constexpr double kListX = 0.62;
constexpr double kListY = -0.05;
constexpr double kListGlyph = 0.07;
constexpr double kPanelX = -0.5;
constexpr double kPlayerColumnX[4] = {-0.8, -0.3, 0.2, 0.7};
constexpr double kPlayerCursorY = -0.6;
constexpr double kCharacterArtY = 0.12;

using S = LevelSelectState;

// A null pointer means that the object is not on the present screen. The helpers below accept
// null, so code can set alphas without asking which screen is up.
struct Hud {
    GameObject* cursor = nullptr;
    GameObject* back = nullptr;
    GameObject* nextArrow = nullptr;
    GameObject* previousArrow = nullptr;
    GameObject* stamp = nullptr;
    GameObject* progressBox = nullptr;
    GameObject* eggs[3] = {};
    GameObject* tokens[4] = {};
    GameObject* chooseBanner = nullptr;
    GameObject* readyBanner = nullptr;
    GameObject* pressBanner = nullptr;
    GameObject* playerCursors[4] = {};
    GameObject* characterArt[4] = {};
};

struct Controller {
    StateMachine machine;  // LevelSelectState values
    int selection = kSelectSlot1;
    // Counted from 0, as an index into kWorldTable; the labels and HighestOpenWorld count from 1.
    int world = 0;
    SaveSlot slotRecords[3] = {};
    bool slotFound[3] = {};
    // Per slot, the first label is the play time or "NEW!", the second the highest open world. The
    // second stays without glyphs for a slot that was not found.
    TextLabel slotLabels[3][2];
    std::vector<TextLabel> levelLabels;
    // Differs from levelTarget only while the list scrolls. The progress panel belongs to this
    // one, and input on the list waits until the two agree.
    int levelIndex = 0;
    int levelTarget = 0;
    float scrollTimer = 0.0f;
    std::string chosenLevel;
    LevelProgress levelInfo;
    float timer = 0.0f;
    bool goingBack = false;
    // Lets the entering states build their HUD once and only fade it in on later frames.
    bool screenBuilt = false;
    float alpha = 0.0f;          // the screen's fade
    // Grows while all joined players are ready and drops to 0 when one is not.
    // CharacterSelectUpdate accepts the starting press only at 1.
    float readyBannerAlpha = 0.0f;
    int choice[4] = {kSelectChoosing, kSelectChoosing, kSelectChoosing, kSelectChoosing};
    // Character numbers 1 to 4, one choice per player slot; they are copied to PlayerSlots only
    // when the level starts.
    int character[4] = {1, 2, 3, 4};
    Hud hud;
};

// The functions inside this namespace use it without a null check, so the public ones that can be
// called at any time test it first.
Controller* Select = nullptr;

// ---- input, as the menus read it -------------------------------------------

bool AnyDevicePressed(InputActions action) {
    if (MenuKeyPressed(action)) return true;
    for (int c = 0; c < ControllerSlotCount; ++c) {
        if (WasPressed(action, c)) return true;
    }
    return false;
}

// Lies apart from the real device numbers, which are -1 for the keyboard and 0 to 3 for the pads.
constexpr int kAnyDevice = -100;  // the keyboard or any controller

bool DevicePressed(InputActions action, int device) {
    return device == kAnyDevice ? AnyDevicePressed(action) : WasPressed(action, device);
}

enum class MenuInput { Up, Down, Left, Right, Confirm, Back };

// The slot screen and the map pass kAnyDevice, so anybody can steer them; the character screen
// passes the player's own device. Confirm accepts either jump binding as well as the selection
// key.
bool Pressed(MenuInput input, int device) {
    switch (input) {
        case MenuInput::Up: return DevicePressed(InputActions::Up1, device) || DevicePressed(InputActions::Up2, device);
        case MenuInput::Down:
            return DevicePressed(InputActions::Down1, device) || DevicePressed(InputActions::Down2, device);
        case MenuInput::Left:
            return DevicePressed(InputActions::Left1, device) || DevicePressed(InputActions::Left2, device);
        case MenuInput::Right:
            return DevicePressed(InputActions::Right1, device) || DevicePressed(InputActions::Right2, device);
        case MenuInput::Confirm:
            return DevicePressed(InputActions::Jump1, device) || DevicePressed(InputActions::Jump2, device) ||
                   DevicePressed(InputActions::Selection1, device);
        case MenuInput::Back: return DevicePressed(InputActions::Back1, device);
    }
    return false;
}

// ---- HUD objects -----------------------------------------------------------

GameObject* CreateHud(Texture texture, double x, double y, double scaleX, double scaleY, double rotation = 0.0) {
    // Made with alpha 0, so a new object stays unseen until a fade raises it.
    GameObject* o = CreateObject(texture, Layer::Hud2, 0, CollisionType::Rectangle, false, -1,
                                 CollisionLayer::Not_Specified, x, y, scaleX, scaleY, 1.0f, 1.0f, 1.0f, 0.0f, rotation);
    o->Collidable = false;
    o->Ghost = true;
    return o;
}

void Place(GameObject* o, double x, double y, double scaleX, double scaleY, double rotation) {
    if (o == nullptr) return;
    o->Position = {x, y};
    o->Scale = {scaleX, scaleY};
    o->Rotation = rotation;
    o->Moved = true;
}

void SetAlpha(GameObject* o, float alpha) {
    if (o == nullptr) return;
    o->Color.a = alpha;
    o->Moved = true;
}

// Clears the caller's pointer too, so destroying a screen twice queues nothing twice.
void Destroy(GameObject*& o) {
    if (o != nullptr) QueueDestroy(o);
    o = nullptr;
}

// The cursor carries the sounds, so there is silence while no cursor exists. Callers that leave a
// screen therefore play the sound before RequestScreenLevel forgets the cursor.
void PlayMenuSound(soundFX effect) {
    if (Select->hud.cursor != nullptr) PlayObjectSoundEffect(Select->hud.cursor, effect);
}

void ForgetLabels(TextLabel& label) {
    label.glyphs.clear();
    label.text.clear();
}

// After a level load is requested every object goes with it at full black:
// the screen forgets its objects instead of destroying them twice.
void ForgetScreen() {
    // Only the references are dropped. The objects themselves stay visible during the fade to
    // black and vanish with the load.
    Select->hud = Hud{};
    for (auto& pair : Select->slotLabels) {
        ForgetLabels(pair[0]);
        ForgetLabels(pair[1]);
    }
    Select->levelLabels.clear();
    Select->screenBuilt = false;
}

// The counterpart of ForgetScreen for objects that still exist. After ForgetScreen the pointers
// are null and the lists empty, so this finds nothing to destroy.
void DestroyScreen() {
    Hud& h = Select->hud;
    for (GameObject** o : {&h.cursor, &h.back, &h.nextArrow, &h.previousArrow, &h.stamp, &h.progressBox,
                           &h.chooseBanner, &h.readyBanner, &h.pressBanner}) {
        Destroy(*o);
    }
    for (GameObject*& o : h.eggs) Destroy(o);
    for (GameObject*& o : h.tokens) Destroy(o);
    for (GameObject*& o : h.playerCursors) Destroy(o);
    for (GameObject*& o : h.characterArt) Destroy(o);
    for (auto& pair : Select->slotLabels) {
        DestroyTextLabel(&pair[0]);
        DestroyTextLabel(&pair[1]);
    }
    for (TextLabel& label : Select->levelLabels) DestroyTextLabel(&label);
    Select->levelLabels.clear();
    Select->screenBuilt = false;
}

// From here on the old screen can no longer be changed or heard, and the new one must wait until
// the fade-out is over.
void RequestScreenLevel(const std::string& name, float fadeSeconds) {
    RequestLevelLoad(name, fadeSeconds);
    ForgetScreen();
}

// ---- worlds and levels -----------------------------------------------------

bool WorldReachable(int world) { return CurrentSaveSlot != nullptr && IsWorldOpen(*CurrentSaveSlot, world); }
bool NextReachable() { return WorldReachable(Select->world + 1); }
// World 0 asks here for world -1, and the last world asks for one past it, so IsWorldOpen has to
// answer false outside the table.
bool PreviousReachable() { return WorldReachable(Select->world - 1); }

// Each world lists one level; level i of world w opens with world w + i.
int LevelCount() { return 1; }
// An index other than 0 gives an empty string. More levels per world would need changes here, in
// LevelTitle and in LevelCount together.
std::string LevelName(int index) { return index == 0 ? kWorldTable[Select->world].level : std::string(); }
std::string LevelTitle(int index) { return index == 0 ? kWorldTable[Select->world].title : std::string(); }
bool LevelUnlocked(int index) { return WorldReachable(Select->world + index); }

// Tries to open the file in both places, so the game finds its levels whether it runs beside the
// folder or one directory below it.
bool LevelFileExists(const std::string& name) {
    for (const std::string& folder : {std::string("levels/"), std::string("../levels/")}) {
        std::ifstream file(folder + name + ".sav");
        if (file.is_open()) return true;
    }
    return false;
}

// ---- cursor ----------------------------------------------------------------

struct CursorPlacement {
    double x, y, rotation, scaleX, scaleY;
};

// Gives the cursor's place for a selection. For an unknown one it reports once, leaves p as it was
// and returns false.
bool PlacementOf(int selection, CursorPlacement& p) {
    switch (selection) {
        case kSelectSlot1: p = {-0.75, 0.7, -kPi / 2, 0.5, 0.5}; return true;
        case kSelectSlot2: p = {0.0, 0.7, -kPi / 2, 0.5, 0.5}; return true;
        case kSelectSlot3: p = {0.75, 0.7, -kPi / 2, 0.5, 0.5}; return true;
        case kSelectSlotBack: p = {-0.5, -0.65, 0.0, 0.5, 0.5}; return true;
        case kSelectLevelList: p = {0.15, -0.05, 0.0, 0.5, 0.5}; return true;
        case kSelectMapBack: p = {-0.5, -0.7, 0.0, 0.5, 0.5}; return true;
        case kSelectNextWorld: p = {0.5, -0.7, 0.0, 0.5, 0.5}; return true;
        // Same spot as back, but the negative width mirrors the hand so that it points the other
        // way, at the left arrow.
        case kSelectPreviousWorld: p = {-0.5, -0.7, 0.0, -0.5, 0.5}; return true;
        default:
            ReportErrorOnceFor(selection, "Did not account for this selection state.", kModule, 488);
            return false;
    }
}

// The selection changes only when it has a place, so the cursor shown and the stored selection
// cannot drift apart. Colour is left alone, which lets this be called before the fade-in.
void MoveCursor(int selection) {
    CursorPlacement p{};
    if (!PlacementOf(selection, p)) return;
    Select->selection = selection;
    Place(Select->hud.cursor, p.x, p.y, p.scaleX, p.scaleY, p.rotation);
}

void MoveCursorWithSound(int selection) {
    MoveCursor(selection);
    PlayMenuSound(soundFX::Action_Cursor_Move);
}

// ---- the state machine -----------------------------------------------------


void GoTo(S state) { Select->machine.nextState = EnumValue(state); }
S StateOf(const Controller& c) { return static_cast<S>(c.machine.state); }

// Raises the screen's fade; true once it is complete.
bool FadeIn() {
    // At 5 alpha units per second the fade takes 0.2 seconds. The value is held at 1, so a long
    // frame does not overshoot.
    Select->alpha += kFadeRate * FrameDelta;
    if (Select->alpha < 1.0f) return false;
    Select->alpha = 1.0f;
    return true;
}

// ---- save-slot screen --------------------------------------------------------

void ShowSlotAlpha(float alpha) {
    SetAlpha(Select->hud.cursor, alpha);
    SetAlpha(Select->hud.back, alpha);
    for (auto& pair : Select->slotLabels) {
        for (TextLabel& label : pair) {
            // Skips labels that were not made, such as the second one of a new slot. The others
            // keep their colour and change only in alpha.
            if (label.glyphs.empty()) continue;
            Color4f c = label.color;
            c.a = alpha;
            SetTextLabelColor(&label, c);
        }
    }
}

void MakeSlotLabels(int index) {
    TextLabel* pair = Select->slotLabels[index];
    const Color4f hidden{1.0f, 1.0f, 1.0f, 0.0f};
    const double x = kSlotLabelX[index];
    // A slot without a save gets the one word and no second label; its record holds only the
    // values NewSaveSlot gave it.
    if (!Select->slotFound[index]) {
        CreateTextLabel(&pair[0], "NEW!", Layer::Hud2, 0.0f, {x, kNewLabelY}, {kNewGlyph, kNewGlyph}, hidden, 0.1f);
        return;
    }
    const SaveSlot& slot = Select->slotRecords[index];
    CreateTextLabel(&pair[0], FormatPlayTime(slot.playTime), Layer::Hud2, 0.0f, {x, kPlayTimeY},
                    {kPlayTimeGlyph, kPlayTimeGlyph}, hidden, 0.1f);
    CreateTextLabel(&pair[1], "World " + std::to_string(HighestOpenWorld(slot)), Layer::Hud2, 0.0f, {x, kWorldLabelY},
                    {0.12, 0.12}, hidden, 0.1f);
}

void EnteringSaveSelectEnter() {
    Select->goingBack = false;
    Select->timer = 0.0f;
    Select->alpha = 0.0f;
    // No level is requested here: LevelSelectInit or the back choice on the map has already asked
    // for the slot screen's level.
    Select->hud.back = CreateHud(Texture::HUD_mainmenu_back, 0.0, -0.6, 1.0, 1.0);
    Select->hud.cursor = CreateHud(Texture::HUD_cursor_pointing, 0.0, 0.0, 0.5, 0.5);
    MoveCursor(kSelectSlot1);
    // Has to come before the loop, so that the records read back from storage include what was
    // just played.
    if (CurrentSaveSlot != nullptr) WriteAndReleaseSaveSlot();
    for (int i = 0; i < kSaveSlotCount; ++i) {
        // Fills the record with a new slot's values first, so it is usable even if nothing can be
        // loaded into it.
        NewSaveSlot(Select->slotRecords[i], i + 1);
        Select->slotFound[i] = LoadSaveSlot(i + 1, Select->slotRecords[i]);
        MakeSlotLabels(i);
    }
}

void EnteringSaveSelectUpdate() {
    Select->timer += FrameDelta;
    // The time has to pass before anything shows, which covers the fade of the level change.
    if (Select->timer <= kSlotScreenDelay) return;
    const bool done = FadeIn();
    ShowSlotAlpha(Select->alpha);
    if (done) GoTo(S::SaveSelect);
}

void SaveSelectUpdate() {
    // The three slot selections follow one another, and the value itself is passed on as the slot
    // number. As slots are numbered i + 1 on loading, kSelectSlot1 has to be 1.
    const int s = Select->selection;
    if (s >= kSelectSlot1 && s <= kSelectSlot3) {
        // Left and right wrap around, so left from the first slot goes to the third.
        if (Pressed(MenuInput::Left, kAnyDevice)) MoveCursorWithSound(s == kSelectSlot1 ? kSelectSlot3 : s - 1);
        else if (Pressed(MenuInput::Right, kAnyDevice)) MoveCursorWithSound(s == kSelectSlot3 ? kSelectSlot1 : s + 1);
        else if (Pressed(MenuInput::Up, kAnyDevice) || Pressed(MenuInput::Down, kAnyDevice))
            MoveCursorWithSound(kSelectSlotBack);
        else if (Pressed(MenuInput::Confirm, kAnyDevice)) {
            PlayMenuSound(soundFX::Action_Cursor_Select);
            const int index = s - kSelectSlot1;
            // Allocated because it outlives this screen: CurrentSaveSlot holds it through the game
            // until WriteAndReleaseSaveSlot lets it go.
            auto* slot = new SaveSlot;
            NewSaveSlot(*slot, s);
            if (Select->slotFound[index]) *slot = Select->slotRecords[index];
            // Set again because copying the stored record has overwritten the number given above.
            slot->slotNumber = s;
            CurrentSaveSlot = slot;
            // Starts the map at the newest open world. The number counts from 1, so 3 becomes
            // index 2, and a result below 0 is raised to 0.
            Select->world = std::max(0, HighestOpenWorld(*slot) - 1);
            GoTo(S::EnteringLevelSelect);
        }
        return;
    }
    if (Pressed(MenuInput::Up, kAnyDevice) || Pressed(MenuInput::Down, kAnyDevice)) {
        MoveCursorWithSound(kSelectSlot1);
    } else if (Pressed(MenuInput::Confirm, kAnyDevice)) {
        PlayMenuSound(soundFX::Action_Cursor_Select);
        RequestGameState(GameState::MainMenu, kStateFade);
        // Waiting has a handler that does nothing, so further presses are ignored while the game
        // state fades out.
        GoTo(S::Waiting);
    }
}

// The found marks are dropped because EnteringSaveSelectEnter reads all slots anew on the next
// visit.
void SaveSelectExit() {
    for (bool& found : Select->slotFound) found = false;
    WriteSaveSlot();
}

// ---- world map ---------------------------------------------------------------

// The progress panel of the centred level.
void RefreshPanel() {
    Hud& h = Select->hud;
    // The stamp stands for the whole panel: without it the map is not built and there is nothing
    // to refresh.
    if (h.stamp == nullptr) return;
    const LevelProgress& info = Select->levelInfo;
    bool eggs[3] = {};
    bool tokens[4] = {};
    for (Texture t : info.collectedTextures) {
        switch (t) {
            case Texture::Collectable_Faberge1: eggs[0] = true; break;
            case Texture::Collectable_Faberge2: eggs[1] = true; break;
            case Texture::Collectable_Faberge3: eggs[2] = true; break;
            case Texture::Collectables_Token_Samson: tokens[0] = true; break;
            case Texture::Collectables_Token_Styx: tokens[1] = true; break;
            case Texture::Collectables_Token_Chromeo: tokens[2] = true; break;
            case Texture::Collectables_Token_Reznor: tokens[3] = true; break;
            default:
                // Once per level shown: its list holds every note taken, each one a repeat.
                ReportErrorOnceFor(Select->levelIndex, "We are tracking a collectable without it being listed for the player!",
                                   kModule, 1889);
                break;
        }
    }
    int taken = 0;
    // The frames component does two jobs: it animates a special that was taken, and its presence
    // is the mark that ShowMapAlpha and SpecialsTaken look for. The component is added or removed
    // only on a change, so repeated refreshes do not stack it.
    auto dress = [&taken](GameObject* icon, bool have) {
        if (icon == nullptr) return;
        taken += have ? 1 : 0;
        auto* frames = GetComponentData<FramesChangerData>(icon, ComponentType::FramesChanger);
        if (have && frames == nullptr) {
            ComponentRecord* r = AddComponent(icon, ComponentType::FramesChanger);
            if (r != nullptr && r->data != nullptr) static_cast<FramesChangerData*>(r->data)->FrameTime = 0.1f;
        } else if (!have && frames != nullptr) {
            RemoveComponent(icon, ComponentType::FramesChanger, 1);
            // Without the component nothing advances the frame any more, so the icon is put back
            // on its first picture.
            icon->AnimationFrame = 0;
        }
        icon->Moved = true;
    };
    for (int i = 0; i < 3; ++i) dress(h.eggs[i], eggs[i]);
    for (int i = 0; i < 4; ++i) dress(h.tokens[i], tokens[i]);

    Texture stamp = Texture::HUD_status_incomplete;
    // The first match wins: a locked level shows as locked whatever its record says. Perfect needs
    // a completed level and all 3 eggs plus 4 tokens, which makes 7.
    if (!LevelUnlocked(Select->levelIndex)) stamp = Texture::HUD_status_locked;
    else if (info.completed && taken == 7) stamp = Texture::HUD_status_perfect_100;
    else if (info.completed) stamp = Texture::HUD_status_completed;
    h.stamp->TextureSlot = stamp;
    // Tracks whether the colour effect is already on, so it is added once for a perfect level and
    // taken off when another stamp follows.
    const bool cycling = FindComponent(h.stamp, ComponentType::ColorTripEffect) != nullptr;
    if (stamp == Texture::HUD_status_perfect_100 && !cycling) {
        ComponentRecord* r = AddComponent(h.stamp, ComponentType::ColorTripEffect);
        if (r != nullptr && r->data != nullptr) {
            static_cast<ColorTripData*>(r->data)->Block.ColorSpeed = kStampColorSpeed;
        }
    } else if (stamp != Texture::HUD_status_perfect_100 && cycling) {
        RemoveComponent(h.stamp, ComponentType::ColorTripEffect, 1);
    }
    h.stamp->Moved = true;
}

// Run after building the map and after each scroll, so the panel shows the record of the level in
// the centre.
void LoadCentredProgress() {
    LoadLevelProgress(Select->levelInfo, LevelName(Select->levelIndex));
    RefreshPanel();
}

// Relies on the marks set by RefreshPanel, and gives 0 when no map is built.
int SpecialsTaken(const Hud& h) {
    int n = 0;
    for (GameObject* o : h.eggs) n += o != nullptr && FindComponent(o, ComponentType::FramesChanger) != nullptr;
    for (GameObject* o : h.tokens) n += o != nullptr && FindComponent(o, ComponentType::FramesChanger) != nullptr;
    return n;
}

// The level labels: each entry's offset from the centre slides over a
// scroll; entries fade with their distance from the centre.
void DrawLevelList() {
    Controller& c = *Select;
    // When nothing scrolls, the start and end offsets below are equal, so this value has no
    // effect.
    float t = 1.0f;
    if (c.levelIndex != c.levelTarget) {
        c.scrollTimer += FrameDelta;
        t = std::min(c.scrollTimer / kScrollSeconds, 1.0f);
    }
    for (int k = 0; k < static_cast<int>(c.levelLabels.size()); ++k) {
        const double from = (k - c.levelIndex) * kListSpacing;
        const double to = (k - c.levelTarget) * kListSpacing;
        // Halfway through a scroll from entry 0 to 1, entry 1 goes from 0.1 to 0 and so stands at
        // 0.05. It is drawn at -0.05 - 0.05 = -0.10 with alpha 0.9 of the screen's own.
        const double offset = from + (to - from) * t;
        TextLabel& label = c.levelLabels[k];
        SetTextLabelPosition(&label, {kListX, kListY - offset});
        const float alpha = static_cast<float>(std::max(0.0, 1.0 - std::fabs(2.0 * offset))) * c.alpha;
        const float shade = LevelUnlocked(k) ? 1.0f : kDarkened;
        SetTextLabelColor(&label, {shade, shade, shade, alpha});
    }
    // Done after the labels were drawn at their end positions, so making the target the new centre
    // moves nothing on the next frame.
    if (c.levelIndex != c.levelTarget && t >= 1.0f) {
        c.levelIndex = c.levelTarget;
        c.scrollTimer = 0.0f;
        LoadCentredProgress();
    }
}

void ShowMapAlpha(float alpha) {
    Hud& h = Select->hud;
    SetAlpha(h.cursor, alpha);
    SetAlpha(h.back, alpha);
    // The arrows always exist, and one that leads nowhere is merely transparent. The update code
    // asks the same two functions before it lets the cursor go there.
    SetAlpha(h.nextArrow, NextReachable() ? alpha : 0.0f);
    SetAlpha(h.previousArrow, PreviousReachable() ? alpha : 0.0f);
    SetAlpha(h.progressBox, alpha);
    SetAlpha(h.stamp, alpha);
    for (GameObject* o : h.eggs) {
        if (o != nullptr) SetAlpha(o, FindComponent(o, ComponentType::FramesChanger) ? alpha : alpha * kUntakenAlpha);
    }
    for (GameObject* o : h.tokens) {
        if (o != nullptr) SetAlpha(o, FindComponent(o, ComponentType::FramesChanger) ? alpha : alpha * kUntakenAlpha);
    }
}

void BuildMapScreen() {
    Controller& c = *Select;
    Hud& h = c.hud;
    h.back = CreateHud(Texture::HUD_mainmenu_back, 0.0, -0.65, 1.0, 1.0);
    h.nextArrow = CreateHud(Texture::HUD_mainmenu_nextworld, 1.05, -0.68, 0.65, 0.65);
    h.previousArrow = CreateHud(Texture::HUD_mainmenu_previousworld, -1.05, -0.68, 0.62, 0.62);
    h.cursor = CreateHud(Texture::HUD_cursor_pointing, 0.0, 0.0, 0.5, 0.5);
    // Comes after the cursor was created, since MoveCursor places that object as well as setting
    // the selection.
    MoveCursor(kSelectLevelList);
    const int slot = CurrentSaveSlot != nullptr ? CurrentSaveSlot->slotNumber : 1;
    // Each save slot has its own box picture; without a slot the first one is used.
    const Texture box = slot == 2 ? Texture::progressbox_2 : slot == 3 ? Texture::progressbox_3 : Texture::progressbox_1;
    h.progressBox = CreateHud(box, kPanelX, 0.0, 0.75, 1.0);
    h.stamp = CreateHud(Texture::HUD_status_incomplete, kPanelX, kStampY, 0.42, 0.12);
    const Texture eggs[3] = {Texture::Collectable_Faberge1, Texture::Collectable_Faberge2,
                             Texture::Collectable_Faberge3};
    const double eggX[3] = {-0.7, -0.5, -0.3};
    for (int i = 0; i < 3; ++i) h.eggs[i] = CreateHud(eggs[i], eggX[i], 0.0, 0.14, 0.14);
    const Texture tokens[4] = {Texture::Collectables_Token_Samson, Texture::Collectables_Token_Styx,
                               Texture::Collectables_Token_Chromeo, Texture::Collectables_Token_Reznor};
    const double tokenX[4] = {-0.75, -0.58, -0.41, -0.24};
    for (int i = 0; i < 4; ++i) h.tokens[i] = CreateHud(tokens[i], tokenX[i], -0.25, 0.13, 0.13);
    c.levelIndex = c.levelTarget = 0;
    c.scrollTimer = 0.0f;
    c.levelLabels.resize(LevelCount());
    for (int k = 0; k < LevelCount(); ++k) {
        CreateTextLabel(&c.levelLabels[k], LevelTitle(k), Layer::Hud2, 0.0f, {kListX, kListY}, {kListGlyph, kListGlyph},
                        {1.0f, 1.0f, 1.0f, 0.0f}, 0.1f);
    }
    // Comes last because RefreshPanel dresses the stamp, eggs and tokens, which have to exist by
    // then.
    LoadCentredProgress();
    c.screenBuilt = true;
}

void EnteringLevelSelectEnter() {
    Controller& c = *Select;
    // c.world is used unchecked as an index. It comes from the clamp in LevelSelectInit, from the
    // chosen slot, or from an arrow that WorldReachable allowed.
    RequestScreenLevel(kWorldTable[c.world].selectLevel, kWorldLoadFade);
    if (CurrentSaveSlot != nullptr && GameSettings.cheats) {
        // Opens worlds 0 to 2 in the slot itself. The write after this block stores that, so they
        // stay open when the cheats are switched off again.
        for (int w = 0; w < kCheatWorlds; ++w) CurrentSaveSlot->worldOpen[w] = true;
        CurrentSaveSlot->flags[0] = true;
    }
    WriteSaveSlot();
    c.timer = 0.0f;
    c.alpha = 0.0f;
    c.goingBack = false;
}

void EnteringLevelSelectUpdate() {
    Controller& c = *Select;
    c.timer += FrameDelta;
    // Both conditions count: objects built while the old level still fades out would be swept away
    // by the load that follows.
    if (c.timer <= kWorldScreenDelay || GameStates.fadingOut) return;
    if (!c.screenBuilt) BuildMapScreen();
    const bool done = FadeIn();
    ShowMapAlpha(c.alpha);
    DrawLevelList();
    if (done) GoTo(S::LevelSelect);
}

// Leaving the list, or moving right or left from back: the arrow that can
// be reached, else back.
int NextArrowOrBack() { return NextReachable() ? kSelectNextWorld : kSelectMapBack; }

// Reads the map's input by what the cursor is on. Up and down move between the list and the bottom
// row; left and right move along that row, with arrows that lead nowhere skipped.
void LevelSelectUpdate_() {
    Controller& c = *Select;
    DrawLevelList();
    // Back was chosen and the slot screen's level requested, so input is off. The state changes
    // once the shortest wait is over and the fade to black has ended.
    if (c.goingBack) {
        c.timer += FrameDelta;
        if (c.timer > kBackLoadFade && !GameStates.fadingOut) GoTo(S::EnteringSaveSelect);
        return;
    }
    // While the list glides, the centre is about to change, so a press on the list is dropped and
    // cannot start the wrong level.
    const bool scrolling = c.levelIndex != c.levelTarget;
    switch (c.selection) {
        case kSelectLevelList:
            if (!scrolling && Pressed(MenuInput::Up, kAnyDevice)) {
                // As each world lists one level, the target stays 0 and up or down leaves the list
                // right away.
                if (c.levelTarget > 0) {
                    c.levelTarget -= 1;
                    PlayMenuSound(soundFX::Action_Cursor_Move);
                } else {
                    MoveCursorWithSound(NextArrowOrBack());
                }
            } else if (!scrolling && Pressed(MenuInput::Down, kAnyDevice)) {
                if (c.levelTarget < LevelCount() - 1) {
                    c.levelTarget += 1;
                    PlayMenuSound(soundFX::Action_Cursor_Move);
                } else {
                    MoveCursorWithSound(NextArrowOrBack());
                }
            } else if (!scrolling && Pressed(MenuInput::Confirm, kAnyDevice)) {
                if (LevelUnlocked(c.levelIndex)) {
                    PlayMenuSound(soundFX::Action_Cursor_Select);
                    // Kept by name, since the level list is forgotten when the character screen's
                    // level is requested.
                    c.chosenLevel = LevelName(c.levelIndex);
                    GoTo(S::EnteringCharacterSelect);
                } else {
                    PlayMenuSound(soundFX::Action_MainMenu_Invalid);
                }
            }
            break;
        case kSelectMapBack:
            if (Pressed(MenuInput::Up, kAnyDevice)) {
                // Coming up from below enters the list at its last entry, while going down from
                // back wraps round to the first.
                c.levelTarget = LevelCount() - 1;
                MoveCursorWithSound(kSelectLevelList);
            } else if (Pressed(MenuInput::Down, kAnyDevice)) {
                c.levelTarget = 0;
                MoveCursorWithSound(kSelectLevelList);
            } else if (Pressed(MenuInput::Right, kAnyDevice)) {
                // Right prefers the next world and left the previous one, but either takes the
                // other arrow when its own leads nowhere, and stays put when neither does.
                if (NextReachable()) MoveCursorWithSound(kSelectNextWorld);
                else if (PreviousReachable()) MoveCursorWithSound(kSelectPreviousWorld);
            } else if (Pressed(MenuInput::Left, kAnyDevice)) {
                if (PreviousReachable()) MoveCursorWithSound(kSelectPreviousWorld);
                else if (NextReachable()) MoveCursorWithSound(kSelectNextWorld);
            } else if (Pressed(MenuInput::Confirm, kAnyDevice)) {
                PlayMenuSound(soundFX::Action_Cursor_Select);
                // The sound above has to come first, as this call gives up the cursor that plays
                // it.
                RequestScreenLevel("SaveSelect", kBackLoadFade);
                c.goingBack = true;
                c.timer = 0.0f;
            }
            break;
        case kSelectNextWorld:
            if (Pressed(MenuInput::Up, kAnyDevice) || Pressed(MenuInput::Down, kAnyDevice)) {
                MoveCursorWithSound(kSelectLevelList);
            } else if (Pressed(MenuInput::Right, kAnyDevice)) {
                MoveCursorWithSound(PreviousReachable() ? kSelectPreviousWorld : kSelectMapBack);
            } else if (Pressed(MenuInput::Left, kAnyDevice)) {
                MoveCursorWithSound(kSelectMapBack);
            } else if (Pressed(MenuInput::Confirm, kAnyDevice)) {
                PlayMenuSound(soundFX::Action_Cursor_Select);
                // The cursor only gets here while NextReachable holds, so the new index is an open
                // world. Entering the state again then loads that world's map.
                c.world += 1;
                GoTo(S::EnteringLevelSelect);
            }
            break;
        case kSelectPreviousWorld:
            if (Pressed(MenuInput::Up, kAnyDevice) || Pressed(MenuInput::Down, kAnyDevice)) {
                MoveCursorWithSound(kSelectLevelList);
            } else if (Pressed(MenuInput::Right, kAnyDevice)) {
                MoveCursorWithSound(kSelectMapBack);
            } else if (Pressed(MenuInput::Left, kAnyDevice)) {
                MoveCursorWithSound(NextArrowOrBack());
            } else if (Pressed(MenuInput::Confirm, kAnyDevice)) {
                PlayMenuSound(soundFX::Action_Cursor_Select);
                c.world -= 1;
                GoTo(S::EnteringLevelSelect);
            }
            break;
        default:
            ReportErrorOnceFor(c.selection, "Did not account for this selection state.", kModule, 488);
            // Puts an unknown selection back on the list, so input works again from the next
            // frame.
            c.selection = kSelectLevelList;
            break;
    }
}

// ---- character screen --------------------------------------------------------

Texture CharacterArt(int character) {
    switch (character) {
        case 1: return Texture::characterselect_samson;
        case 2: return Texture::characterselect_styx;
        case 3: return Texture::characterselect_chromeo;
        case 4: return Texture::characterselect_reznor;
        default: return Texture::characterselect_samson;
    }
}

// A player's cursor: pointing while choosing, the rock hand when ready,
// beside back (after the players before it on back) otherwise.
void PlacePlayerCursor(int player) {
    Controller& c = *Select;
    GameObject* cursor = c.hud.playerCursors[player];
    if (cursor == nullptr) return;
    switch (c.choice[player]) {
        case kSelectChoosing:
            cursor->TextureSlot = Texture::HUD_cursor_pointing;
            Place(cursor, kPlayerColumnX[player], kPlayerCursorY, 0.25, 0.25, kPi / 2);
            break;
        case kSelectReady:
            cursor->TextureSlot = Texture::HUD_cursor_letsrock;
            Place(cursor, kPlayerColumnX[player], kPlayerCursorY, 0.25, 0.25, 0.0);
            break;
        case kSelectCharacterBack: {
            // Counts the joined players of lower slots already at back, to line the hands up side
            // by side. If players 0 and 2 are there, player 2 has rank 1 and stands at -0.35 -
            // 0.15 = -0.50.
            int rank = 0;
            for (int q = 0; q < player; ++q) rank += PlayerSlots[q].joined && c.choice[q] == kSelectCharacterBack;
            cursor->TextureSlot = Texture::HUD_cursor_pointing;
            Place(cursor, -0.35 - 0.15 * rank, -0.8, 0.25, 0.25, 0.0);
            break;
        }
        default:
            ReportErrorOnceFor(c.choice[player], "Did not account for this selection state.", kModule, 488);
            break;
    }
}

void ShowCharacterScreen() {
    Controller& c = *Select;
    Hud& h = c.hud;
    // Without a single player nobody is ready, which keeps the start banner off an empty screen.
    bool allReady = JoinedCount() > 0;
    for (int p = 0; p < kPlayerSlotCount; ++p) {
        const bool joined = PlayerSlots[p].joined;
        // Worked out before the null check, so readiness depends on the players and not on which
        // objects exist. Slots nobody has joined do not hold the others up.
        allReady = allReady && (!joined || c.choice[p] == kSelectReady);
        if (h.playerCursors[p] == nullptr) continue;
        SetAlpha(h.playerCursors[p], joined ? c.alpha : 0.0f);
        SetAlpha(h.characterArt[p], joined ? c.alpha : 0.0f);
        if (h.characterArt[p] != nullptr) h.characterArt[p]->TextureSlot = CharacterArt(c.character[p]);
        PlacePlayerCursor(p);
    }
    SetAlpha(h.back, c.alpha);
    SetAlpha(h.chooseBanner, c.alpha);
    // Fades in over 0.2 seconds but vanishes at once when somebody is no longer ready, and
    // starting is locked again with it.
    if (allReady) c.readyBannerAlpha = std::min(1.0f, c.readyBannerAlpha + kFadeRate * FrameDelta);
    else c.readyBannerAlpha = 0.0f;
    SetAlpha(h.readyBanner, c.readyBannerAlpha * c.alpha);
    SetAlpha(h.pressBanner, c.readyBannerAlpha * c.alpha);
}

void BuildCharacterScreen() {
    Controller& c = *Select;
    Hud& h = c.hud;
    h.back = CreateHud(Texture::HUD_mainmenu_back, 0.0, -0.8, 1.0, 1.0);
    h.cursor = CreateHud(Texture::HUD_cursor_pointing, 0.0, -0.8, 0.0, 0.0);  // carries the menu sounds
    h.chooseBanner = CreateHud(Texture::characterselect_selectyourcharacter, 0.0, 0.8, 0.65, 0.65);
    for (int p = 0; p < kPlayerSlotCount; ++p) {
        // Art and cursor are made for all slots, joined or not, so a player who joins later only
        // needs the alpha raised.
        h.characterArt[p] = CreateHud(CharacterArt(c.character[p]), kPlayerColumnX[p], kCharacterArtY, 0.45, 0.9);
        h.playerCursors[p] = CreateHud(Texture::HUD_cursor_pointing, kPlayerColumnX[p], kPlayerCursorY, 0.25, 0.25);
    }
    h.readyBanner = CreateHud(Texture::characterselect_readytorock, 0.0, 0.1, 2.5, 2.5);
    h.pressBanner = CreateHud(Texture::characterselect_pressanybutton, 0.0, -0.8, 1.0, 1.0);
    c.readyBannerAlpha = 0.0f;
    c.screenBuilt = true;
}

void EnteringCharacterSelectEnter() {
    Controller& c = *Select;
    RequestScreenLevel("CharacterSelect", kBackLoadFade);
    for (int p = 0; p < kPlayerSlotCount; ++p) {
        // A fresh visit makes everybody choose again, even those who were ready before going back
        // to the map.
        c.choice[p] = kSelectChoosing;
        const int character = EnumValue(PlayerSlots[p].character);
        // Keeps the character a player had last time. With none in the range 1 to 4, slot 0 starts
        // on 1, slot 1 on 2 and so on, so newcomers begin on different ones.
        c.character[p] = character >= 1 && character <= 4 ? character : p + 1;
    }
    c.timer = 0.0f;
    c.alpha = 0.0f;
}

void EnteringCharacterSelectUpdate() {
    Controller& c = *Select;
    c.timer += FrameDelta;
    // Waits for the time and the fade as the map does, for the same reason: the load takes away
    // whatever was built before it.
    if (c.timer <= kCharacterScreenDelay || GameStates.fadingOut) return;
    if (!c.screenBuilt) BuildCharacterScreen();
    const bool done = FadeIn();
    ShowCharacterScreen();
    if (done) GoTo(S::CharacterSelect);
}

// Only a joined player who is ready blocks a character. Two players may look at the same one until
// the first confirms it.
bool CharacterTaken(int player, int character) {
    for (int q = 0; q < kPlayerSlotCount; ++q) {
        if (q == player || !PlayerSlots[q].joined) continue;
        if (Select->choice[q] == kSelectReady && Select->character[q] == character) return true;
    }
    return false;
}

// The chosen level starts in the Game state with each player's character;
// a level that is not there sends the players back to the world map.
void StartChosenLevel() {
    Controller& c = *Select;
    // Checked before anything is written, so a failed start leaves the players' characters and the
    // level to load unchanged.
    if (!LevelFileExists(c.chosenLevel)) {
        ReportError(("Could not locate level " + c.chosenLevel + ".").c_str(), kModule, 1702);
        PlayMenuSound(soundFX::Action_MainMenu_Invalid);
        GoTo(S::EnteringLevelSelect);
        return;
    }
    for (int p = 0; p < kPlayerSlotCount; ++p) {
        if (PlayerSlots[p].joined) PlayerSlots[p].character = static_cast<CharacterID>(c.character[p]);
    }
    LevelToLoad = c.chosenLevel;
    // levelInfo is the record of the centred level, which is the chosen one, since the map accepts
    // a confirm only when the list stands still.
    CurrentLevelProgress.completed = c.levelInfo.completed;
    RequestGameState(GameState::Game, kStateFade);
    GoTo(S::Waiting);
}

void CharacterSelectUpdate() {
    Controller& c = *Select;
    // The press that brings a player in only joins: it neither picks nor
    // readies a character in the same frame.
    bool joinedBefore[kPlayerSlotCount];
    for (int p = 0; p < kPlayerSlotCount; ++p) joinedBefore[p] = PlayerSlots[p].joined;
    JoinPlayers();
    // Stops as soon as a player's press has asked for another state, so a second player pressing
    // in the same frame cannot overrule it.
    for (int p = 0; p < kPlayerSlotCount && c.machine.nextState == EnumValue(S::CharacterSelect); ++p) {
        if (!PlayerSlots[p].joined || !joinedBefore[p]) continue;
        // Each player answers only to the device they joined with.
        const int device = PlayerSlots[p].device;
        switch (c.choice[p]) {
            case kSelectChoosing:
                if (Pressed(MenuInput::Left, device)) {
                    // Left steps up through 1, 2, 3, 4 and back to 1; right steps the other way,
                    // from 1 to 4.
                    c.character[p] = c.character[p] % 4 + 1;
                    PlayMenuSound(soundFX::Action_Cursor_Move);
                } else if (Pressed(MenuInput::Right, device)) {
                    c.character[p] = c.character[p] == 1 ? 4 : c.character[p] - 1;
                    PlayMenuSound(soundFX::Action_Cursor_Move);
                } else if (Pressed(MenuInput::Down, device)) {
                    c.choice[p] = kSelectCharacterBack;
                    PlayMenuSound(soundFX::Action_Cursor_Move);
                } else if (Pressed(MenuInput::Confirm, device)) {
                    if (CharacterTaken(p, c.character[p])) {
                        PlayMenuSound(soundFX::Action_MainMenu_Invalid);
                    } else {
                        c.choice[p] = kSelectReady;
                        PlayMenuSound(soundFX::Action_Cursor_Select);
                    }
                }
                break;
            case kSelectReady:
                // Any one of the ready players can start, but only with the banner fully shown.
                // That takes about 0.2 seconds after the last player is ready, so the press that
                // made them ready does not also start the level.
                if (Pressed(MenuInput::Confirm, device) && c.readyBannerAlpha >= 1.0f) {
                    PlayMenuSound(soundFX::Action_Cursor_Select);
                    StartChosenLevel();
                } else if (Pressed(MenuInput::Back, device) || DevicePressed(InputActions::Pause1, device)) {
                    c.choice[p] = kSelectChoosing;
                    PlayMenuSound(soundFX::Action_MainMenu_Invalid);
                }
                break;
            case kSelectCharacterBack:
                if (Pressed(MenuInput::Up, device) || Pressed(MenuInput::Down, device)) {
                    c.choice[p] = kSelectChoosing;
                    PlayMenuSound(soundFX::Action_Cursor_Move);
                } else if (Pressed(MenuInput::Confirm, device)) {
                    PlayMenuSound(soundFX::Action_Cursor_Select);
                    // One player is enough to take everybody back to the world map.
                    GoTo(S::EnteringLevelSelect);
                }
                break;
            default:
                ReportErrorOnceFor(c.choice[p], "Did not account for this selection state.", kModule, 488);
                c.choice[p] = kSelectChoosing;
                break;
        }
    }
    // Comes after the input, so choices, cursors and the start banner show this frame's presses.
    ShowCharacterScreen();
}

// The rows must stand in the order of the LevelSelectState values; the assertion below catches a
// missing row but not two swapped ones.
const StateHandlerRow kRows[] = {
    {nullptr, DoNothingHandler, nullptr},  // Waiting
    {HandlerOf<EnteringSaveSelectEnter>, HandlerOf<EnteringSaveSelectUpdate>, nullptr},  // EnteringSaveSelect
    {nullptr, HandlerOf<SaveSelectUpdate>, HandlerOf<SaveSelectExit>},  // SaveSelect
    {HandlerOf<EnteringLevelSelectEnter>, HandlerOf<EnteringLevelSelectUpdate>, nullptr},  // EnteringLevelSelect
    {nullptr, HandlerOf<LevelSelectUpdate_>, nullptr},  // LevelSelect
    {HandlerOf<EnteringCharacterSelectEnter>, HandlerOf<EnteringCharacterSelectUpdate>, nullptr},  // EnteringCharacterSelect
    {nullptr, HandlerOf<CharacterSelectUpdate>, nullptr},  // CharacterSelect
};
constexpr StateHandlerTable kTable{kRows, EnumValue(S::Last), kModule, 198};
static_assert(sizeof kRows / sizeof kRows[0] == EnumValue(S::Last));

void StepSelect() { StepStateMachine(Select->machine, Select, nullptr, kTable); }

}  // namespace

// Sets up the music channel to fade across to the theme and repeat it, and does nothing if there
// is no channel.
void SwitchMusicToTheme() {
    SoundComponent* channel = MusicChannel();
    if (channel == nullptr) return;
    channel->type = soundType::music;
    channel->fadeInOnStart = true;
    channel->crossFade = true;
    channel->repeat = true;
    channel->removeWhenStopped = false;
    // The setting is a percentage and the channel wants a fraction, so 80 becomes 0.8.
    channel->baseVolume = static_cast<float>(GameSettings.musicVolume) / 100.0f;
    // A value of -1 means that nothing has been selected on the channel yet, so both entries are
    // pointed at the theme before the event is requested.
    if (channel->current == -1) channel->current = channel->previous = EnumValue(music::Theme);
    RequestSoundEvent(*channel, EnumValue(music::Theme));
}

// Cuts off to whole minutes and changes units as the time grows: 3599 seconds give "59 min", 3600
// give "1h 00m" and 90000 give "1d 01h". Zero and negative times give "0 min".
std::string FormatPlayTime(float seconds) {
    const long long minutes = seconds > 0.0f ? static_cast<long long>(seconds) / 60 : 0;
    const auto twoDigits = [](long long n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    if (minutes < 60) return std::to_string(minutes) + " min";
    if (minutes < 60 * 24) return std::to_string(minutes / 60) + "h " + twoDigits(minutes % 60) + "m";
    return std::to_string(minutes / (60 * 24)) + "d " + twoDigits(minutes / 60 % 24) + "h";
}

void LevelSelectInit() {
    StateTimer = 0.0f;
    delete Select;
    Select = new Controller;
    InstallStateHandlers(Select->machine, EnumValue(S::Waiting), kTable);
    if (LevelSelectResumeRequest.resume) {
        const LevelSelectResume resume = LevelSelectResumeRequest;
        // Cleared as soon as it is copied, so the next visit starts at the slot screen unless a
        // new request is made.
        LevelSelectResumeRequest = LevelSelectResume{};
        // Brings any requested number into the world table, since it is used as an index without
        // further checks.
        Select->world = std::clamp(resume.world, 0, kWorldTableSize - 1);
        GoTo(resume.state);
        SwitchMusicToTheme();
    } else {
        LoadLevel("SaveSelect", true, -1);
        // This path loads the level itself, while on the other one the requested state's enter
        // handler asks for its own.
        GoTo(S::EnteringSaveSelect);
    }
    // Steps once within init, so that the state asked for above is taken up without waiting for
    // the first update.
    StepSelect();
}

void LevelSelectUpdate() {
    if (Select == nullptr) return;
    StepSelect();
}

void LevelSelectShutdown() {
    if (Select == nullptr) return;
    // Removes what is still on the screen. CurrentSaveSlot is left alone, because the game goes on
    // using it.
    DestroyScreen();
    delete Select;
    Select = nullptr;
}

StateHandlers LevelSelectHandlers() {
    StateHandlers handlers = NoStateHandlers();
    handlers.init = LevelSelectInit;
    handlers.update = LevelSelectUpdate;
    handlers.shutdown = LevelSelectShutdown;
    return handlers;
}

// For a release of all objects that this screen did not ask for itself: the pointers must go
// before the next update uses them.
void ForgetLevelSelectObjects() {
    if (Select != nullptr) ForgetScreen();
}

// Copies the state for outside readers. Without a running screen it returns the default view, and
// the cursor in it is a borrowed pointer that lasts only as long as the object.
LevelSelectView CurrentLevelSelectView() {
    LevelSelectView view;
    if (Select == nullptr) return view;
    const Controller& c = *Select;
    view.running = true;
    view.state = StateOf(c);
    view.selection = c.selection;
    view.world = c.world;
    view.chosenLevel = c.chosenLevel;
    view.centredLevel = c.levelInfo.levelName;
    view.cursor = c.hud.cursor;
    for (int p = 0; p < 4; ++p) {
        view.choice[p] = c.choice[p];
        view.character[p] = c.character[p];
    }
    // Judged by the alpha, since an arrow that leads nowhere exists but is transparent; during the
    // fade-in it counts as shown from the first visible step.
    view.nextArrowShown = c.hud.nextArrow != nullptr && c.hud.nextArrow->Color.a > 0.0f;
    view.previousArrowShown = c.hud.previousArrow != nullptr && c.hud.previousArrow->Color.a > 0.0f;
    view.stamp = c.hud.stamp != nullptr ? c.hud.stamp->TextureSlot : Texture::BoundingBoxRectangle;
    view.specialsTaken = SpecialsTaken(c.hud);
    for (int i = 0; i < 3; ++i) {
        view.slotLabelText[i][0] = c.slotLabels[i][0].text;
        view.slotLabelText[i][1] = c.slotLabels[i][1].text;
    }
    return view;
}
