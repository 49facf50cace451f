/*
 * A frameless splash-style dialog holding one label, preset to a wait message; setText replaces
 * that message and text reads it.
 */
#include "ui/dialogs/dlghourglass.h"

#include <QLabel>
#include <QVBoxLayout>

DlgHourglass::DlgHourglass(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::SplashScreen);
    resize(250, 60);
    label = new QLabel(tr("Working,please wait..."));
    auto* lay = new QVBoxLayout;
    lay->addWidget(label);
    setLayout(lay);
}

void DlgHourglass::setText(const QString& text) {
    label->setText(text);
}

QString DlgHourglass::text() const {
    return label->text();
}
