#pragma once
// Manufacturer branding: replaces the picture files of the program folder ("about.png",
// "start.png", "app.ico") by files the manufacturer picks. Nothing is stored in the settings;
// the running program keeps the pictures it already loaded.

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QGroupBox;
class QPushButton;

namespace Ui {
class PW_ManufacturerConfig {
public:
    QDialogButtonBox* buttonBox = nullptr;
    QGroupBox* groupBox = nullptr;
    QWidget* widget = nullptr;
    QCheckBox* cb_aboutenable = nullptr;
    QPushButton* pb_aboutpage = nullptr;
    QCheckBox* cb_startenable = nullptr;
    QPushButton* pb_startpage = nullptr;
    QCheckBox* cb_appiconenable = nullptr;
    QPushButton* pb_appiconpage = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
} // namespace Ui

class PW_ManufacturerConfig : public QDialog, public Ui::PW_ManufacturerConfig {
    Q_OBJECT
public:
    PW_ManufacturerConfig(QWidget* parent = nullptr, bool modal = false,
                          Qt::WindowFlags flags = Qt::WindowFlags());

    // Copies source over targetName in the program folder, replacing it only once the copy
    // is complete. False (and nothing changed) when the source is missing, is the target
    // itself, or the copy fails.
    static bool importPicture(const QString& source, const QString& targetName);

public slots:
    void on_pb_aboutpage_clicked();
    void on_pb_startpage_clicked();
    void on_pb_appiconpage_clicked();
    virtual void validate();
    virtual void cancel();
    virtual void languageChange();

private:
    void importRow(const QString& caption, const QString& filter, const QString& targetName,
                   const QString& successText);
};
