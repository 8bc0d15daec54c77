/*
 * Turns a component's kind into calls on the code that owns that kind, with one switch for each
 * operation: construct, destroy, copy, update, read and write. The functions are private to this
 * file and become reachable when InstallComponentSwitch stores them in ComponentOps. They share
 * the ComponentRecord, whose type picks the case and whose data belongs to the kind's owner. A
 * record is constructed first, may then be copied into, read, updated or written, and ends in the
 * destroy switch, which empties it. Kinds without a case are reported through the error log.
 */
#include "components/ComponentSwitch.h"

#include <istream>
#include <ostream>

#include "ai/AIComponent.h"
#include "ai/HealthComponent.h"
#include "audio/SoundComponent.h"
#include "levelobjects/BreakableComponent.h"
#include "levelobjects/CheckPointComponent.h"
#include "levelobjects/Collectables.h"
#include "levelobjects/PumpBalloonComponent.h"
#include "levelobjects/PumpButtonComponent.h"
#include "levelobjects/SignComponent.h"
#include "base/ErrorLog.h"
#include "base/LevelText.h"
#include "enemies/DesperadoComponent.h"
#include "enemies/FooFighterComponent.h"
#include "enemies/IHeartSharkComponent.h"
#include "enemies/PsychoKillerComponent.h"
#include "enemies/StoopidComponent.h"
#include "levelobjects/FriendlyBulletComponent.h"
#include "levelobjects/ProjectileComponent.h"
#include "levelobjects/SleepyHeadBulletComponent.h"
#include "enemies/SleepyHeadComponent.h"
#include "levelobjects/SpawnerComponent.h"
#include "objects/ArchTypeComponent.h"
#include "objects/Component.h"
#include "objects/Object.h"
#include "physics/CollisionBoxComponent.h"
#include "physics/EnvironmentEffectComponent.h"
#include "physics/KeyFrameComponent.h"
#include "physics/PhysicsComponent.h"
#include "players/Chromeo.h"
#include "players/PlayerComponent.h"
#include "players/Reznor.h"
#include "players/Samson.h"
#include "players/Styx.h"
#include "players/WorldmapPlayer.h"
#include "render/ColorChangerComponent.h"
#include "render/FramesChangerComponent.h"
#include "render/OverlayTextureComponent.h"
#include "render/ParticleEmitter.h"
#include "render/ShaderEffects.h"

