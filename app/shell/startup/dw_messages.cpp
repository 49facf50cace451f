/*
 * Shows a message through the first route that fits: an installed sink, then stderr when no box
 * can be answered, else a modal box with one Confirm button. The sink is a function-local static
 * and stays empty until set, so boxes are the default.
 */
#include "app/shell/startup/dw_messages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>

bool dwCanShowDialogs() {
    // Boxes need a widget application. A core or GUI-only application counts as having no display.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    const QString platform = QGuiApplication::platformName();
    return platform != "offscreen" && platform != "minimal";
}

DW_MessageSink& dwMessageSink() {
    static DW_MessageSink sink;
    return sink;
}

void dwMessage(QMessageBox::Icon icon, const QString& title, const QString& text, QWidget* parent) {
    if (dwMessageSink()) {
        dwMessageSink()(icon, title, text);
        return;
    }
    if (!dwCanShowDialogs()) {
        std::fprintf(stderr, "%s: %s\n", title.toLocal8Bit().constData(), text.toLocal8Bit().constData());
        std::fflush(stderr);
        return;
    }
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent,
                    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // A box with no parent is made application-modal, so it still blocks input to every window.
    if (!parent) box.setWindowModality(Qt::ApplicationModal);
    box.setStandardButtons(QMessageBox::Ok);
    box.setButtonText(QMessageBox::Ok, QCoreApplication::translate("DW_Messages", "Confirm"));
    box.exec();
}
