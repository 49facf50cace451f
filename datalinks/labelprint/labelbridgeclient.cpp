/*
 * Drives the label bridge library as a single shared client. start() runs three checks in order:
 * the runtime is present, the library loads from bridgePath() and its functions resolve, and the
 * engine starts. Each failing stage returns its own StartResult. Every other method first tests
 * its function pointer and returns empty or false while that pointer is null. Texts go out as
 * zero-terminated UTF-16 and come back from fixed buffers. dataSourceNames() fills the
 * name-to-index map that dataSourceValue() and setDataSourceValue() look names up in, so it has to
 * follow openTemplate(). stop() ends the engine, clears the pointers and unloads the library.
 */
#include "datalinks/labelprint/labelbridgeclient.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <vector>

namespace {

// Every buffer handed to the bridge holds 255 UTF-16 units and starts zero-filled.
constexpr int bridgeBufferChars = 255;

// A function-local static is built on first use, so it exists before any caller touches it. An
// empty value means the default path is used.
QString& bridgePathOverride() {
    static QString path;
    return path;
}

// The text of a buffer up to its first zero.
QString fromBridgeBuffer(const std::vector<char16_t>& buf) {
    // Counts up to the first zero, or up to the end of the buffer when there is none, so reading
    // never goes past the buffer. For example, "Zebra" followed by zeros gives n = 5.
    int n = 0;
    while (n < int(buf.size()) && buf[size_t(n)] != u'\0')
        ++n;
    return QString::fromUtf16(buf.data(), n);
}

} // namespace

// Unset in the program, so start() searches PATH for the glabels batch program instead.
std::function<bool()> LabelBridgeClient::runtimeCheck;

// A single instance, created on first call; its destructor calls stop() when the program ends.
LabelBridgeClient& LabelBridgeClient::instance() {
    static LabelBridgeClient client;
    return client;
}

LabelBridgeClient::~LabelBridgeClient() {
    stop();
}

QString LabelBridgeClient::bridgePath() {
    if (!bridgePathOverride().isEmpty())
        return bridgePathOverride();
    // The bridge comes from the program's own folder unless a test override is set.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vqxBartender.so"));
}

void LabelBridgeClient::setBridgePathForTest(const QString& path) {
    bridgePathOverride() = path;
}

int LabelBridgeClient::start() {
    // The engine's runtime: on Linux the glabels batch program the bridge runs.
    const bool runtime = runtimeCheck ? runtimeCheck()
                                      : !QStandardPaths::findExecutable(QStringLiteral("glabels-3-batch")).isEmpty();
    if (!runtime)
        return RuntimeMissing;
    // Distinct codes, one per stage: 1 when the runtime is absent, 2 when the library cannot be
    // loaded, 3 when the engine does not start.
    if (!loadBridge())
        return BridgeNotLoadable;
    return startEngine() ? Ready : EngineStartFailed;
}

bool LabelBridgeClient::loadBridge() {
    if (m_library.isLoaded())
        return true;
    // An absolute path: the bridge is taken from the program's folder only.
    m_library.setFileName(bridgePath());
    if (!m_library.load())
        return false;
    // resolve() gives null for a missing symbol. The load still counts as a success, and only the
    // methods that use that function then return empty or false.
    m_start = reinterpret_cast<VoidFn>(m_library.resolve("vbt_start"));
    m_stop = reinterpret_cast<VoidFn>(m_library.resolve("vbt_stop"));
    m_openFile = reinterpret_cast<StrFn>(m_library.resolve("vbt_openFile"));
    m_getFile = reinterpret_cast<BufFn>(m_library.resolve("vbt_getFile"));
    m_print = reinterpret_cast<PrintFn>(m_library.resolve("vbt_print"));
    m_preview = reinterpret_cast<PreviewFn>(m_library.resolve("vbt_preview"));
    m_printerCount = reinterpret_cast<VoidFn>(m_library.resolve("vbt_printerCount"));
    m_getPrinter = reinterpret_cast<IndexBufFn>(m_library.resolve("vbt_getPrinter"));
    m_getValue = reinterpret_cast<GetFn>(m_library.resolve("vbt_getValue"));
    m_setValue = reinterpret_cast<SetFn>(m_library.resolve("vbt_setValue"));
    m_dataCount = reinterpret_cast<VoidFn>(m_library.resolve("vbt_dataCount"));
    return true;
}

