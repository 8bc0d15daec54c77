/*
 * Shows the score tally after a level as a machine of four states: portraits drop onto pillars,
 * the scores count up while the pillars rise and collected items rain down, the best players
 * celebrate, and a key press leads back to the level select. LevelEndInit builds the one shared
 * screen and enters the first state by hand; after that LevelEndUpdate steps the machine and then
 * moves the falling items. The scores are read once on entry and stay fixed. A state hands over by
 * writing nextState through GoTo. Game objects are only pointed to, while the text labels are
 * owned and deleted here.
 */
#include "frontend/LevelEnd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "audio/SoundComponent.h"
#include "base/ErrorLog.h"
#include "base/MathTypes.h"
#include "base/FrameClock.h"
#include "base/Input.h"
#include "core/GameStateManager.h"
#include "frontend/LevelSelect.h"
#include "levelobjects/Collectables.h"
#include "levels/LevelLoad.h"
#include "objects/Component.h"
#include "objects/Object.h"
#include "persistence/LevelInfoIO.h"
#include "physics/Physics.h"
#include "physics/PhysicsComponent.h"
#include "players/Chromeo.h"
#include "players/Player.h"
#include "render/FramesChangerComponent.h"
#include "render/OverlayTextureComponent.h"
#include "render/ParticleEmitter.h"
#include "render/ShaderEffects.h"
#include "render/TextureTable.h"

