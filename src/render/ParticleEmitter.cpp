/*
 * Runs emitters, each a fixed set of particle slots that are reused as particles die and spawn. An
 * object's pass reaches an emitter through EmitterPassHandler, or later through DrawFrontEmitter
 * when it lies in front, and both lead to UpdateAndDrawEmitter. That runs each live particle's
 * components, draws it, ages it, and last spawns into free slots. Particles carry their own sorted
 * component list, which may hold further emitters that run the same way. Plain particles are
 * queued and merged into shared draws, so the queue has to be flushed before anything else touches
 * GL state.
 */
#include "render/ParticleEmitter.h"

#include <algorithm>

#include "physics/CollisionBoxComponent.h"
#include "render/ColorChangerComponent.h"
#include "render/EffectDraw.h"
#include "base/ErrorLog.h"
#include "physics/KeyFrameComponent.h"
#include "base/LevelText.h"
#include "objects/Object.h"
#include "objects/ObjectHooks.h"
#include "render/ParticleEmitterTemplates.h"
#include "physics/PhysicsComponent.h"
#include "render/ShaderEffects.h"
#include "base/FrameClock.h"

namespace {

constexpr const char* EmitterModule = "src\\ParticleEmitterTemplates";

// The aspect ratio comes second because it must reach the program that was just selected.
void GpuSelectDefaultProgram(Layer layer) {
    SelectProgramForLayer(GLSL_ShaderType::Normal, GLSL_ShaderType::HUD, layer);
    SetAspectRatioUniform();
}

void GpuDrawParticleQuad(Particle& particle) {
    DrawQuadUnculled(particle.TextureSlot, &particle.Color, particle.VertexData, particle.VertexBuffer,
                     particle.IndexBuffer);
}

constexpr ParticleGpuCallTable DefaultGpuCalls = {GpuSelectDefaultProgram, GpuDrawParticleQuad};

// Merged draws bypass drawParticleQuad, so merging is allowed only while that entry is the
// default; a replacement is then still called once for each particle drawn.
bool MergesDraws() { return ParticleBatching && ParticleGpuCalls().drawParticleQuad == GpuDrawParticleQuad; }

// Kinds whose particle update issues no GL call. Any other kind (shader
// effects, backdrop shadows, nested emitters) may draw or change GL state,
// so the particles queued before it are drawn first.
bool LeavesGlAlone(ComponentType kind) {
    switch (kind) {
        case ComponentType::Force:
        case ComponentType::CollisionTracker:
        case ComponentType::Physics:
        case ComponentType::ColorChanger:
        case ComponentType::Sound: return true;
        // A kind added later lands here, which costs an extra flush but keeps the drawing order
        // right.
        default: return false;
    }
}

bool ComponentsLeaveGlAlone(const Particle& particle) {
    for (const ComponentRecord& record : particle.Components)
        if (!LeavesGlAlone(record.type)) return false;
    return true;
}

// Expects Slots to be empty: buffers are made for every slot, so the names held by slots already
// there would be overwritten and lost. Callers run DestroySlots first or start from a new emitter.
void CreateSlots(ParticleEmitterData& emitter, std::uint32_t count) {
    if (count > MaxParticleSlots) {
        ReportError("Particle emitter capacity is too large; its slots are capped.", EmitterModule, 300);
        count = MaxParticleSlots;
    }
    emitter.Slots.resize(count);
    for (Particle& slot : emitter.Slots)
        ObjectCalls().createQuadBuffers(&slot.VertexBuffer, &slot.IndexBuffer, slot.VertexData);
}

// Clearing the vector alone would free neither the component data nor the quad buffers, so each
// slot gives them up first. The batch buffers go too.
void DestroySlots(ParticleEmitterData& emitter) {
    for (Particle& slot : emitter.Slots) {
        ClearParticleComponents(slot);
        ObjectCalls().deleteQuadBuffers(slot.VertexBuffer, slot.IndexBuffer);
    }
    emitter.Slots.clear();
    DeleteParticleBatchBuffers(emitter.Batch);
}

// A copy takes every field of the particle but its buffers, which the
// target slot created for itself, and deep-copies its components.
void CopyParticle(Particle& target, const Particle& source, int contextA, int contextB) {
    const std::uint32_t vertexBuffer = target.VertexBuffer;
    const std::uint32_t indexBuffer = target.IndexBuffer;
    ClearParticleComponents(target);
    target.Alive = source.Alive;
    target.Age = source.Age;
    target.Position = source.Position;
    target.Scale = source.Scale;
    target.Rotation = source.Rotation;
    std::copy(std::begin(source.VertexData), std::end(source.VertexData), std::begin(target.VertexData));
    target.TextureSlot = source.TextureSlot;
    target.Color = source.Color;
    target.AnimationFrame = source.AnimationFrame;
    target.ObjectTransform = source.ObjectTransform;
    for (const ComponentRecord& from : source.Components) {
        // The source list is already sorted, so adding in its order gives the copies the same
        // instance numbers. The pointer is used at once because the next insertion may move the
        // records.
        ComponentRecord* to = AddParticleComponent(target, from.type);
        if (to != nullptr) CopyComponent(*to, from, contextA, contextB);
    }
    target.VertexBuffer = vertexBuffer;
    target.IndexBuffer = indexBuffer;
}

ParticleSource SourceOf(const GameObject& object) { return {object.Position, object.Rotation, object.Scale}; }
ParticleSource SourceOf(const Particle& particle) { return {particle.Position, particle.Rotation, particle.Scale}; }

// Keeps instance numbers of one kind gapless: with 1, 2 and 3 present, removing 2 turns 3 into 2.
// After the erase, `record` no longer refers to the removed component, so callers must not touch
// it. The true result tells RunParticleComponents that the next record has moved into this index.
bool RemoveParticleComponent(Particle& particle, ComponentRecord& record) {
    auto& records = particle.Components;
    const auto index = &record - records.data();
    const ComponentType kind = record.type;
    for (auto later = records.begin() + index + 1; later != records.end() && later->type == kind; ++later)
        --later->instance;
    DestroyComponent(records[index]);
    records.erase(records.begin() + index);
    return true;
}

// A nested emitter on a particle: born from the particle, drawn with it.
bool UpdateNestedEmitter(ComponentRecord& record, ParticlePassContext& context) {
    ParticleEmitterData& emitter = *static_cast<ParticleEmitterData*>(record.data);
    // Both counts must be zero: Capacity 0 alone can mean that the last particles are still alive.
    if (emitter.RemoveWhenDone && emitter.LiveCount == 0 && emitter.Capacity == 0)
        return RemoveParticleComponent(*context.particle, record);
    // InFront is not consulted here; a nested emitter is drawn while its host's components run,
    // before the host's own quad.
    UpdateAndDrawEmitter(emitter, SourceOf(*context.particle), context.layer);
    return false;
}

}  // namespace

