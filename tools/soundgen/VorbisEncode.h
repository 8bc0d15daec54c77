#pragma once
// Ogg Vorbis encoding of generated sounds through libvorbisenc.

#include <cstdint>
#include <vector>

// right may be empty (mono). quality: libvorbis VBR quality, -0.1 .. 1.
// The Ogg serial number is fixed so that output bytes repeat between builds.
std::vector<std::uint8_t> EncodeVorbis(const std::vector<float>& left, const std::vector<float>& right, int rate,
                                       float quality);
