#pragma once
// Two small option forms of the main window: "Widget Options" (style, style sheet, tool-bar
// icons, status bar) and the pointing-device frame stored under "Hardware/Device".

#include <QDialog>
#include <QFrame>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class NQ_WidgetOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit NQ_WidgetOptionsDialog(QWidget* parent = nullptr);

    QCheckBox* style_checkbox = nullptr;
    QComboBox* style_combobox = nullptr;
    QPushButton* stylesheet_button = nullptr;
    QLineEdit* stylesheet_field = nullptr;
    QCheckBox* theme_checkbox = nullptr;
    QCheckBox* toolbar_icon_size_checkbox = nullptr;
    QSpinBox* toolbar_icon_size_spinbox = nullptr;
    QCheckBox* statusbar_height_checkbox = nullptr;
    QSpinBox* statusbar_height_spinbox = nullptr;
    QCheckBox* statusbar_fontsize_checkbox = nullptr;
    QSpinBox* statusbar_fontsize_spinbox = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

public slots:
    void chooseStyleSheet();
};

class NQ_DeviceOptions : public QFrame {
    Q_OBJECT
public:
    explicit NQ_DeviceOptions(QWidget* parent = nullptr);

    QComboBox* device_combobox = nullptr;
    QPushButton* save_button = nullptr;

public slots:
    void save();
};
