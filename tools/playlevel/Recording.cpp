/*
 * Converts between a recording's text and a Recording, and carries its changes to and from
 * KeyboardInput. Reading and writing share one line grammar, so what WriteRecording puts out is
 * meant to go back through ParseRecording. Replaying and capturing are both called once per frame
 * and keep their progress in state the caller owns: a cursor into the changes for one, a copy of
 * the held table for the other. Both rely on the changes being in ascending frame order. The start
 * functions set up slots, level names and the view before the first frame runs.
 */
#include "Recording.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ENUM_MACRO.h"
#include "base/FileCheck.h"
#include "base/GameFlags.h"
#include "base/Input.h"
#include "base/SaveFolders.h"
#include "core/GameStateManager.h"
#include "core/System.h"
#include "core/SystemHooks.h"
#include "frontend/VictoryBanner.h"
#include "players/Player.h"

namespace {

// A recording of the longest run the format allows is a few megabytes.
constexpr std::uintmax_t kLargestRecording = 16u << 20;  // bytes

bool Fail(std::string* error, const std::string& path, int line, const std::string& what) {
    *error = path + ":" + std::to_string(line) + ": " + what;
    return false;
}

bool PlayableCharacter(CharacterID c) {
    return c == CharacterID::Samson || c == CharacterID::Styx || c == CharacterID::Chromeo ||
           c == CharacterID::Reznor;
}

// Dropping '\r' lets files with Windows line ends parse; spaces inside the text stay, as in "A
// Nice Start".
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    // Without this, a blank text would pass npos to substr, which throws.
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

bool ReadRecording(const std::string& path, Recording* recording, std::string* error) {
    const FileProblem problem = CheckReadableFile(path, kLargestRecording);
    if (problem != FileProblem::None) return Fail(error, path, 0, FileProblemText(problem, kLargestRecording));
    std::ifstream file(path);
    if (!file) return Fail(error, path, 0, "cannot be opened");
    return ParseRecording(file, path, recording, error);
}

// Statements left out keep the defaults of Recording, and a repeated one replaces the earlier
// value. On failure the recording holds whatever was read before the bad line.
bool ParseRecording(std::istream& file, const std::string& path, Recording* recording, std::string* error) {
    *recording = Recording{};
    std::string line;
    int lineNumber = 0;
    int lastFrame = 0;
    while (std::getline(file, line)) {
        ++lineNumber;
        // With no '#', find gives npos and substr keeps the whole line.
        line = Trimmed(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word == "level") {
            // 5 is the length of "level". The line is already trimmed, so the word starts at 0 and
            // the name may contain spaces, which `in >> name` would cut.
            recording->level = Trimmed(line.substr(5));
            if (recording->level.empty()) return Fail(error, path, lineNumber, "level needs a name");
            // The name becomes a path under levels/ and saves/: it must stay there.
            if (!IsPlainLevelName(recording->level)) {
                return Fail(error, path, lineNumber, "level name must not hold path separators or '..'");
            }
        } else if (word == "character") {
            std::string name;
            in >> name;
            recording->character = static_cast<CharacterID>(EnumIndexOf("CharacterID", name.c_str()));
            if (!PlayableCharacter(recording->character)) {
                return Fail(error, path, lineNumber, "unknown character '" + name + "'");
            }
        } else if (word == "seed" || word == "frames") {
            // Wider than the fields it fills, so that 3000000000 is refused by the range check
            // before any narrowing cast.
            long long value = -1;
            if (!(in >> value) || value < 0 || value > 100000000) {
                return Fail(error, path, lineNumber, word + " needs a number from 0 to 100000000");
            }
            if (word == "seed") {
                recording->seed = static_cast<unsigned>(value);
            } else {
                recording->frames = static_cast<int>(value);
            }
        } else {
            std::istringstream frameText(word);
            long long frame = -1;
            char rest = 0;
            // A character left after the number means the word was not a plain frame: "120x" reads
            // 120, then 'x', and is refused. Misspelled keywords end up here too.
            if (!(frameText >> frame) || frameText >> rest || frame < 0 || frame > 100000000) {
                return Fail(error, path, lineNumber, "unknown statement '" + word + "'");
            }
            // Equal frames are fine, so one frame may be spread over several lines.
            // ApplyInputChanges stops at the first later frame, so a step back would be applied
            // late.
            if (frame < lastFrame) return Fail(error, path, lineNumber, "frames must not go back");
            lastFrame = static_cast<int>(frame);
            std::string change;
            int count = 0;
            while (in >> change) {
                if (change.size() < 2 || (change[0] != '+' && change[0] != '-')) {
                    return Fail(error, path, lineNumber, "'" + change + "' is not +Action or -Action");
                }
                const int action = EnumIndexOf("InputActions", change.c_str() + 1);
                // The action later indexes the KeyboardInput tables, so it must lie within them.
                if (action < 0 || action >= InputActionCount) {
                    return Fail(error, path, lineNumber, "unknown action '" + change.substr(1) + "'");
                }
                recording->changes.push_back({lastFrame, static_cast<InputActions>(action), change[0] == '+'});
                ++count;
            }
            if (count == 0) return Fail(error, path, lineNumber, "a frame line needs at least one change");
        }
    }
    if (recording->level.empty()) return Fail(error, path, lineNumber, "no level named");
    return true;
}

bool WriteRecording(const std::string& path, const Recording& recording) {
    std::ofstream out(path);
    out << "# Recorded with the play tool; frames are 1/60 s.\n";
    out << "level " << recording.level << "\n";
    out << "character " << EnumSpellingOf("CharacterID", EnumValue(recording.character)) << "\n";
    out << "seed " << recording.seed << "\n";
    out << "frames " << recording.frames << "\n";
    // The inner loop advances i, and its first test always holds, so each pass writes at least one
    // change. Changes at 120, 120 and 180 become two lines, the first with two actions.
    for (std::size_t i = 0; i < recording.changes.size();) {
        const int frame = recording.changes[i].frame;
        out << frame;
        for (; i < recording.changes.size() && recording.changes[i].frame == frame; ++i) {
            const InputChange& c = recording.changes[i];
            out << ' ' << (c.down ? '+' : '-') << EnumSpellingOf("InputActions", EnumValue(c.action));
        }
        out << "\n";
    }
    // A failed open leaves the stream failed through all the writes above, so this one test covers
    // it.
    return static_cast<bool>(out);
}

// The cursor starts at 0 and must be kept between frames. With changes at 120, 120 and 180, frame
// 120 moves it from 0 to 2. Because of <=, changes of skipped frames are caught up rather than
// lost.
void ApplyInputChanges(const Recording& recording, int frame, std::size_t* next) {
    for (; *next < recording.changes.size() && recording.changes[*next].frame <= frame; ++*next) {
        const InputChange& c = recording.changes[*next];
        const int a = EnumValue(c.action);
        // Compared before held is updated, so pressed and released mark only real transitions: a
        // second + on a held action changes nothing.
        if (c.down && !KeyboardInput.held[a]) KeyboardInput.pressed[a] = true;
        if (!c.down && KeyboardInput.held[a]) KeyboardInput.released[a] = true;
        KeyboardInput.held[a] = c.down;
    }
}

// held needs InputActionCount entries. Changes of one frame are appended in action order, and
// calls must come with rising frames to keep the list sorted.
void RecordInputChanges(int frame, bool held[], Recording* recording) {
    for (int a = 0; a < InputActionCount; ++a) {
        if (KeyboardInput.held[a] == held[a]) continue;
        held[a] = KeyboardInput.held[a];
        recording->changes.push_back({frame, static_cast<InputActions>(a), held[a]});
    }
}

void StartLevelWithKeyboardPlayer(const std::string& level, CharacterID character) {
    ResetPlayerSlots();
    // "SplashScreen" is the title sequence the game starts on: it is already
    // running, and nobody has joined yet (the title joins whoever presses).
    if (level == kTitleSequenceLevel) return;
    PlayerSlots[0].character = character;
    PlayerSlots[0].device = kKeyboardDevice;
    PlayerSlots[0].joined = true;
    KeyboardJoined = true;
    // "Welcome!" is the opening cutscene: it plays in its own state, as on a
    // new slot's first visit to "A Nice Start". Any other level skips it.
    const bool cutscene = level == "Welcome!";
    LevelToLoad = cutscene ? "A Nice Start" : level;
    CurrentLevelName = cutscene ? "" : "Welcome!";
    // Asked for last, when the slot and both level names are already in place.
    RequestGameState(GameState::Game, 0.0f);
}

void UseRecordingView() {
    SetFullscreen(false);
    if (GameWindow != nullptr) SDL_SetWindowSize(GameWindow, kRecordingViewWidth, kRecordingViewHeight);
    // Called directly, so the view takes the size even when there is no window.
    OnWindowResized(kRecordingViewWidth, kRecordingViewHeight);
}

void StartReplayedRun(const Recording& recording) {
    UseRecordingView();
    // Other windows on the display must not pause a replay.
    SystemCalls().focusLost = [] {};
    SystemCalls().focusGained = [] {};
    // A run before this one in the same process leaves its clear behind.
    ResetVictoryBanner();
    GamePaused = false;
    // Seeded right before the level starts, the same point as in a recorded run, so that random
    // draws made during setup do not shift the sequence.
    std::srand(recording.seed);
    StartLevelWithKeyboardPlayer(recording.level, recording.character);
}
