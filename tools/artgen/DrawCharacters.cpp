// The four playable characters, facing left: Samson the lion brawler, Styx
// the cockroach, Chromeo the chrome gunslinger robot and Reznor the
// shape-shifting alien.

#include <cmath>

#include "Art.h"
#include "Characters.h"
#include "Faces.h"

namespace {

// These lengths go into both BentLimb and LimbJoint. A limb and anything aligned to its joint,
// such as a glove or a gun, need the same length and the same bend, or the part points along a
// forearm that is not the one painted.
constexpr float ArmLength = 30, LegLength = 34;
const float Pi = static_cast<float>(M_PI);

// t is not clamped: 0 gives a, 1 gives b, and values outside that range run on past the ends.
V2 Lerp(V2 a, V2 b, float t) { return a + (b - a) * t; }

// ---- Samson ---------------------------------------------------------------

const Color SamsonFur = Hex(0xf4b13e), SamsonMane = Hex(0xb8541d), SamsonMuzzle = Hex(0xffe6b8),
            SamsonShorts = Hex(0x2f6fd6), SamsonGlove = Hex(0xe8332f), SamsonShoe = Hex(0x3b2a4a);

// The glove is turned along the line from `from` to the hand, so callers without an arm can aim it
// by passing any point behind it. The angle is that of the punch direction: a hand at (40, 50)
// coming from (70, 50) gives d = (-30, 0) and an angle of Pi, so the fist points left.
void SamsonGloveAt(const Pen& pen, V2 hand, V2 from, float scale = 1) {
    const V2 d = hand - from;
    const float a = std::atan2(d.y, d.x);
    Paint(pen, Ellipse(hand, 8 * scale, 6.5f * scale, a), Filled(SamsonGlove));
    // The white cuff sits 5 units back from the hand towards `from`, and the offset grows with the
    // glove. With the hand at x = 40, an angle of Pi and scale 2.2, it lands at 40 + 5 * 2.2 = 51.
    // It is painted second and so lies over the glove.
    Paint(pen, Ellipse(hand - V2{std::cos(a) * 5, std::sin(a) * 5} * scale, 3.5f * scale, 4.5f * scale, a),
          Filled(Hex(0xffffff)));
}

// The hand is where the caller's rig puts it, and the elbow follows from length and bend. The
// glove is aimed from that elbow rather than from the shoulder, so a bent arm still punches along
// its forearm. It goes on last to hide the end of the limb.
void SamsonArm(const Pen& pen, V2 shoulder, V2 hand, float bend, Color fur) {
    Paint(pen, BentLimb(shoulder, hand, ArmLength, bend, 6.5f, 5), Filled(fur));
    SamsonGloveAt(pen, hand, LimbJoint(shoulder, hand, ArmLength, bend));
}

void SamsonLeg(const Pen& pen, V2 hip, V2 foot, float bend, Color fur) {
    Paint(pen, BentLimb(hip, foot, LegLength, bend, 7, 5), Filled(fur));
    // The shoe centre is shifted 3 units left of the foot point, so the toes stick out in the
    // direction the figure faces.
    Paint(pen, Ellipse({foot.x - 3, foot.y - 1}, 8, 4.5f), Filled(SamsonShoe));
}

}  // namespace

// There is no depth sorting: later shapes cover earlier ones. The order is therefore tail, back
// arm, back leg, torso, front leg, head, front arm, and moving a call changes what is in front.
// The front shoulder lies to the left of the chest and the back one to the right, because the
// figure faces left.
void DrawSamsonFigure(const Pen& pen, const Rig& r) {
    const V2 shoulderF = r.chest + V2{-3, -2}, shoulderB = r.chest + V2{5, -3};
    // The far limbs use a darker fur so that they stay apart from the near ones where they cross
    // the body.
    const Color furBack = Darker(SamsonFur, 0.18f);
    // Tail with a tuft.
    const V2 tailEnd = r.hip + V2{24, -14};
    // The tail's last point is also the centre of the tuft, which is painted next and hides the
    // blunt end of the stroke.
    Paint(pen, Stroke({r.hip + V2{6, 2}, r.hip + V2{18, 4}, tailEnd}, 2.6f), Filled(SamsonFur, 1.0f));
    Paint(pen, Star(tailEnd, 6, 6, 3.5f, 0.4f), Filled(SamsonMane, 1.0f));
    SamsonArm(pen, shoulderB, r.handBack, r.armBend, furBack);
    SamsonLeg(pen, r.hip + V2{4, 0}, r.footBack, r.legBend, furBack);
    // Torso: broad chest over a belly, shorts at the hip.
    const V2 mid = Lerp(r.hip, r.chest, 0.5f);
    // Angle of the hip-to-chest line away from vertical. It is 0 when the chest is straight above
    // the hip and positive when the chest is further right. The y difference is taken as hip minus
    // chest because y grows downwards: hip (50, 70) and chest (60, 60) give atan2(10, 10), about
    // 0.785. Torso parts share this angle so that they tip over together.
    const float lean = std::atan2(r.chest.x - r.hip.x, r.hip.y - r.chest.y);
    Paint(pen, Ellipse(mid, 13, 17, lean), Filled(SamsonFur));
    Paint(pen, Ellipse(mid + V2{-3, 2}, 7, 10, lean), Flat(WithAlpha(SamsonMuzzle, 0.9f)));
    Paint(pen, Box(r.hip + V2{0, 1}, 12, 6, 4, lean), Filled(SamsonShorts));
    // The front leg comes after the shorts, so the thigh overlaps them, while the back leg was
    // painted before the torso and disappears behind it.
    SamsonLeg(pen, r.hip + V2{-3, 2}, r.footFront, r.legBend, SamsonFur);
    // Head: mane, face, ears.
    const Pen hp = pen.Rotated(r.headTilt, r.head);
    // Head parts are placed as if the head were upright; the pen hp turns them all about r.head. A
    // part painted with `pen` instead would stay put when the head tilts.
    const V2 h = r.head;
    // The mane is centred 3 units behind the face. On the left the face circle reaches 14 units
    // from h and the dark disc only 13, so the disc vanishes there and shows at the back of the
    // head, while the points of the star stick out all round.
    Paint(hp, Star(h + V2{3, 0}, 11, 22, 16, 0.1f), Filled(SamsonMane));
    // The disc has the star's inner radius of 16, so it darkens the middle of the mane and leaves
    // the points in the lighter colour.
    Paint(hp, Circle(h + V2{3, 0}, 16), Flat(Darker(SamsonMane, 0.1f)));
    Paint(hp, Circle(h + V2{6, -13}, 4), Filled(SamsonFur));
    Paint(hp, Circle(h, 14), Filled(SamsonFur));
    Paint(hp, Ellipse(h + V2{-7, 6}, 8, 6), Filled(SamsonMuzzle, 0.8f));
    Paint(hp, Polygon({h + V2{-13, 1}, h + V2{-8, 1}, h + V2{-10.5f, 4.5f}}), Filled(Hex(0x5a2a1a), 0.6f));
    PaintFace(hp, h + V2{0.5f, -1}, 13, r.face, r.lookX, r.lookY);
    // Painted after the head so that a raised guard or a punch passes in front of the face. It
    // uses the untilted pen, as the hand position belongs to the body and not to the head.
    SamsonArm(pen, shoulderF, r.handFront, r.armBend, SamsonFur);
}

