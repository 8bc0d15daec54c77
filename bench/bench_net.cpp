// Network play's step on the host: three receivers connected over the
// loopback with ENet, n drawn objects of which a tenth move every frame;
// one iteration is one frame of the host's network step (receiving input,
// capturing the drawn objects, one difference per receiver, sending). The
// receivers answer every snapshot with input that confirms it, outside the
// timing, so the differences are taken against recent snapshots as in play.

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "LoopbackPort.h"
#include "net/NetMessages.h"
#include "net/NetSession.h"
#include "net/NetTransport.h"
#include "objects/Object.h"

namespace {

struct BenchReceiver {
    NetTransport transport;
    std::uint32_t frame = 0;
    std::uint32_t newest = 0;
};

// Answers whatever arrived: the hello once connected, input confirming the newest snapshot.
void Answer(BenchReceiver& r) {
    for (NetTransportEvent e = PollTransport(r.transport); e.kind != NetTransportEventKind::None;
         e = PollTransport(r.transport)) {
        if (e.kind == NetTransportEventKind::Connected) SendReliable(r.transport, 0, EncodeNetHello(NetHello{1}));
        NetSnapshot snapshot;
        if (e.kind == NetTransportEventKind::Received &&
            DecodeNetSnapshot(e.bytes.data(), e.bytes.size(), snapshot) == NetDecodeResult::Ok) {
            r.newest = std::max(r.newest, snapshot.sequence);
        }
    }
    NetInputMessage input;
    input.newestFrame = ++r.frame;
    input.ackedSnapshot = r.newest;
    input.deviceCount = 1;
    input.frameCount = 1;
    SendUnreliable(r.transport, 0, EncodeNetInput(input));
    FlushTransport(r.transport);
}

void BM_HostNetworkStepThreeReceivers(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::uint16_t port = FreeLoopbackUdpPort();
    if (!StartHosting(port)) {
        state.SkipWithError("no port");
        return;
    }
    std::vector<BenchReceiver> receivers(3);
    for (BenchReceiver& r : receivers) OpenReceiverTransport(r.transport, "127.0.0.1", port);
    for (int i = 0; i < 2000 && CurrentNetStatus().receivers < 3; ++i) {
        NetBeforeFrame();
        for (BenchReceiver& r : receivers) Answer(r);
        usleep(1000);
    }
    std::vector<GameObject*> objects;
    for (int i = 0; i < n; ++i) {
        objects.push_back(CreateObject(Texture::BoundingBoxRectangle, static_cast<Layer>(14 + i % 30), 0,
                                       CollisionType::Rectangle, false, 0, CollisionLayer::Not_Specified, i, i % 17, 2,
                                       2, 1, 1, 1, 1, 0));
    }
    const std::uint64_t bytesBefore = CurrentNetStatus().snapshotBytesSent;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = frame % 10; i < n; i += 10) objects[i]->Position.x += 0.25;
        NetBeforeFrame();
        NetAfterFrame();
        state.PauseTiming();
        for (BenchReceiver& r : receivers) Answer(r);
        state.ResumeTiming();
    }
    state.counters["receivers"] = CurrentNetStatus().receivers;
    state.counters["bytes_per_receiver_frame"] = benchmark::Counter(
        static_cast<double>(CurrentNetStatus().snapshotBytesSent - bytesBefore) / 3.0,
        benchmark::Counter::kAvgIterations);
    for (BenchReceiver& r : receivers) CloseTransport(r.transport);
    StopNetworkPlay();
    ReleaseAllObjects();
    ResizeObjectTable(0);
}
BENCHMARK(BM_HostNetworkStepThreeReceivers)->Arg(200)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
