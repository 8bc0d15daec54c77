#pragma once
// The pump button: every hit it takes is passed on to its balloon's Health,
// and it shows pressed for a moment. Driven by the AI component. Uses base,
// objects, ai and audio.

#include <istream>
#include <ostream>

#include "objects/Component.h"

struct GameObject;

struct PumpButtonData {
    double pressTimer = 0.0;  // seconds since the last hit
    int balloonId = -1;       // the balloon it pumps
};

// The button shows pressed this long after a hit (seconds).
constexpr double kButtonPressedSeconds = 0.2;

void UpdatePumpButtonBehaviour(ComponentRecord& behaviour, GameObject* object);

bool ConstructPumpButton(ComponentRecord& record);
void DestroyPumpButton(ComponentRecord& record);
void CopyPumpButton(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
void ReadPumpButton(ComponentRecord& record, std::istream& in);
void WritePumpButton(std::ostream& out, const PumpButtonData& data);
