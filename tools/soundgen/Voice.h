#pragma once
// The cutscene narration: a script voiced by espeak-ng at build time, or a
// synthesised babble with the same pacing when espeak-ng is not installed.

#include <string>

#include "Effects.h"

// workDir receives the script and the voice's WAV while they are needed.
SynthSound MakeDialogue(const std::string& workDir);
