// libFuzzer target for the Ogg Vorbis path of an event: any stream that the
// check before the decoder accepts must then decode (from its start and
// after a seek) without reading or writing outside its memory, crashing or
// leaking. The stream's own identification header names the channels and
// the rate the check compares against, so mutations reach the decoder.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/EventAudioInternal.h"
#include "audio/EventAudioOgg.h"

namespace {

constexpr std::size_t kPageHeader = 27;          // bytes before the lacing values
constexpr std::uint32_t kMostFramesDecoded = 1 << 18;  // per input, to keep runs quick
constexpr int kChunkFrames = 4096;

void Decode(const audio_detail::EventData& event, std::uint32_t from) {
    audio_detail::AudioReader reader;
    if (audio_detail::ReaderOpen(&reader, &event, from)) {
        std::vector<std::int16_t> pcm(static_cast<std::size_t>(kChunkFrames) * event.info.channels);
        for (std::uint32_t got = from; got < event.info.frames;) {
            const int n = audio_detail::ReaderRead(&reader, pcm.data(), kChunkFrames);
            if (n <= 0) break;
            got += static_cast<std::uint32_t>(n);
        }
    }
    audio_detail::ReaderClose(&reader);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kPageHeader + 1) return 0;
    const std::size_t body = kPageHeader + data[26];
    if (size < body + 16) return 0;
    const int channels = data[body + 11];
    const std::uint32_t rate = data[body + 12] | data[body + 13] << 8 | data[body + 14] << 16 |
                               static_cast<std::uint32_t>(data[body + 15]) << 24;
    if (CheckVorbisStream(data, size, channels, rate) != AUDIO_OK) return 0;
    audio_detail::EventData event;
    event.info.codec = kBankCodecVorbis;
    event.info.channels = channels;
    event.info.sampleRate = rate;
    event.info.dataSize = static_cast<std::uint32_t>(size);
    event.info.frames = static_cast<std::uint32_t>(std::min<std::uint64_t>(size * 2048ull, kMostFramesDecoded));
    event.audio = data;
    Decode(event, 0);
    Decode(event, event.info.frames / 2);
    return 0;
}
