#include "render/Shader.h"

#include <cstring>
#include <fstream>
#include <unordered_map>
#include <vector>

#include "render/EffectDraw.h"
#include "base/ErrorLog.h"
#include "base/FileCheck.h"

namespace {

struct ProgramFiles {
    GLSL_ShaderType type;
    const char* vertex;
    const char* fragment;
};

constexpr const char* WorldVertex = "shaders/Basic.vert";
constexpr const char* ScreenVertex = "shaders/HUD.vert";

// Build order: table order, except that Reznor's HUD program comes before its
// world program.
constexpr ProgramFiles ProgramTable[] = {
    {GLSL_ShaderType::Normal, WorldVertex, "shaders/Basic.frag"},
    {GLSL_ShaderType::HUD, ScreenVertex, "shaders/Basic.frag"},
    {GLSL_ShaderType::TextureWrapNormal, WorldVertex, "shaders/TextureWrap.frag"},
    {GLSL_ShaderType::TextureWrapHUD, ScreenVertex, "shaders/TextureWrap.frag"},
    {GLSL_ShaderType::StaticNormal, WorldVertex, "shaders/Static.frag"},
    {GLSL_ShaderType::StaticHUD, ScreenVertex, "shaders/Static.frag"},
    {GLSL_ShaderType::TextureWaveHorizontalNormal, WorldVertex, "shaders/TextureWaveHorizontal.frag"},
    {GLSL_ShaderType::TextureWaveHorizontalHUD, ScreenVertex, "shaders/TextureWaveHorizontal.frag"},
    {GLSL_ShaderType::ColorTripNormal, WorldVertex, "shaders/ColorTrip.frag"},
    {GLSL_ShaderType::ColorTripHUD, ScreenVertex, "shaders/ColorTrip.frag"},
    {GLSL_ShaderType::RadarDishNormal, WorldVertex, "shaders/RadarDish.frag"},
    {GLSL_ShaderType::RadarDishHUD, ScreenVertex, "shaders/RadarDish.frag"},
    {GLSL_ShaderType::FullColorTripNormal, WorldVertex, "shaders/FullColorTrip.frag"},
    {GLSL_ShaderType::FullColorTripHUD, ScreenVertex, "shaders/FullColorTrip.frag"},
    {GLSL_ShaderType::BasicBackDropShadowNormal, WorldVertex, "shaders/BasicBackDropShadow.frag"},
    {GLSL_ShaderType::BasicBackDropShadowHUD, ScreenVertex, "shaders/BasicBackDropShadow.frag"},
    {GLSL_ShaderType::BlurredBackDropShadowNormal, WorldVertex, "shaders/BlurredBackDropShadow.frag"},
    {GLSL_ShaderType::BlurredBackDropShadowHUD, ScreenVertex, "shaders/BlurredBackDropShadow.frag"},
    {GLSL_ShaderType::GaussianBlurNormal, WorldVertex, "shaders/GaussianBlur.frag"},
    {GLSL_ShaderType::GaussianBlurHUD, ScreenVertex, "shaders/GaussianBlur.frag"},
    {GLSL_ShaderType::ReznorShaderEffectHUD, ScreenVertex, "shaders/Reznor.frag"},
    {GLSL_ShaderType::ReznorShaderEffectNormal, WorldVertex, "shaders/Reznor.frag"},
};

constexpr int ProgramCount = EnumValue(GLSL_ShaderType::Last);
static_assert(sizeof(ProgramTable) / sizeof(ProgramTable[0]) == ProgramCount, "one row per program");

GLuint Programs[ProgramCount] = {};

constexpr const char* LayeredFragment = "shaders/BasicLayers.frag";
GLuint LayeredNormal = 0;
GLuint LayeredHud = 0;
// The scene shown on the window with the brightness applied (see Draw.h).
constexpr const char* BrightnessFragment = "shaders/ScreenBrightness.frag";
GLuint ScreenBrightness = 0;

// Looked-up locations of one program. Names are mostly string literals, so
// a pointer match is tried before comparing text.
struct CachedLocation {
    const char* name;
    GLint location;
};
// The value last given to a uniform of a program, so that setting the same
// value again costs nothing: software GL flushes queued vertices whenever a
// vertex-stage uniform is written.
struct UniformValue {
    unsigned char bytes[9 * sizeof(float)];
    std::size_t size = 0;  // 0: unknown
};
struct ProgramLocations {
    std::vector<CachedLocation> uniforms;
    std::vector<CachedLocation> attributes;
    std::unordered_map<GLint, UniformValue> values;  // by uniform location
};

std::unordered_map<GLuint, ProgramLocations> LocationCache;
GLuint SelectedProgram = 0;
ProgramLocations* SelectedLocations = nullptr;
bool SelectionKnown = false;  // false: the next selection is taken as a change
// The program GL last made current. Selecting only records the choice; GL
// hears of it when something draws or writes a uniform, so selecting program
// 0 at a layer's end and the layered twin's turns inside merged draws cost no
// GL program changes of their own.
GLuint BoundProgram = 0;
bool BoundKnown = false;

GLint CachedLookup(std::vector<CachedLocation>& cache, GLuint program, const char* name,
                   GLint (*lookup)(GLuint, const GLchar*)) {
    for (const CachedLocation& entry : cache)
        if (entry.name == name) return entry.location;
    for (const CachedLocation& entry : cache) {
        if (std::strcmp(entry.name, name) == 0) {
            const GLint location = entry.location;
            cache.push_back({name, location});
            return location;
        }
    }
    FlushQueuedQuads();
    const GLint location = lookup(program, name);
    cache.push_back({name, location});
    return location;
}

GLint UniformLookup(GLuint program, const GLchar* name) { return glGetUniformLocation(program, name); }
GLint AttributeLookup(GLuint program, const GLchar* name) { return glGetAttribLocation(program, name); }

bool CompileStage(GLuint shader, const std::string& source) {
    const GLchar* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    return status == GL_TRUE;
}

}  // namespace

