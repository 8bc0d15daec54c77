// The Sound component over the real sound system with silent output: time is
// FrameDelta for the component and an explicit step for the audio layer, so
// fades, switches and endings are exact.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "objects/Component.h"
#include "render/Draw.h"
#include "ErrorCapture.h"
#include "audio/FModStudio.h"
#include "base/GameFlags.h"
#include "levels/LevelLoad.h"
#include "levels/LevelWrite.h"
#include "objects/Object.h"
#include "audio/SoundComponent.h"
#include "core/System.h"
#include "AudioSupport.h"

namespace {

// Drives sound components through requests, fades, pauses, switches and removal, and compares the
// component's fields with the state of the instance it plays. Some tests call UpdateSound through
// Frame on a local component; others put the component on an object and use RunComponentPass,
// which adds the rules for layers, pausing and removal. Music tests work on the component of
// ScreenQuad, which must be added before a level tune is started. The sound system, FrameDelta,
// GamePaused and GameSettings are global, so the fixture rebuilds or resets the first three around
// each test, while tests that depend on a volume setting write it first.
constexpr float kFrame = 0.05f;

struct SoundTest : ::testing::Test {
    TempFolder folder;
    void SetUp() override {
        // The banks must be on disk before LoadSoundBanks reads the folder. The tests rely on
        // their lengths: effects of 0.3 s, music loops of 2 s and a narration of 1 s.
        WriteGameBanks(folder.path);
        testing::internal::CaptureStdout();
        InitSoundSystem(AUDIO_OUTPUT_SILENT);
        LoadSoundBanks(folder.path.c_str());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        FrameDelta = kFrame;
        GamePaused = false;
    }
    void TearDown() override {
        // Components and the narration go first, because stopping and releasing their instances
        // needs the sound system still alive.
        DestroyAllComponents(&ScreenQuad);
        StopDialogue();
        ReleaseSoundSystem();
        FrameDelta = 1.0f / 60.0f;
        GamePaused = false;
    }
    // One frame: the component's update, then the sound system's.
    bool Frame(SoundComponent& s) {
        // The component looks before the audio moves, so an ending is noticed one frame later: a
        // 0.3 s effect ends in the sixth audio step and the seventh update sees it.
        bool remove = UpdateSound(s);
        AudioSystemUpdateBy(GameSoundSystem->studio, kFrame);
        return remove;
    }
    // Frames until the fade in progress ends (a fade-out ends at the switch,
    // even when a fade-in follows); returns the seconds it took.
    float FadeTime(SoundComponent& s) {
        // Decided once, before the loop, because the switch at the end of a fade-out can raise
        // fadingIn, and the loop must not then go on to time the second fade.
        const bool out = s.fadingOut && !s.fadingIn;
        float t = 0;
        // The limit of 200 frames, 10 s, turns a fade that never ends into a failed comparison
        // instead of a hang.
        for (int i = 0; i < 200 && (out ? s.fadingOut : s.fadingIn); ++i, t += kFrame) Frame(s);
        return t;
    }
    static float InstanceVolume(const SoundComponent& s) {
        // Starts at a value no volume has, so a read that fills in nothing does not pass for
        // silence.
        float v = -1;
        AudioInstanceGetVolume(s.instance, &v);
        return v;
    }
};

// Music that fades in, repeats and stays when stopped. Cross-fading keeps its default, on, and no
// event is chosen yet: a test sets current and requested itself or calls RequestSoundEvent.
SoundComponent MusicComponent(float baseVolume) {
    SoundComponent s;
    s.type = soundType::music;
    s.fadeInOnStart = true;
    s.repeat = true;
    s.removeWhenStopped = false;
    s.baseVolume = baseVolume;
    return s;
}

TEST_F(SoundTest, NewComponentHasItsDefaults) {
    // Set before construction, since a new component takes its baseVolume from this setting: 60
    // becomes 0.6.
    GameSettings.soundVolume = 60;
    SoundComponent s;
    EXPECT_EQ(s.type, soundType::None);
    EXPECT_EQ(s.current, -1);
    EXPECT_EQ(s.previous, -1);
    EXPECT_EQ(s.requested, -1);
    EXPECT_EQ(s.volume, 0.0f);
    EXPECT_FLOAT_EQ(s.baseVolume, 0.6f);
    EXPECT_EQ(s.pitch, 1.0f);
    EXPECT_EQ(s.spare, 1.0f);
    EXPECT_EQ(s.fadeSpeed, 1.0f);
    EXPECT_FALSE(s.started || s.paused || s.fadingIn || s.fadingOut || s.repeat || s.finished || s.fadeInOnStart);
    EXPECT_TRUE(s.removeWhenStopped);
    EXPECT_TRUE(s.crossFade);
    EXPECT_TRUE(s.parameters.empty());
    EXPECT_EQ(s.instance.id, 0u);
    EXPECT_EQ(GameSettings.musicVolume, 40);
}

TEST_F(SoundTest, OneShotEffectFinishesAfterItEndsAndIsRemovedOnTheNextUpdate) {
    GameObject noisy;
    noisy.PoolIndex = 0;
    noisy.Layer = Layer::Enemy;
    SoundComponent* s = PlayObjectSoundEffect(&noisy, soundFX::Money_Coin_Get);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->type, soundType::sound);
    EXPECT_EQ(s->current, EnumValue(soundFX::Money_Coin_Get));
    EXPECT_TRUE(s->started);
    EXPECT_FLOAT_EQ(InstanceVolume(*s), s->baseVolume) << "heard at its volume from the first sample";
    EXPECT_LE(s->baseVolume, 0.6f);
    // The variation only lowers the level, so baseVolume lies above 0.48 and at most at 0.6.
    EXPECT_GT(s->baseVolume, 0.6f * 0.8f) << "a repeat varies a little, never by much";
    // The handle is copied because the component is gone by the time the last check uses it.
    AudioEventInstance instance = s->instance;
    AudioSystemUpdateBy(GameSoundSystem->studio, 0.29);
    RunComponentPass(&noisy, 1, nullptr);
    EXPECT_EQ(PlaybackState(instance), AUDIO_PLAYBACK_PLAYING);
    AudioSystemUpdateBy(GameSoundSystem->studio, 0.02);  // the 0.3 s effect has ended
    // Removal takes two passes: this one finds the instance stopped and sets finished, the next
    // one acts on it.
    RunComponentPass(&noisy, 1, nullptr);
    ASSERT_NE(GetComponent(&noisy, ComponentType::Sound), nullptr);
    EXPECT_TRUE(GetComponentData<SoundComponent>(&noisy, ComponentType::Sound)->finished);
    RunComponentPass(&noisy, 1, nullptr);
    EXPECT_EQ(GetComponent(&noisy, ComponentType::Sound), nullptr);
    EXPECT_EQ(AudioInstanceStart(instance), AUDIO_ERR_INVALID_HANDLE) << "removal released the instance";
}