// The table is built on first use, so it is ready even for a caller that runs during static
// initialisation. A null updateSound means that particle sounds are left alone.
ParticleCallTable& ParticleCalls() {
    static ParticleCallTable table{nullptr};
    return table;
}
bool ParticleBatching = true;
ParticleGpuCallTable& ParticleGpuCalls() {
    static ParticleGpuCallTable table = DefaultGpuCalls;
    return table;
}
void ResetParticleGpuCalls() { ParticleGpuCalls() = DefaultGpuCalls; }

// Particle component list ---------------------------------------------------

ComponentRecord* AddParticleComponent(Particle& particle, ComponentType kind) {
    // The list stays sorted by kind, which lets RunParticleComponents stop early and keeps equal
    // kinds side by side. A new record goes behind its equals and is numbered by counting them, so
    // a third Force gets instance 3. The returned pointer holds only until the list next changes.
    auto& records = particle.Components;
    auto end = std::upper_bound(records.begin(), records.end(), kind,
                                [](ComponentType k, const ComponentRecord& r) { return k < r.type; });
    int instance = 1;
    for (auto it = end; it != records.begin() && (it - 1)->type == kind; --it) ++instance;
    auto it = records.insert(end, ComponentRecord{kind, instance, nullptr});
    if (!ConstructComponent(*it, kind)) {
        records.erase(it);
        return nullptr;
    }
    return &*it;
}

void ClearParticleComponents(Particle& particle) {
    for (ComponentRecord& record : particle.Components) DestroyComponent(record);
    particle.Components.clear();
}

// Instances count from 1. Null means either that there is no such component or that its record has
// no data.
void* GetParticleComponent(Particle& particle, ComponentType kind, int instance) {
    for (ComponentRecord& record : particle.Components)
        if (record.type == kind && record.instance == instance) return record.data;
    return nullptr;
}

