/*
 * Remote commands on whole drawings, plus the checks that keep names given by a peer inside the
 * data folder. Each command's parse decodes its parameters into a field; execute later reads that
 * field, checks it, and checks for an installed document host before calling it. FCLS and CVCP
 * override sendReply so they answer with the closed path or the picture instead of the received
 * parameters.
 */
#include "comm/cmd_document.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"

namespace {

RemoteDocumentHost* installedDocumentHost = nullptr;

// A peer's name: relative, no "..", no home shorthand.
bool plainRelativeName(const QString& name) {
    if (name.isEmpty() || QDir::isAbsolutePath(name) || name.startsWith('~') || name.contains('\\'))
        return false;
    // Splitting on '/' catches ".." only as a whole segment. A name like "a..b" is still accepted,
    // while "x/../y" is refused.
    return !name.split('/').contains("..");
}

} // namespace

void RemoteDocumentHost::install(RemoteDocumentHost* host) {
    installedDocumentHost = host;
}

RemoteDocumentHost* RemoteDocumentHost::host() {
    return installedDocumentHost;
}

QString remoteDataFolder() {
    QString folder = DV_System::instance()->getLaserParam("remote", "datafolder", "");
    if (folder.isEmpty())
        folder = DV_System::appDataLocation() + "/remote";
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

QString remoteDrawingPath(const QString& name) {
    if (!plainRelativeName(name))
        return QString();
    const QString bare = remoteDataFolder() + "/" + name;
    // A name given with its extension, such as "part.vxq", is used as is when that file exists.
    // Otherwise "part" becomes "part.vxq".
    return QFileInfo(bare).isFile() ? bare : bare + ".vxq";
}

// ---- open and save ----

int CommandFOPN::parse() {
    file = QString::fromUtf8(decodeParams(params()));
    return 0;
}

int CommandFOPN::execute() {
    if (file.isEmpty())
        return 9;
    RemoteDocumentHost* h = RemoteDocumentHost::host();
    if (h && h->isMarkRunning())
        return 4;
    const QString path = remoteDrawingPath(file);
    if (path.isEmpty()) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "remote FOPN: \"%s\" refused: not a name in the data folder",
                                    qPrintable(file));
        return 13;
    }
    if (!h || !h->openFile(path))
        return 13;
    // Pending events from opening the drawing are processed before execute returns.
    QCoreApplication::processEvents();
    return 0;
}

int CommandFSAV::parse() {
    name = QString::fromUtf8(decodeParams(params()));
    return 0;
}

int CommandFSAV::execute() {
    RemoteDocumentHost* h = RemoteDocumentHost::host();
    if (name.isEmpty()) {
        if (h)
            h->saveActive();
        return 0;
    }
    if (!plainRelativeName(name) || !h)
        return 1;
    return h->saveActiveAs(remoteDataFolder() + "/" + name + ".vxq") ? 0 : 1;
}

// ---- close ----

int CommandFCLS::parse() {
    name.clear();
    if (!params().isEmpty())
        name = decodeParams(params()) + ".vxq";
    return 0;
}

int CommandFCLS::execute() {
    const QString wanted = QString::fromUtf8(name);
    RemoteDocumentHost* h = RemoteDocumentHost::host();
    if (!h || !plainRelativeName(wanted))
        return 8;
    const QString path = remoteDataFolder() + "/" + wanted;
    if (!h->closeFile(path))
        return 8;
    // On success, name is replaced by the full path that was closed, in the side's encoding, and
    // sendReply returns it to the peer.
    name = encodeText(path);
    return 0;
}

bool CommandFCLS::sendReply() {
    QList<QByteArray> items{code()};
    if (!name.isEmpty())
        items << name;
    return writeBack(formatReply(items));
}

// ---- picture ----

int CommandCVCP::parse() {
    valid = false;
    picture.clear();
    pixels = -1;
    const QList<QByteArray> parts = params().split(',');
    if (parts.size() == 2) {
        bool ok = false;
        side = parts.at(0).toDouble(&ok);
        // The side length must be a finite number before the pixel count is read at all. An
        // infinite or NaN side leaves valid false.
        if (ok && std::isfinite(side)) {
            pixels = parts.at(1).toInt(&ok);
            valid = ok;
        }
    }
    return 0;
}

int CommandCVCP::execute() {
    if (!valid || pixels <= 0 || pixels > maxPixels || !(side > 0))
        return 9;
    RemoteDocumentHost* h = RemoteDocumentHost::host();
    if (!h || !h->hasActiveDrawing())
        return 8;
    picture = h->renderPicture(side, pixels);
    // The host must return exactly pixels squared bytes, one per pixel. For 256 pixels that is
    // 65536 bytes; any other size is error 8.
    if (picture.size() != qint64(pixels) * pixels)
        return 8;
    return 0;
}

bool CommandCVCP::sendReply() {
    return writeBack(formatReply({code(), QByteArray::number(side, 'g', 6), QByteArray::number(pixels), picture}));
}