TEST_F(SoundTest, FadeInReachesBaseVolumeAtFadeSpeed) {
    SoundComponent s = MusicComponent(0.4f);
    s.current = s.requested = EnumValue(music::Theme);
    PlaySound(s);
    EXPECT_EQ(s.volume, 0.0f);
    EXPECT_TRUE(s.fadingIn);
    // At a fade speed of 1 the volume rises 0.05 a frame, so 0.4 takes eight frames; one more is
    // allowed for rounding in the sum.
    EXPECT_NEAR(FadeTime(s), 0.4f, kFrame + 1e-4);
    // Exact equality holds only if the fade ends by setting the volume to baseVolume, as repeated
    // steps of 0.05 need not add up to 0.4.
    EXPECT_EQ(s.volume, 0.4f);
    EXPECT_EQ(InstanceVolume(s), 0.4f);
    // TearDown reaches the components of ScreenQuad, not this local one, so its instance is
    // released here.
    AudioInstanceStop(s.instance);
    AudioInstanceRelease(s.instance);
}

TEST_F(SoundTest, FadeOutFromAboveOneStartsAtOne) {
    SoundComponent s = MusicComponent(2.0f);
    s.fadeInOnStart = false;
    s.current = s.requested = EnumValue(music::Theme);
    PlaySound(s);
    EXPECT_EQ(s.volume, 2.0f);
    RequestSoundEvent(s, EnumValue(music::Neon_Trees));
    Frame(s);
    // The fade-out first brings 2.0 down to 1.0 and then takes one step, leaving 0.95. Fading from
    // 2.0 itself would take twice as long to reach silence.
    EXPECT_NEAR(s.volume, 1.0f - kFrame, 1e-6);
    EXPECT_NEAR(FadeTime(s), 1.0f - kFrame, kFrame + 1e-4);
    EXPECT_EQ(s.current, EnumValue(music::Neon_Trees));
    EXPECT_EQ(s.previous, EnumValue(music::Theme));
}

