#pragma once
// A remote command: the four-letter code, the parameter bytes and where they came from, the
// operations the controller calls (parse on its parser thread, execute and the replies on the
// GUI thread) and the reply forms of the side (serial or network) the command came on.

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QPointer>
#include <QString>

#include "comm/mst_settingsio.h"
#include "comm/vx_device.h"


class CommandBase {
public:
    CommandBase() = default;
    virtual ~CommandBase() = default;
    CommandBase(const CommandBase&) = delete;
    CommandBase& operator=(const CommandBase&) = delete;

    // Codes this layer answers with itself.
    static constexpr int paramsRejected = 11;
    static constexpr int asyncAbandoned = 12;
    static constexpr int parseSwitchedOff = 15;
    static constexpr int channelRefused = 16;

    virtual bool isAsync() const { return false; }
    // On the parser thread: 0 accepted, below 0 rejected, above 0 payload bytes still missing.
    virtual int parse() { return 0; }
    // On the GUI thread: 0 success, else an error code.
    virtual int execute() { return 0; }
    // "[" + code + "]" or "[" + code + "," + parameters as received + "]".
    virtual bool sendReply();
    // "[MRKE]" or the side's own sign.
    virtual bool sendMarkEnd();

    QByteArray code() const { return cmdCode; }
    QByteArray params() const { return cmdParams; }
    VX_Device* source() const { return sourceChannel.data(); }
    QIODevice* client() const { return sourceClient.data(); }
    bool isAccepted() const { return accepted; }

    int executeIfEnabled() { return accepted ? execute() : paramsRejected; }
    bool sendError(int code);
    bool sendReplyOrError(int code) { return code != 0 ? sendError(code) : sendReply(); }
    bool sendMarkEndOrError(int code) { return code != 0 ? sendError(code) : sendMarkEnd(); }

    // Bytes in the side's encoding as UTF-8 (unchanged without a channel or with an unknown
    // encoding), and a reply text in the side's encoding.
    QByteArray decodeParams(const QByteArray& bytes) const;
    QByteArray encodeText(const QString& text) const;
    // "[" + items joined by "," + "]"; empty for no items.
    static QByteArray formatReply(const QList<QByteArray>& items);

    // What the parser hands over before each parse. The client is the server socket the bytes
    // came from, so the reply goes back to that peer even when another one wrote since.
    void setCode(const QByteArray& code) { cmdCode = code; }
    void setRequest(const QByteArray& params, VX_Device* channel, QIODevice* client);
    void setAccepted(bool on) { accepted = on; }

protected:
    // Writes through the channel (and client) the command came on; false without one.
    bool writeBack(const QByteArray& bytes);
    // The reply settings of the side the command came on.
    CommServerSettings sideSettings() const;

private:
    QByteArray cmdParams;
    QByteArray cmdCode;
    bool accepted = true;
    QPointer<VX_Device> sourceChannel;
    QPointer<QIODevice> sourceClient;
};

// Answers its parameters back; lets a peer check the link.
class CommandTEST : public CommandBase {};
