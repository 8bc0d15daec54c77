#pragma once
// A posable cartoon figure shared by the playable characters and the
// humanoid enemies: a rig of joint positions (design units, facing left)
// built from a named pose, and helpers to draw bent limbs.

#include "Canvas.h"

enum class Face { Happy, Determined, Shout, Hurt, Surprised, Sleepy, Smug };

struct Rig {
    V2 hip{52, 64};
    V2 chest{50, 44};
    V2 head{47, 25};
    V2 handFront{38, 62}, handBack{62, 60};  // front = nearer the viewer
    V2 footFront{44, 94}, footBack{58, 94};
    float headTilt = 0;   // radians, clockwise
    float armBend = 1;    // +1 elbows bend backwards, -1 forwards
    float legBend = -1;   // +1 knees bend backwards, -1 forwards
    Face face = Face::Happy;
    float lookX = -0.4f, lookY = 0;  // pupil direction
};

enum class PoseKind {
    Stand, Walk, Jump, Fall, Crouch, GroundPound, LookUp, Punch, Punch2, Punch3, Uppercut, Tackle,
    DiveKick, WallJump, WallClimb, Damage, Ride, Kick, CeilingGrab, Shoot, ShootUp, Tuck, Victory
};

Rig PoseRig(PoseKind kind, int frame, int frames);

// Middle joint of a two-segment limb of total length `length` from a to b;
// `bend` picks the side (+1 / -1) the joint goes to.
V2 LimbJoint(V2 a, V2 b, float length, float bend);

// A bent limb as two tapered segments.
Shape BentLimb(V2 root, V2 end, float length, float bend, float rootRadius, float endRadius);
