#include "objects/Component.h"

#include <algorithm>
#include <string>

#include "ai/AIComponent.h"
#include "objects/ArchTypeComponent.h"
#include "physics/CollisionBoxComponent.h"
#include "base/ErrorLog.h"
#include "base/GameFlags.h"
#include "ai/HealthComponent.h"
#include "physics/KeyFrameComponent.h"
#include "objects/Object.h"
#include "objects/ObjectHooks.h"
#include "render/ColorChangerComponent.h"
#include "render/FramesChangerComponent.h"
#include "render/OverlayTextureComponent.h"
#include "render/ParticleEmitter.h"
#include "render/ShaderEffects.h"
#include "physics/PhysicsComponent.h"
#include "players/PlayerComponent.h"
#include "players/Samson.h"
#include "audio/SoundComponent.h"

ComponentUpdateProbe ComponentUpdateProbeHook = nullptr;
GameObject* ComponentCopyTarget = nullptr;

namespace {

constexpr const char* ComponentModule = "src\\Component";
constexpr int MessageLine = 132;
constexpr const char* NoneMessage = "ComponentType 'None' should never point to something.";

// Kinds whose module has not been written yet behave as empty records: no
// data, no update, no fields. A kind's module replaces these calls in its
// own case lines with its Construct/Destroy/Copy/Update/Read functions;
// owner updates go through OwnerUpdate so the pass's own rules stay here.
bool ConstructNotBuilt(ComponentRecord&) { return true; }
void DestroyNotBuilt(ComponentRecord&) {}
void CopyNotBuilt(ComponentRecord&, const ComponentRecord&, int, int) {}
bool UpdateNotBuilt(ComponentRecord&, ComponentPassContext&) { return false; }
void ReadNotBuilt(ComponentRecord&, std::istream&) {}

// The force type stored in a Force record's data.
ForceType ForceTypeOfRecord(const ComponentRecord& record) { return ForceTypeOf(record); }

using OwnerUpdateFunction = bool (*)(ComponentRecord&, ComponentPassContext&);

bool OwnerUpdate(ComponentRecord& record, ComponentPassContext& context, OwnerUpdateFunction update) {
    bool result = false;
    if (ComponentUpdateProbeHook != nullptr && ComponentUpdateProbeHook(record, context, &result)) return result;
    return update(record, context);
}

// A one-shot sound leaves its object as soon as it has finished playing.
bool RemoveIfFinished(ComponentRecord& record, ComponentPassContext& context, bool finished) {
    if (!finished) return false;
    const int instance = record.instance;
    RemoveComponent(context.object, ComponentType::Sound, instance);
    return true;
}

using Records = std::vector<ComponentRecord>;

Records::iterator FirstOfKind(Records& records, ComponentType kind) {
    return std::lower_bound(records.begin(), records.end(), kind,
                            [](const ComponentRecord& r, ComponentType k) { return r.type < k; });
}

Records::iterator FindRecord(Records& records, ComponentType kind, int instance) {
    for (auto it = FirstOfKind(records, kind); it != records.end() && it->type == kind; ++it) {
        if (it->instance == instance) return it;
    }
    return records.end();
}

}  // namespace

ComponentRecord* AddComponent(GameObject* object, ComponentType kind) {
    Records& records = object->Components;
    const auto first = FirstOfKind(records, kind);
    auto end = first;
    while (end != records.end() && end->type == kind) ++end;
    const int instance = static_cast<int>(end - first) + 1;
    auto it = records.insert(end, ComponentRecord{kind, instance, nullptr});
    if (!ConstructComponent(*it, kind)) {
        // Markers and unknown kinds hold nothing and would only report again
        // in every pass; they are not kept.
        records.erase(it);
        return nullptr;
    }
    return &*it;
}

void* GetComponent(GameObject* object, ComponentType kind, int instance) {
    ComponentRecord* record = FindComponent(object, kind, instance);
    return record != nullptr ? record->data : nullptr;
}

ComponentRecord* FindComponent(GameObject* object, ComponentType kind, int instance) {
    Records& records = object->Components;
    if (kind == ComponentType::Shader_Effect_Start) {
        for (auto it = FirstOfKind(records, kind); it != records.end() && IsShaderEffectKind(it->type); ++it) {
            if (it->instance == instance) return &*it;
        }
        return nullptr;
    }
    auto it = FindRecord(records, kind, instance);
    return it != records.end() ? &*it : nullptr;
}

