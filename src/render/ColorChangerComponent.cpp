/*
 * Fades or shifts colours over time: an update adds rate times FrameDelta to the object's colour
 * and marks the object Moved. ApplyColorRates takes a bare colour, so it works without a component
 * record, and the rest ties the rates to record storage and level text.
 */
#include "render/ColorChangerComponent.h"

#include "base/LevelText.h"
#include "objects/Object.h"
#include "physics/PhysicsComponent.h"
#include "base/FrameClock.h"

namespace {

// A NaN fails both comparisons and is returned unchanged.
float ClampUnit(float value) {
    if (value > 1.0f) return 1.0f;
    if (value < 0.0f) return 0.0f;
    return value;
}

}  // namespace

void ApplyColorRates(const ColorChangerData& changer, Color4f& color) {
    const float dt = FrameDelta;
    // With alpha 1, RateA -0.5 and a 0.02 s frame, alpha becomes 0.99.
    color.r = ClampUnit(color.r + changer.RateR * dt);
    color.g = ClampUnit(color.g + changer.RateG * dt);
    color.b = ClampUnit(color.b + changer.RateB * dt);
    color.a = ClampUnit(color.a + changer.RateA * dt);
}

bool ConstructColorChanger(ComponentRecord& record) { return ConstructRecordData<ColorChangerData>(record); }
void DestroyColorChanger(ComponentRecord& record) { DestroyRecordData<ColorChangerData>(record); }
void CopyColorChanger(ComponentRecord& target, const ComponentRecord& source, int, int) {
    CopyRecordData<ColorChangerData>(target, source);
}

bool UpdateColorChanger(ComponentRecord& record, ComponentPassContext& context) {
    ApplyColorRates(RecordData<ColorChangerData>(record), context.object->Color);
    context.object->Moved = true;
    return false;
}

void ReadColorChanger(ComponentRecord& record, std::istream& in) {
    ColorChangerData& c = RecordData<ColorChangerData>(record);
    // Same channel order as WriteColorChanger; changing one alone would swap channels on loading.
    for (float* rate : {&c.RateR, &c.RateG, &c.RateB, &c.RateA}) ReadValue(in, *rate);
}

void WriteColorChanger(std::ostream& out, const ColorChangerData& c) {
    for (float rate : {c.RateR, c.RateG, c.RateB, c.RateA}) WriteFloat(out, rate);
}
