/*
 * Remote commands that start, preview, stop and query marking, together with the parsing of
 * placed-copy lists shared by ORMM, PRMM and the exported entry functions. Each command reaches
 * the machine through the installed marking host. Template files are resolved against the job
 * folder by canonical path, and template runs start from a timer after execute returns. The
 * exported functions reuse the controller's registered command objects: they fill the fields
 * directly and call execute without parse.
 */
#include "comm/cmd_marking.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QtMath>
#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"

#include "comm/cmd_document.h"
#include "comm/pars_controller.h"

namespace {

RemoteMarkingHost* installedHost = nullptr;

// A finite decimal number, or false.
bool readNumber(const QString& text, double& out) {
    bool ok = false;
    // Spaces around the number are trimmed, so " 1.5 " reads as 1.5.
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

// Whether the run state of the machine is busy.
bool machineBusy(const RemoteMarkingHost* h) {
    return h->isWorkingDlgVisible() || h->isModuleBusy();
}

// Placement groups of stride fields from parts[first]; a field that is no number fails all.
bool readGroups(const QStringList& parts, int first, int count, bool withName,
                QVector<RemotePlacement>& placements) {
    // With names, each group is name, x, y, degrees; without, it is x, y, degrees. Callers check
    // the part count first, so every index read here exists.
    const int stride = withName ? 4 : 3;
    for (int i = 0; i < count; ++i) {
        const int at = first + stride * i;
        RemotePlacement p;
        int f = at;
        if (withName)
            p.name = parts.at(f++);
        double degrees = 0;
        if (!readNumber(parts.at(f), p.x) || !readNumber(parts.at(f + 1), p.y) ||
            !readNumber(parts.at(f + 2), degrees))
            return false;
        // Angles arrive in degrees and are stored in radians, so 90 becomes about 1.5708.
        p.angle = qDegreesToRadians(degrees);
        placements.append(p);
    }
    return true;
}

// The count field: a decimal integer no larger than the parts could ever hold.
bool readCount(const QString& text, int parts, int& count) {
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    // Capping the count at the number of parts keeps the int cast exact and rejects counts the
    // list could not hold.
    if (!ok || v < 0 || v > parts)
        return false;
    count = int(v);
    return true;
}

} // namespace

void RemoteMarkingHost::install(RemoteMarkingHost* host) {
    installedHost = host;
}

RemoteMarkingHost* RemoteMarkingHost::host() {
    return installedHost;
}

int parsePlacedCopies(const QStringList& parts, QVector<RemotePlacement>& placements) {
    placements.clear();
    // Fewer than five parts is not a parse error. placements stays empty, and execute then answers
    // 9.
    if (parts.size() < 5)
        return 0;
    int count = 0;
    // The list must be exactly the count plus four fields per copy. "2,a,0,0,0,b,1,1,90" has 9
    // parts, which is 4*2+1.
    if (!readCount(parts.at(0), parts.size(), count) || qint64(parts.size()) != 4 * qint64(count) + 1)
        return -1;
    if (!readGroups(parts, 1, count, true, placements)) {
        placements.clear();
        return -1;
    }
    return 0;
}

int parseCopiesOfOne(const QStringList& parts, QString& name, QVector<RemotePlacement>& placements) {
    name.clear();
    placements.clear();
    if (parts.size() < 5)
        return 0;
    name = parts.at(0);
    int count = 0;
    // The list is a name, a count, then three fields per copy. "logo,2,0,0,0,5,5,45" has 8 parts,
    // which is 3*2+2.
    if (!readCount(parts.at(1), parts.size(), count) || qint64(parts.size()) != 3 * qint64(count) + 2)
        return -1;
    if (!readGroups(parts, 2, count, false, placements)) {
        placements.clear();
        return -1;
    }
    for (RemotePlacement& p : placements)
        p.name = name;
    return 0;
}

// ---- marking ----

int CommandFMRK::execute() {
    RemoteMarkingHost* h = RemoteMarkingHost::host();
    if (!h)
        return 8;
    // While a run is in progress this answers 4; otherwise the host's own result becomes the
    // command's code.
    return h->isMarkRunning() ? 4 : h->markActiveDrawing();
}

int CommandOMRK::parse() {
    names.clear();
    const QString text = QString::fromUtf8(decodeParams(params()));
    for (const QString& part : text.split(','))
        if (!part.isEmpty())
            names << part;
    return 0;
}

int CommandOMRK::execute() {
    RemoteMarkingHost* h = RemoteMarkingHost::host();
    if (names.isEmpty())
        return 2;
    if (!h || !h->hasActiveDrawing())
        return 8;
    // A run in progress must not see its selection changed under it.
    if (h->isMarkRunning())
        return 4;
    return h->markNamedObjects(names);
}

int CommandORMM::parse() {
    // A malformed list makes parse return -1, which the parse contract treats as rejected.
    return parsePlacedCopies(QString::fromUtf8(decodeParams(params())).split(','), placements);
}

int CommandORMM::execute() {
    RemoteMarkingHost* h = RemoteMarkingHost::host();
    if (placements.isEmpty())
        return 9;
    if (!h || !h->hasActiveDrawing())
        return 8;
    if (h->isMarkRunning())
        return 4;
    return h->markPlacedCopies(placements);
}

int CommandPRMM::parse() {
    return parseCopiesOfOne(QString::fromUtf8(decodeParams(params())).split(','), name, placements);
}

int CommandPRMM::execute() {
    RemoteMarkingHost* h = RemoteMarkingHost::host();
    if (placements.isEmpty())
        return 9;
    if (!h || !h->hasActiveDrawing())
        return 8;
    if (h->isMarkRunning())
        return 4;
    return h->markPlacedCopies(placements);
}

// ---- template files ----

QString remoteJobFolder() {
    return remoteDataFolder();
}

QString resolveJobFile(const QString& name) {
    if (name.isEmpty() || QDir::isAbsolutePath(name) || name.startsWith('~'))
        return QString();
    const QStringList parts = QDir::fromNativeSeparators(name).split('/');
    if (parts.contains(".."))
        return QString();
    // Canonical paths resolve symbolic links, so a link inside the folder that points elsewhere
    // fails the prefix test below.
    const QString folder = QFileInfo(remoteJobFolder()).canonicalFilePath();
    if (folder.isEmpty())
        return QString();
    const QFileInfo file(folder + "/" + name);
    const QString real = file.canonicalFilePath();
    // Appending "/" to the folder stops a sibling such as "remote2" from passing as being inside
    // "remote".
    if (real.isEmpty() || !file.isFile() || !real.startsWith(folder + "/"))
        return QString();
    return real;
}

int CommandAMRK::parse() {
    file = QString::fromUtf8(decodeParams(params()));
    return 0;
}

int CommandAMRK::execute() {
    if (file.isEmpty())
        return 9;
    RemoteMarkingHost* h = RemoteMarkingHost::host();
    if (!h)
        return 8;
    // A template run is refused while the working dialog is shown or the module is busy, not only
    // during a mark run.
    if (h->isMarkRunning() || h->isWorkingDlgVisible() || h->isModuleBusy())
        return 4;
    const QString path = resolveJobFile(file);
    if (path.isEmpty()) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "remote %s: \"%s\" is no file of the job folder",
                                    code().constData(), qPrintable(file));
        return 8;
    }
    const int mode = templateMode();
    h->setWorkingDlgMode(mode);
    // Started after the reply has gone out, on the GUI thread.
    QTimer::singleShot(10, [path, mode] {
        // The host is looked up again when the timer fires. If none is installed then, or
        // startTemplate fails, the controller is told the asynchronous run ended unsuccessfully.
        RemoteMarkingHost* host = RemoteMarkingHost::host();
        if (!host || !host->startTemplate(path, mode))
            ParsController::instance()->onAsyncFinished(false);
    });
    return 0;
}

