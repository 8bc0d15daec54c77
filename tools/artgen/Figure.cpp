/*
 * Turns a named pose and an animation frame into joint positions, and turns pairs of joints into
 * drawable bent limbs. PoseRig starts from the default standing Rig and overwrites just the joints
 * a pose moves, so anything a case leaves out stays as in standing. Elbows and knees are not
 * stored in the rig: LimbJoint derives them from the two ends, the limb length and a bend sign,
 * and BentLimb builds its shape around that joint. Coordinates are design units with y growing
 * downwards, and the standing feet rest at y 94.
 */
#include "Figure.h"

#include <algorithm>
#include <cmath>

// Treats the limb as two equal halves, so the joint lies on the perpendicular through the middle
// of a-b. Length 50 with ends 30 apart gives sqrt(625 - 225) = 20 units of offset. A bend of 0
// would keep the joint on the straight line.
V2 LimbJoint(V2 a, V2 b, float length, float bend) {
    const V2 d = b - a;
    const float dist = std::sqrt(d.x * d.x + d.y * d.y);
    const V2 mid = (a + b) * 0.5f;
    // Coinciding ends have no direction and would divide by zero below. Ends at or beyond full
    // length leave no slack to bend, so the limb is drawn straight and simply stretches to reach.
    if (dist < 1e-3f || dist >= length) return mid;
    const float h = std::sqrt(std::max(0.0f, length * length * 0.25f - dist * dist * 0.25f));
    // For a limb pointing straight down this is (-1, 0), so bend +1 moves the joint left, the way
    // the figure faces, and -1 moves it right, behind the figure.
    const V2 perp{-d.y / dist, d.x / dist};
    return mid + perp * (h * bend);
}

Shape BentLimb(V2 root, V2 end, float length, float bend, float rootRadius, float endRadius) {
    const V2 joint = LimbJoint(root, end, length, bend);
    // Both tapers share this radius at the joint, so the outline has no step there.
    const float mid = (rootRadius + endRadius) * 0.5f;
    return Union({Taper(root, rootRadius, joint, mid), Taper(joint, mid, end, endRadius)});
}

