/*
 * Gives the dialog tests a settings file of their own and a way to read values straight from it.
 * It also answers a modal widget from a 10 ms poll and installs hatch patterns from a folder.
 * useOwnSettings must run before any dialog touches the store. whenModal must be armed before the
 * call that enters the modal loop, because the poll runs inside that loop. usePatterns writes the
 * files, leaves only its own reading filter and sets the pattern path before the list is rebuilt.
 */
#include "dialog_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTimer>
#include <QWidget>

#include "engine/base/dv_settingsstore.h"

namespace dlgtest {

namespace {
// Shared by useOwnSettings and storedSetting; they must stay equal or storedSetting reads a
// different file.
const char* const kOrganisation = "VX-CAD-test";
const char* const kApplication = "dialogs";
} // namespace

void useOwnSettings() {
    // Fixtures call this in every SetUp; the static keeps init to the first call of the process.
    static bool done = false;
    if (done)
        return;
    done = true;
    // HOME and the XDG folders are this process's own (shared test main), so is this file.
    DV_SettingsStore::instance()->init(kOrganisation, kApplication);
}

QVariant storedSetting(const QString& key) {
    // A fresh QSettings on each call, opened on the native user-scope store under the same names
    // the store was initialised with.
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, kApplication);
    return s.value(key);
}

void whenModalOver(QWidget* outer, std::function<void(QWidget*)> answer) {
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    // Each tick takes the active modal widget, treating outer as none. With none, it keeps waiting
    // until 5000 ms have passed, then stops either way, so answer runs at most once and never if
    // nothing modal opened in time.
    QObject::connect(timer, &QTimer::timeout, [timer, clock, answer, outer] {
        QWidget* w = QApplication::activeModalWidget();
        if (w == outer)
            w = nullptr;
        if (!w && clock->elapsed() < 5000)
            return;
        timer->stop();
        // deleteLater, not delete, because this runs inside the timer's own timeout emission.
        timer->deleteLater();
        delete clock;
        if (w)
            answer(w);
    });
    timer->start(10);
}

void whenModal(std::function<void(QWidget*)> answer) {
    // With outer null the comparison only ever clears an already null widget, so any modal widget
    // counts.
    whenModalOver(nullptr, std::move(answer));
}

} // namespace dlgtest

#include <QDir>
#include <QFile>
#include <QTextStream>

#include "engine/entities/dv_fileio.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/text/dv_hatchpattern.h"

namespace dlgtest {

namespace {
// Reads the pattern files: one "LINE x1 y1 x2 y2" per line.
class PatternLinesFilter : public DV_FilterInterface {
public:
    bool canImport(const QString&, DV2::FormatType type) const override { return type == DV2::FormatDXFRW; }
    bool canExport(const QString&, DV2::FormatType) const override { return false; }
    bool fileExport(DV_Graphic&, const QString&, DV2::FormatType) override { return false; }
    bool fileImport(DV_Graphic& g, const QString& fileName, DV2::FormatType) override {
        QFile f(fileName);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        QTextStream in(&f);
        bool any = false;
        while (!in.atEnd()) {
            // Lines that don't split into exactly five words beginning with LINE are skipped; a
            // bad number reads as 0.
            const QStringList w = in.readLine().split(' ', Qt::SkipEmptyParts);
            if (w.size() == 5 && w[0] == "LINE") {
                g.addEntity(new DV_Line(&g, DV_Vector(w[1].toDouble(), w[2].toDouble()),
                                        DV_Vector(w[3].toDouble(), w[4].toDouble())));
                any = true;
            }
        }
        // A file with no LINE line counts as a failed import.
        return any;
    }
};
} // namespace

void usePatterns(const QString& folder, const QList<QPair<QString, QByteArray>>& patterns) {
    QDir().mkpath(folder);
    for (const auto& p : patterns) {
        QFile f(folder + "/" + p.first + ".dxf");
        if (f.open(QIODevice::WriteOnly))
            f.write(p.second);
    }
    // Only this filter is left registered, so the pattern files go through it.
    DV_FileIO::instance()->clearFilters();
    DV_FileIO::instance()->registerFilter([] { return new PatternLinesFilter; });
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Paths");
    // The folder is cached before initPatterns rebuilds the list.
    s->setCache("/Patterns", folder);
    s->endGroup();
    DV_PatternList::instance()->initPatterns();
}

} // namespace dlgtest
