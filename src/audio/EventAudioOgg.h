#pragma once
// A check of an event's Ogg Vorbis stream made before the decoder sees any
// of it. stb_vorbis trusts the lengths and counts in a stream's headers, so
// a forged stream (inside a bank whose own checksum is right) could make it
// read or write outside its memory; this pass only reads within [data,
// data + size) and accepts nothing the decoder could trip over there.
// Uses: base, audio.

#include <cstddef>
#include <cstdint>

#include "audio/EventAudio.h"

// AUDIO_OK when the stream is one logical Ogg stream of well-formed pages,
// each matching its CRC, whose identification header declares `channels` and
// `sampleRate` with block sizes of 64 to 8192 samples, whose comment header's
// lengths stay inside it and whose setup header ends a page and holds
// codebooks the decoder can build. AUDIO_ERR_DECODE otherwise.
AudioResult CheckVorbisStream(const std::uint8_t* data, std::size_t size, int channels, std::uint32_t sampleRate);

// CRC of an Ogg page (polynomial 0x04c11db7, not reflected, zero start),
// computed with the page's own CRC field taken as zero.
std::uint32_t OggPageChecksum(const std::uint8_t* page, std::size_t size);
