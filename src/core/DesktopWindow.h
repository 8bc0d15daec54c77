#pragma once
// The game window on the desktop: its real size, and full screen that also
// works where nothing grants it. Without a window manager (a bare X server,
// as under Xvfb) SDL records a full-screen request as granted while the
// window keeps its size; there the window covers the screen itself.
// Uses: base; SDL, and Xlib on X11.

#include <SDL.h>

// The size the window really has for drawing, in pixels.
void RealWindowSize(SDL_Window* window, int* width, int* height);
// Desktop full screen on (true) or off; off restores the window's place.
void ApplyFullscreen(SDL_Window* window, bool on);
