// Operations of the entity records that readers and writers share: application data, ellipse
// normalisation and approximation, the rotation of multi-line texts.

#include <algorithm>
#include <cmath>

#include "engine/base/dv_math.h"
#include "engine/base/dv_tolerances.h"
#include "exchange/drw_entities.h"
#include "exchange/drw_record_util.h"
#include "exchange/dxfreader.h"

namespace {

// Parameter spans this close to a full turn count as closed ellipses.
constexpr double kFullTurnTolerance = DV_Tolerance::Length;

} // namespace

bool DRW_Entity::parseAppDataGroup(int /*code*/, dxfReader* reader) {
    DRW_VariantList list;
    const std::string text = reader->heldUtf8String();
    if (!text.empty() && text[0] == '{')
        list.emplace_back(102, text.substr(1));
    appData.push_back(std::move(list));
    return true;
}

void DRW_Ellipse::correctAxis() {
    bool complete = false;
    if (staparam == endparam) {
        staparam = 0.0;
        endparam = DV_Math::TwoPi;
        complete = true;
    }
    if (ratio > 1.0) {
        const double r = ratio;
        ratio = 1.0 / r;
        const double x = secPoint.x;
        const double y = secPoint.y;
        secPoint.x = -r * y;
        secPoint.y = r * x;
        if (std::fabs(endparam - staparam - DV_Math::TwoPi) < kFullTurnTolerance)
            complete = true;
        if (!complete) {
            // The parameters now count from the old minor axis, a quarter turn further on.
            if (staparam < DV_Math::HalfPi)
                staparam += DV_Math::TwoPi;
            if (endparam < DV_Math::HalfPi)
                endparam += DV_Math::TwoPi;
            staparam -= DV_Math::HalfPi;
            endparam -= DV_Math::HalfPi;
        }
    }
}

void DRW_Ellipse::toPolyline(DRW_Polyline* polyline, int parts) const {
    if (!polyline)
        return;
    // A caller's part count is bounded too: the polyline never exceeds this many vertices per turn.
    const int n = std::min(std::max(parts, 1), 1 << 16);
    const double step = DV_Math::TwoPi / n;

    // The arc runs counter-clockwise from the start to the end parameter; an end below the start
    // means the arc passes parameter 0, equal parameters a full turn.
    double span = endparam - staparam;
    if (!std::isfinite(span) || !std::isfinite(ratio))
        return;
    if (span <= 0.0)
        span = std::fmod(span, DV_Math::TwoPi) + DV_Math::TwoPi;
    span = std::min(span, DV_Math::TwoPi);
    const bool full = std::fabs(span - DV_Math::TwoPi) < kFullTurnTolerance;

    double start = std::fmod(staparam, DV_Math::TwoPi);
    if (start < 0.0)
        start += DV_Math::TwoPi;

    const double bigR = std::hypot(secPoint.x, secPoint.y);
    const double smallR = bigR * ratio;
    const double rot = std::atan2(secPoint.y, secPoint.x);
    const double cosRot = std::cos(rot);
    const double sinRot = std::sin(rot);
    auto addAt = [&](double t) {
        const double ct = std::cos(t);
        const double st = std::sin(t);
        polyline->addVertex(DRW_Vertex(basePoint.x + ct * cosRot * bigR - st * sinRot * smallR,
                                       basePoint.y + ct * sinRot * bigR + st * cosRot * smallR, 0.0, 0.0));
    };

    // First vertex at the start, then the whole multiples of the step inside the span, then the
    // end unless it closes the turn. A multiple that falls on the end is not repeated.
    const double eps = step * DV_Tolerance::Fine;
    addAt(start);
    double k = std::floor(start / step) + 1.0;
    for (int i = 0; i <= n; ++i, k += 1.0) {
        const double t = k * step;
        if (t >= start + span - eps)
            break;
        if (t - start <= eps)
            continue;
        addAt(t);
    }
    if (!full)
        addAt(start + span);

    if (full)
        polyline->flags = 1;
    polyline->layer = layer;
    polyline->lineType = lineType;
    polyline->color = color;
    polyline->lWeight = lWeight;
    polyline->extPoint = extPoint;
}

void DRW_MText::updateAngle() {
    if (hasXAxisVec)
        angle = std::atan2(secPoint.y, secPoint.x) * DRW_RecordUtil::kDegPerRad;
}
