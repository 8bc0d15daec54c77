#include "core/System.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "render/Draw.h"
#include "render/EffectDraw.h"
#include "render/Texture.h"
#include "base/ErrorLog.h"
#include "core/DesktopWindow.h"
#include "core/GameStateManager.h"
#include "base/Input.h"
#include "base/Platform.h"
#include "base/SaveFolders.h"
#include "core/SettingsKeeper.h"
#include "base/ConfigFile.h"
#include "core/SystemHooks.h"
#include "persistence/SaveNotice.h"

SDL_Window* GameWindow = nullptr;
SDL_GLContext GameGLContext = nullptr;

static GLuint VertexArray = 0;

static constexpr double MinimumWindowSide = 300.0;
static constexpr int NeededGLMajor = 3;
static constexpr int NeededGLMinor = 1;
// The window icon, beside the binary's content folders.
static constexpr const char* WindowIconFile = "icon.png";
static constexpr float AspectFourThirds = 4.0f / 3.0f;
static constexpr float AspectSixteenTenths = 1.6f;
static constexpr float AspectSixteenNinths = 16.0f / 9.0f;
static constexpr int OpeningWidth = 405;   // pixels, before the first snap widens it
static constexpr int OpeningHeight = 720;  // pixels, unless the screen is shorter

// Rounds the ratio down to a supported one, with 4:3 as the floor: 1500x900 is 1.67 and gives 1.6,
// while 405x720 is 0.56 and gives 4:3. Height must not be zero; ComputeWindowLayout raises it to
// at least 300 first.
float SnapAspectRatio(double width, double height) {
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    if (ratio < AspectSixteenTenths) return AspectFourThirds;
    if (ratio < AspectSixteenNinths) return AspectSixteenTenths;
    return AspectSixteenNinths;
}

WindowLayout ComputeWindowLayout(double width, double height) {
    WindowLayout layout{};
    layout.width = width < MinimumWindowSide ? MinimumWindowSide : width;
    layout.height = height < MinimumWindowSide ? MinimumWindowSide : height;
    layout.aspectRatio = SnapAspectRatio(layout.width, layout.height);
    layout.viewWidth = static_cast<double>(layout.aspectRatio) * layout.height;
    // Apart from rounding, this happens only for windows narrower than 4:3. 405x720 needs a view
    // 960 wide, so the width grows to 960; 1500x900 needs 1440 and keeps its 1500.
    layout.widen = layout.viewWidth > layout.width;
    if (layout.widen) layout.width = layout.viewWidth;
    return layout;
}

void OnWindowResized(double width, double height) {
    const WindowLayout layout = ComputeWindowLayout(width, height);
    GameSettings.windowWidth = layout.width;
    GameSettings.windowHeight = layout.height;
    // A full-screen window has the size of the screen: it cannot grow.
    if (layout.widen && GameWindow != nullptr && !GameSettings.fullscreen) {
        SDL_SetWindowSize(GameWindow, static_cast<int>(layout.viewWidth), static_cast<int>(layout.height));
    }
    const int viewWidth = static_cast<int>(layout.viewWidth);
    const int viewHeight = static_cast<int>(layout.height);
    if (GameGLContext != nullptr) {
        FlushQueuedQuads();
        glViewport(0, 0, viewWidth, viewHeight);
    }
    GameSettings.aspectRatio = layout.aspectRatio;
    SystemCalls().viewResized(viewWidth, viewHeight, layout.aspectRatio);
}

// The view follows the size the window really has for drawing, whatever
// changed it (a mode change, the desktop, our own widening).
static void FollowDrawableSize() {
    if (GameWindow == nullptr) return;
    int width = 0;
    int height = 0;
    RealWindowSize(GameWindow, &width, &height);
    if (width > 0 && height > 0) OnWindowResized(width, height);
}

void SetFullscreen(bool on) {
    GameSettings.fullscreen = on;
    if (GameWindow == nullptr) return;
    ApplyFullscreen(GameWindow, on);
    FollowDrawableSize();
}