namespace {

// ---- Styx -----------------------------------------------------------------

const Color StyxShell = Hex(0x9a4b22), StyxBody = Hex(0xc8763a), StyxLimb = Hex(0x5a3020), StyxShoe = Hex(0x2bb673);

// Serves as arm and as leg. With `foot` set the end gets a shoe pushed 3 units towards the toes;
// otherwise it gets a round hand in a lighter shade of the limb colour, which keeps it visible
// against the limb.
void StyxLimbTo(const Pen& pen, V2 a, V2 b, float length, float bend, Color c, bool foot) {
    Paint(pen, BentLimb(a, b, length, bend, 3.2f, 2.6f), Filled(c, 1.0f));
    if (foot)
        Paint(pen, Ellipse({b.x - 3, b.y - 1}, 7, 4), Filled(StyxShoe));
    else
        Paint(pen, Circle(b, 4), Filled(Lighter(c, 0.25f)));
}

}  // namespace

// A negative wingFrame leaves the wings out. Painting runs from back to front: wings, far limbs,
// belly, shell, near leg, head, near arm.
void DrawStyxFigure(const Pen& pen, const Rig& r, int wingFrame) {
    const V2 shoulderF = r.chest + V2{-3, 0}, shoulderB = r.chest + V2{4, -1};
    const float lean = std::atan2(r.chest.x - r.hip.x, r.hip.y - r.chest.y);
    const V2 mid = Lerp(r.hip, r.chest, 0.45f);
    if (wingFrame >= 0) {  // fluttering wings behind the shell
        // Higher frames open the wings wider: frame 0 gives a spread of 0.5 radians and frame 1
        // gives 0.95.
        const float spread = 0.5f + 0.45f * wingFrame;
        for (int side = 0; side < 2; ++side) {
            // -Pi / 2 points straight up, since y grows downwards. The second wing leans to the
            // right, over the back, by the full spread, and the first leans left by 60 percent of
            // it. For frame 0 that is 0.5 and 0.3 radians. Adding lean makes the wings follow the
            // body.
            const float a = -Pi * 0.5f + (side ? spread : -spread * 0.6f) + lean;
            const V2 tip = r.chest + V2{std::cos(a) * 30 + 10, std::sin(a) * 30};
            // The wing is centred halfway between its root behind the chest and the tip, and the
            // translucent fill lets the background show through.
            Paint(pen, Ellipse(Lerp(r.chest + V2{6, 0}, tip, 0.5f), 17, 7, a), Filled(Hex(0xcdeeff, 0.7f), 1.0f));
        }
    }
    StyxLimbTo(pen, shoulderB, r.handBack, ArmLength, r.armBend, Darker(StyxLimb, 0.15f), false);
    StyxLimbTo(pen, r.hip + V2{3, 0}, r.footBack, LegLength, r.legBend, Darker(StyxLimb, 0.15f), true);
    // Middle pair of little legs.
    Paint(pen, Stroke({mid + V2{-2, 4}, mid + V2{-12, 10}, mid + V2{-14, 16}}, 2.0f), Filled(StyxLimb, 0.9f));
    // Belly and shell.
    Paint(pen, Ellipse(mid + V2{-2, 0}, 11, 17, lean), Filled(StyxBody));
    // The shell is painted over the belly but set further right. In an upright pose the belly
    // reaches about 13 units left of mid and the shell about 7, so a strip of belly stays visible
    // on the side the figure faces.
    Paint(pen, Ellipse(mid + V2{5, -1}, 12, 19, lean + 0.12f), Filled(StyxShell));
    Paint(pen, Capsule(mid + V2{4, -16}, mid + V2{7, 16}, 0.6f), Flat(Darker(StyxShell, 0.35f)));
    Paint(pen, Ellipse(mid + V2{1, -9}, 3, 6, lean), Flat(WithAlpha(ink::White, 0.45f)));
    StyxLimbTo(pen, r.hip + V2{-2, 1}, r.footFront, LegLength, r.legBend, StyxLimb, true);
    // Head with long antennae.
    const Pen hp = pen.Rotated(r.headTilt, r.head);
    // Features hang from h, 3 units below the rig's head point, while the tilt still turns about
    // r.head itself. The drop is therefore rotated along with the head.
    const V2 h = r.head + V2{0, 3};
    Paint(hp, Stroke({h + V2{-4, -10}, h + V2{-9, -18}, h + V2{0, -24}, h + V2{16, -24}}, 1.1f), Filled(StyxLimb, 0.8f));
    Paint(hp, Stroke({h + V2{2, -11}, h + V2{5, -20}, h + V2{18, -26}, h + V2{30, -21}}, 1.1f), Filled(StyxLimb, 0.8f));
    Paint(hp, Ellipse(h, 13, 11.5f), Filled(StyxBody));
    Paint(hp, Polygon({h + V2{-13, 5}, h + V2{-17, 9}, h + V2{-11, 9}}), Filled(StyxLimb, 0.8f));
    PaintFace(hp, h + V2{0, -1}, 13, r.face, r.lookX, r.lookY, 1.35f);
    StyxLimbTo(pen, shoulderF, r.handFront, ArmLength, r.armBend, StyxLimb, false);
}

namespace {

// ---- Chromeo --------------------------------------------------------------

const Color Chrome = Hex(0xc9d3e0), ChromeDark = Hex(0x7e8aa0), Visor = Hex(0x3ff0ff), Hat = Hex(0x8a5a2b);

// Makes metal out of the ordinary outlined style by strengthening the light and dark crescents
// well beyond the Style defaults of 0.22 and 0.28 and widening them a little. Outline and alpha
// stay as Filled sets them.
Style ChromeStyle(Color c) {
    Style s = Filled(c);
    s.highlight = 0.6f;
    s.shade = 0.4f;
    s.shadeWidth = 3.5f;
    return s;
}

// The gun is modelled pointing left, with the barrel running from the hand to 18 units left of it
// and the muzzle dot at its end. An angle of 0 keeps that direction; other angles turn the whole
// gun about the hand, so the grip does not leave it.
void ChromeoGun(const Pen& pen, V2 hand, float angle) {
    const Pen gp = pen.Rotated(angle, hand);
    Paint(gp, Box(hand + V2{-9, -2}, 9, 2.6f, 1.2f), ChromeStyle(Hex(0x5b6478)));
    Paint(gp, Box(hand + V2{-1, 2}, 3, 5, 1.5f, 0.3f), Filled(Hat));
    Paint(gp, Circle(hand + V2{-18, -2}, 1.4f), Flat(ink::Black));
}

}  // namespace

