#pragma once
// The motion manager's records: the stations to open and one record per axis, kept in group
// "YunDongKongZhi" of the machine ini. Axis i is group "YunDongKongZhi/YunDongAxis" with
// keys "<i>/station", "<i>/axiss", ...; the current axis is "currentAxis" of that group.
// Stations are group "YunDongKongZhi/YunDongStation" with "count" and "<i>/number",
// "<i>/type". Without stored records there is one marking station (number 0, type 5) and five
// axes, the current one being 4, the laser axis.

#include <QObject>
#include <QString>
#include <QVector>

#include <cstdarg>

struct MSTAxisParam {
    int station = 0;
    quint16 axiss = 0; // axis number on the station
    int unitType = 0;  // 0: user units are thousandths of a pulse turn (factor 1000)
    int pulseTurn = 10000;
    double pulseUnit = 1000.0;
    double pointTarget = 10000.0; // running speed, pulses per second
    double pointAcc = 100000.0;
    quint16 pointType = 0;
    quint16 axisStopType = 0;
    int pulseMode = 0;
    bool zeroHard = false;
    bool axisLimit = false;
    int axisLimitNeg = 0;
    int axisLimitPos = 0;
    double zeroHigh = 10000.0; // homing: search speed, pulses per second
    double zeroLow = 1000.0;   // homing: creep value, taken by the devices as the second speed
    // Homing: stop time and the ramps to the two speeds (ms), the home method, and the home's
    // offset in pulses from where the search ends.
    quint16 homeStopTime = 0;
    quint16 homeHighAccTime = 0;
    quint16 homeLowAccTime = 0;
    quint16 homeMode = 0;
    double homeOffset = 0.0;
    bool servo = true; // the servo enable level applied while the program runs

    // Pulses per user unit.
    double pulseFactor() const { return unitType != 0 ? pulseUnit : 1000.0; }
};

struct MSTStation {
    quint16 number = 0;
    qint16 type = 5; // 5: a marking station
};

class MSTParamPr : public QObject {
    Q_OBJECT
public:
    static MSTParamPr& instance();

    static constexpr int minimumAxes = 5;

    // Reloads the stations and the axis records from the machine ini.
    void load();
    // Writes them back (the motion settings dialog).
    void save() const;

    const QVector<MSTStation>& stations() const { return m_stations; }
    void setStations(const QVector<MSTStation>& stations);
    int axisCount() const { return m_axes.size(); }
    // The record of axis index, or of the current axis for -1; the lists are filled with
    // defaults first when they hold no station or four axes or fewer.
    MSTAxisParam& axisParam(int index);
    void setAxisParam(int index, const MSTAxisParam& p);
    int currentAxis() const { return m_currentAxis; }
    void setCurrentAxis(int index);

    // Reports a controller result code: codes above 9999 go out as a message, others to the
    // debug log by their sign. Returns the code.
    int reportResult(int code, const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 3, 4)))
#endif
        ;

signals:
    void message(int code, const QString& text);

private:
    MSTParamPr();
    void ensureDefaults();

    QVector<MSTStation> m_stations;
    QVector<MSTAxisParam> m_axes;
    int m_currentAxis = 4;
    bool m_loaded = false;
};
