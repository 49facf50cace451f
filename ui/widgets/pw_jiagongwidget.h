#pragma once
// The marking control strip at the bottom of the main window: mark and red-light buttons,
// red-light options, production target and counters, mark mode and the last run's time. Its
// state belongs to the active drawing: every change is stored in the drawing's marking
// settings, and another drawing becoming active shows that drawing's record.

#include <QFrame>

#include <functional>

#include "engine/entities/dv_document.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

class PW_JiagongWidget : public QFrame {
    Q_OBJECT
public:
    // The target field's text while the target box is off.
    static constexpr int noTargetShown = 99999999;

    explicit PW_JiagongWidget(QWidget* parent = nullptr);

    // The active drawing, which the strip reads its row synchronisation from and stores into;
    // installed by the shell. Without it nothing is stored.
    void setDocumentProvider(std::function<DV_Document*()> provider);

    void readState(MarkPanelState& out) const;
    MarkPanelState readState() const {
        MarkPanelState s;
        readState(s);
        return s;
    }
    // Shows a drawing's record without writing anything back.
    void applyState(const MarkPanelState& state);
    int markModeIndex() const;
    // Re-reads the four shortcut keys of group "shortcut".
    void applyShortcuts();

public slots:
    void on_cbox_makrtargetenable_toggled(bool checked);
    void on_le_marktarget_editingFinished();
    void on_pb_currentreset_clicked();
    void on_pb_totalreset_clicked();
    void slotShowGaojiGongneng();
    void storeToDocument();
    virtual void languageChange();

private:
    DV_Document* document() const;

    std::function<DV_Document*()> activeDocument;
    bool applying = false;

    QToolButton* redlight_toolButton;
    QCheckBox* cb_redlightcontour;
    QCheckBox* cb_redlightkeepshow;
    QCheckBox* cbox_makrtargetenable;
    QLineEdit* le_marktarget;
    QToolButton* pb_totalreset;
    QLabel* label_3;
    QLineEdit* le_marktotal;
    QToolButton* canshu_toolButton;
    QToolButton* pb_currentreset;
    QLabel* label_6;
    QLineEdit* le_markcurrent;
    QCheckBox* cb_checkmark;
    QComboBox* cbox_markmode;
    QCheckBox* checkBox_6;
    QLineEdit* lineEdit_8;
    QToolButton* marking_toolButton;
};
