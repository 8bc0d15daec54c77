#pragma once
// The 80 sound effects, each synthesised to fit its name.

#include <vector>

#include "audio/EventAudioBank.h"
#include "Synth.h"

struct SynthSound {
    Buffer left, right;  // right is empty for mono sounds
    bool loop = false;
    float baseVolume = 1;
    std::vector<BankParameter> parameters;
    int sampleRate = kSynthRate;
};

// slot is the soundFX value.
SynthSound MakeEffect(int slot);
