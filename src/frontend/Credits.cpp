/*
 * Plays the credits as lines of solid letters that rise through the level, where players can join
 * in and break them. StartCreditsRoll fills a queue of times and line numbers, and
 * UpdateCreditsInGame then advances the clock each frame and builds the lines that have come due.
 * All of it shares CreditsRoll: the clock, the queue and the time of the last line, which also
 * decides when the main menu is asked for. Once built, a line is no longer tracked here; its
 * letters move and expire on their own.
 */
#include "frontend/Credits.h"

#include <algorithm>
#include <string>

#include "ai/HealthComponent.h"
#include "base/FrameClock.h"
#include "base/GameFlags.h"
#include "core/GameStateManager.h"
#include "objects/Component.h"
#include "objects/Object.h"
#include "objects/TextLabel.h"
#include "physics/PhysicsComponent.h"
#include "players/Player.h"
#include "render/OverlayTextureComponent.h"

CreditsRollState CreditsRoll;

namespace {

constexpr float kFirstLineSeconds = 2.0f;
// At kRiseSpeed a letter climbs 40 units in this time, twice the height of the view. A change to
// either number has to leave enough time to cross the screen.
constexpr float kLetterLifeSeconds = 10.0f;
constexpr double kRiseSpeed = 4.0;  // units per second
constexpr double kLineX = 3.875230073928833;
constexpr double kTopBelowView = -10.860879898071289;  // every line's top edge starts here
constexpr float kLetterSpacing = 0.1f;
// The credits camera shows 20 units of height: at 4:3, the narrowest ratio,
// 26.7 units across. A line wider than this at its style's size is drawn
// smaller, so that every line reads whole at every ratio.
constexpr double kLineRoomWidth = 25.0;  // units, with a margin at each side

// The game's own roles and the free software it is built with; line 2 is
// the invitation to the players.
constexpr const char* kLines[kCreditLineCount] = {
    "QUILLFEN!",                              // 1
    "Press any key to jump in!",              // 2
    "MADE BY",                                // 3
    "Veskary Games",                          // 4
    "Game design",                            // 5
    "Programming",                            // 6
    "Level design",                           // 7
    "Art drawn in code",                      // 8
    "Sound made in code",                     // 9
    "STARRING",                               // 10
    "Samson Styx Chromeo Reznor",             // 11
    "BUILT WITH",                             // 12
    "SDL2  zlib licence",                     // 13
    "GLEW  modified BSD licence",             // 14
    "stb  MIT or public domain",              // 15
    "PLAYED THROUGH",                         // 16
    "OpenAL Soft  LGPL 2.1",                  // 17
    "SOUND AND VOICE",                        // 18
    "Ogg Vorbis BSD  eSpeak NG GPL 3",        // 19
    "LETTERS",                                // 20
    "DejaVu fonts  Vera licence",             // 21
    "TESTED WITH",                            // 22
    "GoogleTest  BSD 3-clause",               // 23
    "Google Benchmark  Apache 2.0",           // 24
    "Mesa and Xvfb  MIT",                     // 25
    "THANK YOU",                              // 26
    "to everyone",                            // 27
    "who ran",                                // 28
    "who jumped",                             // 29
    "who fell",                               // 30
    "who got up",                             // 31
    "who collected",                          // 32
    "every note",                             // 33
    "every coin",                             // 34
    "every egg",                              // 35
    "who popped",                             // 36
    "the balloon",                            // 37
    "who smashed",                            // 38
    "these letters",                          // 39
    "who shared",                             // 40
    "the couch",                              // 41
    "and the pads",                           // 42
    "with friends",                           // 43
    "and who",                                // 44
    "stayed for",                             // 45
    "the credits",                            // 46
    "to the end",                             // 47
    "SEE YOU SOON",                           // 48
    "ROCK ON!",                               // 49
};

// Seconds before each line after the one before it (line 1 comes at 2 s).
float DelayBefore(int line) {
    // Numbers here and in LookOf are line numbers in kLines, so inserting or removing a line
    // shifts them all. The delays also set the spacing, at 4 units a second: 0.8 s puts tops 3.2
    // units apart, and 3 s before a heading leaves 12.
    if (line == 2) return 0.6f;
    if (line == 3 || line == 10 || line == 12 || line == 16 || line == 18 || line == 20 || line == 22 ||
        line == 26) {
        return 3.0f;
    }
    if (line == 7 || line == 49) return 1.2f;
    if (line == 11 || (line >= 13 && line <= 15) || line == 17 || line == 19 || line == 21) return 1.0f;
    // 5 s of rise is 20 units, the full height of the view, so the closing lines stand apart from
    // the rest.
    if (line == 48) return 5.0f;
    return 0.8f;  // 4 to 6, 8, 9, 23 to 25, 27 to 47
}

struct LineLook {
    ComponentType look;
    float size;
    Color4f color;
};

// The size given here is an upper limit, which BuildCreditLine lowers for a line too wide to fit.
LineLook LookOf(int line) {
    const Color4f white{1, 1, 1, 1};
    const Color4f green{0.3f, 1, 0.3f, 1};
    switch (line) {
        case 1:
        case 18: return {ComponentType::ColorTripEffect, 2.5f, white};
        case 10:
        case 16: return {ComponentType::RadarDishEffect, 2.5f, white};
        case 20: return {ComponentType::StaticEffect, 2.5f, white};
        case 12: return {ComponentType::BasicBackDropShadowEffect, 2.5f, {1, 0.3f, 0.3f, 1}};
        case 3:
        case 26:
        case 48: return {ComponentType::BasicBackDropShadowEffect, 2.3f, green};
        case 22: return {ComponentType::BasicBackDropShadowEffect, 2.3f, {0.3f, 0.3f, 1, 1}};
        case 2: return {ComponentType::BasicBackDropShadowEffect, 1.0f, white};
        case 11: return {ComponentType::BasicBackDropShadowEffect, 2.2f, white};
        case 13:
        case 14:
        case 15:
        case 17:
        case 21: return {ComponentType::Material, 2.2f, white};
        case 19: return {ComponentType::Material, 1.5f, white};
        case 49: return {ComponentType::ColorTripEffect, 3.0f, green};
        default: return {ComponentType::Material, 2.0f, white};
    }
}

// A letter that rises through everything, breaks at one hit and is gone
// 10 s later either way; players stand on it.
void MakeBreakableLetter(GameObject* glyph) {
    // This timer is what removes a letter nobody breaks, since no label owns it any more.
    DestroyAfter(glyph, kLetterLifeSeconds);
    if (auto* overlay = static_cast<OverlayTextureData*>(AddComponent(glyph, ComponentType::OverlayTexture)->data)) {
        overlay->OverlayColor.a = 0.0f;
        overlay->InFront = true;
    }
    // Physics and Health are looked up, not added, so the caller must have added them already;
    // without them the letter would be left with no rise speed or no one-hit health.
    if (auto* physics = GetComponentData<PhysicsData>(glyph, ComponentType::Physics)) {
        physics->Velocity.y = kRiseSpeed;
        physics->PassThrough = true;
    }
    if (auto* health = GetComponentData<HealthData>(glyph, ComponentType::Health)) {
        health->maxHealth = 1;
        health->health = 1;
    }
    glyph->CollisionLayer = CollisionLayer::Collectables;
    glyph->Ghost = false;
}

}  // namespace

