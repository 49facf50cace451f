/*
 * Helpers shared by the axis-mode dialog tests: a marking pen, a vxq drawing of named lines, a
 * system set up on a machine ini in a temporary directory, a closer that answers modal message
 * boxes by polling, and a reader that checks ini values with python's configparser rather than Qt.
 * They are free functions, except BoxCloser, whose timer runs from construction until the object
 * is destroyed.
 */
#include "axisui_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QProcess>
#include <QSettings>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "fileio/filter/dv_filtervxq.h"

namespace axuitest {

DV_LaserParams runPen() {
    DV_LaserParams p;
    // Starts at field 1, so field 0 keeps what DV_LaserParams gives it; each other field gets its
    // default, and then the five marking values below override theirs.
    for (int i = 1; i < DV_LaserParams::FieldCount; ++i)
        p.setValue(i, DV_LaserParams::defaultValue(i));
    p.laser_power = "50";
    p.laser_frequency = "30";
    p.mark_speed = "1000";
    p.mark_step = "0.05";
    p.mark_times = "1";
    return p;
}

bool saveDrawing(const QString& path, const std::vector<NamedLine>& lines) {
    // Registers the vxq filter before exporting; each NamedLine becomes a named DV_Line under the
    // default pens.
    DV_FilterVXQ::registerWithFileIO();
    DV_Graphic g;
    g.setLaserParams(DV_System::instance()->defaultPenParams());
    for (const NamedLine& l : lines) {
        auto* e = new DV_Line(&g, DV_LineData(l.from, l.to));
        e->setName(l.name);
        g.addEntity(e);
    }
    return DV_FilterVXQ().fileExport(g, path, DV2::FormatVXQ);
}

bool initSystem(const QTemporaryDir& dir) {
    // Writes log/console = 0 into the ini before DV_System::init reads that directory, then lowers
    // debug output to warnings.
    QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
    const bool ok = DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path());
    DV_DEBUG::instance()->setLevel(DV_DEBUG::D_WARNING);
    return ok;
}

BoxCloser::BoxCloser(QMessageBox::StandardButton a) : answer(a) {
    // Every 20 ms this checks the active modal widget and leaves anything that is not a
    // QMessageBox alone. A box is logged as "title|text", then the chosen button is clicked, or
    // the box is rejected when it has no such button.
    connect(&timer, &QTimer::timeout, this, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        texts << box->windowTitle() + "|" + box->text();
        if (QAbstractButton* b = box->button(answer))
            b->click();
        else
            box->reject();
    });
    timer.start(20);
}

QStringList pythonIniValues(const QString& path, const QString& encoding, const QStringList& keys) {
    // optionxform = str keeps the case of keys, strict=False allows repeated sections or keys, and
    // partition splits at the first slash, so "General/a/b" reads option "a/b" of section General.
    const QString script = QStringLiteral(
        "import configparser, sys\n"
        "c = configparser.RawConfigParser(strict=False)\n"
        "c.optionxform = str\n"
        "c.read(sys.argv[1], encoding=sys.argv[2])\n"
        "for k in sys.argv[3:]:\n"
        "    s, _, o = k.partition('/')\n"
        "    print(c.get(s, o) if c.has_option(s, o) else '<missing>')\n");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Forces python's stdout to UTF-8 to match the fromUtf8 decoding below.
    env.insert("PYTHONIOENCODING", "utf-8");
    p.setProcessEnvironment(env);
    p.start("/usr/bin/python3", QStringList{"-c", script, path, encoding} + keys);
    // A run that does not finish within 20 s or exits nonzero gives an empty list.
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return {};
    QStringList out = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    // The last print's newline leaves one empty entry; dropping it leaves one entry per key.
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

} // namespace axuitest
