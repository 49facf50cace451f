#include "dialog_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTimer>
#include <QWidget>

#include "engine/base/dv_settingsstore.h"

namespace dlgtest {

namespace {
const char* const kOrganisation = "VX-CAD-test";
const char* const kApplication = "dialogs";
} // namespace

void useOwnSettings() {
    static bool done = false;
    if (done)
        return;
    done = true;
    // HOME and the XDG folders are this process's own (shared test main), so is this file.
    DV_SettingsStore::instance()->init(kOrganisation, kApplication);
}

QVariant storedSetting(const QString& key) {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, kApplication);
    return s.value(key);
}

void whenModalOver(QWidget* outer, std::function<void(QWidget*)> answer) {
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, answer, outer] {
        QWidget* w = QApplication::activeModalWidget();
        if (w == outer)
            w = nullptr;
        if (!w && clock->elapsed() < 5000)
            return;
        timer->stop();
        timer->deleteLater();
        delete clock;
        if (w)
            answer(w);
    });
    timer->start(10);
}

void whenModal(std::function<void(QWidget*)> answer) { whenModalOver(nullptr, std::move(answer)); }

} // namespace dlgtest
