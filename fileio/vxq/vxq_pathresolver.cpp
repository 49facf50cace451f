#include "fileio/vxq/vxq_pathresolver.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// "C:/x", "C:\x": absolute on the system that wrote the file.
bool isDriveAbsolute(const QString& p) {
    return p.size() >= 3 && p.at(0).isLetter() && p.at(1) == QLatin1Char(':') &&
           (p.at(2) == QLatin1Char('/') || p.at(2) == QLatin1Char('\\'));
}

QString withSlashes(QString p) {
    return p.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// Last part of a path written on either system.
QString fileNameOf(const QString& p) {
    const QString s = withSlashes(p);
    const int slash = s.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? s : s.mid(slash + 1);
}

} // namespace

bool vxqPathResolver::isDevicePath(const QString& path) {
    const QString p = withSlashes(path.trimmed());
    if (p.startsWith(QLatin1String("//./")) || p.startsWith(QLatin1String("//?/")))
        return true;
    if (p == QLatin1String("/dev") || p.startsWith(QLatin1String("/dev/")) ||
        p.startsWith(QLatin1String("/proc/")) || p.startsWith(QLatin1String("/sys/")))
        return true;
    // Reserved Windows device names, also with an extension or a trailing colon ("COM3", "nul.txt").
    static const QRegularExpression reserved(
        QStringLiteral("^(con|prn|aux|nul|com[0-9]|lpt[0-9])(\\..*)?:?$"),
        QRegularExpression::CaseInsensitiveOption);
    return reserved.match(fileNameOf(p)).hasMatch();
}

bool vxqPathResolver::isNetworkPath(const QString& path) {
    if (isDevicePath(path))
        return false; // "COM1:" and the device namespace are devices, not machines
    const QString p = withSlashes(path.trimmed());
    if (p.startsWith(QLatin1String("//")))
        return true;
    static const QRegularExpression scheme(QStringLiteral("^([a-zA-Z][a-zA-Z0-9+.-]*):"));
    const QRegularExpressionMatch m = scheme.match(p);
    if (m.hasMatch() && m.captured(1).size() > 1) { // one letter is a drive
        const QString s = m.captured(1).toLower();
        if (s != QLatin1String("file"))
            return true;
        // file://host/... reaches a machine; file:///... and file:/... stay local.
        const QString rest = p.mid(5);
        return rest.startsWith(QLatin1String("//")) && !rest.startsWith(QLatin1String("///")) &&
               !rest.startsWith(QLatin1String("//localhost/"));
    }
    return false;
}

vxqPathResolver::Outcome vxqPathResolver::resolve(const QString& stored) {
    m_path.clear();
    const QString raw = stored.trimmed();
    if (raw.isEmpty())
        return Empty;
    const bool device = isDevicePath(raw);
    const bool network = !device && isNetworkPath(raw);
    if (device || network) {
        if (!m_confirm || !m_confirm(stored))
            return device ? RefusedDevice : RefusedNetwork;
        m_path = raw;
        return Resolved;
    }

    QString p = withSlashes(raw);
    if (p.startsWith(QLatin1String("file:")))
        p = p.mid(5).replace(QRegularExpression(QStringLiteral("^/+")), QStringLiteral("/"));

    QStringList candidates;
    if (isDriveAbsolute(p)) {
        // Written on another system: only the file's own name can be found here.
        const QString name = fileNameOf(p);
        if (!m_drawingFolder.isEmpty())
            candidates << QDir(m_drawingFolder).filePath(name);
        if (!m_configuredFolder.isEmpty())
            candidates << QDir(m_configuredFolder).filePath(name);
    } else if (QDir::isAbsolutePath(p)) {
        candidates << QDir::cleanPath(p);
        const QString name = fileNameOf(p);
        if (!m_drawingFolder.isEmpty())
            candidates << QDir(m_drawingFolder).filePath(name);
        if (!m_configuredFolder.isEmpty())
            candidates << QDir(m_configuredFolder).filePath(name);
    } else {
        if (!m_drawingFolder.isEmpty())
            candidates << QDir::cleanPath(QDir(m_drawingFolder).filePath(p));
        if (!m_configuredFolder.isEmpty())
            candidates << QDir::cleanPath(QDir(m_configuredFolder).filePath(p));
        if (candidates.isEmpty())
            candidates << QDir::cleanPath(p);
    }
    if (candidates.isEmpty())
        candidates << p;

    for (const QString& c : candidates) {
        // A candidate that leads to a device (a link into /dev, for instance) is refused as well.
        const QFileInfo fi(c);
        if (!fi.exists())
            continue;
        const QString target = fi.canonicalFilePath();
        if (isDevicePath(target) && (!m_confirm || !m_confirm(stored)))
            return RefusedDevice;
        m_path = c;
        return Resolved;
    }
    m_path = candidates.front();
    return Resolved;
}