void* FindForce(GameObject* object, ForceType forceType) {
    Records& records = object->Components;
    for (auto it = FirstOfKind(records, ComponentType::Force); it != records.end() && it->type == ComponentType::Force;
         ++it) {
        if (it->data != nullptr && ForceTypeOfRecord(*it) == forceType) return it->data;
    }
    return nullptr;
}

bool RemoveComponent(GameObject* object, ComponentType kind, int instance) {
    Records& records = object->Components;
    auto it = FindRecord(records, kind, instance);
    if (it == records.end()) return false;
    for (auto later = it + 1; later != records.end() && later->type == kind; ++later) --later->instance;
    const auto index = it - records.begin();
    DestroyComponent(*it);
    records.erase(records.begin() + index);
    return true;
}

void CopyComponents(GameObject* target, GameObject* source, int contextA, int contextB) {
    if (target == source) return;
    DestroyAllComponents(target);
    GameObject* const outer = ComponentCopyTarget;
    ComponentCopyTarget = target;
    for (std::size_t i = 0; i < source->Components.size(); ++i) {
        const ComponentRecord from = source->Components[i];
        ComponentRecord* to = AddComponent(target, from.type);
        if (to != nullptr) CopyComponent(*to, from, contextA, contextB);
    }
    ComponentCopyTarget = outer;
}

bool ReadComponents(GameObject* object, std::istream& in) {
    // Every value in a level file is followed by one separator character.
    int count = 0;
    char separator;
    if (!(in >> count >> separator)) return false;
    for (int i = 0; i < count; ++i) {
        std::string word;
        if (!(in >> word >> separator)) return false;
        const int kind = EnumIndexOf("ComponentType", word.c_str());
        ComponentRecord* record = AddComponent(object, static_cast<ComponentType>(kind));
        // The fields of an unknown kind cannot be known, so nothing after it
        // can be read as components.
        if (record == nullptr) return false;
        ReadComponent(*record, in);
    }
    return true;
}

void DestroyAllComponents(GameObject* object) {
    for (std::size_t i = 0; i < object->Components.size(); ++i) DestroyComponent(object->Components[i]);
    object->Components.clear();
}

bool ConstructComponent(ComponentRecord& record, ComponentType kind) {
    record.type = kind;
    record.data = nullptr;
    switch (kind) {
        case ComponentType::None:
            ReportError(NoneMessage, ComponentModule, MessageLine);
            return true;
        case ComponentType::Player: return ConstructPlayer(record);
        case ComponentType::AI: return ConstructAI(record);
        case ComponentType::KeyframedHost: return ConstructKeyframedHost(record);
        case ComponentType::KeyframedMovement: return ConstructKeyframedMovement(record);
        case ComponentType::Force: return ConstructForce(record);
        case ComponentType::CollisionTracker: return ConstructCollisionTracker(record);
        case ComponentType::Physics: return ConstructPhysics(record);
        case ComponentType::CollisionBox: return ConstructCollisionBox(record);
        case ComponentType::Breakable: return ConstructNotBuilt(record);
        case ComponentType::Collectables: return ConstructNotBuilt(record);
        case ComponentType::Spawner: return ConstructNotBuilt(record);
        case ComponentType::ParticleEmitter: return ConstructParticleEmitter(record);
        case ComponentType::FramesChanger: return ConstructFramesChanger(record);
        case ComponentType::ColorChanger: return ConstructColorChanger(record);
        case ComponentType::Sound: return ConstructSound(record);
        case ComponentType::TextureWrapEffect: return ConstructShaderEffect(record);
        case ComponentType::StaticEffect: return ConstructShaderEffect(record);
        case ComponentType::TextureWaveHorizontalEffect: return ConstructShaderEffect(record);
        case ComponentType::ColorTripEffect: return ConstructShaderEffect(record);
        case ComponentType::RadarDishEffect: return ConstructShaderEffect(record);
        case ComponentType::FullColorTripEffect: return ConstructShaderEffect(record);
        case ComponentType::BasicBackDropShadowEffect: return ConstructShaderEffect(record);
        case ComponentType::BlurredBackDropShadowEffect: return ConstructShaderEffect(record);
        case ComponentType::GaussianBlurEffect: return ConstructShaderEffect(record);
        case ComponentType::ReznorShaderEffect: return ConstructShaderEffect(record);
        case ComponentType::OverlayTexture: return ConstructOverlayTexture(record);
        case ComponentType::ArchType: return ConstructArchType(record);
        case ComponentType::Material: return ConstructMaterial(record);
        case ComponentType::Health: return ConstructHealth(record);
        case ComponentType::InstantKill: return ConstructInstantKill(record);
        case ComponentType::EnvironmentEffect: return ConstructNotBuilt(record);
        case ComponentType::SleepyHead: return ConstructNotBuilt(record);
        case ComponentType::Stoopid: return ConstructNotBuilt(record);
        case ComponentType::IHeartShark: return ConstructNotBuilt(record);
        case ComponentType::Desperado: return ConstructNotBuilt(record);
        case ComponentType::FooFighter: return ConstructNotBuilt(record);
        case ComponentType::PsychoKiller: return ConstructNotBuilt(record);
        case ComponentType::SleepyHeadBullet: return ConstructNotBuilt(record);
        case ComponentType::Projectile: return ConstructNotBuilt(record);
        case ComponentType::Friendly_Bullet: return ConstructNotBuilt(record);
        case ComponentType::CheckPoint: return ConstructNotBuilt(record);
        case ComponentType::PumpButton: return ConstructNotBuilt(record);
        case ComponentType::PumpBalloon: return ConstructNotBuilt(record);
        case ComponentType::Samson: return ConstructSamson(record);
        case ComponentType::Styx: return ConstructNotBuilt(record);
        case ComponentType::Chromeo: return ConstructNotBuilt(record);
        case ComponentType::Reznor: return ConstructNotBuilt(record);
        case ComponentType::WorldmapPlayer: return ConstructNotBuilt(record);
        // Range markers, never components.
        case ComponentType::Shader_Effect_Start:
        case ComponentType::Shader_Effect_End:
        case ComponentType::ComponentsWithUpdatesEnd:
        default: break;
    }
    record.type = ComponentType::None;
    ReportError("Had not made a construction for this type of component.", ComponentModule, MessageLine);
    return false;
}