namespace {

constexpr const char* kModule = "src\\LevelEnd";

// Timing, seconds.
constexpr float kWaitingSeconds = 3.05f;
constexpr float kPillarRiseSeconds = 1.25f;
constexpr float kDropStart = 1.25f;   // the first portrait starts falling
constexpr float kDropStagger = 0.3f;  // per slot
// The fourth portrait lands at 1.25 + 3 * 0.3 + 0.9 = 3.05 seconds, which is kWaitingSeconds, so a
// change to any of the drop times needs that one changed as well.
constexpr float kDropSeconds = 0.9f;
constexpr float kCountSeconds = 6.0f;
constexpr float kCelebrateSeconds = 4.0f;
// The dimming is (timer - kDimStart) * kDimAlpha with no division by its length, so it meets
// kDimAlpha without a jump only while kCelebrateSeconds is one second later than this.
constexpr float kDimStart = 3.0f;
constexpr float kBannerDropSeconds = 1.2f;
// One second after the banner has dropped: the growth curve in PressAnyKeyUpdate takes one second
// for its half cosine wave, so it is complete at 1.2 + 1.0 = 2.2.
constexpr float kSignGrowEnd = 2.2f;  // also when a press starts to count
constexpr float kFade = 1.25f;

// Layout, HUD units.
constexpr float kSlotX[4] = {-0.8f, -0.3f, 0.2f, 0.7f};
constexpr double kOffscreenY = 1.5;
constexpr double kPillarStartY = -1.5;
// WaitingUpdate reaches this height by adding a literal 0.1 to kPillarStartY, and lets the
// portraits fall by a literal 2.9, the distance from kOffscreenY down to here. Both have to follow
// a change of this value.
constexpr double kPillarRestY = -1.4;
constexpr double kPillarRange = 0.89;  // the best player's rise
constexpr double kLabelAbove = 0.3;
constexpr double kScoreGlyph = 0.16;  // the score reads across a room
constexpr double kPartsGlyph = 0.055;
constexpr double kPartsAbove = 0.13;  // the lowest parts line above the score
constexpr double kPartsStep = 0.07;   // between parts lines
constexpr double kSeatSink = 0.02;
constexpr double kItemFallSpeed = 2.5;  // units per second
constexpr double kItemSpin = 3.0;      // radians per second
constexpr double kJumpHeight = 0.55;
constexpr float kDimAlpha = 0.4f;

using LS = LevelEndState;

// Created by LevelEndInit and deleted by LevelEndShutdown. While it is null, LevelEndUpdate,
// LevelEndShutdown and ForgetLevelEndObjects do nothing.
LevelEndScreen* Screen = nullptr;
// Divided by the number of joined players it becomes the sound parameter of a loser's hit: with
// four joined and one winner, the three losers get 0, 0.25 and 0.5 in the order they finish.
// RaisePlayersEnter sets it back to 0.
int NonWinnersDone = 0;  // players who did not win, in the order their counters finished

const Color4f kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Collisions are switched off right after creation, so pillars, portraits and falling items can
// overlap on the screen without pushing each other.
GameObject* CreateHudObject(Texture texture, Layer layer, double x, double y, double sx, double sy, Color4f color,
                            double rotation = 0.0) {
    GameObject* o = CreateObject(texture, layer, 0, CollisionType::Rectangle, false, -1, CollisionLayer::Not_Specified,
                                 x, y, sx, sy, color.r, color.g, color.b, color.a, rotation);
    o->Collidable = false;
    o->Ghost = true;
    return o;
}

CharacterID CharacterOf(int slot) { return PlayerSlots[slot].character; }

// GeneralSpriteTexture answers -1 for an unknown pose or character; such a value is ignored here
// and the object keeps the texture it has.
void SetTexture(GameObject* o, Texture t) {
    if (o == nullptr || EnumValue(t) < 0) return;
    o->TextureSlot = t;
    o->Moved = true;
}

void Sound(GameObject* o, soundFX effect) {
    if (o != nullptr) PlayObjectSoundEffect(o, effect);
}

// Without a sound component there is nothing to set, so RaisePlayersUpdate starts the hit sound on
// the portrait before it calls this.
void SetFirstSoundParameter(GameObject* o, float value) {
    auto* sound = GetComponentData<SoundComponent>(o, ComponentType::Sound, 1);
    if (sound != nullptr) SetSoundParameter(*sound, "Parameter 1", value);
}

// A winner is any slot whose score equals this value, so ties give several winners: 900, 900, 300
// and 0 make the first two slots win. When nobody scored, the best is 0 and everyone counts as
// best.
int BestScore(const LevelEndScreen& s) {
    int best = s.score[0];
    for (int i = 1; i < 4; ++i) best = std::max(best, s.score[i]);
    return best;
}

double HalfY(const GameObject* o) { return o->Scale.y * 0.5; }

// The portrait's height standing on its pillar.
double SeatY(const LevelEndScreen& s, int i) {
    // Pillar centre plus both half heights, less a small overlap so that the feet do not float.
    // With a pillar of height 1.0 at -1.4 and a portrait of height 0.5 this is -1.4 + 0.5 + 0.25 -
    // 0.02 = -0.67. Both objects of the slot must exist.
    return s.pillar[i]->Position.y + HalfY(s.pillar[i]) + HalfY(s.portrait[i]) - kSeatSink;
}

void PlaceLabel(LevelEndScreen& s, int i) {
    const GameObject* p = s.portrait[i];
    SetTextLabelPosition(s.scoreLabel[i], {p->Position.x, p->Position.y + kLabelAbove});
    for (int k = 0; k < 3; ++k) {
        if (s.partsLabel[i][k] == nullptr) continue;
        // The first line stands highest: notes, eggs and token lie 0.57, 0.50 and 0.43 above the
        // portrait's centre, over the score at 0.30.
        const double y = p->Position.y + kLabelAbove + kPartsAbove + kPartsStep * (2 - k);
        SetTextLabelPosition(s.partsLabel[i][k], {p->Position.x, y});
    }
}

// The slot's notes, eggs and token that make up `points` of its score, in
// the order the score adds them: notes first, then eggs, then the token.
void ShowParts(LevelEndScreen& s, int i, long long points, Color4f color) {
    // Splits a running score back into what earned it. With 12 notes, 2 eggs and a token worth
    // 100, 750 and 1250, 2000 points show as 12 notes (1200), then 1 egg (750), and the 50 left
    // over are too few for the token.
    const PlayerSlot& p = PlayerSlots[i];
    int notes = 0;
    for (int n : p.notes) notes += n;
    const int counts[3] = {notes, p.eggs[0] + p.eggs[1] + p.eggs[2], p.token};
    const long long worth[3] = {kSmallNotePoints, kEggPoints, kTokenPoints};
    static const char* const kNames[3][2] = {{"NOTE", "NOTES"}, {"EGG", "EGGS"}, {"TOKEN", "TOKENS"}};
    for (int k = 0; k < 3; ++k) {
        TextLabel* label = s.partsLabel[i][k];
        // Capped by what the player really holds, so points beyond all the notes pass on to the
        // eggs. A negative score counts as zero.
        const long long shown = std::min<long long>(counts[k], std::max<long long>(points, 0) / worth[k]);
        // Taken off before the null check, so a missing label does not shift its points onto the
        // lines after it.
        points -= shown * worth[k];
        if (label == nullptr) continue;
        SetTextLabelText(label, std::to_string(shown) + " " + kNames[k][shown == 1 ? 0 : 1]);
        SetTextLabelColor(label, color);
    }
}

// ---- falling items -----------------------------------------------------------

struct TallyItem {
    Texture texture;
    double scale;  // y scale; x is scale times the side
    int sound;     // soundFX value, -1 for none
};

// Maps the running number of a released item to what it looks like, by adding up the counts in a
// fixed order until the sum passes the number. With notes {2, 0, 1} and no others, numbers 0 and 1
// give the first note, 2 gives the third, and 3 gives the first kind of egg held.
TallyItem ItemFor(int slot, int released) {
    const PlayerSlot& p = PlayerSlots[slot];
    int sum = 0;
    for (int k = 0; k < 7; ++k) {
        sum += p.notes[k];
        if (released < sum) return {kNoteTextures[k], 0.2, EnumValue(kNoteSounds[k])};
    }
    for (int k = 0; k < 3; ++k) {
        sum += p.eggs[k];
        if (released < sum) return {kEggTextures[k], 0.4, -1};
    }
    // The larger notes and the money, after the eggs.
    const TallyItem others[] = {
        {Texture::Collectable_Note5_Blue, 0.3, -1},
        {Texture::Collectable_Note6_Indigo, 0.4, -1},
        {Texture::Collectable_Cent_25, 0.15, -1},
        {Texture::Collectable_Punks_20, 0.25, -1},
    };
    const int counts[] = {p.mediumNotes, p.bigNotes, p.coins, p.bills};
    for (int k = 0; k < 4; ++k) {
        sum += counts[k];
        if (released < sum) return others[k];
    }
    // Reached when the number lies past all the counted collectables, which leaves the token.
    // Samson's is the starting value, so it also serves for a character that has no case below.
    Texture token = Texture::Collectables_Token_Samson;
    switch (p.character) {
        case CharacterID::Styx: token = Texture::Collectables_Token_Styx; break;
        case CharacterID::Chromeo: token = Texture::Collectables_Token_Chromeo; break;
        case CharacterID::Reznor: token = Texture::Collectables_Token_Reznor; break;
        default: break;
    }
    return {token, 0.3, -1};
}

// Drops one item for a slot, either by filling an empty pool entry or by reusing one that has left
// the screen. It does not advance itemsReleased; the caller does so afterwards, because ItemFor
// needs the number of the item being dropped.
void SpawnTallyItem(LevelEndScreen& s, int slot) {
    // The callers' loops may ask once more than there are items, and that extra call ends here.
    if (s.itemsReleased[slot] >= s.itemCount[slot] || s.itemCount[slot] == 0) return;
    GameObject* item = nullptr;
    for (GameObject*& entry : s.items[slot]) {
        if (entry == nullptr) {
            entry = CreateHudObject(Texture::NoteCounter, Layer::Hud1, 0.0, 0.0, 1.0, 1.0, kWhite);
            item = entry;
            break;
        }
        // Alpha 0 marks an entry as free. UpdateFallingItems writes exactly 0 once the item is
        // below the screen, so the exact comparison holds.
        if (entry->Color.a == 0.0f) {
            item = entry;
            break;
        }
    }
    if (item == nullptr) return;
    const double side = std::rand() % 2 == 0 ? -1.0 : 1.0;
    item->Color.a = 1.0f;
    // With a RAND_MAX of 32767 the divisor gives an angle from 0 to a full turn, 32767 / 5215.03 =
    // 6.283 radians.
    item->Rotation = std::rand() / 5215.03;
    item->Position.y = kOffscreenY;
    // With the same RAND_MAX the random part runs from 0 to 0.2, so items fall within 0.1 either
    // side of the slot's column: from -0.9 to -0.7 for slot 0, whose column is at -0.8.
    item->Position.x = std::rand() / 163835.0 + 0.5 * slot - 0.9;
    const TallyItem what = ItemFor(slot, s.itemsReleased[slot]);
    item->TextureSlot = what.texture;
    item->Scale = {what.scale * side, what.scale};
    item->Moved = true;
    // Only items of the best score make their sound, which keeps four simultaneous showers from
    // drowning each other.
    if (what.sound >= 0 && s.score[slot] == BestScore(s)) Sound(item, static_cast<soundFX>(what.sound));
}

// Moves the items of all slots in every state, also those already hidden; a hidden one gets a new
// height and angle when SpawnTallyItem reuses it. A fall from 1.5 to -1.5 at 2.5 units per second
// takes 1.2 seconds.
void UpdateFallingItems(LevelEndScreen& s) {
    const double dt = FrameDelta;
    for (auto& items : s.items) {
        for (GameObject* item : items) {
            if (item == nullptr) continue;
            item->Position.y -= kItemFallSpeed * dt;
            item->Rotation += item->Rotation > 0.0 ? -kItemSpin * dt : kItemSpin * dt;
            item->Moved = true;
            if (item->Position.y < -kOffscreenY) item->Color.a = 0.0f;
        }
    }
}

// ---- the celebration -----------------------------------------------------------

void TakeRestPositions(LevelEndScreen& s) {
    // Must run once the pillars have stopped, since BounceCharacters sets heights from restY and
    // not from the current position.
    const int best = BestScore(s);
    for (int i = 0; i < 4; ++i) {
        if (s.portrait[i] == nullptr) continue;
        s.restY[i] = s.portrait[i]->Position.y;
        // Winners start together at 0 and jump in step. The others start at a random point of
        // their sway: with a RAND_MAX of 32767 the quotient runs from 0 to 0.9, the length of one
        // sway.
        s.bounceTimer[i] = s.score[i] == best ? 0.0f : static_cast<float>(std::rand() / 36407.777);
    }
}

void BounceCharacters(LevelEndScreen& s) {
    const int best = BestScore(s);
    for (int i = 0; i < 4; ++i) {
        GameObject* p = s.portrait[i];
        if (p == nullptr) continue;
        s.bounceTimer[i] += FrameDelta;
        const double b = s.bounceTimer[i];
        const CharacterID who = CharacterOf(i);
        if (s.score[i] == best) {
            if (b < 0.55) {
                SetTexture(p, DressPortrait(p, PlayerGeneralSprite::Jump, who));
                // A quarter sine wave, fast at first and slowing to the top: halfway through, at
                // 0.275 seconds, the portrait is 0.55 * 0.707 = 0.39 above its rest.
                p->Position.y = s.restY[i] + kJumpHeight * std::sin(b / 0.55 * kPi / 2);
            } else if (b < 1.1) {
                // Reznor has a separate picture for coming down; the other characters keep their
                // jump picture until they land.
                if (who == CharacterID::Reznor) SetTexture(p, Texture::ReznorJumpDown);
                p->Position.y = s.restY[i] + kJumpHeight * std::cos((b - 0.55) / 0.55 * kPi / 2);
            } else if (b < 1.5) {
                // Puts the portrait back on its exact rest height, since the last frame of the
                // fall seldom ends there.
                p->Position.y = s.restY[i];
                SetTexture(p, DressPortrait(p, PlayerGeneralSprite::Still, who));
            } else {
                s.bounceTimer[i] = 0.0f;
            }
        } else {
            // The two halves meet without a jump: the angle swings from -0.15 to 0.15 radians by
            // 0.45 seconds and back to -0.15 by 0.9.
            if (b < 0.45) p->Rotation = -0.15 - (std::cos(b * kPi / 0.45) - 1.0) * 0.15;
            else if (b < 0.9) p->Rotation = (std::cos((b - 0.45) * kPi / 0.45) - 1.0) * 0.15 + 0.15;
            else s.bounceTimer[i] = 0.0f;
        }
        p->Moved = true;
    }
}

// ---- states --------------------------------------------------------------------

void Release(LevelEndScreen& s) {
    // Drops the object pointers without destroying the objects, but destroys and deletes the
    // labels, which WaitingEnter made with new. Everything is left null or empty, so a second call
    // does nothing.
    for (int i = 0; i < 4; ++i) {
        s.pillar[i] = nullptr;
        s.portrait[i] = nullptr;
        if (s.scoreLabel[i] != nullptr) {
            DestroyTextLabel(s.scoreLabel[i]);
            delete s.scoreLabel[i];
            s.scoreLabel[i] = nullptr;
        }
        for (TextLabel*& label : s.partsLabel[i]) {
            if (label == nullptr) continue;
            DestroyTextLabel(label);
            delete label;
            label = nullptr;
        }
        s.items[i].clear();
    }
    s.winnerBanner = s.rocksSign = s.dimmer = s.confettiStream = nullptr;
}

// Only records the wish; the change itself happens when StepStateMachine acts on nextState, so the
// rest of the calling function still runs.
void GoTo(LevelEndScreen& s, LS state) { s.machine.nextState = EnumValue(state); }

void WaitingEnter(LevelEndScreen& s) {
    // Scores and item counts are copied for all four slots here and not read again, so the
    // count-up works towards a fixed goal.
    for (int i = 0; i < 4; ++i) {
        s.score[i] = TallyScore(i);
        s.itemCount[i] = TallyItemCount(i);
    }
    Release(s);
    // Indexed by slot, then by spot, then by red, green and blue, which gives each player's pillar
    // its own set of colours.
    static constexpr float kSpots[4][3][3] = {
        {{1, 0.275f, 0}, {1, 0, 0}, {1, 0, 0.275f}},
        {{0.275f, 1, 0}, {0, 1, 0}, {0, 1, 0.275f}},
        {{0.275f, 0, 1}, {0, 0, 1}, {0, 0.275f, 1}},
        {{1, 1, 0}, {1, 1, 0.275f}, {1, 0.725f, 0}},
    };
    for (int i = 0; i < 4; ++i) {
        if (!PlayerSlots[i].joined) continue;
        GameObject* pillar =
            CreateHudObject(Texture::HUD_level_end_pillar, Layer::Hud3, kSlotX[i], kPillarStartY, 1.0, 1.0, kWhite);
        ComponentRecord* trip = AddComponent(pillar, ComponentType::ColorTripEffect);
        if (trip != nullptr && trip->data != nullptr) {
            HotSpotBlock& block = static_cast<ColorTripData*>(trip->data)->Block;
            block.ColorSpeed = 0.1f;
            for (int k = 0; k < 3; ++k) {
                block.Spots[k].R = kSpots[i][k][0];
                block.Spots[k].G = kSpots[i][k][1];
                block.Spots[k].B = kSpots[i][k][2];
            }
        }
        s.pillar[i] = pillar;

        GameObject* portrait = CreateHudObject(Texture::BoundingBoxRectangle, Layer::Hud2, kSlotX[i], kOffscreenY, 0.5,
                                               0.5, kWhite);
        // Has to come before DressPortrait, which sets the frame time on a frames component that
        // is already there but does not add this first one.
        AddComponent(portrait, ComponentType::FramesChanger);
        SetTexture(portrait, DressPortrait(portrait, PlayerGeneralSprite::GroundPound, CharacterOf(i)));
        s.portrait[i] = portrait;

        auto* label = new TextLabel;
        CreateTextLabel(label, "0", Layer::Hud1, 0.0f, {portrait->Position.x, portrait->Position.y + kLabelAbove},
                        {kScoreGlyph, kScoreGlyph}, kWhite, 0.1f);
        AddComponentToGlyphs(label, ComponentType::BlurredBackDropShadowEffect);
        // Keeps the score hidden until RaisePlayersUpdate gives it a visible colour with the first
        // count.
        SetTextLabelColor(label, {1.0f, 1.0f, 1.0f, 0.0f});
        s.scoreLabel[i] = label;
        for (TextLabel*& part : s.partsLabel[i]) {
            part = new TextLabel;
            CreateTextLabel(part, "", Layer::Hud1, 0.0f, portrait->Position, {kPartsGlyph, kPartsGlyph}, kWhite, 0.1f);
        }
        PlaceLabel(s, i);

        // One empty entry per item. At most itemCount items are ever dropped, so SpawnTallyItem
        // finds an entry to fill or reuse for every one of them.
        s.items[i].assign(static_cast<std::size_t>(s.itemCount[i]), nullptr);
        s.itemsReleased[i] = 0;
    }
}

void WaitingUpdate(LevelEndScreen& s) {
    s.timer += FrameDelta;
    float t = s.timer;
    if (t > kWaitingSeconds) {
        // Holding the time at the end keeps the fall below from being computed past the landing.
        // The portraits already stand upright in this frame, before the next state begins.
        t = s.timer = kWaitingSeconds;
        GoTo(s, LS::RaisePlayers);
        for (int i = 0; i < 4; ++i) {
            if (s.portrait[i] != nullptr) {
                SetTexture(s.portrait[i], DressPortrait(s.portrait[i], PlayerGeneralSprite::Still, CharacterOf(i)));
            }
        }
    }
    if (t < kPillarRiseSeconds) {
        for (GameObject* pillar : s.pillar) {
            if (pillar == nullptr) continue;
            // A quarter cosine wave that starts slowly: from -1.5 at time 0 to -1.4 at 1.25
            // seconds.
            pillar->Position.y = 0.1 - std::cos(t / kPillarRiseSeconds * kPi / 2) * 0.1 + kPillarStartY;
            pillar->Moved = true;
        }
    } else {
        for (int i = 0; i < 4; ++i) {
            GameObject* p = s.portrait[i];
            if (p == nullptr) continue;
            const double hp = HalfY(s.pillar[i]);
            const double hr = HalfY(p);
            if (t < kDropStart + kDropSeconds + kDropStagger * i) {
                // Negative until the slot's turn comes, which places the portrait above the
                // screen: slot 3 at 1.25 seconds has (1.25 - 2.15) / 0.9 = -1. At 1 the line below
                // gives the seat on a pillar at -1.4, because 1.5 - 2.9 = -1.4.
                const double fallen = (t - (kDropStart + kDropStagger * i)) / kDropSeconds;
                p->Position.y = fallen * (hp - 2.9 + hr - kSeatSink) + kOffscreenY;
            } else {
                const double seat = SeatY(s, i);
                // The height differs from the seat only in the landing frame, as the pillar stands
                // still by now, so the thud plays once per portrait.
                if (p->Position.y != seat) Sound(p, soundFX::ActionBluntHit);
                p->Position.y = seat;
            }
        }
    }
    for (GameObject* p : s.portrait) {
        if (p != nullptr) p->Moved = true;
    }
}

void RaisePlayersEnter(LevelEndScreen& s) {
    s.timer = 0.0f;
    NonWinnersDone = 0;
    // With no points there is nothing to count or celebrate, and the count would divide by a best
    // score of 0.
    if (BestScore(s) <= 0) GoTo(s, LS::PressAnyKeyToContinue);
}

// Counts all players at the same speed, so a lower score simply stops earlier and its player
// strikes the final pose while the others still rise.
void RaisePlayersUpdate(LevelEndScreen& s) {
    s.timer += FrameDelta;
    const float t = s.timer;
    const int best = BestScore(s);
    for (int i = 0; i < 4; ++i) {
        GameObject* portrait = s.portrait[i];
        if (portrait == nullptr) continue;
        // With a best score of 4000, a score of 1000 is done after 6 * 1000 / 4000 = 1.5 seconds,
        // and its pillar has risen a quarter of kPillarRange. The best score takes the full 6.
        const float finish = kCountSeconds * static_cast<float>(s.score[i]) / static_cast<float>(best);
        TextLabel* label = s.scoreLabel[i];
        const CharacterID who = CharacterOf(i);
        if (t < finish) {
            s.pillar[i]->Position.y = t / finish * (kPillarRange * s.score[i] / best) + kPillarRestY;
            s.pillar[i]->Moved = true;
            SetTexture(portrait, DressPortrait(portrait, PlayerGeneralSprite::LookingUp, who));
            AddComponentToGlyphs(label, ComponentType::BlurredBackDropShadowEffect);
            SetTextLabelText(label, std::to_string(static_cast<long long>(t / kCountSeconds * best)));
            SetTextLabelColor(label, kWhite);
            ShowParts(s, i, static_cast<long long>(t / kCountSeconds * best), kWhite);
            PlaceLabel(s, i);
            if (s.itemCount[i] > 0) {
                const int n = static_cast<int>(t / finish * s.itemCount[i]);
                // Releases up to and including item n, so the first one falls in the first frame.
                // With 8 items and a finish of 6 seconds, n is 4 after 3 seconds and 5 items are
                // out.
                while (n >= s.itemsReleased[i]) {
                    SpawnTallyItem(s, i);
                    s.itemsReleased[i] += 1;
                }
            }
        } else {
            const bool winner = s.score[i] == best;
            AddComponentToGlyphs(label, ComponentType::BlurredBackDropShadowEffect);
            SetTextLabelText(label, std::to_string(s.score[i]));
            SetTextLabelColor(label, winner ? Color4f{0.0f, 1.0f, 0.0f, 1.0f} : Color4f{0.0f, 0.0f, 1.0f, 1.0f});
            ShowParts(s, i, s.score[i], kWhite);
            PlaceLabel(s, i);
            // Drops whatever is left in one go. The loop ends with itemsReleased one above
            // itemCount, which keeps it from running again in later frames.
            while (s.itemCount[i] >= s.itemsReleased[i]) {
                SpawnTallyItem(s, i);
                s.itemsReleased[i] += 1;
            }
            const Texture target =
                GeneralSpriteTexture(winner ? PlayerGeneralSprite::Jump : PlayerGeneralSprite::Damage, who);
            // The picture itself remembers that the finish was shown: once it is the target, the
            // hit and the checkpoint sound are not started again.
            if (portrait->TextureSlot != target) {
                SetTexture(portrait,
                           DressPortrait(portrait, winner ? PlayerGeneralSprite::Jump : PlayerGeneralSprite::Damage, who));
                Sound(portrait, soundFX::Action_Orchestral_Hit);
                if (winner) {
                    SetFirstSoundParameter(portrait, 1.0f);
                    Sound(portrait, soundFX::Action_Checkpoint_Get);
                } else {
                    const int joined = std::max(1, JoinedCount());
                    SetFirstSoundParameter(portrait, static_cast<float>(NonWinnersDone) / static_cast<float>(joined));
                    NonWinnersDone += 1;
                }
            }
        }
    }
    // The best player's counter has finished by now, so the loop above has already written the
    // final score in this frame.
    if (t > kCountSeconds) GoTo(s, LS::CelebrateWinner);
    for (int i = 0; i < 4; ++i) {
        if (s.portrait[i] == nullptr) continue;
        // Done after the loop has moved the pillars, so that the portraits ride on the new
        // heights.
        s.portrait[i]->Position.y = SeatY(s, i);
        s.portrait[i]->Moved = true;
    }
}

void AddConfettiPiece(Texture texture, double x, double rotation, float angle) {
    GameObject* piece = CreateHudObject(texture, Layer::Hud1, x, kPillarStartY, 1.0, 1.0, kWhite, rotation);
    piece->Ghost = true;
    if (auto* physics = static_cast<PhysicsData*>(AddComponent(piece, ComponentType::Physics)->data)) {
        // An angle of 0 would point straight down and pi straight up. The left piece, at 3 * pi /
        // 4 + 0.2, flies off at about (1.55, 2.33), up and towards the middle; the right one
        // mirrors it.
        physics->Velocity = {2.8 * std::sin(angle), -2.8 * std::cos(angle)};
        physics->Mass = 1.0;
        physics->AngularVelocity = std::rand() / 16383.5 - 1.0;
    }
    if (auto* force = static_cast<ForceData*>(AddComponent(piece, ComponentType::Force)->data)) {
        force->Type = ForceType::Gravity;
        force->Value = {WorldGravity.x / 60.0, WorldGravity.y / 60.0};
    }
}

void CelebrateWinnerEnter(LevelEndScreen& s) {
    TakeRestPositions(s);
    const int best = BestScore(s);
    // Finds the first slot with the best score, so on a tie the confetti stream rises at the
    // leftmost winner.
    int bestSlot = 0;
    while (bestSlot < 3 && s.score[bestSlot] != best) ++bestSlot;
    // The stream's own object is transparent and only carries the particle emitter.
    GameObject* stream = CreateHudObject(Texture::DebugGround, Layer::Hud3, kSlotX[bestSlot], -1.0, 3.0, 0.3,
                                         {0.0f, 0.0f, 0.0f, 0.0f}, kPi / 2);
    s.confettiStream = stream;
    CreateParticleEmitter(stream, ParticleType::Confetti1, 400, 1.5f, 5, {0.0, 0.0}, 0.01875f);
    const float pi = static_cast<float>(kPi);
    AddConfettiPiece(Texture::LevelElement_Green_Confetti, -1.0, pi / 4 + 0.2f, 3 * pi / 4 + 0.2f);
    AddConfettiPiece(Texture::LevelElement_Pink_Confetti, 1.0, 3 * pi / 4 - 0.2f, 5 * pi / 4 - 0.2f);
    s.dimmer = CreateHudObject(ScreenShadeTexture, Layer::Hud2, 0.0, 0.0, 50.0, 50.0, {0.0f, 0.0f, 0.0f, 0.0f});
    s.timer = 0.0f;
}

void CelebrateWinnerUpdate(LevelEndScreen& s) {
    BounceCharacters(s);
    s.timer += FrameDelta;
    if (s.timer > kCelebrateSeconds) {
        // Sets the final darkness outright, as the last frame of the fade rarely falls on exactly
        // 4 seconds. The dimmer then stays like this behind the banner.
        s.dimmer->Color.a = kDimAlpha;
        GoTo(s, LS::PressAnyKeyToContinue);
    } else if (s.timer > kDimStart) {
        s.dimmer->Color.a = (s.timer - kDimStart) * kDimAlpha;
    }
    s.dimmer->Moved = true;
}

soundFX VictorySound(CharacterID who) {
    switch (who) {
        case CharacterID::Styx: return soundFX::Action_Styx_Victory;
        case CharacterID::Chromeo: return soundFX::Action_Chromeo_Victory;
        case CharacterID::Reznor: return soundFX::Action_Reznor_Victory;
        default: return soundFX::Action_Samson_Victory;
    }
}

void PressAnyKeyEnter(LevelEndScreen& s) {
    s.timer = 0.0f;
    // Straight from the count when nobody scored: everyone is best.
    if (s.machine.previousState == EnumValue(LS::RaisePlayers)) TakeRestPositions(s);
    const int best = BestScore(s);
    Texture banner = Texture::HUD_character_samson_hearth;
    for (int i = 0; i < 4; ++i) {
        if (s.portrait[i] == nullptr || s.score[i] != best) continue;
        // On a tie every winner's victory sound plays, while the banner keeps the name of the last
        // winning slot.
        banner = GeneralSpriteTexture(PlayerGeneralSprite::NameText, CharacterOf(i));
        Sound(s.portrait[i], VictorySound(CharacterOf(i)));
    }
    s.winnerBanner = CreateHudObject(banner, Layer::Hud1, 0.0, 1.25, 2.0, 2.0, kWhite);
    s.rocksSign = CreateHudObject(Texture::HUD_rocks, Layer::Hud1, 0.0, -0.25, 0.0, 0.0, kWhite);
    s.wobbleTimer = s.pulseTimer = 0.0f;
}

void PressAnyKeyUpdate(LevelEndScreen& s) {
    BounceCharacters(s);
    s.timer += FrameDelta;
    const double t = s.timer;
    double growth = 0.0;
    if (t < kBannerDropSeconds) {
        // The banner sinks from 1.25 to 0.25 and makes one full turn on the way, ending upright at
        // 2 * pi.
        s.winnerBanner->Position.y = std::cos(t / kBannerDropSeconds * kPi / 2) - 1.0 + 1.25;
        s.winnerBanner->Rotation = -(std::cos(t * kPi / kBannerDropSeconds) - 1.0) * kPi;
    } else {
        // Grows from 0 to 3 in the second after the banner has landed. The pulse below then lets
        // the size swing between 2.75 and 3.25.
        growth = t >= kSignGrowEnd ? 3.0 : -(std::cos((t - kBannerDropSeconds) * kPi) - 1.0) * 1.5;
        s.wobbleTimer += FrameDelta;
        s.pulseTimer += FrameDelta;
        if (s.wobbleTimer > 0.8f) s.wobbleTimer = 0.0f;
        if (s.pulseTimer > 1.2f) s.pulseTimer = 0.0f;
        const double w = s.wobbleTimer;
        const double p = s.pulseTimer;
        const double r = w < 0.4 ? -0.15 - (std::cos(w * kPi / 0.4) - 1.0) * 0.15
                                 : (std::cos((w - 0.4) * kPi / 0.4) - 1.0) * 0.15 + 0.15;
        const double e = p < 0.6 ? -0.25 - (std::cos(p * kPi / 0.6) - 1.0) * 0.25
                                 : (std::cos((p - 0.6) * kPi / 0.6) - 1.0) * 0.25 + 0.25;
        s.rocksSign->Rotation = r;
        s.rocksSign->Scale = {e + growth, e + growth};
    }
    // Presses before the sign is fully grown are ignored, so keys still being hammered from the
    // level do not skip the result.
    if (t > kSignGrowEnd && (AnyKeyPressed() || AnyControllerPressed() != nullptr)) {
        if (CurrentSaveSlot != nullptr) {
            LevelSelectResumeRequest.resume = true;
            LevelSelectResumeRequest.state = LevelSelectState::EnteringLevelSelect;
            // HighestOpenWorld counts worlds from 1, the level select's world index from 0.
            LevelSelectResumeRequest.world = HighestOpenWorld(*CurrentSaveSlot) - 1;
        } else {
            // Without a save slot the level select starts at its slot screen, a path on which
            // LevelSelectInit does not change the music, so it is done here.
            SwitchMusicToTheme();
        }
        RequestGameState(GameState::LevelSelect, kFade);
    }
    s.winnerBanner->Moved = true;
    s.rocksSign->Moved = true;
}

// The screen's handlers take the screen itself.
template <void (*F)(LevelEndScreen&)>
void On(void* screen, GameObject*) {
    F(*static_cast<LevelEndScreen*>(screen));
}

// One row per state, in the order of the LevelEndState values. The assertion below checks the
// number of rows but not their order.
const StateHandlerRow kRows[] = {
    {On<WaitingEnter>, On<WaitingUpdate>, nullptr},
    {On<RaisePlayersEnter>, On<RaisePlayersUpdate>, nullptr},
    {On<CelebrateWinnerEnter>, On<CelebrateWinnerUpdate>, nullptr},
    {On<PressAnyKeyEnter>, On<PressAnyKeyUpdate>, nullptr},
};
constexpr StateHandlerTable kTable{kRows, EnumValue(LS::Last), kModule, 195};
static_assert(sizeof kRows / sizeof kRows[0] == EnumValue(LS::Last));

void Step(LevelEndScreen& s) { StepStateMachine(s.machine, &s, nullptr, kTable); }

}  // namespace