namespace {

// The five switches other than the writer's report under this module name, always together with
// MessageLine, so their reports do not shift when code is added above them.
constexpr const char* ComponentModule = "src\\Component";
constexpr int MessageLine = 132;
constexpr const char* NoneMessage = "ComponentType 'None' should never point to something.";
// Goes with __LINE__ rather than a fixed number, so a report about writing points at the place
// that raised it: NoWriter for a record without data, or the end of WriteByKind for a kind that
// cannot be exported.
constexpr const char* WriteModule = "src\\LevelWrite";

// Kinds without data of their own (nothing to destroy) and kinds whose
// owner runs them (nothing to update here); owner updates go through
// OwnerUpdate so the pass's own rules stay here.
void DestroyNotBuilt(ComponentRecord&) {}
// Stands in as the owner update of CheckPoint, PumpButton, Sign and PumpBalloon. Calling it
// through OwnerUpdate, instead of returning false in the switch, keeps those kinds visible to
// ComponentUpdateProbeHook.
bool UpdateNotBuilt(ComponentRecord&, ComponentPassContext&) { return false; }

// The force type stored in a Force record's data.
ForceType ForceTypeOfRecord(const ComponentRecord& record) { return ForceTypeOf(record); }

using OwnerUpdateFunction = bool (*)(ComponentRecord&, ComponentPassContext&);

// Gives ComponentUpdateProbeHook, when one is set, the first say on an update. If the hook returns
// true, the owner's update is skipped and the value the hook left in result is returned, or false
// if it stored nothing. If the hook returns false, the owner runs as usual and result is ignored.
// A hook that only watches therefore has to return false.
bool OwnerUpdate(ComponentRecord& record, ComponentPassContext& context, OwnerUpdateFunction update) {
    bool result = false;
    if (ComponentUpdateProbeHook != nullptr && ComponentUpdateProbeHook(record, context, &result)) return result;
    return update(record, context);
}

// A one-shot sound leaves its object as soon as it has finished playing.
bool RemoveIfFinished(ComponentRecord& record, ComponentPassContext& context, bool finished) {
    if (!finished) return false;
    // The instance is taken out of the record before the removal, because the record is the very
    // thing being removed and is not to be read afterwards. The kind is fixed to Sound in the
    // call, so this helper fits no other case.
    const int instance = record.instance;
    RemoveComponent(context.object, ComponentType::Sound, instance);
    return true;
}


// Reports a record that has no data and gives back the false its callers return, so a writer can
// end with one statement. All such records are reported from this single line, without naming the
// kind.
bool NoWriter() {
    ReportError("No information on how to export this component.", WriteModule, __LINE__);
    return false;
}

// A kind's writer takes its data record; a record without data has nothing to write.
template <class Data>
bool WriteData(std::ostream& out, const ComponentRecord& record, void (*write)(std::ostream&, const Data&)) {
    // The cast below is not checked at run time, so Data has to be the type that the kind's
    // Construct function stored. The compiler only checks that Data fits the writer: WriteHealth
    // paired with PlayerData fails to build, but a matching pair placed under the wrong case label
    // does not.
    if (!record.data) return NoWriter();
    write(out, *static_cast<const Data*>(record.data));
    return true;
}


// Prepares a record for one kind and hands it to that kind's constructor. The type is set before
// the call because the constructor receives nothing but the record; ConstructShaderEffect, which
// serves ten kinds, has no other argument to tell them apart. The data pointer is cleared, not
// freed, so a record still holding data has to go through DestroyByKind first.
bool ConstructByKind(ComponentRecord& record, ComponentType kind) {
    record.type = kind;
    record.data = nullptr;
    switch (kind) {
        // None is reported but still returns true, leaving an empty record with null data. A kind
        // that has no case here returns false instead.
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
        case ComponentType::Breakable: return ConstructBreakable(record);
        case ComponentType::Collectables: return ConstructCollectables(record);
        case ComponentType::Spawner: return ConstructSpawner(record);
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
        case ComponentType::EnvironmentEffect: return ConstructEnvironmentEffect(record);
        case ComponentType::SleepyHead: return ConstructSleepyHead(record);
        case ComponentType::Stoopid: return ConstructStoopid(record);
        case ComponentType::IHeartShark: return ConstructIHeartShark(record);
        case ComponentType::Desperado: return ConstructDesperado(record);
        case ComponentType::FooFighter: return ConstructFooFighter(record);
        case ComponentType::PsychoKiller: return ConstructPsychoKiller(record);
        case ComponentType::SleepyHeadBullet: return ConstructSleepyHeadBullet(record);
        case ComponentType::Projectile: return ConstructProjectile(record);
        case ComponentType::Friendly_Bullet: return ConstructFriendlyBullet(record);
        case ComponentType::CheckPoint: return ConstructCheckPoint(record);
        case ComponentType::PumpButton: return ConstructPumpButton(record);
        case ComponentType::Sign: return ConstructSign(record);
        case ComponentType::PumpBalloon: return ConstructPumpBalloon(record);
        case ComponentType::Samson: return ConstructSamson(record);
        case ComponentType::Styx: return ConstructStyx(record);
        case ComponentType::Chromeo: return ConstructChromeo(record);
        case ComponentType::Reznor: return ConstructReznor(record);
        case ComponentType::WorldmapPlayer: return ConstructWorldmapPlayer(record);
        // Range markers, never components.
        case ComponentType::Shader_Effect_Start:
        // The markers share the enumeration with the real kinds, so they can turn up as a value
        // and must be refused. They break out of the switch instead of returning, which leads to
        // the reset and the report below.
        case ComponentType::Shader_Effect_End:
        case ComponentType::ComponentsWithUpdatesEnd:
        case ComponentType::Last:
        // Also takes a number that is no enumerator and a newly added kind that has no case yet.
        // Because of this default a forgotten kind shows up as a report at run time, so a new kind
        // needs a case in each of the six switches.
        default: break;
    }
    // The kind set at the top is taken back, so that a refused record reads as None and does not
    // claim a kind that was never built. Its data is still null, which makes a later DestroyByKind
    // return at once.
    record.type = ComponentType::None;
    ReportError("Had not made a construction for this type of component.", ComponentModule, MessageLine);
    return false;
}

// Frees a record's data through its owner and leaves the record empty. A second call does nothing:
// once a Health record is destroyed its data is null and its type None, so the next call stops at
// the first line and reports nothing.
void DestroyByKind(ComponentRecord& record) {
    // Has to come before the switch: an emptied record has type None and would otherwise be
    // reported as an error. A record whose constructor stored no data also leaves here and keeps
    // its type.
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
        case ComponentType::Breakable: DestroyBreakable(record); break;
        case ComponentType::Collectables: DestroyCollectables(record); break;
        case ComponentType::Spawner: DestroySpawner(record); break;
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
        case ComponentType::EnvironmentEffect: DestroyEnvironmentEffect(record); break;
        case ComponentType::SleepyHead: DestroySleepyHead(record); break;
        case ComponentType::Stoopid: DestroyStoopid(record); break;
        case ComponentType::IHeartShark: DestroyIHeartShark(record); break;
        case ComponentType::Desperado: DestroyDesperado(record); break;
        case ComponentType::FooFighter: DestroyFooFighter(record); break;
        case ComponentType::PsychoKiller: DestroyPsychoKiller(record); break;
        case ComponentType::SleepyHeadBullet: DestroySleepyHeadBullet(record); break;
        case ComponentType::Projectile: DestroyProjectile(record); break;
        case ComponentType::Friendly_Bullet: DestroyFriendlyBullet(record); break;
        case ComponentType::CheckPoint: DestroyCheckPoint(record); break;
        case ComponentType::PumpButton: DestroyPumpButton(record); break;
        case ComponentType::Sign: DestroySign(record); break;
        case ComponentType::PumpBalloon: DestroyPumpBalloon(record); break;
        case ComponentType::Samson: DestroySamson(record); break;
        case ComponentType::Styx: DestroyStyx(record); break;
        case ComponentType::Chromeo: DestroyChromeo(record); break;
        case ComponentType::Reznor: DestroyReznor(record); break;
        case ComponentType::WorldmapPlayer: DestroyWorldmapPlayer(record); break;
        // Range markers, never components.
        case ComponentType::Shader_Effect_Start:
        case ComponentType::Shader_Effect_End:
        case ComponentType::ComponentsWithUpdatesEnd:
        case ComponentType::Last:
        default:
            ReportError("Had not made a deconstruction for this type of component.", ComponentModule, MessageLine);
            return;
    }
    // The owner functions may need both fields to find what to free, so they are cleared only now.
    // Null data is what marks the record as destroyed for the next call; the case of a new kind
    // must therefore break out of the switch, not return.
    record.data = nullptr;
    record.type = ComponentType::None;
}