void DestroyComponent(ComponentRecord& record) {
    if (record.data == nullptr) return;
    switch (record.type) {
        case ComponentType::None:
            ReportError(NoneMessage, ComponentModule, MessageLine);
            return;
        case ComponentType::Player: DestroyPlayer(record); break;
        case ComponentType::AI: DestroyAI(record); break;
        case ComponentType::KeyframedHost: DestroyKeyframedHost(record); break;
        case ComponentType::KeyframedMovement: DestroyKeyframedMovement(record); break;
        case ComponentType::Force: DestroyForce(record); break;
        case ComponentType::CollisionTracker: DestroyCollisionTracker(record); break;
        case ComponentType::Physics: DestroyPhysics(record); break;
        case ComponentType::CollisionBox: DestroyCollisionBox(record); break;
        case ComponentType::Breakable: DestroyNotBuilt(record); break;
        case ComponentType::Collectables: DestroyNotBuilt(record); break;
        case ComponentType::Spawner: DestroyNotBuilt(record); break;
        case ComponentType::ParticleEmitter: DestroyParticleEmitter(record); break;
        case ComponentType::FramesChanger: DestroyFramesChanger(record); break;
        case ComponentType::ColorChanger: DestroyColorChanger(record); break;
        case ComponentType::Sound: DestroySound(record); break;
        case ComponentType::TextureWrapEffect: DestroyShaderEffect(record); break;
        case ComponentType::StaticEffect: DestroyShaderEffect(record); break;
        case ComponentType::TextureWaveHorizontalEffect: DestroyShaderEffect(record); break;
        case ComponentType::ColorTripEffect: DestroyShaderEffect(record); break;
        case ComponentType::RadarDishEffect: DestroyShaderEffect(record); break;
        case ComponentType::FullColorTripEffect: DestroyShaderEffect(record); break;
        case ComponentType::BasicBackDropShadowEffect: DestroyShaderEffect(record); break;
        case ComponentType::BlurredBackDropShadowEffect: DestroyShaderEffect(record); break;
        case ComponentType::GaussianBlurEffect: DestroyShaderEffect(record); break;
        case ComponentType::ReznorShaderEffect: DestroyShaderEffect(record); break;
        case ComponentType::OverlayTexture: DestroyOverlayTexture(record); break;
        case ComponentType::ArchType: DestroyArchType(record); break;
        case ComponentType::Material: DestroyMaterial(record); break;
        case ComponentType::Health: DestroyHealth(record); break;
        case ComponentType::InstantKill: DestroyNotBuilt(record); break;
        case ComponentType::EnvironmentEffect: DestroyNotBuilt(record); break;
        case ComponentType::SleepyHead: DestroyNotBuilt(record); break;
        case ComponentType::Stoopid: DestroyNotBuilt(record); break;
        case ComponentType::IHeartShark: DestroyNotBuilt(record); break;
        case ComponentType::Desperado: DestroyNotBuilt(record); break;
        case ComponentType::FooFighter: DestroyNotBuilt(record); break;
        case ComponentType::PsychoKiller: DestroyNotBuilt(record); break;
        case ComponentType::SleepyHeadBullet: DestroyNotBuilt(record); break;
        case ComponentType::Projectile: DestroyNotBuilt(record); break;
        case ComponentType::Friendly_Bullet: DestroyNotBuilt(record); break;
        case ComponentType::CheckPoint: DestroyNotBuilt(record); break;
        case ComponentType::PumpButton: DestroyNotBuilt(record); break;
        case ComponentType::PumpBalloon: DestroyNotBuilt(record); break;
        case ComponentType::Samson: DestroySamson(record); break;
        case ComponentType::Styx: DestroyNotBuilt(record); break;
        case ComponentType::Chromeo: DestroyNotBuilt(record); break;
        case ComponentType::Reznor: DestroyNotBuilt(record); break;
        case ComponentType::WorldmapPlayer: DestroyNotBuilt(record); break;
        // Range markers, never components.
        case ComponentType::Shader_Effect_Start:
        case ComponentType::Shader_Effect_End:
        case ComponentType::ComponentsWithUpdatesEnd:
        default:
            ReportError("Had not made a deconstruction for this type of component.", ComponentModule, MessageLine);
            return;
    }
    record.data = nullptr;
    record.type = ComponentType::None;
}

