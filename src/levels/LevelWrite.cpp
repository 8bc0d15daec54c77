#include "levels/LevelWrite.h"

#include <charconv>
#include <cstdint>
#include <sstream>
#include <vector>

#include "ai/AIComponent.h"
#include "base/AtomicFile.h"
#include "physics/CollisionBoxComponent.h"
#include "render/ColorChangerComponent.h"
#include "base/ErrorLog.h"
#include "render/FramesChangerComponent.h"
#include "ai/HealthComponent.h"
#include "physics/KeyFrameComponent.h"
#include "levels/LevelLoad.h"
#include "objects/Object.h"
#include "render/OverlayTextureComponent.h"
#include "render/ParticleEmitter.h"
#include "physics/PhysicsComponent.h"
#include "players/PlayerComponent.h"
#include "players/Samson.h"
#include "render/ShaderEffects.h"
#include "audio/SoundComponent.h"

namespace {

constexpr std::string_view kSeparator = " , ";

template <class T>
void WriteNumber(std::ostream& out, T value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.write(text, result.ptr - text);
    out << kSeparator;
}

// Reals in plain decimals where that stays short (-300000 rather than
// -3e+05), else in the shortest form; both read back to the same value.
constexpr std::ptrdiff_t kLongestPlainReal = 24;

template <class T>
void WriteReal(std::ostream& out, T value) {
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr - text > kLongestPlainReal) {
        result = std::to_chars(text, text + sizeof text, value);
    }
    out.write(text, result.ptr - text);
    out << kSeparator;
}

}  // namespace

void WriteInt(std::ostream& out, long long value) { WriteNumber(out, value); }

void WriteUnsigned(std::ostream& out, unsigned long long value) { WriteNumber(out, value); }

void WriteBool(std::ostream& out, bool value) { out << (value ? '1' : '0') << kSeparator; }

void WriteFloat(std::ostream& out, float value) { WriteReal(out, value); }

void WriteDouble(std::ostream& out, double value) { WriteReal(out, value); }

void WriteWord(std::ostream& out, std::string_view word) { out << word << kSeparator; }

void WriteSpellingFromTable(std::ostream& out, const char* const* spellings, std::size_t count, int value) {
    const bool known = value >= 0 && static_cast<std::size_t>(value) < count;
    WriteWord(out, known ? spellings[value] : "-1");
}

namespace {

constexpr const char* kModule = "src\\LevelWrite";

bool NoWriter() {
    ReportError("No information on how to export this component.", kModule, __LINE__);
    return false;
}

// A kind's writer takes its data record; a record without data has nothing to write.
template <class Data>
bool WriteData(std::ostream& out, const ComponentRecord& record, void (*write)(std::ostream&, const Data&)) {
    if (!record.data) return NoWriter();
    write(out, *static_cast<const Data*>(record.data));
    return true;
}

}  // namespace

void WriteLevelHeader(std::ostream& out, const LevelHeader& header) {
    WriteSpelling(out, musicEnumMacroRecord, header.track);
    WriteSpelling(out, CameraTypeEnumMacroRecord, header.cameraType);
    WriteSpelling(out, OffscreenHandlingTypeEnumMacroRecord, header.offscreenHandling);
    WriteBool(out, header.cameraFlag);
    out << '\n';
}

void WriteObjectRecord(std::ostream& out, const GameObject& o) {
    WriteInt(out, o.Id);
    WriteSpelling(out, LayerEnumMacroRecord, o.Layer);
    WriteSpelling(out, TextureEnumMacroRecord, o.TextureSlot);
    WriteSpelling(out, CollisionTypeEnumMacroRecord, o.CollisionType);
    WriteSpelling(out, CollisionLayerEnumMacroRecord, o.CollisionLayer);
    for (double value : {o.Position.x, o.Position.y, o.Scale.x, o.Scale.y, o.Rotation}) WriteDouble(out, value);
    for (float value : {o.Color.r, o.Color.g, o.Color.b, o.Color.a}) WriteFloat(out, value);
    WriteUnsigned(out, static_cast<std::uint32_t>(o.AnimationFrame));
    WriteBool(out, o.HasCollisionBox);
    for (double value : {o.CollisionOffset.x, o.CollisionOffset.y, o.CollisionSize.x, o.CollisionSize.y,
                         o.CollisionRotation}) {
        WriteDouble(out, value);
    }
    WriteBool(out, o.Collidable);
    WriteBool(out, o.Ghost);
    WriteBool(out, o.Networked);
    out << '\n';
}

