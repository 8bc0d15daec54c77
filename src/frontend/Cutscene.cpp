/*
 * Plays a story level under a card, a skip group and subtitles, all driven by timers in the shared
 * Cutscene state. Load starts the timers and makes the display objects, init rearms the one-time
 * exit, and update counts the card down before it lets the camera's rail and StateTimer run. The
 * time on the rail picks the narration line, which is split into two rows. A full hold and the end
 * of the running time leave through the same guarded request. Objects are kept by identifier and
 * looked up again each frame, so a missing one is skipped.
 */
#include "frontend/Cutscene.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "audio/NarrationScript.h"
#include "base/ErrorLog.h"
#include "base/FrameClock.h"
#include "base/GameFlags.h"
#include "base/Input.h"
#include "core/GameStateManager.h"
#include "levels/LevelLoad.h"
#include "objects/Component.h"
#include "objects/Object.h"
#include "persistence/LevelInfoIO.h"
#include "physics/KeyFrameComponent.h"
#include "render/Camera.h"

CutsceneState Cutscene;

namespace {

constexpr const char* kOpeningCutscene = "Welcome!";
constexpr const char* kSkipCaptionText = "Hold any key or button to skip";
// The skip group stands in the bottom right corner, this far inside the
// view's edges at every aspect ratio (screen-fixed units; the view is 2 high).
constexpr double kEdge = 0.06;
constexpr double kSkipBarWidth = 0.6;
constexpr double kSkipBarHeight = 0.05;
constexpr double kSkipPictureHeight = 0.15;
constexpr double kCaptionY = -0.92;
constexpr double kSkipBarY = -0.84;
constexpr double kSkipPictureY = -0.74;
constexpr double kCaptionGlyph = 0.06;
// Subtitles: two centred rows above the skip group.
constexpr double kSubtitleGlyph = 0.07;
constexpr double kSubtitleRowY[2] = {-0.5, -0.59};
// The screens' usual spacing: word gaps stay narrower than the gap between labels.
constexpr float kLabelSpacing = 0.1f;
// A line stays up this long after its last word (and never into the next).
constexpr double kSubtitleLingerSeconds = 1.5;
constexpr const char* kModule = "src\\Cutscene";

std::vector<SpokenLine> NarrationTiming;  // empty: the estimated pace

// Distance from one glyph to the next, 0.042 for the 0.07 subtitles. The caption's width and the
// number of characters in a subtitle row both rest on it.
double LabelStep(double glyph) { return (kLabelSpacing + 0.5) * glyph; }

double SkipBarLeft() { return GameSettings.aspectRatio - kEdge - kSkipBarWidth; }

// The view is 2 high, so its right edge lies at x = ratio and the group is measured back from
// there. The caption's 30 characters span 29 steps of 0.036 plus one glyph, 1.104 units, and its
// centre lies half of that inside the margin. The bar is not moved here: ShowSkip places it
// whenever it is visible.
void PlaceSkipGroup() {
    const double a = GameSettings.aspectRatio;
    const std::size_t n = Cutscene.skipCaption.text.size();
    const double width = LabelStep(kCaptionGlyph) * (static_cast<double>(n) - 1.0) + kCaptionGlyph;
    SetTextLabelPosition(&Cutscene.skipCaption, {a - kEdge - width / 2, kCaptionY});
    if (GameObject* label = GetObject(Cutscene.skipLabel)) {
        label->Position = {a - kEdge - kSkipBarWidth / 2, kSkipPictureY};
        label->Scale = {kSkipBarWidth, kSkipPictureHeight};
    }
}

// Takes an index into kNarrationScript, or -1 to empty both rows.
void ShowSubtitle(int line) {
    // A line is split again when the view's ratio changes under it.
    if (line == Cutscene.subtitleLine && Cutscene.subtitleAspect == GameSettings.aspectRatio) return;
    Cutscene.subtitleLine = line;
    Cutscene.subtitleAspect = GameSettings.aspectRatio;
    const double a = GameSettings.aspectRatio;
    // Leaves 0.15 free at either side: a ratio of 1.6 gives 2.9 / 0.042, so 69 characters a row.
    // The minimum of 10 also keeps a negative width away from the unsigned cast.
    const auto maxChars = static_cast<std::size_t>(std::max(10.0, (2.0 * a - 0.3) / LabelStep(kSubtitleGlyph)));
    std::string rows[2];
    if (line >= 0) SplitSubtitle(kNarrationScript[line], maxChars, &rows[0], &rows[1]);
    for (int r = 0; r < 2; ++r) {
        TextLabel& label = Cutscene.subtitleRows[r];
        SetTextLabelText(&label, rows[r]);
        SetTextLabelPosition(&label, {0.0, kSubtitleRowY[r]});
        AddComponentToGlyphs(&label, ComponentType::BasicBackDropShadowEffect);
    }
}

// Seconds into the narration: the rail's clock follows the voice.
double NarrationSeconds(const KeyframedHostData* rail) {
    if (rail != nullptr) return rail->CurrentTime;
    // Without a rail the time comes from StateTimer, which starts at 160 and stands still behind
    // the card: 150 left means 10 s into the story.
    return kCutsceneRunningSeconds - StateTimer;
}

GameObject* MakeHudObject(Texture texture, Layer layer, double x, double y, double scaleX, double scaleY) {
    return CreateObject(texture, layer, 0, CollisionType::Rectangle, false, -1, CollisionLayer::Not_Specified, x, y,
                        scaleX, scaleY, 1.0f, 1.0f, 1.0f, 0.0f, 0.0);
}

void ShowSkip(bool show) {
    GameObject* bar = GetObject(Cutscene.skipBar);
    GameObject* label = GetObject(Cutscene.skipLabel);
    const float alpha = show ? 1.0f : 0.0f;
    if (label != nullptr) label->Color.a = alpha;
    if (bar == nullptr) return;
    bar->Color.a = alpha;
    if (!show) return;
    // The bar grows from a fixed left edge, so its centre moves with its width: a hold of 1.25 s
    // gives a width of 0.3, centred 0.15 right of that edge. The tiny minimum keeps the width
    // above zero while nothing is held.
    bar->Scale = {std::max(Cutscene.skipHold / kSkipHoldSeconds * kSkipBarWidth, 1e-4), kSkipBarHeight};
    bar->Position = {SkipBarLeft() + bar->Scale.x / 2.0, kSkipBarY};
}

// A full hold and a run-out timer can call this frame after frame; skipDone lets one call through,
// and CutsceneInit clears it for the next showing.
void LeaveCutscene() {
    if (Cutscene.skipDone) return;
    Cutscene.skipDone = true;
    RequestGameState(PreviousLevelName == "MainMenu" ? GameState::MainMenu : GameState::Game, 1.25f);
}

// A full hold latches: the first branch keeps it at 2.5 s even after the key is let go, while an
// earlier release empties it at once. skipIdle counts from the last input and keeps the emptied
// bar and its picture up for 1.2 s.
void UpdateSkip(float dt) {
    if (Cutscene.skipHold >= kSkipHoldSeconds) {
        Cutscene.skipHold = kSkipHoldSeconds;
        ShowSkip(Cutscene.skipIdle <= kSkipIdleSeconds);
    } else if (AnyInputHeldAtAll()) {
        Cutscene.skipIdle = 0.0f;
        Cutscene.skipHold += dt;
        if (Cutscene.skipHold > kSkipHoldSeconds) Cutscene.skipHold = kSkipHoldSeconds;
        ShowSkip(true);
    } else {
        Cutscene.skipIdle += dt;
        Cutscene.skipHold = 0.0f;
        ShowSkip(Cutscene.skipIdle <= kSkipIdleSeconds);
    }
    if (Cutscene.skipHold >= kSkipHoldSeconds) LeaveCutscene();
}

// The clock of the path that carries the main camera, if the level has one.
KeyframedHostData* RailClock() {
    GameObject* node = GetObject(MainCamera().NodeId);
    if (node == nullptr) return nullptr;
    return static_cast<KeyframedHostData*>(GetComponent(node, ComponentType::KeyframedHost, 1));
}

// The timer counts down from 7.5, so its high values are the fade in: 6.875 gives 0.5. The card is
// opaque from 6.25 to 1.25 and then falls to 0 together with the timer.
float CardAlpha(float timer) {
    if (timer > kDisclaimerSeconds - 1.25f) return (kDisclaimerSeconds - timer) / 1.25f;
    if (timer < 1.25f) return 1.0f - (1.25f - timer) / 1.25f;
    return 1.0f;
}

}  // namespace

