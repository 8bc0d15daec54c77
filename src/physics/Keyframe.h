#pragma once
// Following a keyframed timeline: easing curves, the per-frame interpolation
// of a follower between the keyframe it left and the one it approaches, and
// the exchange of components when a new keyframe becomes current.
// Uses: base, objects, physics.

#include "Enums.h"

struct GameObject;
struct KeyframedMovementData;

enum class EaseFamily { Linear, Sine, Quad, Expo, Circ, Cube, Qrt, Qnt };
enum class EaseShape { In, Out, InOut };

// Value at time t of a change c from b over duration d.
double Ease(EaseFamily family, EaseShape shape, double t, double d, double b, double c);

// The x and y curves of a movement type; false for None and unknown types.
struct CurvePair {
    EaseFamily family;
    EaseShape x;
    EaseShape y;
};
bool CurvesOf(KeyframeMovementType type, CurvePair* curves);

// One frame of the follower along its host's timeline.
void UpdateFollower(GameObject* follower, KeyframedMovementData& movement);

// Takes over the keyframe's components: the follower keeps its keyframe
// components and the emitters the keyframe also has; everything else is
// replaced by copies of the keyframe's components.
void ApplyKeyframeComponents(GameObject* follower, GameObject* keyframe);

// Puts the follower on the keyframe its host's clock has reached.
void SyncFollower(GameObject* follower);
// SyncFollower for every live follower (after a level load).
void SyncAllFollowers();

// For the main camera's node: when it follows a live host, sets the host's
// clock to the checkpoint's path time (0.01 s without one), syncs the node
// and returns true.
bool PlaceNodeOnPath(GameObject* node, GameObject* checkpoint);
