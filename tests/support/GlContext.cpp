/*
 * Gives rendering tests a hidden SDL window with an OpenGL context, runs the game's renderer on
 * it, and reads pixels back for comparison. A test opens the GlContext first, then calls
 * StartGameRenderer, which copies the window and context handles into the game's globals without
 * taking ownership. StopGameRenderer has to come before Close, because releasing the renderer's GL
 * objects needs the context to exist. RenderTestFolder changes the process-wide working directory,
 * so it must be built before the renderer if resources are to load from the test's folder.
 */
#include "main/GameSubsystems.h"
#include "GlContext.h"

#include "render/Camera.h"
#include "render/Draw.h"
#include "render/EffectDraw.h"
#include "base/GameFlags.h"
#include "objects/Object.h"
#include "objects/ObjectHooks.h"
#include "base/Platform.h"
#include "core/System.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace fs = std::filesystem;

void StartGameRenderer(GlContext& gl, int width, int height) {
    GameWindow = gl.Window();
    GameGLContext = gl.Context();
    GamePaused = false;
    FrameDelta = 1.0f / 60.0f;
    DirectSceneDrawing = false;  // the render tests read the scene texture
    InstallRendererCalls();
    InstallFrontDrawCalls();
    CreateRenderer();
    OnWindowResized(width, height);
    LoadRendererResources();
    glClearColor(0, 0, 0, 0);
    SetupCameras(CameraType::PlayerScreenStretch, OffscreenHandlingType::None, false);
}

// Objects and renderer go first, while the hooks and the context are still in place; the globals
// are cleared last so that no handle outlives the window that Close destroys.
void StopGameRenderer() {
    ReleaseAllObjects();
    ReleaseRenderer();
    ResetObjectHooks();
    ResetDrawCalls();
    ResetCameraCalls();
    DirectSceneDrawing = true;
    GameWindow = nullptr;
    GameGLContext = nullptr;
}

bool GlContext::Open(int width, int height) {
    KeepFreedHeapMemory();
    // The final 0 keeps a value already present in the environment, so a caller can choose another
    // driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) {
        error_ = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    // SDL applies these attributes when the window and context are created, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window_ = SDL_CreateWindow("render test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) {
        error_ = std::string("window: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        error_ = std::string("context: ") + SDL_GetError();
        return false;
    }
    // Makes GLEW load entry points even where a core context does not advertise their extensions
    // in the old way.
    glewExperimental = GL_TRUE;
    // On EGL GLEW reports that it found no GLX display after loading the GL
    // entry points; only the entry points matter here.
    const GLenum glew = glewInit();
    if ((glew != GLEW_OK && glew != GLEW_ERROR_NO_GLX_DISPLAY) || glGenVertexArrays == nullptr) {
        error_ = "glew failed";
        return false;
    }
    // A core profile refuses to draw without a bound vertex array object.
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glViewport(0, 0, width, height);
    return true;
}

// Each handle is tested, so this also tidies up after an Open that stopped partway. Resetting them
// makes a second call harmless, as when the destructor follows an explicit Close.
void GlContext::Close() {
    if (context_ != nullptr) {
        if (vertexArray_ != 0) glDeleteVertexArrays(1, &vertexArray_);
        SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (window_ != nullptr || context_ != nullptr) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    vertexArray_ = 0;
    context_ = nullptr;
    window_ = nullptr;
}

void GlContext::Resize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
    SDL_GL_MakeCurrent(window_, context_);
}

std::vector<std::uint8_t> ReadFramebuffer(GLuint framebuffer, int x, int y, int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glFinish();  // llvmpipe may otherwise hand back a picture from before the last frame
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    return pixels;
}

Rgba ReadPixel(GLuint framebuffer, int x, int y) {
    const std::vector<std::uint8_t> p = ReadFramebuffer(framebuffer, x, y, 1, 1);
    return Rgba{p[0], p[1], p[2], p[3]};
}

// The tolerance is inclusive and alpha counts too: at 3, a channel of 252 matches 255 but 251 does
// not.
bool NearlyEqual(const Rgba& a, const Rgba& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

std::string Describe(const Rgba& c) {
    // Four 11-character ints with their punctuation take 52 characters, so 64 always suffices.
    char text[64];
    std::snprintf(text, sizeof(text), "(%d, %d, %d, %d)", c.r, c.g, c.b, c.a);
    return text;
}

RenderTestFolder::RenderTestFolder() {
    previous_ = fs::current_path().string();
    std::string pattern = (fs::temp_directory_path() / "quillfen-render-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable, terminated copy. If it
    // fails, path_ stays empty and the working directory is unchanged.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) return;
    path_ = buffer.data();
    std::error_code ignored;
    // The source path is relative, so the copy has to happen before the directory changes.
    if (fs::exists("shaders")) fs::copy("shaders", fs::path(path_) / "shaders", fs::copy_options::recursive, ignored);
    fs::current_path(path_);
}

RenderTestFolder::~RenderTestFolder() {
    std::error_code ignored;
    // Steps out of the folder before deleting it.
    fs::current_path(previous_, ignored);
    if (!path_.empty()) fs::remove_all(path_, ignored);
}

void RenderTestFolder::WritePng(const std::string& relativePath, int width, int height, const std::uint8_t* rgba) {
    std::error_code ignored;
    fs::create_directories(fs::path(relativePath).parent_path(), ignored);
    WritePngFile(relativePath, width, height, rgba);
}

void RenderTestFolder::WriteSolidPng(const std::string& relativePath, int width, int height, Rgba colour) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = static_cast<std::uint8_t>(colour.r);
        pixels[i + 1] = static_cast<std::uint8_t>(colour.g);
        pixels[i + 2] = static_cast<std::uint8_t>(colour.b);
        pixels[i + 3] = static_cast<std::uint8_t>(colour.a);
    }
    WritePng(relativePath, width, height, pixels.data());
}

void RenderTestFolder::Remove(const std::string& relativePath) {
    std::error_code ignored;
    // With the error code overload, a file that is already absent does not throw.
    fs::remove(relativePath, ignored);
}

void WritePngFile(const std::string& path, int width, int height, const std::uint8_t* rgba) {
    // The last argument is the row stride in bytes: 480 pixels take 1920, with no padding between
    // rows.
    stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4);
}
