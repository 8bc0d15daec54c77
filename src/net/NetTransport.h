#pragma once
// The connection layer of network play, on ENet: a host end that accepts up
// to three receivers on a UDP port, or a receiver end connected to one host;
// two channels per connection (0 reliable and ordered, 1 unreliable and
// sequenced, fragmented unreliably when large), connections that time out
// within a few seconds without traffic, and compressed datagrams. ENet
// checks its own protocol headers, so datagrams that are not ENet traffic
// never reach the game. Uses: base; ENet.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct _ENetHost;
struct _ENetPeer;

constexpr int NetMaxReceivers = 3;
constexpr int NetReliableChannel = 0;
constexpr int NetUnreliableChannel = 1;
// A connection that answers nothing for this long is cut (milliseconds).
constexpr std::uint32_t NetTimeoutMinimumMs = 1500;
constexpr std::uint32_t NetTimeoutMaximumMs = 3000;
constexpr std::uint32_t NetPingIntervalMs = 250;

struct NetTransport {
    _ENetHost* host = nullptr;
    std::vector<_ENetPeer*> peers;  // by peer number; null when that connection is gone
    std::uint64_t bytesSent = 0;    // payload bytes handed to ENet, for the statistics
};

enum class NetTransportEventKind { None, Connected, Received, Disconnected };

struct NetTransportEvent {
    NetTransportEventKind kind = NetTransportEventKind::None;
    int peer = -1;
    int channel = 0;
    std::vector<std::uint8_t> bytes;
};

// Both start ENet on first use. False (with an error line) when the port or
// the address cannot be used.
bool OpenHostTransport(NetTransport& transport, std::uint16_t port);
bool OpenReceiverTransport(NetTransport& transport, const std::string& address, std::uint16_t port);
// Sends what is queued and ends every connection at once (no waiting).
void CloseTransport(NetTransport& transport);
bool TransportOpen(const NetTransport& transport);

// The next event without waiting; kind None when there is none. Received
// datagrams larger than the limit are dropped by ENet.
NetTransportEvent PollTransport(NetTransport& transport);
void SendReliable(NetTransport& transport, int peer, const std::vector<std::uint8_t>& bytes);
void SendUnreliable(NetTransport& transport, int peer, const std::vector<std::uint8_t>& bytes);
void FlushTransport(NetTransport& transport);
// Queues a polite end of one connection (its Disconnected event follows).
void DisconnectPeer(NetTransport& transport, int peer);

std::uint32_t PeerRoundTripMs(const NetTransport& transport, int peer);
// The port the host end listens on (the one asked for).
std::uint16_t TransportPort(const NetTransport& transport);
// The machine's first IPv4 address that is not the loopback's, as text
// ("127.0.0.1" when there is none), for the host screen.
std::string LocalAddressText();