float FittingLetterSize(const std::string& text) {
    // Glyph centres stand (0.5 + spacing) sizes apart; a glyph's ink is about one size wide.
    const double advances = (static_cast<double>(text.size()) - 1.0) * (0.5 + kLetterSpacing) + 1.0;
    return static_cast<float>(kLineRoomWidth / std::max(advances, 1.0));
}

// Lines count from 1. A number out of range gives an empty string, never null, so the result can
// always be measured.
const char* CreditLineText(int line) { return line >= 1 && line <= kCreditLineCount ? kLines[line - 1] : ""; }

void BuildCreditsRoll() {
    CreditsRoll.creditsClock = 0.0f;
    CreditsRoll.lastLineTime = kFirstLineSeconds;
    CreditsRoll.creditsQueue.clear();
    CreditsRoll.creditsQueue.emplace_back(CreditsRoll.lastLineTime, 1);
    for (int line = 2; line <= kCreditLineCount; ++line) {
        CreditsRoll.lastLineTime += DelayBefore(line);
        CreditsRoll.creditsQueue.emplace_back(CreditsRoll.lastLineTime, line);
    }
}

// Looks only at the front, which is enough because the times were queued in rising order. At most
// one line is built per call, so after a long frame the overdue lines follow one per frame.
void UpdateCreditsRoll() {
    if (CreditsRoll.creditsQueue.empty()) return;
    // Copies the entry; a reference into the queue would dangle after pop_front, and line is still
    // needed after it.
    const auto [time, line] = CreditsRoll.creditsQueue.front();
    if (!(CreditsRoll.creditsClock > time)) return;
    CreditsRoll.creditsQueue.pop_front();
    BuildCreditLine(line);
}

// Builds one line below the view and lets its letters go. The label is only a tool for laying out
// the glyphs and giving them components, and is gone when this returns.
void BuildCreditLine(int line) {
    if (line < 1 || line > kCreditLineCount) return;
    LineLook look = LookOf(line);
    look.size = std::min(look.size, FittingLetterSize(CreditLineText(line)));
    // Places the centre half a size below the common top edge: size 2.5 gives about -12.11 and
    // size 1 about -11.36. Big and small lines thus enter the view equally long after being built.
    const double y = kTopBelowView - look.size / 2.0;
    TextLabel label;
    CreateTextLabel(&label, CreditLineText(line), Layer::NormalLayerFront, 0.0f, {kLineX, y}, {look.size, look.size},
                    look.color, kLetterSpacing);
    // All components go on before MakeBreakableLetter runs, since it changes the Physics and
    // Health data it finds on each glyph.
    AddComponentToGlyphs(&label, look.look);
    AddComponentToGlyphs(&label, ComponentType::Breakable);
    AddComponentToGlyphs(&label, ComponentType::Physics);
    AddComponentToGlyphs(&label, ComponentType::Health);
    for (GameObject* glyph : label.glyphs) MakeBreakableLetter(glyph);
    // The letters live on their own now; the label goes without them.
    label.ownsGlyphs = false;
    label.glyphs.clear();
    DestroyTextLabel(&label);
}

// Everyone is marked as not joined, keyboard included, so players have to join again during the
// roll through JoinPlayers.
void StartCreditsRoll() {
    for (PlayerSlot& slot : PlayerSlots) slot.joined = false;
    KeyboardJoined = false;
    ClearCreditsQueue();
    BuildCreditsRoll();
}

void UpdateCreditsInGame() {
    // In other levels and while paused the clock stands still, so a pause delays the remaining
    // lines instead of letting them pile up.
    if (CurrentLevelName != "Credits" || GamePaused) return;
    CreditsRoll.creditsClock += FrameDelta;
    JoinPlayers();
    UpdateCreditsRoll();
    // The end is measured from the last line's time, so changing a delay or adding a line moves it
    // along.
    if (CreditsRoll.creditsClock > CreditsRoll.lastLineTime + kCreditsAfterLastLineSeconds) {
        RequestGameState(GameState::MainMenu, 1.25f);
    }
}

void ClearCreditsQueue() { CreditsRoll.creditsQueue.clear(); }
