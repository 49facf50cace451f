// Frame headers (raw Ethernet or UDP over the same adapter) and the layout of the station segments in the
// frames. Pure functions over the library's tables: nothing here sends or waits.
#pragma once

#include "ax_core.h"

namespace axnet {

// Header of either transport followed by the frame's payload words (little-endian), as one packet.
// Returns the packet's length in bytes.
int composeFrame(uint8_t* out, const FrameInfo& f);
uint16_t ipv4HeaderChecksum(const uint8_t* header20);
uint16_t udpChecksum(const uint8_t* ipHeader, const uint8_t* udp, int udpLength);

// The segment length word a station of the type would get (without the padding of the short types).
uint16_t plainSegmentLength(uint16_t type, uint16_t number, bool& captureChance);

// The handshake payload: one frame, every station as type 0. Fills the station table (numbers, types 0,
// segment offsets) and frame 0. ERR_Beyond_Station_Number for a number of 64 or more.
int16_t layoutHandshake(uint16_t count, const uint16_t* numbers, uint16_t headerLength);
// The real layout: segments by type, frames split at 364 words (or one station a frame in switch-state
// mode), axis and coordinate bases. ERR_Beyond_Station_Number, ERR_Axis_Number.
int16_t layoutStations(uint16_t count, const uint16_t* numbers, const int16_t* types, uint16_t headerLength,
                       bool captureRequested);

} // namespace axnet
