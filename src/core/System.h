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
