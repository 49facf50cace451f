#pragma once
// One pen's marking parameters: 30 texts under fixed ini keys. Values stay text and are
// converted to numbers only where they are used, so a set read from a file is saved back
// exactly as it was read.

#include <QList>
#include <QString>
#include <QStringList>

class DV_LaserParams {
public:
    enum { FieldCount = 30 };

    QString param_name;
    QString laser_power;
    QString laser_frequency;
    QString current;
    QString pulse_width;
    QString openlight_delay;
    QString closelight_delay;
    QString mark_speed;
    QString finish_delay;
    QString corner_delay;
    QString mark_step;
    QString step_delay;
    QString skip_speed;
    QString skipposition_delay;
    QString skipdistance_delay;
    QString minskip_delay;
    QString maxskip_delay;
    QString maxskip_distance;
    QString mark_times;
    QString endpoint_complement;
    QString acceleration_distance;
    QString markpoint_time;
    QString openlight_lag;
    QString point_pulsenum;
    QString circle_diameter;
    QString step_spaceing;
    QString addpoint_num;
    QString addpoint_distance;
    QString markendpoint_timecost;
    QString markendpoint_times;

    // Field i in declared order (0 = param_name); the keys keep their stored spellings.
    static QString key(int i);
    static const QStringList& keys();
    // The value a missing key reads as; empty for param_name, whose default is the group name.
    static QString defaultValue(int i);
    // Index of a key, -1 when it is not one of the 30.
    static int indexOf(const QString& key);

    // Out-of-range indices read as empty and are ignored on write.
    QString value(int i) const;
    void setValue(int i, const QString& v);

    bool operator==(const DV_LaserParams& other) const;
    bool operator!=(const DV_LaserParams& other) const { return !(*this == other); }

private:
    QString* field(int i);
};

using DV_PenParamsList = QList<DV_LaserParams>;