// Component operations --------------------------------------------------------

bool ConstructParticleEmitter(ComponentRecord& record) {
    // A new emitter has no slots yet; they are made once its capacity is known, by reading,
    // copying or CreateParticleEmitter.
    record.data = new ParticleEmitterData();
    return true;
}

void DestroyParticleEmitter(ComponentRecord& record) {
    ParticleEmitterData* emitter = static_cast<ParticleEmitterData*>(record.data);
    DestroySlots(*emitter);
    delete emitter;
    record.data = nullptr;
}

void CopyParticleEmitter(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB) {
    if (target.data == nullptr || source.data == nullptr) return;
    ParticleEmitterData& to = *static_cast<ParticleEmitterData*>(target.data);
    const ParticleEmitterData& from = *static_cast<const ParticleEmitterData*>(source.data);
    DestroySlots(to);
    to.Type = from.Type;
    to.OffsetX = from.OffsetX;
    to.OffsetY = from.OffsetY;
    to.Capacity = from.Capacity;
    to.SpawnInterval = from.SpawnInterval;
    to.Lifetime = from.Lifetime;
    to.Burst = from.Burst;
    to.Timer = from.Timer;
    to.InFront = from.InFront;
    to.FlagA = from.FlagA;
    to.FlagB = from.FlagB;
    to.Looping = from.Looping;
    to.RemoveWhenDone = from.RemoveWhenDone;
    to.LiveCount = from.LiveCount;
    // Sized by the source's slots, not its Capacity, which counts down in a non-looping emitter:
    // after a burst of 10 from Capacity 10 it is 0 while all ten slots hold live particles.
    CreateSlots(to, static_cast<std::uint32_t>(from.Slots.size()));
    for (std::size_t i = 0; i < from.Slots.size(); ++i) CopyParticle(to.Slots[i], from.Slots[i], contextA, contextB);
}

void ReadParticleEmitter(ComponentRecord& record, std::istream& in) {
    ParticleEmitterData& e = *static_cast<ParticleEmitterData*>(record.data);
    ReadEnum(in, "ParticleType", e.Type);
    ReadValue(in, e.OffsetX);
    ReadValue(in, e.OffsetY);
    ReadValue(in, e.Capacity);
    ReadValue(in, e.SpawnInterval);
    ReadValue(in, e.Lifetime);
    ReadValue(in, e.Burst);
    ReadValue(in, e.Timer);
    ReadValue(in, e.InFront);
    ReadValue(in, e.FlagA);
    ReadValue(in, e.FlagB);
    ReadValue(in, e.Looping);
    ReadValue(in, e.RemoveWhenDone);
    // Reading starts the emitter afresh: old particles go, and the live count must drop with them.
    DestroySlots(e);
    e.LiveCount = 0;
    // After a failed read the capacity cannot be relied on, so the emitter is left without slots
    // and can spawn nothing.
    if (!in.fail()) CreateSlots(e, e.Capacity);
}

// The order must match ReadParticleEmitter. Live particles and their count are not written, and
// Capacity goes out as it stands, already lowered by what a non-looping emitter has spawned.
void WriteParticleEmitter(std::ostream& out, const ParticleEmitterData& e) {
    WriteSpelling(out, ParticleTypeEnumMacroRecord, e.Type);
    WriteDouble(out, e.OffsetX);
    WriteDouble(out, e.OffsetY);
    WriteUnsigned(out, e.Capacity);
    WriteDouble(out, e.SpawnInterval);
    WriteDouble(out, e.Lifetime);
    WriteInt(out, e.Burst);
    WriteDouble(out, e.Timer);
    for (bool flag : {e.InFront, e.FlagA, e.FlagB, e.Looping, e.RemoveWhenDone}) WriteBool(out, flag);
}

ParticleEmitterData* CreateParticleEmitter(GameObject* object, ParticleType type, std::uint32_t capacity,
                                           float lifetime, std::int32_t burst, Vec2d offset, float spawnInterval) {
    ComponentRecord* record = AddComponent(object, ComponentType::ParticleEmitter);
    if (record == nullptr) return nullptr;
    ParticleEmitterData& e = *static_cast<ParticleEmitterData*>(record->data);
    e.Type = type;
    e.Capacity = capacity;
    e.Lifetime = lifetime;
    e.Burst = burst;
    e.OffsetX = offset.x;
    e.OffsetY = offset.y;
    e.SpawnInterval = spawnInterval;
    CreateSlots(e, capacity);
    // The data is allocated apart from its record, so this pointer does not depend on where the
    // record lies. It ends when the component is destroyed.
    return &e;
}

