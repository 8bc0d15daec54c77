/*
 * Runs a sound component from request to end: which event it plays, its fades, its music changes
 * and its place in the stereo image. A request sets the wanted event; PlaySound creates and starts
 * the instance if needed, and UpdateSound moves the volumes, carries out pending switches and
 * reports when the component has finished. Music uses a component on ScreenQuad, effects get one
 * on their own object, and dialogue has a static one that the music reads to duck itself. The
 * record functions at the end build, copy, save and load components.
 */
#include "audio/SoundComponent.h"

#include "render/Draw.h"
#include "render/Camera.h"
#include "audio/FModStudio.h"
#include "base/GameFlags.h"
#include "base/LevelText.h"
#include "objects/Object.h"
#include "render/ParticleEmitter.h"
#include "base/FrameClock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The music under the narration: lowered while a dialogue runs, and silent
// where the story says the music stopped.
constexpr float kDuckedMusicGain = 0.28f;  // about -11 dB
// Going from full level to 0.28 takes 0.72 / 1.5, or about half a second.
constexpr float kDuckPerSecond = 1.5f;     // gain units per second, down and back up
// The range is half open: fromMs is already silent, while at toMs the ducked level is back.
struct MusicRest {
    int dialogue;
    int fromMs, toMs;  // on the dialogue's timeline
};
// Cutscene_01: from "But one morning the music stopped." until the heroes are named.
constexpr MusicRest kMusicRests[] = {{1, 47500, 77500}};

// Cross-fades between the tunes of one level.
constexpr float kInStepFadeSeconds = 0.8f;   // a swap between a level's two tunes
constexpr float kBarLineFadeSeconds = 0.08f;  // a speed-up landing on a bar line

// Repeats of an effect vary a little, so a run of jumps is not one sample
// over and over. A generator of its own keeps the game's dice untouched.
constexpr float kEffectPitchSpread = 0.035f;  // up to about +-60 cents
constexpr float kEffectLevelSpread = 0.15f;   // up to about -1.4 dB

// A 32-bit xorshift: its state must never be zero, or it would stay zero. Dropping 8 bits leaves
// 24, which a float holds exactly, so the result cannot round up to 1.
float EffectVariation() {
    static std::uint32_t state = 0x9e3779b9u;
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state >> 8) / 16777216.0f;  // [0, 1)
}

// Effects are placed by where they happen on screen: an object at the view's
// edge is heard this far to its side, and one past the edge a little softer.
constexpr float kPanAtViewEdge = 0.7f;
constexpr float kGainAtViewEdge = 0.9f;   // about -1 dB
constexpr float kGainFarOffView = 0.6f;   // about -4.4 dB, a view's half width past the edge

// Across the view of the object's layer: -1 at its left edge, 1 at its
// right, beyond past them; 0 when the layer has no view.
double PlaceOnView(const GameObject* object) {
    Vec2d corners[4];
    // Sounds on ScreenQuad, the music channel's owner, have no place in the level and stay
    // centred.
    if (object == &ScreenQuad || !CornersOfLayer(object->Layer, corners)) return 0.0;
    double left = corners[0].x, right = corners[0].x;
    // Taking the extremes of the four corners gives the right edges for a turned or mirrored view
    // too.
    for (const Vec2d& c : corners) left = std::min(left, c.x), right = std::max(right, c.x);
    const double half = (right - left) / 2.0;
    // Written as a negation so that NaN is turned away along with zero width.
    if (!(half > 0)) return 0.0;
    // For a view from 100 to 300, an object at 250 gives 0.5 and one at 350 gives 1.5.
    return (object->Position.x - (left + half)) / half;
}

void NoEffectHeard(const GameObject*, soundFX, bool) {}
void NoStopHeard(const GameObject*, soundFX) {}
void NoDialogueHeard(int) {}
void NoDialogueStopHeard() {}
// Hooks that do nothing, so the calling code can use the table without testing for null.
constexpr SoundEventCallTable kNobodyElseHears{NoEffectHeard, NoStopHeard, NoDialogueHeard, NoDialogueStopHeard};