// ---- previews and stop ----

int CommandFPRV::execute() {
    if (RemoteMarkingHost* h = RemoteMarkingHost::host())
        h->startRedLightPreview();
    return 0;
}

int CommandPPRV::parse() {
    valid = false;
    // The numbers are read from the raw bytes as UTF-8, not through decodeParams.
    const QStringList parts = QString::fromUtf8(params()).split(',');
    if (parts.size() == 2)
        valid = readNumber(parts.at(0), x) && readNumber(parts.at(1), y);
    return 0;
}

int CommandPPRV::execute() {
    if (!valid)
        return 9;
    RemoteMarkingHost* h = RemoteMarkingHost::host();
    if (!h || !h->pointPreview(x, y))
        return 8;
    return 0;
}

int CommandRPRV::parse() {
    valid = false;
    width = height = -1;
    const QStringList parts = QString::fromUtf8(params()).split(',');
    if (parts.size() == 4)
        valid = readNumber(parts.at(0), width) && readNumber(parts.at(1), height) && readNumber(parts.at(2), x) &&
                readNumber(parts.at(3), y);
    return 0;
}

int CommandRPRV::execute() {
    if (!valid || width <= 0 || height <= 0)
        return 9;
    RemoteMarkingHost* h = RemoteMarkingHost::host();
    return h ? h->rectanglePreview(width, height, x, y) : 8;
}

