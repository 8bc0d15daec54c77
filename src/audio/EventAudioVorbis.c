/* The Ogg Vorbis decoder used by the event audio layer: stb_vorbis's
   implementation, compiled once here. Everything else includes the header
   with STB_VORBIS_HEADER_ONLY.

   Its asserts are compiled out in every build type, as in release builds: a
   forged stream can break the invariants they state (a seek landing on a
   packet of unknown position), and the layer checks every result the
   decoder returns instead of letting a debug build abort. */
#ifndef NDEBUG
#define NDEBUG
#endif
#include "stb_vorbis.h"
