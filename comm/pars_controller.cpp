#include "comm/pars_controller.h"

#include "comm/vx_device.h"
#include "engine/base/dv_debug.h"

ParsController* ParsController::instance() {
    static ParsController* controller = new ParsController();
    return controller;
}

void ParsController::beginAsync(VX_Device* channel, const QString& command) {
    pendingChannel = channel;
    pendingCommand = command;
}

void ParsController::onDataReceived(QByteArray data) {
    VX_Device* channel = qobject_cast<VX_Device*>(sender());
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
