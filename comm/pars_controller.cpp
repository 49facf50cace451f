#include "comm/pars_controller.h"

#include "comm/vx_device.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"

ParsController* ParsController::instance() {
    static ParsController* controller = new ParsController();
    return controller;
}

void ParsController::beginAsync(VX_Device* channel, const QString& command) {
    pendingChannel = channel;
    pendingCommand = command;
}

int ParsController::checkChannel(VX_Device* channel) {
    if (!channel)
        return 16;
    bool commandMode = false;
    if (qobject_cast<VX_SerialPort*>(channel)) {
        const int mode = serialMode();
        if (mode == 2)
            return 0;
        commandMode = mode == 1;
    } else if (qobject_cast<VX_TCPServer*>(channel)) {
        commandMode = netMode() == 1;
    }
    if (!commandMode)
        return 16;
    const QString enable = DV_System::instance()->getLaserParam("serialnetport", "commandparseenable");
    return enable.trimmed().toInt() == 1 ? 0 : 15;
}

void ParsController::onDataReceived(QByteArray data) {
    VX_Device* channel = qobject_cast<VX_Device*>(sender());
    if (channel) {
        if (data.isEmpty())
            return;
        const int refusal = checkChannel(channel);
        if (refusal != 0) {
            channel->write(QString("[ERR,%1]").arg(refusal).toUtf8());
            return;
        }
    }
    buffer.append(data);
    for (;;) {
        int end = -1;
        for (int i = 0; i < buffer.size(); ++i) {
            if (buffer.at(i) == '\n' || buffer.at(i) == ']') {
                end = i;
                break;
            }
        }
        if (end < 0)
            break;
        const QString frame = QString::fromUtf8(buffer.left(end + 1)).trimmed();
        buffer.remove(0, end + 1);
        if (frame.isEmpty())
            continue;
        ++frameCount;
        emit commandReceived(frame, channel);
    }
    if (buffer.size() > maxFrameLength) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "ParsController::onDataReceived: frame too long, dropped");
        buffer.clear();
    }
}

void ParsController::onAsyncFinished(bool ok) {
    if (pendingCommand.isEmpty())
        return;
    const QString answer = pendingCommand + "," + QString::number(ok ? 0 : asyncAbortedCode) + "\r\n";
    if (pendingChannel && pendingChannel->isOpen())
        pendingChannel->write(answer.toUtf8());
    pendingCommand.clear();
    pendingChannel = nullptr;
}