// Half way to the edge gives pan 0.35 and gain 0.95. At 1.5 the pan is held at 1 and the gain is
// 0.9 - 0.3 * 0.5 = 0.75; from 2 outward the gain stays at 0.6.
void PlaceEffect(SoundComponent& s, const GameObject* object) {
    const float across = static_cast<float>(std::clamp(PlaceOnView(object), -2.0, 2.0));
    const float distance = std::fabs(across);
    s.pan = std::clamp(across * kPanAtViewEdge, -1.0f, 1.0f);
    const float gain = distance <= 1.0f ? 1.0f - (1.0f - kGainAtViewEdge) * distance
                                        : kGainAtViewEdge - (kGainAtViewEdge - kGainFarOffView) * (distance - 1.0f);
    // Scales the base volume in place, so this must follow PlaySoundEffect, which sets it afresh;
    // a second call on its own would soften the sound twice.
    s.baseVolume *= gain;
    s.volume = s.baseVolume;
    AudioInstanceSetVolume(s.instance, s.volume);
    AudioInstanceSetPan(s.instance, s.pan);
}

// The enumeration a sound type's indices belong to, or null for None.
const char* IndexEnumeration(soundType type) {
    switch (type) {
        case soundType::music: return "music";
        case soundType::sound: return "soundFX";
        case soundType::dialog: return "dialog";
        default: return nullptr;
    }
}

bool HasInstance(const SoundComponent& s) { return s.instance.id != 0; }

void Drop(AudioEventInstance& instance) {
    AudioInstanceStop(instance);
    AudioInstanceRelease(instance);
    instance = {};
}

// Also cancels a cross-fade and a waiting bar switch, which would otherwise act on the next
// instance. -1 means that no switch is waiting.
void DropInstance(SoundComponent& s) {
    Drop(s.instance);
    Drop(s.outgoing);
    s.crossFadePerSecond = 0;
    s.barSwitchTo = -1;
}

// 0 stands for an unknown length, including None and an index outside the table; callers test for
// it before dividing.
int MusicLengthMs(int index) {
    int milliseconds = 0;
    if (GameSoundSystem && index > 0 && index < static_cast<int>(GameSoundSystem->musicEvents.size()))
        AudioEventGetLength(GameSoundSystem->musicEvents[index], &milliseconds);
    return milliseconds;
}

int TimelineMs(const SoundComponent& s) {
    int milliseconds = 0;
    AudioInstanceGetTimelinePosition(s.instance, &milliseconds);
    return milliseconds;
}

// Bar of the playing tune, or -1 when its length is unknown.
int CurrentBar(const SoundComponent& s) {
    const int length = MusicLengthMs(s.current);
    if (length <= 0) return -1;
    // With 56 bars in 112000 ms, 5000 ms gives 2.5 and so bar 2. The product is taken in 64 bits
    // before the division.
    return static_cast<int>(static_cast<long long>(TimelineMs(s)) * MusicLoopBars(s.current) / length);
}

