#pragma once
// One widget application and one temporary machine ini for the dialog tests.

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "engine/base/dv_system.h"

inline QApplication* dialogApp() {
    static QApplication* app = qApp;
    return app;
}

// A fresh ini per test: the dialogs read and write group after group of it.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialogApp();
        ASSERT_TRUE(dir.isValid());
        {
            QSettings ini(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat);
            ini.setValue("log/console", "0");
        }
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
    }
    QString param(const QString& group, const QString& key) {
        return DV_System::instance()->getLaserParam(group, key, QStringLiteral("<missing>"));
    }
    void setParam(const QString& group, const QString& key, const QString& value) {
        DV_System::instance()->setLaserParam(group, key, value);
    }
    QTemporaryDir dir;
};