// Turns the emitter into a set of `count` particles that the caller places: Capacity 0 stops
// spawning, the huge Lifetime stops expiry, and RemoveWhenDone must be off or an empty set would
// be removed by the pass.
void HoldParticles(ParticleEmitterData& emitter, std::uint32_t count) {
    emitter.Capacity = 0;
    emitter.Looping = false;
    emitter.RemoveWhenDone = false;
    emitter.Burst = 0;
    emitter.Lifetime = 1e30;
    if (emitter.Slots.size() < count) {
        DestroySlots(emitter);
        // At least 16 slots are made so that small changes of count need no new buffers: asking
        // for 5 makes 16, and a later 12 reuses them.
        CreateSlots(emitter, std::max<std::uint32_t>(count, 16));
    }
    count = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(emitter.Slots.size()));
    for (std::uint32_t i = 0; i < emitter.Slots.size(); ++i) {
        Particle& p = emitter.Slots[i];
        p.Alive = i < count;
        p.Age = 0.0f;
        if (!p.Components.empty()) ClearParticleComponents(p);
    }
    emitter.LiveCount = static_cast<std::int32_t>(count);
}

// Lets live particles finish: Capacity 0 blocks new ones, and the pass removes the emitter once
// LiveCount reaches 0.
void StopParticleEmitters(GameObject* object) {
    for (ComponentRecord& record : object->Components) {
        if (record.type != ComponentType::ParticleEmitter || record.data == nullptr) continue;
        ParticleEmitterData& e = *static_cast<ParticleEmitterData*>(record.data);
        e.Capacity = 0;
        e.Looping = false;
        e.RemoveWhenDone = true;
    }
}

// Updating and drawing --------------------------------------------------------

bool EmitterPassHandler(ComponentRecord& record, ComponentPassContext& context) {
    GameObject* object = context.object;
    ParticleEmitterData& emitter = *static_cast<ParticleEmitterData*>(record.data);
    context.emitterCount += 1;
    // Checked before the InFront and mode tests, so a finished emitter is removed in any mode and
    // whether or not its object is on screen.
    if (emitter.RemoveWhenDone && emitter.LiveCount == 0 && emitter.Capacity == 0) {
        RemoveComponent(object, ComponentType::ParticleEmitter, record.instance);
        return true;
    }
    if (emitter.InFront) {
        // Only the flag is raised; the emitter must wait until the object's quad is drawn, when
        // DrawFrontEmitter runs it.
        context.emittersInFront = true;
        return false;
    }
    // Behind an off-screen object the emitter neither ages nor spawns.
    if (context.mode == 1 && IsOnScreen(object)) UpdateAndDrawEmitter(emitter, SourceOf(*object), object->Layer);
    return false;
}

// Advances the emitter by one frame and draws it in the same pass, so calling it twice in a frame
// would age its particles twice. Slot order is drawing order.
void UpdateAndDrawEmitter(ParticleEmitterData& emitter, const ParticleSource& source, Layer layer) {
    const float dt = FrameDelta;
    emitter.Timer += dt;

    const bool merge = MergesDraws();
    for (Particle& particle : emitter.Slots) {
        if (!particle.Alive) continue;
        if (merge && !ComponentsLeaveGlAlone(particle)) FlushParticleQuads();
        const bool defaultProgram = RunParticleComponents(particle, layer);
        if (merge && defaultProgram) {
            PlaceParticleQuad(particle);
            QueueParticleQuad(emitter.Batch, particle);
        } else {
            // Quads still queued come earlier in slot order, so they must be drawn before this
            // one.
            if (merge) FlushParticleQuads();
            DrawParticle(particle);
        }
        particle.Age += dt;
        // With Lifetime 1 and steps of 0.25, a particle starting at age 0 reaches exactly 1 after
        // four frames and survives; the fifth draw brings it to 1.25 and frees the slot.
        if (particle.Age > emitter.Lifetime) {  // drawn in the frame in which it expires
            particle.Alive = false;
            emitter.LiveCount -= 1;
        }
    }
    if (merge) FlushParticleQuads();

    // Signed 64-bit copies keep the subtraction below from wrapping when more particles are alive
    // than Capacity now allows.
    const long long live = emitter.LiveCount;
    const long long capacity = emitter.Capacity;
    // A burst waits until it fits whole: with Capacity 10, 8 alive and Burst 3, nothing spawns.
    // The timer runs on meanwhile, so the burst comes as soon as there is room.
    if (live < capacity && emitter.Timer >= emitter.SpawnInterval && capacity - live >= emitter.Burst) {
        // Resetting to zero drops any overshoot and allows one burst a frame at most: an interval
        // of 0.1 with frames of 0.25 gives one burst per frame, not two.
        emitter.Timer = 0.0;
        std::size_t next = 0;  // each burst searches on from the slot found last
        for (int i = 0; i < emitter.Burst; ++i) {
            while (next < emitter.Slots.size() && emitter.Slots[next].Alive) ++next;
            // Capacity can exceed the number of slots when CreateSlots capped them. Leaving before
            // the counters change keeps LiveCount equal to the slots really filled.
            if (next == emitter.Slots.size()) break;
            // A non-looping emitter spends Capacity as it spawns while LiveCount rises: from 10
            // with bursts of 1, it pauses at 5 left and 5 alive until one dies.
            if (!emitter.Looping) emitter.Capacity -= 1;
            emitter.LiveCount += 1;
            SpawnParticle(emitter.Slots[next], emitter, source);  // first drawn next frame
        }
    }
}

