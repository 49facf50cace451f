#pragma once
// The card settings dialog: the motion stations the program opens and, per axis, the station
// it is on, its number there and how many pulses move it by one unit. The values are the
// motion manager's (MSTParamPr, group "YunDongKongZhi" of the machine ini) and are written
// only when the user accepts valid values.

#include <QDialog>
#include <QVector>

#include "motion/core/mstparampr.h"

class QSpinBox;
class QTableWidget;

struct YD_StationSettings {
    QVector<MSTStation> stations;
    QVector<MSTAxisParam> axes;
    int currentAxis = 4;

    // The motion manager's records as stored.
    static YD_StationSettings load();
    // Into the motion manager and the machine ini.
    void save() const;
    // Empty when the records can be stored; otherwise the reason.
    QString validate() const;
};

class ydkz_station : public QDialog {
    Q_OBJECT
public:
    explicit ydkz_station(QWidget* parent = nullptr, const char* name = nullptr,
                          Qt::WindowFlags flags = Qt::WindowFlags());

    YD_StationSettings values() const;
    void setValues(const YD_StationSettings& settings);

public slots:
    void accept() override;

signals:
    // Emitted after accepted values have been stored.
    void stationChanged();

protected:
    virtual void showWarning(const QString& text);

private:
    QTableWidget* m_stations = nullptr;
    QTableWidget* m_axes = nullptr;
    QSpinBox* m_current = nullptr;
    YD_StationSettings m_shown; // the fields the dialog does not show are kept as loaded
};