// Copies one component's content into another record of the same kind. The case is chosen by
// source.type and target.type is not looked at, so the caller must have constructed target as that
// kind beforehand. contextA and contextB are passed on to the owner as they are. Nothing is
// returned: a kind that cannot be copied shows only as a report, with target unchanged.
void CopyByKind(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB) {
    switch (source.type) {
        case ComponentType::None: ReportError(NoneMessage, ComponentModule, MessageLine); return;
        case ComponentType::Player: CopyPlayer(target, source, contextA, contextB); return;
        case ComponentType::AI: CopyAI(target, source, contextA, contextB); return;
        case ComponentType::KeyframedHost: CopyKeyframedHost(target, source, contextA, contextB); return;
        case ComponentType::KeyframedMovement: CopyKeyframedMovement(target, source, contextA, contextB); return;
        case ComponentType::Force: CopyForce(target, source, contextA, contextB); return;
        // The source's data is not consulted at all; the target keeps what
        // ConstructCollisionTracker gave it. This relies on target being newly constructed, as
        // older content would otherwise survive the copy.
        case ComponentType::CollisionTracker: return;  // the fresh defaults stay
        case ComponentType::Physics: CopyPhysics(target, source, contextA, contextB); return;
        case ComponentType::CollisionBox: CopyCollisionBox(target, source, contextA, contextB); return;
        case ComponentType::Breakable: CopyBreakable(target, source, contextA, contextB); return;
        case ComponentType::Collectables: CopyCollectables(target, source, contextA, contextB); return;
        case ComponentType::Spawner: CopySpawner(target, source, contextA, contextB); return;
        case ComponentType::ParticleEmitter: CopyParticleEmitter(target, source, contextA, contextB); return;
        case ComponentType::FramesChanger: CopyFramesChanger(target, source, contextA, contextB); return;
        case ComponentType::ColorChanger: CopyColorChanger(target, source, contextA, contextB); return;
        case ComponentType::Sound: CopySound(target, source, contextA, contextB); return;
        case ComponentType::TextureWrapEffect: CopyShaderEffect(target, source, contextA, contextB); return;
        // StaticEffect, ReznorShaderEffect and InstantKill are left alone here and likewise have
        // no fields in the read and write switches. If one of them gains a field, all three
        // switches have to change together.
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
        case ComponentType::EnvironmentEffect: CopyEnvironmentEffect(target, source, contextA, contextB); return;
        case ComponentType::SleepyHead: CopySleepyHead(target, source, contextA, contextB); return;
        case ComponentType::Stoopid: CopyStoopid(target, source, contextA, contextB); return;
        case ComponentType::IHeartShark: CopyIHeartShark(target, source, contextA, contextB); return;
        case ComponentType::Desperado: CopyDesperado(target, source, contextA, contextB); return;
        case ComponentType::FooFighter: CopyFooFighter(target, source, contextA, contextB); return;
        case ComponentType::PsychoKiller: CopyPsychoKiller(target, source, contextA, contextB); return;
        case ComponentType::SleepyHeadBullet: CopySleepyHeadBullet(target, source, contextA, contextB); return;
        case ComponentType::Projectile: CopyProjectile(target, source, contextA, contextB); return;
        case ComponentType::Friendly_Bullet: CopyFriendlyBullet(target, source, contextA, contextB); return;
        case ComponentType::CheckPoint: CopyCheckPoint(target, source, contextA, contextB); return;
        case ComponentType::PumpButton: CopyPumpButton(target, source, contextA, contextB); return;
        case ComponentType::Sign: CopySign(target, source, contextA, contextB); return;
        case ComponentType::PumpBalloon: CopyPumpBalloon(target, source, contextA, contextB); return;
        case ComponentType::Samson: CopySamson(target, source, contextA, contextB); return;
        case ComponentType::Styx: CopyStyx(target, source, contextA, contextB); return;
        case ComponentType::Chromeo: CopyChromeo(target, source, contextA, contextB); return;
        case ComponentType::Reznor: CopyReznor(target, source, contextA, contextB); return;
        case ComponentType::WorldmapPlayer: CopyWorldmapPlayer(target, source, contextA, contextB); return;
        // Range markers, never components.
        case ComponentType::Shader_Effect_Start:
        case ComponentType::Shader_Effect_End:
        case ComponentType::ComponentsWithUpdatesEnd:
        case ComponentType::Last:
        default: ReportError("No information on how to clone this component.", ComponentModule, MessageLine); return;
    }
}

