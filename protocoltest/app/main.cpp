// VXQProtocolTest: exercises VX-CAD's remote command protocol by hand.

#include <QApplication>

#include "comm/vx_device.h"
#include "protocoltest/pt_dialog.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The channels are VX-CAD's own; beside the program they must not write its debug log.
    VX_Device::setDebugLog(false);
    Dialog w;
    w.show();
    return app.exec();
}