void CutsceneLoad() {
    if (CurrentLevelName == kOpeningCutscene) {
        static bool timingRead = false;  // once a run: the file does not change under it
        if (!timingRead) LoadNarrationTiming(std::string("sound/") + kNarrationTimingFile);
        // Set whatever the result was, so a missing file is reported once and not at every
        // showing.
        timingRead = true;
        // LevelToLoad names what is to follow the story. It points at the story only during the
        // load and is then put back, or the Game state would find the story's name there.
        const std::string following = LevelToLoad;
        CurrentLevelName = LevelToLoad = kOpeningCutscene;
        StateTimer = kCutsceneRunningSeconds;
        Cutscene.disclaimerTimer = kDisclaimerSeconds;
        LoadLevel(kOpeningCutscene, true, -1);
        if (CurrentSaveSlot != nullptr) CurrentSaveSlot->flags[0] = true;
        LevelToLoad = following;
    }
    Cutscene.skipBar =
        MakeHudObject(Texture::NeonTrees_Filling, Layer::Hud2, SkipBarLeft(), kSkipBarY, kSkipBarWidth, kSkipBarHeight)->Id;
    Cutscene.skipLabel =
        MakeHudObject(Texture::HUD_cutscene_skipping, Layer::Hud1, 0.0, kSkipPictureY, kSkipBarWidth, kSkipPictureHeight)->Id;
    CreateTextLabel(&Cutscene.skipCaption, kSkipCaptionText, Layer::Hud1, 0.0f, {0.0, kCaptionY},
                    {kCaptionGlyph, kCaptionGlyph}, {1.0f, 1.0f, 1.0f, 0.9f}, kLabelSpacing);
    AddComponentToGlyphs(&Cutscene.skipCaption, ComponentType::BasicBackDropShadowEffect);
    for (TextLabel& row : Cutscene.subtitleRows) {
        CreateTextLabel(&row, "", Layer::Hud1, 0.0f, {0.0, 0.0}, {kSubtitleGlyph, kSubtitleGlyph},
                        {1.0f, 1.0f, 0.85f, 1.0f}, kLabelSpacing);
    }
    Cutscene.subtitleLine = -1;
    // Must follow the creation of the picture and the caption, which were made at x = 0 and get
    // their real places here.
    PlaceSkipGroup();
    Cutscene.disclaimerCard = MakeHudObject(Texture::HUD_disclaimer, Layer::Hud1, 0.0, 0.0, 2.0, 2.0)->Id;
    Cutscene.skipHold = 0.0f;
    // Starting at the limit keeps the bar hidden until the first input.
    Cutscene.skipIdle = kSkipIdleSeconds;
}

