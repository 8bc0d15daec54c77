/*
 * Steps the game-state manager without a window, with the process's working directory and
 * XDG_DATA_HOME redirected to a temporary folder. Press sets an input flag and at once runs the
 * frame that consumes it.
 */
#include "ScreenDriver.h"

#include <cstdlib>
#include <filesystem>

#include "base/FrameClock.h"
#include "base/GameFlags.h"
#include "base/Input.h"
#include "base/SaveFolders.h"
#include "core/GameStateManager.h"
#include "objects/Object.h"

namespace fs = std::filesystem;

ScreenDriver::ScreenDriver() {
    previous_ = fs::current_path().string();
    char pattern[] = "/tmp/quillfen-screens-XXXXXX";
    path_ = mkdtemp(pattern);
    fs::create_directories(path_ + "/levels");
    if (fs::is_directory("levels")) {
        for (const auto& entry : fs::directory_iterator("levels")) {
            fs::copy_file(entry.path(), path_ + "/levels/" + entry.path().filename().string());
        }
    }
    fs::create_directories(path_ + "/data");
    // Set before EnsureSaveFolders so that the save folders land here; the final 1 replaces any
    // value already set.
    setenv("XDG_DATA_HOME", (path_ + "/data").c_str(), 1);
    fs::current_path(path_);
    EnsureSaveFolders();
}

ScreenDriver::~ScreenDriver() {
    // Leaves the folder before deleting it.
    fs::current_path(previous_);
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void ScreenDriver::LinkContent() {
    for (const char* folder : {"shaders", "art", "sound"}) {
        // Looks in previous_ because the working directory is already the temporary folder; absent
        // folders are skipped.
        const fs::path source = fs::path(previous_) / folder;
        if (fs::exists(source)) fs::create_directory_symlink(source, fs::path(path_) / folder);
    }
}

void ScreenDriver::CopyLevel(const std::string& from, const std::string& to) {
    fs::copy_file("levels/" + from + ".sav", "levels/" + to + ".sav", fs::copy_options::overwrite_existing);
}

void ScreenDriver::Frame() {
    FrameDelta = 1.0f / 60.0f;
    // The state step comes before EndFrameInput, so it sees a press set just before the frame.
    StepGameState();
    EndFrameInput();
    ProcessDeferredObjects();
}

void ScreenDriver::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

bool ScreenDriver::FramesUntilState(GameState state, int limit) {
    // The state is tested before each frame, so no frame runs if it already holds; 2000 frames are
    // about 33 seconds of game time.
    return FramesUntil([state] { return CurrentGameState == state; }, limit);
}

void ScreenDriver::Press(InputActions action, int device) {
    const int a = EnumValue(action);
    if (device < 0) {
        KeyboardInput.pressed[a] = true;
    } else {
        Controllers[device].pressed[a] = true;
    }
    Frame();
}
