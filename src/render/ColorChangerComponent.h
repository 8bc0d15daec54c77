#pragma once
// ColorChanger: moves an object's (or a particle's) colour at constant rates
// per second, each channel clamped to [0, 1]. Particle templates fade their
// particles out with an alpha rate of -1 / lifetime.
// Uses: base, objects, physics, render.

#include <istream>
#include <ostream>

#include "objects/Component.h"
#include "base/MathTypes.h"

struct ColorChangerData {
    float RateR = 0.0f;  // colour units per second
    float RateG = 0.0f;
    float RateB = 0.0f;
    float RateA = 0.0f;
};

// One frame (FrameDelta) of the rates, R, G, B, A in that order, clamped.
void ApplyColorRates(const ColorChangerData& changer, Color4f& color);

bool ConstructColorChanger(ComponentRecord& record);
void DestroyColorChanger(ComponentRecord& record);
void CopyColorChanger(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
// Applies the rates to the object's colour and marks it Moved.
bool UpdateColorChanger(ComponentRecord& record, ComponentPassContext& context);
void ReadColorChanger(ComponentRecord& record, std::istream& in);
void WriteColorChanger(std::ostream& out, const ColorChangerData& data);
