// The enemies, facing left: SleepyHead the crawler, Stoopid the walker,
// IHeartShark, the FooFighter saucer, Desperado, PsychoKiller and WannaBe.

#include <cmath>

#include "Art.h"
#include "Characters.h"
#include "Faces.h"

namespace {

const float Pi = static_cast<float>(M_PI);

// ---- SleepyHead: a drowsy caterpillar in a nightcap -------------------------

const Color SleepyBody = Hex(0x8c7bff), SleepyBelly = Hex(0xd9d2ff), SleepyCap = Hex(0x4fc3f7);

// wave: where along the body the segments rise; hump: how high (design units).
void DrawSleepyHeadBody(const Pen& pen, float wave, float squash, bool mouthOpen, bool mouthRound, Face face,
                        float hump = 6) {
    const Pen& p = pen;
    for (int i = 4; i >= 1; --i) {
        const float x = 34 + i * 13.0f;
        const float y = 78 - std::fabs(std::sin(wave + i * 0.9f)) * hump * squash;
        Paint(p, Ellipse({x, y + (1 - squash) * 10}, 10, 10 * squash), Filled(i % 2 ? SleepyBody : Darker(SleepyBody, 0.1f)));
        Paint(p, Ellipse({x - 2, y + 8 * squash + (1 - squash) * 10}, 3, 2), Filled(Hex(0x5a4bb0), 0.8f));
    }
    const V2 h{28, 64 + (1 - squash) * 22};
    const float hr = 18;
    Paint(p, Ellipse(h, hr, hr * squash), Filled(SleepyBody));
    Paint(p, Ellipse(h + V2{-4, 6 * squash}, 11, 8 * squash), Flat(WithAlpha(SleepyBelly, 0.8f)));
    if (squash < 0.6f) {
        PaintFace(p, h, 14, Face::Hurt, 0, 0);
        return;
    }
    // Nightcap with a bobble.
    Paint(p, Polygon({h + V2{-8, -14}, h + V2{16, -10}, h + V2{26, -30}}), Filled(SleepyCap));
    Paint(p, Circle(h + V2{27, -31}, 4.5f), Filled(ink::White));
    Paint(p, Capsule(h + V2{-10, -13}, h + V2{17, -9}, 3.2f), Filled(ink::White, 1.0f));
    if (mouthOpen) {
        Paint(p, Ellipse(h + V2{-8, 6}, 10, mouthRound ? 7.0f : 9.0f), Filled(Hex(0x3a1040)));
        if (!mouthRound)
            for (int i = 0; i < 3; ++i)
                Paint(p, Polygon({h + V2{-15.0f + i * 5, -2}, h + V2{-11.0f + i * 5, -2}, h + V2{-13.0f + i * 5, 3}}),
                      Flat(ink::White));
        PaintFace(p, h + V2{2, -6}, 12, face == Face::Sleepy ? Face::Determined : face, -0.5f, 0.2f);
        return;
    }
    PaintFace(p, h + V2{1, -1}, 14, face, -0.3f, 0.2f);
    if (face == Face::Sleepy)  // a snore bubble
        Paint(p, Circle(h + V2{-20, 4}, 4), Filled(Hex(0xdff6ff, 0.7f), 0.6f));
}

void DrawSleepyHead(const CellJob& job) {
    const Pen& pen = job.pen;
    switch (job.slot) {
        case Texture::SleepyHeadWalk:  // an inchworm crawl: the back humped high, then the front
            DrawSleepyHeadBody(pen, job.frame == 0 ? 2.2f : 0.6f, 1, false, false, Face::Sleepy, 14);
            break;
        case Texture::SleepyHeadDamage: DrawSleepyHeadBody(pen, 0.4f, 1, false, false, Face::Hurt); break;
        case Texture::SleepyHeadSquashed: DrawSleepyHeadBody(pen, 0, 0.45f, false, false, Face::Hurt); break;
        case Texture::SleepyHeadBite: DrawSleepyHeadBody(pen, 0.8f, 1, true, false, Face::Shout); break;
        case Texture::SleepyHeadBiteFinish: DrawSleepyHeadBody(pen, 1.2f, 1, false, false, Face::Smug); break;
        case Texture::SleepyHeadShoot: DrawSleepyHeadBody(pen, 0.2f, 1, true, true, Face::Determined); break;
        default: {  // the spit glob, wobbling between two frames
            const float k = job.frame ? 1.1f : 0.9f;
            Paint(pen, Ellipse({62, 50}, 22 * k, 12 / k), Flat(Hex(0xa6ff6a, 0.35f)));
            Paint(pen, Ellipse({46, 50}, 22 / k, 18 * k), Filled(Hex(0xa6ff6a)));
            Paint(pen, Circle({40, 44}, 5), Flat(WithAlpha(ink::White, 0.7f)));
            break;
        }
    }
}

// ---- Stoopid: a round, toothy walker on two legs ----------------------------

const Color StoopidBody = Hex(0xff8a3d), StoopidBelly = Hex(0xffd29a), StoopidLeg = Hex(0xf6c33b);

// The feet are given as cell positions and do not move with squash, so each caller plants them
// itself; the legs stretch from the body to wherever they are. Under squash 0.6 the face and dizzy
// arguments have no effect.
void DrawStoopidBody(const Pen& pen, V2 footF, V2 footB, float squash, Face face, bool dizzy) {
    const V2 c{50, 54 + (1 - squash) * 30};
    for (V2 foot : {footB, footF}) {
        // The hip is chosen by which side of x = 50 the foot is on, not by front or back, so the
        // legs do not cross when the feet swap sides in the walk.
        Paint(pen, Stroke({c + V2{foot.x > 50 ? 8.0f : -6.0f, 18 * squash}, foot}, 3), Filled(StoopidLeg, 1.0f));
        Paint(pen, Polygon({foot + V2{-10, 2}, foot + V2{4, 2}, foot + V2{-2, -4}}), Filled(StoopidLeg, 1.0f));
    }
    Paint(pen, Ellipse(c, 30, 28 * squash), Filled(StoopidBody));
    Paint(pen, Ellipse(c + V2{-6, 8 * squash}, 16, 14 * squash), Flat(WithAlpha(StoopidBelly, 0.85f)));
    Paint(pen, Stroke({c + V2{2, -26 * squash}, c + V2{6, -36 * squash}, c + V2{14, -38 * squash}}, 2), Filled(StoopidBody, 1.0f));
    if (squash < 0.6f) {
        PaintFace(pen, c + V2{-6, -2}, 16, Face::Hurt, 0, 0);
        return;
    }
    PaintFace(pen, c + V2{-8, -8}, 20, face, -0.2f, 0.1f, 1.2f);
    // Buck teeth.
    if (face != Face::Shout) {
        Paint(pen, Box(c + V2{-14, 8}, 2.6f, 3.6f, 0.8f), Filled(ink::White, 0.8f));
        Paint(pen, Box(c + V2{-9, 8}, 2.6f, 3.6f, 0.8f), Filled(ink::White, 0.8f));
    }
    if (dizzy)
        for (int i = 0; i < 3; ++i) {
            const float a = i * 2 * Pi / 3;
            Paint(pen, Star(c + V2{std::cos(a) * 22, -32 + std::sin(a) * 5}, 5, 5, 2.2f), Filled(Hex(0xfff27a), 0.8f));
        }
}

void DrawStoopid(const CellJob& job) {
    const Pen& pen = job.pen;
    switch (job.slot) {
        case Texture::StoopidStill1: DrawStoopidBody(pen, {42, 96}, {60, 96}, 1, Face::Happy, false); break;
        case Texture::StoopidStill2: DrawStoopidBody(pen, {38, 96}, {64, 96}, 0.85f, Face::Determined, false); break;
        case Texture::StoopidWalk: {
            // Contact, passing with a foot lifted high, the other contact, the other passing.
            const float u = 2 * Pi * job.frame / job.frames;
            const float spread = std::cos(u), lift = std::sin(u);
            DrawStoopidBody(pen, {50 - 17 * spread, 96 - 12 * std::max(0.0f, lift)},
                            {50 + 17 * spread, 96 - 12 * std::max(0.0f, -lift)}, 1, Face::Happy, false);
            break;
        }
        case Texture::StoopidDamage: DrawStoopidBody(pen.Rotated(0.25f, {50, 90}), {44, 96}, {62, 94}, 1, Face::Hurt, false); break;
        case Texture::StoopidSquashed: DrawStoopidBody(pen, {34, 97}, {66, 97}, 0.45f, Face::Hurt, false); break;
        case Texture::StoopidDefeated: DrawStoopidBody(pen.Rotated(-0.2f, {50, 90}), {40, 96}, {62, 96}, 1, Face::Sleepy, true); break;
        case Texture::StoopidAttack_Jump: DrawStoopidBody(pen, {40, 86}, {64, 88}, 1, Face::Shout, false); break;
        default:  // spin attack: a blur of spins over four frames
            DrawStoopidBody(pen.Rotated(job.frame * Pi / 2, {50, 54}), {44, 90}, {58, 90}, 1, Face::Shout, false);
            Paint(pen, Ring({50, 54}, 40, 1.2f), Flat(WithAlpha(ink::White, 0.7f)));
            break;
    }
}

// ---- IHeartShark: a shark with a heart tattoo, three swim frames ------------

// A point turned about a pivot (radians, clockwise on screen as the pens turn).
V2 Turned(V2 p, V2 about, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    const V2 d = p - about;
    return about + V2{c * d.x - s * d.y, s * d.x + c * d.y};
}

// The swim: the tail sweeps up, through and down while the head answers it
// a little the other way, the body stretching as the tail drives and
// bunching as it recovers, and the whole fish rising and sinking a touch.
void DrawShark(const CellJob& job) {
    struct SwimStroke {
        float tail, stretch, bob, fin;
    };
    static const SwimStroke strokes[3] = {{-0.45f, 1.07f, -3, 0.35f}, {0.05f, 0.97f, 1, -0.1f}, {0.5f, 0.92f, 3, -0.4f}};
    const SwimStroke& k = strokes[job.frame % 3];
    const Pen pen = job.pen.Scaled(0.94f, {50, 50}).Translated(0, k.bob).Stretched(k.stretch, 1 / k.stretch, {54, 50}).Rotated(-k.tail * 0.15f, {46, 50});
    const V2 pivot{66, 50};
    auto tail = [&](V2 p) { return Turned(p, pivot, k.tail); };
    const Color skin = Hex(0x5f9ed8), belly = Hex(0xe9f4ff);
    // Tail fin, then the body with its stalk bent at the pivot as one shape.
    const float spread = 16;
    Paint(pen, Polygon({tail({80, 50}), tail({93, 50 - spread}), tail({88, 50}), tail({93, 50 + spread})}),
          Filled(Darker(skin, 0.1f)));
    Paint(pen, Polygon({{44, 35}, {58 + 6 * k.tail, 12}, {64, 37}}), Filled(skin));
    Paint(pen, Union({Ellipse({46, 50}, 36, 16), Taper(tail({60, 50}), 12, tail({86, 50}), 4)}), Filled(skin));
    Paint(pen, Intersect(Ellipse({44, 56}, 32, 10), Box({44, 62}, 40, 8)), Flat(belly));
    Paint(pen, Polygon({{48, 58}, Turned({60, 72}, {48, 58}, k.fin), Turned({64, 58}, {48, 58}, k.fin)}),
          Filled(Darker(skin, 0.15f)));
    // Heart tattoo.
    const V2 hc{58, 46};
    Paint(pen, Union({Circle(hc + V2{-2.5f, -1}, 3), Circle(hc + V2{2.5f, -1}, 3), Polygon({hc + V2{-5.5f, 0}, hc + V2{5.5f, 0}, hc + V2{0, 6}})}),
          Filled(Hex(0xff4d6d), 0.6f));
    // Grin with teeth.
    Paint(pen, Polygon({{12, 52}, {30, 56}, {26, 60}}), Filled(Hex(0x5a1430), 0.8f));
    for (int i = 0; i < 3; ++i) Paint(pen, Polygon({{15.0f + i * 4, 53}, {18.0f + i * 4, 53.5f}, {16.5f + i * 4, 57}}), Flat(ink::White));
    PaintEye(pen, {24, 44}, 4.5f, -0.3f, 0);
    Paint(pen, Capsule({18, 38}, {29, 40}, 1.0f), Flat(ink::Outline));
    for (float x : {36.0f, 40.0f, 44.0f}) Paint(pen, Capsule({x, 46}, {x - 1, 52}, 0.6f), Flat(Darker(skin, 0.3f)));
}

// ---- FooFighter: a flying saucer with a little pilot ------------------------

// The hover: up, tipped back and drawn tall, its beam reaching; then down,
// tipped forward and squashed wide as it settles, the beam short and the
// pilot a beat behind in the dome.
void DrawSaucer(const CellJob& job, bool damaged) {
    const bool up = job.frame == 0 && !damaged;
    const float bob = damaged ? 0 : (up ? -5.0f : 4.0f);
    const Pen body = damaged ? job.pen.Rotated(0.3f, {50, 55})
                             : job.pen.Translated(0, bob)
                                   .Stretched(up ? 0.93f : 1.08f, up ? 1.1f : 0.88f, {50, 58})
                                   .Rotated(up ? 0.1f : -0.1f, {50, 58});
    if (!damaged) {
        const float reach = up ? 96 : 84, wide = up ? 10 : 16;
        Paint(job.pen, Polygon({{40, 66 + bob}, {60, 66 + bob}, {50 + wide + 12, reach}, {50 - wide - 12, reach}}),
              Flat(Hex(0xfff7a0, up ? 0.3f : 0.2f)));
    }
    const float pilot = damaged ? 0 : (up ? 2.0f : -2.0f);  // lags the saucer
    Paint(body, Ellipse({50, 44}, 17, 16), Filled(Hex(0xbff3ff, 0.6f)));
    Paint(body, Circle({48, 46 + pilot}, 9), Filled(Hex(0x8fe36a)));
    PaintEye(body, {44, 45 + pilot}, 3.6f, -0.4f, damaged ? 0 : (up ? 0.3f : -0.3f), damaged);
    Paint(body, Ellipse({40, 36}, 4, 6, -0.5f), Flat(WithAlpha(ink::White, 0.6f)));
    Paint(body, Ellipse({50, 58}, 42, 11), Filled(Hex(0xb7c0d4)));
    Paint(body, Ellipse({50, 63}, 26, 5), Filled(Hex(0x6f7a94), 1.0f));
    for (int i = 0; i < 5; ++i) {
        const bool on = (i + job.frame) % 2 == 0 && !damaged;
        Paint(body, Circle({18.0f + i * 16, 58}, 3.2f), Filled(on ? Hex(0xfff27a) : Hex(0xff5a8a), 0.8f));
    }
    if (damaged) {
        for (int i = 0; i < 3; ++i) Paint(job.pen, Circle({70.0f + i * 8, 36.0f - i * 10}, 5.0f + i * 2), Filled(Hex(0x8a8a96, 0.8f), 0.8f));
        Paint(job.pen, Star({26, 40}, 6, 8, 3.5f), Filled(Hex(0xfff27a), 0.8f));
    }
}

// ---- Desperado: a rusty bandit robot --------------------------------------

const RobotColors DesperadoColors{Hex(0xc98a5a), Hex(0x8a5236), Hex(0xff4040), Hex(0x2d2433), Hex(0x3b3bd6)};

void DrawDesperado(const CellJob& job) {
    switch (job.slot) {
        case Texture::DesperadoBullet:
            DrawEnergyBullet(job.pen, job.frame, Hex(0xffb03f), Hex(0xff3030));
            return;
        case Texture::DesperadoWindUp: {
            const float k = 0.5f + 0.25f * job.frame;
            Paint(job.pen, Circle({16, 46}, 12 * k), Flat(Hex(0xff8a3f, 0.35f)));
            Paint(job.pen, Circle({16, 46}, 7 * k), Filled(Hex(0xffd0a0), 0.8f));
            return;
        }
        default: break;
    }
    PoseKind pose = PoseKind::Stand;
    switch (job.slot) {
        case Texture::DesperadoWalk:
        case Texture::DesperadoWalkShoot: pose = PoseKind::Walk; break;
        case Texture::DesperadoJump:
        case Texture::DesperadoJumpShoot: pose = PoseKind::Jump; break;
        case Texture::DesperadoStillShoot: pose = PoseKind::Shoot; break;
        case Texture::DesperadoDamage: pose = PoseKind::Damage; break;
        default: break;
    }
    Rig rig = PoseRig(pose, job.frame, job.frames);
    if (pose != PoseKind::Damage) rig.face = Face::Determined;
    const bool shooting = job.slot == Texture::DesperadoStillShoot || job.slot == Texture::DesperadoWalkShoot ||
                          job.slot == Texture::DesperadoJumpShoot;
    if (shooting) rig.handFront = {22, 46};
    // A swagger: on each contact the bandit leans into the stride from his boots.
    const bool contact = pose == PoseKind::Walk && job.frame % 2 == 0;
    const Pen pen = contact ? job.pen.Rotated(-0.06f, {52, 94}) : job.pen;
    DrawRobotFigure(pen, rig, true, DesperadoColors);
    if (shooting) Paint(pen, Star({13, 45}, 6, 6, 3.2f), Filled(Hex(0xffb03f), 0.9f));
}

// ---- PsychoKiller: a hopping spiky imp in a hockey mask ---------------------

void DrawPsychoKiller(const CellJob& job) {
    const bool jumping = job.slot == Texture::PsychoKillerJump;
    const float stretch = jumping ? (job.frame == 0 ? 0.8f : (job.frame == 1 ? 1.2f : 1.0f)) : 1.0f;
    // A taller body also has a higher centre: stretch 0.8, 1.2 and 1 put c.y at 68.8, 55.2 and 62.
    // The feet stay at y = 94 and the leg tops follow at c.y + 20, so the legs lengthen as the
    // body rises.
    const V2 c{50, 96 - 34 * stretch};
    // Spring legs.
    Paint(job.pen, Stroke({{44, c.y + 20}, {38, 88}, {46, 94}}, 2.4f), Filled(Hex(0x3b2a4a), 0.9f));
    Paint(job.pen, Stroke({{56, c.y + 20}, {62, 88}, {56, 94}}, 2.4f), Filled(Hex(0x3b2a4a), 0.9f));
    // The outer radius stays at 32 while the inner one scales, so the spikes shorten as the body
    // stretches: 12.8 units at 0.8, 3.2 at 1.2.
    Paint(job.pen, Star(c, 12, 32, 24 * stretch), Filled(Hex(0xe0245e)));
    Paint(job.pen, Ellipse(c, 22, 24 * stretch), Filled(Hex(0xff4f7b)));
    Paint(job.pen, Ellipse(c + V2{-6, -2}, 14, 16 * stretch), Filled(Hex(0xf4f1e6)));
    for (int i = 0; i < 3; ++i)
        Paint(job.pen, Circle(c + V2{-12.0f + i * 6, 8 * stretch}, 1.4f), Flat(ink::Outline));
    Paint(job.pen, Ellipse(c + V2{-11, -6}, 4, 2.6f, 0.3f), Flat(ink::Black));
    Paint(job.pen, Ellipse(c + V2{-1, -6}, 4, 2.6f, -0.3f), Flat(ink::Black));
    Paint(job.pen, Circle(c + V2{-11, -6}, 1.2f), Flat(Hex(0xfff27a)));
    Paint(job.pen, Circle(c + V2{-1, -6}, 1.2f), Flat(Hex(0xfff27a)));
    if (jumping && job.frame == 1) SpeedLines(job.pen.Rotated(-Pi / 2, {50, 80}), {50, 80}, 16, 3, WithAlpha(ink::White, 0.8f));
}

// ---- WannaBe: a little would-be rock star with shades and a guitar ----------

// A strut in three frames: the near foot planted far ahead and the body
// low; passing, the near foot kicked up high and the body at its top, the
// head bobbing most; then the far foot ahead, low again. The guitar swings
// with the hips.
void DrawWannaBe(const CellJob& job) {
    const bool damaged = job.slot == Texture::WannaBe_Damaged_Walk;
    struct Step {
        float spread, lift, bob;
    };
    static const Step steps[3] = {{1, 0, 3}, {0, 1, -5}, {-1, 0, 3}};
    const Step& k = steps[job.frame % 3];
    const Pen pen = job.pen.Translated(8, 22).Scaled(0.78f, {0, 0});
    const Color shirt = damaged ? Hex(0x9a8fb0) : Hex(0xb04dff);
    const V2 hip{50, 66 + k.bob};
    const V2 footFront{50 - 22 * k.spread + 4 * k.lift, 94 - 18 * k.lift}, footBack{50 + 22 * k.spread, 94};
    // Legs and body.
    const struct {
        V2 foot;
        Color jeans;
    } legs[2] = {{footBack, Hex(0x243055)}, {footFront, Hex(0x2d3a66)}};  // the far leg a shade darker
    for (const auto& leg : legs) {
        Paint(pen, BentLimb(hip, leg.foot, 34, 1, 5, 4), Filled(leg.jeans));
        Paint(pen, Ellipse(leg.foot + V2{-3, -1}, 7, 4), Filled(Hex(0xffffff)));
    }
    const V2 chest{50, 54 + k.bob};
    Paint(pen, Box(chest, 13, 15, 6), Filled(shirt));
    Paint(pen, Star(chest + V2{0, -2}, 5, 6, 2.6f), Filled(Hex(0xfff27a), 0.7f));
    // Guitar across the body.
    const V2 guitar{44, 60 + k.bob};
    const Pen g = pen.Rotated(-0.5f + 0.15f * k.spread, guitar);
    Paint(g, Box(guitar + V2{-24, 0}, 16, 1.8f), Filled(Hex(0x6a3b1f), 0.8f));
    Paint(g, Union({Circle(guitar, 8), Circle(guitar + V2{8, 0}, 6)}), Filled(Hex(0xff4d4d)));
    Paint(g, Circle(guitar, 2), Flat(ink::Outline));
    // Head with a quiff and shades, bobbing a little more than the body.
    const V2 h{46, 26 + k.bob * 1.3f};
    const Pen head = pen.Rotated(0.08f * k.lift - 0.04f * std::fabs(k.spread), h + V2{0, 12});
    Paint(head, Circle(h, 14), Filled(Hex(0xffcf9e)));
    Paint(head, Union({Ellipse(h + V2{-2, -12 - 2 * k.lift}, 16, 6, -0.2f), Circle(h + V2{-14, -12 - 2 * k.lift}, 5)}),
          Filled(Hex(0x2b1b3a)));
    Paint(head, Box(h + V2{-6, -1}, 9, 3.4f, 1.5f), Filled(ink::Black, 0.8f));
    if (damaged) {
        Paint(head, Stroke({h + V2{-10, -4}, h + V2{-6, 0}, h + V2{-9, 2}}, 0.5f), Flat(ink::White));
        Paint(head, Box(h + V2{6, -6}, 6, 2, 0.5f, 0.5f), Filled(Hex(0xfff1d6), 0.5f));
    }
    Paint(head, Stroke({h + V2{-10, 7}, h + V2{-5, 9}, h + V2{-1, 7}}, 0.8f), Flat(ink::Outline));
    Paint(pen, BentLimb(chest + V2{4, -10}, guitar + V2{-14 + 4 * k.spread, 2}, 28, -1, 4, 3.5f), Filled(Hex(0xffcf9e)));
}

}  // namespace

