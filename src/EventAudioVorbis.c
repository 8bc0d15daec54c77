/* The Ogg Vorbis decoder used by the event audio layer: stb_vorbis's
   implementation, compiled once here. Everything else includes the header
   with STB_VORBIS_HEADER_ONLY. */
#include "stb_vorbis.h"
