#pragma once
// Remote commands on the machine's digital IO, the pens' marking parameters and the marking
// field offset. The board or motion controller and the drawing are reached through the host
// the shell installs.

#include <QByteArray>
#include <QList>
#include <QString>

#include "comm/cmd_commandbase.h"

class RemoteIoHost {
public:
    virtual ~RemoteIoHost() = default;
    // Eight usable bits instead of four.
    virtual bool wideIo() const = 0;
    // False when the device did not answer.
    virtual bool readInputBit(int bit, quint16& level) = 0;
    virtual bool readOutputBit(int bit, quint16& level) = 0;
    virtual bool setOutputBit(int bit, bool level) = 0;
    // The level for time (in the device's unit), then back.
    virtual bool setOutputBitFor(int bit, bool level, quint16 time) = 0;
    virtual bool hasActiveDrawing() const = 0;
    // One stored field of a pen's marking parameters of the active drawing, as text.
    virtual QString penParam(int pen, const QString& key) const = 0;
    // Sets the field in the drawing's pens and shows them in the pen panel.
    virtual void setPenParam(int pen, const QString& key, const QString& value) = 0;
    virtual void setMarkOffset(double x, double y, double angle) = 0;

    static void install(RemoteIoHost* host);
    static RemoteIoHost* host();
};

// Whether remote peers may change settings ("allowsettings" of group "remote", "1"); off
// unless set, so that a peer cannot retune the laser without the operator's consent.
bool remoteSettingsChangesAllowed();
// The stored key of a parameter type 1..13, empty for any other type.
QString penParamKey(int type);

// Reads input (RDIP) or output (RDOP) bits: "A" for all, or one bit "0".."7".
class CommandRDIP : public CommandBase {
public:
    int parse() override;
    int execute() override;
    bool sendReply() override;
    QByteArray selector;
    QList<QByteArray> values;

protected:
    virtual bool readBit(RemoteIoHost* h, int bit, quint16& level) { return h->readInputBit(bit, level); }
};

class CommandRDOP : public CommandRDIP {
protected:
    bool readBit(RemoteIoHost* h, int bit, quint16& level) override { return h->readOutputBit(bit, level); }
};

class CommandSDOP : public CommandBase {
public:
    int parse() override;
    int execute() override;
    bool valid = false;
    int bit = -1;
    bool level = false;
    qint64 time = 0;
};

class CommandRPAN : public CommandBase {
public:
    int parse() override;
    int execute() override;
    bool sendReply() override;
    int pen = -1;
    int type = -1;
    double value = 0;
    bool valid = false;
};

class CommandSPAN : public CommandBase {
public:
    int parse() override;
    int execute() override;
    int pen = -1;
    int type = -1;
    double value = -1;
    bool valid = false;
};

class CommandSMAR : public CommandBase {
public:
    int parse() override;
    int execute() override;
    double x = 0;
    double y = 0;
    double angle = 0;
    bool valid = false;
};
