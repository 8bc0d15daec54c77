#pragma once
// Start-up, the main loop with its frame pacing, window settings and shutdown.

#include <SDL.h>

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
};

struct FrameClock {
    std::uint32_t start = 0;  // ticks when the frame's work began
    bool pacing = false;
    bool frozen = false;  // suspended around a level load
    std::uint32_t frozenElapsed = 0;
};

extern Settings GameSettings;
extern FrameClock GameFrameClock;
extern float FrameDelta;  // seconds of the last frame, never below 0.008
extern SDL_Window* GameWindow;
extern SDL_GLContext GameGLContext;

bool InitializeSystem();
bool UpdateSystem();
void ShutdownSystem();

void OnWindowResized(double width, double height);
void SetFullscreen(bool on);
void SetVSync(bool on);

void SuspendFrameClock();
void ResumeFrameClock();

// Start of a frame's measured work, and the pacing at its end: sleeps until
// the frame lasted 16 ms and sets FrameDelta.
void StartFrameClock();
void PaceFrame();

// The snapped view for a client size; widenTo > 0 when the window must grow.
struct WindowLayout {
    double width;
    double height;
    float aspectRatio;
    double viewWidth;
    bool widen;
};
float SnapAspectRatio(double width, double height);
WindowLayout ComputeWindowLayout(double width, double height);
