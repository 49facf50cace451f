#pragma once
// One drawing variable: a typed value and the group code under which the DXF-like
// formats read and write it.

#include <QString>

#include "engine/base/dv_vector.h"

class DV_DictValue {
public:
    enum Type { String = 0, Int = 1, Double = 2, Vector = 3, None = 4 };

    DV_DictValue() = default;
    DV_DictValue(const QString& v, int c) : stringValue(v), type(String), code(c) {}
    DV_DictValue(int v, int c) : intValue(v), type(Int), code(c) {}
    DV_DictValue(double v, int c) : doubleValue(v), type(Double), code(c) {}
    DV_DictValue(const DV_Vector& v, int c) : vectorValue(v), type(Vector), code(c) {}

    // Only the slot named by type is meaningful.
    QString stringValue;
    int intValue = 0;
    double doubleValue = 0.0;
    DV_Vector vectorValue;
    int type = None;
    int code = 0;
};
