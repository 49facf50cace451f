/*
 * Turns SVG path data text into a QPainterPath. readPathData scans one command letter at a time,
 * reads its numbers, and runs the command once per group of arguments. Along the way it tracks the
 * current point, the subpath start and the last control point, so smooth curves can reflect that
 * point. Elliptic arcs go to appendArc, which finds the ellipse centre from the two endpoints and
 * appends the arc as a run of cubic Béziers. Reading stops with false at an unknown command
 * letter.
 */
#include "fileio/svg/dv_svgpathdata.h"

#include <cmath>
#include <vector>

#include "fileio/svg/dv_svgvalues.h"

namespace DV_SvgPathData {

// Appends to path from its current point, which must already be (curX, curY); no moveTo is issued.
// The work is done in a space where the ellipse is a unit circle, and the curves are then mapped
// back.
void appendArc(QPainterPath& path, double rx, double ry, double rotation, int largeArc, int sweep,
               double endX, double endY, double curX, double curY) {
    // A negative radius is used as its magnitude.
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    const double phi = rotation * M_PI / 180.0;
    const double sphi = std::sin(phi), cphi = std::cos(phi);
    const double dx = (curX - endX) / 2.0, dy = (curY - endY) / 2.0;
    // Half the chord from end to start, rotated by -rotation into the ellipse's axes.
    const double x1 = cphi * dx + sphi * dy, y1 = -sphi * dx + cphi * dy;
    const double lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
    // Radii too small to join the two points are scaled up until they just fit: rx=ry=1 from (0,0)
    // to (4,0) gives lambda 4 and radii 2.
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    // This matrix rotates by -rotation and divides by the radii, mapping the ellipse onto a unit
    // circle. Both endpoints are mapped with it.
    const double a00 = cphi / rx, a01 = sphi / rx, a10 = -sphi / ry, a11 = cphi / ry;
    const double x0 = a00 * curX + a01 * curY, y0 = a10 * curX + a11 * curY;
    const double x1u = a00 * endX + a01 * endY, y1u = a10 * endX + a11 * endY;
    const double d = (x1u - x0) * (x1u - x0) + (y1u - y0) * (y1u - y0);
    // d is the squared chord length in that space. Moving s = sqrt(1/d - 1/4) chord lengths along
    // the chord's perpendicular from its midpoint reaches a point 1 away from both ends. A
    // slightly negative value from rounding is clamped, putting the centre at the midpoint.
    double f = 1.0 / d - 0.25;
    if (f < 0)
        f = 0;
    double s = std::sqrt(f);
    // Two centres fit the endpoints; equal flags pick the one on the other side of the chord.
    if (sweep == largeArc)
        s = -s;
    const double xc = 0.5 * (x0 + x1u) - s * (y1u - y0);
    const double yc = 0.5 * (y0 + y1u) + s * (x1u - x0);
    const double th0 = std::atan2(y0 - yc, x0 - xc);
    const double th1 = std::atan2(y1u - yc, x1u - xc);
    double dth = th1 - th0;
    // The angle is made positive when sweep is set and negative otherwise, going the long way
    // round when needed.
    if (dth < 0 && sweep)
        dth += 2 * M_PI;
    else if (dth > 0 && !sweep)
        dth -= 2 * M_PI;
    // The sweep is cut into equal pieces, their count being its size divided by this constant,
    // rounded up.
    const double pieces = std::ceil(std::fabs(dth / 1.5717963267948964));
    // Zero radii and coincident ends give NaN here; nothing is appended for them.
    if (!(pieces > 0) || pieces > 1e6)
        return;
    const int n = int(pieces);
    auto back = [&](double x, double y) {
        // Inverse of the matrix above: scale by the radii, then rotate back by rotation.
        return QPointF(cphi * rx * x - sphi * ry * y, sphi * rx * x + cphi * ry * y);
    };
    for (int i = 0; i < n; ++i) {
        const double ta = th0 + i * dth / n, tb = th0 + (i + 1) * dth / n;
        const double h = 0.5 * (tb - ta);
        // Control-arm length for one piece spanning angle 2h on the unit circle, equal to
        // (4/3)·tan(h/2). q1 and q2 sit that far along the tangents at the two ends.
        const double t = (8.0 / 3.0) * std::sin(h * 0.5) * std::sin(h * 0.5) / std::sin(h);
        const double q1x = xc + std::cos(ta) - t * std::sin(ta), q1y = yc + std::sin(ta) + t * std::cos(ta);
        const double q3x = xc + std::cos(tb), q3y = yc + std::sin(tb);
        const double q2x = q3x + t * std::sin(tb), q2y = q3y - t * std::cos(tb);
        path.cubicTo(back(q1x, q1y), back(q2x, q2y), back(q3x, q3y));
    }
}

bool readPathData(const QString& text, QPainterPath& path) {
    // x0,y0 is the start of the current subpath, which z returns to. ctrlX,ctrlY is the last
    // control point, which S and T reflect. last is the previous command letter, which decides
    // whether a reflection happens.
    double x0 = 0, y0 = 0, x = 0, y = 0, ctrlX = 0, ctrlY = 0;
    char last = 0;
    const QChar* p = text.constData();
    const QChar* end = p + text.size();
    while (p < end) {
        while (p < end && p->isSpace())
            ++p;
        if (p >= end)
            break;
        const QChar cmdChar = *p++;
        // Non-ASCII letters become '?', which the switch below rejects.
        char cmd = cmdChar.unicode() < 128 ? char(cmdChar.unicode()) : '?';
        std::vector<double> args = DV_SvgValues::readNumberList(p, end);
        if (cmd == 'z' || cmd == 'Z')
            args.push_back(0.0);
        size_t i = 0;
        while (i < args.size()) {
            const size_t left = args.size() - i;
            const double* a = args.data() + i;
            const bool rel = (cmd >= 'a' && cmd <= 'z');
            // Offsets are taken from the current point before each group, so repeated relative
            // groups chain: "l 10 0 10 0" ends 20 to the right of the start.
            const double ox = rel ? x : 0, oy = rel ? y : 0;
            switch (cmd) {
            case 'm':
            case 'M':
                // A stray single number for M or L is skipped one at a time. An incomplete group
                // for C, S, Q, T or A drops all remaining numbers instead.
                if (left < 2) {
                    ++i;
                    continue;
                }
                x = x0 = a[0] + ox;
                y = y0 = a[1] + oy;
                path.moveTo(x, y);
                i += 2;
                // Further pairs of a moveto are linetos.
                cmd = (cmd == 'm') ? 'l' : 'L';
                last = cmd;
                continue;
            case 'l':
            case 'L':
                if (left < 2) {
                    ++i;
                    continue;
                }
                x = a[0] + ox;
                y = a[1] + oy;
                path.lineTo(x, y);
                i += 2;
                break;
            case 'h':
            case 'H':
                x = a[0] + ox;
                path.lineTo(x, y);
                i += 1;
                break;
            case 'v':
            case 'V':
                y = a[0] + oy;
                path.lineTo(x, y);
                i += 1;
                break;
            case 'c':
            case 'C': {
                if (left < 6) {
                    i = args.size();
                    continue;
                }
                const QPointF c1(a[0] + ox, a[1] + oy), c2(a[2] + ox, a[3] + oy), e(a[4] + ox, a[5] + oy);
                path.cubicTo(c1, c2, e);
                // The second control point is kept so a following S can reflect it.
                ctrlX = c2.x(), ctrlY = c2.y(), x = e.x(), y = e.y();
                i += 6;
                break;
            }
            case 's':
            case 'S': {
                if (left < 4) {
                    i = args.size();
                    continue;
                }
                QPointF c1(x, y);
                // The last control point is reflected through the current point: current (10,10)
                // and control (5,5) give (15,15). After any command other than C or S, the first
                // control point is the current point itself.
                if (last == 'c' || last == 'C' || last == 's' || last == 'S')
                    c1 = QPointF(2 * x - ctrlX, 2 * y - ctrlY);
                const QPointF c2(a[0] + ox, a[1] + oy), e(a[2] + ox, a[3] + oy);
                path.cubicTo(c1, c2, e);
                ctrlX = c2.x(), ctrlY = c2.y(), x = e.x(), y = e.y();
                i += 4;
                break;
            }
            case 'q':
            case 'Q': {
                if (left < 4) {
                    i = args.size();
                    continue;
                }
                const QPointF c(a[0] + ox, a[1] + oy), e(a[2] + ox, a[3] + oy);
                path.quadTo(c, e);
                ctrlX = c.x(), ctrlY = c.y(), x = e.x(), y = e.y();
                i += 4;
                break;
            }
            case 't':
            case 'T': {
                if (left < 2) {
                    i = args.size();
                    continue;
                }
                const QPointF e(a[0] + ox, a[1] + oy);
                QPointF c(x, y);
                // Same reflection as for S, but only after Q or T.
                if (last == 'q' || last == 'Q' || last == 't' || last == 'T')
                    c = QPointF(2 * x - ctrlX, 2 * y - ctrlY);
                path.quadTo(c, e);
                ctrlX = c.x(), ctrlY = c.y(), x = e.x(), y = e.y();
                i += 2;
                break;
            }
            case 'a':
            case 'A': {
                if (left < 7) {
                    i = args.size();
                    continue;
                }
                const double ex = a[5] + ox, ey = a[6] + oy;
                // Flags are 0 or 1; any other number counts as set (a cast of a huge one is undefined).
                appendArc(path, a[0], a[1], a[2], a[3] != 0 ? 1 : 0, a[4] != 0 ? 1 : 0, ex, ey, x, y);
                x = ex, y = ey;
                i += 7;
                break;
            }
            case 'z':
            case 'Z':
                path.closeSubpath();
                // Closing moves the current point back to the subpath start, so a following
                // relative command is measured from there.
                x = x0, y = y0;
                i += 1;
                break;
            default:
                return false;
            }
            last = cmd;
        }
        if (args.empty() && !(cmd == 'z' || cmd == 'Z')) {
            // A command without arguments runs nothing; an unknown one still stops the reading.
            static const char known[] = "MmLlHhVvCcSsQqTtAa";
            bool ok = false;
            for (const char* k = known; *k; ++k)
                ok = ok || (*k == cmd);
            if (!ok)
                return false;
        }
    }
    return true;
}

} // namespace DV_SvgPathData
