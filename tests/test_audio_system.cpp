// The game's sound system: start-up with and without the sound folder, the
// event tables, instance creation and the FMOD error line.

#include <gtest/gtest.h>

#include <string>

#include "ErrorCapture.h"
#include "audio/FModStudio.h"
#include "AudioSupport.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// Runs the game's global sound system through start-up, bank loading, instance creation and
// release, and checks what it prints, what it reports as errors and which table slots it fills.
// Output is captured from stdout and matched exactly or counted by line, so one extra message
// fails a test. The order is always initialise, load banks, use, release, because the lookups that
// fill the event tables depend on the banks. Cases that need loaded events share a fixture which
// first writes banks to a temporary folder.
int CountOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(SoundSystem, ErrorLineShowsCodeTwoSpacesAndText) {
    CaptureStdout();
    // A success result prints nothing, so only the two failures appear in the expected text.
    ReportFmodResult(AUDIO_OK);
    ReportFmodResult(18);
    ReportFmodResult(9999);
    EXPECT_EQ(GetCapturedStdout(), "FMOD error! (18)  File not found.\nFMOD error! (9999)  Unknown error.\n");
}

TEST(SoundSystem, WithoutTheSoundFolderEveryLoadAndLookupFailsAndTheGameGoesOn) {
    TempFolder empty;
    ErrorCapture errors;
    CaptureStdout();
    InitSoundSystem(AUDIO_OUTPUT_SILENT);
    LoadSoundBanks(empty.path.c_str());
    std::string out = GetCapturedStdout();
    EXPECT_EQ(CountOf(out, "FMOD error! (18)  File not found.\n"), 4);
    // The tables have 16 + 80 + 2 = 98 slots, but the first music slot and the first dialog slot
    // have no path and are not looked up, which leaves 96. With the 4 bank failures that makes the
    // 100 lines checked next.
    EXPECT_EQ(CountOf(out, "FMOD error! (12)  Event not found.\n"), 96);
    EXPECT_EQ(CountOf(out, "\n"), 100);
    // Each failed bank is named once on the error stream.
    ASSERT_EQ(errors.errors().size(), 4u);
    const char* banks[] = {"master/Master Bank.bank", "master/Master Bank.strings.bank", "music/Music.bank",
                           "sfx/SFX.bank"};
    for (int i = 0; i < 4; ++i) {
        // Folder and bank name are joined without a separator, so the folder path has to end in
        // one. The errors must also come in the order of this list.
        EXPECT_EQ(errors.errors()[i].message, "Sound bank not loaded (File not found.): " + empty.path + banks[i]);
    }

    CaptureStdout();
    AudioEventInstance instance;
    // The slot is empty because its lookup failed earlier. Creating from it gives a null handle
    // and prints nothing more.
    CreateSoundInstance(soundType::sound, EnumValue(soundFX::ActionJumpStart), &instance);
    EXPECT_EQ(instance.id, 0u);
    CreateSoundInstance(soundType::music, EnumValue(music::Theme), &instance);
    EXPECT_EQ(instance.id, 0u);
    UpdateSoundSystem();
    ReleaseSoundSystem();
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_EQ(GameSoundSystem, nullptr);
}

struct LoadedSoundSystem : ::testing::Test {
    TempFolder folder;
    void SetUp() override {
        WriteGameBanks(folder.path);
        InitSoundSystem(AUDIO_OUTPUT_SILENT);
        LoadSoundBanks(folder.path.c_str());
    }
    // Runs before the folder member is destroyed, so the bank files outlive the system that loaded
    // them.
    void TearDown() override { ReleaseSoundSystem(); }
};

TEST_F(LoadedSoundSystem, FillsEveryTableSlotThatHasAPath) {
    ASSERT_NE(GameSoundSystem, nullptr);
    const SoundSystem& s = *GameSoundSystem;
    ASSERT_EQ(s.musicEvents.size(), 16u);
    ASSERT_EQ(s.soundEvents.size(), 80u);
    ASSERT_EQ(s.dialogEvents.size(), 2u);
    EXPECT_EQ(s.musicEvents[0].id, 0u);
    EXPECT_EQ(s.dialogEvents[0].id, 0u);
    for (int i = 1; i < 16; ++i) EXPECT_NE(s.musicEvents[i].id, 0u) << i;
    for (int i = 0; i < 80; ++i) EXPECT_NE(s.soundEvents[i].id, 0u) << i;
    EXPECT_NE(s.dialogEvents[1].id, 0u);
    EXPECT_EQ(s.eventCount, 0);
}

