// The shader effects' pass handlers: program selection and uniforms, the
// hot-spot animation and the backdrop shadows' extra quad.

#include "render/ShaderEffects.h"

#include <SDL.h>

#include <cmath>

#include "render/EffectDraw.h"
#include "objects/Object.h"
#include "render/ParticleEmitter.h"
#include "render/Shader.h"
#include "base/FrameClock.h"

// Called without a null check, so a replacement must be a valid function. The hot spots do not use
// it; they advance by FrameDelta.
std::uint32_t (*EffectClock)() = SDL_GetTicks;

namespace {

// What an effect needs to know about the quad it shades.
struct EffectTarget {
    Layer layer;
    Texture texture;
    // Cell index in the slot's grid, counted left to right and then down, as the wrap effect's
    // UVMin reads it.
    std::uint32_t frame;
    Vec2d scale;
    float alpha;
};

// The quad a backdrop shadow draws.
struct ShadowQuad {
    Texture texture;
    const QuadVertex* vertices;
    std::uint32_t vertexBuffer;
    std::uint32_t indexBuffer;
};

struct ProgramPair {
    GLSL_ShaderType world;
    GLSL_ShaderType screen;
};

// Reznor shares the default branch, so a type not listed also gets Reznor's pair. A new kind needs
// its own case here and in SetEffectUniforms, which sets nothing for an unlisted type.
ProgramPair ProgramsOf(ComponentType kind) {
    switch (kind) {
        case ComponentType::TextureWrapEffect:
            return {GLSL_ShaderType::TextureWrapNormal, GLSL_ShaderType::TextureWrapHUD};
        case ComponentType::StaticEffect: return {GLSL_ShaderType::StaticNormal, GLSL_ShaderType::StaticHUD};
        case ComponentType::TextureWaveHorizontalEffect:
            return {GLSL_ShaderType::TextureWaveHorizontalNormal, GLSL_ShaderType::TextureWaveHorizontalHUD};
        case ComponentType::ColorTripEffect: return {GLSL_ShaderType::ColorTripNormal, GLSL_ShaderType::ColorTripHUD};
        case ComponentType::RadarDishEffect: return {GLSL_ShaderType::RadarDishNormal, GLSL_ShaderType::RadarDishHUD};
        case ComponentType::FullColorTripEffect:
            return {GLSL_ShaderType::FullColorTripNormal, GLSL_ShaderType::FullColorTripHUD};
        case ComponentType::BasicBackDropShadowEffect:
            return {GLSL_ShaderType::BasicBackDropShadowNormal, GLSL_ShaderType::BasicBackDropShadowHUD};
        case ComponentType::BlurredBackDropShadowEffect:
            return {GLSL_ShaderType::BlurredBackDropShadowNormal, GLSL_ShaderType::BlurredBackDropShadowHUD};
        case ComponentType::GaussianBlurEffect:
            return {GLSL_ShaderType::GaussianBlurNormal, GLSL_ShaderType::GaussianBlurHUD};
        case ComponentType::ReznorShaderEffect:
        default: return {GLSL_ShaderType::ReznorShaderEffectNormal, GLSL_ShaderType::ReznorShaderEffectHUD};
    }
}

// "time" is the millisecond clock read as a signed 32-bit integer.
int ClockUniform() { return static_cast<std::int32_t>(EffectClock()); }

void SetWaveUniforms(const TextureWaveData& wave) {
    SetUniform1f("CycleTime", wave.CycleTime);
    SetUniform1f("Disruption", wave.Disruption);
    SetUniform1f("DisruptionRange", wave.DisruptionRange);
    SetUniform1i("OffsetTime", wave.OffsetTime);
    SetUniform1i("time", ClockUniform());
}

void SetHotSpotUniforms(const HotSpotBlock& block) {
    // Row i names the uniforms of Spots[i], and the five columns follow the order of the values
    // array below; reordering one without the other sends a colour to a position.
    static const char* const Names[3][5] = {
        {"HotSpot1ColorX", "HotSpot1ColorY", "HotSpot1ColorZ", "HotSpot1PosX", "HotSpot1PosY"},
        {"HotSpot2ColorX", "HotSpot2ColorY", "HotSpot2ColorZ", "HotSpot2PosX", "HotSpot2PosY"},
        {"HotSpot3ColorX", "HotSpot3ColorY", "HotSpot3ColorZ", "HotSpot3PosX", "HotSpot3PosY"}};
    for (int i = 0; i < 3; ++i) {
        const HotSpot& spot = block.Spots[i];
        const float values[5] = {spot.R, spot.G, spot.B, spot.X, spot.Y};
        for (int k = 0; k < 5; ++k) SetUniform1f(Names[i][k], values[k]);
    }
}

void SetBlurUniforms(float horizontal, float vertical, float samplesX, float samplesY) {
    SetUniform1f("BlurHorizontalAmount", horizontal);
    SetUniform1f("BlurVerticalAmount", vertical);
    SetUniform1f("TotalXSamples", samplesX);
    SetUniform1f("TotalYSamples", samplesY);
}

void SetShadowUniforms(const BackDropShadowData& shadow, float targetAlpha) {
    SetUniform1f("OffsetX", shadow.OffsetX);
    SetUniform1f("OffsetY", shadow.OffsetY);
    SetUniform1f("ShadowColorX", shadow.ShadowR);
    SetUniform1f("ShadowColorY", shadow.ShadowG);
    SetUniform1f("ShadowColorZ", shadow.ShadowB);
    // A fading quad takes its shadow along: a shadow alpha of 0.8 on a quad at 0.5 is sent as 0.4.
    SetUniform1f("ShadowColorW", shadow.ShadowA * targetAlpha);
}

// The uniforms of the kinds that replace the quad's program.
void SetEffectUniforms(ComponentRecord& record, const EffectTarget& target) {
    switch (record.type) {
        case ComponentType::TextureWrapEffect: {
            const TextureWrapData& wrap = *static_cast<TextureWrapData*>(record.data);
            std::uint32_t columns = 1, rows = 1;
            // Both counts are divisors below, the integer % included, so neither may be 0.
            // ApplyProgramEffect loads the slot beforehand, since its grid is 0 x 0 until then.
            FrameGridOfSlot(target.texture, &columns, &rows);
            SetUniform2f("UVLength", 1.0f / columns, 1.0f / rows);
            // The corner of the current cell. In a 4 x 2 grid, frame 5 is column 5 % 4 = 1 and row
            // 5 / 4 = 1, giving (0.25, 0.5). The row division must stay an integer one, before the
            // cast, or the column would leak into it.
            SetUniform2f("UVMin", static_cast<float>(target.frame % columns) / columns,
                         static_cast<float>(target.frame / columns) / rows);
            // Copies per axis, so a tile keeps its world size when the quad is scaled: a scale.x
            // of 20 with a TileWidth of 5 gives 4.
            SetUniform2f("AmountOfTextures", static_cast<float>(target.scale.x / wrap.TileWidth),
                         static_cast<float>(target.scale.y / wrap.TileHeight));
            return;
        }
        case ComponentType::StaticEffect: SetUniform1i("time", ClockUniform()); return;
        case ComponentType::TextureWaveHorizontalEffect:
            SetWaveUniforms(*static_cast<TextureWaveData*>(record.data));
            return;
        case ComponentType::ColorTripEffect: {
            // Taken by reference because the animation's state lives in the record: each call
            // moves it one FrameDelta further, then sends the result. Running the handler twice in
            // a frame for one record would double its speed.
            HotSpotBlock& block = static_cast<ColorTripData*>(record.data)->Block;
            AnimateHotSpots(block, FrameDelta);
            SetHotSpotUniforms(block);
            return;
        }
        case ComponentType::RadarDishEffect: {
            const RadarDishData& dish = *static_cast<RadarDishData*>(record.data);
            SetUniform1f("ColorSpeed", dish.ColorSpeed);
            SetUniform1i("Horizontal", dish.Horizontal);
            SetUniform1i("OffsetTime", dish.OffsetTime);
            SetUniform1i("time", ClockUniform());
            return;
        }
        case ComponentType::FullColorTripEffect: {
            FullColorTripData& trip = *static_cast<FullColorTripData*>(record.data);
            SetWaveUniforms(trip.Wave);
            AnimateHotSpots(trip.Block, FrameDelta);
            SetHotSpotUniforms(trip.Block);
            return;
        }
        case ComponentType::GaussianBlurEffect: {
            const GaussianBlurData& blur = *static_cast<GaussianBlurData*>(record.data);
            SetBlurUniforms(blur.BlurHorizontal, blur.BlurVertical, blur.SamplesX, blur.SamplesY);
            return;
        }
        case ComponentType::ReznorShaderEffect: {
            std::uint32_t columns = 1, rows = 1;
            FrameGridOfSlot(target.texture, &columns, &rows);
            SetUniform1i("time", ClockUniform());
            SetUniform1i("frame", static_cast<int>(target.frame));
            // Despite their names, these two uniforms carry the cell counts of the animation grid,
            // not pixels.
            SetUniform1i("TextureWidth", static_cast<int>(columns));
            SetUniform1i("TextureHeight", static_cast<int>(rows));
            return;
        }
        // The shadow kinds do not come through here; DrawShadow fills their uniforms.
        default: return;
    }
}

// Every kind but the shadows: the effect's program is the one the quad is drawn with.
void ApplyProgramEffect(ComponentRecord& record, const EffectTarget& target, bool& useDefaultProgram) {
    useDefaultProgram = false;
    EnsureSlotLoaded(target.texture);
    const ProgramPair pair = ProgramsOf(record.type);
    // The uniform setters name no program and act on the selected one, so the selection has to
    // precede them.
    SelectProgramForLayer(pair.world, pair.screen, target.layer);
    SetEffectUniforms(record, target);
    SetAspectRatioUniform();
}

// The shadow copy of the quad, drawn before (under) the quad itself. The
// default program draws the quad afterwards.
void DrawShadow(ComponentRecord& record, const EffectTarget& target, const ShadowQuad& quad) {
    const ProgramPair pair = ProgramsOf(record.type);
    SelectProgramForLayer(pair.world, pair.screen, target.layer);
    // The blurred kind nests its BackDropShadowData in a larger struct, so the cast must match the
    // type. The else branch takes whatever is not basic as blurred; both callers let only the two
    // shadow kinds through.
    if (record.type == ComponentType::BasicBackDropShadowEffect) {
        SetShadowUniforms(*static_cast<BackDropShadowData*>(record.data), target.alpha);
    } else {
        const BlurredBackDropShadowData& blurred = *static_cast<BlurredBackDropShadowData*>(record.data);
        SetShadowUniforms(blurred.Shadow, target.alpha);
        SetBlurUniforms(blurred.BlurHorizontal, blurred.BlurVertical, blurred.SamplesX, blurred.SamplesY);
    }
    SetAspectRatioUniform();
    EnsureSlotLoaded(quad.texture);
    DrawQuadUnculled(quad.texture, nullptr, quad.vertices, quad.vertexBuffer, quad.indexBuffer);
}

// std::fmod keeps the sign of its first argument: 1.25 becomes 0.25, while -0.25 stays -0.25.
// Exactly 0 and 1 pass unchanged.
float WrapUnit(float value) { return (value < 0.0f || value > 1.0f) ? std::fmod(value, 1.0f) : value; }

}  // namespace