// Palette for the figure only. The car and the grip of the gun read the constants further up, so a
// change of chrome, visor or hat colour has to be made in both places.
const RobotColors ChromeoColors{Hex(0xc9d3e0), Hex(0x7e8aa0), Hex(0x3ff0ff), Hex(0x8a5a2b), Hex(0xe23a3a)};

void DrawChromeoFigure(const Pen& pen, const Rig& r, bool gun) { DrawRobotFigure(pen, r, gun, ChromeoColors); }

void DrawRobotFigure(const Pen& pen, const Rig& r, bool gun, const RobotColors& k) {
    // These locals deliberately take the names of the file-level colours and hide them within this
    // function, so the body below paints with the palette passed in.
    const Color Chrome = k.metal, ChromeDark = k.metalDark, Visor = k.visor, Hat = k.hat, Bandana = k.scarf;
    const V2 shoulderF = r.chest + V2{-3, -1}, shoulderB = r.chest + V2{5, -2};
    const float lean = std::atan2(r.chest.x - r.hip.x, r.hip.y - r.chest.y);
    Paint(pen, BentLimb(shoulderB, r.handBack, ArmLength, r.armBend, 4, 3.5f), ChromeStyle(ChromeDark));
    Paint(pen, Circle(r.handBack, 4.5f), ChromeStyle(ChromeDark));
    Paint(pen, BentLimb(r.hip + V2{4, 0}, r.footBack, LegLength, r.legBend, 4.5f, 4), ChromeStyle(ChromeDark));
    Paint(pen, Box(r.footBack + V2{-3, -2}, 7, 4, 2), Filled(Darker(Hat, 0.2f)));
    // Torso: rounded chrome box, chest plate, belt buckle and bandana.
    const V2 mid = Lerp(r.hip, r.chest, 0.5f);
    Paint(pen, Box(mid, 11, 16, 6, lean), ChromeStyle(Chrome));
    Paint(pen, Box(mid + V2{-1, -4}, 6, 6, 2, lean), ChromeStyle(Lighter(Chrome, 0.3f)));
    Paint(pen, Box(r.hip + V2{0, -2}, 11.5f, 3, 1, lean), Filled(Hat));
    Paint(pen, Box(r.hip + V2{-2, -2}, 3, 2.5f, 0.5f, lean), Filled(Hex(0xffd23f), 0.7f));
    Paint(pen, BentLimb(r.hip + V2{-2, 1}, r.footFront, LegLength, r.legBend, 4.8f, 4.2f), ChromeStyle(Chrome));
    Paint(pen, Box(r.footFront + V2{-3, -2}, 7.5f, 4.5f, 2), Filled(Hat));
    // The spur sits 6 units to the right of the foot point, which is the heel side because the
    // toes point left.
    Paint(pen, Star(r.footFront + V2{6, -2}, 5, 2.6f, 1.2f), Filled(Hex(0xffd23f), 0.6f));
    // Head: visor face under a cowboy hat.
    const Pen hp = pen.Rotated(r.headTilt, r.head);
    const V2 h = r.head + V2{0, 2};
    // The bandana is anchored to the chest but painted with the head's pen, so it swings with a
    // tilt of the head. It comes before the head box, which covers its upper part.
    Paint(hp, Polygon({r.chest + V2{-9, -4}, r.chest + V2{9, -4}, r.chest + V2{0, 8}}), Filled(Bandana));
    Paint(hp, Box(h, 12, 11, 5), ChromeStyle(Chrome));
    Paint(hp, Box(h + V2{-4, 0}, 8, 3.6f, 3.6f), Filled(Hex(0x1b2233), 1.0f));
    // A hurt robot gets a weight of 0, which picks the red end of the mix; with any other face the
    // weight of 1 picks the visor colour.
    const float eyeGlow = r.face == Face::Hurt ? 0.0f : 1.0f;
    Paint(hp, Capsule(h + V2{-9, 0}, h + V2{-1, 0}, 1.6f), Flat(Mix(Hex(0xff4444), Visor, eyeGlow)));
    if (r.face == Face::Shout || r.face == Face::Determined)
        Paint(hp, Capsule(h + V2{-10, -5.5f}, h + V2{-1, -4.5f}, 1.0f), Flat(ink::Outline));
    Paint(hp, Box(h + V2{-6, 7}, 4, 1.2f, 0.6f), Flat(ink::Outline));
    // Brim, crown and hat band follow the head box in this order, so the brim lies over the top of
    // the head and the crown over the brim.
    Paint(hp, Ellipse(h + V2{2, -10}, 20, 3.6f, 0.05f), Filled(Hat));
    Paint(hp, Box(h + V2{2, -15}, 10, 6, 4), Filled(Hat));
    Paint(hp, Box(h + V2{2, -11.5f}, 10, 1.4f), Flat(Hex(0xffd23f)));
    // Front arm, holding the six-shooter.
    Paint(pen, BentLimb(shoulderF, r.handFront, ArmLength, r.armBend, 4.2f, 3.8f), ChromeStyle(Chrome));
    const V2 d = r.handFront - LimbJoint(shoulderF, r.handFront, ArmLength, r.armBend);
    // The gun follows the forearm. Pi is added because the gun is modelled pointing left: a
    // forearm pointing left has the angle Pi, and the sum of 2 Pi leaves the gun unturned. A
    // forearm pointing straight up has -Pi / 2, and the sum of Pi / 2 turns the gun clockwise from
    // left to up.
    if (gun) ChromeoGun(pen, r.handFront, std::atan2(d.y, d.x) + Pi);
    // The hand comes after the gun so that it closes over the grip.
    Paint(pen, Circle(r.handFront, 4.6f), ChromeStyle(Chrome));
}

namespace {

// ---- Reznor ---------------------------------------------------------------

const Color Goo = Hex(0x7be06a), GooDark = Hex(0x3e9e58), GooSpot = Hex(0xb4f56a), Alien = Hex(0xb06cff);

// Samples seven points along the straight line, pushes them sideways by a sine wave and joins them
// with tapering sections. `wave` is the phase: stepping it from frame to frame makes the arm
// ripple, and 2 Pi brings it back to the start.
void Tentacle(const Pen& pen, V2 from, V2 to, float wave, Color c) {
    std::vector<V2> pts;
    for (int i = 0; i <= 6; ++i) {
        const float t = i / 6.0f;
        const V2 p = Lerp(from, to, t);
        const V2 d = to - from;
        // The small term keeps the divisions below from dividing by zero when both ends coincide.
        const float len = std::sqrt(d.x * d.x + d.y * d.y) + 1e-3f;
        // The factor t fixes the root to the body and lets the swing grow to at most 3.5 units at
        // the tip. The tip can therefore miss `to` by that much; with a phase of 0 it lands on it.
        const float off = std::sin(t * Pi * 2 + wave) * 3.5f * t;
        pts.push_back(p + V2{-d.y / len * off, d.x / len * off});
    }
    std::vector<Shape> parts;
    for (size_t i = 1; i < pts.size(); ++i) {
        // The radius falls from 4.4 at the root to 2.0 at the tip. A section starts with the
        // radius the previous one ended on, so there are no steps: the first runs from 4.4 to 4.0,
        // the next from 4.0 to 3.6. Starting i at 1 also keeps the unsigned i - 1 from wrapping
        // round.
        const float r0 = 4.4f - 2.4f * (i - 1) / 6.0f, r1 = 4.4f - 2.4f * i / 6.0f;
        parts.push_back(Taper(pts[i - 1], r0, pts[i], r1));
    }
    // One union gets a single outline around the whole arm. Painting the sections one by one would
    // draw outlines across the joints.
    Paint(pen, Union(parts), Filled(c, 1.1f));
}

}  // namespace

