#pragma once
// A real OpenGL 3.1 core-profile context for rendering tests: a hidden SDL
// window on the offscreen video driver (EGL on Mesa, no X server needed),
// GLEW loaded and one vertex array object bound, as the game has at run
// time. SDL_VIDEODRIVER set in the environment takes precedence.
//
// RenderTestFolder gives a test its own game folder: a temporary directory
// holding a copy of the shaders of the real game folder, made the working
// directory for the test's lifetime, where the test writes its own art.

#include <GL/glew.h>
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

class GlContext {
public:
    GlContext() = default;
    ~GlContext() { Close(); }
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // False (with a reason in Error()) when no core context can be made.
    bool Open(int width, int height);
    void Close();
    void Resize(int width, int height);  // the window (default framebuffer) size

    SDL_Window* Window() const { return window_; }
    SDL_GLContext Context() const { return context_; }
    const std::string& Error() const { return error_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GLuint vertexArray_ = 0;
    std::string error_;
};

// The game's renderer on an open context, as start-up leaves it: renderer
// calls installed, the ScreenQuad made, the window sized (which makes the
// scene framebuffer), programs and texture slots loaded from the working
// folder, clear colour 0, cameras of a level that stretches over the players.
void StartGameRenderer(GlContext& gl, int width, int height);
// Releases every object, the renderer's GL objects and the renderer's hooks.
void StopGameRenderer();

struct Rgba {
    int r, g, b, a;
};

// The colours the render tests paint and look for.
namespace TestColors {
constexpr Rgba Clear{0, 0, 0, 0};
constexpr Rgba Red{255, 0, 0, 255};
constexpr Rgba Green{0, 255, 0, 255};
constexpr Rgba Blue{0, 0, 255, 255};
constexpr Rgba White{255, 255, 255, 255};
}  // namespace TestColors

// One pixel of a framebuffer (x, y from the bottom left), and a whole
// rectangle of RGBA bytes, bottom row first; both wait for pending GL work.
Rgba ReadPixel(GLuint framebuffer, int x, int y);
std::vector<std::uint8_t> ReadFramebuffer(GLuint framebuffer, int x, int y, int width, int height);
// Components within tolerance of each other.
bool NearlyEqual(const Rgba& a, const Rgba& b, int tolerance = 3);
std::string Describe(const Rgba& c);
// A PNG of width x height RGBA pixels (first row = top) at the path.
void WritePngFile(const std::string& path, int width, int height, const std::uint8_t* rgba);

class RenderTestFolder {
public:
    RenderTestFolder();  // copies ./shaders into a fresh folder and enters it
    ~RenderTestFolder();
    RenderTestFolder(const RenderTestFolder&) = delete;
    RenderTestFolder& operator=(const RenderTestFolder&) = delete;

    const std::string& Path() const { return path_; }
    // Writes a PNG of width x height RGBA pixels (first row = top) at the
    // relative path, creating its folders.
    void WritePng(const std::string& relativePath, int width, int height, const std::uint8_t* rgba);
    // A PNG of one colour.
    void WriteSolidPng(const std::string& relativePath, int width, int height, Rgba colour);
    void Remove(const std::string& relativePath);

private:
    std::string previous_;
    std::string path_;
};