TEST_F(SoundTest, RequestingTheCurrentEventResumesOrRestartsIt) {
    SoundComponent s = MusicComponent(0.4f);
    s.crossFade = false;
    s.fadeInOnStart = false;
    RequestSoundEvent(s, EnumValue(music::Octopus_Garden));
    EXPECT_EQ(s.current, EnumValue(music::Octopus_Garden));
    // A first request with no cross-fade switches at once and leaves previous at the same event,
    // not at -1.
    EXPECT_EQ(s.previous, EnumValue(music::Octopus_Garden));
    for (int i = 0; i < 10; ++i) Frame(s);
    PauseSound(s);
    AudioEventInstance first = s.instance;
    int held = PositionMs(first);
    // Ten frames of 50 ms were played before the pause.
    EXPECT_NEAR(held, 500, 5);
    RequestSoundEvent(s, s.current);  // without cross-fade: only resumes
    Frame(s);
    EXPECT_EQ(s.instance.id, first.id);
    EXPECT_FALSE(s.paused);
    EXPECT_NEAR(PositionMs(s.instance), held + 50, 5);

    s.crossFade = true;
    RequestSoundEvent(s, s.current);  // with cross-fade: out, then again from the start
    EXPECT_TRUE(s.fadingOut);
    EXPECT_NEAR(FadeTime(s), 0.4f, kFrame + 1e-4);
    EXPECT_NE(s.instance.id, first.id);
    EXPECT_EQ(AudioInstanceStart(first), AUDIO_ERR_INVALID_HANDLE);
    // The restart happens in the update of the last frame, and the audio step of that same frame
    // then moves it on by 50 ms.
    EXPECT_LE(PositionMs(s.instance), 60) << "started again from the beginning";
    // At full volume at once: fadeInOnStart is off, so only the way out was faded.
    EXPECT_EQ(s.volume, 0.4f);
}

TEST_F(SoundTest, RepeatingEventRestartsUnlessPaused) {
    SoundComponent s;
    s.type = soundType::sound;
    s.current = s.requested = EnumValue(soundFX::ActionJumpStart);
    s.repeat = true;
    s.removeWhenStopped = false;
    s.crossFade = false;
    PlaySound(s);
    for (int i = 0; i < 7; ++i) Frame(s);  // past the 0.3 s end
    Frame(s);
    EXPECT_EQ(PlaybackState(s.instance), AUDIO_PLAYBACK_PLAYING);
    // The seventh update restarts the effect and two audio steps follow, which puts it at about
    // 100 ms.
    EXPECT_LE(PositionMs(s.instance), 100) << "started again from the beginning";
    EXPECT_TRUE(s.started);

    PauseSound(s);
    AudioInstanceStop(s.instance);  // ends while paused
    Frame(s);
    EXPECT_EQ(PlaybackState(s.instance), AUDIO_PLAYBACK_STOPPED);
    // An ending during a pause clears started but neither restarts the event nor marks the
    // component finished, even though repeat is set.
    EXPECT_FALSE(s.started);
    EXPECT_FALSE(s.finished);
    AudioInstanceRelease(s.instance);
}

