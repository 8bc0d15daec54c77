/*
 * Shows a panel for each joined player with face, health, notes, eggs, token and a filling meter,
 * plus a knock-out caption and an arrow toward a player outside the view. CreatePlayHud resets the
 * record and counts the level's notes; UpdatePlayHud then builds a panel when its slot is first
 * found joined and refreshes the built ones from PlayerSlots and the player's components. Each
 * panel remembers the values it last saw, and a difference is what rewrites the count, starts the
 * flash or brings up the caption. Hiding is done through alpha alone, so panels stay built until
 * the record is reset.
 */
#include "frontend/PlayHud.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ai/HealthComponent.h"
#include "base/FrameClock.h"
#include "base/GameFlags.h"
#include "levelobjects/Collectables.h"
#include "objects/Component.h"
#include "objects/Object.h"
#include "players/Player.h"
#include "players/PlayerComponent.h"
#include "render/Camera.h"

PlayHudRecord PlayHud;

namespace {

// Sizes in screen-fixed units: the view is 2 high, 2 x aspect wide.
constexpr double kMargin = 0.03;
constexpr double kPanelWidth = 0.74;
constexpr double kPanelHeight = 0.30;
constexpr double kFaceSize = 0.26;
constexpr double kHeartSize = 0.075;
constexpr double kMeterWidth = 0.09;
constexpr double kMeterHeight = 0.26;
constexpr double kIconSize = 0.075;
constexpr double kGlyphSize = 0.085;
constexpr double kCauseGlyphSize = 0.075;
constexpr float kGlyphSpacing = 0.15f;
constexpr float kWordSpacing = 0.1f;
// The arrow's size and how far inside the view's edge its centre stays.
constexpr double kArrowSize = 0.16;
constexpr double kArrowInset = 0.1;
// Seconds of the hit flash and of the knock-out caption.
constexpr float kFlashSeconds = 0.6f;
constexpr float kCauseSeconds = 3.5f;
// Alpha of the panel, and of an egg or token not yet found.
constexpr float kPanelAlpha = 0.6f;
constexpr float kMissingAlpha = 0.22f;
// The display's layers: under the pause menu (Hud3 and up front) and the
// victory banner, the panel behind its contents.
constexpr Layer kPanelLayer = Layer::Hud5;
constexpr Layer kContentLayer = Layer::Hud4;

constexpr Color4f kSlotColors[kPlayHudSlots] = {
    {1.0f, 0.55f, 0.2f, 1.0f},  // orange
    {0.45f, 0.9f, 0.3f, 1.0f},  // green
    {0.3f, 0.7f, 1.0f, 1.0f},   // blue
    {0.85f, 0.45f, 1.0f, 1.0f}, // violet
};
constexpr Color4f kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Texture kEggTextures[kPlayHudEggs] = {Texture::Collectable_Faberge1, Texture::Collectable_Faberge2,
                                                Texture::Collectable_Faberge3};

// The alpha in c is not used: objects start invisible and get their alpha from the refresh
// functions. The result may be null.
GameObject* MakeObject(Texture texture, Layer layer, Vec2d at, double w, double h, Color4f c) {
    GameObject* o = CreateObject(texture, layer, 0, CollisionType::Rectangle, false, -1, CollisionLayer::Not_Specified,
                                 at.x, at.y, w, h, c.r, c.g, c.b, 0.0f, 0.0);
    if (o != nullptr) o->Ghost = true;
    return o;
}

// Accepts null, so a picture that could not be made leaves a gap in the panel and the rest is
// still laid out.
void Place(GameObject* o, Vec2d at, double w, double h) {
    if (o == nullptr) return;
    o->Position = at;
    o->Scale = {w, h};
    o->Moved = true;
}

void SetAlpha(GameObject* o, float alpha) {
    if (o != nullptr) o->Color.a = alpha;
}

// Only the default face has a hurt version; the other three keep their picture and show a hit
// through the red tint alone.
Texture FaceOf(CharacterID character, bool hurt) {
    switch (character) {
        case CharacterID::Styx: return Texture::styx_stick;
        case CharacterID::Chromeo: return Texture::chromeo_stick;
        case CharacterID::Reznor: return Texture::reznor_stick;
        default: return hurt ? Texture::samson_scared_stick : Texture::samson_happy_stick;
    }
}

Texture TokenOf(CharacterID character) {
    switch (character) {
        case CharacterID::Styx: return Texture::Collectables_Token_Styx;
        case CharacterID::Chromeo: return Texture::Collectables_Token_Chromeo;
        case CharacterID::Reznor: return Texture::Collectables_Token_Reznor;
        default: return Texture::Collectables_Token_Samson;
    }
}

Texture ArrowOf(CharacterID character) {
    switch (character) {
        case CharacterID::Styx: return Texture::StyxArrow;
        case CharacterID::Chromeo: return Texture::ChromeoArrow;
        case CharacterID::Reznor: return Texture::ReznorArrow;
        default: return Texture::SamsonArrow;
    }
}

// The panel's centre: slot 0 top left, 1 top right, 2 bottom left, 3 bottom right.
Vec2d PanelCentre(int slot, double aspect) {
    // At an aspect of 1.78, slot 0 is centred at x = -(1.78 - 0.03 - 0.37) = -1.38 and y = 1 -
    // 0.03 - 0.15 = 0.82; the other slots mirror this.
    const double sx = slot % 2 == 0 ? -1.0 : 1.0;
    const double sy = slot < 2 ? 1.0 : -1.0;
    return {sx * (aspect - kMargin - kPanelWidth / 2), sy * (1.0 - kMargin - kPanelHeight / 2)};
}

// Left edge of the row of contents right of the face.
double ContentLeft(Vec2d c) { return c.x - kPanelWidth / 2 + 0.02 + kFaceSize + 0.03; }

// Gives the middle of a text that is to begin at left, taking a letter as half its glyph size
// wide. For "7/40" at size 0.085 the step is 0.05525, so the centre lies 0.02125 + 0.05525 * 1.5 =
// 0.104 right of left.
Vec2d LabelCentreFromLeft(double left, double y, double glyph, std::size_t length) {
    const double step = (kGlyphSpacing + 0.5) * glyph;
    return {left + glyph * 0.25 + step * (static_cast<double>(length) - 1.0) / 2.0, y};
}

// The caption under a top panel or over a bottom one: toward the middle
// of the view's height, never across it.
Vec2d CausePosition(int slot, Vec2d c) {
    // The offset is 0.15 + 0.06 = 0.21, so the caption of a top panel centred at 0.82 stands at
    // 0.61.
    const double dy = (kPanelHeight / 2 + kCauseGlyphSize * 0.8) * (slot < 2 ? -1.0 : 1.0);
    return {c.x, c.y + dy};
}

// Places what depends only on the slot and the aspect. The count and the liquid also depend on the
// notes and are placed by RefreshNotes, the caption by ShowCause and the arrow by RefreshArrow.
void LayOut(PlayHudPanel& p, int slot, double aspect) {
    const Vec2d c = PanelCentre(slot, aspect);
    Place(p.back, c, kPanelWidth, kPanelHeight);
    Place(p.face, {c.x - kPanelWidth / 2 + 0.02 + kFaceSize / 2, c.y}, kFaceSize, kFaceSize);
    const double left = ContentLeft(c);
    const double rowTop = c.y + 0.085, rowMiddle = c.y, rowBottom = c.y - 0.085;
    for (int i = 0; i < kPlayHudHearts; ++i) {
        Place(p.hearts[i], {left + kHeartSize * (0.5 + 1.1 * i), rowTop}, kHeartSize, kHeartSize);
    }
    Place(p.noteIcon, {left + kIconSize / 2, rowMiddle}, kIconSize, kIconSize);
    for (int e = 0; e < kPlayHudEggs; ++e) {
        Place(p.eggs[e], {left + kIconSize * (0.5 + 1.05 * e), rowBottom}, kIconSize * 0.8, kIconSize);
    }
    Place(p.token, {left + kIconSize * (0.5 + 1.05 * kPlayHudEggs) + 0.02, rowBottom}, kIconSize, kIconSize);
    Place(p.meter, {c.x + kPanelWidth / 2 - 0.02 - kMeterWidth / 2, c.y}, kMeterWidth, kMeterHeight);
    p.notes = -1;  // the count and the liquid follow on the next refresh
}

// Objects are made at the origin with size 1, since LayOut places them at the end. The arrow gets
// its real size here because LayOut leaves it out.
void Build(PlayHudPanel& p, int slot) {
    const Color4f color = kSlotColors[slot];
    const Vec2d o{0.0, 0.0};
    p.back = MakeObject(Texture::NeonTrees_Filling, kPanelLayer, o, 1, 1, {color.r * 0.25f, color.g * 0.25f, color.b * 0.25f, 1});
    p.face = MakeObject(Texture::samson_happy_stick, kContentLayer, o, 1, 1, kWhite);
    for (GameObject*& heart : p.hearts) heart = MakeObject(Texture::HUD_Heart, kContentLayer, o, 1, 1, kWhite);
    p.noteIcon = MakeObject(Texture::NoteCounter, kContentLayer, o, 1, 1, kWhite);
    for (int e = 0; e < kPlayHudEggs; ++e) p.eggs[e] = MakeObject(kEggTextures[e], kContentLayer, o, 1, 1, kWhite);
    p.token = MakeObject(Texture::Collectables_Token_Samson, kContentLayer, o, 1, 1, kWhite);
    p.liquid = MakeObject(Texture::AwesometerLiquid, kContentLayer, o, 1, 1, kWhite);
    p.meter = MakeObject(Texture::Awesometer, kContentLayer, o, 1, 1, kWhite);
    p.arrow = MakeObject(Texture::SamsonArrow, kContentLayer, o, kArrowSize, kArrowSize, color);
    CreateTextLabel(&p.noteCount, "0", kContentLayer, 0.0f, o, {kGlyphSize, kGlyphSize}, kWhite, kGlyphSpacing);
    // The cause is words: the screens' usual spacing keeps its word gaps
    // narrower than the gap between two labels.
    CreateTextLabel(&p.cause, "", kContentLayer, 0.0f, o, {kCauseGlyphSize, kCauseGlyphSize}, {1.0f, 0.9f, 0.4f, 1.0f},
                    kWordSpacing);
    p.built = true;
    // No character is remembered yet, so the first refresh sets the token and arrow pictures of
    // the slot's actual one.
    p.character = CharacterID::None;
    p.eggMask = -1;
    // Starts from the current number so that hits taken before the panel existed cause no flash.
    p.hitsSeen = PlayerSlots[slot].hitsTaken;
    p.down = false;
    p.flashSeconds = p.causeSeconds = 0.0f;
    LayOut(p, slot, PlayHud.aspect);
}

// Notes of every size count one each, as the level's total does.
int SlotNotes(const PlayerSlot& s) {
    int n = s.mediumNotes + s.bigNotes;
    for (int k : s.notes) n += k;
    return n;
}

// Bit e stands for egg e: with the first and third found the mask is 1 + 4 = 5.
int EggMask(const PlayerSlot& s) {
    int mask = 0;
    for (int e = 0; e < kPlayHudEggs; ++e) mask |= (s.eggs[e] != 0 ? 1 : 0) << e;
    return mask;
}

// Alpha of each heart: full for the health left, dim up to the maximum.
void RefreshHealth(PlayHudPanel& p, int health, int maxHealth, float show) {
    p.health = health;
    p.maxHealth = maxHealth;
    // With 2 health of 3, the first two hearts are full, the third is at 0.22 and the ones after
    // it are invisible. Health beyond kPlayHudHearts is not drawn.
    for (int i = 0; i < kPlayHudHearts; ++i) {
        SetAlpha(p.hearts[i], i < health ? show : (i < maxHealth ? show * kMissingAlpha : 0.0f));
    }
}

void RefreshNotes(PlayHudPanel& p, int slot, int notes) {
    // Runs every frame, so the text is rewritten only when the count changed. LayOut sets p.notes
    // to -1, which no count equals, to force this through.
    if (notes == p.notes) return;
    p.notes = notes;
    const Vec2d c = PanelCentre(slot, PlayHud.aspect);
    // Reads "12/40", or just "12" when the level has no notes; the total is also tested before the
    // division below.
    const std::string text = std::to_string(notes) + (PlayHud.levelNotes > 0 ? "/" + std::to_string(PlayHud.levelNotes) : "");
    SetTextLabelText(&p.noteCount, text);
    SetTextLabelPosition(&p.noteCount,
                         LabelCentreFromLeft(ContentLeft(c) + kIconSize + 0.015, c.y, kGlyphSize, text.size()));
    const double full = PlayHud.levelNotes > 0 ? std::min(1.0, static_cast<double>(notes) / PlayHud.levelNotes) : 0.0;
    // The liquid fills at most 0.92 of the meter's height. Raising its centre by half its height
    // keeps the lower edge fixed: at 20 of 40 notes it is 0.1196 high and centred 0.0598 below the
    // meter's centre.
    const double height = (kMeterHeight * 0.92) * full;
    const Vec2d meter = p.meter != nullptr ? p.meter->Position : c;
    // The tiny minimum keeps the height above zero when there are no notes.
    Place(p.liquid, {meter.x, meter.y - kMeterHeight * 0.46 + height / 2}, kMeterWidth * 0.7, std::max(height, 1e-4));
}

// Where the arrow for a player at world point p sits on the screen, and
// which way it points; false while the player is inside the view.
bool ArrowPlacement(Vec2d p, double aspect, Vec2d* at, double* rotation) {
    const Camera& camera = MainCamera();
    const Vec2d c0 = camera.ViewCorners[0], c2 = camera.ViewCorners[2], c3 = camera.ViewCorners[3];
    // The two view edges from corner 3 serve as axes, and u and v say how far along each the
    // player is, 0 to 1 being inside. Solving for them instead of comparing coordinates also works
    // when the camera is rotated.
    const Vec2d ax{c2.x - c3.x, c2.y - c3.y}, ay{c0.x - c3.x, c0.y - c3.y};
    const double det = ax.x * ay.y - ax.y * ay.x;
    // The edges span no area, so there is no solution to divide out and no arrow is shown.
    if (std::abs(det) < 1e-12) return false;
    const Vec2d d{p.x - c3.x, p.y - c3.y};
    const double u = (d.x * ay.y - d.y * ay.x) / det;
    const double v = (ax.x * d.y - ax.y * d.x) / det;
    if (u > 0.0 && u < 1.0 && v > 0.0 && v < 1.0) return false;
    const Vec2d screen{(u * 2.0 - 1.0) * aspect, v * 2.0 - 1.0};
    // Along the ray from the middle to the player, to the inset edge.
    const double limitX = aspect - kArrowInset, limitY = 1.0 - kArrowInset;
    // The smaller factor keeps both coordinates within their limits, and the 1e-9 avoids dividing
    // by zero. At aspect 1.78 a player at u = 1.5, v = 0.5 is at screen (3.56, 0); k is 1.68 /
    // 3.56, which puts the arrow at (1.68, 0), turned a quarter so that it points right.
    const double k = std::min(limitX / std::max(std::abs(screen.x), 1e-9), limitY / std::max(std::abs(screen.y), 1e-9));
    *at = {screen.x * k, screen.y * k};
    // The marker's tip points down in its picture.
    *rotation = std::atan2(screen.y, screen.x) + 1.5707963267948966;
    return true;
}

void RefreshArrow(PlayHudPanel& p, GameObject* player, bool visible) {
    if (p.arrow == nullptr) return;
    Vec2d at;
    double rotation = 0.0;
    // The position and rotation are read only after ArrowPlacement returned true, since it fills
    // them in that case alone.
    if (!visible || player == nullptr || !ArrowPlacement(player->Position, PlayHud.aspect, &at, &rotation)) {
        p.arrow->Color.a = 0.0f;
        return;
    }
    p.arrow->Color.a = 1.0f;
    p.arrow->Position = at;
    p.arrow->Rotation = rotation;
    p.arrow->Moved = true;
}

// Called once, in the frame a player goes down. It also places the caption, whose centre is the
// panel's whatever the text's length.
void ShowCause(PlayHudPanel& p, int slot) {
    const char* cause = PlayerSlots[slot].lastHitCause != nullptr ? PlayerSlots[slot].lastHitCause : "a hit";
    const std::string text = std::string("KO: ") + cause;
    SetTextLabelText(&p.cause, text);
    SetTextLabelPosition(&p.cause, CausePosition(slot, PanelCentre(slot, PlayHud.aspect)));
    p.causeSeconds = kCauseSeconds;
}

void SetLabelAlpha(TextLabel& label, float alpha) {
    for (GameObject* glyph : label.glyphs) SetAlpha(glyph, alpha);
}

// Also called for hidden panels and for slots that have left, so the remembered values and timers
// keep up while nothing shows.
void RefreshPanel(PlayHudPanel& p, int slot, bool visible, float dt) {
    const PlayerSlot& s = PlayerSlots[slot];
    GameObject* object = SlotObject(slot);
    const PlayerData* player = object != nullptr ? PlayerOf(object) : nullptr;
    const HealthData* h = object != nullptr ? GetComponentData<HealthData>(object, ComponentType::Health) : nullptr;
    const bool down = player != nullptr && IsDown(*player);
    if (s.character != p.character) {
        p.character = s.character;
        if (p.token != nullptr) p.token->TextureSlot = TokenOf(s.character);
        if (p.arrow != nullptr) p.arrow->TextureSlot = ArrowOf(s.character);
        for (GameObject* o : {p.token, p.arrow}) {
            if (o != nullptr) o->Moved = true;
        }
    }
    RefreshNotes(p, slot, SlotNotes(s));
    // A change in the hit count starts the flash, so a hit during a flash starts it over at 0.6 s.
    if (s.hitsTaken != p.hitsSeen) {
        p.hitsSeen = s.hitsTaken;
        p.flashSeconds = kFlashSeconds;
    }
    // Compares with the last frame's state and so must come before p.down is updated; otherwise
    // the caption would never appear.
    if (down && !p.down) ShowCause(p, slot);
    p.down = down;
    p.flashSeconds = std::max(0.0f, p.flashSeconds - dt);
    p.causeSeconds = std::max(0.0f, p.causeSeconds - dt);
    if (p.face != nullptr) {
        const Texture face = FaceOf(s.character, p.flashSeconds > 0.0f || down);
        if (face != p.face->TextureSlot) {
            p.face->TextureSlot = face;
            p.face->Moved = true;
        }
    }

    // The flash blinks the panel red four times a second.
    const bool flashOn = p.flashSeconds > 0.0f && std::fmod(p.flashSeconds, 0.25f) > 0.125f;
    if (p.back != nullptr) {
        const Color4f color = kSlotColors[slot];
        p.back->Color = flashOn ? Color4f{0.9f, 0.1f, 0.1f, kPanelAlpha}
                                : Color4f{color.r * 0.3f, color.g * 0.3f, color.b * 0.3f, kPanelAlpha};
    }
    if (p.face != nullptr) p.face->Color = flashOn ? Color4f{1.0f, 0.4f, 0.4f, 1.0f} : kWhite;
    const int mask = EggMask(s);
    p.eggMask = mask;
    // The colours written above carry their own alpha, so the alphas have to be set after them, or
    // a hidden panel would show.
    const float show = visible ? 1.0f : 0.0f;
    SetAlpha(p.back, visible ? p.back->Color.a : 0.0f);
    for (GameObject* o : {p.face, p.meter, p.liquid, p.noteIcon}) SetAlpha(o, show);
    // A player who is down shows no full hearts, only dim ones up to the maximum; with no health
    // component two dim hearts stand in.
    RefreshHealth(p, h != nullptr && !down ? h->health : 0, h != nullptr ? h->maxHealth : 2, show);
    // Has to follow the loop above, which gives the face its full alpha.
    if (down) SetAlpha(p.face, show * 0.5f);
    for (int e = 0; e < kPlayHudEggs; ++e) SetAlpha(p.eggs[e], show * ((mask >> e & 1) != 0 ? 1.0f : kMissingAlpha));
    SetAlpha(p.token, show * (s.token != 0 ? 1.0f : kMissingAlpha));
    SetLabelAlpha(p.noteCount, show);
    SetLabelAlpha(p.cause, p.causeSeconds > 0.0f ? show : 0.0f);
    RefreshArrow(p, object, visible && !down);
}

// Leaves out notes already collected, so the total is right only when it is taken before play
// begins. The comparison adds 1 for a note of any size, matching SlotNotes.
int CountLevelNotes() {
    int n = 0;
    for (GameObject* o : ObjectTable) {
        if (o == nullptr || o->Id < 0) continue;
        const auto* c = GetComponentData<CollectablesData>(o, ComponentType::Collectables);
        if (c == nullptr || c->collected) continue;
        const CollectableTypes t = c->collectableType;
        n += t == CollectableTypes::NoteSmall || t == CollectableTypes::NoteMedium || t == CollectableTypes::NoteBig;
    }
    return n;
}

// Grows the box by an object's extent, skipping invisible ones. The first object found sets the
// box, so low and high need no starting value; abs allows for a mirrored, negative scale.
void Extend(const GameObject* o, Vec2d* low, Vec2d* high, bool* any) {
    if (o == nullptr || o->Color.a == 0.0f) return;
    const double hw = std::abs(o->Scale.x) / 2, hh = std::abs(o->Scale.y) / 2;
    if (!*any) {
        *low = {o->Position.x - hw, o->Position.y - hh};
        *high = {o->Position.x + hw, o->Position.y + hh};
        *any = true;
        return;
    }
    low->x = std::min(low->x, o->Position.x - hw);
    low->y = std::min(low->y, o->Position.y - hh);
    high->x = std::max(high->x, o->Position.x + hw);
    high->y = std::max(high->y, o->Position.y + hh);
}

}  // namespace