int CommandFSTP::execute() {
    if (RemoteMarkingHost* h = RemoteMarkingHost::host())
        h->stopAll();
    return 0;
}

// ---- state and mode ----

int CommandMKST::parse() {
    state = -1;
    return 0;
}

int CommandMKST::execute() {
    state = -1;
    RemoteMarkingHost* h = RemoteMarkingHost::host();
    // Without a host, or when the working dialog is not shown and the module is not busy, the
    // state is 0.
    if (!h || !machineBusy(h)) {
        state = 0;
        return 0;
    }
    // Working dialog modes 0 and 3 report state 1, modes 1 and 2 report state 2, and any other
    // mode is error 8.
    switch (h->workingDlgMode()) {
    case 0:
    case 3:
        state = 1;
        break;
    case 1:
    case 2:
        state = 2;
        break;
    default:
        return 8;
    }
    return 0;
}

bool CommandMKST::sendReply() {
    return writeBack(formatReply({code(), QByteArray::number(state)}));
}

int CommandSMKM::parse() {
    mode = -1;
    const QByteArray p = params().trimmed();
    if (!p.isEmpty()) {
        bool ok = false;
        const qint64 v = p.toLongLong(&ok);
        // Text that is no number counts as single mode; huge numbers are out of range.
        mode = !ok ? 0 : int(qBound<qint64>(-1, v, 1000));
    }
    return 0;
}

int CommandSMKM::execute() {
    if (mode > 3)
        return 9;
    RemoteMarkingHost* h = RemoteMarkingHost::host();
    if (mode < 0) {
        // A query fills mode with the host's current mode, or 0 without a host, and sendReply
        // answers with it.
        mode = h ? h->markMode() : 0;
        return 0;
    }
    if (h)
        h->setMarkMode(mode);
    return 0;
}

bool CommandSMKM::sendReply() {
    return writeBack(formatReply({code(), QByteArray::number(mode)}));
}

// ---- exported entries ----

int markEntityByName(const QStringList& names) {
    // The command object is the one registered under "OMRK". Its names are overwritten and execute
    // runs directly, which skips parse and the accepted flag.
    auto* c = dynamic_cast<CommandOMRK*>(ParsController::instance()->command("OMRK"));
    if (!c)
        return 1;
    c->names = names;
    return c->execute();
}

namespace {

QStringList exportedParts(QString text) {
    // Brackets are stripped wherever they appear, so "[1,a,0,0,0]" splits the same way as
    // "1,a,0,0,0".
    text.remove('[');
    text.remove(']');
    return text.split(',');
}

} // namespace

int ormmMark(const QString& text) {
    auto* c = dynamic_cast<CommandORMM*>(ParsController::instance()->command("ORMM"));
    if (!c)
        return 1;
    // A malformed text gives 1 here, while an empty or short one reaches execute and gets its 9.
    if (parsePlacedCopies(exportedParts(text), c->placements) < 0)
        return 1;
    return c->execute();
}

int prmmMark(const QString& text) {
    auto* c = dynamic_cast<CommandPRMM*>(ParsController::instance()->command("PRMM"));
    if (!c)
        return 1;
    if (parseCopiesOfOne(exportedParts(text), c->name, c->placements) < 0)
        return 1;
    return c->execute();
}