TEST_F(SoundTest, PausedGameFreezesWorldSoundsWhileHudSoundsRun) {
    GameObject world, hud;
    world.PoolIndex = hud.PoolIndex = 0;
    world.Layer = Layer::NormalLayerBack;
    hud.Layer = Layer::Hud1;
    for (GameObject* o : {&world, &hud}) {
        SoundComponent& s = *static_cast<SoundComponent*>(AddComponent(o, ComponentType::Sound)->data);
        // Assigning over the new component replaces all its fields, so this must come before the
        // request, which it would otherwise wipe out.
        s = MusicComponent(0.4f);
        RequestSoundEvent(s, EnumValue(music::Theme));
        RunComponentPass(o, 1, nullptr);  // the initial switch
    }
    GamePaused = true;
    for (int i = 0; i < 4; ++i)
        for (GameObject* o : {&world, &hud}) RunComponentPass(o, 1, nullptr);
    EXPECT_EQ(GetComponentData<SoundComponent>(&world, ComponentType::Sound)->volume, 0.0f);
    // The initial switch left the volume at 0, and four passes of 0.05 bring it to 0.2; the world
    // object's component was not updated at all.
    EXPECT_NEAR(GetComponentData<SoundComponent>(&hud, ComponentType::Sound)->volume, 4 * kFrame, 1e-5);

    GetComponentData<SoundComponent>(&world, ComponentType::Sound)->finished = true;
    RunComponentPass(&world, 1, nullptr);
    EXPECT_NE(GetComponent(&world, ComponentType::Sound), nullptr) << "not removed while paused";
    GamePaused = false;
    // finished is enough for removal here: MusicComponent turned removeWhenStopped off, and that
    // does not hold the component back.
    RunComponentPass(&world, 1, nullptr);
    EXPECT_EQ(GetComponent(&world, ComponentType::Sound), nullptr);
    DestroyAllComponents(&hud);
}

TEST_F(SoundTest, PlayersSoundsRunTwicePerFrameAndFadeTwiceAsFast) {
    GameObject player;
    player.PoolIndex = 0;
    player.Layer = Layer::Players;
    SoundComponent& s = *static_cast<SoundComponent*>(AddComponent(&player, ComponentType::Sound)->data);
    s = MusicComponent(0.4f);
    // Without a cross-fade the request switches at once, so all eight passes, two in each of four
    // frames, go into the fade.
    s.crossFade = false;
    RequestSoundEvent(s, EnumValue(music::Theme));
    for (int frame = 0; frame < 4; ++frame) {
        RunComponentPass(&player, 0, nullptr);  // the players' pre-pass
        RunComponentPass(&player, 1, nullptr);  // their layer
    }
    EXPECT_FLOAT_EQ(s.volume, 0.4f) << "0.4 s of fade in 0.2 s";
    DestroyAllComponents(&player);
}

TEST_F(SoundTest, CloneSharesTheInstanceAndSurvivesTheOriginal) {
    GameObject original, copy;
    original.PoolIndex = copy.PoolIndex = 0;
    original.Layer = copy.Layer = Layer::Enemy;
    SoundComponent* s = PlayObjectSoundEffect(&original, soundFX::AttackDrill);
    // Keeps both components in place when their instance stops, until the test turns removal on
    // again for the clone.
    s->removeWhenStopped = false;
    SetSoundParameter(*s, "Parameter 1", 0.5f);
    CopyComponents(&copy, &original, 0, 0);
    SoundComponent* c = GetComponentData<SoundComponent>(&copy, ComponentType::Sound);
    ASSERT_NE(c, nullptr);
    // Only the handle is copied, not the playing sound, so whichever component is destroyed first
    // ends it for both. The parameter list is the clone's own.
    EXPECT_EQ(c->instance.id, s->instance.id);
    ASSERT_EQ(c->parameters.size(), 1u);
    EXPECT_EQ(c->parameters[0].value, 0.5f);
    // Saved now, as s points into the original's component and is no longer valid once that is
    // destroyed.
    AudioEventInstance shared = s->instance;
    DestroyAllComponents(&original);
    EXPECT_EQ(PlaybackState(shared), AUDIO_PLAYBACK_STOPPED) << "destroying stops and releases at once";
    c->removeWhenStopped = true;
    RunComponentPass(&copy, 1, nullptr);
    RunComponentPass(&copy, 1, nullptr);
    EXPECT_EQ(GetComponent(&copy, ComponentType::Sound), nullptr) << "the clone's instance reads as stopped";
}

