#pragma once
// Teaching signs: a board standing in the level (no collision) that writes
// one lesson on itself, a move and its control, with the control named for
// the device of the nearest player (a key for the keyboard, a button for a
// controller, from the binding tables). Driven by the AI component while on
// screen. Uses: base, objects, players.

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "Enums.h"
#include "objects/Component.h"
#include "objects/TextLabel.h"

struct GameObject;

constexpr int kSignRows = 3;

struct SignData {
    SignLesson lesson = SignLesson::Run;
    // Run-time: the written rows and the device they were written for.
    TextLabel rows[kSignRows];
    std::uint64_t rowsRelease = 0;  // PoolReleaseCount when the rows were made
    bool rowsMade = false;
    int device = -100;
};

// The lesson's rows for a device (-1 keyboard, 0 to 3 a controller).
std::vector<std::string> SignText(SignLesson lesson, int device);
// The device of the joined player nearest to the sign, or -1 (the keyboard)
// when nobody has joined.
int NearestPlayerDevice(const GameObject* sign);

void UpdateSignBehaviour(ComponentRecord& behaviour, GameObject* object);

bool ConstructSign(ComponentRecord& record);
void DestroySign(ComponentRecord& record);
void CopySign(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
void ReadSign(ComponentRecord& record, std::istream& in);
void WriteSign(std::ostream& out, const SignData& data);