// Runs one component's share of an update pass. The cases come in three forms: the owner's result
// is returned, the owner runs but its result is replaced by false, or the kind is left alone and
// false is returned. In the Sound case true means that the record has just been removed from its
// object, so the caller must not go on using the record after that.
bool UpdateByKind(ComponentRecord& record, ComponentPassContext& context) {
    switch (record.type) {
        case ComponentType::None:
            ReportError(NoneMessage, ComponentModule, MessageLine);
            return false;
        case ComponentType::Player: return OwnerUpdate(record, context, UpdatePlayer);
        case ComponentType::AI: return OwnerUpdate(record, context, UpdateAI);
        case ComponentType::KeyframedHost:
            // The result is dropped, so the pass gets false whatever the owner or a probe hook
            // answers.
            OwnerUpdate(record, context, UpdateKeyframedHost);
            return false;
        case ComponentType::KeyframedMovement:
            OwnerUpdate(record, context, UpdateKeyframedMovement);
            // Raised after each update, whether or not this step changed the object's place, and
            // also when a probe hook took over. It comes after the owner's call, so
            // UpdateKeyframedMovement does not yet see the flag from this step.
            context.object->Moved = true;
            return false;
        case ComponentType::Force: return OwnerUpdate(record, context, UpdateForce);
        case ComponentType::CollisionTracker:
            OwnerUpdate(record, context, UpdateCollisionTracker);
            return false;
        case ComponentType::Physics: return OwnerUpdate(record, context, UpdatePhysics);
        case ComponentType::CollisionBox: return OwnerUpdate(record, context, UpdateCollisionBox);
        case ComponentType::Breakable: return OwnerUpdate(record, context, UpdateBreakable);
        case ComponentType::Collectables:
            OwnerUpdate(record, context, UpdateCollectables);
            return false;
        case ComponentType::Spawner:
            // The screen test comes first, so for an off-screen object neither UpdateSpawner nor a
            // probe hook is called, and the spawner stands still for this pass.
            if (IsOnScreen(context.object)) OwnerUpdate(record, context, UpdateSpawner);
            return false;
        case ComponentType::ParticleEmitter: return OwnerUpdate(record, context, EmitterPassHandler);
        case ComponentType::FramesChanger: return OwnerUpdate(record, context, UpdateFramesChanger);
        case ComponentType::ColorChanger: return OwnerUpdate(record, context, UpdateColorChanger);
        // The inner call runs first and its result is read as "finished", not as the pass's
        // answer. While it is false the sound stays and false is returned; once it is true the
        // component is removed and true is returned. A probe hook that takes over and stores true
        // therefore also removes the sound.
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
            // Counted before the owner runs, so UpdateOverlayTexture gets a count that includes
            // this overlay: if overlayCount stands at 0, the first overlay is updated with it at
            // 1. Since the count is raised outside OwnerUpdate, an overlay handled by a probe hook
            // is counted too.
            context.overlayCount += 1;
            OwnerUpdate(record, context, UpdateOverlayTexture);
            return false;
        case ComponentType::CheckPoint: return OwnerUpdate(record, context, UpdateNotBuilt);
        case ComponentType::PumpButton: return OwnerUpdate(record, context, UpdateNotBuilt);
        case ComponentType::Sign: return OwnerUpdate(record, context, UpdateNotBuilt);
        case ComponentType::PumpBalloon: return OwnerUpdate(record, context, UpdateNotBuilt);
        // Driven by other components, never by the pass.
        case ComponentType::ArchType:
        // These kinds are listed so that they return quietly; without their labels they would fall
        // to the default and be reported. They return without OwnerUpdate, so a probe hook is not
        // asked about them, unlike the four kinds above.
        case ComponentType::Material:
        case ComponentType::Health:
        case ComponentType::InstantKill:
        case ComponentType::EnvironmentEffect:
        case ComponentType::SleepyHead:
        case ComponentType::SleepyHeadBullet:
        case ComponentType::Projectile:
        case ComponentType::Friendly_Bullet:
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
        case ComponentType::Last:
        default: break;
    }
    // An update comes round with every pass, so a plain ReportError would repeat the same message
    // for as long as the object lives. This report is tied to the object's Id, which keeps it to
    // one for each object.
    ReportErrorOnceFor(context.object->Id, "No information on how to update this component.", ComponentModule, MessageLine);
    return false;
}