TEST_F(SoundTest, ParametersAreKeptByNameAndSentAtEveryStart) {
    SoundComponent s;
    SetSoundParameter(s, "Parameter 1", 0.25f);
    SetSoundParameter(s, "Other", 3.0f);
    SetSoundParameter(s, "Parameter 1", 0.75f);
    // Three calls leave two entries: a name already in the list has its value replaced and keeps
    // its place.
    ASSERT_EQ(s.parameters.size(), 2u);
    EXPECT_EQ(s.parameters[0].value, 0.75f);
    PlaySoundEffect(s, 0.6f, soundFX::Action_MainMenu_Hum);
    float value = -1;
    AudioInstanceGetParameter(s.instance, "Parameter 1", &value);
    // Both values for this name were set before there was an instance; the start sends the latest
    // one.
    EXPECT_EQ(value, 0.75f);
    SetSoundParameter(s, "Parameter 1", 0.1f);
    AudioInstanceGetParameter(s.instance, "Parameter 1", &value);
    EXPECT_FLOAT_EQ(value, 0.1f) << "sent at once to a playing instance";
    s.finished = true;
    // UpdateSound answers that the component can go; the release is left to the caller, here the
    // test itself.
    EXPECT_TRUE(UpdateSound(s));
    AudioInstanceStop(s.instance);
    AudioInstanceRelease(s.instance);
}

TEST_F(SoundTest, LevelMusicFadesInFirstAndCrossFadesLater) {
    AddComponent(&ScreenQuad, ComponentType::Sound);
    GameSettings.musicVolume = 40;
    StartLevelMusic(music::Neon_Trees);
    SoundComponent& m = *MusicChannel();
    EXPECT_EQ(m.type, soundType::music);
    EXPECT_TRUE(m.repeat && m.crossFade && m.fadeInOnStart && !m.removeWhenStopped);
    EXPECT_FLOAT_EQ(m.baseVolume, 0.4f);
    // The first track is switched to in this update, so its fade-in can be seen only afterwards.
    Frame(m);
    EXPECT_TRUE(m.fadingIn) << "the first track fades in from silence";
    EXPECT_NEAR(FadeTime(m), 0.4f, kFrame + 1e-4);
    AudioEventInstance first = m.instance;

    StartLevelMusic(music::FNeon_Trees);
    EXPECT_TRUE(m.fadingOut);
    // FadeTime returns at the switch, so this measures the old track's way out alone, and the new
    // one is still fading in below.
    EXPECT_NEAR(FadeTime(m), 0.4f, kFrame + 1e-4);
    EXPECT_EQ(m.current, EnumValue(music::FNeon_Trees));
    EXPECT_EQ(m.previous, EnumValue(music::Neon_Trees));
    EXPECT_EQ(PlaybackState(first), AUDIO_PLAYBACK_STOPPED);
    EXPECT_TRUE(m.fadingIn);

    PauseMusicChannel();  // the window lost focus
    EXPECT_EQ(PlaybackState(m.instance), AUDIO_PLAYBACK_PAUSED);
    GamePaused = true;
    // Regaining focus must not override the game's own pause, so resuming does nothing while
    // GamePaused is set.
    ResumeMusicChannel();
    EXPECT_TRUE(m.paused) << "a paused game keeps its music paused";
    GamePaused = false;
    ResumeMusicChannel();
    EXPECT_FALSE(m.paused);
    EXPECT_EQ(PlaybackState(m.instance), AUDIO_PLAYBACK_PLAYING);
}

