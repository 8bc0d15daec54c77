/*
 * Carries whole messages between host and receivers over ENet, with connections named by small
 * peer numbers instead of ENet pointers. Opening a host or receiver end first closes what the
 * NetTransport held, then starts ENet and sets limits and compression. After that the caller polls
 * for events and sends by peer number. Those numbers are positions in transport.peers:
 * PollTransport fills a slot on connection and nulls it on disconnection, and sending,
 * disconnecting and timing all check the slot first. An ENet host works only while it is serviced
 * or flushed, so queued sends wait for the next PollTransport or FlushTransport.
 */
#include "net/NetTransport.h"

#include <enet/enet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <arpa/inet.h>

#include <cstdlib>

#include "base/ErrorLog.h"
#include "net/NetMessages.h"

namespace {

constexpr const char* kModule = "src\\net\\NetTransport";
constexpr std::size_t kChannelCount = 2;

// The static flag is set only after success, so a failed start is tried again on the next open,
// and enet_deinitialize is registered just once.
bool StartEnet() {
    static bool started = false;
    if (started) return true;
    if (enet_initialize() != 0) {
        ReportError("Network play could not start ENet.", kModule, __LINE__);
        return false;
    }
    std::atexit(enet_deinitialize);
    started = true;
    return true;
}

// Both ends must use the same compressor, because ENet drops a compressed datagram when its host
// has none. The size limit works both ways: larger incoming messages are refused, and
// enet_peer_send fails for larger outgoing ones.
void PrepareHost(ENetHost* host) {
    enet_host_compress_with_range_coder(host);
    host->maximumPacketSize = NetMaxMessageBytes;
    host->maximumWaitingData = 4 * NetMaxMessageBytes;
}

void PreparePeer(ENetPeer* peer) {
    // The 0 keeps ENet's default retry limit; only the two time bounds are changed.
    enet_peer_timeout(peer, 0, NetTimeoutMinimumMs, NetTimeoutMaximumMs);
    enet_peer_ping_interval(peer, NetPingIntervalMs);
}

int PeerNumber(NetTransport& transport, ENetPeer* peer) {
    for (std::size_t i = 0; i < transport.peers.size(); ++i) {
        if (transport.peers[i] == peer) return static_cast<int>(i);
    }
    return -1;
}

// A peer number that is out of range or already disconnected is ignored, so callers may send to a
// receiver that has just left.
void Send(NetTransport& transport, int peer, const std::vector<std::uint8_t>& bytes, int channel,
          enet_uint32 flags) {
    if (peer < 0 || peer >= static_cast<int>(transport.peers.size()) || transport.peers[peer] == nullptr) return;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    if (packet == nullptr) return;
    if (enet_peer_send(transport.peers[peer], static_cast<enet_uint8>(channel), packet) != 0) {
        // ENet takes ownership of the packet only when the send succeeds; after a failure it must
        // be freed here.
        enet_packet_destroy(packet);
        return;
    }
    transport.bytesSent += bytes.size();
}

}  // namespace

bool OpenHostTransport(NetTransport& transport, std::uint16_t port) {
    CloseTransport(transport);
    if (!StartEnet()) return false;
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    // ENet itself turns away connections beyond NetMaxReceivers. The two zeros leave bandwidth
    // unlimited.
    transport.host = enet_host_create(&address, NetMaxReceivers, kChannelCount, 0, 0);
    if (transport.host == nullptr) {
        ReportError("Network play could not open its port.", kModule, __LINE__);
        return false;
    }
    PrepareHost(transport.host);
    return true;
}

bool OpenReceiverTransport(NetTransport& transport, const std::string& addressText, std::uint16_t port) {
    CloseTransport(transport);
    if (!StartEnet()) return false;
    ENetAddress address{};
    // Numbers first; anything else is a host name for the system's resolver.
    // This ENet (1.3) speaks IPv4 only, so an IPv6 address is refused by name.
    if (enet_address_set_host_ip(&address, addressText.c_str()) != 0) {
        if (addressText.find(':') != std::string::npos) {
            ReportError("Network play cannot use IPv6 addresses: only IPv4 addresses and host names.", kModule,
                        __LINE__);
            return false;
        }
        // The system's resolver can block the calling thread until it answers.
        if (enet_address_set_host(&address, addressText.c_str()) != 0) {
            ReportError("Network play could not find the address of that host name.", kModule, __LINE__);
            return false;
        }
    }
    address.port = port;
    transport.host = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
    if (transport.host == nullptr) {
        ReportError("Network play could not open a socket.", kModule, __LINE__);
        return false;
    }
    PrepareHost(transport.host);
    // This only starts the handshake; success shows up later as a Connected event from
    // PollTransport.
    ENetPeer* peer = enet_host_connect(transport.host, &address, kChannelCount, 0);
    if (peer == nullptr) {
        ReportError("Network play could not start a connection.", kModule, __LINE__);
        CloseTransport(transport);
        return false;
    }
    // The timeouts are set before the connection stands, so they also bound the wait for a host
    // that never answers.
    PreparePeer(peer);
    // Storing the peer now makes the host number 0, and the later Connected event finds this slot
    // instead of adding a second.
    transport.peers.push_back(peer);
    return true;
}

