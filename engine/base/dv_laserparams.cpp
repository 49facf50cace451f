/*
 * Gives the 30 text fields of a pen's parameters an index so they can be handled in loops: kFields
 * holds each key and default, and field() maps the same index to the member. key, defaultValue,
 * value and setValue all share that index, and keys() builds the ordered key list once.
 */
#include "engine/base/dv_laserparams.h"

namespace {
struct FieldInfo {
    const char* key;
    const char* def;
};

// Row i must describe the member at position i of field(); a row out of order would pair a key
// with another field's value.
const FieldInfo kFields[DV_LaserParams::FieldCount] = {
    {"param_name", ""},
    {"laser_power", "50"},
    {"laser_frequency", "30"},
    {"current", "50"},
    {"pulse_width", "10"},
    {"openlight_delay", "-100"},
    {"closelight_delay", "150"},
    {"mark_speed", "1500"},
    {"finish_delay", "150"},
    {"corner_delay", "50"},
    {"mark_step", "0.05"},
    {"step_delay", "10"},
    {"skip_speed", "4000"},
    {"skipposition_delay", "10"},
    {"skipdistance_delay", "10"},
    {"minskip_delay", "200"},
    {"maxskip_delay", "500"},
    {"maxskip_distance", "10"},
    {"mark_times", "1"},
    {"endpoint_complement", "10"},
    {"acceleration_distance", "10"},
    {"markpoint_time", "0.01"},
    {"openlight_lag", "10"},
    {"point_pulsenum", "10"},
    {"circle_diameter", "1"},
    {"step_spaceing", "0.5"},
    {"addpoint_num", "10"},
    {"addpoint_distance", "0.01"},
    {"markendpoint_timecost", "0.01"},
    {"markendpoint_times", "10"},
};
}  // namespace

QString DV_LaserParams::key(int i) {
    if (i < 0 || i >= FieldCount) return QString();
    return QString::fromLatin1(kFields[i].key);
}

const QStringList& DV_LaserParams::keys() {
    // Built on the first call and reused; indexOf searches it linearly and returns -1 for an
    // unknown key, e.g. indexOf("mark_speed") is 7.
    static const QStringList list = [] {
        QStringList l;
        for (const FieldInfo& f : kFields) l << QString::fromLatin1(f.key);
        return l;
    }();
    return list;
}

QString DV_LaserParams::defaultValue(int i) {
    if (i < 0 || i >= FieldCount) return QString();
    return QString::fromLatin1(kFields[i].def);
}

int DV_LaserParams::indexOf(const QString& key) {
    return keys().indexOf(key);
}

QString* DV_LaserParams::field(int i) {
    // The pointer table is rebuilt on each call because it points into this object.
    QString* all[FieldCount] = {
        &param_name,         &laser_power,        &laser_frequency,       &current,
        &pulse_width,        &openlight_delay,    &closelight_delay,      &mark_speed,
        &finish_delay,       &corner_delay,       &mark_step,             &step_delay,
        &skip_speed,         &skipposition_delay, &skipdistance_delay,    &minskip_delay,
        &maxskip_delay,      &maxskip_distance,   &mark_times,            &endpoint_complement,
        &acceleration_distance, &markpoint_time,  &openlight_lag,         &point_pulsenum,
        &circle_diameter,    &step_spaceing,      &addpoint_num,          &addpoint_distance,
        &markendpoint_timecost, &markendpoint_times};
    if (i < 0 || i >= FieldCount) return nullptr;
    return all[i];
}

QString DV_LaserParams::value(int i) const {
    // field() does not change the object; the cast only lets the const reader share its index
    // table.
    const QString* f = const_cast<DV_LaserParams*>(this)->field(i);
    return f ? *f : QString();
}

void DV_LaserParams::setValue(int i, const QString& v) {
    if (QString* f = field(i)) *f = v;
}

bool DV_LaserParams::operator==(const DV_LaserParams& other) const {
    // Compares the texts, not the numbers, so "50" against "50.0" makes two sets unequal.
    for (int i = 0; i < FieldCount; ++i)
        if (value(i) != other.value(i)) return false;
    return true;
}
