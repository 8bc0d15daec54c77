// Construction, copying, reading and writing of the shader-effect kinds.

#include "base/GameRandom.h"
#include "base/LevelText.h"
#include "base/MathTypes.h"
#include "physics/PhysicsComponent.h"
#include "render/ShaderEffects.h"

namespace {


// Both ends of the range can occur: a draw of 0 gives 0.0 and a draw of 32767 gives exactly 1.0.
// Each call consumes one number from the game's generator, so adding or moving a call changes what
// later draws receive.
float UnitRand() { return static_cast<float>(GameRand()) / 32767.0f; }

// Takes 23 values: seven for each of the three spots, then the two speeds. The order is the stored
// format and has to stay in step with WriteHotSpotBlock. ColorTripEffect reads this block alone;
// FullColorTripEffect reads it after its wave.
void ReadHotSpotBlock(std::istream& in, HotSpotBlock& block) {
    for (HotSpot& spot : block.Spots) {
        // The list holds addresses, so the loop fills the spot itself; a list of plain floats
        // would only receive copies.
        for (float* field : {&spot.R, &spot.G, &spot.B, &spot.X, &spot.Y, &spot.Angle, &spot.Phase})
            ReadValue(in, *field);
    }
    ReadValue(in, block.ColorSpeed);
    ReadValue(in, block.MoveSpeed);
}

void WriteHotSpotBlock(std::ostream& out, const HotSpotBlock& block) {
    for (const HotSpot& spot : block.Spots) {
        for (float field : {spot.R, spot.G, spot.B, spot.X, spot.Y, spot.Angle, spot.Phase}) WriteFloat(out, field);
    }
    WriteFloat(out, block.ColorSpeed);
    WriteFloat(out, block.MoveSpeed);
}

// OffsetTime is an integer and the other three are floats, and ReadValue is handed the field
// itself, so changing a field's type here also means changing the call that writes it in
// WriteTextureWaveHorizontalEffect.
void ReadTextureWave(std::istream& in, TextureWaveData& wave) {
    ReadValue(in, wave.OffsetTime);
    ReadValue(in, wave.Disruption);
    ReadValue(in, wave.CycleTime);
    ReadValue(in, wave.DisruptionRange);
}

// Offsets come first, then red, green, blue and alpha. Both backdrop shadows use this, so a change
// of order affects the stored form of the plain and the blurred kind alike.
void ReadShadow(std::istream& in, BackDropShadowData& shadow) {
    for (float* field :
         {&shadow.OffsetX, &shadow.OffsetY, &shadow.ShadowR, &shadow.ShadowG, &shadow.ShadowB, &shadow.ShadowA})
        ReadValue(in, *field);
}

// Takes four separate references because BlurredBackDropShadowData and GaussianBlurData share no
// base type, though they hold the same four fields in the same order.
void ReadBlur(std::istream& in, float& horizontal, float& vertical, float& samplesX, float& samplesY) {
    ReadValue(in, horizontal);
    ReadValue(in, vertical);
    ReadValue(in, samplesX);
    ReadValue(in, samplesY);
}

// Values go out in the order they stand in the braces, so each caller's list is itself the stored
// field order.
void WriteFloats(std::ostream& out, std::initializer_list<float> values) {
    for (float value : values) WriteFloat(out, value);
}

}  // namespace

TextureWaveData DefaultTextureWave() {
    TextureWaveData wave;
    // A random start on the clock keeps waves created at the same moment from normally moving in
    // step. The other fields keep the struct's defaults of 1.
    wave.OffsetTime = GameRand();
    return wave;
}

