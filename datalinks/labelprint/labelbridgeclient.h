#pragma once
// The program's one client of the label bridge: loads vqxBartender from the program's own
// folder (never through a search path), resolves its eleven functions and converts texts
// between QString and the bridge's UTF-16 buffers.

#include <QLibrary>
#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class LabelBridgeClient {
public:
    enum StartResult { Ready = 0, RuntimeMissing = 1, BridgeNotLoadable = 2, EngineStartFailed = 3 };

    static LabelBridgeClient& instance();
    ~LabelBridgeClient();

    int start();
    QStringList printerNames();
    bool openTemplate(const QString& path);
    QStringList dataSourceNames();
    QString dataSourceValue(const QString& name);
    bool setDataSourceValue(const QString& name, const QString& value);
    QString previewImage(const QSize& size);
    bool print(const QString& printer, int number, int copies);
    QString currentTemplate();
    bool stop();

    // The bridge's file: "vqxBartender.so" in the program's folder.
    static QString bridgePath();
    // Tests point the client at a built bridge and a runtime check of their own.
    static void setBridgePathForTest(const QString& path);
    static std::function<bool()> runtimeCheck;

private:
    LabelBridgeClient() = default;
    bool loadBridge();
    bool startEngine();

    using VoidFn = int (*)();
    using StrFn = int (*)(const char16_t*);
    using BufFn = int (*)(char16_t*);
    using PrintFn = int (*)(const char16_t*, int, int);
    using PreviewFn = int (*)(const char16_t*, int, int);
    using IndexBufFn = int (*)(int, char16_t*);
    using SetFn = int (*)(int, const char16_t*);
    using GetFn = int (*)(int, char16_t*, char16_t*);

    VoidFn m_start = nullptr;
    VoidFn m_stop = nullptr;
    StrFn m_openFile = nullptr;
    BufFn m_getFile = nullptr;
    PrintFn m_print = nullptr;
    PreviewFn m_preview = nullptr;
    VoidFn m_printerCount = nullptr;
    IndexBufFn m_getPrinter = nullptr;
    VoidFn m_dataCount = nullptr;
    SetFn m_setValue = nullptr;
    GetFn m_getValue = nullptr;
    QMap<QString, int> dataSourceIndex;
    QLibrary m_library;
};