void WriteComponents(std::ostream& out, const GameObject& object) {
    std::vector<std::string> written;
    for (const ComponentRecord& record : object.Components) {
        std::ostringstream fields;
        WriteSpelling(fields, ComponentTypeEnumMacroRecord, record.type);
        if (WriteComponent(fields, record)) written.push_back(fields.str());
    }
    WriteInt(out, static_cast<long long>(written.size()));
    out << '\n';
    for (const std::string& component : written) out << component << '\n';
}

bool WriteComponent(std::ostream& out, const ComponentRecord& record) {
    switch (record.type) {
        case ComponentType::Player: return WriteData<PlayerData>(out, record, WritePlayer);
        case ComponentType::AI: return WriteData<AIData>(out, record, WriteAI);
        case ComponentType::KeyframedHost: return WriteData<KeyframedHostData>(out, record, WriteKeyframedHost);
        case ComponentType::KeyframedMovement: return WriteData<KeyframedMovementData>(out, record, WriteKeyframedMovement);
        case ComponentType::Force: return WriteData<ForceData>(out, record, WriteForce);
        case ComponentType::CollisionTracker: return true;  // no fields
        case ComponentType::Physics: return WriteData<PhysicsData>(out, record, WritePhysics);
        case ComponentType::CollisionBox: return WriteData<CollisionBoxData>(out, record, WriteCollisionBox);
        case ComponentType::Breakable: return NoWriter();
        case ComponentType::Collectables: return NoWriter();
        case ComponentType::Spawner: return NoWriter();
        case ComponentType::ParticleEmitter: return WriteData<ParticleEmitterData>(out, record, WriteParticleEmitter);
        case ComponentType::FramesChanger: return WriteData<FramesChangerData>(out, record, WriteFramesChanger);
        case ComponentType::ColorChanger: return WriteData<ColorChangerData>(out, record, WriteColorChanger);
        case ComponentType::Sound:
            if (!record.data) return NoWriter();
            WriteSound(record, out);
            return true;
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
        case ComponentType::EnvironmentEffect: return NoWriter();
        case ComponentType::SleepyHead: return NoWriter();
        case ComponentType::Stoopid: return NoWriter();
        case ComponentType::IHeartShark: return NoWriter();
        case ComponentType::Desperado: return NoWriter();
        case ComponentType::FooFighter: return NoWriter();
        case ComponentType::PsychoKiller: return NoWriter();
        case ComponentType::SleepyHeadBullet: return NoWriter();
        case ComponentType::Projectile: return NoWriter();
        case ComponentType::Friendly_Bullet: return NoWriter();
        case ComponentType::CheckPoint: return NoWriter();
        case ComponentType::PumpButton: return NoWriter();
        case ComponentType::PumpBalloon: return NoWriter();
        case ComponentType::Samson: return WriteData<SamsonData>(out, record, WriteSamson);
        case ComponentType::Styx: return NoWriter();
        case ComponentType::Chromeo: return NoWriter();
        case ComponentType::Reznor: return true;  // no fields
        case ComponentType::WorldmapPlayer: return NoWriter();
        default: ReportError("No information on how to export this component.", kModule, __LINE__); return false;
    }
}

void WriteLevel(std::ostream& out, const LevelHeader& header) {
    WriteLevelHeader(out, header);
    for (int layer = LayerCount - 1; layer >= 0; --layer) {
        for (const GameObject* object : LayerPools[layer]) {
            if (object->PoolIndex == -1) continue;
            WriteObjectRecord(out, *object);
            WriteComponents(out, *object);
        }
    }
}

bool WriteLevelFile(const std::string& path, const LevelHeader& header) {
    std::ostringstream out;
    WriteLevel(out, header);
    return WriteFileAtomically(path, out.str());
}