// Makes ten draws in a fixed order: X and Y for each spot in turn, then three angles, then one
// shared phase. Merging the loops would hand the same random numbers to different fields.
HotSpotBlock DefaultHotSpotBlock() {
    HotSpotBlock block;
    constexpr float Colors[3][3] = {{0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    // Radians: the base directions are 0, 180 and 120 degrees for spots 0, 1 and 2. Each gets its
    // own draw of up to one radian on top, so a draw of 0.5 gives about 0.5, 3.64 and 2.59.
    constexpr double AngleBase[3] = {0.0, kPi, 2.0 * kPi / 3.0};
    for (int i = 0; i < 3; ++i) {
        block.Spots[i].R = Colors[i][0];
        block.Spots[i].G = Colors[i][1];
        block.Spots[i].B = Colors[i][2];
    }
    for (HotSpot& spot : block.Spots) {
        spot.X = UnitRand();
        spot.Y = UnitRand();
    }
    for (int i = 0; i < 3; ++i)
        block.Spots[i].Angle = static_cast<float>(static_cast<double>(UnitRand()) + AngleBase[i]);
    // One draw serves all three spots, which keeps their phases about a third apart. The sums are
    // not wrapped: u = 0.5 gives 0.5, 0.83 and 1.16, and the last can reach 1.66.
    const float u = UnitRand();
    block.Spots[0].Phase = u;
    block.Spots[1].Phase = u + 0.33f;
    block.Spots[2].Phase = u + 0.66f;
    return block;
}

// Kinds whose defaults are fixed go through ConstructRecordData; the four with random defaults
// allocate here and overwrite record.data without releasing an earlier value, so the record must
// not already own data. False means the type is not a shader effect, and the record is left
// untouched.
bool ConstructShaderEffect(ComponentRecord& record) {
    switch (record.type) {
        case ComponentType::TextureWrapEffect: return ConstructRecordData<TextureWrapData>(record);
        case ComponentType::StaticEffect: return ConstructRecordData<StaticEffectData>(record);
        case ComponentType::TextureWaveHorizontalEffect:
            record.data = new TextureWaveData(DefaultTextureWave());
            return true;
        case ComponentType::ColorTripEffect: record.data = new ColorTripData{DefaultHotSpotBlock()}; return true;
        case ComponentType::RadarDishEffect: {
            RadarDishData* dish = new RadarDishData();
            dish->OffsetTime = GameRand();
            record.data = dish;
            return true;
        }
        case ComponentType::FullColorTripEffect: {
            FullColorTripData* trip = new FullColorTripData();
            // The wave draws before the block, eleven draws in all; swapping the two lines changes
            // the values both get from the same random sequence.
            trip->Wave = DefaultTextureWave();
            trip->Block = DefaultHotSpotBlock();
            record.data = trip;
            return true;
        }
        case ComponentType::BasicBackDropShadowEffect: return ConstructRecordData<BackDropShadowData>(record);
        case ComponentType::BlurredBackDropShadowEffect: return ConstructRecordData<BlurredBackDropShadowData>(record);
        case ComponentType::GaussianBlurEffect: return ConstructRecordData<GaussianBlurData>(record);
        case ComponentType::ReznorShaderEffect: return ConstructRecordData<ReznorShaderEffectData>(record);
        default: return false;
    }
}

// The type given to DestroyRecordData must be the one ConstructShaderEffect allocated, so
// record.type may not change in between. A new kind needs a case in both switches.
void DestroyShaderEffect(ComponentRecord& record) {
    switch (record.type) {
        case ComponentType::TextureWrapEffect: DestroyRecordData<TextureWrapData>(record); return;
        case ComponentType::StaticEffect: DestroyRecordData<StaticEffectData>(record); return;
        case ComponentType::TextureWaveHorizontalEffect: DestroyRecordData<TextureWaveData>(record); return;
        case ComponentType::ColorTripEffect: DestroyRecordData<ColorTripData>(record); return;
        case ComponentType::RadarDishEffect: DestroyRecordData<RadarDishData>(record); return;
        case ComponentType::FullColorTripEffect: DestroyRecordData<FullColorTripData>(record); return;
        case ComponentType::BasicBackDropShadowEffect: DestroyRecordData<BackDropShadowData>(record); return;
        case ComponentType::BlurredBackDropShadowEffect: DestroyRecordData<BlurredBackDropShadowData>(record); return;
        case ComponentType::GaussianBlurEffect: DestroyRecordData<GaussianBlurData>(record); return;
        case ComponentType::ReznorShaderEffect: DestroyRecordData<ReznorShaderEffectData>(record); return;
        default: return;
    }
}

// StaticEffect and ReznorShaderEffect hold nothing: the clone's fresh data stays.
void CopyShaderEffect(ComponentRecord& target, const ComponentRecord& source, int, int) {
    // The source's type picks the data type for both records, so the target must already be
    // constructed as the same kind. Nothing here compares the two types.
    switch (source.type) {
        case ComponentType::TextureWrapEffect: CopyRecordData<TextureWrapData>(target, source); return;
        case ComponentType::TextureWaveHorizontalEffect: CopyRecordData<TextureWaveData>(target, source); return;
        case ComponentType::ColorTripEffect: CopyRecordData<ColorTripData>(target, source); return;
        case ComponentType::RadarDishEffect: CopyRecordData<RadarDishData>(target, source); return;
        case ComponentType::FullColorTripEffect: CopyRecordData<FullColorTripData>(target, source); return;
        case ComponentType::BasicBackDropShadowEffect: CopyRecordData<BackDropShadowData>(target, source); return;
        case ComponentType::BlurredBackDropShadowEffect:
            CopyRecordData<BlurredBackDropShadowData>(target, source);
            return;
        case ComponentType::GaussianBlurEffect: CopyRecordData<GaussianBlurData>(target, source); return;
        default: return;
    }
}

void ReadShaderEffect(ComponentRecord& record, std::istream& in) {
    // Without data there is nowhere to store the fields, so the function returns before taking
    // anything from the stream.
    if (record.data == nullptr) return;
    switch (record.type) {
        case ComponentType::TextureWrapEffect: {
            TextureWrapData& wrap = RecordData<TextureWrapData>(record);
            ReadValue(in, wrap.TileWidth);
            ReadValue(in, wrap.TileHeight);
            return;
        }
        case ComponentType::TextureWaveHorizontalEffect:
            ReadTextureWave(in, RecordData<TextureWaveData>(record));
            return;
        case ComponentType::ColorTripEffect: ReadHotSpotBlock(in, RecordData<ColorTripData>(record).Block); return;
        case ComponentType::RadarDishEffect: {
            RadarDishData& dish = RecordData<RadarDishData>(record);
            ReadValue(in, dish.OffsetTime);
            ReadValue(in, dish.ColorSpeed);
            ReadValue(in, dish.Horizontal);
            return;
        }
        case ComponentType::FullColorTripEffect: {
            FullColorTripData& trip = RecordData<FullColorTripData>(record);
            // Wave first, then spots: 4 + 23 = 27 values, in the order WriteFullColorTripEffect
            // puts them out.
            ReadTextureWave(in, trip.Wave);
            ReadHotSpotBlock(in, trip.Block);
            return;
        }
        case ComponentType::BasicBackDropShadowEffect: ReadShadow(in, RecordData<BackDropShadowData>(record)); return;
        case ComponentType::BlurredBackDropShadowEffect: {
            BlurredBackDropShadowData& blurred = RecordData<BlurredBackDropShadowData>(record);
            ReadShadow(in, blurred.Shadow);
            ReadBlur(in, blurred.BlurHorizontal, blurred.BlurVertical, blurred.SamplesX, blurred.SamplesY);
            return;
        }
        case ComponentType::GaussianBlurEffect: {
            GaussianBlurData& blur = RecordData<GaussianBlurData>(record);
            ReadBlur(in, blur.BlurHorizontal, blur.BlurVertical, blur.SamplesX, blur.SamplesY);
            return;
        }
        default: return;  // StaticEffect, ReznorShaderEffect: no fields
    }
}

// These two fields are doubles, unlike the float fields of the other effects, hence WriteDouble.
void WriteTextureWrapEffect(std::ostream& out, const TextureWrapData& data) {
    WriteDouble(out, data.TileWidth);
    WriteDouble(out, data.TileHeight);
}

void WriteTextureWaveHorizontalEffect(std::ostream& out, const TextureWaveData& data) {
    // Kept out of the float list because a float holds whole numbers exactly only up to 16777216,
    // and larger offsets could be rounded.
    WriteInt(out, data.OffsetTime);
    WriteFloats(out, {data.Disruption, data.CycleTime, data.DisruptionRange});
}

void WriteColorTripEffect(std::ostream& out, const ColorTripData& data) { WriteHotSpotBlock(out, data.Block); }

void WriteRadarDishEffect(std::ostream& out, const RadarDishData& data) {
    WriteInt(out, data.OffsetTime);
    WriteFloat(out, data.ColorSpeed);
    WriteInt(out, data.Horizontal);
}

// Built from the same two writers the separate effects use, so a change to either format changes
// this one too, just as the readers are shared.
void WriteFullColorTripEffect(std::ostream& out, const FullColorTripData& data) {
    WriteTextureWaveHorizontalEffect(out, data.Wave);
    WriteHotSpotBlock(out, data.Block);
}

void WriteBasicBackDropShadowEffect(std::ostream& out, const BackDropShadowData& data) {
    WriteFloats(out, {data.OffsetX, data.OffsetY, data.ShadowR, data.ShadowG, data.ShadowB, data.ShadowA});
}

// Stores ten floats: the six of the shadow, then the four blur values, matching ReadShadow
// followed by ReadBlur.
void WriteBlurredBackDropShadowEffect(std::ostream& out, const BlurredBackDropShadowData& data) {
    WriteBasicBackDropShadowEffect(out, data.Shadow);
    WriteFloats(out, {data.BlurHorizontal, data.BlurVertical, data.SamplesX, data.SamplesY});
}

void WriteGaussianBlurEffect(std::ostream& out, const GaussianBlurData& data) {
    WriteFloats(out, {data.BlurHorizontal, data.BlurVertical, data.SamplesX, data.SamplesY});
}
