#pragma once
// Shared by the marking dialog tests: a machine ini of the test's own in a temporary program
// folder, a drawing with an offscreen view, and reading what the dialogs stored straight from
// the ini file.

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/text/dv_fontlist.h"
#include "interaction/view/dv_staticgraphicview.h"

class MarkDialogMachine {
public:
    MarkDialogMachine() {
        {
            QSettings ini(iniPath(), QSettings::IniFormat);
            ini.setValue("log/console", "0");
        }
        DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path());
        DV_SettingsStore::instance()->init("VX-CAD-tests", "markdialogs");
        // The font list knows the barcode types from its start-up, once per process.
        static const bool fontsReady = [] {
            DV_FontList::instance()->initFonts();
            return true;
        }();
        Q_UNUSED(fontsReady);
        view = std::make_unique<DV_StaticGraphicView>(400, 300);
        view->setContainer(&drawing);
        drawing.setGraphicView(view.get());
    }
    ~MarkDialogMachine() { drawing.setGraphicView(nullptr); }

    QString folder() const { return dir.path(); }
    QString iniPath() const { return dir.path() + "/dazivezurparam.ini"; }
    // A file below the program folder (font folders and the like), with its folders made.
    QString makeFile(const QString& relative, const QByteArray& bytes = QByteArray()) const {
        const QString path = dir.path() + "/" + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

    // The value the ini file holds now under group/key; "<none>" when it has no such key.
    QString stored(const QString& group, const QString& key) const {
        DV_System::instance()->sync();
        QSettings ini(iniPath(), QSettings::IniFormat);
        ini.setIniCodec("UTF_8");
        const QString path = group + "/" + key;
        return ini.contains(path) ? ini.value(path).toString() : QStringLiteral("<none>");
    }
    QStringList storedKeys(const QString& group) const {
        DV_System::instance()->sync();
        QSettings ini(iniPath(), QSettings::IniFormat);
        ini.beginGroup(group);
        return ini.childKeys();
    }
    // A user setting as the settings file holds it.
    static QVariant userSetting(const QString& key) {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, "VX-CAD-tests", "markdialogs");
        return s.value(key);
    }

    QTemporaryDir dir;
    DV_Graphic drawing;
    std::unique_ptr<DV_StaticGraphicView> view;
};