void CloseTransport(NetTransport& transport) {
    if (transport.host != nullptr) {
        for (ENetPeer* peer : transport.peers) {
            // This resets the peer at once, so no Disconnected event follows for connections
            // closed here.
            if (peer != nullptr) enet_peer_disconnect_now(peer, 0);
        }
        enet_host_flush(transport.host);
        enet_host_destroy(transport.host);
    }
    transport.host = nullptr;
    transport.peers.clear();
}

bool TransportOpen(const NetTransport& transport) { return transport.host != nullptr; }

// Returns at most one event per call, so a caller empties the queue by polling until the kind is
// None. The call also sends queued packets and handles acknowledgements and timeouts.
NetTransportEvent PollTransport(NetTransport& transport) {
    NetTransportEvent out;
    if (transport.host == nullptr) return out;
    ENetEvent event;
    // A negative result is a socket failure: reported by ENet as no event.
    if (enet_host_service(transport.host, &event, 0) <= 0) return out;
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            int number = PeerNumber(transport, event.peer);
            // A new connection gets a new number at the end and empty slots are not reused: if
            // receiver 0 leaves, the next to join becomes 1, so an old number cannot come to mean
            // someone else.
            if (number < 0) {
                transport.peers.push_back(event.peer);
                number = static_cast<int>(transport.peers.size()) - 1;
            }
            // ENet restores its default timeouts whenever a peer is reset, so each new connection
            // has to be set up again.
            PreparePeer(event.peer);
            out.kind = NetTransportEventKind::Connected;
            out.peer = number;
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE:
            out.kind = NetTransportEventKind::Received;
            out.peer = PeerNumber(transport, event.peer);
            out.channel = event.channelID;
            out.bytes.assign(event.packet->data, event.packet->data + event.packet->dataLength);
            // The bytes were copied out above; a received packet belongs to the caller and would
            // leak otherwise.
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            out.kind = NetTransportEventKind::Disconnected;
            out.peer = PeerNumber(transport, event.peer);
            // ENet reuses its peer objects, so a pointer left here could match a later connection
            // and give it this old number.
            if (out.peer >= 0) transport.peers[out.peer] = nullptr;
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
    }
    return out;
}

void SendReliable(NetTransport& transport, int peer, const std::vector<std::uint8_t>& bytes) {
    Send(transport, peer, bytes, NetReliableChannel, ENET_PACKET_FLAG_RELIABLE);
}

void SendUnreliable(NetTransport& transport, int peer, const std::vector<std::uint8_t>& bytes) {
    // Without this flag ENet would send a message too large for one datagram as reliable
    // fragments.
    Send(transport, peer, bytes, NetUnreliableChannel, ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT);
}

void FlushTransport(NetTransport& transport) {
    if (transport.host != nullptr) enet_host_flush(transport.host);
}

void DisconnectPeer(NetTransport& transport, int peer) {
    if (peer < 0 || peer >= static_cast<int>(transport.peers.size()) || transport.peers[peer] == nullptr) return;
    // Packets already queued go out first. The slot stays filled until PollTransport sees the
    // disconnection.
    enet_peer_disconnect_later(transport.peers[peer], 0);
}

std::uint32_t PeerRoundTripMs(const NetTransport& transport, int peer) {
    if (peer < 0 || peer >= static_cast<int>(transport.peers.size()) || transport.peers[peer] == nullptr) return 0;
    return transport.peers[peer]->roundTripTime;
}

std::uint16_t TransportPort(const NetTransport& transport) {
    return transport.host != nullptr ? transport.host->address.port : 0;
}

std::string LocalAddressText() {
    std::string found = "127.0.0.1";
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return found;
    for (ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
        if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET) continue;
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        if ((ntohl(in->sin_addr.s_addr) >> 24) == 127) continue;
        char text[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) != nullptr) {
            found = text;
            break;
        }
    }
    freeifaddrs(list);
    return found;
}
