/*
 * Owns the single GameSoundSystem object and puts the event audio calls behind a few functions.
 * InitSoundSystem comes first, then LoadSoundBanks, which fills one table of event descriptions
 * per sound type. CreateSoundInstance picks a table by type and an entry by index. Results passed
 * to ReportFmodResult are printed and execution carries on. While the object is null, updating and
 * releasing do nothing and no instance is created.
 */
#include "audio/FModStudio.h"

#include <cstdio>
#include <string>

#include "base/ErrorLog.h"

SoundSystem* GameSoundSystem = nullptr;

namespace {

constexpr const char* kModule = "src\\FModStudio";

// The table gets its full number of slots first and a null path keeps an empty description, so
// positions still match the enumerators.
void LookUpEvents(const char* const* paths, int slots, std::vector<AudioEventDescription>* table) {
    table->assign(slots, AudioEventDescription{});
    for (int i = 0; i < slots; ++i)
        if (paths[i]) ReportFmodResult(AudioSystemGetEvent(GameSoundSystem->studio, paths[i], &(*table)[i]));
}

void ReleaseInstancesOf(const std::vector<AudioEventDescription>& table) {
    for (AudioEventDescription event : table)
        if (event.id) AudioEventReleaseAllInstances(event);
}

// Loads one bank; a failure is printed as every sound-system failure is,
// and then said once more naming the bank, which the code alone does not.
void LoadBank(const std::string& path, AudioBank* bank) {
    const AudioResult result = AudioSystemLoadBankFile(GameSoundSystem->studio, path.c_str(), bank);
    ReportFmodResult(result);
    if (result == AUDIO_OK) return;
    const std::string message = "Sound bank not loaded (" + std::string(FmodErrorText(result)) + "): " + path;
    ReportError(message.c_str(), kModule, __LINE__);
}

// A zero id means no bank is held. Clearing the handle makes a second call do nothing.
void UnloadBank(AudioBank* bank) {
    if (bank->id) ReportFmodResult(AudioBankUnload(*bank));
    *bank = AudioBank{};
}

}  // namespace

const char* FmodErrorText(int result) { return AudioResultText(result); }

void ReportFmodResult(int result) {
    if (result == AUDIO_OK) return;
    std::printf("FMOD error! (%d)  %s\n", result, FmodErrorText(result));
    std::fflush(stdout);
}

// An object that already exists is reused with its handles cleared. Each step is attempted and
// reported on its own, even after an earlier one failed.
void InitSoundSystem(int outputMode) {
    if (!GameSoundSystem) GameSoundSystem = new SoundSystem{};
    SoundSystem& s = *GameSoundSystem;
    s.studio = {};
    s.core = {};
    s.masterBank = s.masterStringsBank = s.musicBank = s.sfxBank = {};
    s.driverData = nullptr;
    ReportFmodResult(AudioSystemCreate(&s.studio));
    ReportFmodResult(AudioSystemGetMixer(s.studio, &s.core));
    ReportFmodResult(AudioMixerSetOutputFormat(s.core, 0, AUDIO_SPEAKERS_SURROUND_5_1));
    ReportFmodResult(AudioSystemInitialize(s.studio, kSoundVirtualChannels, outputMode,
                                           static_cast<const char*>(s.driverData)));
}

void LoadSoundBanks(const char* soundFolder) {
    if (!GameSoundSystem) return;
    SoundSystem& s = *GameSoundSystem;
    const std::string folder = soundFolder;
    LoadBank(folder + "master/Master Bank.bank", &s.masterBank);
    LoadBank(folder + "master/Master Bank.strings.bank", &s.masterStringsBank);
    LoadBank(folder + "music/Music.bank", &s.musicBank);
    LoadBank(folder + "sfx/SFX.bank", &s.sfxBank);
    // Without a master bank there is nothing to count; its load failure was shown.
    if (s.masterBank.id) ReportFmodResult(AudioBankGetEventCount(s.masterBank, &s.eventCount));
    // These come after the bank loads, since the paths name events that the banks supply.
    LookUpEvents(kMusicEventPaths, kMusicEventSlots, &s.musicEvents);
    LookUpEvents(kDialogEventPaths, kDialogEventSlots, &s.dialogEvents);
    LookUpEvents(kSoundEventPaths, kSoundEventSlots, &s.soundEvents);
}

// An early return leaves *out untouched, so the caller passes an empty instance and checks its id
// afterwards.
void CreateSoundInstance(soundType type, int index, AudioEventInstance* out) {
    const std::vector<AudioEventDescription>* table = nullptr;
    switch (type) {
        case soundType::music:
            if (index == EnumValue(music::None)) return;
            if (GameSoundSystem) table = &GameSoundSystem->musicEvents;
            break;
        case soundType::sound:
            if (GameSoundSystem) table = &GameSoundSystem->soundEvents;
            break;
        case soundType::dialog:
            if (GameSoundSystem) table = &GameSoundSystem->dialogEvents;
            break;
        default:
            ReportErrorOnceFor(EnumValue(type), "Invalid sound type given.", kModule, 142);
            return;
    }
    // An index outside the table has no event: the caller then plays nothing.
    if (!table || index < 0 || index >= static_cast<int>(table->size())) return;
    // The result is not reported here; PlaySound recognises a failure by the instance's id still
    // being zero.
    AudioEventCreateInstance((*table)[index], out);
}

void UpdateSoundSystem() {
    if (GameSoundSystem) ReportFmodResult(AudioSystemUpdate(GameSoundSystem->studio));
}

void ReleaseSoundSystem() {
    if (!GameSoundSystem) return;
    SoundSystem& s = *GameSoundSystem;
    // Instances go before the banks that hold their events, the master bank goes last of the four,
    // and the system follows once they are unloaded.
    ReleaseInstancesOf(s.musicEvents);
    ReleaseInstancesOf(s.soundEvents);
    ReleaseInstancesOf(s.dialogEvents);
    UnloadBank(&s.musicBank);
    UnloadBank(&s.sfxBank);
    UnloadBank(&s.masterStringsBank);
    UnloadBank(&s.masterBank);
    ReportFmodResult(AudioSystemRelease(s.studio));
    delete GameSoundSystem;
    GameSoundSystem = nullptr;
}