void CopyComponent(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB) {
    switch (source.type) {
        case ComponentType::None: ReportError(NoneMessage, ComponentModule, MessageLine); return;
        case ComponentType::Player: CopyPlayer(target, source, contextA, contextB); return;
        case ComponentType::AI: CopyAI(target, source, contextA, contextB); return;
        case ComponentType::KeyframedHost: CopyKeyframedHost(target, source, contextA, contextB); return;
        case ComponentType::KeyframedMovement: CopyKeyframedMovement(target, source, contextA, contextB); return;
        case ComponentType::Force: CopyForce(target, source, contextA, contextB); return;
        case ComponentType::CollisionTracker: return;  // the fresh defaults stay
        case ComponentType::Physics: CopyPhysics(target, source, contextA, contextB); return;
        case ComponentType::CollisionBox: CopyCollisionBox(target, source, contextA, contextB); return;
        case ComponentType::Breakable: CopyNotBuilt(target, source, contextA, contextB); return;
        case ComponentType::Collectables: CopyNotBuilt(target, source, contextA, contextB); return;
        case ComponentType::Spawner: CopyNotBuilt(target, source, contextA, contextB); return;
        case ComponentType::ParticleEmitter: CopyParticleEmitter(target, source, contextA, contextB); return;
        case ComponentType::FramesChanger: CopyFramesChanger(target, source, contextA, contextB); return;
        case ComponentType::ColorChanger: CopyColorChanger(target, source, contextA, contextB); return;
        case ComponentType::Sound: CopySound(target, source, contextA, contextB); return;
        case ComponentType::TextureWrapEffect: CopyShaderEffect(target, source, contextA, contextB); return;
        case ComponentType::StaticEffect: return;  // the fresh defaults stay
        case ComponentType::TextureWaveHorizontalEffect: CopyShaderEffect(target, source, contextA, contextB); return;
        case ComponentType::ColorTripEffect: CopyShaderEffect(target, source, contextA, contextB); return;
        case ComponentType::RadarDishEffect: CopyShaderEffect(target, source, contextA, contextB); return;
        case ComponentType::FullColorTripEffect: CopyShaderEffect(target, source, contextA, contextB); return;
        case ComponentType::BasicBackDropShadowEffect: CopyShaderEffect(target, source, contextA, contextB); return;
        case ComponentType::BlurredBackDropShadowEffect: CopyShaderEffect(target, source, contextA, contextB); return;
        case ComponentType::GaussianBlurEffect: CopyShaderEffect(target, source, contextA, contextB); return;
        case ComponentType::ReznorShaderEffect: return;  // the fresh defaults stay
        case ComponentType::OverlayTexture: CopyOverlayTexture(target, source, contextA, contextB); return;
        case ComponentType::ArchType: CopyArchType(target, source, contextA, contextB); return;
        case ComponentType::Material: CopyMaterial(target, source, contextA, contextB); return;
        case ComponentType::Health: CopyHealth(target, source, contextA, contextB); return;
        case ComponentType::InstantKill: return;  // the fresh defaults stay
        case ComponentType::EnvironmentEffect: CopyNotBuilt(target, source, contextA, contextB); return;
        case ComponentType::SleepyHead: CopyNotBuilt(target, source, contextA, contextB); return;
        case ComponentType::Stoopid: CopyNotBuilt(target, source, contextA, contextB); return;
        case ComponentType::IHeartShark: CopyNotBuilt(target, source, contextA, contextB); return;
        case ComponentType::Desperado: CopyNotBuilt(target, source, contextA, contextB); return;
        case ComponentType::FooFighter: CopyNotBuilt(target, source, contextA, contextB); return;
        case ComponentType::PsychoKiller: CopyNotBuilt(target, source, contextA, contextB); return;
        case ComponentType::SleepyHeadBullet: CopyNotBuilt(target, source, contextA, contextB); return;
        case ComponentType::Projectile: CopyNotBuilt(target, source, contextA, contextB); return;
        case ComponentType::Friendly_Bullet: CopyNotBuilt(target, source, contextA, contextB); return;
        case ComponentType::CheckPoint: CopyNotBuilt(target, source, contextA, contextB); return;
        case ComponentType::PumpButton: CopyNotBuilt(target, source, contextA, contextB); return;
        case ComponentType::PumpBalloon: CopyNotBuilt(target, source, contextA, contextB); return;
        case ComponentType::Samson: CopySamson(target, source, contextA, contextB); return;
        case ComponentType::Styx: CopyNotBuilt(target, source, contextA, contextB); return;
        case ComponentType::Chromeo: CopyNotBuilt(target, source, contextA, contextB); return;
        case ComponentType::Reznor: CopyNotBuilt(target, source, contextA, contextB); return;
        case ComponentType::WorldmapPlayer: CopyNotBuilt(target, source, contextA, contextB); return;
        // Range markers, never components.
        case ComponentType::Shader_Effect_Start:
        case ComponentType::Shader_Effect_End:
        case ComponentType::ComponentsWithUpdatesEnd:
        default: ReportError("No information on how to clone this component.", ComponentModule, MessageLine); return;
    }
}

