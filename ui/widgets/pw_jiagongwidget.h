#pragma once
// The marking panel: production target and counters, mark mode, red-light options, the last
// mark time and the mark / red-light / counter-reset buttons with their shortcuts.

#include <QWidget>

#include "engine/entities/dv_document.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class PW_JiagongWidget : public QWidget {
    Q_OBJECT
public:
    // The target field's text while the target check is off.
    static constexpr int noTargetShown = 99999999;

    explicit PW_JiagongWidget(QWidget* parent = nullptr);

    // The state record a document stores; documentCounter comes from the active document
    // (0 without one).
    MarkPanelState getState(int documentCounter = 0) const;
    // Applied with the panel's signals blocked.
    void setState(const MarkPanelState& state);
    // Re-reads the button shortcuts from group "shortcut" of the machine ini.
    void applyShortcuts();

    QPushButton* markButton() const { return pbMark; }
    QPushButton* redlightButton() const { return pbRedlight; }
    QPushButton* currentResetButton() const { return pbCurrentReset; }
    QPushButton* totalResetButton() const { return pbTotalReset; }

public slots:
    void on_pb_currentreset_clicked();
    void on_pb_totalreset_clicked();

signals:
    void markRequested();
    void redlightRequested();
    void countersReset();

private:
    QCheckBox* targetEnable;
    QLineEdit* target;
    QLineEdit* current;
    QLineEdit* total;
    QComboBox* markMode;
    QCheckBox* selectedOnly;
    QCheckBox* keepRedlight;
    QCheckBox* redlightContour;
    QLineEdit* markTime;
    QPushButton* pbMark;
    QPushButton* pbRedlight;
    QPushButton* pbCurrentReset;
    QPushButton* pbTotalReset;
};