bool LabelBridgeClient::startEngine() {
    if (!m_start)
        return false;
    // Any C++ exception thrown through the bridge call is turned into a failed start. The engine
    // reports success with 0.
    try {
        return m_start() == 0;
    } catch (...) {
        return false;
    }
}

QStringList LabelBridgeClient::printerNames() {
    QStringList out;
    if (!m_printerCount || !m_getPrinter)
        return out;
    std::vector<char16_t> buf(bridgeBufferChars, u'\0');
    const int n = m_printerCount();
    for (int i = 0; i < n; ++i) {
        // Emptying the buffer first means a call that succeeds without writing anything adds an
        // empty name, not the name left from the previous index. Failed indexes are skipped, so
        // list positions can differ from bridge indexes.
        buf[0] = u'\0';
        if (m_getPrinter(i, buf.data()) == 0)
            out << fromBridgeBuffer(buf);
    }
    return out;
}

bool LabelBridgeClient::openTemplate(const QString& path) {
    // QString::utf16() is zero-terminated, which gives the bridge a complete string.
    return m_openFile && m_openFile(reinterpret_cast<const char16_t*>(path.utf16())) == 0;
}

QStringList LabelBridgeClient::dataSourceNames() {
    // The map is cleared first, so a label that fails here leaves no names from the previous label
    // behind.
    dataSourceIndex.clear();
    QStringList out;
    if (!m_dataCount || !m_getValue)
        return out;
    std::vector<char16_t> name(bridgeBufferChars, u'\0');
    const int n = m_dataCount();
    for (int i = 0; i < n; ++i) {
        name[0] = u'\0';
        // A null value buffer asks only for the name. If two sources share a name, both appear in
        // the list but the map keeps the later index.
        if (m_getValue(i, nullptr, name.data()) != 0)
            continue;
        const QString text = fromBridgeBuffer(name);
        out << text;
        dataSourceIndex[text] = i;
    }
    return out;
}

// A name unknown to the map gives an empty string, which looks the same as an empty value.
QString LabelBridgeClient::dataSourceValue(const QString& name) {
    const auto it = dataSourceIndex.constFind(name);
    if (it == dataSourceIndex.constEnd() || !m_getValue)
        return QString();
    std::vector<char16_t> value(bridgeBufferChars, u'\0');
    // A null name buffer asks only for the value at that index.
    return m_getValue(it.value(), value.data(), nullptr) == 0 ? fromBridgeBuffer(value) : QString();
}

bool LabelBridgeClient::setDataSourceValue(const QString& name, const QString& value) {
    const auto it = dataSourceIndex.constFind(name);
    if (it == dataSourceIndex.constEnd() || !m_setValue)
        return false;
    return m_setValue(it.value(), reinterpret_cast<const char16_t*>(value.utf16())) == 0;
}

QString LabelBridgeClient::previewImage(const QSize& size) {
    if (!m_preview)
        return QString();
    // The preview always goes to the same file in the temporary folder and replaces the previous
    // one. The path is returned only when the bridge reports success.
    const QString path =
        QDir::toNativeSeparators(QDir::tempPath() + QDir::separator() + QStringLiteral("btw_preview.jpg"));
    return m_preview(reinterpret_cast<const char16_t*>(path.utf16()), size.width(), size.height()) == 0 ? path
                                                                                                        : QString();
}

bool LabelBridgeClient::print(const QString& printer, int number, int copies) {
    return m_print && m_print(reinterpret_cast<const char16_t*>(printer.utf16()), number, copies) == 0;
}

QString LabelBridgeClient::currentTemplate() {
    if (!m_getFile)
        return QString();
    std::vector<char16_t> buf(bridgeBufferChars, u'\0');
    return m_getFile(buf.data()) == 0 ? fromBridgeBuffer(buf) : QString();
}

// Can be called without a prior start. It returns false when no library is loaded. dataSourceIndex
// is kept as it is.
bool LabelBridgeClient::stop() {
    if (m_stop)
        m_stop();
    // The four VoidFn pointers share a type, so one chained assignment clears them all.
    m_start = m_stop = m_printerCount = m_dataCount = nullptr;
    m_openFile = nullptr;
    m_getFile = nullptr;
    m_print = nullptr;
    m_preview = nullptr;
    m_getPrinter = nullptr;
    m_setValue = nullptr;
    m_getValue = nullptr;
    return m_library.isLoaded() ? m_library.unload() : false;
}
