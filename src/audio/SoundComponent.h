#pragma once
// Sound: the component every sound plays through. It owns one event instance
// at a time, starts, pauses and resumes it, fades its volume in and out,
// cross-fades to another event of the same enumeration, restarts it when it
// repeats, forwards named parameters and asks to be removed once a one-shot
// has ended. One-shot effects are Sound components added to the object that
// makes the noise; music is the ScreenQuad's first Sound component.
// Uses: base, objects, render, audio.

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "objects/Component.h"
#include "Enums.h"
#include "audio/EventAudio.h"

struct SoundParameter {
    std::string name;
    float value = 0;
};

struct SoundComponent {
    soundType type = soundType::None;  // which enumeration the indices name
    int current = -1;                  // event being played
    float volume = 0;                  // applied to the instance every update
    float baseVolume;                  // reached by a fade-in or set by a plain start
    float pitch = 1.0f;
    float spare = 1.0f;      // read, copied and written; no effect
    float fadeSpeed = 1.0f;  // volume units per second
    bool started = false;
    bool paused = false;
    bool fadingIn = false;
    bool fadingOut = false;  // then the requested event starts
    int previous = -1;       // event played before the last switch
    int requested = -1;      // differs from current while a switch is pending
    bool repeat = false;     // restart the event whenever it has stopped
    bool finished = false;   // the component asks to be removed
    bool removeWhenStopped = true;
    bool fadeInOnStart = false;
    bool crossFade = true;
    std::vector<SoundParameter> parameters;  // sent at every start
    // A clone plays through the same instance; once one of them releases it
    // the other's handle is refused by the audio layer and reads as stopped.
    AudioEventInstance instance;
    // Never saved. Music: the gain under the narration (1 when none plays),
    // and the tune a cross-fade is leaving with its fading volume.
    float duck = 1.0f;
    float pan = 0;  // effects: where on screen they happened, -1 left .. 1 right
    AudioEventInstance outgoing;
    float outgoingVolume = 0;
    float crossFadePerSecond = 0;  // volume units per second while a cross-fade runs
    int barSwitchTo = -1;          // a switch waiting for the current tune's next bar line
    int barSwitchFrom = -1;        // the bar it waits to see end

    SoundComponent();  // baseVolume = soundVolume / 100
};

void PlaySound(SoundComponent& sound);
void PauseSound(SoundComponent& sound);
void RequestSoundEvent(SoundComponent& sound, int index);
// Drops the current event and starts another of the same type at once,
// from its beginning, at baseVolume.
void SwitchSoundNow(SoundComponent& sound, int index, float baseVolume);
// Music: starts tune `index` at the same place in its loop (same bar, same
// beat) as the playing one and cross-fades to it, so the song carries on
// instead of starting again. With onBarLine the swap waits for the playing
// tune's next bar line.
void SwitchMusicInStep(SoundComponent& sound, int index, bool onBarLine);
void PlaySoundEffect(SoundComponent& sound, float volume, soundFX effect);
void PlaySoundAt(SoundComponent& sound, int milliseconds);
void SetSoundParameter(SoundComponent& sound, const std::string& name, float value);
void ApplySoundParameters(SoundComponent& sound);
// One frame (FrameDelta); true when the component is to be removed.
bool UpdateSound(SoundComponent& sound);

// Adds a Sound component to the object and plays the effect on it at the
// sound volume: how game code makes a one-shot noise. It is panned by the
// object's place across its layer's view and a little softer off the view's
// edges. Null if none was added.
SoundComponent* PlayObjectSoundEffect(GameObject* object, soundFX effect);
// Restarts effect on the object's Sound component that last played it (a
// sound effect not yet removed), else plays it on a new one.
SoundComponent* RestartObjectSoundEffect(GameObject* object, soundFX effect);

// Who else hears what this machine plays (network play's host passes it to
// its receivers): told of every effect started on an object, of sustained
// effects ending and of the narration. Each defaults to doing nothing.
struct SoundEventCallTable {
    void (*effectStarted)(const GameObject* object, soundFX effect, bool sustained);
    void (*effectStopped)(const GameObject* object, soundFX effect);
    void (*dialogueStarted)(int index);
    void (*dialogueStopped)();
};
SoundEventCallTable& SoundEventCalls();
void ResetSoundEventCalls();

// The music channel: the ScreenQuad's first Sound component, or null.
SoundComponent* MusicChannel();
// A loaded level's music: fades in the first time, later cross-fades.
void StartLevelMusic(music track);
// A level changing between its own tunes (under water and above): the new
// one takes over in step, at the same bar, without starting again.
void SwapLevelMusic(music track);
// Window focus: losing it pauses the music channel; regaining it resumes a
// paused channel unless the game itself is paused.
void PauseMusicChannel();
void ResumeMusicChannel();

// The narration of keyframed scenes: one Sound record outside every object.
SoundComponent& DialogueSound();
// Plays dialogue `index` from its beginning at the sound volume, ending any
// dialogue before it; StopDialogue ends it.
void StartDialogue(int index);
void StopDialogue();
// True while dialogue `index` has been started and has not ended.
bool IsDialoguePlaying(int index);
bool IsAnyDialoguePlaying();  // the dialogue last started
// The dialogue jumps to a moment (un-paused), or plays again from it.
void SeekDialogue(int milliseconds);
void RestartDialogueAt(int milliseconds);
// Dialogue `index` waits, paused; started first unless it already began.
void PauseDialogue(int index);

// Component kind functions for the dispatch switches.
bool ConstructSound(ComponentRecord& record);
void DestroySound(ComponentRecord& record);
void CopySound(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
bool UpdateSoundRecord(ComponentRecord& record, ComponentPassContext& context);
void ReadSound(ComponentRecord& record, std::istream& in);
void WriteSound(const ComponentRecord& record, std::ostream& out);
// The same update for a Sound component carried by a particle.
bool UpdateParticleSound(ComponentRecord& record);

// Registers the sound system with the main loop (start-up, per-frame update,
// shutdown), level music with the loader and particle sounds with the
// particle pass.
// Starts the sound system and loads its banks.
void StartSoundSystem();
