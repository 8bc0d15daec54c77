#pragma once
// Start-up, the main loop, window settings and shutdown. Uses: every layer
// below it through their headers and hook tables; SDL and GL.

#include <SDL.h>

#include <cstdint>

#include "base/FrameClock.h"

extern SDL_Window* GameWindow;
extern SDL_GLContext GameGLContext;

bool InitializeSystem();
bool UpdateSystem();
void ShutdownSystem();

void OnWindowResized(double width, double height);
void SetFullscreen(bool on);
void SetVSync(bool on);
// The options menu's brightness (0 to 2, 1 unchanged): through the window's
// gamma ramp where the display accepts one, otherwise in the last pass that
// shows the scene on the window.
void SetBrightness(float brightness);
// SDL_SetWindowBrightness; tests replace it to stand for either kind of display.
extern int (*SetWindowBrightnessCall)(SDL_Window* window, float brightness);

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
