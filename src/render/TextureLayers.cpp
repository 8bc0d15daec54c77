#include "render/TextureLayers.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/EffectDraw.h"
#include "render/Texture.h"
#include "render/TextureTable.h"

namespace {

constexpr GLint MaxLayerPixels = 512 * 512;
constexpr GLsizei FirstCapacity = 4;

// One array per image size; layers are handed out in order and never freed
// before the arrays go.
struct SizeGroup {
    GLsizei width = 0;
    GLsizei height = 0;
    GLuint array = 0;
    GLsizei capacity = 0;
    GLsizei count = 0;
    bool full = false;  // at the driver's layer limit, or the array could not grow
};

// A slot's place: its group, whose array changes name when it grows, and
// its layer there.
struct SlotLayer {
    bool known = false;
    int group = -1;  // -1: no layer
    GLsizei layer = 0;
};

std::vector<SizeGroup> Groups;
SlotLayer SlotLayers[TextureTableSize];
std::vector<Texture> LoadedSinceLastPreparation;
bool LayersToPack = false;  // a released slot left a hole in an array
GLuint BoundArray = 0;
bool BoundArrayKnown = false;

std::size_t LayerBytes(const SizeGroup& group) {
    return static_cast<std::size_t>(group.width) * static_cast<std::size_t>(group.height) * 4u;
}

GLsizei MaxLayers() {
    GLint layers = 0;
    glGetIntegerv(GL_MAX_ARRAY_TEXTURE_LAYERS, &layers);
    return std::max<GLint>(layers, 1);
}

// Replaces the group's array by one with room for `capacity` layers,
// carrying the layers made so far over. False when the driver refuses it.
bool Reallocate(SizeGroup& group, GLsizei capacity) {
    GLuint array = 0;
    glGenTextures(1, &array);
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    BindTextureArray(array);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, group.width, group.height, capacity, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &array);
        BoundArrayKnown = false;
        return false;
    }
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, 0);
    if (group.array != 0) {
        // The old array is full, so all of its layers are in use.
        std::vector<std::uint8_t> pixels(LayerBytes(group) * static_cast<std::size_t>(group.capacity));
        BindTextureArray(group.array);
        glGetTexImage(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        BindTextureArray(array);
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, 0, group.width, group.height, group.capacity, GL_RGBA,
                        GL_UNSIGNED_BYTE, pixels.data());
        glDeleteTextures(1, &group.array);
    }
    group.array = array;
    group.capacity = capacity;
    return true;
}

int GroupOfSize(GLsizei width, GLsizei height) {
    for (std::size_t i = 0; i < Groups.size(); ++i)
        if (Groups[i].width == width && Groups[i].height == height) return static_cast<int>(i);
    SizeGroup group;
    group.width = width;
    group.height = height;
    Groups.push_back(group);
    return static_cast<int>(Groups.size() - 1);
}

// The size group a slot's image belongs to, -1 for none (no image, or too
// large for a layer). Leaves the slot's texture bound to GL_TEXTURE_2D.
int GroupOfSlot(Texture slot) {
    GLint width = 0;
    GLint height = 0;
    BindTexture2D(TextureName(slot));
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    if (width <= 0 || height <= 0 || width * height > MaxLayerPixels) return -1;
    return GroupOfSize(width, height);
}

// Grows the group's array to hold `layers` in all, doubling from its
// present room. False when it is full or cannot grow that far.
bool MakeRoom(SizeGroup& group, GLsizei layers) {
    if (group.full) return false;
    if (layers <= group.capacity) return true;
    GLsizei capacity = group.capacity == 0 ? FirstCapacity : group.capacity;
    while (capacity < layers) capacity *= 2;
    capacity = std::min(MaxLayers(), capacity);
    if (capacity <= group.count || !Reallocate(group, capacity)) {
        group.full = true;
        return false;
    }
    return true;
}

// Copies the slot's image into a fresh layer of its size's array.
SlotLayer MakeLayer(Texture slot) {
    SlotLayer none{true, -1, 0};
    const int index = GroupOfSlot(slot);
    if (index < 0) return none;
    SizeGroup& group = Groups[static_cast<std::size_t>(index)];
    if (!MakeRoom(group, group.count + 1)) return none;
    const GLsizei width = group.width;
    const GLsizei height = group.height;
    // Growing binds arrays only, so the slot's texture is bound again here.
    BindTexture2D(TextureName(slot));
    std::vector<std::uint8_t> pixels(LayerBytes(group));
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    BindTextureArray(group.array);
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, group.count, width, height, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                    pixels.data());
    group.count += 1;
    return SlotLayer{true, index, group.count - 1};
}

GLuint CopyFramebuffer = 0;  // reads a layer back into a slot's own texture

}  // namespace

TextureLayer TextureLayerOf(Texture slot) {
    const int index = EnumValue(slot);
    if (index < 0 || index >= TextureTableSize || !IsTextureLoaded(slot)) return TextureLayer{};
    SlotLayer& entry = SlotLayers[index];
    if (!entry.known) {
        entry = MakeLayer(slot);
        if (entry.group >= 0) KeepTextureOnlyInLayer(slot);
    }
    return PreparedTextureLayerOf(slot);
}

