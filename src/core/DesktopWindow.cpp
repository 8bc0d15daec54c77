/*
 * Switches an SDL window in and out of full screen and measures its size, asking the X server
 * directly where SDL runs on X11. ApplyFullscreen lets SDL do the work when a window manager is
 * found, and otherwise strips the border and stretches the window over its display. That second
 * path keeps its state in two file-level variables, so it serves one window at a time.
 */
#include "core/DesktopWindow.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cstring>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace {

// The window's place before it covered the screen by itself.
bool CoveringByHand = false;
SDL_Rect WindowedPlace{};

#if defined(SDL_VIDEO_DRIVER_X11)
bool X11Window(SDL_Window* window, Display** display, Window* handle) {
    SDL_SysWMinfo info;
    // SDL reads this version to learn the struct layout the caller was built with, so it must be
    // set before the query.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
    *display = info.info.x11.display;
    *handle = info.info.x11.window;
    return *display != nullptr;
}
#endif

// True where a window manager answers full-screen requests: everywhere but
// an X server without one (no _NET_SUPPORTING_WM_CHECK on the root window).
bool DesktopGrantsFullscreen(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window handle = 0;
    // Without an X11 window, as under another SDL video driver, the request is left to SDL.
    if (!X11Window(window, &display, &handle)) return true;
    // True means look up only: None comes back if no client ever created the atom.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType,
                                          &type, &format, &count, &after, &data);
    const bool present = status == Success && type != None && count > 0;
    if (data != nullptr) XFree(data);
    return present;
#else
    (void)window;
    return true;
#endif
}

}  // namespace

void RealWindowSize(SDL_Window* window, int* width, int* height) {
    *width = *height = 0;
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window handle = 0;
    if (X11Window(window, &display, &handle)) {
        // Waits until the server has handled earlier resize requests, so the size read next is not
        // stale.
        XSync(display, False);
        XWindowAttributes attributes;
        std::memset(&attributes, 0, sizeof attributes);
        if (XGetWindowAttributes(display, handle, &attributes) != 0 && attributes.width > 0) {
            *width = attributes.width;
            *height = attributes.height;
            return;
        }
    }
#endif
    SDL_GL_GetDrawableSize(window, width, height);
    if (*width <= 0 || *height <= 0) SDL_GetWindowSize(window, width, height);
}

void ApplyFullscreen(SDL_Window* window, bool on) {
    // Undoing the covering first, even when turning on again, keeps the screen-sized place from
    // being saved as the windowed one.
    if (CoveringByHand) {
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, WindowedPlace.w, WindowedPlace.h);
        SDL_SetWindowPosition(window, WindowedPlace.x, WindowedPlace.y);
        CoveringByHand = false;
    }
    if (!on) {
        SDL_SetWindowFullscreen(window, 0);
        return;
    }
    if (DesktopGrantsFullscreen(window)) {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_Rect screen{};
    // A failed index lookup gives -1, which becomes display 0.
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &screen) != 0) return;
    SDL_SetWindowFullscreen(window, 0);
    // Saved before the changes below: a window of 800x600 at (100, 50) gets exactly that back
    // later.
    SDL_GetWindowPosition(window, &WindowedPlace.x, &WindowedPlace.y);
    SDL_GetWindowSize(window, &WindowedPlace.w, &WindowedPlace.h);
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, screen.x, screen.y);
    SDL_SetWindowSize(window, screen.w, screen.h);
    CoveringByHand = true;
}
