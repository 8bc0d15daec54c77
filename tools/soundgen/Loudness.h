#pragma once
// Integrated loudness as broadcast meters read it (K-weighted, 400 ms
// blocks, gated at -70 LUFS and 10 LU under the mean): the sound generator
// sets its music by it and the mix measurement tool reads recordings with
// it, so the two agree on how loud a tune is.

#include <cstddef>

// LUFS of `frames` interleaved frames of `channels` channels at `rate` Hz;
// -120 for silence. A sound shorter than one block is measured as one block.
double IntegratedLoudnessLufs(const float* interleaved, std::size_t frames, int channels, int rate);