Texture GeneralSpriteTexture(PlayerGeneralSprite sprite, CharacterID character) {
    using T = Texture;
    // Rows follow PlayerGeneralSprite and columns follow CharacterID from Samson on. A pose added
    // to the enum without a row here would compile and yield the texture of value 0.
    static constexpr T kTable[EnumValue(PlayerGeneralSprite::Last)][4] = {
        {T::SamsonStill, T::StyxStill, T::ChromeoStill, T::ReznorStill},
        {T::SamsonWalk, T::StyxWalk, T::ChromeoWalk, T::ReznorWalk},
        {T::SamsonJump, T::StyxJump, T::ChromeoJump, T::ReznorJumpUp},
        {T::SamsonCrouch, T::StyxCrouch, T::ChromeoCrouch, T::ReznorCrouch},
        {T::SamsonGroundPound, T::StyxGroundPound, T::ChromeoGroundPoundSolved1, T::ReznorAnvil},
        {T::SamsonLookingUp, T::StyxLookingUp, T::ChromeoLookingUp, T::ReznorLookingUp},
        {T::SamsonPunch, T::StyxTackle, T::ChromeoStillShoot, T::ReznorSpin},
        {T::SamsonDodge, T::StyxDodge, T::ChromeoDodge, T::ReznorDodge},
        {T::SamsonDamage, T::StyxDamage, T::ChromeoDamage, T::ReznorDamage},
        {T::SamsonRide, T::StyxRide, T::ChromeoRide, T::ReznorRide},
        {T::HUD_character_samson_hearth, T::HUD_character_styx_garfunkel, T::HUD_character_chromeo_desperado,
         T::HUD_character_reznor_bawitdaba},
    };
    const int pose = EnumValue(sprite);
    const int who = EnumValue(character) - EnumValue(CharacterID::Samson);
    if (pose < 0 || pose >= EnumValue(PlayerGeneralSprite::Last) || who < 0 || who > 3) return static_cast<T>(-1);
    return kTable[pose][who];
}


