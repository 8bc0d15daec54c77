// libFuzzer target for the sound-bank parser: any input must parse or be
// refused without reading outside it, crashing or leaking. The checksum is
// made to match first, so that mutations reach the parts behind it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/EventAudioBank.h"

namespace {

constexpr std::size_t kChecksumOffset = 12;  // bytes 12..15, over bytes 16 to the end
constexpr std::size_t kChecksummedFrom = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    BankContents contents;
    ParseBank(data, size, &contents);
    if (size < kChecksummedFrom) return 0;
    std::vector<std::uint8_t> bytes(data, data + size);
    const std::uint32_t checksum = BankChecksum(bytes.data() + kChecksummedFrom, size - kChecksummedFrom);
    for (int i = 0; i < 4; ++i) bytes[kChecksumOffset + i] = static_cast<std::uint8_t>((checksum >> (8 * i)) & 0xff);
    BankContents patched;
    ParseBank(bytes.data(), bytes.size(), &patched);
    return 0;
}