// The opening window: 4:3 at the opening height, or smaller where the usable
// part of the screen (without panels and the window's own frame) is smaller,
// and centred on it.
static void FitOpeningWindow() {
    double height = OpeningHeight;
    const int display = std::max(SDL_GetWindowDisplayIndex(GameWindow), 0);
    SDL_Rect usable{};
    const bool known = SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 && usable.h > 0;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(GameWindow, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    if (known) {
        const double roomHeight = usable.h - top - bottom;
        const double roomWidth = usable.w - left - right;
        height = std::min({height, roomHeight, roomWidth / static_cast<double>(AspectFourThirds)});
        height = std::max(height, MinimumWindowSide);
    }
    OnWindowResized(std::floor(height * OpeningWidth / OpeningHeight), std::floor(height));
    if (!known) return;
    const int width = static_cast<int>(GameSettings.windowWidth);
    const int x = usable.x + (usable.w - width - left - right) / 2 + left;
    const int y = usable.y + (usable.h - static_cast<int>(height) - top - bottom) / 2 + top;
    SDL_SetWindowPosition(GameWindow, x, y);
}

// SDL returns 0 on success, and a replacement for this pointer must do the same, because
// SetBrightness takes any other value as a refusal.
int (*SetWindowBrightnessCall)(SDL_Window* window, float brightness) = SDL_SetWindowBrightness;

void SetBrightness(float brightness) {
    GameSettings.brightness = brightness;
    // Many displays (Xvfb, most Wayland compositors) refuse a gamma ramp;
    // the last pass of the frame then applies the brightness instead.
    const bool byWindow = GameWindow != nullptr && SetWindowBrightnessCall(GameWindow, brightness) == 0;
    // Exactly one side applies the brightness. For 0.7, a window that accepts it leaves 1.0 here;
    // a refusal, or no window yet, leaves 0.7.
    ScreenBrightness = byWindow ? 1.0f : brightness;
}

// Needs a current GL context. When turning it on is refused, the function returns early and
// GameSettings.vsync keeps its earlier value.
void SetVSync(bool on) {
    if (on) {
        if (SDL_GL_SetSwapInterval(1) != 0) {
            ReportError("VSync is not supported!", "src\\System", 208);
            return;
        }
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    GameSettings.vsync = on;
}

namespace {

// Closes the context and the window, then SDL, then the sound system.
void CloseWindowAndSound() {
    if (GameGLContext != nullptr) {
        SDL_GL_DeleteContext(GameGLContext);
        GameGLContext = nullptr;
    }
    if (GameWindow != nullptr) {
        SDL_DestroyWindow(GameWindow);
        GameWindow = nullptr;
    }
    SDL_Quit();
    SystemCalls().releaseSound();
}

// A start that fails after the sound system came up releases it again, and
// whatever of SDL it had brought up.
bool FailStart(const char* message, int line) {
    ReportError(message, "src\\System", line);
    CloseWindowAndSound();
    return false;
}

// The same, with the cause SDL gives on a line of its own before.
bool FailStartWithSdlError(const char* message, int line) {
    const std::string cause = std::string("SDL says: ") + SDL_GetError();
    ReportError(cause.c_str(), "src\\System", line);
    return FailStart(message, line);
}

// The "major.minor" at the start of a GL version string, or false.
bool ParseGLVersion(const char* text, int& major, int& minor) {
    return text != nullptr && std::sscanf(text, "%d.%d", &major, &minor) == 2;
}

// When no 3.1 context can be made: which OpenGL the display offers, read
// from a context of the driver's default version ("" when none either).
std::string OfferedGLVersion() {
    SDL_GL_ResetAttributes();
    SDL_GLContext probe = SDL_GL_CreateContext(GameWindow);
    if (probe == nullptr) return "";
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* version = getString != nullptr ? getString(GL_VERSION) : nullptr;
    std::string offered = version != nullptr ? reinterpret_cast<const char*>(version) : "";
    SDL_GL_DeleteContext(probe);
    return offered;
}

bool ReportGLVersionNeeded(const std::string& offered, int line) {
    const std::string message = "OpenGL " + std::to_string(NeededGLMajor) + "." + std::to_string(NeededGLMinor) +
                                " is needed; this display offers " +
                                (offered.empty() ? std::string("none") : "OpenGL " + offered);
    ReportError(message.c_str(), "src\\System", line);
    return false;
}

// GLEW built for GLX loads every GL function and then, on an EGL context
// (Wayland, or SDL_VIDEO_X11_FORCE_EGL), fails to find a GLX display; the
// functions are what the game uses, so that result is a success.
bool GlewLoadedFunctions(GLenum result) {
    if (result == GLEW_OK) return true;
#ifdef GLEW_ERROR_NO_GLX_DISPLAY
    if (result == GLEW_ERROR_NO_GLX_DISPLAY) return glGenVertexArrays != nullptr && glCreateShader != nullptr;
#endif
    return false;
}

void SetWindowIcon() {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels = ReadPngRgba(WindowIconFile, width, height);
    if (pixels.empty()) {
        ReportError("The window icon icon.png could not be read.", "src\\System", 120);
        return;
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    if (icon != nullptr) {
        SDL_SetWindowIcon(GameWindow, icon);
        SDL_FreeSurface(icon);
    }
}


}  // namespace

bool InitializeSystem() {
    KeepFreedHeapMemory();
    glewExperimental = GL_TRUE;
    SystemCalls().startSound();

    // No SDL audio: OpenAL plays every sound, and an SDL audio device
    // would only hold the sound card open beside it.
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER |
                 SDL_INIT_EVENTS) < 0) {
        return FailStartWithSdlError("SDL Failed to initialize!", 633);
    }
    // Before the first event pump opens the pads plugged in already.
    LoadControllerMappings(ConfigFilePath(ControllerMappingFileName));
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, NeededGLMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, NeededGLMinor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);

    GameWindow = SDL_CreateWindow("Quillfen!", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, OpeningWidth,
                                  OpeningHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (GameWindow == nullptr) {
        return FailStartWithSdlError("Window Failed to create.", 651);
    }
    GameGLContext = SDL_GL_CreateContext(GameWindow);
    if (GameGLContext == nullptr) {
        const std::string cause = std::string("SDL says: ") + SDL_GetError();
        ReportError(cause.c_str(), "src\\System", 658);
        ReportGLVersionNeeded(OfferedGLVersion(), 658);
        return FailStart("glcontext Failed to initialize!", 658);
    }
    const GLenum glewResult = glewInit();
    if (!GlewLoadedFunctions(glewResult)) {
        const std::string cause =
            std::string("GLEW says: ") + reinterpret_cast<const char*>(glewGetErrorString(glewResult));
        ReportError(cause.c_str(), "src\\System", 666);
        return FailStart("glew Failed to initialize!", 666);
    }
    int major = 0, minor = 0;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!ParseGLVersion(version, major, minor) || major < NeededGLMajor ||
        (major == NeededGLMajor && minor < NeededGLMinor)) {
        ReportGLVersionNeeded(version != nullptr ? version : "", 667);
        return FailStart("glew Failed to initialize!", 666);
    }
    SetWindowIcon();
    glGenVertexArrays(1, &VertexArray);
    glBindVertexArray(VertexArray);

    SystemCalls().createRenderer();

    GameSettings.multisampleCount = 0;
    GameSettings.brightness = 1.0f;
    ScreenBrightness = 1.0f;
    GameSettings.fullscreen = false;  // the window first, full screen below
    FitOpeningWindow();
    GameSettings.soundVolume = 60;
    GameSettings.musicVolume = 40;
    // Off until the driver has accepted it, so the options show what runs.
    GameSettings.vsync = false;
    GameSettings.cheats = false;
    SetFullscreen(true);

    SystemCalls().loadShadersAndTextures();
    FlushQueuedQuads();
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    SetVSync(true);
    StartKeepingSettings();

    SDL_SetWindowMinimumSize(GameWindow, 300, 300);
    glDisable(GL_DEPTH_TEST);
    SDL_ShowCursor(SDL_DISABLE);
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    StartGameStateManager();
    SystemCalls().resetPlayers();
    ResetKeyboardInput();
    ResetControllers();
    StartKeepingBindings();
    EnsureSaveFolders();
    return true;
}