bool UpdateComponent(ComponentRecord& record, ComponentPassContext& context) {
    context.component = &record;
    switch (record.type) {
        case ComponentType::None:
            ReportError(NoneMessage, ComponentModule, MessageLine);
            return false;
        case ComponentType::Player: return OwnerUpdate(record, context, UpdatePlayer);
        case ComponentType::AI: return OwnerUpdate(record, context, UpdateAI);
        case ComponentType::KeyframedHost:
            OwnerUpdate(record, context, UpdateKeyframedHost);
            return false;
        case ComponentType::KeyframedMovement:
            OwnerUpdate(record, context, UpdateKeyframedMovement);
            context.object->Moved = true;
            return false;
        case ComponentType::Force: return OwnerUpdate(record, context, UpdateForce);
        case ComponentType::CollisionTracker:
            OwnerUpdate(record, context, UpdateCollisionTracker);
            return false;
        case ComponentType::Physics: return OwnerUpdate(record, context, UpdatePhysics);
        case ComponentType::CollisionBox: return OwnerUpdate(record, context, UpdateCollisionBox);
        case ComponentType::Breakable: return OwnerUpdate(record, context, UpdateNotBuilt);
        case ComponentType::Collectables:
            OwnerUpdate(record, context, UpdateNotBuilt);
            return false;
        case ComponentType::Spawner:
            if (IsOnScreen(context.object)) OwnerUpdate(record, context, UpdateNotBuilt);
            return false;
        case ComponentType::ParticleEmitter: return OwnerUpdate(record, context, EmitterPassHandler);
        case ComponentType::FramesChanger: return OwnerUpdate(record, context, UpdateFramesChanger);
        case ComponentType::ColorChanger: return OwnerUpdate(record, context, UpdateColorChanger);
        case ComponentType::Sound: return RemoveIfFinished(record, context, OwnerUpdate(record, context, UpdateSoundRecord));
        case ComponentType::TextureWrapEffect: return OwnerUpdate(record, context, UpdateShaderEffect);
        case ComponentType::StaticEffect: return OwnerUpdate(record, context, UpdateShaderEffect);
        case ComponentType::TextureWaveHorizontalEffect: return OwnerUpdate(record, context, UpdateShaderEffect);
        case ComponentType::ColorTripEffect: return OwnerUpdate(record, context, UpdateShaderEffect);
        case ComponentType::RadarDishEffect: return OwnerUpdate(record, context, UpdateShaderEffect);
        case ComponentType::FullColorTripEffect: return OwnerUpdate(record, context, UpdateShaderEffect);
        case ComponentType::BasicBackDropShadowEffect: return OwnerUpdate(record, context, UpdateShaderEffect);
        case ComponentType::BlurredBackDropShadowEffect: return OwnerUpdate(record, context, UpdateShaderEffect);
        case ComponentType::GaussianBlurEffect: return OwnerUpdate(record, context, UpdateShaderEffect);
        case ComponentType::ReznorShaderEffect: return OwnerUpdate(record, context, UpdateShaderEffect);
        case ComponentType::OverlayTexture:
            context.overlayCount += 1;
            OwnerUpdate(record, context, UpdateOverlayTexture);
            return false;
        case ComponentType::SleepyHeadBullet: return OwnerUpdate(record, context, UpdateNotBuilt);
        case ComponentType::Projectile: return OwnerUpdate(record, context, UpdateNotBuilt);
        case ComponentType::Friendly_Bullet: return OwnerUpdate(record, context, UpdateNotBuilt);
        case ComponentType::CheckPoint: return OwnerUpdate(record, context, UpdateNotBuilt);
        case ComponentType::PumpButton: return OwnerUpdate(record, context, UpdateNotBuilt);
        case ComponentType::PumpBalloon: return OwnerUpdate(record, context, UpdateNotBuilt);
        // Driven by other components, never by the pass.
        case ComponentType::ArchType:
        case ComponentType::Material:
        case ComponentType::Health:
        case ComponentType::InstantKill:
        case ComponentType::EnvironmentEffect:
        case ComponentType::SleepyHead:
        case ComponentType::Stoopid:
        case ComponentType::IHeartShark:
        case ComponentType::Desperado:
        case ComponentType::FooFighter:
        case ComponentType::PsychoKiller:
        case ComponentType::Samson:
        case ComponentType::Styx:
        case ComponentType::Chromeo:
        case ComponentType::Reznor:
        case ComponentType::WorldmapPlayer:
            return false;
        // Range markers, never components.
        case ComponentType::Shader_Effect_Start:
        case ComponentType::Shader_Effect_End:
        case ComponentType::ComponentsWithUpdatesEnd:
        default: break;
    }
    ReportError("No information on how to update this component.", ComponentModule, MessageLine);
    return false;
}