void CutsceneInit() { Cutscene.skipDone = false; }

void CutsceneUpdate() {
    const float dt = FrameDelta;
    // Runs on below zero, and staying negative is what marks the story as started.
    Cutscene.disclaimerTimer -= dt;
    // Comes before the subtitle test, so a hold completed in this frame also clears the subtitles
    // in this frame.
    UpdateSkip(dt);
    KeyframedHostData* rail = RailClock();
    GameObject* card = GetObject(Cutscene.disclaimerCard);
    if (Cutscene.disclaimerTimer < 0.0f) {
        if (card != nullptr) card->Color.a = 0.0f;
        if (rail != nullptr) rail->Paused = false;
        StateTimer -= dt;
        if (StateTimer < 0.0f) LeaveCutscene();
    } else {
        if (rail != nullptr) rail->Paused = true;  // the story waits behind the card
        if (card != nullptr) card->Color.a = CardAlpha(Cutscene.disclaimerTimer);
    }
    const bool narrating = GameSettings.subtitles && Cutscene.disclaimerTimer < 0.0f && !Cutscene.skipDone;
    ShowSubtitle(narrating ? NarrationLineAt(NarrationSeconds(rail)) : -1);
    PlaceSkipGroup();  // the window may have changed its ratio
    for (int id : {Cutscene.skipBar, Cutscene.skipLabel}) {
        if (GameObject* o = GetObject(id)) o->Moved = true;
    }
}

void ForgetCutsceneObjects() {
    Cutscene.disclaimerCard = Cutscene.skipBar = Cutscene.skipLabel = -1;
    // The glyphs went with the pools.
    Cutscene.skipCaption = TextLabel{};
    for (TextLabel& row : Cutscene.subtitleRows) row = TextLabel{};
    Cutscene.subtitleLine = -1;
}