// The playing tune becomes the outgoing one and `index` starts at the same
// fraction of its loop, fading in as the other fades out.
void CrossFadeInStep(SoundComponent& s, int index, float seconds) {
    // Read before the instance and index below are replaced, because both describe the tune still
    // playing. At 30 s of a 120 s tune the fraction is 0.25, so a 100 s tune begins at 25 s.
    const int oldLength = MusicLengthMs(s.current), newLength = MusicLengthMs(index);
    const double fraction = oldLength > 0 ? static_cast<double>(TimelineMs(s)) / oldLength : 0.0;
    // A tune still fading out from an earlier change is cut here, so at most two play at once.
    Drop(s.outgoing);
    s.outgoing = s.instance;
    s.outgoingVolume = s.volume;
    // The handle now belongs to outgoing; clearing it here keeps the two fields from naming the
    // same instance.
    s.instance = {};
    s.previous = s.current;
    s.current = s.requested = index;
    s.barSwitchTo = -1;
    s.fadingIn = s.fadingOut = false;
    CreateSoundInstance(s.type, index, &s.instance);
    if (!HasInstance(s)) return;
    s.started = true;
    s.volume = 0;
    // The louder side sets the rate, so both fades end in time: base 0.5 and outgoing 0.4 over 0.8
    // s give 0.625 per second, and the old tune is silent after 0.64 s.
    s.crossFadePerSecond = std::max(s.baseVolume, s.outgoingVolume) / seconds;
    AudioInstanceSetVolume(s.instance, 0);
    AudioInstanceSetPitch(s.instance, s.pitch);
    AudioInstanceSetPaused(s.instance, s.paused);
    AudioInstanceStart(s.instance);
    // Comes after the start, because beginning playback puts the position back to 0.
    AudioInstanceSetTimelinePosition(s.instance, static_cast<int>(fraction * newLength));
}

// 1 without dialogue, 0 inside a rest and the ducked level otherwise: dialogue 1 gives 0 at 50000
// ms and 0.28 at 80000 ms.
float MusicDuckTarget() {
    const SoundComponent& d = DialogueSound();
    if (!IsDialoguePlaying(d.current)) return 1.0f;
    const int at = TimelineMs(d);
    for (const MusicRest& rest : kMusicRests)
        if (rest.dialogue == d.current && at >= rest.fromMs && at < rest.toMs) return 0.0f;
    return kDuckedMusicGain;
}

// One frame of a music channel's ducking, cross-fade and waiting bar switch.
void UpdateMusicMix(SoundComponent& s, float dt) {
    const float target = MusicDuckTarget();
    const float step = kDuckPerSecond * dt;
    // Moves towards the target by at most one step and stops on it, so the level cannot swing past
    // and back.
    s.duck = s.duck < target ? std::min(target, s.duck + step) : std::max(target, s.duck - step);
    // Tests for a different bar rather than a later one, so the switch also happens when the loop
    // goes from its last bar to bar 0.
    if (s.barSwitchTo >= 0 && CurrentBar(s) != s.barSwitchFrom) CrossFadeInStep(s, s.barSwitchTo, kBarLineFadeSeconds);
    if (s.crossFadePerSecond > 0 && !s.paused) {
        s.volume = std::min(s.baseVolume, s.volume + s.crossFadePerSecond * dt);
        s.outgoingVolume = std::max(0.0f, s.outgoingVolume - s.crossFadePerSecond * dt);
        if (s.outgoingVolume <= 0) Drop(s.outgoing);
        // The cross-fade is over only when the new tune is at full level and the old one is gone.
        if (s.volume >= s.baseVolume && s.outgoing.id == 0) s.crossFadePerSecond = 0;
    }
    // UpdateSound applies the duck to the current instance alone, so the outgoing one gets it
    // here.
    if (s.outgoing.id != 0) AudioInstanceSetVolume(s.outgoing, s.outgoingVolume * s.duck);
}

// Switches to the requested event: the old instance goes, the new one starts.
void SwitchToRequested(SoundComponent& s) {
    // Cleared first, or PlaySound would take the new instance for one already running and not
    // start it.
    s.started = false;
    DropInstance(s);
    s.previous = s.current;
    s.current = s.requested;
    PlaySound(s);
}


SoundComponent& Data(ComponentRecord& record) { return *static_cast<SoundComponent*>(record.data); }

}  // namespace

// Hands out the table itself, so other code can install its hooks by assigning to the members;
// ResetSoundEventCalls puts the silent ones back.
SoundEventCallTable& SoundEventCalls() {
    static SoundEventCallTable calls = kNobodyElseHears;
    return calls;
}
void ResetSoundEventCalls() { SoundEventCalls() = kNobodyElseHears; }

