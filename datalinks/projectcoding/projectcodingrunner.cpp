/*
 * Runs the flat list of statement lines that a block program becomes, on the GUI thread. Each line
 * is matched by keyword to a device step started through Host, and anything unmatched goes to the
 * page as JavaScript. Waits pump events so that a stop request set in State is seen between
 * passes, and it ends the run at the next check. In RedLight mode only the first file statement
 * runs, as a preview. A full Run pass adds one to the completed count.
 */
#include "datalinks/projectcoding/projectcodingrunner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

namespace {

// The context is the same "ProjectCodingConfig" that marks the titles in fileKeywords, so those
// titles translate here too.
QString trRunner(const char* text) {
    return QCoreApplication::translate("ProjectCodingConfig", text);
}

// The numeric arguments: the text between the first "(" and the first ")" split at ",";
// empty unless there are exactly count of them.
QStringList argumentsOf(const QString& line, int count) {
    const int open = line.indexOf(QLatin1Char('('));
    const int close = line.indexOf(QLatin1Char(')'));
    if (open < 0 || close < open)
        return QStringList();
    // The parts are not trimmed, and the number helpers trim them. For example, "writeIO(3,
    // 1,500)" with count 3 gives "3", " 1", "500", while the same line with count 2 gives an empty
    // list.
    const QStringList parts = line.mid(open + 1, close - open - 1).split(QLatin1Char(','));
    return parts.size() == count ? parts : QStringList();
}

// Text that does not parse as a decimal int gives 0. For example, " 12 " gives 12 and "1.5" gives
// 0.
int intOf(const QString& s) {
    bool ok = false;
    const int v = s.trimmed().toInt(&ok, 10);
    return ok ? v : 0;
}

// Negative numbers, numbers above 65535 and text that does not parse all give 0.
quint16 wordOf(const QString& s) {
    bool ok = false;
    const quint16 v = s.trimmed().toUShort(&ok, 10);
    return ok ? v : 0;
}

double realOf(const QString& s) {
    bool ok = false;
    const double v = s.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

struct FileKeyword {
    const char* keyword;
    const char* suffix;
    const char* title;
};
// The suffix has no dot, and the title is an untranslated key. checkFileArgument takes the first
// row whose keyword the line contains.
const FileKeyword fileKeywords[] = {
    {"markFile", "vxq", QT_TRANSLATE_NOOP("ProjectCodingConfig", "FileMark")},
    {"axisStitch", "vxas", QT_TRANSLATE_NOOP("ProjectCodingConfig", "AxisStitchMark")},
    {"axisEntities", "vxae", QT_TRANSLATE_NOOP("ProjectCodingConfig", "AxisEntitiesMark")},
    {"axisBZ", "vxbz", QT_TRANSLATE_NOOP("ProjectCodingConfig", "runmarking")},
    {"embossCarving", "vxfd", QT_TRANSLATE_NOOP("ProjectCodingConfig", "Embossment")},
    {"vadodIzuzido", "vxnd", QT_TRANSLATE_NOOP("ProjectCodingConfig", "VadodIzuzido")},
};

// This is a plain substring test, so a keyword inside a longer word also matches.
bool containsAny(const QString& line, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (line.contains(QLatin1String(w)))
            return true;
    return false;
}

} // namespace

// With 0, only the events already pending are handled once. A positive ms limits how long that one
// pass may take.
void ProjectCodingRunner::Host::processEvents(int ms) {
    if (ms > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
    else
        QCoreApplication::processEvents();
}

// Events, including a stop request, keep being handled during the pause. A stop does not shorten
// the pause.
void ProjectCodingRunner::Host::pause(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Each pass handles events and then checks the stop request. When busy is already false, this
// still returns false if a stop was set before the call.
bool ProjectCodingRunner::waitWhile(const std::function<bool()>& busy, int passMs) {
    while (busy()) {
        host.processEvents(passMs);
        if (state.stopRequested)
            return false;
    }
    return !state.stopRequested;
}

bool ProjectCodingRunner::checkFileArgument(const QString& line, QString& path) {
    const int open = line.indexOf(QLatin1Char('('));
    const int close = line.indexOf(QLatin1Char(')'));
    // The offsets +2 and -3 drop one character after "(" and one before ")". For example,
    // markFile("a.vxq") has "(" at 8 and ")" at 16, which gives mid(10, 5), "a.vxq". A line with
    // no room between the brackets gives an empty path.
    path = open >= 0 && close - open - 3 >= 0 ? line.mid(open + 2, close - open - 3) : QString();
    // Any U+202A characters are stripped, so that neither the isFile test nor the device gets
    // them.
    path.remove(QChar(0x202A));
    // A line matching no keyword returns false without a warning.
    for (const FileKeyword& k : fileKeywords) {
        if (!line.contains(QLatin1String(k.keyword)))
            continue;
        const QString title = trRunner(k.title);
        if (!QFileInfo(path).isFile()) {
            host.warn(QStringLiteral("tips"), title + trRunner("File does not exist") + path);
            return false;
        }
        // The test ignores case, so "part.VXQ" passes for markFile.
        if (!path.endsWith(QLatin1String(k.suffix), Qt::CaseInsensitive)) {
            host.warn(QStringLiteral("tips"),
                      QStringLiteral("%1%2.%3").arg(title, trRunner("File suffix is wrong, right is"),
                                                    QLatin1String(k.suffix)));
            return false;
        }
        return true;
    }
    return false;
}

// A failed file check returns true, so the remaining statements still run. Only a stop returns
// false.
bool ProjectCodingRunner::runFileStatement(const QString& line, bool templateFile) {
    QString path;
    if (!checkFileArgument(line, path))
        return true;
    bool redLight = false;
    // previewDone lives in the window's state, so a preview marks the first file statement it
    // reaches and returns at once for every later one.
    if (state.mode == RedLight) {
        if (state.previewDone)
            return true;
        state.previewDone = true;
        redLight = true;
    }
    // Template files are handed to the device layer without a wait here. Plain files are waited on
    // in 100 ms event passes. Both kinds then pause for one second.
    if (templateFile) {
        host.devices().markTemplateFile(path, redLight, host.templateParent());
    } else {
        host.devices().openAndMarkFile(path, redLight);
        if (!waitWhile([this] { return host.devices().isMarkRunning(); }, 100))
            return false;
    }
    host.pause(1000);
    return !state.stopRequested;
}

void ProjectCodingRunner::runReadIoStatement(const QString& line) {
    // The line has the form "readIO(input,level)?body;body". A line with a second "?" is ignored.
    const QStringList parts = line.split(QLatin1Char('?'));
    if (parts.size() > 2)
        return;
    const QStringList args = argumentsOf(parts[0], 2);
    if (args.isEmpty())
        return;
    const quint16 input = wordOf(args[0]);
    const quint16 level = wordOf(args[1]);
    host.showWorking(trRunner("Waiting port input..."));
    // The start value 2 matches neither level, so the edge check needs a real read first.
    quint16 value = 2;
    bool armed = false;
    for (;;) {
        host.processEvents(0);
        if (state.stopRequested)
            return;
        // A non-zero result counts as a failed read and is simply polled again.
        if (host.devices().readInputBit(input, value) != 0)
            continue;
        if (!armed) {
            // An edge, not a level: the input must first read the other state.
            if (value == (level == 0 ? 1 : 0))
                armed = true;
            continue;
        }
        if (value == level)
            break;
    }
    host.hideWorking();
    const QString body = parts.size() == 2 ? parts[1] : QString();
    // The body runs through runStatements, with empty pieces between ";" dropped.
    runStatements(body.split(QLatin1Char(';'), Qt::SkipEmptyParts));
}

// The arguments are zero(direction, kind). Direction 0 or 1 picks the side. A negative kind and a
// kind of 0 choose different modes. A kind above 0 or any other direction does nothing.
void ProjectCodingRunner::runZero(const QString& line) {
    if (!waitWhile([this] { return host.devices().isCurrentAxisRunning(); }))
        return;
    const QStringList args = argumentsOf(line, 2);
    if (args.isEmpty())
        return;
    const int direction = intOf(args[0]);
    const int kind = intOf(args[1]);
    const bool board = host.devices().hasLaserBoard();
    int mode = 0;
    QString text;
    if (kind > 0 || (direction != 0 && direction != 1))
        return;
    if (direction == 0) {
        // The mode also depends on whether a laser board is present. For example, direction 1,
        // kind 0 with a board gives 23, and without a board gives 26.
        mode = kind < 0 ? 17 : (board ? 27 : 29);
        text = kind < 0 ? trRunner("Negative running...") : trRunner("Negative&&ORG running...");
    } else {
        mode = kind < 0 ? 18 : (board ? 23 : 26);
        text = kind < 0 ? trRunner("Positive running...") : trRunner("Positive&&ORG running...");
    }
    // Homing starts only when axisHome returns 0. The working text and the wait follow either way.
    if (host.devices().axisHome(mode) == 0)
        host.devices().startHoming();
    host.showWorking(text);
    if (waitWhile([this] { return host.devices().isAxisRunning(-1); }))
        host.hideWorking();
}

void ProjectCodingRunner::runStatements(const QStringList& statements) {
    if (statements.isEmpty())
        return;
    const bool redLight = state.mode == RedLight;
    // The tests run in this order and match substrings. A line with "readIO" anywhere is a readIO
    // statement, and any line still unmatched that contains "zero" homes an axis. In RedLight mode
    // every step except file statements is skipped, and that includes JavaScript.
    for (const QString& line : statements) {
        if (state.stopRequested)
            return;
        if (line.isEmpty())
            continue;
        if (line.contains(QLatin1String("readIO"))) {
            if (!redLight)
                runReadIoStatement(line);
        } else if (line.contains(QLatin1String("markFile"))) {
            if (!runFileStatement(line, false))
                return;
        } else if (containsAny(line,
                               {"axisBZ", "axisStitch", "axisEntities", "embossCarving", "vadodIzuzido"})) {
            if (!runFileStatement(line, true))
                return;
        } else if (line.contains(QLatin1String("writeIO"))) {
            // The arguments are writeIO(output, level, time). The wait lasts time milliseconds
            // after the write, and a time of 0 or less does not wait.
            const QStringList args = argumentsOf(line, 3);
            if (redLight || args.isEmpty())
                continue;
            const int time = intOf(args[2]);
            host.showWorking(trRunner("Port outputting..."));
            QElapsedTimer clock;
            clock.start();
            host.devices().writeOutputBit(wordOf(args[0]), wordOf(args[1]), time);
            if (!waitWhile([&] { return time > 0 && clock.elapsed() < time; }))
                return;
            host.hideWorking();
        } else if (line.contains(QLatin1String("axisOne"))) {
            // The arguments are axisOne(axis, flag, position), and the axis must be idle both
            // before the move and after it.
            const QStringList args = argumentsOf(line, 3);
            if (redLight || args.isEmpty())
                continue;
            const int axis = intOf(args[0]);
            if (!waitWhile([&] { return host.devices().isAxisRunning(axis); }))
                return;
            host.showWorking(trRunner("Axis running..."));
            host.devices().axisMoveTo(axis, realOf(args[2]), intOf(args[1]) != 0);
            if (!waitWhile([&] { return host.devices().isAxisRunning(axis); }))
                return;
            host.hideWorking();
        } else if (line.contains(QLatin1String("axisXY"))) {
            const QStringList args = argumentsOf(line, 3);
            if (redLight || args.isEmpty())
                continue;
            // The arguments are axisXY(flag, x, y). Axes 0 and 1 are both waited on.
            const auto running = [this] { return host.devices().isAxisRunning(0) || host.devices().isAxisRunning(1); };
            if (!waitWhile(running))
                return;
            host.showWorking(trRunner("Axis running..."));
            host.devices().axisMoveXY(realOf(args[1]), realOf(args[2]), intOf(args[0]) != 0);
            if (!waitWhile(running))
                return;
            host.hideWorking();
        } else if (line.contains(QLatin1String("zero"))) {
            if (!redLight)
                runZero(line);
        } else if (!redLight) {
            host.runJavaScript(line);
        }
    }
    // Only an unstopped Run pass counts, so Init and RedLight passes leave the count as it is.
    if (state.stopRequested || state.mode != Run)
        return;
    ++state.complete;
    // For example, with a target of 100 the question comes after the 100th pass. Answering no
    // keeps the count, so the question comes again after every later pass.
    if (state.targetChecked && state.complete >= state.target &&
        host.askYesNo(QStringLiteral("tips"),
                      trRunner("The target has been completed,reset actual achievements?")))
        state.complete = 0;
}