void DrawFrontEmitter(GameObject* object, int instance) {
    auto* emitter = GetComponentData<ParticleEmitterData>(object, ComponentType::ParticleEmitter, instance);
    // Behind emitters were already run by EmitterPassHandler, so InFront is tested again to keep
    // them from advancing twice.
    if (emitter != nullptr && emitter->InFront) UpdateAndDrawEmitter(*emitter, SourceOf(*object), object->Layer);
}

bool RunParticleComponents(Particle& particle, Layer layer) {
    ParticlePassContext context;
    context.particle = &particle;
    context.layer = layer;
    std::size_t i = 0;
    // The sorted list allows a stop at the first kind beyond the updating ones. The index moves on
    // only when the record stayed, since a removal shifts the next one into its place.
    while (i < particle.Components.size() && particle.Components[i].type <= ComponentType::ComponentsWithUpdatesEnd) {
        if (!UpdateParticleComponent(particle.Components[i], context)) ++i;
    }
    // The default program is chosen after all components, because a nested emitter may have
    // selected another one meanwhile.
    if (context.useDefaultProgram) ParticleGpuCalls().selectDefaultProgram(layer);
    return context.useDefaultProgram;
}

// Returns true only when the record was removed from the particle's list; the caller must then
// neither use it nor step past its index.
bool UpdateParticleComponent(ComponentRecord& record, ParticlePassContext& context) {
    context.component = &record;
    Particle& particle = *context.particle;
    const float dt = FrameDelta;
    // Kinds that keep data do nothing without it (a record that could not be built).
    const bool hasData = record.data != nullptr;
    switch (record.type) {
        case ComponentType::Force:
            if (!hasData) return false;
            // Forces accelerate the particle's first Physics; without one they do nothing.
            ApplyForce(*static_cast<ForceData*>(record.data),
                       static_cast<PhysicsData*>(GetParticleComponent(particle, ComponentType::Physics)), dt);
            return false;
        case ComponentType::CollisionTracker: {
            if (!hasData) return false;
            CollisionTrackerData& tracker = *static_cast<CollisionTrackerData*>(record.data);
            // No contact test happens here; the current contacts are only carried over as the
            // previous ones.
            tracker.PreviousContacts = tracker.Contacts;
            return false;
        }
        case ComponentType::Physics:
            if (!hasData) return false;
            StepParticlePhysics(*static_cast<PhysicsData*>(record.data), &particle.Position, &particle.Rotation,
                                &particle.Scale, dt);
            return false;
        case ComponentType::ParticleEmitter: return hasData && UpdateNestedEmitter(record, context);
        case ComponentType::ColorChanger:
            if (!hasData) return false;
            ApplyColorRates(*static_cast<ColorChangerData*>(record.data), particle.Color);
            return false;
        case ComponentType::Sound:
            if (ParticleCalls().updateSound != nullptr && ParticleCalls().updateSound(record))
                return RemoveParticleComponent(particle, record);
            return false;
        case ComponentType::TextureWrapEffect:
        case ComponentType::StaticEffect:
        case ComponentType::TextureWaveHorizontalEffect:
        case ComponentType::ColorTripEffect:
        case ComponentType::RadarDishEffect:
        case ComponentType::FullColorTripEffect:
        case ComponentType::BasicBackDropShadowEffect:
        case ComponentType::BlurredBackDropShadowEffect:
        case ComponentType::GaussianBlurEffect:
        case ComponentType::ReznorShaderEffect: return UpdateParticleShaderEffect(record, context);
        // Kinds that have no meaning on a particle report an error and stay in the list. The
        // report is keyed by kind because this code runs for each live particle on every frame.
        case ComponentType::FramesChanger:
            ReportErrorOnceFor(EnumValue(record.type), "Frames changers do not animate particles.", "src\\FramesChangerComponent", 74);
            return false;
        case ComponentType::OverlayTexture:
            ReportErrorOnceFor(EnumValue(record.type), "Overlay textures are not drawn on particles.", "src\\OverlayTextureComponent", 99);
            return false;
        case ComponentType::Player:
            ReportErrorOnceFor(EnumValue(record.type), "A particle effect should not have a player component.", "src\\PlayerComponent", 398);
            return false;
        case ComponentType::AI:
            ReportErrorOnceFor(EnumValue(record.type), "Particles shouldn't have enemy components!", "src\\AIComponent", 0);
            return false;
        case ComponentType::KeyframedHost:
            UpdateParticleKeyframedHost();
            return false;
        case ComponentType::KeyframedMovement:
            UpdateParticleKeyframedMovement();
            return false;
        case ComponentType::CollisionBox:
            UpdateParticleCollisionBox();
            return false;
        case ComponentType::Breakable:
            ReportErrorOnceFor(EnumValue(record.type), "Particles shouldn't have breakable components!", "src\\BreakableComponent", 0);
            return false;
        case ComponentType::Collectables:
            ReportErrorOnceFor(EnumValue(record.type), "Particles shouldn't have collectable components!", "src\\Collectables", 0);
            return false;
        case ComponentType::Spawner:
            ReportErrorOnceFor(EnumValue(record.type), "Particles shouldn't have spawner components!", "src\\SpawnerComponent", 0);
            return false;
        case ComponentType::None:
            ReportErrorOnceFor(EnumValue(record.type), "ComponentType 'None' should never point to something.", "src\\Component", 132);
            return false;
        default: ReportErrorOnceFor(EnumValue(record.type), "No information on how to update this component.", "src\\Component", 132); return false;
    }
}