std::string ReadShaderFile(const char* path) {
    // A shader source is a few kilobytes; a device or a pipe in its place
    // would be read for ever.
    constexpr std::uintmax_t kLargestShaderFile = 1 << 20;  // bytes
    const FileProblem problem = CheckReadableFile(path, kLargestShaderFile);
    if (problem != FileProblem::None && problem != FileProblem::Missing) {
        const std::string message =
            "Shader source " + FileProblemText(problem, kLargestShaderFile) + " and was not read: " + path;
        ReportError(message.c_str(), "src\\Shader", __LINE__);
        return std::string();
    }
    std::ifstream file(path);
    if (!file.is_open()) {
        ReportError("Given file does not exist", "src\\Shader", 244);
        return std::string();
    }
    std::string text;
    std::string line;
    while (std::getline(file, line)) {
        text += line;
        text += '\n';
    }
    return text;
}

GLuint BuildProgram(const char* vertexPath, const char* fragmentPath) {
    FlushQueuedQuads();
    const GLuint vertexShader = glCreateShader(GL_VERTEX_SHADER);
    const GLuint fragmentShader = glCreateShader(GL_FRAGMENT_SHADER);
    const std::string vertexText = ReadShaderFile(vertexPath);
    const std::string fragmentText = ReadShaderFile(fragmentPath);

    GLuint program = 0;
    if (!CompileStage(vertexShader, vertexText)) {
        ReportError("Could not compile vertex shader.", "src\\Shader", 182);
    } else if (!CompileStage(fragmentShader, fragmentText)) {
        ReportError("Could not compile fragment shader.", "src\\Shader", 195);
    } else {
        program = glCreateProgram();
        glAttachShader(program, vertexShader);
        glAttachShader(program, fragmentShader);
        glBindAttribLocation(program, PositionAttribute, "position");
        glBindAttribLocation(program, UvAttribute, "uvcoord");
        glBindAttribLocation(program, VertexColorAttribute, "color");
        glBindAttribLocation(program, TextureLayerAttribute, "layer");
        glLinkProgram(program);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE) {
            ReportError("Could not link shader program.", "src\\Shader", 211);
            glDeleteProgram(program);
            program = 0;
        }
    }
    // The shader objects are not needed past linking (nor after a failure).
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    return program;
}

void LoadShaderPrograms() {
    FlushQueuedQuads();
    ForgetProgramCache();
    for (const ProgramFiles& row : ProgramTable)
        Programs[EnumValue(row.type)] = BuildProgram(row.vertex, row.fragment);
    // A twin is only tried for a program that built: its vertex stage is the same file.
    if (Programs[EnumValue(GLSL_ShaderType::Normal)] != 0) LayeredNormal = BuildProgram(WorldVertex, LayeredFragment);
    if (Programs[EnumValue(GLSL_ShaderType::HUD)] != 0) LayeredHud = BuildProgram(ScreenVertex, LayeredFragment);
    if (Programs[EnumValue(GLSL_ShaderType::HUD)] != 0) ScreenBrightness = BuildProgram(ScreenVertex, BrightnessFragment);
    glVertexAttrib4f(VertexColorAttribute, 1.0f, 1.0f, 1.0f, 1.0f);
}

void DeleteShaderPrograms() {
    FlushQueuedQuads();
    for (GLuint& program : Programs) {
        if (program != 0) glDeleteProgram(program);
        program = 0;
    }
    for (GLuint* twin : {&LayeredNormal, &LayeredHud, &ScreenBrightness}) {
        if (*twin != 0) glDeleteProgram(*twin);
        *twin = 0;
    }
    ForgetProgramCache();
}

GLuint ShaderProgram(GLSL_ShaderType type) {
    const int index = EnumValue(type);
    if (index < 0 || index >= ProgramCount) return 0;
    return Programs[index];
}