TEST_F(SoundTest, RepeatedEffectsVaryALittleInPitchAndLevel) {
    GameSettings.soundVolume = 60;
    GameObject noisy;
    noisy.PoolIndex = 0;
    // The lows start above and the highs below anything expected, so the first effect replaces all
    // four.
    float lowPitch = 2, highPitch = 0, lowVolume = 2, highVolume = 0;
    for (int i = 0; i < 20; ++i) {
        // Restarting replaces the object's running effect, so twenty starts need only one object.
        SoundComponent* s = RestartObjectSoundEffect(&noisy, soundFX::ActionJumpStart);
        ASSERT_NE(s, nullptr);
        lowPitch = std::min(lowPitch, s->pitch), highPitch = std::max(highPitch, s->pitch);
        lowVolume = std::min(lowVolume, s->baseVolume), highVolume = std::max(highVolume, s->baseVolume);
    }
    EXPECT_GT(highPitch - lowPitch, 0.02f) << "twenty jumps are not one sample";
    EXPECT_GT(lowPitch, 0.95f);
    EXPECT_LT(highPitch, 1.05f);
    EXPECT_GT(highVolume - lowVolume, 0.02f);
    EXPECT_LE(highVolume, 0.6f);
    DestroyAllComponents(&noisy);
}

// A level's two tunes: the second takes over at the place the first had
// reached and the two overlap while one fades out and the other in.
TEST_F(SoundTest, LevelTunesSwapInStepWithACrossFade) {
    AddComponent(&ScreenQuad, ComponentType::Sound);
    GameSettings.musicVolume = 40;
    StartLevelMusic(music::Octopus_Garden);
    SoundComponent& m = *MusicChannel();
    FadeTime(m);
    for (int i = 0; i < 7; ++i) Frame(m);  // well into the 2 s loop
    const int before = PositionMs(m.instance);
    // The seven frames alone give 350 ms, far enough from the start for the check below to tell a
    // kept position from a restart.
    ASSERT_GT(before, 300);
    AudioEventInstance first = m.instance;

    SwapLevelMusic(music::Plastic_Beach);
    // The swap changes current at once, where StartLevelMusic keeps the old tune until its
    // fade-out is over.
    EXPECT_EQ(m.current, EnumValue(music::Plastic_Beach));
    EXPECT_NEAR(PositionMs(m.instance), before, 30) << "the new tune starts where the old one was, not at bar 1";
    EXPECT_EQ(PlaybackState(first), AUDIO_PLAYBACK_PLAYING) << "the old tune fades out under the new one";
    Frame(m);
    EXPECT_GT(InstanceVolume(m), 0.0f);
    EXPECT_LT(InstanceVolume(m), 0.4f);
    // 1 s, well beyond the 0.4 s the new tune needs to reach its volume.
    for (int i = 0; i < 20; ++i) Frame(m);
    EXPECT_EQ(PlaybackState(first), AUDIO_PLAYBACK_STOPPED);
    EXPECT_FLOAT_EQ(InstanceVolume(m), 0.4f);
}

TEST_F(SoundTest, SpeedUpWaitsForTheNextBarLine) {
    AddComponent(&ScreenQuad, ComponentType::Sound);
    StartLevelMusic(music::Shiftin_Sands);
    SoundComponent& m = *MusicChannel();
    FadeTime(m);
    // The test loops last 2 s whatever the tune, so the length of a bar follows from the tune's
    // bar count.
    const double barMs = 2000.0 / MusicLoopBars(EnumValue(music::Shiftin_Sands));
    // Half a frame before a bar line ends, so the switch must wait.
    const int bar = 10;
    // Starts 12 ms before bar 11. The 20 ms step below then lands 8 ms after the line.
    PlaySoundAt(m, static_cast<int>((bar + 1) * barMs - 12));
    SwitchMusicInStep(m, EnumValue(music::FShiftin_Sands), true);
    EXPECT_EQ(m.current, EnumValue(music::Shiftin_Sands)) << "mid-bar: not yet";
    AudioSystemUpdateBy(GameSoundSystem->studio, 0.02);  // past the line
    // UpdateSound rather than Frame, whose audio step would move the new tune another 50 ms before
    // its position is read.
    UpdateSound(m);
    EXPECT_EQ(m.current, EnumValue(music::FShiftin_Sands));
    const double fastBarMs = 2000.0 / MusicLoopBars(EnumValue(music::FShiftin_Sands));
    // Compared in bars, not milliseconds, because the two tunes may divide their 2 s loops into
    // different numbers of bars.
    EXPECT_NEAR(PositionMs(m.instance) / fastBarMs, bar + 1, 0.5) << "the fast tune comes in at the same bar";
}

