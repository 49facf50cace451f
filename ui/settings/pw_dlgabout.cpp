/*
 * Builds the about dialog's labels and its OK and Cancel box in code, and fills the two version
 * labels once at construction. It also drives a busy ring of eight dots from a 100 ms timer; each
 * tick rotates the dots' colours and radii by one place.
 */
#include "ui/settings/pw_dlgabout.h"

#include "platform/dialogframe.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include "engine/base/dv_system.h"

namespace {
// Translations use the dialog's own context, which is the same name setupUi gives the dialog.
QString aboutTr(const char* text) {
    return QCoreApplication::translate("PW_DlgAbout", text);
}
} // namespace

void Ui::PW_DlgAbout::setupUi(QDialog* dialog) {
    dialog->setObjectName("PW_DlgAbout");
    dialog->resize(493, 438);
    dialog->setMinimumSize(300, 400);
    auto* outer = new QVBoxLayout(dialog);
    outer->setSpacing(6);
    outer->setContentsMargins(11, 11, 11, 11);
    auto* labels = new QVBoxLayout();
    labels->setSpacing(6);
    // Creates each label into the caller's member and stacks the labels in call order.
    auto label = [&](QLabel*& l, const char* name) {
        l = new QLabel(dialog);
        l->setObjectName(name);
        labels->addWidget(l);
    };
    label(label_2, "label_2");
    label(lb_swversion, "lb_swversion");
    label(label_7, "label_7");
    label(label_3, "label_3");
    label(lb_fwversion, "lb_fwversion");
    outer->addLayout(labels);
    // The expanding spacer keeps the labels at the top and the buttons at the bottom.
    outer->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttonBox->setObjectName("buttonBox");
    outer->addWidget(buttonBox);
    retranslateUi(dialog);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
}

void Ui::PW_DlgAbout::retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(aboutTr("About"));
    label_2->setText(aboutTr("software version:"));
    label_3->setText(aboutTr("firmware version:"));
}

PW_DlgAbout::PW_DlgAbout(QWidget* parent, bool modal, Qt::WindowFlags flags) : QDialog(parent, flags) {
    setModal(modal);
    setupUi(this);
    // Runs after setupUi, since buttonBox must already exist.
    vxSettingsDialogFrame(this, buttonBox);
    lb_swversion->setText(QString("VX-CAD v%1").arg(DV_System::instance()->getAppVersion()));
    lb_fwversion->setText("ZIZE v1.0.1");
}

void PW_DlgAbout::languageChange() {
    retranslateUi(this);
}

waitAnimation::waitAnimation(QWidget* parent) : QWidget(parent) {
    setObjectName("waitAnimation");
    resize(400, 300);
    setWindowTitle(QCoreApplication::translate("waitAnimation", "Form"));
    setWindowTitle("Loading . . .");
    // Placed once from the form's size; resizing later does not move the ring.
    const int w = width();
    const int h = height();
    const int R = ringRadius;
    const int o = dotOffset;
    // The diagonal dots sit 2R/3 out on each axis: with the 400 by 300 form, R 30 and offset 5,
    // dot 0 is at (165, 145) and dot 1 at (175, 125).
    const int d = (2 * R) / 3;
    const QPoint at[dotCount] = {{w / 2 - o - R, h / 2 - o}, {w / 2 - d - o, h / 2 - d - o},
                                 {w / 2 - o, h / 2 - o - R}, {w / 2 + d - o, h / 2 - d - o},
                                 {w / 2 - o + R, h / 2 - o}, {w / 2 + d - o, h / 2 + d - o},
                                 {w / 2 - o, h / 2 - o + R}, {w / 2 - d - o, h / 2 + d - o}};
    for (int i = 0; i < dotCount; ++i) {
        colours[i] = QColor(9, 126, 186, 255);
        centres[i] = at[i];
        // Radii 1 to 8 make the dots grow around the ring; advance only rotates these values, so
        // the set of sizes never changes.
        radii[i] = i + 1;
    }
    stepTimer = new QTimer(this);
    connect(stepTimer, &QTimer::timeout, this, [this] { advance(); });
}

void waitAnimation::start() {
    qDebug() << "开始动画";
    // One step every 100 ms, so the pattern repeats every 800 ms.
    stepTimer->start(100);
}

void waitAnimation::stop() {
    qDebug() << "停止动画";
    stepTimer->stop();
    // Repaints once so that the last state shows; the dots keep their rotated order.
    update();
}

bool waitAnimation::isRunning() const {
    return stepTimer->isActive();
}

void waitAnimation::advance() {
    // The last dot is saved first because the shift overwrites it: after one step, dot 0 has
    // radius 8 and dot 1 has radius 1.
    const QColor lastColour = colours[dotCount - 1];
    const int lastRadius = radii[dotCount - 1];
    for (int i = dotCount - 1; i > 0; --i) {
        colours[i] = colours[i - 1];
        radii[i] = radii[i - 1];
    }
    colours[0] = lastColour;
    radii[0] = lastRadius;
    update();
}

void waitAnimation::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    for (int i = 0; i < dotCount; ++i) {
        // Pen and brush share one colour, so each dot is a filled disc.
        painter.setPen(QPen(colours[i], 1, Qt::CustomDashLine));
        painter.setBrush(QBrush(colours[i], Qt::SolidPattern));
        painter.drawEllipse(centres[i], radii[i], radii[i]);
    }
}
