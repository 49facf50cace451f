/*
 * Builds two option forms in code. NQ_WidgetOptionsDialog places General, Toolbar and Statusbar
 * group boxes inside a sunken frame, above a Save/Cancel box that only accepts or rejects. The
 * group boxes hold a style check box and combo, a style-sheet path field with a browse button, and
 * check boxes with spin boxes. The dialog itself reads and writes no settings. NQ_DeviceOptions
 * offers a device combo that is loaded from, and saved to, the Hardware/Device key of the default
 * QSettings.
 */
#include "ui/dialogs/nq_widgetoptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Creates a widget parented to parent and named after name, so it can be found with findChild
// under that name.
template <class W> W* widgetOption(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Translates under the given context, the dialog's class name in both forms.
QString widgetText(const char* context, const char* text) { return QCoreApplication::translate(context, text); }

// The range is set before the value because setValue clamps to the current range. With the reverse
// order, a start of 150 would fall to the default maximum of 99.
QSpinBox* widgetSpin(QWidget* parent, const char* name, int lo, int hi, int value) {
    auto* s = widgetOption<QSpinBox>(parent, name);
    s->setRange(lo, hi);
    s->setValue(value);
    return s;
}

} // namespace

NQ_WidgetOptionsDialog::NQ_WidgetOptionsDialog(QWidget* parent) : QDialog(parent) {
    const char* ctx = "NQ_WidgetOptionsDialog";
    // A freshly constructed dialog has no name, so this gives it the class name.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("NQ_WidgetOptionsDialog"));
    resize(326, 417);
    setWindowTitle(widgetText(ctx, "Widget Options"));
    auto* outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout_4"));
    auto* frame = widgetOption<QFrame>(this, "frame");
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setLineWidth(1);
    auto* inner = new QGridLayout(frame);
    inner->setObjectName(QStringLiteral("gridLayout"));

    auto* general = widgetOption<QGroupBox>(frame, "groupBox_3");
    general->setTitle(widgetText(ctx, "General"));
    auto* g6 = new QGridLayout(general);
    g6->setObjectName(QStringLiteral("gridLayout_6"));
    style_checkbox = widgetOption<QCheckBox>(general, "style_checkbox");
    style_checkbox->setText(widgetText(ctx, "Style"));
    style_combobox = widgetOption<QComboBox>(general, "style_combobox");
    stylesheet_button = widgetOption<QPushButton>(general, "stylesheet_button");
    stylesheet_button->setText(widgetText(ctx, "Style Sheet"));
    stylesheet_field = widgetOption<QLineEdit>(general, "stylesheet_field");
    stylesheet_field->setToolTip(widgetText(ctx, "Input the path of a Qt style sheet."));
    g6->addWidget(style_checkbox, 0, 0);
    g6->addWidget(style_combobox, 0, 1);
    g6->addWidget(stylesheet_button, 1, 0);
    // The path field spans both columns of the third row.
    g6->addWidget(stylesheet_field, 2, 0, 1, 2);
    inner->addWidget(general, 0, 0);

    auto* toolbar = widgetOption<QGroupBox>(frame, "groupBox");
    toolbar->setTitle(widgetText(ctx, "Toolbar"));
    auto* g2 = new QGridLayout(toolbar);
    g2->setObjectName(QStringLiteral("gridLayout_2"));
    theme_checkbox = widgetOption<QCheckBox>(toolbar, "theme_checkbox");
    theme_checkbox->setText(widgetText(ctx, "Use themed icons"));
    toolbar_icon_size_checkbox = widgetOption<QCheckBox>(toolbar, "toolbar_icon_size_checkbox");
    toolbar_icon_size_checkbox->setText(widgetText(ctx, "Icon Size"));
    // Icon side from 8 to 150 pixels, starting at 24.
    toolbar_icon_size_spinbox = widgetSpin(toolbar, "toolbar_icon_size_spinbox", 8, 150, 24);
    toolbar_icon_size_spinbox->setToolTip(widgetText(ctx, "side length in pixels"));
    g2->addWidget(theme_checkbox, 0, 0);
    g2->addWidget(toolbar_icon_size_checkbox, 1, 0);
    g2->addWidget(toolbar_icon_size_spinbox, 1, 1);
    inner->addWidget(toolbar, 1, 0);

    auto* statusbar = widgetOption<QGroupBox>(frame, "groupBox_2");
    statusbar->setTitle(widgetText(ctx, "Statusbar"));
    auto* g5 = new QGridLayout(statusbar);
    g5->setObjectName(QStringLiteral("gridLayout_5"));
    statusbar_height_checkbox = widgetOption<QCheckBox>(statusbar, "statusbar_height_checkbox");
    statusbar_height_checkbox->setText(widgetText(ctx, "Height"));
    // Height and font size both range over 0 to 99 and start at 0.
    statusbar_height_spinbox = widgetSpin(statusbar, "statusbar_height_spinbox", 0, 99, 0);
    statusbar_fontsize_checkbox = widgetOption<QCheckBox>(statusbar, "statusbar_fontsize_checkbox");
    statusbar_fontsize_checkbox->setText(widgetText(ctx, "Font Size"));
    statusbar_fontsize_spinbox = widgetSpin(statusbar, "statusbar_fontsize_spinbox", 0, 99, 0);
    g5->addWidget(statusbar_height_checkbox, 0, 0);
    g5->addWidget(statusbar_height_spinbox, 0, 1);
    g5->addWidget(statusbar_fontsize_checkbox, 1, 0);
    g5->addWidget(statusbar_fontsize_spinbox, 1, 1);
    inner->addWidget(statusbar, 2, 0);

    outer->addWidget(frame, 0, 0);
    buttonBox = widgetOption<QDialogButtonBox>(this, "buttonBox");
    // Save carries the accept role, so the button box emits accepted for it and the dialog
    // accepts.
    buttonBox->setStandardButtons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    buttonBox->setCenterButtons(true);
    outer->addWidget(buttonBox, 1, 0);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(stylesheet_button, &QPushButton::released, this, &NQ_WidgetOptionsDialog::chooseStyleSheet);
}