void ReadComponent(ComponentRecord& record, std::istream& in) {
    switch (record.type) {
        case ComponentType::None: ReportError(NoneMessage, ComponentModule, MessageLine); return;
        case ComponentType::Player: ReadPlayer(record, in); return;
        case ComponentType::AI: ReadAI(record, in); return;
        case ComponentType::KeyframedHost: ReadKeyframedHost(record, in); return;
        case ComponentType::KeyframedMovement: ReadKeyframedMovement(record, in); return;
        case ComponentType::Force: ReadForce(record, in); return;
        case ComponentType::CollisionTracker: return;  // no fields
        case ComponentType::Physics: ReadPhysics(record, in); return;
        case ComponentType::CollisionBox: ReadCollisionBox(record, in); return;
        case ComponentType::Breakable: ReadNotBuilt(record, in); return;
        case ComponentType::Collectables: ReadNotBuilt(record, in); return;
        case ComponentType::Spawner: ReadNotBuilt(record, in); return;
        case ComponentType::ParticleEmitter: ReadParticleEmitter(record, in); return;
        case ComponentType::FramesChanger: ReadFramesChanger(record, in); return;
        case ComponentType::ColorChanger: ReadColorChanger(record, in); return;
        case ComponentType::Sound: ReadSound(record, in); return;
        case ComponentType::TextureWrapEffect: ReadShaderEffect(record, in); return;
        case ComponentType::StaticEffect: return;  // no fields
        case ComponentType::TextureWaveHorizontalEffect: ReadShaderEffect(record, in); return;
        case ComponentType::ColorTripEffect: ReadShaderEffect(record, in); return;
        case ComponentType::RadarDishEffect: ReadShaderEffect(record, in); return;
        case ComponentType::FullColorTripEffect: ReadShaderEffect(record, in); return;
        case ComponentType::BasicBackDropShadowEffect: ReadShaderEffect(record, in); return;
        case ComponentType::BlurredBackDropShadowEffect: ReadShaderEffect(record, in); return;
        case ComponentType::GaussianBlurEffect: ReadShaderEffect(record, in); return;
        case ComponentType::ReznorShaderEffect: return;  // no fields
        case ComponentType::OverlayTexture: ReadOverlayTexture(record, in); return;
        case ComponentType::ArchType: ReadArchType(record, in); return;
        case ComponentType::Material: ReadMaterial(record, in); return;
        case ComponentType::Health: ReadHealth(record, in); return;
        case ComponentType::InstantKill: return;  // no fields
        case ComponentType::EnvironmentEffect: ReadNotBuilt(record, in); return;
        case ComponentType::SleepyHead: ReadNotBuilt(record, in); return;
        case ComponentType::Stoopid: ReadNotBuilt(record, in); return;
        case ComponentType::IHeartShark: ReadNotBuilt(record, in); return;
        case ComponentType::Desperado: ReadNotBuilt(record, in); return;
        case ComponentType::FooFighter: ReadNotBuilt(record, in); return;
        case ComponentType::PsychoKiller: ReadNotBuilt(record, in); return;
        case ComponentType::SleepyHeadBullet: ReadNotBuilt(record, in); return;
        case ComponentType::Projectile: ReadNotBuilt(record, in); return;
        case ComponentType::Friendly_Bullet: ReadNotBuilt(record, in); return;
        case ComponentType::CheckPoint: ReadNotBuilt(record, in); return;
        case ComponentType::PumpButton: ReadNotBuilt(record, in); return;
        case ComponentType::PumpBalloon: ReadNotBuilt(record, in); return;
        case ComponentType::Samson: ReadSamson(record, in); return;
        case ComponentType::Styx: ReadNotBuilt(record, in); return;
        case ComponentType::Chromeo: ReadNotBuilt(record, in); return;
        case ComponentType::Reznor: return;  // no fields
        case ComponentType::WorldmapPlayer: ReadNotBuilt(record, in); return;
        // Range markers, never components.
        case ComponentType::Shader_Effect_Start:
        case ComponentType::Shader_Effect_End:
        case ComponentType::ComponentsWithUpdatesEnd:
        default: ReportError("No information on how to import this component.", ComponentModule, MessageLine); return;
    }
}