void DrawReznorFigure(const Pen& pen, const Rig& r, float wobble) {
    // Only the hip's x is used. The body rests at y = 93 whatever the pose, and the feet of the
    // rig are not read, so a pose shows through chest, head and hands.
    const V2 base{r.hip.x, 93};
    // w swings between -2 and 2 and repeats every 2 Pi of wobble. The body, the top and the head
    // use fractions of it.
    const float w = std::sin(wobble) * 2.0f;
    Tentacle(pen, r.chest + V2{5, 2}, r.handBack, wobble + 1.0f, GooDark);
    // Gooey body: a pear of blobs sitting on its foot.
    const V2 top = r.chest + V2{w * 0.5f, -2};
    // The base widens by 0.4 w while the top narrows by 0.3 w, so the body seems to keep its
    // volume: at w = 2 the half width is 17.8 below and the radius 10.4 above. The union gives
    // both blobs one outline.
    const Shape body = Union({Ellipse({base.x + w * 0.3f, base.y - 9}, 17 + w * 0.4f, 10),
                              Taper({base.x, base.y - 12}, 15, top, 11 - w * 0.3f)});
    Paint(pen, body, Filled(Goo));
    Paint(pen, Circle({base.x + 6, base.y - 18}, 3), Flat(GooSpot));
    Paint(pen, Circle({base.x - 8, base.y - 8}, 2.2f), Flat(GooSpot));
    Paint(pen, Circle({base.x + 10, base.y - 6}, 1.8f), Flat(GooSpot));
    Paint(pen, Ellipse({base.x - 14, base.y - 1}, 5, 2.5f), Filled(GooDark, 0.9f));
    Paint(pen, Ellipse({base.x + 12, base.y - 1}, 5, 2.5f), Filled(GooDark, 0.9f));
    // Head: dome with three eyes and two antennae.
    const Pen hp = pen.Rotated(r.headTilt, r.head);
    const V2 h = r.head + V2{w * 0.6f, 4};
    Paint(hp, Stroke({h + V2{-4, -11}, h + V2{-8, -21}, h + V2{-12, -25}}, 1.2f), Filled(GooDark, 0.8f));
    Paint(hp, Stroke({h + V2{5, -11}, h + V2{8, -21}, h + V2{14, -24}}, 1.2f), Filled(GooDark, 0.8f));
    Paint(hp, Circle(h + V2{-12, -25}, 3.2f), Filled(Alien, 0.9f));
    Paint(hp, Circle(h + V2{14, -24}, 3.2f), Filled(Alien, 0.9f));
    Paint(hp, Ellipse(h, 14, 12.5f), Filled(Goo));
    // These two expressions need the eyes themselves to change, so they use the common face. The
    // others keep the three open eyes and vary only in the mouth.
    if (r.face == Face::Hurt || r.face == Face::Sleepy) {
        PaintFace(hp, h + V2{1, 1}, 13, r.face, r.lookX, r.lookY, 1.2f);
    } else {
        PaintEye(hp, h + V2{-5, -4}, 5.2f, r.lookX, r.lookY);
        PaintEye(hp, h + V2{-12, 1}, 3.2f, r.lookX, r.lookY);
        PaintEye(hp, h + V2{3, 0}, 3.2f, r.lookX, r.lookY);
        Face mouthOnly = r.face;
        const V2 m = h + V2{-6, 7};
        if (mouthOnly == Face::Shout || mouthOnly == Face::Surprised)
            Paint(hp, Ellipse(m, 3.5f, 2.8f), Filled(Hex(0x2a0f3a), 0.7f));
        else
            Paint(hp, Stroke({m + V2{-4, -1}, m + V2{0, 1.5f}, m + V2{4, -0.5f}}, 0.8f), Flat(ink::Outline));
    }
    Tentacle(pen, r.chest + V2{-4, 3}, r.handFront, wobble, Goo);
}

// Lines are 7 units apart and centred on at.y, so three of them lie at -7, 0 and +7. Odd ones
// start 6 units later and are 8 shorter, ending 2 units before the even ones, which gives a ragged
// look. A count of 0 paints nothing.
void SpeedLines(const Pen& pen, V2 at, float length, int count, Color c) {
    for (int i = 0; i < count; ++i) {
        const float y = at.y + (i - (count - 1) * 0.5f) * 7;
        const float x = at.x + (i % 2) * 6;
        Paint(pen, Capsule({x, y}, {x + length - (i % 2) * 8, y}, 1.3f), Flat(c));
    }
}

// The charged shot: six frames from a small pellet to a big orb.
void DrawEnergyBullet(const Pen& pen, int frame, Color from, Color to) {
    // Frames 0 to 5 map to 0 to 1, so the colour runs from `from` to `to` and the radius from 16
    // to 38.
    const float t = frame / 5.0f;
    const Color c = Mix(from, to, t);
    const float r = 16 + 22 * t;
    // The halo is wider than the orb and centred 8 units further right. It sticks out 2 units in
    // front and 18 behind, which reads as a trail for a shot flying left. It has to be painted
    // before the orb.
    Paint(pen, Ellipse({54, 50}, r + 10, r * 0.7f), Flat(WithAlpha(c, 0.3f)));
    Paint(pen, Circle({46, 50}, r), Filled(c, 1.3f));
    Paint(pen, Circle({42, 46}, r * 0.45f), Flat(WithAlpha(ink::White, 0.8f)));
}

