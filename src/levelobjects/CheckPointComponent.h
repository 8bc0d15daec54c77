#pragma once
// The CheckPoint component: a checkpoint's state machine header, its place
// along the level and the camera-path time it resumes at, and the touch by
// which a player makes it the respawn point. Its states live in
// levelobjects/CheckPoint. Uses base, objects, ai, audio, persistence and render.

#include <istream>
#include <ostream>

#include "Enums.h"
#include "objects/StateMachine.h"
#include "objects/Component.h"

struct GameObject;

struct CheckPointData {
    EnemyStateHeader header;     // CheckPointState machine; timer = seconds in the state
    int order = 0;               // place along the level
    double pathTime = 0.0;       // keyframe time a camera path resumes at from here
    Texture savedTexture = Texture::BoundingBoxRectangle;  // the own texture while Unavailable
    double blinkTimer = 0.0;     // since the flag last switched frame
    double flagStartOffset = -1.0;
    int flagOverlay = 0;         // instance of the flag's OverlayTexture, 0 while none
};

// A player touches the checkpoint: a checkpoint not yet reached becomes the
// respawn point and every checkpoint before it becomes unavailable.
void TouchCheckPoint(CheckPointData& checkpoint, GameObject* object);
void TouchCheckPointObject(GameObject* object);
// The CheckPointState the touch rules see (a pending Unavailable counts), or -1.
int CheckPointStateOf(GameObject* object);

// Entries for the level progress and the keyframe call tables.
int CheckPointOrderOf(const void* checkpointData);
void SetCheckPointState(void* checkpointData, CheckPointState state);
bool CheckPointPathTime(GameObject* checkpoint, double* seconds);

bool ConstructCheckPoint(ComponentRecord& record);
void DestroyCheckPoint(ComponentRecord& record);
void CopyCheckPoint(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
void ReadCheckPoint(ComponentRecord& record, std::istream& in);
void WriteCheckPoint(std::ostream& out, const CheckPointData& data);
