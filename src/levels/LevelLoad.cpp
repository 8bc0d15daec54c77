#include "levels/LevelLoad.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <vector>

#include "render/Camera.h"
#include "render/TextureLayers.h"
#include "ENUM_MACRO.h"
#include "base/ErrorLog.h"
#include "base/FileCheck.h"
#include "base/GameFlags.h"
#include "base/SaveFolders.h"
#include "physics/Keyframe.h"
#include "persistence/LevelInfoIO.h"
#include "persistence/LevelSave.h"
#include "objects/Object.h"
#include "base/FrameClock.h"

namespace {

constexpr const char* kModule = "src\\LevelLoad";
constexpr std::size_t kReadBufferSize = 1 << 16;
// The largest level of the game is about 0.2 MiB; a file far above that is
// no level of ours.
constexpr std::uintmax_t kLargestLevelFile = 64u << 20;  // bytes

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

enum class LevelFileFound { Opened, Missing, Refused };

// Only a regular file of a bounded size is read: a level linked to an
// endless device or a pipe would otherwise keep the loader reading forever.
// A file refused is reported here, with its reason.
LevelFileFound OpenLevelFile(const std::string& name, std::ifstream& file, std::string& path) {
    if (!IsPlainLevelName(name)) {
        ReportError(("Level name \"" + name + "\" is no plain level name and was not looked up").c_str(), kModule,
                    __LINE__);
        return LevelFileFound::Refused;
    }
    LevelFileFound found = LevelFileFound::Missing;
    for (const char* folder : {"levels/", "../levels/"}) {
        path = folder + name + ".sav";
        const FileProblem problem = CheckReadableFile(path, kLargestLevelFile);
        if (problem != FileProblem::None) {
            if (problem != FileProblem::Missing) {
                const std::string message =
                    "Level file " + FileProblemText(problem, kLargestLevelFile) + " and was not read: " + path;
                ReportError(message.c_str(), kModule, __LINE__);
                found = LevelFileFound::Refused;
            }
            continue;
        }
        file.open(path);
        if (file) return LevelFileFound::Opened;
        file.clear();
    }
    return found;
}

void SetupLevelCameras(const LevelHeader& header) {
    SetupCameras(header.cameraType, header.offscreenHandling, header.cameraFlag);
}

}  // namespace

LevelLoadCallTable& LevelLoadCalls() {
    static LevelLoadCallTable table = {NoOffscreenReset, NoLevelMusic, NoPauseMenu};
    return table;
}

void ResetLevelLoadCalls() { LevelLoadCalls() = {NoOffscreenReset, NoLevelMusic, NoPauseMenu}; }


bool ReadLevelHeader(std::istream& in, LevelHeader& header) {
    return ReadEnum(in, "music", header.track) && ReadEnum(in, "CameraType", header.cameraType) &&
           ReadEnum(in, "OffscreenHandlingType", header.offscreenHandling) && ReadValue(in, header.cameraFlag);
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
    LevelLoadCalls().resetOffscreenHandling();
    SaveLevelProgress();
    ReleaseAllObjects();

    // Large reads: a level is read once from start to end.
    std::vector<char> readBuffer(kReadBufferSize);
    std::ifstream file;
    file.rdbuf()->pubsetbuf(readBuffer.data(), static_cast<std::streamsize>(readBuffer.size()));
    std::string path;
    const LevelFileFound found = OpenLevelFile(name, file, path);
    if (found == LevelFileFound::Opened) {
        std::cout << "Loading: " << name << std::endl;
        LevelHeader header;
        ReportUnknownSpellingsOf(&path);
        const bool headerRead = ReadLevelHeader(file, header);
        // A header cut short holds whatever was read before the damage: the
        // level gets the defaults instead (no camera behaviour, the music
        // kept).
        if (!headerRead) header = LevelHeader{};
        SetupLevelCameras(header);
        if (headerRead) {
            ReadLevelObjects(file, path);
        } else {
            ReportDamagedLevel(path, "the header", __LINE__);
        }
        ReportUnknownSpellingsOf(nullptr);
        file.close();
        LoadLevelProgress(CurrentLevelProgress, name);
        ApplyLevelProgress();
        // Paths whose hosts start later in their timeline show the keyframe
        // they are on, not their first one.
        SyncAllFollowers();
        if (EnumValue(header.track) != -1 && startMusic) LevelLoadCalls().startLevelMusic(header.track);
    } else if (found == LevelFileFound::Missing) {
        ReportError("Could not locate file.", kModule, 301);
    } else {
        SetupLevelCameras(LevelHeader{});  // as for a damaged header
    }

    CurrentLevelName = name;
    ResumeFrameClock();

    if (CurrentGameState == GameState::Game) {
        LevelLoadCalls().createPauseMenu();
        CurrentLevelProgress.activeCheckpointId = checkpointId;
        SyncMainCameraToPath(GetObject(checkpointId));
    }
    // The level's textures get their merged-draw layers now, with the load,
    // rather than in the middle of its first frames.
    PrepareTextureLayers();
}

void LoadLevelFromStart(const std::string& name) { LoadLevel(name, true, -1); }