void AnimateHotSpots(HotSpotBlock& block, float dt) {
    const float move = block.MoveSpeed * dt;
    for (HotSpot& spot : block.Spots) {
        spot.Angle += move;
        spot.X += move;
        // Y is recomputed from Angle, so its earlier value has no influence, whereas X accumulates
        // and needs the wrap to stay bounded.
        spot.Y = std::sin(spot.Angle);
        spot.X = WrapUnit(spot.X);
        spot.Y = WrapUnit(spot.Y);
    }

    const float cycle = block.ColorSpeed * dt;
    for (HotSpot& spot : block.Spots) spot.Phase += cycle;
    HotSpot& first = block.Spots[0];
    // A float widened to double can never equal 0.33 or 0.66, so the strict comparisons below
    // leave no gap between the ramps.
    const double t = first.Phase;
    if (t < 0.33) {
        // 3.0303 is about 1 / 0.33, so one channel rises as another falls: at t = 0.165 green is
        // 0.5 and blue is 1 - 3.0303 * 0.165, also about 0.5.
        first.R = 0.0f;
        first.G = static_cast<float>(t / 0.33);
        first.B = static_cast<float>(1.0 - 3.0303 * t);
    } else if (t > 0.33 && t < 0.66) {
        first.R = static_cast<float>((t - 0.33) / 0.33);
        first.G = static_cast<float>(1.0 - 3.0303 * (t - 0.33));
        first.B = 0.0f;
    } else if (t > 0.66 && t < 1.0) {
        first.R = static_cast<float>(1.0 - 3.0303 * (t - 0.66));
        first.G = 0.0f;
        first.B = static_cast<float>((t - 0.66) / 0.33);
    } else {
        // Overshoot is dropped, not carried: a phase of 1.02 restarts at 0, not 0.02. The next
        // call adds its step before it picks a colour.
        first.Phase = 0.0f;  // the colour of this frame stays
    }
}