// The old list is cleared first and the new one stored only once the whole file has passed, so a
// failure leaves the estimate in force.
bool LoadNarrationTiming(const std::string& path) {
    NarrationTiming.clear();
    std::ifstream in(path);
    std::vector<SpokenLine> lines;
    std::string row;
    bool fits = static_cast<bool>(in);
    while (fits && std::getline(in, row)) {
        if (row.empty() || row[0] == '#') continue;
        std::istringstream fields(row);
        SpokenLine line;
        // Lines may touch but not overlap: after one that ends at 4.2, a start of 4.2 passes and a
        // start of 4.0 stops the reading.
        fits = static_cast<bool>(fields >> line.start >> line.end) && line.start >= 0.0 && line.end >= line.start &&
               (lines.empty() || line.start >= lines.back().end);
        lines.push_back(line);
    }
    // The count must match exactly, because a row's index serves as the index of its script line.
    if (!fits || lines.size() != kNarrationLineCount) {
        ReportError(("The narration's timing " + path + " is missing or does not fit its " +
                     std::to_string(kNarrationLineCount) + " lines; the subtitles follow the voice's usual pace")
                        .c_str(),
                    kModule, __LINE__);
        return false;
    }
    NarrationTiming = lines;
    return true;
}

// Nothing is checked here: the caller must give the lines in time order, and no more of them than
// the script has.
void UseNarrationTiming(const std::vector<SpokenLine>& lines) { NarrationTiming = lines; }

int NarrationLineAt(double seconds) {
    for (std::size_t i = 0; i < NarrationTiming.size(); ++i) {
        const double next = i + 1 < NarrationTiming.size() ? NarrationTiming[i + 1].start : 1e30;
        // A line that ends at 4.2 lingers until 5.7, but only until 5.0 if the next one starts
        // then.
        const double until = std::min(NarrationTiming[i].end + kSubtitleLingerSeconds, next);
        if (seconds >= NarrationTiming[i].start && seconds < until) return static_cast<int>(i);
    }
    // With measured times, a moment outside the lines is a real pause that the estimate must not
    // fill.
    if (!NarrationTiming.empty()) return -1;
    double start = 0.0;
    for (std::size_t i = 0; i < kNarrationLineCount; ++i) {
        int words = 1;
        // Words are counted as spaces plus one, so the script needs single spaces for a fair
        // estimate.
        for (const char* c = kNarrationScript[i]; *c != '\0'; ++c) words += *c == ' ';
        const double spoken = words * 60.0 / kNarrationWordsPerMinute;
        if (seconds >= start && seconds < start + spoken + kSubtitleLingerSeconds) return static_cast<int>(i);
        start += spoken + kNarrationBreakMs / 1000.0;
    }
    return -1;
}

void SplitSubtitle(const std::string& line, std::size_t maxChars, std::string* first, std::string* second) {
    first->clear();
    second->clear();
    if (line.size() <= maxChars) {
        *first = line;
        return;
    }
    // The space nearest the middle makes two rows of like length.
    std::size_t best = std::string::npos;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != ' ') continue;
        // The smaller value is taken from the larger because these sizes are unsigned and would
        // wrap below zero.
        const auto distance = [&](std::size_t at) { return at > line.size() / 2 ? at - line.size() / 2 : line.size() / 2 - at; };
        // For "one two three" with 8 characters a row the middle is 6 and the spaces are at 3 and
        // 7, so 7 wins and the rows are "one two" and "three". On a tie the earlier space stays.
        if (best == std::string::npos || distance(i) < distance(best)) best = i;
    }
    // Without a space to break at, the text is cut at exactly maxChars.
    if (best == std::string::npos) {
        *first = line.substr(0, maxChars);
        *second = line.substr(maxChars, maxChars);
        return;
    }
    *first = line.substr(0, std::min(best, maxChars));
    *second = line.substr(best + 1, maxChars);
}

StateHandlers CutsceneHandlers() {
    StateHandlers handlers = NoStateHandlers();
    handlers.load = CutsceneLoad;
    handlers.init = CutsceneInit;
    handlers.update = CutsceneUpdate;
    return handlers;
}
