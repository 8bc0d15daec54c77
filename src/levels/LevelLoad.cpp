#include "levels/LevelLoad.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <vector>

#include "render/Camera.h"
#include "ENUM_MACRO.h"
#include "base/ErrorLog.h"
#include "core/GameStateManager.h"
#include "physics/Keyframe.h"
#include "persistence/LevelInfoIO.h"
#include "persistence/LevelSave.h"
#include "objects/Object.h"
#include "core/System.h"
#include "core/SystemHooks.h"

namespace {

constexpr const char* kModule = "src\\LevelLoad";
constexpr std::size_t kReadBufferSize = 1 << 16;

void NoOffscreenReset() {}
void NoLevelMusic(music) {}
void NoPauseMenu() {}

void ReportDamagedLevel(const std::string& source, const std::string& where, int line) {
    const std::string message = "Level file is damaged; reading stopped at " + where + ": " + source;
    ReportError(message.c_str(), kModule, line);
}

// Only whitespace left: the level ended cleanly after its last component list.
bool AtEndOfLevel(std::istream& in) {
    in >> std::ws;
    return in.eof();
}

bool OpenLevelFile(const std::string& name, std::ifstream& file, std::string& path) {
    for (const char* folder : {"levels/", "../levels/"}) {
        path = folder + name + ".sav";
        file.open(path);
        if (file) return true;
        file.clear();
    }
    return false;
}

void SetupLevelCameras(const LevelHeader& header) {
    SetupCameras(header.cameraType, header.offscreenHandling, header.cameraFlag);
}

}  // namespace

LevelLoadCallTable LevelLoadCalls = {NoOffscreenReset, NoLevelMusic, NoPauseMenu};

void ResetLevelLoadCalls() { LevelLoadCalls = {NoOffscreenReset, NoLevelMusic, NoPauseMenu}; }

void InstallLevelCalls() {
    GameStateCalls().loadLevel = [](const std::string& name) { LoadLevel(name, true, -1); };
    GameStateCalls().levelCompleted = [] { return CurrentLevelProgress.completed; };
    SystemHooks().addPlayTime = AddPlayTime;
    SystemHooks().writeSaveSlot = WriteAndReleaseSaveSlot;
}