// Fills a record from level text through the reader of its kind. The record must have been
// constructed with that kind first, since only the record and the stream are passed on. Nothing is
// returned, so a caller that wants to know of malformed text has to check the stream's state
// afterwards.
void ReadByKind(ComponentRecord& record, std::istream& in) {
    switch (record.type) {
        case ComponentType::None: ReportError(NoneMessage, ComponentModule, MessageLine); return;
        case ComponentType::Player: ReadPlayer(record, in); return;
        case ComponentType::AI: ReadAI(record, in); return;
        case ComponentType::KeyframedHost: ReadKeyframedHost(record, in); return;
        case ComponentType::KeyframedMovement: ReadKeyframedMovement(record, in); return;
        case ComponentType::Force: ReadForce(record, in); return;
        // The stream must not be touched for a kind without fields: WriteByKind puts nothing out
        // for it, so reading even one value would swallow the start of whatever comes next and
        // shift the values after it.
        case ComponentType::CollisionTracker: return;  // no fields
        case ComponentType::Physics: ReadPhysics(record, in); return;
        case ComponentType::CollisionBox: ReadCollisionBox(record, in); return;
        case ComponentType::Breakable: ReadBreakable(record, in); return;
        case ComponentType::Collectables: ReadCollectables(record, in); return;
        case ComponentType::Spawner: ReadSpawner(record, in); return;
        case ComponentType::ParticleEmitter: ReadParticleEmitter(record, in); return;
        case ComponentType::FramesChanger: ReadFramesChanger(record, in); return;
        case ComponentType::ColorChanger: ReadColorChanger(record, in); return;
        case ComponentType::Sound: ReadSound(record, in); return;
        // One reader serves the eight effects that have fields. It must take them in the order in
        // which the matching writer, such as WriteTextureWrapEffect, puts them out, because the
        // text holds values and separators without field names.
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
        case ComponentType::EnvironmentEffect: ReadEnvironmentEffect(record, in); return;
        case ComponentType::SleepyHead: ReadSleepyHead(record, in); return;
        case ComponentType::Stoopid: ReadStoopid(record, in); return;
        case ComponentType::IHeartShark: ReadIHeartShark(record, in); return;
        case ComponentType::Desperado: ReadDesperado(record, in); return;
        case ComponentType::FooFighter: ReadFooFighter(record, in); return;
        case ComponentType::PsychoKiller: ReadPsychoKiller(record, in); return;
        case ComponentType::SleepyHeadBullet: ReadSleepyHeadBullet(record, in); return;
        case ComponentType::Projectile: ReadProjectile(record, in); return;
        case ComponentType::Friendly_Bullet: ReadFriendlyBullet(record, in); return;
        case ComponentType::CheckPoint: ReadCheckPoint(record, in); return;
        case ComponentType::PumpButton: ReadPumpButton(record, in); return;
        case ComponentType::Sign: ReadSign(record, in); return;
        case ComponentType::PumpBalloon: ReadPumpBalloon(record, in); return;
        case ComponentType::Samson: ReadSamson(record, in); return;
        case ComponentType::Styx: ReadStyx(record, in); return;
        case ComponentType::Chromeo: ReadChromeo(record, in); return;
        case ComponentType::Reznor: return;  // no fields
        case ComponentType::WorldmapPlayer: ReadWorldmapPlayer(record, in); return;
        // Range markers, never components.
        case ComponentType::Shader_Effect_Start:
        case ComponentType::Shader_Effect_End:
        case ComponentType::ComponentsWithUpdatesEnd:
        case ComponentType::Last:
        // The report leaves the stream where it was, so dealing with the text of an unknown kind
        // is up to the caller.
        default: ReportError("No information on how to import this component.", ComponentModule, MessageLine); return;
    }
}

