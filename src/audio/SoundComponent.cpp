#include "audio/SoundComponent.h"

#include "render/Draw.h"
#include "audio/FModStudio.h"
#include "base/GameFlags.h"
#include "base/LevelText.h"
#include "objects/Object.h"
#include "render/ParticleEmitter.h"
#include "base/FrameClock.h"

namespace {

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

void DropInstance(SoundComponent& s) {
    AudioInstanceStop(s.instance);
    AudioInstanceRelease(s.instance);
    s.instance = {};
}

// Switches to the requested event: the old instance goes, the new one starts.
void SwitchToRequested(SoundComponent& s) {
    s.started = false;
    DropInstance(s);
    s.previous = s.current;
    s.current = s.requested;
    PlaySound(s);
}


SoundComponent& Data(ComponentRecord& record) { return *static_cast<SoundComponent*>(record.data); }

}  // namespace

SoundComponent::SoundComponent() : baseVolume(static_cast<float>(GameSettings.soundVolume / 100.0)) {}

void PlaySound(SoundComponent& s) {
    if (s.fadeInOnStart) {
        s.volume = 0;
        s.fadingIn = true;
        s.fadingOut = false;
    } else {
        s.volume = s.baseVolume;
    }
    s.paused = false;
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
    ApplySoundParameters(s);
}

void PauseSound(SoundComponent& s) {
    s.paused = true;
    if (!HasInstance(s)) return;
    AudioInstanceSetPaused(s.instance, true);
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

void RequestSoundEvent(SoundComponent& s, int index) {
    s.requested = index;
    if (s.current == -1) s.current = s.previous = index;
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
    s.baseVolume = volume;
    PlaySound(s);
}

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
    if (s.finished) return true;
    const float dt = FrameDelta;
    if (s.fadingIn) {
        s.volume += s.fadeSpeed * dt;
        if (s.volume > s.baseVolume) {
            s.volume = s.baseVolume;
            s.fadingIn = s.fadingOut = false;
        }
    } else if (s.fadingOut) {
        if (s.volume > 1.0f) s.volume = 1.0f;
        s.volume -= s.fadeSpeed * dt;
        if (s.volume < 0) {
            s.volume = 0;
            s.fadingIn = s.fadingOut = false;
            SwitchToRequested(s);
        }
    }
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
        if (state == AUDIO_PLAYBACK_STOPPED) {
            if (s.removeWhenStopped)
                s.finished = true;
            else if (s.repeat && s.started && !s.paused)
                AudioInstanceStart(s.instance);
            else
                s.started = false;
        }
        AudioInstanceSetVolume(s.instance, s.volume);
        AudioInstanceSetPitch(s.instance, s.pitch);
    }
    return false;
}

SoundComponent* PlayObjectSoundEffect(GameObject* object, soundFX effect) {
    ComponentRecord* record = object ? AddComponent(object, ComponentType::Sound) : nullptr;
    if (!record || !record->data) return nullptr;
    SoundComponent& s = Data(*record);
    PlaySoundEffect(s, static_cast<float>(GameSettings.soundVolume / 100.0), effect);
    return &s;
}

SoundComponent* RestartObjectSoundEffect(GameObject* object, soundFX effect) {
    if (object == nullptr) return nullptr;
    for (ComponentRecord& record : object->Components) {
        if (record.type != ComponentType::Sound || record.data == nullptr) continue;
        SoundComponent& s = Data(record);
        if (s.type == soundType::sound && s.current == EnumValue(effect) && !s.finished) {
            PlaySoundEffect(s, static_cast<float>(GameSettings.soundVolume / 100.0), effect);
            return &s;
        }
    }
    return PlayObjectSoundEffect(object, effect);
}

SoundComponent* MusicChannel() { return GetComponentData<SoundComponent>(&ScreenQuad, ComponentType::Sound, 1); }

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

void PauseMusicChannel() {
    if (SoundComponent* channel = MusicChannel()) PauseSound(*channel);
}

void ResumeMusicChannel() {
    SoundComponent* channel = MusicChannel();
    if (!GamePaused && channel && channel->paused) PlaySound(*channel);
}

SoundComponent& DialogueSound() {
    static SoundComponent dialogue;
    return dialogue;
}

void StartDialogue(int index) {
    StopDialogue();
    SoundComponent& s = DialogueSound();
    s.type = soundType::dialog;
    s.current = s.previous = s.requested = index;
    s.crossFade = false;
    s.removeWhenStopped = false;
    s.baseVolume = static_cast<float>(GameSettings.soundVolume / 100.0);
    PlaySound(s);
}

void StopDialogue() {
    SoundComponent& s = DialogueSound();
    DropInstance(s);
    s = SoundComponent{};
}

bool IsDialoguePlaying(int index) {
    const SoundComponent& s = DialogueSound();
    int state = AUDIO_PLAYBACK_STOPPED;
    AudioInstanceGetPlaybackState(s.instance, &state);
    return s.type == soundType::dialog && s.current == index && s.started && state != AUDIO_PLAYBACK_STOPPED;
}

bool IsAnyDialoguePlaying() { return IsDialoguePlaying(DialogueSound().current); }

void SeekDialogue(int milliseconds) {
    SoundComponent& s = DialogueSound();
    s.paused = false;
    PlaySoundAt(s, milliseconds);
}

void RestartDialogueAt(int milliseconds) { PlaySoundAt(DialogueSound(), milliseconds); }

void PauseDialogue(int index) {
    const SoundComponent& s = DialogueSound();
    const bool begun = s.type == soundType::dialog && s.current == index && s.started;
    if (!begun) StartDialogue(index);
    PauseSound(DialogueSound());
}

bool ConstructSound(ComponentRecord& record) {
    record.data = new SoundComponent();
    return true;
}

void DestroySound(ComponentRecord& record) {
    if (!record.data) return;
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
