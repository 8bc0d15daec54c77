#pragma once
// Keyframed movement: a KeyframedHost owns a timeline (and may tie a
// dialogue to it); every follower carries a KeyframedMovement naming its host
// and holding keyframes, each a full snapshot of the object with a time and an
// easing curve. The follower's update lives in Keyframe.h.
// Uses: base, objects, physics.

#include <istream>
#include <memory>
#include <ostream>
#include <vector>

#include "objects/Component.h"
#include "Enums.h"

struct GameObject;

struct KeyframeCondition {
    KeyframeConditionType Type = KeyframeConditionType::None;
    std::vector<float> Parameters;
};

struct KeyframedHostData {
    double StartTime = 0.0;  // where a loop restarts
    double EndTime = 1.0;
    double CurrentTime = 0.0;
    bool Paused = true;
    bool Loop = true;
    double Speed = 1.0;  // timeline seconds per second
    KeyframeCollisionType CollisionBehaviour = KeyframeCollisionType::None;  // stored, not consulted
    KeyframeCondition Condition1;  // stored, not consulted
    KeyframeCondition Condition2;  // stored, not consulted
    KeyframeCondition Condition3;  // DialogAttached: parameter 0 is the dialogue to keep in step
    // Added to every follower's interpolated transform each frame.
    double OffsetX = 0.0;
    double OffsetY = 0.0;
    double OffsetScaleX = 0.0;
    double OffsetScaleY = 0.0;
    double OffsetRotation = 0.0;
    std::vector<int> Followers;  // object identifiers
};

// A snapshot object outside the pools and the object table, owning its components.
struct SnapshotDeleter {
    void operator()(GameObject* snapshot) const;
};
using Snapshot = std::unique_ptr<GameObject, SnapshotDeleter>;
Snapshot MakeSnapshot();
Snapshot CopySnapshot(const GameObject& source);

struct Keyframe {
    KeyframeMovementType Type = KeyframeMovementType::None;
    double Time = 0.0;
    Snapshot Object;
};

struct KeyframedMovementData {
    unsigned CurrentKeyframe = 0;  // the keyframe being approached
    int Host = -1;
    int Self = -1;
    bool AnimateTexture = true;  // take the texture of the keyframe left behind
    bool AnimateFrame = true;
    bool AnimateColour = true;
    bool AnimatePosition = true;
    bool AnimateRotation = true;
    bool AnimateScale = true;
    std::vector<Keyframe> Keyframes;
};

bool ConstructKeyframedHost(ComponentRecord& record);
void DestroyKeyframedHost(ComponentRecord& record);  // hands the followers to a new host
void CopyKeyframedHost(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
bool UpdateKeyframedHost(ComponentRecord& record, ComponentPassContext& context);
void ReadKeyframedHost(ComponentRecord& record, std::istream& in);
void WriteKeyframedHost(std::ostream& out, const KeyframedHostData& data);

bool ConstructKeyframedMovement(ComponentRecord& record);
void DestroyKeyframedMovement(ComponentRecord& record);  // leaves its host's follower list
// contextA >= 0: the clone's own identifier (Self); contextB >= 0: the host the clone follows.
void CopyKeyframedMovement(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
bool UpdateKeyframedMovement(ComponentRecord& record, ComponentPassContext& context);
void ReadKeyframedMovement(ComponentRecord& record, std::istream& in);
void WriteKeyframedMovement(std::ostream& out, const KeyframedMovementData& data);

// Particles cannot carry either kind; their updates only report that.
void UpdateParticleKeyframedHost();
void UpdateParticleKeyframedMovement();

// The global dialogue sound and the checkpoint times the timelines need.
// Each defaults to doing nothing; the sound and checkpoint modules install theirs.
struct KeyframeCallTable {
    bool (*isPlayingDialogue)(int dialogue);  // the dialogue sound plays this dialogue
    bool (*isPlayingAnyDialogue)();
    void (*startDialogue)(int dialogue);
    void (*seekDialogue)(int milliseconds);       // and keep it playing
    void (*restartDialogueAt)(int milliseconds);  // after a loop
    void (*pauseDialogue)(int dialogue);          // started paused first if it never started
    // The path time stored in a checkpoint's CheckPoint component.
    bool (*checkpointPathTime)(GameObject* checkpoint, double* seconds);
    // A follower's particle emitter takes a keyframe emitter's settings but
    // keeps its live particles.
    void (*takeEmitterSettings)(const ComponentRecord& follower, const ComponentRecord& keyframe);
};
KeyframeCallTable& KeyframeCalls();
void ResetKeyframeCalls();
// Points the dialogue calls at the global dialogue sound.