void NQ_WidgetOptionsDialog::chooseStyleSheet() {
    // No caption, folder or filter is given, so the platform dialog's defaults apply.
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), QString());
    // Cancelling the file dialog returns an empty path, which leaves the field as it was.
    if (!path.isEmpty())
        stylesheet_field->setText(QDir::toNativeSeparators(path));
}

NQ_DeviceOptions::NQ_DeviceOptions(QWidget* parent) : QFrame(parent) {
    const char* ctx = "NQ_DeviceOptions";
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("NQ_DeviceOptions"));
    resize(234, 114);
    setWindowTitle(widgetText(ctx, "Form"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto* group = widgetOption<QGroupBox>(this, "groupBox");
    group->setTitle(widgetText(ctx, "Device"));
    auto* grid = new QGridLayout(group);
    grid->setObjectName(QStringLiteral("gridLayout"));
    device_combobox = widgetOption<QComboBox>(group, "device_combobox");
    // The four fixed device names. The stored setting is matched against these exact texts.
    device_combobox->addItems({QStringLiteral("Mouse"), QStringLiteral("Tablet"), QStringLiteral("Trackpad"),
                               QStringLiteral("Touchscreen")});
    grid->addWidget(device_combobox, 0, 0);
    layout->addWidget(group);
    save_button = widgetOption<QPushButton>(this, "save_button");
    save_button->setText(widgetText(ctx, "Save"));
    layout->addWidget(save_button, 0, Qt::AlignHCenter);

    QSettings settings;
    // "Mouse" is used when the key has never been written.
    const QString device = settings.value(QStringLiteral("Hardware/Device"), QStringLiteral("Mouse")).toString();
    // Matching is exact and case-sensitive. A stored "mouse" gives -1, leaves no entry current,
    // and a later save then writes the empty current text.
    device_combobox->setCurrentIndex(device_combobox->findText(device, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // save runs on press, before the release that closes the parent, so the setting is written
    // before the window goes.
    connect(save_button, &QPushButton::pressed, this, &NQ_DeviceOptions::save);
    // Without a parent the button only saves and nothing is closed.
    if (parent)
        connect(save_button, &QPushButton::released, parent, &QWidget::close);
}

void NQ_DeviceOptions::save() {
    QSettings settings;
    // Stores the visible text of the current entry, not its index.
    settings.setValue(QStringLiteral("Hardware/Device"), device_combobox->currentText());
}
