#pragma once
// The frame clock: FrameDelta, the game's settings held in memory, and the
// pacing of each frame to at least 16 ms. Uses: base.

#include <cstdint>

struct Settings {
    double windowWidth = 0;   // client width after snapping (may be fractional)
    double windowHeight = 0;  // client height
    float aspectRatio = 4.0f / 3.0f;  // 4/3, 1.6 or 16/9
    bool fullscreen = true;
    bool vsync = true;
    int multisampleCount = 0;  // 0 = no multisampled scene buffer
    float brightness = 1.0f;
    int soundVolume = 60;  // percent
    int musicVolume = 40;  // percent
    bool cheats = false;
    bool subtitles = true;  // the cutscene's narration is written out
};

struct FrameClock {
    std::uint32_t start = 0;  // ticks when the frame's work began
    bool pacing = false;
    bool frozen = false;  // suspended around a level load
    std::uint32_t frozenElapsed = 0;
    // Above 0: every frame lasts exactly this many seconds and the pacing
    // does not sleep (recorded play replays the same run at any speed).
    float fixedDelta = 0.0f;
};

extern Settings GameSettings;
extern FrameClock GameFrameClock;
extern float FrameDelta;  // seconds of the last frame, never below 0.008
void SuspendFrameClock();
void ResumeFrameClock();

// Start of a frame's measured work, and the pacing at its end: sleeps until
// the frame lasted 16 ms and sets FrameDelta.
void StartFrameClock();
void PaceFrame();

// Called by the pacing with each frame's measured seconds (the save slot's
// play time); does nothing until installed.
struct FrameClockCallTable {
    void (*addPlayTime)(float seconds);
};
FrameClockCallTable& FrameClockCalls();