SoundComponent::SoundComponent() : baseVolume(static_cast<float>(GameSettings.soundVolume / 100.0)) {}

// Serves for both starting and resuming. An instance already started is only unpaused and keeps
// its position, though with fadeInOnStart its volume climbs from 0 again.
void PlaySound(SoundComponent& s) {
    if (s.fadeInOnStart) {
        s.volume = 0;
        s.fadingIn = true;
        s.fadingOut = false;
    } else {
        s.volume = s.baseVolume;
    }
    s.paused = false;
    if (s.outgoing.id != 0) AudioInstanceSetPaused(s.outgoing, false);
    if (HasInstance(s)) {
        AudioInstanceSetPaused(s.instance, false);
    } else {
        CreateSoundInstance(s.type, s.current, &s.instance);
        if (!HasInstance(s)) return;
    }
    if (!s.started) {
        s.started = true;
        // The layer starts at once, so the first frame already has the
        // component's volume and pitch rather than the instance's defaults.
        AudioInstanceSetVolume(s.instance, s.volume);
        AudioInstanceSetPitch(s.instance, s.pitch);
        AudioInstanceStart(s.instance);
    }
    // Parameters belong to an instance, so a newly created one has to be given the stored values.
    ApplySoundParameters(s);
}

void PauseSound(SoundComponent& s) {
    s.paused = true;
    if (s.outgoing.id != 0) AudioInstanceSetPaused(s.outgoing, true);
    if (!HasInstance(s)) return;
    AudioInstanceSetPaused(s.instance, true);
    // An instance that has not begun is started while paused, so it waits at its beginning and
    // PlaySound later only has to release it.
    if (!s.started) {
        s.started = true;
        AudioInstanceStart(s.instance);
    }
}

void SwitchSoundNow(SoundComponent& s, int index, float baseVolume) {
    s.requested = index;
    s.baseVolume = baseVolume;
    s.fadingIn = s.fadingOut = false;
    SwitchToRequested(s);
}

// Off the bar line the tunes cross-fade at once. On it, the index is noted and UpdateMusicMix
// makes the change when the bar number moves on.
void SwitchMusicInStep(SoundComponent& s, int index, bool onBarLine) {
    if (s.type != soundType::music || !HasInstance(s) || !s.started || s.current == index) {
        // Nothing playing to keep in step with: a plain switch.
        if (onBarLine)
            SwitchSoundNow(s, index, s.baseVolume);
        else
            RequestSoundEvent(s, index);
        return;
    }
    if (!onBarLine) {
        CrossFadeInStep(s, index, kInStepFadeSeconds);
        return;
    }
    s.barSwitchTo = index;
    s.barSwitchFrom = CurrentBar(s);
    // Without a known length there is no bar line to wait for, so the change is made at once.
    if (s.barSwitchFrom < 0) CrossFadeInStep(s, index, kBarLineFadeSeconds);
}

void RequestSoundEvent(SoundComponent& s, int index) {
    s.requested = index;
    // -1 means nothing was chosen yet. Taking the index as current too avoids a switch away from
    // nothing.
    if (s.current == -1) s.current = s.previous = index;
    // With crossFade the old sound first fades to silence, and UpdateSound then switches.
    // Otherwise PlaySound acts on the current event, and UpdateSound changes it when the two
    // indices differ.
    if (s.crossFade)
        s.fadingOut = true;
    else
        PlaySound(s);
}

void PlaySoundEffect(SoundComponent& s, float volume, soundFX effect) {
    s.type = soundType::sound;
    s.current = s.requested = EnumValue(effect);
    s.repeat = false;
    s.removeWhenStopped = true;
    s.fadeInOnStart = false;
    s.crossFade = false;
    // The variation 0..1 is spread to both sides, giving 0.965 to 1.035. The volume below is only
    // ever lowered, to no less than 0.85 of what was asked.
    s.pitch = 1.0f + kEffectPitchSpread * (2.0f * EffectVariation() - 1.0f);
    s.baseVolume = volume * (1.0f - kEffectLevelSpread * EffectVariation());
    PlaySound(s);
}