GLuint ScreenBrightnessProgram() { return ScreenBrightness; }

GLuint LayeredTwinProgram(GLuint program) {
    if (program == 0) return 0;
    if (program == Programs[EnumValue(GLSL_ShaderType::Normal)]) return LayeredNormal;
    if (program == Programs[EnumValue(GLSL_ShaderType::HUD)]) return LayeredHud;
    return 0;
}

void SelectProgram(GLSL_ShaderType type) { SelectProgramName(ShaderProgram(type)); }

void SelectProgramName(GLuint program) {
    if (SelectionKnown && program == SelectedProgram) return;
    FlushQueuedQuads();
    SelectedProgram = program;
    SelectedLocations = &LocationCache[program];
    SelectionKnown = true;
}

GLuint CurrentProgram() { return SelectedProgram; }

void BindSelectedProgram() {
    if (BoundKnown && BoundProgram == SelectedProgram) return;
    glUseProgram(SelectedProgram);
    BoundProgram = SelectedProgram;
    BoundKnown = true;
}

GLint CurrentUniformLocation(const char* name) {
    if (SelectedProgram == 0 || SelectedLocations == nullptr) return -1;
    return CachedLookup(SelectedLocations->uniforms, SelectedProgram, name, UniformLookup);
}

GLint CurrentAttributeLocation(const char* name) {
    if (SelectedProgram == 0 || SelectedLocations == nullptr) return -1;
    return CachedLookup(SelectedLocations->attributes, SelectedProgram, name, AttributeLookup);
}

// True when the uniform at `location` of the current program must be
// written: it does not hold these bytes yet. Queued quads are drawn first,
// before the value is remembered, so that they see the old value and the
// flush's own uniform writes do not disturb what is remembered.
static bool WriteNeeded(GLint location, const void* bytes, std::size_t size) {
    if (location < 0) return false;  // a name the program lacks is skipped
    {
        const UniformValue& value = SelectedLocations->values[location];
        if (value.size == size && std::memcmp(value.bytes, bytes, size) == 0) return false;
    }
    FlushQueuedQuads();
    UniformValue& value = SelectedLocations->values[location];
    std::memcpy(value.bytes, bytes, size);
    value.size = size;
    BindSelectedProgram();  // glUniform writes to GL's current program
    return true;
}

void SetUniform1f(const char* name, float value) {
    const GLint location = CurrentUniformLocation(name);
    if (WriteNeeded(location, &value, sizeof(value))) glUniform1f(location, value);
}
void SetUniform1i(const char* name, int value) {
    const GLint location = CurrentUniformLocation(name);
    if (WriteNeeded(location, &value, sizeof(value))) glUniform1i(location, value);
}
void SetUniform2f(const char* name, float x, float y) {
    const GLint location = CurrentUniformLocation(name);
    const float v[2] = {x, y};
    if (WriteNeeded(location, v, sizeof(v))) glUniform2f(location, x, y);
}
void SetUniform4f(const char* name, float x, float y, float z, float w) {
    const GLint location = CurrentUniformLocation(name);
    const float v[4] = {x, y, z, w};
    if (WriteNeeded(location, v, sizeof(v))) glUniform4f(location, x, y, z, w);
}
void SetUniformMatrix3(const char* name, const float rowMajor[9]) {
    const GLint location = CurrentUniformLocation(name);
    if (WriteNeeded(location, rowMajor, 9 * sizeof(float))) glUniformMatrix3fv(location, 1, GL_FALSE, rowMajor);
}

void CopyUniformFrom(GLuint source, const char* name, int floats) {
    const GLint location = CurrentUniformLocation(name);
    if (location < 0 || source == 0) return;
    ProgramLocations& from = LocationCache[source];
    const GLint sourceLocation = CachedLookup(from.uniforms, source, name, UniformLookup);
    if (sourceLocation < 0) return;
    const std::size_t size = static_cast<std::size_t>(floats) * sizeof(float);
    float value[9] = {};
    // The value written through here is remembered; GL is asked only when it is not.
    const UniformValue& known = from.values[sourceLocation];
    if (known.size == size)
        std::memcpy(value, known.bytes, size);
    else
        glGetUniformfv(source, sourceLocation, value);
    if (!WriteNeeded(location, value, size)) return;
    switch (floats) {
        case 1: glUniform1fv(location, 1, value); break;
        case 2: glUniform2fv(location, 1, value); break;
        case 4: glUniform4fv(location, 1, value); break;
        case 9: glUniformMatrix3fv(location, 1, GL_FALSE, value); break;
        default: ReportError("Unsupported uniform size.", "src\\Shader", __LINE__); break;
    }
}

void ForgetProgramCache() {
    FlushQueuedQuads();
    LocationCache.clear();
    SelectedProgram = 0;
    SelectedLocations = nullptr;
    SelectionKnown = false;
    BoundKnown = false;
}
