/*
 * Shared plumbing for remote commands: it stores the request, picks the reply settings of the side
 * the command came in on, writes replies back to that channel, and converts text between the
 * side's encoding and UTF-8. Replies are bracketed comma lists built by formatReply. The side's
 * settings can replace the standard error and end-mark forms with the user's own texts.
 */
#include "comm/cmd_commandbase.h"

#include <QTextCodec>

#include "comm/vx_device.h"

void CommandBase::setRequest(const QByteArray& params, VX_Device* channel, QIODevice* client) {
    cmdParams = params;
    sourceChannel = channel;
    sourceClient = client;
}

CommServerSettings CommandBase::sideSettings() const {
    VX_Device* d = sourceChannel.data();
    // Device type 0 selects the serial settings. Any other type, or a channel that has already
    // been deleted (the QPointer then gives null), uses the network settings.
    return d && d->deviceType() == 0 ? serialServerSettings() : netServerSettings();
}

bool CommandBase::writeBack(const QByteArray& bytes) {
    VX_Device* d = sourceChannel.data();
    if (!d)
        return false;
    // A TCP server can have several peers, so the reply goes to the recorded client socket.
    // Without a client it falls back to the device's own write.
    if (auto* server = qobject_cast<VX_TCPServer*>(d)) {
        if (sourceClient)
            return server->writeTo(sourceClient.data(), bytes);
    }
    return d->write(bytes);
}

QByteArray CommandBase::formatReply(const QList<QByteArray>& items) {
    if (items.isEmpty())
        return QByteArray();
    QByteArray out("[");
    for (int i = 0; i < items.size(); ++i) {
        if (i)
            out += ',';
        out += items.at(i);
    }
    return out + ']';
}

bool CommandBase::sendReply() {
    QList<QByteArray> items{cmdCode};
    if (!cmdParams.isEmpty())
        items << cmdParams;
    return writeBack(formatReply(items));
}

bool CommandBase::sendError(int code) {
    const CommServerSettings s = sideSettings();
    // errAction 2 replaces the standard "[ERR,code]" form with the user's error text, encoded for
    // the side.
    if (s.errAction == 2)
        return writeBack(encodeText(s.userErr));
    return writeBack(QByteArray("[ERR,") + QByteArray::number(code) + ']');
}

bool CommandBase::sendMarkEnd() {
    const CommServerSettings s = sideSettings();
    if (s.signAction == 2)
        return writeBack(encodeText(s.userSign));
    return writeBack(QByteArrayLiteral("[MRKE]"));
}

QByteArray CommandBase::decodeParams(const QByteArray& bytes) const {
    if (!sourceChannel)
        return bytes;
    QTextCodec* codec = QTextCodec::codecForName(sideSettings().encode.toLatin1());
    if (!codec)
        return bytes;
    return codec->toUnicode(bytes).toUtf8();
}

QByteArray CommandBase::encodeText(const QString& text) const {
    if (!sourceChannel)
        return text.toLocal8Bit();
    QTextCodec* codec = QTextCodec::codecForName(sideSettings().encode.toLatin1());
    return codec ? codec->fromUnicode(text) : text.toUtf8();
}