// Keeps the paused state and volume as they are, so a paused sound can be moved without being
// heard.
void PlaySoundAt(SoundComponent& s, int milliseconds) {
    if (!HasInstance(s)) {
        CreateSoundInstance(s.type, s.current, &s.instance);
        if (!HasInstance(s)) return;
    }
    AudioInstanceSetPaused(s.instance, s.paused);
    if (!s.started) {
        s.started = true;
        AudioInstanceStart(s.instance);
    }
    AudioInstanceSetTimelinePosition(s.instance, milliseconds);
}

// The value is stored even while there is no instance, and PlaySound passes it on once one exists.
// A name already present is overwritten, so names stay unique.
void SetSoundParameter(SoundComponent& s, const std::string& name, float value) {
    SoundParameter* found = nullptr;
    for (SoundParameter& p : s.parameters)
        if (p.name == name) found = &p;
    if (found)
        found->value = value;
    else
        s.parameters.push_back({name, value});
    if (HasInstance(s)) AudioInstanceSetParameter(s.instance, name.c_str(), value);
}

void ApplySoundParameters(SoundComponent& s) {
    for (const SoundParameter& p : s.parameters) AudioInstanceSetParameter(s.instance, p.name.c_str(), p.value);
}

bool UpdateSound(SoundComponent& s) {
    // Set when the instance was found stopped, so true is returned from the following call on.
    if (s.finished) return true;
    const float dt = FrameDelta;
    if (s.type == soundType::music) UpdateMusicMix(s, dt);
    if (s.fadingIn) {
        s.volume += s.fadeSpeed * dt;
        if (s.volume > s.baseVolume) {
            s.volume = s.baseVolume;
            s.fadingIn = s.fadingOut = false;
        }
    } else if (s.fadingOut) {
        // A base volume above 1 would otherwise lengthen the fade before the sound gets any
        // quieter than full level.
        if (s.volume > 1.0f) s.volume = 1.0f;
        s.volume -= s.fadeSpeed * dt;
        if (s.volume < 0) {
            s.volume = 0;
            s.fadingIn = s.fadingOut = false;
            SwitchToRequested(s);
        }
    }
    // After a completed fade the two indices are equal again, so the switch above is not repeated
    // here.
    if (s.requested != s.current) {
        if (s.crossFade) {
            s.fadingIn = false;
            s.fadingOut = true;
        } else {
            SwitchToRequested(s);
        }
    }
    if (HasInstance(s)) {
        int state = AUDIO_PLAYBACK_STOPPED;
        AudioInstanceGetPlaybackState(s.instance, &state);
        // A one-shot is marked finished, a repeating sound is started again unless paused, and
        // another sound clears started so that the next PlaySound begins it anew.
        if (state == AUDIO_PLAYBACK_STOPPED) {
            if (s.removeWhenStopped)
                s.finished = true;
            else if (s.repeat && s.started && !s.paused)
                AudioInstanceStart(s.instance);
            else
                s.started = false;
        }
        // The duck is multiplied in only here, so the fades work on a volume that ducking has not
        // changed.
        AudioInstanceSetVolume(s.instance, s.volume * s.duck);
        AudioInstanceSetPitch(s.instance, s.pitch);
    }
    return false;
}

// Returns null without an object or component data. PlaceEffect needs the base volume and instance
// that PlaySoundEffect sets up, so it follows that call.
SoundComponent* PlayObjectSoundEffect(GameObject* object, soundFX effect) {
    ComponentRecord* record = object ? AddComponent(object, ComponentType::Sound) : nullptr;
    if (!record || !record->data) return nullptr;
    SoundComponent& s = Data(*record);
    PlaySoundEffect(s, static_cast<float>(GameSettings.soundVolume / 100.0), effect);
    PlaceEffect(s, object);
    SoundEventCalls().effectStarted(object, effect, false);
    return &s;
}

