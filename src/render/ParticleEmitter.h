#pragma once
// Particle emitters (ComponentType ParticleEmitter). An emitter owns a fixed
// pool of particle slots, each with its own quad buffers. Every update it
// ages and draws the live particles, then spawns a burst when the interval
// has passed and enough slots are free. A particle runs its own small
// component list (forces, reduced physics, colour fading, sound, a shader
// effect, even a nested emitter) and is drawn without culling.
// Uses: base, objects, physics, render.

#include <cstdint>
#include <istream>
#include <ostream>
#include <vector>

#include "objects/Component.h"
#include "Enums.h"
#include "base/MathTypes.h"

struct Particle {
    bool Alive = false;
    float Age = 0.0f;  // seconds since birth
    Vec2d Position;
    Vec2d Scale;
    double Rotation = 0.0;
    QuadVertex VertexData[4] = {UnitQuad[0], UnitQuad[1], UnitQuad[2], UnitQuad[3]};
    std::uint32_t VertexBuffer = 0;  // owned by the slot
    std::uint32_t IndexBuffer = 0;
    Texture TextureSlot = Texture::DebugGround;
    Color4f Color{1.0f, 1.0f, 1.0f, 1.0f};
    std::uint32_t AnimationFrame = 0;
    Mat3d ObjectTransform;
    std::vector<ComponentRecord> Components;  // sorted by type, like an object's
};

// An emitter's buffers for its merged particle draws (see QueueParticleQuad).
struct ParticleBatchBuffers {
    std::uint32_t vertexBuffer = 0;  // the run's quads, given fresh storage per run
    std::uint32_t indexBuffer = 0;   // six indices per quad: two triangles in fan order
    std::uint32_t indexedQuads = 0;
};

struct ParticleEmitterData {
    ParticleType Type = ParticleType::None;
    double OffsetX = 0.0;  // spawn offset from the source's position
    double OffsetY = 0.0;
    // Number of slots; for a non-looping emitter also the particles still to emit.
    std::uint32_t Capacity = 0;
    double SpawnInterval = 0.0;   // seconds between bursts
    double Lifetime = 0.0;        // age at which a particle dies
    std::int32_t Burst = 0;       // particles per burst
    double Timer = 0.0;           // seconds since the last burst
    bool InFront = false;         // drawn after the object instead of before it
    bool FlagA = true;            // carried along; nothing reads it
    bool FlagB = false;           // carried along; nothing reads it
    bool Looping = true;          // false: every spawn uses up one unit of Capacity
    bool RemoveWhenDone = false;  // remove once no particle lives and no capacity is left
    std::int32_t LiveCount = 0;
    std::vector<Particle> Slots;
    ParticleBatchBuffers Batch;  // made on the first merged draw
};

// Where new particles are born: the owning object, or the particle that
// carries a nested emitter.
struct ParticleSource {
    Vec2d Position;
    double Rotation = 0.0;
    Vec2d Scale;
};

// Handed to every particle component handler.
struct ParticlePassContext {
    Particle* particle = nullptr;
    ComponentRecord* component = nullptr;
    bool useDefaultProgram = true;  // a shader effect that binds its own program clears it
    Layer layer = Layer::None;      // the emitter's layer decides the camera
};

// Slot pools hold at most this many particles; a larger capacity from a
// level file is reported and the pool is capped (no allocation of billions
// of slots from a damaged value).
constexpr std::uint32_t MaxParticleSlots = 65536;

// Adds an emitter after the object's existing ones: Timer 0, no particle
// alive, behind the object, looping, kept when done, with capacity slots.
ParticleEmitterData* CreateParticleEmitter(GameObject* object, ParticleType type, std::uint32_t capacity,
                                           float lifetime, std::int32_t burst, Vec2d offset, float spawnInterval);
// The emitter spawns nothing and shows exactly `count` live particles, the
// first slots, for the caller to place (a network receiver shows its host's
// particles); they never age out. Slots are made when too few exist.
void HoldParticles(ParticleEmitterData& emitter, std::uint32_t count);
// Every emitter of the object stops emitting; live particles finish their
// lives, then each emitter removes itself.
void StopParticleEmitters(GameObject* object);

bool ConstructParticleEmitter(ComponentRecord& record);
void DestroyParticleEmitter(ComponentRecord& record);
void CopyParticleEmitter(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
void ReadParticleEmitter(ComponentRecord& record, std::istream& in);
void WriteParticleEmitter(std::ostream& out, const ParticleEmitterData& data);
// The object pass handler; true when the emitter removed itself.
bool EmitterPassHandler(ComponentRecord& record, ComponentPassContext& context);

// Ages and draws the live particles, then spawns a burst when due.
void UpdateAndDrawEmitter(ParticleEmitterData& emitter, const ParticleSource& source, Layer layer);
// The frame pass's call for an emitter drawn in front of its object.
void DrawFrontEmitter(GameObject* object, int instance);

// Runs the particle's components and selects the program it is drawn with;
// true when that is the default program (no shader effect chose one).
bool RunParticleComponents(Particle& particle, Layer layer);
// True when the record was removed from the particle (a finished sound, a
// nested emitter that is done).
bool UpdateParticleComponent(ComponentRecord& record, ParticlePassContext& context);
// Builds the particle's transform and quad vertices (loading its texture),
// then draws it with the current program. No culling, no alpha test.
void DrawParticle(Particle& particle);
void PlaceParticleQuad(Particle& particle);

// The particle's component list, kept sorted and numbered like an object's.
ComponentRecord* AddParticleComponent(Particle& particle, ComponentType kind);
void ClearParticleComponents(Particle& particle);
void* GetParticleComponent(Particle& particle, ComponentType kind, int instance = 1);

// Calls into the sound module above: the Sound component's update for a
// sound carried by a particle, true when the sound has finished and the
// component is to be removed (null leaves particle sounds alone).
struct ParticleCallTable {
    bool (*updateSound)(ComponentRecord& record);
};
ParticleCallTable& ParticleCalls();

// True: consecutive particles of an emitter drawn with the default program
// and one texture go out as one draw. False: one draw per particle (the
// same picture, for comparison).
extern bool ParticleBatching;

// The GPU side of particles. Tests without a display replace these; while
// drawParticleQuad is replaced, every particle goes through it (no merging).
struct ParticleGpuCallTable {
    void (*selectDefaultProgram)(Layer layer);  // Normal with the layer's camera, or HUD
    void (*drawParticleQuad)(Particle& particle);
};
ParticleGpuCallTable& ParticleGpuCalls();
void ResetParticleGpuCalls();

// A path follower's emitter takes a keyframe emitter's settings but keeps
// its live particles.
void TakeEmitterSettings(const ComponentRecord& follower, const ComponentRecord& keyframe);