TEST_F(LoadedSoundSystem, EffectPathsFollowTheEnumeratorSpellings) {
    for (int i = 0; i < kSoundEventSlots; ++i) {
        std::string path = kSoundEventPaths[i];
        std::string last = path.substr(path.rfind('/') + 1);
        std::string spelling = EnumSpellingOf("soundFX", i);
        // These slots have a path whose last part differs from the enumerator. The else branch
        // demands the difference, so an index that no longer belongs in the list fails too.
        bool renamed = i == 8 || i == 14 || i == 15 || i == 21 || i == 30 || i == 70 || i == 77;
        if (!renamed) EXPECT_EQ(last, spelling) << i;
        else EXPECT_NE(last, spelling) << i;
    }
}

TEST_F(LoadedSoundSystem, CreatesInstancesOfTheNamedSound) {
    ErrorCapture errors;
    CaptureStdout();
    AudioEventInstance effect, song, voice, none, invalid;
    CreateSoundInstance(soundType::sound, EnumValue(soundFX::Purple_Note_Get), &effect);
    CreateSoundInstance(soundType::music, EnumValue(music::FNeutral_Milk_Hotel), &song);
    CreateSoundInstance(soundType::dialog, EnumValue(dialog::Cutscene_1), &voice);
    CreateSoundInstance(soundType::music, EnumValue(music::None), &none);
    CreateSoundInstance(soundType::None, 3, &invalid);
    CreateSoundInstance(static_cast<soundType>(9), 3, &invalid);
    // 80 is one past the last effect slot. It yields no instance and, unlike the two bad types
    // above, no error, hence the count of 2 below.
    CreateSoundInstance(soundType::sound, 80, &invalid);
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_NE(effect.id, 0u);
    EXPECT_NE(song.id, 0u);
    EXPECT_NE(voice.id, 0u);
    EXPECT_EQ(none.id, 0u);
    EXPECT_EQ(invalid.id, 0u);
    EXPECT_EQ(errors.Count("Invalid sound type given."), 2);
    EXPECT_TRUE(errors.Has("Invalid sound type given.", "src\\FModStudio", 142));
    EXPECT_EQ(errors.errors().size(), 2u);

    bool looping = false;
    AudioEventDescription songEvent = GameSoundSystem->musicEvents[EnumValue(music::FNeutral_Milk_Hotel)];
    AudioEventIsLooping(songEvent, &looping);
    EXPECT_TRUE(looping);
    AudioInstanceStart(effect);
    // Must outlast the effect as WriteGameBanks wrote it; a longer test effect would need a longer
    // step here.
    AudioSystemUpdateBy(GameSoundSystem->studio, 0.31);
    EXPECT_EQ(PlaybackState(effect), AUDIO_PLAYBACK_STOPPED);
}

TEST(SoundSystem, AMissingOutputDeviceIsOneFailureAndThenSilence) {
    AudioSystem system;
    AudioSystemCreate(&system);
    EXPECT_EQ(AudioSystemInitialize(system, 32, AUDIO_OUTPUT_DEVICE, "Quillfen test: no such device"),
              AUDIO_ERR_NO_DEVICE);
    bool silent = false;
    // Null is accepted for the values the caller does not want.
    EXPECT_EQ(AudioSystemGetOutputInfo(system, nullptr, nullptr, &silent), AUDIO_OK);
    EXPECT_TRUE(silent);
    std::vector<std::uint8_t> bank = PcmBank({{"event:/Test/Beep", 441, 0.2}});
    AudioBank loaded;
    ASSERT_EQ(AudioSystemLoadBankMemory(system, bank.data(), bank.size(), &loaded), AUDIO_OK);
    AudioEventDescription event;
    AudioSystemGetEvent(system, "event:/Test/Beep", &event);
    AudioEventInstance instance;
    AudioEventCreateInstance(event, &instance);
    AudioInstanceStart(instance);
    // The ordinary update must not run the 0.2 s beep to its end; the explicit 0.25 s step
    // afterwards does.
    EXPECT_EQ(AudioSystemUpdate(system), AUDIO_OK);
    EXPECT_EQ(PlaybackState(instance), AUDIO_PLAYBACK_PLAYING);
    AudioSystemUpdateBy(system, 0.25);
    EXPECT_EQ(PlaybackState(instance), AUDIO_PLAYBACK_STOPPED);
    AudioSystemRelease(system);
}

TEST(SoundSystem, DefaultStartUpReportsAtMostOneFailure) {
    TempFolder folder;
    WriteGameBanks(folder.path);
    CaptureStdout();
    InitSoundSystem();
    LoadSoundBanks(folder.path.c_str());
    UpdateSoundSystem();
    ReleaseSoundSystem();
    std::string out = GetCapturedStdout();
    // Start-up here uses the default output, so the result depends on the machine: nothing is
    // printed where a device opens, and exactly one line where none does.
    EXPECT_TRUE(out.empty() || out == "FMOD error! (6)  No audio output device could be opened; audio is silent.\n")
        << out;
}

}  // namespace