void CreatePlayHud() {
    PlayHud = PlayHudRecord{};
    PlayHud.created = true;
    PlayHud.aspect = GameSettings.aspectRatio;
    // Needs the level's collectables to be in ObjectTable already, and is not counted again later.
    PlayHud.levelNotes = CountLevelNotes();
}

// Drops the pointers without deleting the objects; with created false, UpdatePlayHud does nothing
// until the next CreatePlayHud.
void ForgetPlayHud() { PlayHud = PlayHudRecord{}; }

void UpdatePlayHud() {
    if (!PlayHud.created) return;
    const bool visible = CurrentGameState == GameState::Game && !GamePaused && !StageCleared;
    if (GameSettings.aspectRatio != PlayHud.aspect) {
        // Stored before the layouts because RefreshNotes, RefreshArrow and ShowCause read the
        // aspect from the record.
        PlayHud.aspect = GameSettings.aspectRatio;
        for (int slot = 0; slot < kPlayHudSlots; ++slot) {
            if (PlayHud.panels[slot].built) LayOut(PlayHud.panels[slot], slot, PlayHud.aspect);
        }
    }
    PlayHud.visible = visible;
    // A zero step holds the flash and caption timers during a pause, so a caption goes on
    // afterwards with the time it had left.
    const float dt = GamePaused ? 0.0f : FrameDelta;
    for (int slot = 0; slot < kPlayHudSlots; ++slot) {
        PlayHudPanel& p = PlayHud.panels[slot];
        if (!PlayerSlots[slot].joined) {
            // A slot that has left keeps its panel, hidden, and the same objects serve again if
            // someone joins it.
            if (p.built) RefreshPanel(p, slot, false, dt);
            continue;
        }
        if (!p.built) Build(p, slot);
        RefreshPanel(p, slot, visible, dt);
    }
}

// Out-of-range slots take the nearest colour: -1 gives the first, a number too high the last.
Color4f PlayHudSlotColor(int slot) { return kSlotColors[std::clamp(slot, 0, kPlayHudSlots - 1)]; }

// Gives the box around what is visible of a panel and its caption. The arrow is left out, as it
// stands at the view's edge and not with the panel. When the result is false, low and high are
// unchanged.
bool PlayHudPanelExtent(int slot, Vec2d* low, Vec2d* high) {
    if (slot < 0 || slot >= kPlayHudSlots || !PlayHud.panels[slot].built) return false;
    const PlayHudPanel& p = PlayHud.panels[slot];
    bool any = false;
    for (const GameObject* o : {p.back, p.face, p.meter, p.liquid, p.noteIcon, p.token}) {
        Extend(o, low, high, &any);
    }
    for (const GameObject* o : p.eggs) Extend(o, low, high, &any);
    for (const GameObject* o : p.hearts) Extend(o, low, high, &any);
    for (const GameObject* o : p.noteCount.glyphs) Extend(o, low, high, &any);
    for (const GameObject* o : p.cause.glyphs) Extend(o, low, high, &any);
    return any;
}
