// The generated banks in the game folder's sound/, decoded by the real layer
// and heard through the loopback device. Skipped when the content was not
// built (QUILLFEN_CONTENT=OFF).

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "audio/FModStudio.h"
#include "AudioSupport.h"

namespace {

// Checks rendered sound by measuring it: the fixture loads four banks into a fresh system for each
// test, Hear turns an event into interleaved stereo samples, and Rms, Peak and Crossings reduce
// those to loudness, highest sample and a rough pitch. Events are reached by slot number through
// the game's own path tables, so the slots written in the tests must follow any reordering of
// those tables. Two tests also run a second system beside the fixture's, one through the game's
// own start-up code and one to load a damaged bank.
const std::string kSound = "sound/";

struct GeneratedBanks : ::testing::Test {
    AudioSystem system;
    void SetUp() override {
        if (!std::filesystem::exists(kSound + "sfx/SFX.bank")) GTEST_SKIP() << "sound banks not generated";
        AudioSystemCreate(&system);
        AudioMixer mixer;
        AudioSystemGetMixer(system, &mixer);
        // Set before initialization, so that every render gives two floats per frame at kTestRate,
        // which the buffer sizes in Hear count on.
        AudioMixerSetOutputFormat(mixer, kTestRate, AUDIO_SPEAKERS_STEREO);
        ASSERT_EQ(AudioSystemInitialize(system, 8, AUDIO_OUTPUT_LOOPBACK, nullptr), AUDIO_OK);
        for (const char* bank : {"master/Master Bank.bank", "master/Master Bank.strings.bank", "music/Music.bank",
                                 "sfx/SFX.bank"}) {
            AudioBank loaded;
            ASSERT_EQ(AudioSystemLoadBankFile(system, (kSound + bank).c_str(), &loaded), AUDIO_OK) << bank;
        }
    }
    void TearDown() override {
        // TearDown also runs after a skip, when no system was created and the id is still zero.
        if (system.id) AudioSystemRelease(system);
    }
    AudioEventDescription Event(const char* path) {
        AudioEventDescription event;
        // EXPECT, since ASSERT cannot be used in a function that returns a value; a missing path
        // is recorded and the test goes on.
        EXPECT_EQ(AudioSystemGetEvent(system, path, &event), AUDIO_OK) << path;
        return event;
    }
    int LengthMs(const char* path) {
        int ms = 0;
        AudioEventGetLength(Event(path), &ms);
        return ms;
    }
    // Renders the event from its start, with "Parameter 1" at parameter when given.
    std::vector<float> Hear(const char* path, double seconds, float parameter = -1) {
        AudioEventInstance i;
        AudioEventCreateInstance(Event(path), &i);
        if (parameter >= 0) {
            EXPECT_EQ(AudioInstanceSetParameter(i, "Parameter 1", parameter), AUDIO_OK) << path;
        }
        AudioInstanceStart(i);
        // The cast drops any part of a frame before the doubling, so the buffer holds whole left
        // and right pairs.
        std::vector<float> out(static_cast<std::size_t>(seconds * kTestRate) * 2);
        AudioSystemRender(system, out.data(), static_cast<int>(out.size() / 2));
        // Rendering mixes the whole system, so an event left running would be heard in the next
        // call too.
        AudioInstanceStop(i);
        AudioInstanceRelease(i);
        return out;
    }
};

double Peak(const std::vector<float>& s) {
    double p = 0;
    for (float v : s) p = std::max<double>(p, std::fabs(v));
    return p;
}

// Counts rises through zero in the left channel only. A 440 Hz tone heard for 0.1 s gives about
// 44; silence and an empty buffer give 0.
int Crossings(const std::vector<float>& stereo) {
    int n = 0;
    for (std::size_t i = 2; i < stereo.size(); i += 2) n += stereo[i - 2] < 0 && stereo[i] >= 0;
    return n;
}

TEST_F(GeneratedBanks, TheGameFindsEveryEventWithoutAnError) {
    testing::internal::CaptureStdout();
    InitSoundSystem(AUDIO_OUTPUT_SILENT);
    LoadSoundBanks();
    ReleaseSoundSystem();
    // Problems in starting or loading are expected on standard output, so empty output is the pass
    // condition.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(GeneratedBanks, EveryEffectIsHeardAndFitsItsOutput) {
    for (int slot = 0; slot < kSoundEventSlots; ++slot) {
        const char* path = kSoundEventPaths[slot];
        int ms = LengthMs(path);
        EXPECT_GE(ms, 40) << path;
        EXPECT_LE(ms, 2500) << path;
        // These slots are the ones tested for their parameter further down; a change to one list
        // belongs in both.
        bool driven = slot == 11 || slot == 25 || slot == 76 || slot == 79;
        // At most 0.6 s is rendered, and no more than the event's length, so silence after a short
        // effect does not pull its Rms down.
        std::vector<float> heard = Hear(path, std::min(ms, 600) / 1000.0, driven ? 1.0f : -1.0f);
        // Heard, though the frequent ones (jumps, swings, coins) are set low.
        EXPECT_GT(Rms(heard), 0.002) << path;
        EXPECT_LE(Peak(heard), 1.0) << path;
    }
}

TEST_F(GeneratedBanks, FrequentEffectsSitWellUnderTheRareOnes) {
    const double jump = Rms(Hear(kSoundEventPaths[0], 0.15));
    const double token = Rms(Hear(kSoundEventPaths[32], 0.15));
    // 6 dB is about twice the amplitude. Both windows are 0.15 s, so the two values compare
    // directly.
    EXPECT_GT(20 * std::log10(token / jump), 6.0) << "a jump is heard dozens of times a minute";
}

TEST_F(GeneratedBanks, NotePickupsClimbFromRedToPurple) {
    int previous = 0;
    for (int slot = 36; slot <= 42; ++slot) {
        int crossings = Crossings(Hear(kSoundEventPaths[slot], 0.1));
        EXPECT_GT(crossings, previous) << kSoundEventPaths[slot];
        previous = crossings;
    }
}

TEST_F(GeneratedBanks, ParameterOneIsAudibleWhereTheGameDrivesIt) {
    for (int slot : {11, 25, 76, 79}) {
        const char* path = kSoundEventPaths[slot];
        std::vector<float> low = Hear(path, 0.5, 0.0f), high = Hear(path, 0.5, 1.0f);
        double loudness = Rms(high) / Rms(low);
        // An effect may answer its parameter by level or by pitch, so either 1.3 times the
        // loudness or 1.1 times the crossings is enough.
        double rate = static_cast<double>(Crossings(high)) / Crossings(low);
        EXPECT_TRUE(loudness > 1.3 || rate > 1.1) << path << " loudness x" << loudness << " rate x" << rate;
    }
}

TEST_F(GeneratedBanks, MusicLoopsAndEachFastTuneIsAQuickerArrangement) {
    for (int slot = 1; slot < kMusicEventSlots; ++slot) {
        bool looping = false;
        AudioEventIsLooping(Event(kMusicEventPaths[slot]), &looping);
        EXPECT_TRUE(looping) << kMusicEventPaths[slot];
        EXPECT_GT(LengthMs(kMusicEventPaths[slot]), 8000) << kMusicEventPaths[slot];
        EXPECT_GT(Rms(Hear(kMusicEventPaths[slot], 1.0)), 0.02) << kMusicEventPaths[slot];
    }
    for (int world = 3; world <= 8; ++world) {
        // A fast tune sits seven slots after its standard one, 3 with 10 up to 8 with 15. A tune
        // of 26 s needs a fast one of about 20 s.
        double ratio = static_cast<double>(LengthMs(kMusicEventPaths[world])) / LengthMs(kMusicEventPaths[world + 7]);
        EXPECT_NEAR(ratio, 1.3, 0.01) << kMusicEventPaths[world + 7];
    }
    // Distinct tunes: no two standard tracks open alike.
    std::vector<std::vector<float>> openings;
    for (int slot = 1; slot <= 9; ++slot) openings.push_back(Hear(kMusicEventPaths[slot], 0.5));
    for (std::size_t a = 0; a < openings.size(); ++a)
        for (std::size_t b = a + 1; b < openings.size(); ++b) {
            double difference = 0;
            // The openings were rendered for the same time, so one index fits both; the sum
            // becomes a mean difference per sample.
            for (std::size_t i = 0; i < openings[a].size(); ++i) difference += std::fabs(openings[a][i] - openings[b][i]);
            EXPECT_GT(difference / openings[a].size(), 0.01) << a + 1 << " and " << b + 1;
        }
}

TEST_F(GeneratedBanks, NarrationIsALongSpokenStream) {
    EXPECT_GT(LengthMs(kDialogEventPaths[1]), 20000);
    AudioEventInstance voice;
    AudioEventCreateInstance(Event(kDialogEventPaths[1]), &voice);
    AudioInstanceStart(voice);
    AudioInstanceSetTimelinePosition(voice, 10000);
    std::vector<float> out(static_cast<std::size_t>(2.0 * kTestRate) * 2);
    AudioSystemRender(system, out.data(), static_cast<int>(out.size() / 2));
    EXPECT_GT(Rms(out), 0.01);
    // 10 s from the jump plus 2 s rendered; the length checked first keeps the end out of reach.
    EXPECT_NEAR(PositionMs(voice), 12000, 30);
    AudioInstanceRelease(voice);
}

TEST_F(GeneratedBanks, TruncatedBankFileIsRejected) {
    std::ifstream in(kSound + "sfx/SFX.bank", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TempFolder folder;
    std::string cut = folder.path + "SFX.bank";
    // The temporary stream closes at the end of this statement, so the cut file is complete on
    // disk before it is loaded.
    std::ofstream(cut, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size() * 2 / 3));
    AudioSystem other;
    AudioSystemCreate(&other);
    AudioSystemInitialize(other, 4, AUDIO_OUTPUT_SILENT, nullptr);
    AudioBank bank;
    EXPECT_EQ(AudioSystemLoadBankFile(other, cut.c_str(), &bank), AUDIO_ERR_BANK_MALFORMED);
    AudioSystemRelease(other);
}

}  // namespace