static void HandleWindowEvent(const SDL_WindowEvent& window) {
    switch (window.event) {
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            FollowDrawableSize();
            NoteWindowPlacement();
            break;
        case SDL_WINDOWEVENT_MOVED:
            NoteWindowPlacement();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            SystemCalls().focusLost();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            SystemCalls().focusGained();
            break;
        default:
            break;
    }
}

bool UpdateSystem() {
    SDL_Event event;
    while (PlatformCalls().pollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) return false;
        if (event.type == SDL_WINDOWEVENT) {
            HandleWindowEvent(event.window);
        } else {
            HandleInputEvent(event);
        }
    }
    SystemCalls().networkBeforeFrame();
    StartFrameClock();
    SystemCalls().rebuildQuadtree();
    if (!StepGameState()) return false;
    SystemCalls().networkAfterFrame();
    UpdateSaveFailedNotice(FrameDelta);
    if (KeyboardInput.pressed[EnumValue(InputActions::FullScreen_Toggle)]) SetFullscreen(!GameSettings.fullscreen);
    KeepSettings(FrameDelta);
    SystemCalls().updateSound();
    EndFrameInput();
    SystemCalls().deferredObjectWork();
    PaceFrame();
    return true;
}

void ShutdownSystem() {
    SystemCalls().stopNetwork();
    StopKeepingSettings();
    SystemCalls().writeSaveSlot();
    // Every object's quad buffers are GL objects: they go while the context
    // still exists (their sounds go before the sound system, too).
    SystemCalls().releaseObjects();
    SystemCalls().releaseRenderer();
    // The vertex array goes while its context still exists.
    FlushQueuedQuads();
    if (GameGLContext != nullptr && VertexArray != 0) glDeleteVertexArrays(1, &VertexArray);
    VertexArray = 0;
    CloseWindowAndSound();
}