// Must follow the particle's components, which may have moved, turned or scaled it. Asking for the
// frame grid also loads the texture if needed, and the grid is at least 1 by 1, so the cell can be
// worked out.
void PlaceParticleQuad(Particle& particle) {
    std::uint32_t columns = 1, rows = 1;
    FrameGridOfSlot(particle.TextureSlot, &columns, &rows);
    particle.ObjectTransform = ComposeTransform(particle.Position, particle.Rotation, particle.Scale);
    QuadVerticesForFrame(particle.ObjectTransform, columns, rows, particle.AnimationFrame, particle.VertexData);
}

// The unmerged path, taken when merging is off or the particle's components set aside the default
// program.
void DrawParticle(Particle& particle) {
    PlaceParticleQuad(particle);
    ParticleGpuCalls().drawParticleQuad(particle);
}

// A kept emitter takes the keyframe's settings but keeps its live particles.
void TakeEmitterSettings(const ComponentRecord& follower, const ComponentRecord& keyframe) {
    // Both records must have data, as nothing is checked here. Capacity, Timer, LiveCount and the
    // slots stay the follower's own, since they describe its running particles;
    // CopyParticleEmitter is the one that replaces those too.
    ParticleEmitterData& to = *static_cast<ParticleEmitterData*>(follower.data);
    const ParticleEmitterData& from = *static_cast<const ParticleEmitterData*>(keyframe.data);
    to.Type = from.Type;
    to.OffsetX = from.OffsetX;
    to.OffsetY = from.OffsetY;
    to.SpawnInterval = from.SpawnInterval;
    to.Lifetime = from.Lifetime;
    to.Burst = from.Burst;
    to.InFront = from.InFront;
    to.FlagA = from.FlagA;
    to.FlagB = from.FlagB;
    to.Looping = from.Looping;
    to.RemoveWhenDone = from.RemoveWhenDone;
}