// Writes one component's fields with the writer of its kind. True means the component was handled,
// even when it has no fields to write; false means nothing was written for it. False comes from a
// record without data, from ArchType and from a kind that cannot be exported. ArchType alone does
// so without a report, so false by itself is not a sign of an error.
bool WriteByKind(std::ostream& out, const ComponentRecord& record) {
    switch (record.type) {
        case ComponentType::Player: return WriteData<PlayerData>(out, record, WritePlayer);
        case ComponentType::AI: return WriteData<AIData>(out, record, WriteAI);
        case ComponentType::KeyframedHost: return WriteData<KeyframedHostData>(out, record, WriteKeyframedHost);
        case ComponentType::KeyframedMovement: return WriteData<KeyframedMovementData>(out, record, WriteKeyframedMovement);
        case ComponentType::Force: return WriteData<ForceData>(out, record, WriteForce);
        // Kinds without fields return true without looking at record.data, so a null pointer,
        // which WriteData would report, is accepted for them.
        case ComponentType::CollisionTracker: return true;  // no fields
        case ComponentType::Physics: return WriteData<PhysicsData>(out, record, WritePhysics);
        case ComponentType::CollisionBox: return WriteData<CollisionBoxData>(out, record, WriteCollisionBox);
        case ComponentType::Breakable: return WriteData<BreakableData>(out, record, WriteBreakable);
        case ComponentType::Collectables: return WriteData<CollectablesData>(out, record, WriteCollectables);
        case ComponentType::Spawner: return WriteData<SpawnerData>(out, record, WriteSpawner);
        case ComponentType::ParticleEmitter: return WriteData<ParticleEmitterData>(out, record, WriteParticleEmitter);
        case ComponentType::FramesChanger: return WriteData<FramesChangerData>(out, record, WriteFramesChanger);
        case ComponentType::ColorChanger: return WriteData<ColorChangerData>(out, record, WriteColorChanger);
        case ComponentType::Sound:
            // WriteSound takes the whole record and has its arguments the other way round, so it
            // does not fit the function pointer of WriteData. The null check that WriteData would
            // make is repeated here by hand.
            if (!record.data) return NoWriter();
            WriteSound(record, out);
            return true;
        // Here each effect with fields names its own data type and writer, unlike the switches
        // that send the effects to one shared function. The label, the Data type and the type
        // stored at construction have to agree, or the writer would read the memory as something
        // else.
        case ComponentType::TextureWrapEffect: return WriteData<TextureWrapData>(out, record, WriteTextureWrapEffect);
        case ComponentType::StaticEffect: return true;  // no fields
        case ComponentType::TextureWaveHorizontalEffect: return WriteData<TextureWaveData>(out, record, WriteTextureWaveHorizontalEffect);
        case ComponentType::ColorTripEffect: return WriteData<ColorTripData>(out, record, WriteColorTripEffect);
        case ComponentType::RadarDishEffect: return WriteData<RadarDishData>(out, record, WriteRadarDishEffect);
        case ComponentType::FullColorTripEffect: return WriteData<FullColorTripData>(out, record, WriteFullColorTripEffect);
        case ComponentType::BasicBackDropShadowEffect: return WriteData<BackDropShadowData>(out, record, WriteBasicBackDropShadowEffect);
        case ComponentType::BlurredBackDropShadowEffect: return WriteData<BlurredBackDropShadowData>(out, record, WriteBlurredBackDropShadowEffect);
        case ComponentType::GaussianBlurEffect: return WriteData<GaussianBlurData>(out, record, WriteGaussianBlurEffect);
        case ComponentType::ReznorShaderEffect: return true;  // no fields
        case ComponentType::OverlayTexture: return WriteData<OverlayTextureData>(out, record, WriteOverlayTexture);
        case ComponentType::ArchType: return false;  // run-time link, never exported
        case ComponentType::Material: return WriteData<MaterialData>(out, record, WriteMaterial);
        case ComponentType::Health: return WriteData<HealthData>(out, record, WriteHealth);
        case ComponentType::InstantKill: return true;  // no fields
        case ComponentType::EnvironmentEffect: return WriteData<EnvironmentEffectData>(out, record, WriteEnvironmentEffect);
        case ComponentType::SleepyHead: return WriteData<SleepyHeadData>(out, record, WriteSleepyHead);
        case ComponentType::Stoopid: return WriteData<StoopidData>(out, record, WriteStoopid);
        case ComponentType::IHeartShark: return WriteData<IHeartSharkData>(out, record, WriteIHeartShark);
        case ComponentType::Desperado: return WriteData<DesperadoData>(out, record, WriteDesperado);
        case ComponentType::FooFighter: return WriteData<FooFighterData>(out, record, WriteFooFighter);
        case ComponentType::PsychoKiller: return WriteData<PsychoKillerData>(out, record, WritePsychoKiller);
        case ComponentType::SleepyHeadBullet: return WriteData<SleepyHeadBulletData>(out, record, WriteSleepyHeadBullet);
        case ComponentType::Projectile: return WriteData<ProjectileData>(out, record, WriteProjectile);
        case ComponentType::Friendly_Bullet: return WriteData<FriendlyBulletData>(out, record, WriteFriendlyBullet);
        case ComponentType::CheckPoint: return WriteData<CheckPointData>(out, record, WriteCheckPoint);
        case ComponentType::PumpButton: return WriteData<PumpButtonData>(out, record, WritePumpButton);
        case ComponentType::Sign: return WriteData<SignData>(out, record, WriteSign);
        case ComponentType::PumpBalloon: return WriteData<PumpBalloonData>(out, record, WritePumpBalloon);
        case ComponentType::Samson: return WriteData<SamsonData>(out, record, WriteSamson);
        case ComponentType::Styx: return WriteData<StyxData>(out, record, WriteStyx);
        case ComponentType::Chromeo: return WriteData<ChromeoData>(out, record, WriteChromeo);
        case ComponentType::Reznor: return true;  // no fields
        case ComponentType::WorldmapPlayer: return WriteData<WorldmapPlayerData>(out, record, WriteWorldmapPlayer);
        // No kind, or range markers: nothing a level may hold.
        case ComponentType::None:
        // None is refused together with the markers and gets the export message, not NoneMessage
        // as in the other switches.
        case ComponentType::Shader_Effect_Start:
        case ComponentType::Shader_Effect_End:
        case ComponentType::ComponentsWithUpdatesEnd:
        case ComponentType::Last:
        // The text is the same as in NoWriter, but __LINE__ differs, so the logged line tells an
        // unsupported kind from a record that merely lacks data.
        default: ReportError("No information on how to export this component.", WriteModule, __LINE__); return false;
    }
}

}  // namespace

// Puts this file's functions into ComponentOps in one assignment. The values are matched to the
// table's members by position, so the order here has to follow their declaration. Until this has
// run, ComponentOps does not lead to these functions, so the call belongs before the first
// component is constructed. Running it again only stores the same functions once more.
void InstallComponentSwitch() {
    ComponentOps = {ConstructByKind, DestroyByKind, CopyByKind, UpdateByKind, ReadByKind, WriteByKind,
                    ForceTypeOfRecord};
}
