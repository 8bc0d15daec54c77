#pragma once
// The game's one sound system: creates the event audio system, loads the
// four banks from sound/, resolves every sound the game can name into an
// event description at start-up, creates instances on request, updates once
// per frame and releases everything at exit. Failures print
// "FMOD error! (%d)  %s" on standard output and never stop the game.
// Uses: base, audio.

#include <vector>

#include "Enums.h"
#include "audio/EventAudio.h"
#include "audio/FModStudioPaths.h"

struct SoundSystem {
    AudioSystem studio;
    AudioMixer core;
    AudioBank masterBank, masterStringsBank, musicBank, sfxBank;
    std::vector<AudioEventDescription> musicEvents;   // index = music value; slot 0 (None) empty
    std::vector<AudioEventDescription> soundEvents;   // index = soundFX value
    std::vector<AudioEventDescription> dialogEvents;  // index = dialog value; slot 0 (None) empty
    void* driverData = nullptr;                       // output device name, null for the default
    int eventCount = 0;                               // events of the master bank
};

// Created by InitSoundSystem, deleted by ReleaseSoundSystem.
extern SoundSystem* GameSoundSystem;

constexpr int kSoundVirtualChannels = 32;

// outputMode: AUDIO_OUTPUT_DEVICE in the game; tests pass AUDIO_OUTPUT_LOOPBACK
// or AUDIO_OUTPUT_SILENT.
void InitSoundSystem(int outputMode = AUDIO_OUTPUT_DEVICE);
// soundFolder ends with '/'.
void LoadSoundBanks(const char* soundFolder = "sound/");
// Leaves *out empty when the sound has no event (or type is music None).
void CreateSoundInstance(soundType type, int index, AudioEventInstance* out);
void UpdateSoundSystem();
void ReleaseSoundSystem();

const char* FmodErrorText(int result);
void ReportFmodResult(int result);
