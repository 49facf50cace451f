#pragma once
// Small conversions shared by the native filter's files.

#include <QString>

#include <string>

#include "engine/base/dv_math.h"
#include "engine/base/dv_vector.h"
#include "exchange/drw_base.h"

namespace DV_FilterVXQUtil {


// Points are taken in two dimensions; heights stay 0.
inline DV_Vector v2(const DRW_Coord& c) { return DV_Vector(c.x, c.y); }
inline DRW_Coord c3(const DV_Vector& v) { return DRW_Coord{v.x, v.y, 0.0}; }
inline QString utf8(const std::string& s) { return QString::fromStdString(s); }
inline std::string utf8(const QString& s) { return s.toStdString(); }

} // namespace DV_FilterVXQUtil
