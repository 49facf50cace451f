#pragma once
// The pen panel: the list of marking pens ("listWidget") and the parameter table of the
// current pen ("paramWidget"). Edits stay in the panel until updateContainerLaserparam asks
// the shell to copy the current pen into the active drawing.

#include <QWidget>

#include "engine/base/dv_laserparams.h"

class QListWidget;
class QTableWidget;
class QTableWidgetItem;

class PW_DazivEzurWidget : public QWidget {
    Q_OBJECT
public:
    PW_DazivEzurWidget(QWidget* parent = nullptr, const char* name = nullptr,
                       Qt::WindowFlags flags = Qt::WindowFlags());

    int penCount() const { return pens.size(); }
    int currentRow() const;
    // The parameters of the current pen (empty record without one).
    DV_LaserParams penParamsOfRow() const;
    // Replaces the pens when the list holds at least penCount() entries.
    void setPenParamList(const DV_PenParamsList& list);
    QString getMarkTimesValue() const;
    // Marks the frequency cell when it is outside the active laser type's range
    // ("minpwm" and "maxpwm" in kHz of the active laser kind's group; 20-80 for analog and SPI); true when within.
    bool checkLaserFrenqcy();
    void setPanelEnabled(bool on);

    QListWidget* penList() const { return list; }
    QTableWidget* paramTable() const { return params; }

public slots:
    void onPenListItemChanged(int row);

signals:
    void updateContainerLaserparam();

private:
    void showPen(int row);
    void onParamEdited(QTableWidgetItem* item);

    QListWidget* list;
    QTableWidget* params;
    DV_PenParamsList pens;
    bool filling = false;
};