// Reuses the object's unfinished component for the same effect, so quick repeats do not pile up
// components. A finished or different one does not count, and a new component is then added.
SoundComponent* RestartObjectSoundEffect(GameObject* object, soundFX effect) {
    if (object == nullptr) return nullptr;
    for (ComponentRecord& record : object->Components) {
        if (record.type != ComponentType::Sound || record.data == nullptr) continue;
        SoundComponent& s = Data(record);
        if (s.type == soundType::sound && s.current == EnumValue(effect) && !s.finished) {
            PlaySoundEffect(s, static_cast<float>(GameSettings.soundVolume / 100.0), effect);
            PlaceEffect(s, object);
            SoundEventCalls().effectStarted(object, effect, false);
            return &s;
        }
    }
    return PlayObjectSoundEffect(object, effect);
}

SoundComponent* MusicChannel() { return GetComponentData<SoundComponent>(&ScreenQuad, ComponentType::Sound, 1); }

// The flags are set before the request, because RequestSoundEvent chooses between fading and
// playing at once by crossFade.
void StartLevelMusic(music track) {
    SoundComponent* channel = MusicChannel();
    if (!channel) return;
    channel->fadeInOnStart = true;
    channel->crossFade = true;
    channel->repeat = true;
    channel->removeWhenStopped = false;
    channel->type = soundType::music;
    channel->baseVolume = static_cast<float>(GameSettings.musicVolume / 100.0);
    RequestSoundEvent(*channel, EnumValue(track));
}

// With music already playing, the new tune takes over at the same point of its loop; otherwise
// this is an ordinary start.
void SwapLevelMusic(music track) {
    SoundComponent* channel = MusicChannel();
    if (channel == nullptr) return;
    if (channel->type != soundType::music || channel->instance.id == 0) {
        StartLevelMusic(track);
        return;
    }
    channel->baseVolume = static_cast<float>(GameSettings.musicVolume / 100.0);
    SwitchMusicInStep(*channel, EnumValue(track), false);
}

void PauseMusicChannel() {
    if (SoundComponent* channel = MusicChannel()) PauseSound(*channel);
}

void ResumeMusicChannel() {
    SoundComponent* channel = MusicChannel();
    // Does nothing while the game is paused, or when the channel was not paused, so the music is
    // not faded in again without need.
    if (!GamePaused && channel && channel->paused) PlaySound(*channel);
}

SoundComponent& DialogueSound() {
    static SoundComponent dialogue;
    return dialogue;
}

// StopDialogue has put the component back to its defaults, so only the fields that differ are set
// here.
void StartDialogue(int index) {
    StopDialogue();
    SoundComponent& s = DialogueSound();
    s.type = soundType::dialog;
    s.current = s.previous = s.requested = index;
    s.crossFade = false;
    s.removeWhenStopped = false;
    s.baseVolume = static_cast<float>(GameSettings.soundVolume / 100.0);
    PlaySound(s);
    SoundEventCalls().dialogueStarted(index);
}

void StopDialogue() {
    // The hook runs only if there is an instance, and before it is dropped, so starting a dialogue
    // from idle announces no stop.
    if (DialogueSound().instance.id != 0) SoundEventCalls().dialogueStopped();
    SoundComponent& s = DialogueSound();
    DropInstance(s);
    s = SoundComponent{};
}

// state is preset to stopped, so a query that writes nothing counts as not playing.
bool IsDialoguePlaying(int index) {
    const SoundComponent& s = DialogueSound();
    int state = AUDIO_PLAYBACK_STOPPED;
    AudioInstanceGetPlaybackState(s.instance, &state);
    return s.type == soundType::dialog && s.current == index && s.started && state != AUDIO_PLAYBACK_STOPPED;
}

