// Fuzz target for network play's message decoders: any bytes a datagram
// can carry go through the header check and every decoder, and a snapshot
// that decodes is applied to a small baseline as a receiver would.
#include <cstddef>
#include <cstdint>

#include "net/NetMessages.h"
#include "net/NetSession.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    NetMessage type;
    if (DecodeNetHeader(data, size, type) != NetDecodeResult::Ok) return 0;
    NetHello hello;
    NetWelcome welcome;
    NetFarewellMessage farewell;
    NetStateChange change;
    NetInputMessage input;
    NetSnapshot snapshot;
    DecodeNetHello(data, size, hello);
    DecodeNetWelcome(data, size, welcome);
    DecodeNetFarewell(data, size, farewell);
    DecodeNetStateChange(data, size, change);
    DecodeNetInput(data, size, input);
    if (DecodeNetSnapshot(data, size, snapshot) == NetDecodeResult::Ok) {
        NetWorldState baseline;
        for (int id = 0; id < 4; ++id) {
            NetObjectState o;
            o.id = id;
            baseline.objects.push_back(o);
        }
        NetWorldState out;
        ApplySnapshotToState(&baseline, snapshot, out);
        ApplySnapshotToState(nullptr, snapshot, out);
    }
    return 0;
}
