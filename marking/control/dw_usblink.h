#pragma once
// The two ends of the USB file link. The host finds the device's port by the device's USB serial
// number, keeps the link open and sends marking files; the device opens its gadget port, stores
// each received file and marks it as if the operator had opened it and pressed mark.

#include <QObject>
#include <QString>

#include <functional>

class QTimer;
class SerialComm;

// The USB serial number the device's gadget port reports.
inline const char* const UsbDeviceSerialNumber = "3571102460";

class DW_UsbLink : public QObject {
    Q_OBJECT
public:
    // The program's link; tests make their own ends.
    static DW_UsbLink& instance();
    DW_UsbLink() = default;
    ~DW_UsbLink() override;

    // ---- host
    void startUsbWatch();
    void scanUsbPort();
    bool sendMarkFileByUSB(const QString& path);
    // The port of the device; empty when none is attached. Tests replace the search.
    using PortFinder = std::function<QString()>;
    void setPortFinder(PortFinder finder) { m_finder = std::move(finder); }
    static QString findDevicePort();

    // ---- device
    bool openUsbDevice(const QString& portName = QStringLiteral("/dev/ttyGS0"));
    // Where the device keeps received files.
    QString receiveFolder = QStringLiteral("/home/cad");

    QString usbPortName;
    SerialComm* serialComm = nullptr;
    QTimer* watchTimer = nullptr;

    // Drops the link (tests; a process keeps its link to the end).
    void resetLink();

public slots:
    void onUsbFileMark(QString file);

private:
    PortFinder m_finder;
};
