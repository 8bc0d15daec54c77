#pragma once
// Environment effects: trigger zones that push the players inside them (wind,
// bubbles, jet streams that also gather the other players), switch them
// between water and air gravity with the background and music that go with
// it (or, in an air pocket under the sea, the gravity alone), or win the level. Uses base, objects and physics; what it needs from
// the players, the sound and the front end goes through EnvironmentEffectCalls().

#include <istream>
#include <ostream>

#include "Enums.h"
#include "objects/Component.h"

struct GameObject;

struct EnvironmentEffectData {
    EnvironmentEffectType EffectType = EnvironmentEffectType::None;
    float Strength = 0.0f;  // acceleration, units/s²
    float MaxSpeed = 0.0f;  // units/s up to which the push adds velocity
};

// Gravity of a player in water and in air (units/s²).
constexpr double kAirGravityY = -100.0;
constexpr double kWaterGravityY = static_cast<double>(-66.666664f);  // two thirds, as stored

// Calls upward, each a harmless no-op (false) until its owner installs it.
struct EnvironmentEffectCallTable {
    // The object is a player that is neither knocked out nor dead.
    bool (*isPlayerUp)(GameObject* object);
    // Unless player is travelling itself, every other joined player free to
    // move (not riding, captured, dead or knocked out) starts travelling to it.
    void (*gatherPlayersAt)(GameObject* player);
    // Cross-fades the level's music to track.
    void (*switchMusic)(music track);
    void (*triggerStageClear)();
};
EnvironmentEffectCallTable& EnvironmentEffectCalls();
void ResetEnvironmentEffectCalls();

// One frame of effect on player, which overlaps effectObject.
void ApplyEffect(const EnvironmentEffectData& effect, GameObject* effectObject, GameObject* player);
// ApplyEffect with the object's first EnvironmentEffect; nothing without one.
void ApplyEnvironmentEffect(GameObject* effectObject, GameObject* player);
bool IsJetStream(const GameObject* object);
// Once a frame: carries on the backdrop cross-fade a water or air zone began,
// on frames when no player inside a zone stepped it (not while paused).
void ContinueBackgroundFade();
// A level's release drops its fade.
void ForgetBackgroundFade();

bool ConstructEnvironmentEffect(ComponentRecord& record);
void DestroyEnvironmentEffect(ComponentRecord& record);
void CopyEnvironmentEffect(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
void ReadEnvironmentEffect(ComponentRecord& record, std::istream& in);
void WriteEnvironmentEffect(std::ostream& out, const EnvironmentEffectData& data);