Texture DressPortrait(GameObject* portrait, PlayerGeneralSprite sprite, CharacterID character) {
    const Texture texture = GeneralSpriteTexture(sprite, character);
    // An unknown pose or character leaves before CharacterRow is asked for a row.
    if (portrait == nullptr || texture == static_cast<Texture>(-1)) return texture;
    if (auto* frames = GetComponentData<FramesChangerData>(portrait, ComponentType::FramesChanger, 1)) {
        frames->FrameTime = CharacterRow(character).frameTime;
    }
    // The ground-pound pose gets no glow, so the portrait that falls in WaitingUpdate goes without
    // it until it stands. Testing for the overlay first keeps repeated calls, one per frame in the
    // count, from stacking more of them.
    if (character == CharacterID::Chromeo && sprite != PlayerGeneralSprite::GroundPound &&
        FindComponent(portrait, ComponentType::OverlayTexture) == nullptr && AddWindUpOverlay(portrait) != nullptr) {
        // The glow's own frames.
        ComponentRecord* frames = AddComponent(portrait, ComponentType::FramesChanger);
        if (frames != nullptr && frames->data != nullptr) {
            auto* data = static_cast<FramesChangerData*>(frames->data);
            // Ties this second frames component to the overlay, so the glow runs at its own 0.25
            // and not at the character's frame time.
            data->OverlayInstance = 1;
            data->FrameTime = 0.25f;
        }
    }
    if (character == CharacterID::Reznor && FindComponent(portrait, ComponentType::ReznorShaderEffect) == nullptr) {
        AddComponent(portrait, ComponentType::ReznorShaderEffect);
    }
    return texture;
}