bool UpdateShaderEffect(ComponentRecord& record, ComponentPassContext& context) {
    GameObject* object = context.object;
    // Without data the effect is skipped and useDefaultProgram is left as the caller set it.
    if (record.data == nullptr) return false;
    const EffectTarget target{object->Layer, object->TextureSlot, static_cast<std::uint32_t>(object->AnimationFrame),
                              object->Scale, object->Color.a};
    if (!IsBackDropShadowKind(record.type)) {
        ApplyProgramEffect(record, target, context.useDefaultProgram);
        return false;
    }
    // The shadow quad is drawn in mode 1 only, whereas the program effects above act in whatever
    // mode the handler is called.
    if (context.mode != 1) return false;
    // The shadow is drawn ahead of the object's own quad, so a pending move has to be settled
    // here, before the visibility test and the use of the vertex data. A second shadow on the
    // object then skips the refresh unless the flag is set again.
    if (object->Moved) {
        object->Moved = false;
        RefreshTransform(object, false);
    }
    if (!IsOnScreen(object)) return false;
    DrawShadow(record, target, {object->TextureSlot, object->VertexData, object->VertexBuffer, object->IndexBuffer});
    return false;
}

// Works like UpdateShaderEffect, but the layer comes from the pass context instead of the
// particle, and a shadow is drawn without a mode check.
bool UpdateParticleShaderEffect(ComponentRecord& record, ParticlePassContext& context) {
    Particle& particle = *context.particle;
    if (record.data == nullptr) return false;
    const EffectTarget target{context.layer, particle.TextureSlot, particle.AnimationFrame, particle.Scale,
                              particle.Color.a};
    if (!IsBackDropShadowKind(record.type)) {
        ApplyProgramEffect(record, target, context.useDefaultProgram);
        return false;
    }
    // Particles are never culled; the shadow goes where the particle's draw will put it.
    PlaceParticleQuad(particle);
    DrawShadow(record, target,
               {particle.TextureSlot, particle.VertexData, particle.VertexBuffer, particle.IndexBuffer});
    return false;
}