TEST_F(SoundTest, MusicIsLoweredWhileTheNarrationRuns) {
    AddComponent(&ScreenQuad, ComponentType::Sound);
    GameSettings.musicVolume = 40;
    StartLevelMusic(music::Theme);
    SoundComponent& m = *MusicChannel();
    FadeTime(m);
    StartDialogue(EnumValue(dialog::Cutscene_1));
    // 0.6 s, so the level is read while the 1 s narration is still running.
    for (int i = 0; i < 12; ++i) Frame(m);
    const float ducked = InstanceVolume(m);
    // -11 dB is a factor of about 0.28, which takes 0.4 down to about 0.11.
    EXPECT_NEAR(20 * std::log10(ducked / 0.4f), -11.0, 1.0);
    // 1.6 s have now passed since the narration started, which leaves the music about 0.6 s to
    // come back.
    for (int i = 0; i < 20; ++i) Frame(m);  // the 1 s narration has ended
    EXPECT_FLOAT_EQ(InstanceVolume(m), 0.4f) << "the music comes back after it";
}

TEST_F(SoundTest, PauseBeforeStartAndPlayAt) {
    SoundComponent voice;
    voice.type = soundType::dialog;
    voice.current = voice.requested = EnumValue(dialog::Cutscene_1);
    PlaySoundAt(voice, 500);
    EXPECT_TRUE(voice.started);
    EXPECT_EQ(PositionMs(voice.instance), 500);

    SoundComponent held;
    held.type = soundType::sound;
    held.current = held.requested = EnumValue(soundFX::Egg_Get);
    PlaySoundAt(held, 0);
    AudioInstanceStop(held.instance);
    // With the instance stopped, this makes the component look as if it had never been started,
    // though it still holds an instance.
    held.started = false;
    PauseSound(held);
    // PauseSound starts such a component and pauses it straight away, so a later resume has
    // something to continue.
    EXPECT_TRUE(held.started);
    EXPECT_EQ(PlaybackState(held.instance), AUDIO_PLAYBACK_PAUSED) << "started, but silent";
    for (SoundComponent* s : {&voice, &held}) {
        AudioInstanceStop(s->instance);
        AudioInstanceRelease(s->instance);
    }
}

TEST_F(SoundTest, DialogueSoundPlaysOneNarrationAtATime) {
    const int cutscene = EnumValue(dialog::Cutscene_1);
    EXPECT_FALSE(IsDialoguePlaying(cutscene));
    StartDialogue(cutscene);
    EXPECT_TRUE(IsDialoguePlaying(cutscene));
    EXPECT_FALSE(IsDialoguePlaying(0));
    // The narration lives in one shared component, so it can be moved from outside like any other
    // sound.
    PlaySoundAt(DialogueSound(), 400);
    EXPECT_EQ(PositionMs(DialogueSound().instance), 400);
    AudioEventInstance first = DialogueSound().instance;
    StartDialogue(cutscene);
    EXPECT_EQ(PlaybackState(first), AUDIO_PLAYBACK_STOPPED) << "a new start replaces the old one";
    EXPECT_EQ(PositionMs(DialogueSound().instance), 0);
    AudioSystemUpdateBy(GameSoundSystem->studio, 1.1);  // the 1 s narration ends
    // No component update has run since the narration ended, so the answer comes from the
    // instance's state and not from a finished flag.
    EXPECT_FALSE(IsDialoguePlaying(cutscene));
    StopDialogue();
    EXPECT_EQ(DialogueSound().instance.id, 0u);
}