// Fills in art and returns true for an enemy slot. For another slot it returns false, but the cell
// size has already been set to 256 by then, so art should be used only after a true result.
bool EnemyArt(Texture slot, SlotArt* art) {
    art->cellW = art->cellH = 256;
    // The ranges rely on the order of the Texture values: a slot inserted between two ends is
    // claimed here too, and in DrawSleepyHead or DrawStoopid it would fall to the default case,
    // the spit glob or the spin.
    if (InRange(slot, Texture::SleepyHeadWalk, Texture::SleepyHeadBullet)) {
        if (slot == Texture::SleepyHeadBullet) art->cellW = art->cellH = 128;
        art->draw = DrawSleepyHead;
    } else if (InRange(slot, Texture::StoopidStill1, Texture::StoopidAttack_Spin)) {
        art->draw = DrawStoopid;
    } else if (slot == Texture::IHeartSharksMovement) {
        art->draw = DrawShark;
    } else if (slot == Texture::FooFighterMovement) {
        // The lambda supplies the damaged flag, which the draw signature has no room for.
        art->draw = [](const CellJob& job) { DrawSaucer(job, false); };
    } else if (slot == Texture::FooFighterDamage) {
        art->draw = [](const CellJob& job) { DrawSaucer(job, true); };
    } else if (InRange(slot, Texture::DesperadoStill, Texture::DesperadoBullet)) {
        if (slot == Texture::DesperadoBullet) art->cellW = art->cellH = 128;
        art->draw = DrawDesperado;
    } else if (InRange(slot, Texture::PsychoKillerStill, Texture::PsychoKillerJump)) {
        art->draw = DrawPsychoKiller;
    } else if (InRange(slot, Texture::WannaBe_Damaged_Walk, Texture::WannaBe_Walk)) {
        art->draw = DrawWannaBe;
    } else {
        return false;
    }
    return true;
}
