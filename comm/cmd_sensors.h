#pragma once
// Focus-height sensor frames: the one decoder of the four sensor families, used by the parser
// thread in its sensor modes and by the autofocus channel, and the commands registered under
// the families' codes.

#include <QByteArray>
#include <functional>

#include "comm/cmd_commandbase.h"

// Sensor family by worker mode: 0 L200, 1 CD22, 2 HG12, 3 HG14.
namespace focusSensor {
// Frame length in bytes; 0 for an unknown family.
int frameLength(int family);
// Whether frames of the family are found again by their 01 04 02 header.
bool resynchronises(int family);
const char* code(int family);
// Height of one frame (no longer than frameLength, and holding every byte read); false when
// it fails its checks.
bool decode(int family, const QByteArray& frame, double* height);
// The height of the first whole frame of the family in bytes (after any bytes that precede
// it); false when there is none.
bool firstFrame(int family, const QByteArray& bytes, double* height);
// Where decoded heights go on the GUI thread (autofocus); none by default.
void setHeightSink(std::function<void(double)> sink);
void deliverHeight(double height);
} // namespace focusSensor

// Decodes one frame as its parameters; sends no reply. Sensors answer only on the serial line,
// so a frame that came over the network is refused.
class CommandSensorFrame : public CommandBase {
public:
    explicit CommandSensorFrame(int family) : family(family) {}
    int parse() override;
    int execute() override;
    bool sendReply() override { return true; }
    double height = -1.0;
    const int family;
};

class CommandL200 : public CommandSensorFrame {
public:
    CommandL200() : CommandSensorFrame(0) {}
};
class CommandCD22 : public CommandSensorFrame {
public:
    CommandCD22() : CommandSensorFrame(1) {}
};
class CommandHG12 : public CommandSensorFrame {
public:
    CommandHG12() : CommandSensorFrame(2) {}
};
class CommandHG14 : public CommandSensorFrame {
public:
    CommandHG14() : CommandSensorFrame(3) {}
};