Rig PoseRig(PoseKind kind, int frame, int frames) {
    Rig r;
    // Set before the switch and changed by no case, so these replace the Rig defaults of 1 and -1
    // in every pose. Used as the bend of a hanging limb, they put the elbow behind the figure and
    // the knee in front.
    r.armBend = -1;
    r.legBend = 1;
    switch (kind) {
        case PoseKind::Stand:
            break;
        case PoseKind::Walk: {
            // Keyed from the first frame: contact (legs spread, body low),
            // passing (feet together, the moving foot lifted high, body up),
            // the other contact, the other passing; arms swing against the legs.
            const float u = frames > 0 ? 2.0f * static_cast<float>(M_PI) * frame / frames : 0;
            const float spread = std::cos(u), lift = std::sin(u);
            // Clamping lift lets one foot rise per half cycle while the other stays at 94. At u =
            // 0 the feet are at x 36 and 68; a quarter cycle later both are at 52, with the front
            // one raised to y 81.
            r.footFront = {52 - 16 * spread, 94 - 13 * std::max(0.0f, lift)};
            r.footBack = {52 + 16 * spread, 94 - 13 * std::max(0.0f, -lift)};
            r.handFront = {46 + 15 * spread, 62 - 3 * std::fabs(spread)};
            r.handBack = {54 - 15 * spread, 60 - 3 * std::fabs(spread)};
            // Down at contact, up passing, both a little under standing
            // height (knees bent), so hair, ears and antennae never leave the cell.
            const float bob = -1.5f * std::fabs(lift) - 5.0f * std::fabs(spread);
            // Since bob is zero or negative, subtracting it lowers the body: by 5 at contact (hip
            // 64 to 69) and by 1.5 in passing (65.5). Hip, chest and head must shift together to
            // keep the torso's length, while the feet ignore bob so they stay on the ground.
            r.hip.y -= bob;
            r.chest = {47, 44 - bob};
            r.head = {44, 25 - bob};
            r.headTilt = -0.06f * std::fabs(spread);
            break;
        }
        case PoseKind::Jump:
            r.footFront = {42, 84};
            r.footBack = {62, 90};
            r.handFront = {32, 30};
            r.handBack = {68, 36};
            r.face = Face::Determined;
            r.lookY = -0.4f;
            break;
        case PoseKind::Fall:
            r.footFront = {38, 92};
            r.footBack = {64, 88};
            r.handFront = {28, 34};
            r.handBack = {72, 30};
            r.face = Face::Surprised;
            break;
        case PoseKind::Crouch:
            // The head drops 23 but the hip only 16, so the torso shortens as well as sinking over
            // feet that stay at 94.
            r.hip = {54, 80};
            r.chest = {48, 64};
            r.head = {42, 48};
            r.footFront = {40, 94};
            r.footBack = {62, 94};
            r.handFront = {36, 86};
            r.handBack = {60, 84};
            r.face = Face::Determined;
            break;
        case PoseKind::GroundPound:
            r.hip = {52, 54};
            r.chest = {50, 38};
            r.head = {48, 20};
            r.footFront = {42, 72};
            r.footBack = {60, 74};
            r.handFront = {44, 92};
            r.handBack = {56, 90};
            r.face = Face::Shout;
            r.lookY = 0.8f;
            break;
        case PoseKind::LookUp:
            // Clockwise tilt raises the face of a figure that looks left, and a negative lookY
            // turns the pupils up to match.
            r.headTilt = 0.45f;
            r.head = {48, 25};
            r.lookY = -0.9f;
            r.lookX = -0.2f;
            break;
        case PoseKind::Punch:
            r.chest = {45, 44};
            r.head = {41, 26};
            r.handFront = {12, 46};
            r.handBack = {62, 54};
            r.footFront = {38, 94};
            r.footBack = {66, 94};
            r.face = Face::Shout;
            break;
        case PoseKind::Punch2:
            r.chest = {45, 45};
            r.head = {41, 27};
            // The back hand does the reaching here while the front one is drawn in, so this blow
            // alternates with Punch, where the front hand reaches x 12.
            r.handBack = {14, 48};
            r.handFront = {50, 56};
            r.footFront = {36, 94};
            r.footBack = {66, 94};
            r.face = Face::Determined;
            break;
        case PoseKind::Punch3:
            r.hip = {54, 64};
            r.chest = {42, 46};
            r.head = {36, 29};
            r.handFront = {8, 40};
            r.handBack = {70, 46};
            r.footFront = {32, 94};
            r.footBack = {70, 94};
            r.face = Face::Shout;
            break;
        case PoseKind::Uppercut:
            r.chest = {49, 40};
            r.head = {46, 22};
            r.handFront = {32, 6};
            r.handBack = {62, 56};
            r.footFront = {44, 94};
            r.footBack = {62, 88};
            r.face = Face::Shout;
            r.lookY = -0.6f;
            break;
        case PoseKind::Tackle:
            r.hip = {58, 62};
            r.chest = {42, 50};
            r.head = {30, 40};
            r.handFront = {24, 56};
            r.handBack = {66, 54};
            // Only the parity of frame matters, giving a two-frame scramble of the legs under a
            // fixed upper body.
            r.footFront = frame % 2 ? V2{36, 94} : V2{46, 88};
            r.footBack = frame % 2 ? V2{74, 90} : V2{68, 94};
            r.face = Face::Shout;
            break;
        case PoseKind::DiveKick:
            r.hip = {54, 58};
            r.chest = {60, 40};
            r.head = {58, 22};
            r.footFront = {20, 92};
            r.footBack = {62, 76};
            r.handFront = {44, 30};
            r.handBack = {76, 34};
            r.face = Face::Shout;
            r.lookY = 0.6f;
            break;
        case PoseKind::WallJump:
            r.chest = {52, 42};
            r.head = {50, 24};
            r.handFront = {30, 28};
            r.handBack = {72, 22};
            r.footFront = {40, 86};
            r.footBack = {70, 80};
            r.face = Face::Determined;
            break;
        case PoseKind::WallClimb:
            r.hip = {54, 66};
            r.chest = {48, 46};
            r.head = {42, 28};
            // Hand and foot of the same side go up together: even frames raise the front pair (y
            // 20 and 80), odd frames the back pair (18 and 80). The x values stay fixed, so the
            // limbs move along a vertical wall.
            r.handFront = {30, frame % 2 ? 30.0f : 20.0f};
            r.handBack = {34, frame % 2 ? 18.0f : 30.0f};
            r.footFront = {34, frame % 2 ? 90.0f : 80.0f};
            r.footBack = {38, frame % 2 ? 80.0f : 92.0f};
            r.face = Face::Determined;
            r.lookY = -0.5f;
            break;
        case PoseKind::Damage:
            r.chest = {55, 46};
            r.head = {59, 28};
            r.headTilt = -0.3f;
            r.handFront = {34, 36};
            r.handBack = {76, 40};
            r.footFront = {40, 92};
            r.footBack = {62, 94};
            r.face = Face::Hurt;
            break;
        case PoseKind::Ride:
            // Hip, chest and head all sit 12 lower than in standing, which keeps the torso's
            // proportions; both feet go forward of the hip for a seated look.
            r.hip = {54, 76};
            r.chest = {52, 56};
            r.head = {50, 37};
            r.footFront = {36, 90};
            r.footBack = {44, 92};
            r.handFront = {32, 40};
            r.handBack = {70, 44};
            r.face = Face::Smug;
            break;
        case PoseKind::Kick:
            r.chest = {58, 44};
            r.head = {58, 26};
            // Nearly level with the hip at (52, 64), so the leg reaches about 40 units straight
            // ahead while the back foot stays on the ground.
            r.footFront = {12, 62};
            r.footBack = {56, 94};
            r.handFront = {44, 36};
            r.handBack = {74, 50};
            r.face = Face::Shout;
            break;
        case PoseKind::CeilingGrab:
            r.hip = {52, 62};
            r.chest = {50, 42};
            r.head = {48, 26};
            r.handFront = {42, 2};
            r.handBack = {58, 2};
            r.footFront = {46, 92};
            r.footBack = {58, 88};
            r.face = Face::Determined;
            r.lookY = -0.7f;
            break;
        case PoseKind::Shoot:
            r.handFront = {18, 46};
            r.handBack = {58, 58};
            r.face = Face::Determined;
            break;
        case PoseKind::ShootUp:
            r.handFront = {40, 4};
            r.handBack = {58, 58};
            r.headTilt = 0.35f;
            r.lookY = -0.9f;
            r.face = Face::Determined;
            break;
        case PoseKind::Tuck:
            r.hip = {54, 62};
            r.chest = {48, 50};
            r.head = {42, 38};
            r.footFront = {40, 72};
            r.footBack = {58, 74};
            r.handFront = {36, 62};
            r.handBack = {54, 66};
            r.face = Face::Determined;
            break;
        case PoseKind::Victory:
            r.handFront = {34, 8};
            r.handBack = {70, 10};
            r.face = Face::Happy;
            break;
    }
    // The switch has no default, so a PoseKind added without a case comes out as the standing
    // pose.
    return r;
}