int RunComponentPass(GameObject* object, std::uint8_t mode, int* overlayCount) {
    ComponentPassContext context;
    context.object = object;
    context.mode = mode;
    bool programBound = false;
    // While paused the world stands still; only its shader effects keep running.
    const bool frozen = GamePaused && !IsScreenFixedLayer(object->Layer);
    std::size_t i = 0;
    while (i < object->Components.size()) {
        ComponentRecord& record = object->Components[i];
        if (context.stopAfterPhysics && record.type > ComponentType::Physics) break;
        if (record.type > ComponentType::Shader_Effect_End) {
            UseDefaultProgram(context);
            programBound = true;
        }
        if (record.type > ComponentType::ComponentsWithUpdatesEnd) break;
        const bool shaderEffect =
            record.type >= ComponentType::Shader_Effect_Start && record.type <= ComponentType::Shader_Effect_End;
        if (frozen && !shaderEffect) {
            ++i;
            continue;
        }
        if (context.skipThroughPhysics && record.type <= ComponentType::Physics) {
            ++i;
            continue;
        }
        if (!UpdateComponent(record, context)) ++i;
    }
    if (!programBound) UseDefaultProgram(context);
    if (overlayCount != nullptr) *overlayCount = context.overlaysInFront ? context.overlayCount : 0;
    return context.emittersInFront ? context.emitterCount : 0;
}

void UseDefaultProgram(ComponentPassContext& context) {
    if (!context.useDefaultProgram) return;
    ObjectHookTable.useDefaultProgram(context);
}
