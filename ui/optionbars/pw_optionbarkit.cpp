/*
 * Shared pieces for the option bars: a styled horizontal row, widgets appended to it by object
 * name, translated texts, evaluation of typed numbers, and reads and writes of grouped settings. A
 * bar calls makeRow first. Each add function then parents its widget to the bar and appends it to
 * that row, in call order.
 */
#include "ui/optionbars/pw_optionbarkit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_settingsstore.h"

namespace PW_OptionBarKit {

namespace {
// Style sheets give the bar a tinted background and its input widgets a white one.
const char* const barLook = "background-color: rgb(191, 219, 255);";
const char* const inputLook = "background-color: rgb(255, 255, 255);";

template <class W> W* kitAdd(QWidget* bar, const char* name) {
    auto* w = new W(bar);
    w->setObjectName(QString::fromLatin1(name));
    // Only a horizontal row, such as the one makeRow builds, takes the widget; without one, the
    // widget is parented to the bar but not laid out.
    if (auto* row = qobject_cast<QHBoxLayout*>(bar->layout()))
        row->addWidget(w);
    return w;
}
} // namespace

QHBoxLayout* makeRow(QWidget* bar, const char* context) {
    // A name already set on the bar is kept; context only fills an empty one.
    if (bar->objectName().isEmpty())
        bar->setObjectName(QString::fromLatin1(context));
    bar->setStyleSheet(QString::fromLatin1(barLook));
    auto* row = new QHBoxLayout(bar);
    row->setObjectName(QStringLiteral("hboxLayout"));
    row->setSpacing(6);
    row->setContentsMargins(1, 1, 1, 1);
    return row;
}

QLabel* addLabel(QWidget* bar, const char* name) {
    QLabel* l = kitAdd<QLabel>(bar, name);
    l->setWordWrap(false);
    return l;
}

QLineEdit* addLineEdit(QWidget* bar, const char* name) {
    QLineEdit* e = kitAdd<QLineEdit>(bar, name);
    e->setStyleSheet(QString::fromLatin1(inputLook));
    return e;
}

QSpinBox* addSpinBox(QWidget* bar, const char* name, int minimum, int maximum) {
    QSpinBox* s = kitAdd<QSpinBox>(bar, name);
    s->setStyleSheet(QString::fromLatin1(inputLook));
    s->setRange(minimum, maximum);
    return s;
}

QComboBox* addComboBox(QWidget* bar, const char* name, int items) {
    QComboBox* c = kitAdd<QComboBox>(bar, name);
    c->setStyleSheet(QString::fromLatin1(inputLook));
    // Adds items blank entries for the caller to fill; an items value of zero or less adds none.
    for (int i = 0; i < items; ++i)
        c->addItem(QString());
    return c;
}

QCheckBox* addCheckBox(QWidget* bar, const char* name) {
    return kitAdd<QCheckBox>(bar, name);
}

QToolButton* addToolButton(QWidget* bar, const char* name) {
    return kitAdd<QToolButton>(bar, name);
}

QRadioButton* addRadioButton(QWidget* bar, const char* name) {
    return kitAdd<QRadioButton>(bar, name);
}

QFrame* addSeparator(QWidget* bar, const char* name) {
    QFrame* f = kitAdd<QFrame>(bar, name);
    f->setFrameShape(QFrame::VLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

// context must match the one the text was marked under, or no translation is found.
QString barText(const char* context, const char* text) {
    return QCoreApplication::translate(context, text);
}

QString number(double value) {
    return QString("%1").arg(value);
}

double evaluate(const QString& text, bool* ok) {
    bool good = false;
    const double v = DV_Math::eval(text, &good);
    if (ok)
        *ok = good;
    // On failure the result is 0.0 whatever eval returned, so a caller must read ok to tell "0"
    // from text that does not evaluate; for example, "abc" gives 0.0 with ok false.
    return good ? v : 0.0;
}

QString readText(const char* group, const char* key, const QString& def) {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    // Each access opens the group and closes it again, so calls never leave a group open.
    s->beginGroup(QString::fromLatin1(group));
    const QString v = s->readEntry(QString::fromLatin1(key), def);
    s->endGroup();
    return v;
}

int readNum(const char* group, const char* key, int def) {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup(QString::fromLatin1(group));
    const int v = s->readNumEntry(QString::fromLatin1(key), def);
    s->endGroup();
    return v;
}

void writeEntry(const char* group, const char* key, const QVariant& value) {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup(QString::fromLatin1(group));
    s->writeEntry(QString::fromLatin1(key), value);
    s->endGroup();
}

void wrongType(const char* text) {
    // The text is passed through "%s" so that any % in it is printed rather than read as a format.
    DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR, "%s", text);
}

void setChecked(QAbstractButton* button, bool on) {
    // Null buttons are skipped, and the state is only set when it differs.
    if (button && button->isChecked() != on)
        button->setChecked(on);
}

} // namespace PW_OptionBarKit