namespace {

// ---- Slot table -----------------------------------------------------------

struct PoseOf {
    Texture slot;
    PoseKind pose;
};

// Slots without a case stand. That covers the still picture; the finisher and the projectile are
// painted by DrawSamsonSlot before it asks for a pose.
PoseKind SamsonPose(Texture slot) {
    switch (slot) {
        case Texture::SamsonWalk: return PoseKind::Walk;
        case Texture::SamsonJump: return PoseKind::Jump;
        case Texture::SamsonCrouch: return PoseKind::Crouch;
        case Texture::SamsonGroundPound: return PoseKind::GroundPound;
        case Texture::SamsonLookingUp: return PoseKind::LookUp;
        case Texture::SamsonPunch: return PoseKind::Punch;
        case Texture::SamsonPunch2: return PoseKind::Punch2;
        case Texture::SamsonPunch3: return PoseKind::Punch3;
        case Texture::SamsonUppercut: return PoseKind::Uppercut;
        case Texture::SamsonTackle: return PoseKind::Tackle;
        case Texture::SamsonDiveKick: return PoseKind::DiveKick;
        case Texture::SamsonDodge: return PoseKind::Tuck;
        case Texture::SamsonWallJump: return PoseKind::WallJump;
        case Texture::SamsonWallClimb: return PoseKind::WallClimb;
        case Texture::SamsonDamage: return PoseKind::Damage;
        case Texture::SamsonRide: return PoseKind::Ride;
        default: return PoseKind::Stand;
    }
}


void DrawSamsonSlot(const CellJob& job) {
    const Pen& pen = job.pen;
    // This slot and the next hold an effect without the figure, so both return before a rig is
    // built.
    if (job.slot == Texture::SamsonFinisher) {  // the big punch flash ahead of Samson
        Paint(pen, Star({50, 50}, 12, 46, 30, 0.1f), Filled(Hex(0xfff07a), 1.4f));
        Paint(pen, Star({50, 50}, 10, 30, 20, 0.3f), Flat(Hex(0xff9d2e)));
        SpeedLines(pen, {60, 50}, 30, 5, WithAlpha(ink::White, 0.9f));
        SamsonGloveAt(pen, {40, 50}, {70, 50}, 2.2f);
        return;
    }
    if (job.slot == Texture::SamsonPunchProjectile) {  // the flurry's flying fists
        // The fist alternates between 6 units above and 6 below the middle of the cell, so two
        // frames look like fists in quick succession.
        const float y = job.frame ? 56.0f : 44.0f;
        SpeedLines(pen, {56, y}, 34, 3, WithAlpha(Hex(0xfff3c4), 0.9f));
        SamsonGloveAt(pen, {40, y}, {80, y}, 2.4f);
        return;
    }
    Rig rig = PoseRig(SamsonPose(job.slot), job.frame, job.frames);
    Pen p = pen;
    // Only the figure gets the turned pen. The speed lines below keep the cell's own pen and so
    // stay level.
    if (job.slot == Texture::SamsonDodge) p = pen.Rotated(-0.6f, {50, 55});
    if (job.slot == Texture::SamsonStill && job.frames == 1) rig.face = Face::Happy;
    DrawSamsonFigure(p, rig);
    // SpeedLines runs from left to right only, so the pen is turned a quarter clockwise about (50,
    // 20). The start (30, 20) then lands on (50, 0), and the longer streaks run down to y = 20,
    // above a falling Samson.
    if (job.slot == Texture::SamsonGroundPound) SpeedLines(pen.Rotated(Pi / 2, {50, 20}), {30, 20}, 20, 3, WithAlpha(ink::White, 0.8f));
    if (job.slot == Texture::SamsonTackle) SpeedLines(pen, {72, 46}, 22, 3, WithAlpha(ink::White, 0.85f));
}

// Takes the frame as well because the jump changes its pose: frame 0 rises and later frames fall.
PoseKind StyxPose(Texture slot, int frame) {
    switch (slot) {
        case Texture::StyxWalk: return PoseKind::Walk;
        case Texture::StyxJump: return frame ? PoseKind::Fall : PoseKind::Jump;
        case Texture::StyxFlutter: return PoseKind::Fall;
        case Texture::StyxCrouch: return PoseKind::Crouch;
        case Texture::StyxGroundPound: return PoseKind::Tuck;
        case Texture::StyxDodge: return PoseKind::Tuck;
        case Texture::StyxLookingUp: return PoseKind::LookUp;
        case Texture::StyxTackle: return PoseKind::Tackle;
        case Texture::StyxKick: return PoseKind::Kick;
        case Texture::StyxWallJump: return PoseKind::WallJump;
        case Texture::StyxCeilingGrab: return PoseKind::CeilingGrab;
        case Texture::StyxDamage: return PoseKind::Damage;
        case Texture::StyxRide: return PoseKind::Ride;
        default: return PoseKind::Stand;
    }
}

void DrawStyxSlot(const CellJob& job) {
    Rig rig = PoseRig(StyxPose(job.slot, job.frame), job.frame, job.frames);
    Pen p = job.pen;
    // -1 means no wings; the flutter slot is the one that sets a frame number here.
    int wings = -1;
    switch (job.slot) {
        case Texture::StyxFlutter:
            wings = job.frame;
            rig.face = Face::Determined;
            break;
        // The seven joints are replaced after PoseRig has filled the rig, so of the crouch pose
        // only values such as the face and the head tilt remain.
        case Texture::StyxCrouch: {  // flat and wide, scuttling low
            rig.hip = {56, 86};
            rig.chest = {40, 80};
            rig.head = {26, 78};
            rig.footFront = {34, 95};
            rig.footBack = {72, 95};
            rig.handFront = {18, 94};
            rig.handBack = {52, 95};
            break;
        }
        case Texture::StyxGroundPound: {  // spinning drill, head first
            // Pi turns the figure upside down about the centre of the cell, and the 0.35 radians
            // to either side rock it from frame to frame.
            p = job.pen.Rotated(Pi + (job.frame ? 0.35f : -0.35f), {50, 50});
            rig.face = Face::Shout;
            // Cone and streaks use the unturned cell pen and are painted before the figure, so the
            // cone's tip stays at the bottom and Styx appears in front.
            Paint(job.pen, Polygon({{50, 98}, {30, 40}, {70, 40}}), Flat(WithAlpha(Hex(0xfff2b0), 0.35f)));
            for (int i = 0; i < 3; ++i) {
                // Streaks are 14 units apart and frame 1 moves them down by 7, half the gap, which
                // makes the drill seem to turn. They shorten with the cone: 28, 20 and 12 units
                // across.
                const float y = 50.0f + i * 14 + job.frame * 7;
                Paint(job.pen, Capsule({36 + i * 4.0f, y}, {64 - i * 4.0f, y + 5}, 1.4f), Flat(WithAlpha(ink::White, 0.8f)));
            }
            break;
        }
        case Texture::StyxDodge:
            p = job.pen.Rotated(job.frame ? -1.2f : -0.4f, {50, 58});
            break;
        case Texture::StyxTackle:
            SpeedLines(job.pen, {72, 48}, 22, 3, WithAlpha(ink::White, 0.85f));
            break;
        default:
            break;
    }
    DrawStyxFigure(p, rig, wings);
}

PoseKind ChromeoPose(Texture slot) {
    switch (slot) {
        case Texture::ChromeoWalk:
        case Texture::ChromeoWalkShoot: return PoseKind::Walk;
        case Texture::ChromeoJump:
        case Texture::ChromeoJumpShoot: return PoseKind::Jump;
        case Texture::ChromeoStillShoot: return PoseKind::Shoot;
        case Texture::ChromeoDodge: return PoseKind::Tuck;
        case Texture::ChromeoLookingUp: return PoseKind::LookUp;
        case Texture::ChromeoShootingUp: return PoseKind::ShootUp;
        case Texture::ChromeoGroundPound:
        case Texture::ChromeoGroundStart: return PoseKind::Tuck;
        case Texture::ChromeoGroundPoundSolved1: return PoseKind::Crouch;
        case Texture::ChromeoGroundPoundSolved2: return PoseKind::Victory;
        case Texture::ChromeoGroundPoundSolved3: return PoseKind::ShootUp;
        case Texture::ChromeoDamage: return PoseKind::Damage;
        case Texture::ChromeoRide: return PoseKind::Ride;
        default: return PoseKind::Stand;
    }
}

void DrawChromeoCar(const Pen& pen, int frame) {
    const float bounce = frame ? 1.0f : 0.0f;
    // Only the bodywork goes through the bouncing pen. The wheels below use `pen`, so they stay on
    // the ground while the car shakes above them.
    const Pen p = pen.Translated(0, bounce);
    Paint(p, Box({50, 78}, 34, 9, 6), ChromeStyle(Chrome));
    Paint(p, Box({54, 68}, 16, 7, 5), ChromeStyle(Lighter(Chrome, 0.2f)));
    Paint(p, Box({46, 68}, 6, 4, 2), Filled(Visor));
    Paint(p, Box({16, 76}, 3, 3, 1), Flat(Hex(0xfff27a)));
    Paint(p, Ellipse({56, 60}, 15, 2.8f), Filled(Hat));
    Paint(p, Box({56, 56}, 7, 4, 3), Filled(Hat));
    for (float x : {30.0f, 70.0f}) {
        Paint(pen, Circle({x, 88}, 8), Filled(Hex(0x2b2b38)));
        Paint(pen, Circle({x, 88}, 3.5f), ChromeStyle(Chrome));
        // The spoke turns by 0.8 radians between frames; without it the round wheels would look
        // still.
        const float a = frame * 0.8f;
        Paint(pen, Capsule({x + std::cos(a) * 6, 88 + std::sin(a) * 6}, {x - std::cos(a) * 6, 88 - std::sin(a) * 6}, 0.8f),
              Flat(Hex(0x8a8a9a)));
    }
    SpeedLines(pen, {86, 70}, 12, 3, WithAlpha(ink::White, 0.8f));
}

// Charge glow around the gun muzzle: grows over the four frames.
void DrawChromeoWindUp(const CellJob& job) {
    const V2 muzzle{6, 46};
    // k is 0.5, 0.75, 1.0 and 1.25 for frames 0 to 3, so the outer glow grows from a radius of 6
    // to 15. Both circles are centred 10 units right of the muzzle point, at x = 16, which keeps
    // the largest glow inside the left edge.
    const float k = 0.5f + 0.25f * job.frame;
    Paint(job.pen, Circle(muzzle + V2{10, 0}, 12 * k), Flat(Hex(0x3ff0ff, 0.35f)));
    Paint(job.pen, Circle(muzzle + V2{10, 0}, 7 * k), Filled(Hex(0xbffcff), 0.8f));
    // The seed depends on the frame alone, so the sparks differ between frames but come out the
    // same on each run of the tool.
    Rng rng(static_cast<uint32_t>(job.frame + 17));
    for (int i = 0; i < 5; ++i) {
        const float a = rng.Uniform(0, 2 * Pi), d = rng.Uniform(10, 20) * k;
        Paint(job.pen, Sparkle(muzzle + V2{10 + std::cos(a) * d, std::sin(a) * d}, 3.5f * k + 1), Flat(Hex(0xfff7a0)));
    }
}

// The car, the wind-up and the bullet have no standing figure and leave at once. The remaining
// slots take a pose, adjust it, draw the figure and then add effects on top.
void DrawChromeoSlot(const CellJob& job) {
    switch (job.slot) {
        case Texture::ChromeoCrouch: return DrawChromeoCar(job.pen, job.frame);
        case Texture::ChromeoWindUp: return DrawChromeoWindUp(job);
        case Texture::ChromeoBullet: return DrawEnergyBullet(job.pen, job.frame, Hex(0x3ff0ff), Hex(0xff3fd2));
        default: break;
    }
    Rig rig = PoseRig(ChromeoPose(job.slot), job.frame, job.frames);
    Pen p = job.pen;
    const bool shooting = job.slot == Texture::ChromeoWalkShoot || job.slot == Texture::ChromeoJumpShoot ||
                          job.slot == Texture::ChromeoStillShoot;
    // The muzzle flash below has a fixed place, so the hand gets a fixed one too instead of
    // following the walk or jump pose. The standing shot keeps the hand of its own pose.
    if (job.slot == Texture::ChromeoWalkShoot || job.slot == Texture::ChromeoJumpShoot) rig.handFront = {18, 46};
    switch (job.slot) {
        case Texture::ChromeoDodge: p = job.pen.Rotated(job.frame ? 1.6f : 0.7f, {50, 56}); break;
        // A quarter turn per frame, so four frames make a full somersault and frame 4 would look
        // like frame 0.
        case Texture::ChromeoGroundPound: p = job.pen.Rotated(job.frame * Pi / 2, {50, 56}); break;
        case Texture::ChromeoGroundPoundSolved1:
            rig.face = Face::Smug;
            rig.handFront = {30, 92};
            break;
        case Texture::ChromeoGroundPoundSolved2: rig.face = Face::Happy; break;
        case Texture::ChromeoGroundPoundSolved3: rig.face = Face::Smug; break;
        default: break;
    }
    DrawChromeoFigure(p, rig, true);
    if (shooting) {
        Paint(job.pen, Star({8, 44}, 6, 7, 3.5f), Filled(Hex(0xfff27a), 0.9f));
    }
    if (job.slot == Texture::ChromeoShootingUp) Paint(job.pen, Star({42, 4}, 6, 6, 3), Filled(Hex(0xfff27a), 0.9f));
    if (job.slot == Texture::ChromeoGroundPound || job.slot == Texture::ChromeoGroundStart)
        SpeedLines(job.pen.Rotated(Pi / 2, {50, 20}), {28, 20}, 18, 3, WithAlpha(ink::White, 0.8f));
    if (job.slot == Texture::ChromeoGroundPoundSolved1) {
        // Using x for the rotation as well turns the two stars differently, so they do not look
        // like copies.
        for (float x : {20.0f, 80.0f}) Paint(job.pen, Star({x, 88}, 5, 7, 3, x * 0.1f), Filled(Hex(0xfff27a), 0.9f));
    }
}

// ---- Reznor ---------------------------------------------------------------

void DrawAnvil(const Pen& pen, Color c) {
    // The body is painted first and the lighter top face second, so the top's outline covers the
    // seam at y = 50.
    Paint(pen, Polygon({{14, 50}, {86, 50}, {86, 58}, {66, 64}, {62, 78}, {76, 94}, {24, 94}, {38, 78}, {34, 64},
                        {6, 58}}),
          Filled(c));
    Paint(pen, Polygon({{6, 50}, {14, 44}, {86, 44}, {86, 50}}), Filled(Lighter(c, 0.25f)));
}

void DrawRockPaperScissors(const Pen& pen, Texture slot) {
    switch (slot) {
        case Texture::ReznorRock:
            Paint(pen, Polygon({{18, 62}, {24, 36}, {44, 20}, {70, 24}, {86, 44}, {82, 70}, {62, 86}, {32, 84}}),
                  Filled(Hex(0x9a8f86)));
            Paint(pen, Stroke({{40, 40}, {52, 50}, {48, 62}}, 1.2f), Flat(Hex(0x6a605a)));
            Paint(pen, Stroke({{64, 58}, {72, 66}}, 1.2f), Flat(Hex(0x6a605a)));
            break;
        case Texture::ReznorPaper:
            Paint(pen, Polygon({{20, 14}, {72, 14}, {84, 26}, {84, 88}, {20, 88}}), Filled(Hex(0xfffdf2)));
            // The three corners of the fold match the corner cut from the sheet: (72, 14) and (84,
            // 26) lie on its slanted edge.
            Paint(pen, Polygon({{72, 14}, {72, 26}, {84, 26}}), Filled(Hex(0xdcd8c6)));
            for (int i = 0; i < 6; ++i)
                Paint(pen, Capsule({30, 34.0f + i * 9}, {74, 34.0f + i * 9}, 0.8f), Flat(Hex(0x9ec5ff)));
            break;
        // The caller passes the rock, paper and scissors slots only, so the default stands for
        // scissors. The blades cross near (56, 52), where the pivot painted last covers the
        // crossing.
        default: {  // scissors
            const Style blade = ChromeStyle(Hex(0xd8dde6));
            Paint(pen, Polygon({{10, 36}, {58, 52}, {54, 58}}), blade);
            Paint(pen, Polygon({{10, 66}, {54, 46}, {58, 52}}), blade);
            Paint(pen, Ring({70, 40}, 10, 3.5f), Filled(Hex(0xff5a8a)));
            Paint(pen, Ring({70, 66}, 10, 3.5f), Filled(Hex(0xff5a8a)));
            Paint(pen, Circle({56, 52}, 3), Filled(Hex(0x5b6478)));
            break;
        }
    }
}

void DrawGroundBeam(const CellJob& job) {
    // k is 0.25 to 1 for frames 0 to 3. Centre and half height both depend on it, so the beam's
    // foot stays at y = 100 while its top climbs: 75 in frame 0 and 0 in frame 3.
    const float k = (job.frame + 1) / 4.0f;
    const float hw = 10 + 26 * k;
    Paint(job.pen, Box({50, 100 - 50 * k}, hw, 50 * k, 6), Flat(Hex(0xc58bff, 0.45f)));
    Paint(job.pen, Box({50, 100 - 48 * k}, hw * 0.5f, 48 * k, 5), Flat(Hex(0xf3e2ff, 0.8f)));
    Rng rng(static_cast<uint32_t>(job.frame * 7 + 3));
    // The braces around the two random numbers matter: in a braced list the first is evaluated
    // before the second. Function arguments carry no such promise, and swapped draws would move
    // the sparkles.
    for (int i = 0; i < 6; ++i)
        Paint(job.pen, Sparkle({rng.Uniform(50 - hw, 50 + hw), rng.Uniform(100 - 95 * k, 96)}, 4), Flat(Hex(0xffffff)));
}

void DrawReznorSlot(const CellJob& job) {
    const Pen& pen = job.pen;
    // One full cycle is spread over the frames, and the last one stops a step short of 2 Pi so
    // that the loop does not show the same picture twice. Four frames give 0, a half, one and one
    // and a half times Pi. A single frame gets 0.
    const float wobble = job.frames > 1 ? 2 * Pi * job.frame / job.frames : 0;
    // The stand pose is taken at frame 0 in all cases, so the motion comes from wobble. Cases that
    // call PoseRig again lose these hand positions and any earlier change, so their adjustments
    // must follow that call.
    Rig rig = PoseRig(PoseKind::Stand, 0, 1);
    rig.handFront = {30, 60};
    rig.handBack = {70, 58};
    switch (job.slot) {
        case Texture::ReznorStill:
            rig.head.y += std::sin(wobble) * 1.5f;
            rig.handFront = {30, 62 + std::sin(wobble) * 3};
            break;
        case Texture::ReznorWalk:
            rig = PoseRig(PoseKind::Walk, job.frame, job.frames);
            rig.handFront = {32 + std::sin(wobble) * 6, 60};
            break;
        case Texture::ReznorLookingUp:
            rig.headTilt = 0.45f;
            rig.lookY = -0.9f;
            rig.head.y += std::sin(wobble) * 1.2f;
            rig.handFront = {36, 36 + std::sin(wobble) * 4};
            break;
        case Texture::ReznorDodge: {  // melting into a puddle and back
            const float k = job.frame / 2.0f;
            // The figure shrinks towards (50, 95) and is then moved down. At k = 1 the base line
            // at y = 93 goes to 95 - 2 * 0.55 + 40 = 133.9, below the cell, so the body sinks away
            // while the puddle widens from 20 to 38 units.
            const Pen squash = pen.Translated(0, 40 * k).Scaled(1 - 0.45f * k, {50, 95});
            rig.face = Face::Surprised;
            Paint(pen, Ellipse({50, 93}, 20 + 18 * k, 4 + 2 * k), Filled(GooDark, 1.0f));
            DrawReznorFigure(squash, rig, job.frame * 1.3f);
            // Cases that paint the whole picture return; those that break go on to the common
            // DrawReznorFigure call at the end and would otherwise get a second Reznor.
            return;
        }
        case Texture::ReznorCrouch:  // a flat puddle with eyes
            Paint(pen, Ellipse({50, 88}, 36, 8), Filled(Goo));
            Paint(pen, Ellipse({50, 92}, 38, 4), Filled(GooDark, 1.0f));
            PaintEye(pen, {38, 82}, 4.5f, -0.4f, 0);
            PaintEye(pen, {50, 81}, 3.2f, -0.4f, 0);
            PaintEye(pen, {60, 83}, 2.8f, -0.4f, 0);
            return;
        case Texture::ReznorAnvil:
            DrawAnvil(pen, Hex(0x5f6b7a));
            PaintEye(pen, {36, 56}, 3.6f, 0, 0.5f);
            PaintEye(pen, {50, 56}, 3.6f, 0, 0.5f);
            Paint(pen, Ellipse({50, 96}, 30, 3), Flat({0, 0, 0, 0.25f}));
            return;
        case Texture::ReznorBalloon:
            Paint(pen, Stroke({{50, 70}, {47, 80}, {52, 90}, {50, 97}}, 0.9f), Flat(ink::Outline));
            Paint(pen, Ellipse({50, 42}, 30, 32), Filled(Goo));
            Paint(pen, Polygon({{46, 74}, {54, 74}, {50, 70}}), Filled(GooDark));
            Paint(pen, Ellipse({38, 28}, 6, 9, -0.5f), Flat(WithAlpha(ink::White, 0.5f)));
            PaintEye(pen, {40, 40}, 6, -0.3f, 0);
            PaintEye(pen, {56, 38}, 4, -0.3f, 0);
            Paint(pen, Stroke({{38, 54}, {46, 58}, {54, 55}}, 1), Flat(ink::Outline));
            return;
        // The bubble is painted here and the figure after the switch, so Reznor stands in front of
        // it.
        case Texture::ReznorBarrier:
            Paint(pen, Circle({50, 52}, 46), Filled(Hex(0x9b5cff, 0.35f), 1.0f));
            Paint(pen, Star({50, 52}, 14, 46, 38), Lined(Hex(0xe5d4ff), 1.2f));
            rig.face = Face::Determined;
            rig.handFront = {26, 40};
            rig.handBack = {74, 40};
            break;
        case Texture::ReznorDamage:
            rig = PoseRig(PoseKind::Damage, 0, 1);
            break;
        case Texture::ReznorRide:
            rig = PoseRig(PoseKind::Ride, 0, 1);
            rig.hip.y = 80;
            break;
        case Texture::ReznorJumpUp:
            rig = PoseRig(PoseKind::Jump, 0, 1);
            rig.face = Face::Happy;
            break;
        case Texture::ReznorJumpDown:
            rig = PoseRig(PoseKind::Fall, 0, 1);
            break;
        case Texture::ReznorAttack1:  // calling the ground beam
            rig.face = Face::Shout;
            rig.handFront = {20, 76};
            rig.handBack = {64, 30};
            break;
        case Texture::ReznorAttack2:  // throwing rock, paper or scissors
            rig.face = Face::Smug;
            rig.handFront = {14, 44};
            break;
        case Texture::ReznorSpin: {
            rig.face = Face::Shout;
            rig.handFront = job.frame ? V2{10, 56} : V2{20, 36};
            rig.handBack = job.frame ? V2{90, 52} : V2{80, 68};
            Paint(pen, Ellipse({50, 58}, 44, 12), Lined(WithAlpha(ink::White, 0.8f), 1.2f));
            break;
        }
        case Texture::ReznorWhip: {  // drawn at twice the size: a half-size Reznor and a long whip
            // A design point p goes to 0.5 p + (25, 50), so the small figure takes the middle of
            // the lower half of the cell and still stands near its bottom.
            const Pen half = pen.Translated(25, 50).Scaled(0.5f, {0, 0});
            Rig small = rig;
            small.face = Face::Shout;
            const float a = -0.5f + 0.5f * job.frame;
            // The tip travels on a flat ellipse left of the figure. Frames 0, 1 and 2 put it at
            // about (8, 85), (2, 74) and (8, 63), a lash from low to high.
            const V2 tip{50 + std::cos(Pi + a) * 48, 74 + std::sin(Pi + a) * 22};
            small.handFront = {20, 56};
            DrawReznorFigure(half, small, job.frame * 1.1f);
            // The whip is painted at full size and starts at (35, 78), which is where the
            // half-size pen puts the hand: 0.5 * 20 + 25 and 0.5 * 56 + 50. Move the hand and this
            // point has to move with it.
            Tentacle(pen, {35, 78}, tip, job.frame * 2.0f, Goo);
            Paint(pen, Star(tip, 5, 5, 2.2f), Filled(Hex(0xfff27a), 0.7f));
            return;
        }
        case Texture::ReznorAttack6: {  // spider web, drawn at twice the size
            for (int i = 0; i < 8; ++i) {
                const float a = i * Pi / 4;
                Paint(pen, Capsule({50, 50}, {50 + std::cos(a) * 48, 50 + std::sin(a) * 48}, 0.6f), Flat(Hex(0xf2f2ff)));
            }
            for (int ring = 1; ring <= 4; ++ring) {
                std::vector<V2> pts;
                // Nine points for eight corners: the last repeats the first, because Stroke leaves
                // a polyline open. The corners use the angles of the spokes, and the outermost
                // ring at 4 * 11.5 = 46 stays just inside their length of 48.
                for (int i = 0; i <= 8; ++i) {
                    const float a = i * Pi / 4, rr = ring * 11.5f;
                    pts.push_back({50 + std::cos(a) * rr, 50 + std::sin(a) * rr});
                }
                Paint(pen, Stroke(pts, 0.6f), Flat(Hex(0xf2f2ff)));
            }
            Rig small = rig;
            small.face = Face::Determined;
            small.handFront = {24, 30};
            small.handBack = {76, 30};
            DrawReznorFigure(pen.Translated(25, 25).Scaled(0.5f, {0, 0}), small, 0.5f);
            return;
        }
        case Texture::ReznorGroundBeam: return DrawGroundBeam(job);
        case Texture::ReznorPaper:
        case Texture::ReznorRock:
        case Texture::ReznorScissor: return DrawRockPaperScissors(pen, job.slot);
        default: break;
    }
    DrawReznorFigure(pen, rig, wobble);
}

}  // namespace

// Fills in the cell size and the painter for a character slot and returns false for any other, in
// which case the size has already been overwritten but `draw` has not. The ranges rely on the
// order of the Texture enumerators: a new slot has to go between the first and last of its
// character, or it is not found here.
bool CharacterArt(Texture slot, SlotArt* art) {
    art->cellW = art->cellH = 256;
    if (InRange(slot, Texture::SamsonStill, Texture::SamsonPunchProjectile)) {
        // The projectile is the last slot of Samson's range and gets a smaller cell. The drawing
        // code needs no change for that, since it works in design units.
        if (slot == Texture::SamsonPunchProjectile) art->cellW = art->cellH = 128;
        art->draw = DrawSamsonSlot;
    } else if (InRange(slot, Texture::StyxStill, Texture::StyxRide)) {
        art->draw = DrawStyxSlot;
    } else if (InRange(slot, Texture::ChromeoStill, Texture::ChromeoBullet)) {
        if (slot == Texture::ChromeoBullet) art->cellW = art->cellH = 128;
        art->draw = DrawChromeoSlot;
    } else if (InRange(slot, Texture::ReznorStill, Texture::ReznorScissor)) {
        art->draw = DrawReznorSlot;
    } else {
        return false;
    }
    return true;
}
