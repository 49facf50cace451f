#pragma once
// Settings dialog of one scale plate. Lengths are shown as they appear on the canvas (times
// the scale of the plate's accumulated transform) and scaled back when written. The straight
// and circular pages keep separate tick widgets; switching pages copies them across, and the
// record is always written from the straight page's widgets.

#include <QDialog>

#include <memory>

#include "marking/dialogs/pw_dlgscaleplate_ui.h"
#include "marking/objects/dv_scaleplate.h"

class PW_FontChooser;
class QAbstractButton;
class QListWidget;

class PW_DlgScalePlate : public QDialog, public Ui_PW_DlgScalePlate {
    Q_OBJECT
public:
    explicit PW_DlgScalePlate(QWidget* parent = nullptr, bool modal = true,
                              Qt::WindowFlags f = Qt::WindowFlags());
    ~PW_DlgScalePlate() override;

    void setScalePlate(DV_ScalePlate* plate);
    void updateScalePlate();
    DV_ScalePlate* scalePlate() const { return m_plate; }

    // The values the dialog remembers as shown for the ten scaled fields.
    const DV_ScalePlateData& shownValues() const { return m_shown; }
    PW_FontChooser* fontChooser() const { return m_fonts; }

    // The font chooser's operations (outline and single-line kinds only).
    void initTTFFontComboBox(QComboBox* combo);
    void initSHXFontComboBox(QComboBox* combo);
    void addFontItem(const QString& name, bool plain = false);

public slots:
    void on_buttonBox_clicked(QAbstractButton* button);
    void on_sb_radius_editingFinished();
    void onFontTypeButtonClicked(QAbstractButton* button);

private slots:
    void switchPage();
    void heightsEdited();
    void plateHeightEdited();

private:
    bool straightPage() const;

    DV_ScalePlate* m_plate = nullptr;
    DV_ScalePlateData m_shown;
    QString m_fontName;
    PW_FontChooser* m_fonts = nullptr;
};
