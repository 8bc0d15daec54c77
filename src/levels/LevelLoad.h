#pragma once
// Reading levels: a header (music, main camera, off-screen handling) and a
// flat list of object records, each followed by its component list. Levels
// live in "levels/NAME.sav" beside the game, else in "../levels/NAME.sav".

#include <istream>
#include <limits>
#include <string>
#include <type_traits>

#include "Enums.h"

struct GameObject;

// Plain numbers read straight from the stream buffer: levels are mostly
// numbers, and locale-aware extraction made them the bulk of a load. Each
// skips leading whitespace; false (failbit set) on a malformed number.
bool ReadReal(std::istream& in, double& value);
bool ReadReal(std::istream& in, float& value);
bool ReadInteger(std::istream& in, long long& value);
// Consumes the separator character that follows every value.
bool ReadSeparator(std::istream& in);

// Reads one value and the separator character after it. False once the
// stream has failed (a malformed value or the end of the file).
template <class T>
bool ReadValue(std::istream& in, T& value) {
    if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        return ReadReal(in, value) && ReadSeparator(in);
    } else if constexpr ((std::is_integral_v<T> && std::is_signed_v<T> && !std::is_same_v<T, char> &&
                          !std::is_same_v<T, signed char>) ||
                         std::is_same_v<T, bool>) {
        long long number = 0;
        if (!ReadInteger(in, number)) return false;
        bool fits = number == 0 || number == 1;
        if constexpr (!std::is_same_v<T, bool>) {
            fits = number >= std::numeric_limits<T>::min() && number <= std::numeric_limits<T>::max();
        }
        if (!fits) {
            in.setstate(std::ios::failbit);
            return false;
        }
        value = static_cast<T>(number);
        return ReadSeparator(in);
    } else {
        char separator;
        in >> value >> separator;
        return !in.fail();
    }
}

// Reads one word and its separator and looks it up as a spelling of the
// named enumeration: -1 for a word that is not one (or a failed stream).
int ReadSpelling(std::istream& in, const char* enumName);

template <class E>
bool ReadEnum(std::istream& in, const char* enumName, E& value) {
    value = static_cast<E>(ReadSpelling(in, enumName));
    return !in.fail();
}

struct LevelHeader {
    music track = static_cast<music>(-1);  // -1: the music playing is kept
    CameraType cameraType = CameraType::None;
    OffscreenHandlingType offscreenHandling = OffscreenHandlingType::None;
    bool cameraFlag = false;  // the main camera's Smooth setting
};

// Identifiers above this are taken for damage: the object table grows to
// the identifier, and no level holds a million objects.
constexpr int kMaxLevelObjectId = 1 << 20;

bool ReadLevelHeader(std::istream& in, LevelHeader& header);
// The 24 values of one object record (without its component list) into a
// scratch object. Also used for the objects that paths and spawners embed.
bool ReadObjectRecord(std::istream& in, GameObject& scratch);
// Object records with their components, until the end of the input or the
// first damaged record, which is dropped with one error line naming source.
// Returns the number of objects created.
int ReadLevelObjects(std::istream& in, const std::string& source);

// Replaces the world with the level. checkpointId: the checkpoint object at
// which the players start; -1 for the level's start.
void LoadLevel(const std::string& name, bool startMusic, int checkpointId);

// Calls into subsystems built on top of the loader; each defaults to doing
// nothing and is installed by its owner.
struct LevelLoadCallTable {
    void (*resetOffscreenHandling)();       // the off-screen warning state
    void (*startLevelMusic)(music track);   // through the ScreenQuad's music channel
    void (*createPauseMenu)();              // after a load in the Game state
};
extern LevelLoadCallTable LevelLoadCalls;
void ResetLevelLoadCalls();

// Registers levels and saves with the game-state manager (the Game state's
// level load, the completed flag) and the main loop (play time, the slot
// written and released at shutdown).
void InstallLevelCalls();