bool IsAnyDialoguePlaying() { return IsDialoguePlaying(DialogueSound().current); }

// Clears the pause, so playback goes on from the new position; RestartDialogueAt leaves a paused
// dialogue paused.
void SeekDialogue(int milliseconds) {
    SoundComponent& s = DialogueSound();
    s.paused = false;
    PlaySoundAt(s, milliseconds);
}

void RestartDialogueAt(int milliseconds) { PlaySoundAt(DialogueSound(), milliseconds); }

void PauseDialogue(int index) {
    const SoundComponent& s = DialogueSound();
    const bool begun = s.type == soundType::dialog && s.current == index && s.started;
    // A dialogue that has not begun is started first, so that it has an instance to hold at its
    // beginning.
    if (!begun) StartDialogue(index);
    PauseSound(DialogueSound());
}

bool ConstructSound(ComponentRecord& record) {
    record.data = new SoundComponent();
    return true;
}

void DestroySound(ComponentRecord& record) {
    if (!record.data) return;
    // The instances are stopped and released before the delete, since the component holds their
    // handles.
    DropInstance(Data(record));
    delete static_cast<SoundComponent*>(record.data);
    record.data = nullptr;
}

void CopySound(ComponentRecord& target, const ComponentRecord& source, int, int) {
    if (target.data && source.data) Data(target) = *static_cast<const SoundComponent*>(source.data);
}

bool UpdateSoundRecord(ComponentRecord& record, ComponentPassContext&) {
    return record.data && UpdateSound(Data(record));
}

bool UpdateParticleSound(ComponentRecord& record) { return record.data && UpdateSound(Data(record)); }

// Reads in the exact order WriteSound writes: type, three indices, five floats, eight flags. A
// type without an enumeration has no indices in the text, so a change to one function needs the
// same change in the other.
void ReadSound(ComponentRecord& record, std::istream& in) {
    SoundComponent& s = Data(record);
    ReadEnum(in, "soundType", s.type);
    if (const char* indices = IndexEnumeration(s.type))
        for (int* index : {&s.current, &s.previous, &s.requested}) *index = ReadSpelling(in, indices);
    for (float* f : {&s.volume, &s.baseVolume, &s.pitch, &s.spare, &s.fadeSpeed}) ReadValue(in, *f);
    for (bool* b : {&s.paused, &s.fadingIn, &s.fadingOut, &s.repeat, &s.finished, &s.removeWhenStopped,
                    &s.fadeInOnStart, &s.crossFade})
        ReadValue(in, *b);
}

void WriteSound(const ComponentRecord& record, std::ostream& out) {
    const SoundComponent& s = *static_cast<const SoundComponent*>(record.data);
    WriteSpelling(out, soundTypeEnumMacroRecord, s.type);
    switch (s.type) {
        case soundType::music:
            for (int index : {s.current, s.previous, s.requested}) WriteSpelling(out, musicEnumMacroRecord, index);
            break;
        case soundType::sound:
            for (int index : {s.current, s.previous, s.requested}) WriteSpelling(out, soundFXEnumMacroRecord, index);
            break;
        case soundType::dialog:
            for (int index : {s.current, s.previous, s.requested}) WriteSpelling(out, dialogEnumMacroRecord, index);
            break;
        default:
            break;
    }
    for (float f : {s.volume, s.baseVolume, s.pitch, s.spare, s.fadeSpeed}) WriteFloat(out, f);
    for (bool b : {s.paused, s.fadingIn, s.fadingOut, s.repeat, s.finished, s.removeWhenStopped, s.fadeInOnStart,
                   s.crossFade})
        WriteBool(out, b);
}

void StartSoundSystem() {
    InitSoundSystem();
    LoadSoundBanks();
}
