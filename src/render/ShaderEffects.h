#pragma once
// Shader-effect components (ComponentType 17 to 26). An effect on an object
// or a particle selects its own program pair (the world program with the
// layer's camera, or the screen program on a layer without camera) and
// fills that program's uniforms; the quad draw that follows uses it. The two
// backdrop shadows instead draw an extra shadow copy of the quad under the
// object and leave the ordinary draw to the default program. Effects keep
// running while the game is paused.
// Uses: base, objects, render; SDL.

#include <cstdint>
#include <istream>
#include <ostream>

#include "objects/Component.h"
#include "Enums.h"
#include "base/MathTypes.h"

struct Particle;
struct ParticlePassContext;

struct TextureWrapData {
    double TileWidth = 5.0;  // world units one copy of the frame covers
    double TileHeight = 5.0;
};

struct StaticEffectData {};
struct ReznorShaderEffectData {};

// One drifting colour spot of the colour-trip effects. Positions run 0..1
// across and down the texture.
struct HotSpot {
    float R = 0.0f, G = 0.0f, B = 0.0f;
    float X = 0.0f, Y = 0.0f;
    float Angle = 0.0f;
    float Phase = 0.0f;  // only spot 1's phase drives a colour; the others are carried
};

struct HotSpotBlock {
    HotSpot Spots[3];
    float ColorSpeed = 1.0f;
    float MoveSpeed = 1.0f;
};

struct TextureWaveData {
    std::int32_t OffsetTime = 0;  // milliseconds added to the clock
    float Disruption = 1.0f;
    float CycleTime = 1.0f;
    float DisruptionRange = 1.0f;
};

struct ColorTripData {
    HotSpotBlock Block;
};

struct RadarDishData {
    std::int32_t OffsetTime = 0;
    float ColorSpeed = 1.0f;
    std::int32_t Horizontal = 1;
};

struct FullColorTripData {
    TextureWaveData Wave;
    HotSpotBlock Block;
};

struct BackDropShadowData {
    float OffsetX = -0.0025f;
    float OffsetY = -0.0025f;
    float ShadowR = 0.0f, ShadowG = 0.0f, ShadowB = 0.0f, ShadowA = 1.0f;
};

struct BlurredBackDropShadowData {
    BackDropShadowData Shadow{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    float BlurHorizontal = 400.0f;
    float BlurVertical = 900.0f;
    float SamplesX = 2.0f;
    float SamplesY = 2.0f;
};

struct GaussianBlurData {
    float BlurHorizontal = 300.0f;
    float BlurVertical = 300.0f;
    float SamplesX = 9.0f;
    float SamplesY = 9.0f;
};

// Construction defaults that draw from rand(): the offsets, the hot-spot
// positions, angles and phases.
TextureWaveData DefaultTextureWave();
HotSpotBlock DefaultHotSpotBlock();

// One frame of the hot spots: motion by MoveSpeed, then spot 1's colour
// cycle by ColorSpeed (blue, green, red, back to blue once per unit phase).
void AnimateHotSpots(HotSpotBlock& block, float dt);

inline bool IsBackDropShadowKind(ComponentType kind) {
    return kind == ComponentType::BasicBackDropShadowEffect || kind == ComponentType::BlurredBackDropShadowEffect;
}

// Data handling of all ten kinds; the record's type selects the kind.
bool ConstructShaderEffect(ComponentRecord& record);
void DestroyShaderEffect(ComponentRecord& record);
void CopyShaderEffect(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
void ReadShaderEffect(ComponentRecord& record, std::istream& in);

// The pass handlers: for objects (RunComponentPass) and for particles
// (RunParticleComponents). Both leave the component in place (false).
bool UpdateShaderEffect(ComponentRecord& record, ComponentPassContext& context);
bool UpdateParticleShaderEffect(ComponentRecord& record, ParticlePassContext& context);

// Writers: the exact inverse of the readers.
void WriteTextureWrapEffect(std::ostream& out, const TextureWrapData& data);
void WriteTextureWaveHorizontalEffect(std::ostream& out, const TextureWaveData& data);
void WriteColorTripEffect(std::ostream& out, const ColorTripData& data);
void WriteRadarDishEffect(std::ostream& out, const RadarDishData& data);
void WriteFullColorTripEffect(std::ostream& out, const FullColorTripData& data);
void WriteBasicBackDropShadowEffect(std::ostream& out, const BackDropShadowData& data);
void WriteBlurredBackDropShadowEffect(std::ostream& out, const BlurredBackDropShadowData& data);
void WriteGaussianBlurEffect(std::ostream& out, const GaussianBlurData& data);
// StaticEffect and ReznorShaderEffect store no fields.

// The "time" uniform's clock in milliseconds; SDL_GetTicks unless a test
// installs its own.
extern std::uint32_t (*EffectClock)();