int TallyScore(int slot) { return CollectedScore(PlayerSlots[slot]); }
int TallyItemCount(int slot) { return CollectedItemCount(PlayerSlots[slot]); }

// The screen stays owned here; the pointer is good until the next init or shutdown.
const LevelEndScreen* CurrentLevelEndScreen() { return Screen; }

// For when the objects are already gone. The glyph lists are emptied first, so that
// DestroyTextLabel in Release finds no vanished glyphs to destroy.
void ForgetLevelEndObjects() {
    if (Screen == nullptr) return;
    for (TextLabel* label : Screen->scoreLabel) {
        if (label != nullptr) label->glyphs.clear();
    }
    for (auto& parts : Screen->partsLabel) {
        for (TextLabel* label : parts) {
            if (label != nullptr) label->glyphs.clear();
        }
    }
    Release(*Screen);
}

void LevelEndInit() {
    StateTimer = 0.0f;
    delete Screen;
    LoadLevel("CharacterSelect", true, -1);
    Screen = new LevelEndScreen;
    InstallStateHandlers(Screen->machine, EnumValue(LS::Waiting), kTable);
    // Runs WaitingEnter directly, so the pillars, portraits and labels exist before the first
    // update steps the machine.
    Screen->machine.handlers.onEnter(Screen, nullptr);
    Screen->timer = 0.0f;
}

void LevelEndUpdate() {
    if (Screen == nullptr) return;
    Step(*Screen);
    // Runs after the step in every state, so items dropped near the end of the count still finish
    // their fall during the celebration.
    UpdateFallingItems(*Screen);
}

void LevelEndShutdown() {
    if (Screen == nullptr) return;
    Release(*Screen);
    delete Screen;
    Screen = nullptr;
}

StateHandlers LevelEndHandlers() {
    StateHandlers handlers = NoStateHandlers();
    handlers.init = LevelEndInit;
    handlers.update = LevelEndUpdate;
    handlers.shutdown = LevelEndShutdown;
    return handlers;
}
