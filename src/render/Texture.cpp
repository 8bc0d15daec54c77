#include "render/Texture.h"

#include <string>

#include "render/EffectDraw.h"
#include "base/ErrorLog.h"
#include "base/FileCheck.h"
#include "render/TextureLayers.h"
#include "render/TextureTable.h"

// The decoder's functions stay private to this file.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace {

struct TextureSlotState {
    GLuint name = 0;
    bool loaded = false;
    // Comes from the table, not the image, so it is set even when the file fails to load, and
    // stays 0 x 0 for a row without a path.
    FrameGrid grid;
};

TextureSlotState Slots[TextureTableSize];
GLuint BoundTexture = 0;
// A separate flag, because 0 is itself a name that can be bound and could not mark "unknown".
bool BoundTextureKnown = false;

bool InTable(Texture slot) { return EnumValue(slot) >= 0 && EnumValue(slot) < TextureTableSize; }

constexpr Texture PreloadedDebugSlots[] = {Texture::DebugCamera, Texture::DebugSelectedInMapEditor,
                                           Texture::BoundingBoxRectangle, Texture::DebugMouseDragBox,
                                           Texture::DebugKeyFrameEditorNotIncluded};

constexpr const char* kTextureModule = "src\\Texture";
// No art of the game comes near this (the largest is 1024 x 512); a header
// that claims more is damage.
constexpr int kLargestImageSide = 4096;  // pixels
constexpr std::uintmax_t kLargestImageFile = 64u << 20;  // bytes; the game's largest PNG is far smaller
// All of the game's images decode to about 185 MiB; what would take the
// decoded total past this is refused, so many huge files cannot add up to
// gigabytes either.
constexpr std::uint64_t kDecodedImageBudget = 384ull << 20;  // bytes of RGBA pixels

std::uint64_t DecodedImageBudget = kDecodedImageBudget;
std::uint64_t DecodedImageBytes = 0;  // of the images uploaded so far

void ReportImageProblem(const std::string& problem, const char* path, int line) {
    const std::string message = problem + ": " + path;
    ReportError(message.c_str(), kTextureModule, line);
}

// A slot is loaded once, so each broken file is reported once. The header
// is read first: an image larger than any of the game's is refused before
// anything is decoded (a few such files could otherwise take gigabytes).
void UploadImage(const char* path) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // Only a regular file is opened: the decoder would wait for ever on a
    // pipe in the art's place.
    const FileProblem problem = CheckReadableFile(path, kLargestImageFile);
    if (problem != FileProblem::None && problem != FileProblem::Missing) {
        ReportImageProblem("Image " + FileProblemText(problem, kLargestImageFile) + " and was not read", path,
                           __LINE__);
        return;
    }
    if (!stbi_info(path, &width, &height, &channels)) {
        ReportImageProblem(std::string("Image is missing or cannot be decoded (") + stbi_failure_reason() + ")", path,
                           __LINE__);
        return;
    }
    if (width > kLargestImageSide || height > kLargestImageSide) {
        ReportImageProblem("Image of " + std::to_string(width) + " x " + std::to_string(height) +
                               " pixels is larger than " + std::to_string(kLargestImageSide) + " x " +
                               std::to_string(kLargestImageSide) + " and was refused",
                           path, __LINE__);
        return;
    }
    const std::uint64_t bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4;
    if (DecodedImageBytes + bytes > DecodedImageBudget) {
        ReportImageProblem("Image of " + std::to_string(width) + " x " + std::to_string(height) +
                               " pixels would take the decoded images past their budget of " +
                               std::to_string(DecodedImageBudget) + " bytes and was refused",
                           path, __LINE__);
        return;
    }
    // stb_image returns the first row at the top, as the quads expect.
    stbi_uc* pixels = stbi_load(path, &width, &height, &channels, 4);
    if (pixels == nullptr) {
        ReportImageProblem(std::string("Image cannot be decoded (") + stbi_failure_reason() + ")", path, __LINE__);
        return;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    stbi_image_free(pixels);
    DecodedImageBytes += bytes;
}

}  // namespace

void SetDecodedImageBudget(std::uint64_t bytes) { DecodedImageBudget = bytes; }

std::uint64_t DecodedImageBytesInUse() { return DecodedImageBytes; }

void InitTextureTable() {
    FlushQueuedQuads();
    glEnable(GL_BLEND);
    // Colour blends by the source's alpha; coverage adds up (a + b(1 - a)), so
    // an opaque backdrop stays opaque under translucent objects and the scene
    // texture holds the same colours the window would.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    GLuint names[TextureTableSize];
    glGenTextures(TextureTableSize, names);
    for (int i = 0; i < TextureTableSize; ++i) Slots[i] = TextureSlotState{names[i], false, FrameGrid{}};
    DecodedImageBytes = 0;
    ForgetTextureLayers();
    ForgetBoundTexture();

    for (Texture slot : PreloadedDebugSlots) EnsureTextureLoaded(slot);
    for (int i = EnumValue(Texture::SamsonStill); i <= EnumValue(Texture::ReznorScissor); ++i)
        EnsureTextureLoaded(static_cast<Texture>(i));
}

void DeleteLoadedTextures() {
    FlushQueuedQuads();
    DeleteTextureLayers();
    for (TextureSlotState& state : Slots) {
        if (state.loaded) glDeleteTextures(1, &state.name);
        state = TextureSlotState{};
    }
    DecodedImageBytes = 0;
    ForgetBoundTexture();
}

void LoadTexture(Texture slot) {
    const TextureTableRow* row = TextureTableRowOf(slot);
    if (row == nullptr) {
        ReportErrorOnceFor(EnumValue(slot), "Did not account for this texture!", "src\\Texture", 728);
        return;
    }
    TextureSlotState& state = Slots[EnumValue(slot)];
    state.loaded = true;  // a failed load is not retried
    FlushQueuedQuads();
    glActiveTexture(GL_TEXTURE0);
    BindTexture2D(state.name);
    if (row->path != nullptr) {
        state.grid = FrameGrid{row->columns, row->rows};
        UploadImage(row->path);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    NoteTextureLoaded(slot);
}

void EnsureTextureLoaded(Texture slot) {
    // A slot outside the table never counts as loaded, so each such call reaches LoadTexture and
    // reports the error again.
    if (!IsTextureLoaded(slot)) LoadTexture(slot);
}

bool IsTextureLoaded(Texture slot) { return InTable(slot) && Slots[EnumValue(slot)].loaded; }

GLuint TextureName(Texture slot) { return InTable(slot) ? Slots[EnumValue(slot)].name : 0; }

FrameGrid FrameGridOf(Texture slot) { return InTable(slot) ? Slots[EnumValue(slot)].grid : FrameGrid{}; }

void BindTexture2D(GLuint name) {
    if (BoundTextureKnown && name == BoundTexture) return;
    FlushQueuedQuads();
    glBindTexture(GL_TEXTURE_2D, name);
    BoundTexture = name;
    BoundTextureKnown = true;
}

void ForgetBoundTexture() {
    BoundTextureKnown = false;
    ForgetBoundTextureArray();
}

std::vector<unsigned char> ReadPngRgba(const std::string& path, int& width, int& height) {
    int channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    std::vector<unsigned char> rgba;
    if (pixels == nullptr) {
        width = height = 0;
        return rgba;
    }
    rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(pixels);
    return rgba;
}
