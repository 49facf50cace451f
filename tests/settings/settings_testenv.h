#pragma once
// Shared set-up of the settings tests: an offscreen application, a machine ini in a temporary
// folder, a user-settings store of its own, and a dialog runner that records and answers.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "interaction/handler/nq_shellhooks.h"

namespace settingstest {

struct Env {
    QApplication* app = nullptr;
    QTemporaryDir dir;
    // Answers each dialog the code runs; by default everything is rejected.
    std::function<int(QDialog*)> answer;
    QStringList messages; // texts of the message boxes run

    QString iniPath() const { return dir.path() + "/dazivezurparam.ini"; }
};

inline Env& env() {
    static Env* e = [] {
        auto* created = new Env;
        QStandardPaths::setTestModeEnabled(true);
        created->app = qApp;
        QSettings(created->iniPath(), QSettings::IniFormat).setValue("log/console", "0");
        DV_System::instance()->init("VX-CAD", "1.5.8.9", "VX-CAD", created->dir.path());
        DV_SettingsStore::instance()->init("VX-CAD-test",
                                           QString("settings-%1").arg(QCoreApplication::applicationPid()));
        DV_SettingsStore::instance()->clearAll();
        DV_SettingsStore::saveAllowed = true;
        NQ_DialogRunner::setRunner([created](QDialog* d) {
            if (auto* box = qobject_cast<QMessageBox*>(d))
                created->messages << box->text();
            return created->answer ? created->answer(d) : int(QDialog::Rejected);
        });
        return created;
    }();
    return *e;
}

// Removes this run's user settings when the tests end.
class EnvCleanup : public ::testing::Environment {
public:
    void SetUp() override { env(); }
    void TearDown() override {
        DV_SettingsStore::instance()->clearAll();
        // The run's own settings file goes too.
        QFile::remove(QSettings(QSettings::NativeFormat, QSettings::UserScope, "VX-CAD-test",
                                QString("%1-%2").arg("settings").arg(QCoreApplication::applicationPid()))
                          .fileName());
    }
};
inline ::testing::Environment* const envCleanup = ::testing::AddGlobalTestEnvironment(new EnvCleanup);

inline DV_System* sys() {
    return DV_System::instance();
}

inline QString appearance(const QString& key, const QString& def = QString()) {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Appearance");
    const QString v = s->readEntry(key, def);
    s->endGroup();
    return v;
}

inline void setAppearance(const QString& key, const QVariant& value) {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Appearance");
    s->writeEntry(key, value);
    s->endGroup();
}

} // namespace settingstest
