/*
 * Runs both ends of a USB serial link through one shared object. On the host, a 1 s timer scans
 * for the device port and opens it. After the first successful open, the timer slows to 5 s and
 * only reopens a dropped port, and files are sent over the open link. On the device, openUsbDevice
 * opens the gadget port and routes each received file to onUsbFileMark, which opens it as the
 * current document and hands it to the control-card manager.
 */
#include "marking/control/dw_usblink.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSerialPortInfo>
#include <QTimer>

#include "marking/control/dw_controlcardmanager.h"
#include "marking/control/dw_markinghost.h"
#include "marking/control/serialcomm.h"

DW_UsbLink& DW_UsbLink::instance() {
    // Allocated on first call and never deleted, so the program's link lives until the process
    // ends.
    static DW_UsbLink* one = new DW_UsbLink;
    return *one;
}

DW_UsbLink::~DW_UsbLink() {
    delete serialComm;
}

QString DW_UsbLink::findDevicePort() {
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        if (info.serialNumber() == QLatin1String(UsbDeviceSerialNumber))
            return info.portName();
    return QString();
}

void DW_UsbLink::startUsbWatch() {
    if (!watchTimer) {
        watchTimer = new QTimer(this);
        connect(watchTimer, &QTimer::timeout, this, &DW_UsbLink::scanUsbPort);
    }
    watchTimer->start(1000);
}

// A test finder replaces the search by serial number. A SerialComm that fails to open is kept, so
// the next scan takes the reopen branch below instead of creating another.
void DW_UsbLink::scanUsbPort() {
    const QString name = m_finder ? m_finder() : findDevicePort();
    if (name.isEmpty()) {
        qDebug() << "未发现串口连接:";
        return;
    }
    usbPortName = name;
    if (!serialComm) {
        serialComm = new SerialComm(name);
        if (serialComm->openPort()) {
            qDebug() << "发现串口:" << name << "建立连接成功!";
            if (watchTimer)
                watchTimer->start(5000);
        } else {
            qDebug() << "打开USB设备失败!";
        }
        return;
    }
    if (!serialComm->isOpen()) {
        if (serialComm->openPort())
            DW_MarkingHost::installed()->notice(DW_MarkingHost::Icon::Warning, "warning",
                                                "client:usb reconnect success!");
        else
            qDebug() << "client:重新打开USB设备失败!";
    }
}

// Fails, with a debug message, when no port was ever found, when the link is not open, or when the
// file transfer fails.
bool DW_UsbLink::sendMarkFileByUSB(const QString& path) {
    if (usbPortName.isEmpty()) {
        qDebug() << "未检测到USB设备，请检查!";
        return false;
    }
    if (!serialComm || !serialComm->isOpen()) {
        qDebug() << "USB设备状态异常!";
        return false;
    }
    if (!serialComm->sendFile(path)) {
        qDebug() << "sendMarkFileByUSB:sendFile error!" << path;
        return false;
    }
    return true;
}

bool DW_UsbLink::openUsbDevice(const QString& portName) {
    // An existing link is reused as it is, without reopening or reconnecting.
    if (serialComm)
        return true;
    serialComm = new SerialComm(portName);
    serialComm->setReceiveFolder(receiveFolder);
    if (!serialComm->openPort()) {
        qDebug() << "打开USB设备失败!";
        DW_MarkingHost::installed()->notice(DW_MarkingHost::Icon::Warning, "warning", "打开USB设备失败!");
        return false;
    }
    connect(serialComm, &SerialComm::fileMark, this, &DW_UsbLink::onUsbFileMark);
    return true;
}

void DW_UsbLink::onUsbFileMark(QString file) {
    // Pending events, for up to 1000 ms, run before and after opening. The file is marked only
    // when it opened and a current document exists.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1000);
    DW_MarkingHost* host = DW_MarkingHost::installed();
    const bool opened = host->openDocumentFile(file);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1000);
    if (!opened)
        return;
    if (DV_EntityContainer* doc = host->currentDocument())
        DW_ControlcardManager::Instance()->slotDazivEzur(doc);
}

// The watch timer object is kept and only stopped, so startUsbWatch can restart it.
void DW_UsbLink::resetLink() {
    if (watchTimer)
        watchTimer->stop();
    delete serialComm;
    serialComm = nullptr;
    usbPortName.clear();
}