namespace {

constexpr std::size_t kLongestNumber = 64;
constexpr std::size_t kLongestWord = 128;

bool IsSpace(int c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

bool IsNumberCharacter(int c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The first character after any whitespace, or EOF (with eofbit and failbit set).
int SkipSpace(std::istream& in) {
    if (!in) return std::char_traits<char>::eof();
    std::streambuf* buffer = in.rdbuf();
    int c = buffer->sgetc();
    while (c != std::char_traits<char>::eof() && IsSpace(c)) c = buffer->snextc();
    if (c == std::char_traits<char>::eof()) in.setstate(std::ios::eofbit | std::ios::failbit);
    return c;
}

// Collects the characters that can make up a number; the stream is left on
// the first one that cannot (a separator may follow a number directly).
template <class T>
bool ReadNumber(std::istream& in, T& value) {
    int c = SkipSpace(in);
    if (!in) return false;
    std::streambuf* buffer = in.rdbuf();
    char text[kLongestNumber];
    std::size_t length = 0;
    while (c != std::char_traits<char>::eof() && IsNumberCharacter(c)) {
        if (length == sizeof text) break;
        text[length++] = static_cast<char>(c);
        c = buffer->snextc();
    }
    if (c == std::char_traits<char>::eof()) in.setstate(std::ios::eofbit);
    const char* begin = text;
    if (length > 1 && text[0] == '+' && text[1] != '-') ++begin;
    const char* end = text + length;
    const auto result = std::from_chars(begin, end, value);
    if (length == 0 || result.ec != std::errc() || result.ptr != end) {
        in.setstate(std::ios::failbit);
        return false;
    }
    return true;
}

// The enumeration records by name, looked up once per name: levels name a
// handful of enumerations tens of thousands of times.
DefaultEnumStruct* EnumRecordOf(const char* enumName) {
    struct Entry {
        const char* name;
        DefaultEnumStruct* record;
    };
    static std::vector<Entry> seen;
    for (const Entry& entry : seen) {
        if (entry.name == enumName) return entry.record;
    }
    for (DefaultEnumStruct* record : EnumRegistry()) {
        if (std::strcmp(record->name, enumName) == 0) {
            seen.push_back({enumName, record});
            return record;
        }
    }
    return nullptr;
}

}  // namespace

bool ReadReal(std::istream& in, double& value) { return ReadNumber(in, value); }

bool ReadReal(std::istream& in, float& value) { return ReadNumber(in, value); }

bool ReadInteger(std::istream& in, long long& value) { return ReadNumber(in, value); }

bool ReadSeparator(std::istream& in) {
    if (SkipSpace(in) == std::char_traits<char>::eof()) return false;
    in.rdbuf()->sbumpc();
    return true;
}

int ReadSpelling(std::istream& in, const char* enumName) {
    int c = SkipSpace(in);
    if (!in) return -1;
    std::streambuf* buffer = in.rdbuf();
    char word[kLongestWord + 1];
    std::size_t length = 0;
    while (c != std::char_traits<char>::eof() && !IsSpace(c)) {
        if (length < kLongestWord) word[length] = static_cast<char>(c);
        ++length;
        c = buffer->snextc();
    }
    if (c == std::char_traits<char>::eof()) in.setstate(std::ios::eofbit);
    if (!ReadSeparator(in)) return -1;
    if (length > kLongestWord) return -1;  // longer than any spelling
    word[length] = '\0';
    DefaultEnumStruct* record = EnumRecordOf(enumName);
    return record ? record->IndexOf(word) : -1;
}

bool ReadLevelHeader(std::istream& in, LevelHeader& header) {
    return ReadEnum(in, "music", header.track) && ReadEnum(in, "CameraType", header.cameraType) &&
           ReadEnum(in, "OffscreenHandlingType", header.offscreenHandling) && ReadValue(in, header.cameraFlag);
}

bool ReadObjectRecord(std::istream& in, GameObject& o) {
    std::uint32_t frame = 0;
    const bool read =
        ReadValue(in, o.Id) && ReadEnum(in, "Layer", o.Layer) && ReadEnum(in, "Texture", o.TextureSlot) &&
        ReadEnum(in, "CollisionType", o.CollisionType) && ReadEnum(in, "CollisionLayer", o.CollisionLayer) &&
        ReadValue(in, o.Position.x) && ReadValue(in, o.Position.y) && ReadValue(in, o.Scale.x) &&
        ReadValue(in, o.Scale.y) && ReadValue(in, o.Rotation) && ReadValue(in, o.Color.r) &&
        ReadValue(in, o.Color.g) && ReadValue(in, o.Color.b) && ReadValue(in, o.Color.a) && ReadValue(in, frame) &&
        ReadValue(in, o.HasCollisionBox) && ReadValue(in, o.CollisionOffset.x) && ReadValue(in, o.CollisionOffset.y) &&
        ReadValue(in, o.CollisionSize.x) && ReadValue(in, o.CollisionSize.y) && ReadValue(in, o.CollisionRotation) &&
        ReadValue(in, o.Collidable) && ReadValue(in, o.Ghost) && ReadValue(in, o.Networked);
    o.AnimationFrame = static_cast<std::int32_t>(frame);
    return read;
}

int ReadLevelObjects(std::istream& in, const std::string& source) {
    int created = 0;
    for (int recordNumber = 1; !AtEndOfLevel(in); ++recordNumber) {
        GameObject scratch;
        scratch.Collidable = true;
        if (!ReadObjectRecord(in, scratch) || scratch.Id > kMaxLevelObjectId) {
            ReportDamagedLevel(source, "object record " + std::to_string(recordNumber), __LINE__);
            break;
        }
        GameObject* object = CloneObject(&scratch, true, scratch.Id, -1, -1);
        if (!ReadComponents(object, in) || in.fail()) {
            // A half-read object would carry whatever its damaged list left.
            DestroyObject(object);
            ReportDamagedLevel(source, "object record " + std::to_string(recordNumber), __LINE__);
            break;
        }
        ++created;
        if (object->TextureSlot == Texture::DebugCamera) SetMainCameraNode(object);
    }
    return created;
}

void LoadLevel(const std::string& name, bool startMusic, int checkpointId) {
    SuspendFrameClock();
    TimedDestructions.clear();
    LevelLoadCalls.resetOffscreenHandling();
    SaveLevelProgress();
    ReleaseAllObjects();

    // Large reads: a level is read once from start to end.
    std::vector<char> readBuffer(kReadBufferSize);
    std::ifstream file;
    file.rdbuf()->pubsetbuf(readBuffer.data(), static_cast<std::streamsize>(readBuffer.size()));
    std::string path;
    if (OpenLevelFile(name, file, path)) {
        std::cout << "Loading: " << name << std::endl;
        LevelHeader header;
        const bool headerRead = ReadLevelHeader(file, header);
        SetupLevelCameras(header);
        if (headerRead) {
            ReadLevelObjects(file, path);
        } else {
            ReportDamagedLevel(path, "the header", __LINE__);
        }
        file.close();
        LoadLevelProgress(CurrentLevelProgress, name);
        ApplyLevelProgress();
        // Paths whose hosts start later in their timeline show the keyframe
        // they are on, not their first one.
        SyncAllFollowers();
        if (EnumValue(header.track) != -1 && startMusic) LevelLoadCalls.startLevelMusic(header.track);
    } else {
        ReportError("Could not locate file.", kModule, 301);
    }

    CurrentLevelName = name;
    ResumeFrameClock();

    if (GameStates.current == GameState::Game) {
        LevelLoadCalls.createPauseMenu();
        CurrentLevelProgress.activeCheckpointId = checkpointId;
        SyncMainCameraToPath(GetObject(checkpointId));
    }
}
