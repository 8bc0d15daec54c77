// The event audio layer heard through OpenAL Soft's loopback device: what a
// test renders is exactly what the layer mixed.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "AudioSupport.h"

namespace {

// Plays events from a small in-memory bank and judges the layer by what comes out: loudness, tone
// frequency, timeline position and playback state. In the LayerTest cases time advances by
// rendering, so each Render call both yields samples and moves the started instances on by that
// many seconds. The silent-output case replaces rendering with explicit update steps. The bank
// file cases need no sound and feed missing, cut or altered data to the loader, checking which
// error comes back.
const BankParameter kSwell{"Parameter 1", 0, 1, 0, 0.25f, 1.0f, 0.5f, 1.0f};

// Tones of 441 Hz, with the third value the length in seconds. The first flag makes an event loop
// and the second makes it a stream, so Hum and Song cover looping with and without streaming, and
// Beep and Speech do the same for one-shots. Several tests compute positions from these lengths,
// so changing one means reworking their numbers.
std::vector<std::uint8_t> LayerBank() {
    return PcmBank({
        {"event:/Test/Beep", 441, 0.5},
        {"event:/Test/Hum", 441, 1.0, true},
        {"event:/Test/Song", 441, 3.0, true, true},
        {"event:/Test/Speech", 441, 2.0, false, true},
        {"event:/Test/Swell", 441, 1.0, true, false, {kSwell}},
    });
}

// GoogleTest builds a new fixture for each test, so instances that a test leaves playing or
// unreleased cannot be heard in the next one.
struct LayerTest : ::testing::Test {
    LoopbackSystem audio;
    void SetUp() override { audio.Load(LayerBank()); }
};

TEST_F(LayerTest, StartedEventIsHeardAndStoppedEventIsSilent) {
    for (const char* path : {"event:/Test/Hum", "event:/Test/Song"}) {
        SCOPED_TRACE(path);
        AudioEventInstance i = audio.Instance(path);
        EXPECT_EQ(Rms(audio.Render(0.1)), 0.0) << "created instances are stopped";
        ASSERT_EQ(AudioInstanceStart(i), AUDIO_OK);
        EXPECT_GT(Rms(audio.Render(0.2)), 0.1);
        EXPECT_EQ(PlaybackState(i), AUDIO_PLAYBACK_PLAYING);
        ASSERT_EQ(AudioInstanceStop(i), AUDIO_OK);
        // An exact zero straight after the stop means that no tail or fade-out may remain.
        EXPECT_EQ(Rms(audio.Render(0.1)), 0.0);
        EXPECT_EQ(PlaybackState(i), AUDIO_PLAYBACK_STOPPED);
        AudioInstanceRelease(i);
    }
}

TEST_F(LayerTest, VolumeScalesAmplitude) {
    AudioEventInstance i = audio.Instance("event:/Test/Hum");
    AudioInstanceStart(i);
    double full = Rms(audio.Render(0.2));
    AudioInstanceSetVolume(i, 0.5f);
    double half = Rms(audio.Render(0.2));
    AudioInstanceSetVolume(i, 0.0f);
    // Volume is a linear factor on amplitude, not decibels: 0.5 has to halve the RMS.
    EXPECT_NEAR(half / full, 0.5, 0.02);
    EXPECT_EQ(Rms(audio.Render(0.1), 2000), 0.0);
}

// Interleaved stereo: the RMS of one channel.
double ChannelRms(const std::vector<float>& stereo, int channel) {
    std::vector<float> one;
    // Starting at the channel index and stepping by two picks one side: from L0 R0 L1 R1, channel
    // 1 takes R0 and R1. The channel must be 0 or 1.
    for (std::size_t i = channel; i < stereo.size(); i += 2) one.push_back(stereo[i]);
    return Rms(one);
}

TEST_F(LayerTest, PanPlacesAMonoEventBetweenTheSpeakers) {
    AudioEventInstance i = audio.Instance("event:/Test/Hum");
    AudioInstanceStart(i);
    std::vector<float> centre = audio.Render(0.2);
    EXPECT_NEAR(ChannelRms(centre, 0), ChannelRms(centre, 1), 1e-3);
    ASSERT_EQ(AudioInstanceSetPan(i, -0.8f), AUDIO_OK);
    std::vector<float> left = audio.Render(0.2);
    EXPECT_GT(ChannelRms(left, 0), 3.0 * ChannelRms(left, 1)) << "panned left is heard on the left";
    AudioInstanceSetPan(i, 5.0f);  // clamped to full right
    std::vector<float> right = audio.Render(0.2);
    EXPECT_GT(ChannelRms(right, 1), 3.0 * ChannelRms(right, 0));
    // NaN has no place in the pan range and compares false with both limits, so it is refused
    // where 5.0 was clamped.
    EXPECT_EQ(AudioInstanceSetPan(i, std::nanf("")), AUDIO_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(AudioInstanceSetPan(AudioEventInstance{}, 0.0f), AUDIO_ERR_INVALID_HANDLE);
    AudioInstanceRelease(i);
}

TEST_F(LayerTest, PitchChangesTheRate) {
    for (const char* path : {"event:/Test/Hum", "event:/Test/Song"}) {
        SCOPED_TRACE(path);
        AudioEventInstance i = audio.Instance(path);
        AudioInstanceStart(i);
        EXPECT_NEAR(ToneFrequency(audio.Render(0.5)), 441, 10);
        AudioInstanceSetPitch(i, 2.0f);
        // This stretch is thrown away so that the change of pitch itself stays out of the
        // frequency measurement.
        audio.Render(0.05);
        EXPECT_NEAR(ToneFrequency(audio.Render(0.5)), 882, 15);
        int before = PositionMs(i);
        audio.Render(0.25);
        // The position may wrap between the two readings. For Hum, 1600 ms of timeline have passed
        // before and 2100 after, so it reads 600 and then 100: 100 - 600 + 3000 = 2500, and modulo
        // 1000 that is 500. Adding 3000, a multiple of both loop lengths, keeps the sum from going
        // negative without changing the remainder.
        EXPECT_NEAR((PositionMs(i) - before + 3000) % 1000, 500, 30) << "twice the rate advances twice as fast";
        AudioInstanceStop(i);
        AudioInstanceRelease(i);
        EXPECT_EQ(AudioInstanceStop(i), AUDIO_ERR_INVALID_HANDLE);
    }
}

TEST_F(LayerTest, PauseHoldsThePosition) {
    for (const char* path : {"event:/Test/Hum", "event:/Test/Song"}) {
        SCOPED_TRACE(path);
        AudioEventInstance i = audio.Instance(path);
        AudioInstanceStart(i);
        audio.Render(0.3);
        AudioInstanceSetPaused(i, true);
        int held = PositionMs(i);
        EXPECT_NEAR(held, 300, 30);
        EXPECT_EQ(Rms(audio.Render(0.5)), 0.0);
        // The 500 ms rendered while paused are not a whole number of passes of either loop, so a
        // position that had kept running could not come round to the same value.
        EXPECT_EQ(PositionMs(i), held);
        EXPECT_EQ(PlaybackState(i), AUDIO_PLAYBACK_PAUSED);
        AudioInstanceSetPaused(i, false);
        EXPECT_GT(Rms(audio.Render(0.1)), 0.1);
        EXPECT_NEAR(PositionMs(i), held + 100, 30);
        AudioInstanceStop(i);
    }
}

TEST_F(LayerTest, SeekMovesThePosition) {
    for (const char* path : {"event:/Test/Hum", "event:/Test/Song", "event:/Test/Speech"}) {
        SCOPED_TRACE(path);
        AudioEventInstance i = audio.Instance(path);
        // A seek on an instance that has not started is dropped by the start that follows, which
        // is why the position below is 0 and not 700.
        AudioInstanceSetTimelinePosition(i, 700);
        AudioInstanceStart(i);
        EXPECT_EQ(PositionMs(i), 0) << "start plays from the beginning";
        audio.Render(0.1);
        ASSERT_EQ(AudioInstanceSetTimelinePosition(i, 800), AUDIO_OK);
        EXPECT_NEAR(PositionMs(i), 800, 15);
        EXPECT_GT(Rms(audio.Render(0.1)), 0.1);
        // 800 plus the 100 ms rendered stays short of Hum's end at 1000, so no wrap has to be
        // allowed for.
        EXPECT_NEAR(PositionMs(i), 900, 30);
        AudioInstanceStop(i);
    }
}

TEST_F(LayerTest, OneShotReportsStoppedAfterItsLength) {
    for (const char* path : {"event:/Test/Beep", "event:/Test/Speech"}) {
        SCOPED_TRACE(path);
        AudioEventDescription event;
        AudioSystemGetEvent(audio.system, path, &event);
        int length = 0;
        AudioEventGetLength(event, &length);
        AudioEventInstance i = audio.Instance(path);
        AudioInstanceStart(i);
        // Stops 50 ms short of the end, and the next render goes 50 ms past it. Beep, 500 ms long,
        // is checked at 450 and at 550 ms. Dividing by 1000.0 keeps the fraction that integer
        // division would lose.
        audio.Render(length / 1000.0 - 0.05);
        EXPECT_EQ(PlaybackState(i), AUDIO_PLAYBACK_PLAYING);
        audio.Render(0.1);
        EXPECT_EQ(PlaybackState(i), AUDIO_PLAYBACK_STOPPED);
        EXPECT_EQ(Rms(audio.Render(0.1)), 0.0);
        ASSERT_EQ(AudioInstanceStart(i), AUDIO_OK) << "a stopped instance plays again";
        EXPECT_GT(Rms(audio.Render(0.1)), 0.1);
        AudioInstanceRelease(i);
    }
}

TEST_F(LayerTest, LoopingStreamPlaysOnSeamlesslyAcrossItsEnd) {
    AudioEventInstance i = audio.Instance("event:/Test/Song");
    AudioInstanceStart(i);
    std::vector<float> out = audio.Render(7.0);  // more than two passes of a 3 s loop
    EXPECT_EQ(PlaybackState(i), AUDIO_PLAYBACK_PLAYING);
    // 7000 ms less two full passes of 3000 leaves 1000.
    EXPECT_NEAR(PositionMs(i), 1000, 30);
    // A gap or a click at the loop point would show as a jump between samples.
    double largestStep = 0;
    // Two floats back is the previous sample of the same channel, so only the left side is
    // compared. At 441 Hz the 3 s loop holds 1323 whole periods, so the tone meets itself smoothly
    // at the seam and a large step must come from playback. The explicit double is needed because
    // fabs of a float gives a float, and std::max cannot deduce one type from the two.
    for (std::size_t s = 2; s < out.size(); s += 2) largestStep = std::max<double>(largestStep, std::fabs(out[s] - out[s - 2]));
    EXPECT_LT(largestStep, 0.05);
    EXPECT_GT(Rms(out, out.size() - 2000), 0.1);
}

TEST_F(LayerTest, ParameterShapesVolumeAndPitch) {
    AudioEventInstance i = audio.Instance("event:/Test/Swell");
    AudioInstanceStart(i);
    // The parameter still has its default of 0, where kSwell gives volume 0.25 and pitch 0.5, so
    // the tone is heard at about 220 Hz.
    std::vector<float> low = audio.Render(0.5);
    ASSERT_EQ(AudioInstanceSetParameter(i, "Parameter 1", 1.0f), AUDIO_OK);
    audio.Render(0.05);
    std::vector<float> high = audio.Render(0.5);
    // At 1.0 both volume and pitch are 1.0, so loudness grows by 1.0 / 0.25 = 4 and frequency by
    // 1.0 / 0.5 = 2.
    EXPECT_NEAR(Rms(high) / Rms(low), 4.0, 0.2);
    EXPECT_NEAR(ToneFrequency(high) / ToneFrequency(low), 2.0, 0.05);
    float value = 0;
    AudioInstanceSetParameter(i, "Parameter 1", 7.0f);
    AudioInstanceGetParameter(i, "Parameter 1", &value);
    EXPECT_EQ(value, 1.0f) << "values are clamped to the range";
    EXPECT_EQ(AudioInstanceSetParameter(i, "Nope", 1.0f), AUDIO_ERR_PARAMETER_NOT_FOUND);
}

TEST_F(LayerTest, InstancesBeyondTheVoicesRunSilentlyAndStillEnd) {
    std::vector<AudioEventInstance> many;
    for (int k = 0; k < 12; ++k) {  // 8 voices
        many.push_back(audio.Instance("event:/Test/Beep"));
        AudioInstanceStart(many.back());
    }
    AudioEventInstance song = audio.Instance("event:/Test/Song");
    AudioInstanceStart(song);
    AudioInstanceSetVolume(song, 0);
    // Beep lasts 0.5 s, so at 0.3 s all twelve must still count as playing, and after 0.4 s more
    // all must have ended, including those that had no voice to sound on.
    audio.Render(0.3);
    for (AudioEventInstance i : many) EXPECT_EQ(PlaybackState(i), AUDIO_PLAYBACK_PLAYING);
    EXPECT_NEAR(PositionMs(song), 300, 30) << "a stream takes a voice from an effect";
    audio.Render(0.4);
    for (AudioEventInstance i : many) EXPECT_EQ(PlaybackState(i), AUDIO_PLAYBACK_STOPPED);
}

TEST_F(LayerTest, ReleasedHandlesAreRefused) {
    AudioEventDescription event;
    AudioSystemGetEvent(audio.system, "event:/Test/Hum", &event);
    AudioEventInstance a = audio.Instance("event:/Test/Hum");
    AudioEventInstance b = audio.Instance("event:/Test/Hum");
    AudioInstanceStart(a);
    int count = 0;
    AudioEventGetInstanceCount(event, &count);
    EXPECT_EQ(count, 2);
    // Released while playing: the handle dies at once, but the sound is not cut off by that. It
    // takes the release of all instances further down to silence it.
    EXPECT_EQ(AudioInstanceRelease(a), AUDIO_OK);
    EXPECT_EQ(AudioInstanceRelease(a), AUDIO_ERR_INVALID_HANDLE);
    EXPECT_EQ(AudioInstanceStart(a), AUDIO_ERR_INVALID_HANDLE);
    EXPECT_EQ(PlaybackState(a), AUDIO_PLAYBACK_STOPPED);
    EXPECT_EQ(AudioEventReleaseAllInstances(event), AUDIO_OK);
    EXPECT_EQ(AudioInstanceSetVolume(b, 1), AUDIO_ERR_INVALID_HANDLE);
    EXPECT_EQ(Rms(audio.Render(0.1)), 0.0) << "releasing all instances silences the released one too";
    AudioEventGetInstanceCount(event, &count);
    EXPECT_EQ(count, 0);
}

TEST_F(LayerTest, EventLookupAndBankUnload) {
    AudioEventDescription event;
    EXPECT_EQ(AudioSystemGetEvent(audio.system, "event:/Test/Missing", &event), AUDIO_ERR_EVENT_NOT_FOUND);
    EXPECT_EQ(event.id, 0u);
    std::vector<std::uint8_t> bytes = LayerBank();
    AudioBank again;
    // These bytes are a fresh copy in another buffer, so a bank is recognised by its content and
    // not by its address.
    EXPECT_EQ(AudioSystemLoadBankMemory(audio.system, bytes.data(), bytes.size(), &again), AUDIO_ERR_ALREADY_LOADED);

    BankContents strings;
    strings.kind = kBankKindStrings;
    // The strings bank names an event without holding it. That is what separates "not loaded" from
    // "not found" in the lookup below.
    strings.directory = {"event:/Test/Elsewhere"};
    AudioBank stringsBank = audio.Load(SerializeBank(strings, {}));
    EXPECT_EQ(AudioSystemGetEvent(audio.system, "event:/Test/Elsewhere", &event), AUDIO_ERR_EVENT_NOT_LOADED);
    // Starting from -1 shows that the call really wrote the 0.
    int count = -1;
    AudioBankGetEventCount(stringsBank, &count);
    EXPECT_EQ(count, 0);

    AudioBank other = audio.Load(PcmBank({{"event:/Other/Tone", 441, 1.0, true}}));
    AudioEventInstance i = audio.Instance("event:/Other/Tone");
    AudioInstanceStart(i);
    EXPECT_EQ(AudioBankUnload(other), AUDIO_OK);
    EXPECT_EQ(PlaybackState(i), AUDIO_PLAYBACK_STOPPED);
    EXPECT_EQ(Rms(audio.Render(0.1)), 0.0);
    // No strings bank names this event, so once its bank is gone the path is unknown again rather
    // than merely not loaded.
    EXPECT_EQ(AudioSystemGetEvent(audio.system, "event:/Other/Tone", &event), AUDIO_ERR_EVENT_NOT_FOUND);
}

TEST(AudioSilentOutput, InstancesAdvanceOnTheUpdateClock) {
    AudioSystem system;
    AudioSystemCreate(&system);
    ASSERT_EQ(AudioSystemInitialize(system, 32, AUDIO_OUTPUT_SILENT, nullptr), AUDIO_OK);
    std::vector<std::uint8_t> bytes = LayerBank();
    AudioBank bank;
    ASSERT_EQ(AudioSystemLoadBankMemory(system, bytes.data(), bytes.size(), &bank), AUDIO_OK);
    AudioEventDescription beep, hum;
    AudioSystemGetEvent(system, "event:/Test/Beep", &beep);
    AudioSystemGetEvent(system, "event:/Test/Hum", &hum);
    AudioEventInstance shot, loop;
    AudioEventCreateInstance(beep, &shot);
    AudioEventCreateInstance(hum, &loop);
    AudioInstanceStart(shot);
    AudioInstanceStart(loop);
    AudioInstanceSetPitch(loop, 2.0f);
    AudioSystemUpdateBy(system, 0.3);
    EXPECT_EQ(PlaybackState(shot), AUDIO_PLAYBACK_PLAYING);
    EXPECT_NEAR(PositionMs(shot), 300, 2);
    AudioInstanceSetPaused(shot, true);
    AudioSystemUpdateBy(system, 1.0);
    EXPECT_NEAR(PositionMs(shot), 300, 2);
    AudioInstanceSetPaused(shot, false);
    // The paused second does not count for the one-shot: 0.3 + 0.25 = 0.55 s, just past its 0.5 s.
    AudioSystemUpdateBy(system, 0.25);
    EXPECT_EQ(PlaybackState(shot), AUDIO_PLAYBACK_STOPPED);
    EXPECT_EQ(PlaybackState(loop), AUDIO_PLAYBACK_PLAYING);
    // The loop was never paused, so it ran 0.3 + 1.0 + 0.25 = 1.55 s, which at pitch 2 is 3100 ms,
    // or 100 ms into a pass.
    EXPECT_NEAR(PositionMs(loop), (2 * 1550) % 1000, 2) << "pitch 2 runs the loop twice as fast";
    float out[2];
    EXPECT_EQ(AudioSystemRender(system, out, 1), AUDIO_ERR_NEEDS_LOOPBACK);
    EXPECT_EQ(AudioSystemRelease(system), AUDIO_OK);
    // Releasing the system also ends the handles of instances it still owned.
    EXPECT_EQ(AudioInstanceStart(loop), AUDIO_ERR_INVALID_HANDLE);
}

TEST(AudioBankFiles, MissingFileIsFileNotFound) {
    AudioSystem system;
    AudioSystemCreate(&system);
    AudioSystemInitialize(system, 4, AUDIO_OUTPUT_SILENT, nullptr);
    AudioBank bank;
    EXPECT_EQ(AudioSystemLoadBankFile(system, "no/such/dir/Nothing.bank", &bank), AUDIO_ERR_FILE_NOT_FOUND);
    EXPECT_STREQ(AudioResultText(AUDIO_ERR_FILE_NOT_FOUND), "File not found.");
    // The count is one past the last valid code, so this and -1 test both ends of the text table.
    EXPECT_STREQ(AudioResultText(AUDIO_RESULT_COUNT), "Unknown error.");
    EXPECT_STREQ(AudioResultText(-1), "Unknown error.");
    AudioSystemRelease(system);
}

TEST(AudioBankFiles, DamagedBanksAreRejectedWithoutReadingOutOfBounds) {
    AudioSystem system;
    AudioSystemCreate(&system);
    AudioSystemInitialize(system, 4, AUDIO_OUTPUT_SILENT, nullptr);
    const std::vector<std::uint8_t> good = PcmBank({{"event:/Test/Beep", 441, 0.05}, {"event:/Test/Hum", 441, 0.05, true}});
    AudioBank bank;
    // Every truncation, copied to an exactly sized buffer so a sanitizer sees any overrun.
    for (std::size_t n = 0; n < good.size(); ++n) {
        // At n = 0 the buffer is empty and data() may be null; that must be refused like any other
        // cut.
        std::vector<std::uint8_t> cut(good.begin(), good.begin() + n);
        ASSERT_NE(AudioSystemLoadBankMemory(system, cut.data(), cut.size(), &bank), AUDIO_OK) << n;
        EXPECT_EQ(bank.id, 0u);
    }
    std::vector<std::uint8_t> flipped = good;
    // Byte 40 lies in the range the checksum covers, which starts at byte 16.
    flipped[40] ^= 0x10;
    EXPECT_EQ(AudioSystemLoadBankMemory(system, flipped.data(), flipped.size(), &bank), AUDIO_ERR_BANK_CHECKSUM);
    std::vector<std::uint8_t> newer = good;
    // The version byte comes before that range, so the checksum still matches and the version
    // alone causes the refusal.
    newer[4] = 2;
    EXPECT_EQ(AudioSystemLoadBankMemory(system, newer.data(), newer.size(), &bank), AUDIO_ERR_BANK_VERSION);
    // Header fields that lie about sizes, with the checksum made to match.
    for (std::size_t field : {16u, 20u, 60u}) {
        std::vector<std::uint8_t> lying = good;
        lying[field + 1] ^= 0x7f;
        std::uint32_t crc = BankChecksum(lying.data() + 16, lying.size() - 16);
        // Writes the checksum back lowest byte first: 0x11223344 is stored as 44 33 22 11. Without
        // this step each altered bank would fail on its checksum and the size checks would never
        // be reached.
        for (int b = 0; b < 4; ++b) lying[12 + b] = (crc >> (8 * b)) & 0xff;
        EXPECT_NE(AudioSystemLoadBankMemory(system, lying.data(), lying.size(), &bank), AUDIO_OK) << field;
    }
    // A truncated file on disk is rejected the same way.
    std::filesystem::path file = std::filesystem::temp_directory_path() / ("audio_cut_" + std::to_string(getpid()) + ".bank");
    // The temporary stream closes at the end of this statement, so the half file is fully written
    // before it is loaded.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(good.data()), good.size() / 2);
    EXPECT_EQ(AudioSystemLoadBankFile(system, file.c_str(), &bank), AUDIO_ERR_BANK_MALFORMED);
    std::filesystem::remove(file);
    // The intact bank still loads, so none of the refused attempts left it registered or spoiled
    // the system.
    EXPECT_EQ(AudioSystemLoadBankMemory(system, good.data(), good.size(), &bank), AUDIO_OK);
    AudioSystemRelease(system);
}

}  // namespace