TextureLayer PreparedTextureLayerOf(Texture slot) {
    const int index = EnumValue(slot);
    if (index < 0 || index >= TextureTableSize) return TextureLayer{};
    const SlotLayer& entry = SlotLayers[index];
    if (!entry.known && IsTexturePreloadedOnly(slot)) {
        // Drawn at last: the next preparation gives it its layer.
        if (std::find(LoadedSinceLastPreparation.begin(), LoadedSinceLastPreparation.end(), slot) ==
            LoadedSinceLastPreparation.end())
            LoadedSinceLastPreparation.push_back(slot);
    }
    if (!entry.known || entry.group < 0) return TextureLayer{};
    return TextureLayer{Groups[static_cast<std::size_t>(entry.group)].array, static_cast<float>(entry.layer)};
}

void NoteTextureLoaded(Texture slot) { LoadedSinceLastPreparation.push_back(slot); }

void ForgetTextureLoaded(Texture slot) {
    auto& list = LoadedSinceLastPreparation;
    list.erase(std::remove(list.begin(), list.end(), slot), list.end());
}

void ForgetTextureLayer(Texture slot) {
    const int index = EnumValue(slot);
    if (index < 0 || index >= TextureTableSize) return;
    ForgetTextureLoaded(slot);
    if (SlotLayers[index].known && SlotLayers[index].group >= 0) LayersToPack = true;
    SlotLayers[index] = SlotLayer{};
}

namespace {

// Drops every array and asks again for the layers of the slots that had
// one, in slot order, so the next preparation copies them into arrays
// without holes.
void PackLayers() {
    LayersToPack = false;
    std::vector<Texture> layered;
    for (int i = 0; i < TextureTableSize; ++i)
        if (SlotLayers[i].known && SlotLayers[i].group >= 0) layered.push_back(static_cast<Texture>(i));
    // The new layers are copied from the slots' own textures: fill those
    // first, while the old arrays still hold the pictures.
    for (Texture slot : layered) RefillOwnTexture(slot);
    std::vector<Texture> waiting;
    waiting.swap(LoadedSinceLastPreparation);
    DeleteTextureLayers();
    LoadedSinceLastPreparation = layered;
    for (Texture slot : waiting)
        if (std::find(layered.begin(), layered.end(), slot) == layered.end()) LoadedSinceLastPreparation.push_back(slot);
}

}  // namespace

void PrepareTextureLayers() {
    if (LayersToPack) PackLayers();
    if (LoadedSinceLastPreparation.empty()) return;
    FlushQueuedQuads();
    std::vector<Texture> slots;
    slots.swap(LoadedSinceLastPreparation);
    // First the room every size needs, so that each array is copied over at most once.
    std::vector<GLsizei> wanted;
    for (Texture slot : slots) {
        const int index = EnumValue(slot);
        if (index < 0 || index >= TextureTableSize || !IsTextureLoaded(slot) || SlotLayers[index].known) continue;
        const int group = GroupOfSlot(slot);
        if (group < 0) continue;
        if (wanted.size() < Groups.size()) wanted.resize(Groups.size(), 0);
        wanted[static_cast<std::size_t>(group)] += 1;
    }
    for (std::size_t g = 0; g < wanted.size(); ++g)
        if (wanted[g] > 0) MakeRoom(Groups[g], Groups[g].count + wanted[g]);
    for (Texture slot : slots) TextureLayerOf(slot);
}

void FillTextureFromLayer(Texture slot, GLuint texture) {
    const TextureLayer layer = PreparedTextureLayerOf(slot);
    if (layer.array == 0) return;
    const SizeGroup& group = Groups[static_cast<std::size_t>(SlotLayers[EnumValue(slot)].group)];
    // Nothing queued is flushed: the copy changes no state a queued draw uses.
    GLint readFramebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    if (CopyFramebuffer == 0) glGenFramebuffers(1, &CopyFramebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, CopyFramebuffer);
    glFramebufferTextureLayer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, layer.array, 0,
                              static_cast<GLint>(layer.layer));
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, group.width, group.height, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glFramebufferTextureLayer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, 0, 0, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
}

void BindTextureArray(GLuint name) {
    if (BoundArrayKnown && name == BoundArray) return;
    FlushQueuedQuads();
    glBindTexture(GL_TEXTURE_2D_ARRAY, name);
    BoundArray = name;
    BoundArrayKnown = true;
}

void ForgetBoundTextureArray() { BoundArrayKnown = false; }

void DeleteTextureLayers() {
    FlushQueuedQuads();
    if (CopyFramebuffer != 0) glDeleteFramebuffers(1, &CopyFramebuffer);
    CopyFramebuffer = 0;
    for (SizeGroup& group : Groups)
        if (group.array != 0) glDeleteTextures(1, &group.array);
    ForgetTextureLayers();
}

void ForgetTextureLayers() {
    CopyFramebuffer = 0;
    Groups.clear();
    LayersToPack = false;
    LoadedSinceLastPreparation.clear();
    for (SlotLayer& entry : SlotLayers) entry = SlotLayer{};
    BoundArrayKnown = false;
}
