#pragma once
// A UDP port of the loopback that is free now (bound and let go, so the
// code under test can bind it next), for network tests and benchmarks.

#include <cstdint>

std::uint16_t FreeLoopbackUdpPort();