TEST_F(SoundTest, SoundWithoutAnEventStaysSilentAndIsNeverRemoved) {
    ReleaseSoundSystem();
    TempFolder empty;
    testing::internal::CaptureStdout();
    InitSoundSystem(AUDIO_OUTPUT_SILENT);
    LoadSoundBanks(empty.path.c_str());
    // Ends the capture and drops the text: loading from an empty folder may print errors, which
    // are not the point here.
    testing::internal::GetCapturedStdout();
    SoundComponent s;
    PlaySoundEffect(s, 0.6f, soundFX::ActionJumpLand);
    EXPECT_EQ(s.instance.id, 0u);
    // Having no instance must not be taken for having ended, or the component would be marked
    // finished and removed within these frames.
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(Frame(s));
    EXPECT_FALSE(s.finished);
}

TEST_F(SoundTest, ReadsAndWritesItsLevelFields) {
    ComponentRecord record{ComponentType::Sound, 1, nullptr};
    ConstructSound(record);
    // The order is type, three event names, five numbers, then the flags from paused to crossFade.
    // The names belong to the music table because the type comes first and says so.
    std::istringstream in(
        "music , Theme , None , Neon_Trees , 0.5 , 0.4 , 1.25 , 3 , 2 , 1 , 0 , 1 , 1 , 0 , 0 , 1 , 0 , ");
    ReadSound(record, in);
    const SoundComponent& s = *static_cast<SoundComponent*>(record.data);
    EXPECT_EQ(s.type, soundType::music);
    EXPECT_EQ(s.current, EnumValue(music::Theme));
    EXPECT_EQ(s.previous, EnumValue(music::None));
    EXPECT_EQ(s.requested, EnumValue(music::Neon_Trees));
    EXPECT_EQ(s.volume, 0.5f);
    EXPECT_EQ(s.baseVolume, 0.4f);
    EXPECT_EQ(s.pitch, 1.25f);
    EXPECT_EQ(s.spare, 3.0f);
    EXPECT_EQ(s.fadeSpeed, 2.0f);
    EXPECT_TRUE(s.paused && !s.fadingIn && s.fadingOut);
    EXPECT_TRUE(s.repeat && !s.finished && !s.removeWhenStopped && s.fadeInOnStart && !s.crossFade);
    // started has no place in the text, so a component that was read still has to be started.
    EXPECT_FALSE(s.started);
    EXPECT_FALSE(in.fail());

    std::ostringstream out;
    WriteSound(record, out);
    ComponentRecord back{ComponentType::Sound, 1, nullptr};
    ConstructSound(back);
    std::istringstream again(out.str());
    ReadSound(back, again);
    std::ostringstream twice;
    WriteSound(back, twice);
    // Comparing the two texts covers every written field at once, without naming them.
    EXPECT_EQ(twice.str(), out.str());

    ComponentRecord none{ComponentType::Sound, 1, nullptr};
    ConstructSound(none);
    // With type None the three event names are left out and the volume follows directly, 14 fields
    // instead of 17; reading names here would swallow the first numbers.
    std::istringstream plain("None , 0 , 0.6 , 1 , 1 , 1 , 0 , 0 , 0 , 0 , 0 , 1 , 0 , 1 , ");
    ReadSound(none, plain);
    EXPECT_EQ(static_cast<SoundComponent*>(none.data)->type, soundType::None);
    EXPECT_FLOAT_EQ(static_cast<SoundComponent*>(none.data)->baseVolume, 0.6f);
    EXPECT_FALSE(plain.fail());
    for (ComponentRecord* r : {&record, &back, &none}) DestroySound(*r);
}

TEST_F(SoundTest, ParticleSoundsUseTheSameUpdate) {
    ComponentRecord record{ComponentType::Sound, 1, nullptr};
    ConstructSound(record);
    SoundComponent& s = *static_cast<SoundComponent*>(record.data);
    PlaySoundEffect(s, 0.6f, soundFX::Action_Balloon_Pop);
    AudioSystemUpdateBy(GameSoundSystem->studio, 0.35);
    // As with objects, the first update after the end marks the sound finished and the second asks
    // for its removal.
    EXPECT_FALSE(UpdateParticleSound(record));
    EXPECT_TRUE(UpdateParticleSound(record));
    DestroySound(record);
}

}  // namespace
