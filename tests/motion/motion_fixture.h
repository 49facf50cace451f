#pragma once
// Machine ini in a temporary folder, so the dialogs read and write a store of their own.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "engine/base/dv_system.h"

inline QApplication* motionApp() {
    static QApplication* app = qApp;
    return app;
}

class MotionIni : public ::testing::Test {
protected:
    void SetUp() override {
        motionApp();
        ASSERT_TRUE(dir.isValid());
        QFile f(dir.path() + "/dazivezurparam.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.5.8.9", "VX-CAD", dir.path()));
    }
    QTemporaryDir dir;
};

// Runs the event loop until done() holds or ms have passed.
template <class Pred>
bool waitFor(Pred done, int ms = 2000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}
