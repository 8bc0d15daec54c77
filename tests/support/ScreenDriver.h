#pragma once
// Drives the screens around the levels without a window: a game folder of
// its own (a copy of the built levels, plus any test levels), a fresh save
// folder, the game-state manager stepped frame by frame at 60 frames per
// second, and presses injected into the keyboard and controller tables.

#include <string>

#include "Enums.h"

class ScreenDriver {
public:
    ScreenDriver();   // copies ./levels into a fresh folder, enters it, points the saves there
    ~ScreenDriver();  // back to the previous folder; the folder is removed
    ScreenDriver(const ScreenDriver&) = delete;
    ScreenDriver& operator=(const ScreenDriver&) = delete;

    const std::string& Path() const { return path_; }
    // Links the game folder's shaders, art and sound in, for tests that
    // start the whole game.
    void LinkContent();
    // Installs levels/NAME.sav as a copy of an existing level file.
    void CopyLevel(const std::string& from, const std::string& to);

    // One frame of the game-state manager and the end-of-frame work.
    void Frame();
    void Frames(int n);
    // Runs frames until done() holds (true) or the limit passes (false).
    template <class Done>
    bool FramesUntil(Done done, int limit = 2000) {
        for (int n = 0; n < limit; ++n) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    bool FramesUntilState(GameState state, int limit = 2000);

    // A press of one action for one frame: -1 the keyboard, 0 to 3 a controller.
    void Press(InputActions action, int device = -1);

private:
    std::string previous_;
    std::string path_;
};
