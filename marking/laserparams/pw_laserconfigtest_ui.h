/*
 * Builds the dialog's widgets in code rather than from a form file, parenting each to the dialog
 * and placing them in a vertical layout that holds a form of three labelled spin boxes above a
 * centred button row. setupUi must run before retranslateUi, because retranslateUi dereferences
 * the label and button pointers that setupUi creates; it can then be called again on its own to
 * relabel them. The object names set here are what connectSlotsByName matches against slots named
 * on_<object>_<signal>, so renaming a widget silently unhooks its slot.
 */
#pragma once
// Form of the laser test dialog, built in code: frequency, power and duration above the
// "open laser" / "close laser" pair.

#include <QCoreApplication>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QSpacerItem>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace Ui {

class PW_LaserConfigTest {
public:
    QVBoxLayout* verticalLayout = nullptr;
    QFormLayout* formLayout = nullptr;
    QLabel* label_freq = nullptr;
    QSpinBox* sb_freq = nullptr;
    QLabel* label_power = nullptr;
    QSpinBox* sb_power = nullptr;
    QLabel* label_opentime = nullptr;
    QSpinBox* sb_opentime = nullptr;
    QHBoxLayout* buttonLayout = nullptr;
    QToolButton* tb_openlaser = nullptr;
    QToolButton* tb_closelaser = nullptr;

    void setupUi(QDialog* dlg) {
        // Keeps any object name the caller already gave the dialog.
        if (dlg->objectName().isEmpty())
            dlg->setObjectName(QStringLiteral("PW_LaserConfigTest"));
        dlg->resize(300, 190);
        dlg->setMinimumSize(250, 190);
        verticalLayout = new QVBoxLayout(dlg);
        formLayout = new QFormLayout();
        label_freq = new QLabel(dlg);
        // Arguments are minimum, maximum, step and start value: frequency from 1 to 9999999 Hz,
        // stepping by 10000, starting at 20000.
        sb_freq = spin(dlg, "sb_freq", 1, 9999999, 10000, 20000);
        formLayout->addRow(label_freq, sb_freq);
        label_power = new QLabel(dlg);
        sb_power = spin(dlg, "sb_power", 1, 100, 10, 50);
        formLayout->addRow(label_power, sb_power);
        label_opentime = new QLabel(dlg);
        // Duration in milliseconds, from 10 up to 36000000 (ten hours), starting at 3000.
        sb_opentime = spin(dlg, "sb_opentime", 10, 36000000, 1000, 3000);
        formLayout->addRow(label_opentime, sb_opentime);
        verticalLayout->addLayout(formLayout);

        buttonLayout = new QHBoxLayout();
        // Expanding spacers on both sides keep the two buttons centred as the dialog widens.
        buttonLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
        tb_openlaser = button(dlg, "tb_openlaser");
        tb_closelaser = button(dlg, "tb_closelaser");
        buttonLayout->addWidget(tb_openlaser);
        buttonLayout->addWidget(tb_closelaser);
        buttonLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout->addLayout(buttonLayout);

        retranslateUi(dlg);
        // Must come after every object name is set, since it matches children by name at this
        // moment only.
        QMetaObject::connectSlotsByName(dlg);
    }

    void retranslateUi(QDialog* dlg) {
        dlg->setWindowTitle(tr("Laser test"));
        label_freq->setText(tr("Frequency(Hz)"));
        label_power->setText(tr("Power(%)"));
        label_opentime->setText(tr("Duration(ms)"));
        tb_openlaser->setText(tr("open laser"));
        tb_closelaser->setText(tr("close laser"));
    }

private:
    // The context string must match the one used in the translation files, or no text is
    // translated.
    static QString tr(const char* text) { return QCoreApplication::translate("PW_LaserConfigTest", text); }
    static QSpinBox* spin(QWidget* parent, const char* name, int lo, int hi, int step, int value) {
        auto* s = new QSpinBox(parent);
        s->setObjectName(QLatin1String(name));
        // The range is set before the value so that a start value such as 20000 is not clamped by
        // the spin box's default range.
        s->setRange(lo, hi);
        s->setSingleStep(step);
        s->setValue(value);
        return s;
    }
    static QToolButton* button(QWidget* parent, const char* name) {
        auto* b = new QToolButton(parent);
        b->setObjectName(QLatin1String(name));
        b->setMinimumSize(120, 30);
        return b;
    }
};

} // namespace Ui
