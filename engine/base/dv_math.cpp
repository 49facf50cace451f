/*
 * Numeric helpers: angle reduction and comparison, tolerant number tests, a pow that reports
 * errors, muParser expression evaluation, closed-form polynomial root finders, intersection of
 * conic and line pairs, and two calendar counts. Intersections flow down through the solvers:
 * simultaneousQuadraticSolverFull turns two conics into a quartic in y, quarticSolverFull reduces
 * it for quarticSolver, which calls cubicSolver and quadraticSolver, and refineAndCheckSolution
 * polishes each candidate point through solveLinearSystem. The monic solvers take the coefficients
 * after the leading one, highest power first; quarticSolverFull and polyMul take them constant
 * first. Solver traces follow the shared DV_DEBUG log's level.
 */
#include "engine/base/dv_math.h"

#include <QDebug>
#include <QString>
#include <algorithm>
#include <boost/math/special_functions/ellint_2.hpp>
#include <cerrno>
#include <climits>
#include <cmath>
#include <complex>
#include <iostream>
#include <muParser.h>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_vector.h"

namespace {

// Source name used by the solvers' location lines.
const char* const kMathSource = "lib\\math\\dv_math";

// Solver traces go to stdout on every call and slow intersections several times over:
// only at the debugging level.
bool traceSolvers() {
    return DV_DEBUG::instance()->getLevel() >= DV_DEBUG::D_DEBUGGING;
}

// muParser is built for narrow or wide strings; overloads pick the matching conversion.
void convert(const QString& text, std::string& out) {
    out = text.toStdString();
}
[[maybe_unused]] void convert(const QString& text, std::wstring& out) {
    out = text.toStdWString();
}
QString toQString(const std::string& text) {
    return QString::fromStdString(text);
}
[[maybe_unused]] QString toQString(const std::wstring& text) {
    return QString::fromStdWString(text);
}

mu::string_type toParserString(const QString& text) {
    mu::string_type out;
    convert(text, out);
    return out;
}

// Gregorian rule: 2000 is a leap year, 1900 is not.
bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days of the months before the given month (months past December are not counted twice).
int daysBeforeMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int sum = 0;
    // Months up to 1 sum to 0 and months past 12 to the whole year; e.g. year 2024, month 3 gives
    // 31 + 29 = 60.
    const int last = std::min(month - 1, 12);
    for (int m = 1; m <= last; ++m)
        sum += (m == 2 && isLeapYear(year)) ? 29 : kDays[m - 1];
    return sum;
}

// Product of two polynomials, coefficients constant first.
std::vector<double> polyMul(const std::vector<double>& a, const std::vector<double>& b) {
    // Both inputs must be non-empty, since the result has a.size() + b.size() - 1 terms; e.g.
    // {1,1}·{1,1} = {1,2,1}.
    std::vector<double> r(a.size() + b.size() - 1, 0.0);
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j)
            r[i + j] += a[i] * b[j];
    return r;
}

} // namespace

// ---------------------------------------------------------------- angles

double DV_Math::correctAngle(double a) {
    // remainder brings a - π into [-π, π], adding π gives [0, 2π], and fmod turns 2π into 0; e.g.
    // -π/2 gives 3π/2.
    return std::fmod(std::remainder(a - Pi, TwoPi) + Pi, TwoPi);
}

double DV_Math::correctAngleSymmetric(double a) {
    // The result lies in [-π, π]: 3π/2 gives -π/2.
    return std::remainder(a, TwoPi);
}

double DV_Math::angleMagnitude(double a) {
    return std::fabs(std::remainder(a, TwoPi));
}

double DV_Math::angleDistance(double a, double b) {
    // The shortest way round: 0.1 and 2π - 0.1 are 0.2 apart.
    return std::fabs(std::remainder(a - b, TwoPi));
}

double DV_Math::normalizeAngle(double a) {
    // n counts whole turns, rounded up for negative angles so the result lands in [0, 2π): 7 gives
    // 7 - 2π ≈ 0.717, and -1 gives -1 + 2π ≈ 5.283.
    double n = a >= 0.0 ? std::floor(a / TwoPi) : std::ceil(a / -TwoPi);
    // Turn counts beyond 32 bits cannot be taken as an integer; reduce without them.
    if (!(std::fabs(n) <= INT_MAX))
        return correctAngle(a);
    // Reached only with a finite count: a NaN n also fails the test above and goes to
    // correctAngle.
    const int turns = static_cast<int>(n);
    double r = a >= 0.0 ? a - turns * TwoPi : a + turns * TwoPi;
    // Results within DV_Tolerance::Fine below a full turn snap to 0.
    if (r > TwoPi - DV_Tolerance::Fine)
        r = 0.0;
    return r;
}

double DV_Math::getAngleDifference(double a1, double a2, bool reversed) {
    // The counterclockwise sweep from a1 to a2 in [0, 2π), or from a2 to a1 when reversed: a1 =
    // 0.1, a2 = 6.2 gives 6.1, and reversed gives about 0.183.
    return reversed ? correctAngle(a1 - a2) : correctAngle(a2 - a1);
}

bool DV_Math::anglesEqual(double a, double b, double tol) {
    // Compared across the wrap, so 0 and 2π are equal; the difference must be strictly below tol.
    return std::fabs(std::remainder(a - b, TwoPi)) < tol;
}

bool DV_Math::isAngleBetween(double a, double a1, double a2, bool reversed) {
    const double s = reversed ? a2 : a1;
    const double e = reversed ? a1 : a2;
    // Ends that coincide modulo a full turn mean a full circle, which holds every angle.
    if (std::fabs(std::remainder(e - s, TwoPi)) < DV_Tolerance::Turn)
        return true;
    // span is the counterclockwise sweep from s to e plus 5e-9 of slack; a lies on the arc if it
    // is reached from s within span, or reaches e within it. Example s = 0, e = π/2: a = π/4
    // passes the first test, while a = π fails both.
    const double span = correctAngle(e - s) + 5e-9;
    return span >= correctAngle(a - s) || span >= correctAngle(e - a);
}

bool DV_Math::isAngleReadable(double a) {
    const double m = std::fabs(std::remainder(a, TwoPi));
    // m is the angle's distance from 0, and the 0.001 margin tips the boundary: after
    // correctAngle, 90° counts as readable (a not above π/2, m < π/2 + 0.001) while 270° does not
    // (a above π/2, m = π/2).
    return a > HalfPi ? m < HalfPi - 0.001 : m < HalfPi + 0.001;
}

double DV_Math::makeAngleReadable(double a, bool readable, bool* corrected) {
    double r = correctAngle(a);
    const bool ok = isAngleReadable(r);
    // Turns by π when the angle's readability differs from the one asked for; e.g. 3π/2 with
    // readable true becomes π/2 and sets *corrected.
    const bool turn = ok != readable;
    if (turn)
        r = correctAngle(a + Pi);
    if (corrected)
        *corrected = turn;
    return r;
}

// ---------------------------------------------------------------- numbers

bool DV_Math::equal(double a, double b, double tol) {
    return std::fabs(a - b) < tol;
}

bool DV_Math::greaterThan(double a, double b) {
    // Greater by at least DV_Tolerance::Length: values closer than that are neither greater nor
    // less, and lessThan mirrors this.
    return std::fabs(a - b) >= DV_Tolerance::Length && a > b;
}

bool DV_Math::lessThan(double a, double b) {
    return std::fabs(a - b) >= DV_Tolerance::Length && a < b;
}

bool DV_Math::isNaN(double x) {
    return std::isnan(x);
}

bool DV_Math::isNotFinite(double x) {
    return std::isinf(x) || std::isnan(x);
}

bool DV_Math::isFiniteNumber(double x) {
    // Magnitudes of 1e12 or more count as unusable besides infinities and NaN.
    return !std::isnan(x) && std::isfinite(x) && x > -1e12 && x < 1e12;
}

int DV_Math::roundToInt(double x) {
    // lrint rounds in the current mode, by default to nearest with ties to even: 2.5 gives 2 and
    // 3.5 gives 4.
    return static_cast<int>(std::lrint(x));
}

unsigned int DV_Math::gcd(unsigned int a, unsigned int b) {
    // Euclid's algorithm: (12, 18) → (18, 12) → (12, 6) → (6, 0) gives 6; gcd(a, 0) is a, and
    // gcd(0, 0) is 0.
    while (b != 0) {
        const unsigned int r = a % b;
        a = b;
        b = r;
    }
    return a;
}

double DV_Math::pow(double base, double exponent) {
    // errno is cleared first so that an error left by an earlier call is not taken for this one.
    errno = 0;
    const double r = std::pow(base, exponent);
    // Domain errors, such as a negative base with exponent 1/3, give 0 rather than NaN, which is
    // why the cubic solver takes cube roots of magnitudes and restores the sign itself.
    if (errno == EDOM) {
        errno = 0;
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR, "DV_Math::pow: EDOM in pow");
        return 0.0;
    }
    // Range errors give 0 too, for overflow as well as underflow.
    if (errno == ERANGE) {
        errno = 0;
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_Math::pow: ERANGE in pow");
        return 0.0;
    }
    return r;
}

DV_Vector DV_Math::pow(const DV_Vector& v, double exponent) {
    return DV_Vector(DV_Math::pow(v.x, exponent), DV_Math::pow(v.y, exponent), 0.0, true);
}

QString DV_Math::formatFixed(double x, int decimals) {
    QString s = QString::number(x, 'f', decimals);
    if (s.contains('.') && s.endsWith('.'))
        s.chop(1);
    return s;
}

QString DV_Math::doubleToString(double value, double step) {
    // A NaN step is as unusable as a zero one.
    if (!(step >= DV_Tolerance::Length)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR, "DV_Math::doubleToString: invalid precision");
        return QString::number(value);
    }
    // n is the value in whole steps; the decimals are the digits of 1/step before its point, minus
    // one. Example value 3.14159, step 0.01: n = 314, 1/step prints as "100.0000000000", so k = 3
    // and 2 decimals give "3.14".
    const long n = std::lrint(value / step);
    const QString t = formatFixed(1.0 / step, 10);
    const int k = t.indexOf('.');
    if (k < 0)
        return QString::number(std::lrint(n * step));
    return formatFixed(n * step, k - 1);
}

double DV_Math::eval(const QString& text, bool* ok) {
    if (text.isEmpty()) {
        if (ok)
            *ok = false;
        return 0.0;
    }
    // A new parser per call, so each evaluation knows only the constant pi and muParser's
    // built-ins; e.g. "2*pi" gives about 6.283.
    try {
        mu::Parser parser;
        parser.DefineConst(toParserString(QStringLiteral("pi")), Pi);
        parser.SetExpr(toParserString(text));
        const double value = parser.Eval();
        if (ok)
            *ok = true;
        return value;
    } catch (const mu::Parser::exception_type& e) {
        // Written as UTF-8 on the byte stream: switching stdout to wide orientation
        // would silence every later printf-style line on it.
        std::cout << toQString(e.GetMsg()).toStdString() << std::endl;
    } catch (const std::exception& e) {
        std::cout << e.what() << std::endl;
    }
    if (ok)
        *ok = false;
    return 0.0;
}

double DV_Math::eval(const QString& text, double defaultValue) {
    bool ok = false;
    const double v = eval(text, &ok);
    // Any failure, including empty text, returns defaultValue.
    return ok ? v : defaultValue;
}

double DV_Math::ellipticE(double k, double phi) {
    // phi - π/2 is reduced into [-π/2, π/2], and boost's ellint_2 is taken of its magnitude with
    // the sign restored; e.g. phi = 0 gives a = -π/2 and the negated complete integral for k.
    const double a = std::remainder(phi - HalfPi, Pi);
    const double e = boost::math::ellint_2(k, std::fabs(a));
    return a < 0.0 ? -e : e;
}

// ---------------------------------------------------------------- polynomial roots

std::vector<double> DV_Math::quadraticSolver(const std::vector<double>& ce) {
    // ce = {b, c} for the monic x² + bx + c = 0; any other size returns no roots.
    std::vector<double> ans;
    if (ce.size() != 2)
        return ans;
    const double b = ce[0];
    const double c = ce[1];
    const double h0 = -0.5 * b;
    const double h2 = h0 * h0;
    const double discriminant = h2 - c;
    // A negative discriminant means no real roots and an empty result.
    if (discriminant < 0.0)
        return ans;
    // Square root of the discriminant without squaring large numbers twice.
    double s;
    // In the second branch c must be negative, since a positive c larger than h0² was rejected
    // above, so h0² - c = |c|(h0²/|c| + 1).
    if (h2 >= std::fabs(c))
        s = std::fabs(h0) * std::sqrt(1.0 - c / h2);
    else
        s = std::sqrt(std::fabs(c)) * std::sqrt(h2 / std::fabs(c) + 1.0);
    if (s >= std::fabs(h0) * 1e-24) {
        // The root of larger magnitude first, the other from Vieta: no cancellation.
        const double r1 = h0 >= 0.0 ? h0 + s : h0 - s;
        ans.push_back(r1);
        ans.push_back(c / r1);
    } else {
        // A double root is reported once. Example {-3, 2}: h0 = 1.5 and s = 0.5 give roots 2 and
        // 2/2 = 1; {2, 1} gives s = 0 and the single root -1.
        ans.push_back(h0);
    }
    return ans;
}

std::vector<double> DV_Math::quadraticRoots(double p, double q) {
    // p and q are the x and constant coefficients of the monic quadratic.
    return quadraticSolver({p, q});
}

std::vector<double> DV_Math::cubicSolver(const std::vector<double>& ce) {
    std::vector<double> ans;
    if (ce.size() != 3)
        return ans;
    // ce = {a, b, c} for x³ + ax² + bx + c = 0; substituting x = t - a/3 removes the square term
    // and leaves t³ + pt + q = 0.
    const double a = ce[0];
    const double b = ce[1];
    const double c = ce[2];
    const double shift = a / 3.0;
    const double p = b - a * shift;
    const double q = (a * (2.0 / 27.0) * a - b / 3.0) * a + c;

    if (std::fabs(p) < 1e-75) {
        // With p near zero, t is the real cube root of -q, taken of the magnitude because
        // DV_Math::pow refuses negative bases.
        const double t = q > 0.0 ? -DV_Math::pow(q, 1.0 / 3.0) : DV_Math::pow(-q, 1.0 / 3.0);
        ans.push_back(t - shift);
        return ans;
    }

    // discriminant = (p/3)³ + (q/2)², and a positive value means one real root. Example x³ - 6x² +
    // 11x - 6: shift = -2, p = -1, q = 0 and the discriminant is -1/27, so the other branch finds
    // t = -1, 0, 1 and x = 1, 2, 3.
    const double discriminant = p * (1.0 / 27.0) * p * p + (q / 4.0) * q;
    if (discriminant > 0.0) {
        // Cardano: u³ is a root of z² + qz - p³/27 = 0, of which the larger-magnitude root comes
        // first, and the real root is u - p/(3u).
        const std::vector<double> sq = quadraticSolver({q, -p * p * p / 27.0});
        if (sq.empty()) {
            std::cerr << kMathSource << " : "
                      << "cubicSolver"
                      << " : line" << __LINE__ << " :cubicSolver()::Error cubicSolver(" << a << ' ' << b
                      << ' ' << c << ")\n";
            return ans;
        }
        const double t = sq.front();
        const double u = t >= 0.0 ? DV_Math::pow(t, 1.0 / 3.0) : -DV_Math::pow(-t, 1.0 / 3.0);
        ans.push_back(u - p / (3.0 * u) - shift);
    } else {
        using Complex = std::complex<double>;
        // Three real roots: w = u³ is complex, or real when the discriminant is zero; its cube
        // root is rotated by ω = e^(2πi/3) to reach the other two, and each root keeps only its
        // real part.
        const Complex w = discriminant < 0.0 ? Complex(-0.5 * q, -std::sqrt(-discriminant))
                                             : Complex(-0.5 * q - std::sqrt(discriminant), 0.0);
        Complex u;
        // A non-negative real w takes the real cube root; any other w takes the principal complex
        // one.
        if (w.imag() == 0.0 && w.real() >= 0.0)
            u = Complex(std::pow(w.real(), 1.0 / 3.0), 0.0);
        else
            u = std::exp(std::log(w) / 3.0);
        const Complex omega(-0.5, std::sqrt(3.0) * 0.5);
        Complex uk = u;
        for (int k = 0; k < 3; ++k) {
            ans.push_back((uk - p / (3.0 * uk)).real() - shift);
            uk *= omega;
        }
    }

    // Newton polishing on the input cubic; bounded so that a flat spot cannot stall it.
    for (double& x : ans) {
        for (int i = 0; i < 20; ++i) {
            const double f = ((x + a) * x + b) * x + c;
            const double df = (2.0 * a + 3.0 * x) * x + b;
            // Stops once a step would be about a unit or longer (|f'| no larger than |f| plus
            // tolerance), which also catches a vanishing derivative; at most 20 steps per root.
            if (std::fabs(df) <= std::fabs(f) + DV_Tolerance::Length)
                break;
            x -= f / df;
        }
    }
    return ans;
}

std::vector<double> DV_Math::quarticSolver(const std::vector<double>& ce) {
    std::vector<double> ans;
    // Tracing is decided once per call from the log level.
    const bool trace = traceSolvers();
    if (trace) {
        DV_DEBUG::printLocation(kMathSource, "quarticSolver", __LINE__);
        std::cout << "expected array size=4, got " << ce.size() << std::endl;
    }
    if (ce.size() != 4)
        return ans;
    const double a = ce[0];
    const double b = ce[1];
    const double c = ce[2];
    const double d = ce[3];
    if (trace) {
        std::cout << "x^4+(" << a << ")*x^3+(" << b << ")*x^2+(" << c << ")*x+(" << d << ")==0" << std::endl;
    }

    // Substituting x = y - a/4 depresses the quartic to y⁴ + py² + qy + r = 0.
    const double shift = a * 0.25;
    const double shift2 = shift * shift;
    const double a2 = a * a;
    const double p = b - 0.375 * a2;
    const double q = (a2 * 0.125 - b * 0.5) * a + c;
    const double r = shift2 * (b - 3.0 * shift2) + (d - c * shift);
    if (trace) {
        std::cout << "x^4+(" << p << ")*x^2+(" << q << ")*x+(" << r << ")==0" << std::endl;
    }

    // Biquadratic: the odd term is negligible.
    if (std::fabs(r * p) * 1.0000000000000002e-14 >= q * q) {
        const double disc = p * p * 0.25 - r;
        // A slightly negative discriminant, down to -1e-7, is taken as zero through fabs.
        if (disc < -1.0000000000000001e-7)
            return ans;
        // t and t2 are the two values of y²; only non-negative ones give real y, each as a ± pair.
        const double t = -0.5 * p - std::sqrt(std::fabs(disc));
        const double t2 = -p - t;
        if (t2 >= 0.0) {
            const double s = std::sqrt(t2);
            ans.push_back(s - shift);
            ans.push_back(-s - shift);
        }
        if (t >= 0.0) {
            const double s = std::sqrt(t);
            ans.push_back(s - shift);
            ans.push_back(-s - shift);
        }
        return ans;
    }

    // Zero is a root of the depressed quartic.
    if (std::fabs(r) < 1e-75) {
        // y(y³ + py + q) = 0: the root 0 plus the roots of the depressed cubic.
        ans.push_back(-shift);
        for (double y : cubicSolver({0.0, p, q}))
            ans.push_back(y - shift);
        return ans;
    }

    // Ferrari's resolvent is z³ + 2pz² + (p² - 4r)z - q² = 0; with h = √z the quartic splits into
    // y² - hy + (p + z)/2 + q/(2h) and y² + hy + (p + z)/2 - q/(2h).
    const std::vector<double> z = cubicSolver({2.0 * p, p * p - 4.0 * r, -q * q});
    if (z.size() == 1) {
        // A single negative resolvent root has no real square root: this is logged at any level,
        // and no roots are returned.
        if (z[0] < 0.0) {
            DV_DEBUG::printLocation(kMathSource, "quarticSolver", __LINE__);
            qDebug() << "Quartic Error:: Found one real root for cubic, but negative\n";
            return ans;
        }
        const double h = std::sqrt(z[0]);
        std::vector<double> ys = quadraticSolver({-h, 0.5 * (p + z[0]) + q / (2.0 * h)});
        // With one resolvent root, the second factor is solved only when the first gives no real
        // roots.
        if (ys.empty())
            ys = quadraticSolver({h, 0.5 * (p + z[0]) - q / (2.0 * h)});
        for (double y : ys)
            ans.push_back(y - shift);
        return ans;
    }

    // Three resolvent roots are used only when the first two are positive; otherwise no roots are
    // returned.
    if (z.size() == 3 && z[0] > 0.0 && z[1] > 0.0) {
        const double h = std::sqrt(z[0]);
        for (double y : quadraticSolver({-h, 0.5 * (p + z[0]) + q / (2.0 * h)}))
            ans.push_back(y - shift);
        for (double y : quadraticSolver({h, 0.5 * (p + z[0]) - q / (2.0 * h)}))
            ans.push_back(y - shift);
    }
    // Newton polishing on the input quartic, up to 20 steps, stopping where the derivative falls
    // to DV_Tolerance::Squared; roots from the earlier returns come back unpolished.
    for (double& x : ans) {
        for (int i = 0; i < 20; ++i) {
            const double df = ((3.0 * a + 4.0 * x) * x + 2.0 * b) * x + c;
            if (std::fabs(df) <= DV_Tolerance::Squared)
                break;
            const double f = (((a + x) * x + b) * x + c) * x + d;
            x -= f / df;
        }
    }
    return ans;
}

std::vector<double> DV_Math::quarticSolverFull(const std::vector<double>& ce) {
    std::vector<double> roots;
    if (ce.size() != 5)
        return roots;
    // Coefficients are constant first, for e4·y⁴ + … + e0; leading coefficients below 1e-14 drop
    // the degree, so an all-zero input gives no roots.
    const double e0 = ce[0], e1 = ce[1], e2 = ce[2], e3 = ce[3], e4 = ce[4];
    const bool trace = traceSolvers();
    if (trace) {
        DV_DEBUG::printLocation(kMathSource, "quarticSolverFull", __LINE__);
        std::cout << e4 << "*y^4+(" << e3 << ")*y^3+(" << e2 << "*y^2+(" << e1 << ")*y+(" << e0 << ")==0"
                  << std::endl;
    }

    if (std::fabs(e4) >= 1e-14) {
        // Divided by e4 and reordered into the monic solvers' highest-first form.
        const std::vector<double> ce2 = {e3 / e4, e2 / e4, e1 / e4, e0 / e4};
        if (trace) {
            DV_DEBUG::printLocation(kMathSource, "quarticSolverFull", __LINE__);
            std::cout << "ce2[4]={ " << ce2[0] << ' ' << ce2[1] << ' ' << ce2[2] << ' ' << ce2[3] << " }\n";
        }
        // A near-zero constant term factors out the root 0, which is appended after the cubic's
        // roots.
        if (std::fabs(ce2[3]) <= 1.5e-15) {
            roots = cubicSolver({ce2[0], ce2[1], ce2[2]});
            roots.push_back(0.0);
            return roots;
        }
        return quarticSolver(ce2);
    }
    if (std::fabs(e3) >= 1e-14)
        return cubicSolver({e2 / e3, e1 / e3, e0 / e3});
    // Example 2y² - 2 = 0, ce = {-2, 0, 2, 0, 0}: the quadratic {0, -1} gives 1 and -1.
    if (std::fabs(e2) >= 1e-14)
        return quadraticSolver({e1 / e2, e0 / e2});
    if (std::fabs(e1) > 1e-14)
        roots.push_back(-e0 / e1);
    return roots;
}

bool DV_Math::solveLinearSystem(const std::vector<std::vector<double>>& rows, std::vector<double>& solution) {
    // rows must be n augmented rows of n + 1 numbers, right-hand side last, or the call fails;
    // with n = 0 the empty solution succeeds.
    const size_t n = rows.size();
    for (const auto& row : rows)
        if (row.size() != n + 1)
            return false;
    std::vector<std::vector<double>> m = rows;
    solution.resize(n);

    // Gauss–Jordan with partial pivoting: the largest remaining entry of column k is swapped up,
    // its row is scaled to a leading 1 and column k is cleared from every other row, which leaves
    // the solution in the last column. Example {{2, 0, 4}, {0, 1, 3}} gives {2, 3}.
    for (size_t k = 0; k < n; ++k) {
        size_t pivot = k;
        double best = std::fabs(m[k][k]);
        for (size_t j = k + 1; j < n; ++j) {
            const double v = std::fabs(m[j][k]);
            if (v > best) {
                best = v;
                pivot = j;
            }
        }
        // Also refuses a NaN pivot.
        if (!(best >= DV_Tolerance::Squared))
            return false;
        std::swap(m[k], m[pivot]);
        const double inv = m[k][k];
        for (size_t c = k + 1; c <= n; ++c)
            m[k][c] /= inv;
        m[k][k] = 1.0;
        for (size_t i = 0; i < n; ++i) {
            if (i == k)
                continue;
            const double f = m[i][k];
            if (f == 0.0)
                continue;
            for (size_t c = k + 1; c <= n; ++c)
                m[i][c] -= m[k][c] * f;
            m[i][k] = 0.0;
        }
    }
    for (size_t j = 0; j < n; ++j)
        solution[j] = m[j][n];
    return true;
}

// ---------------------------------------------------------------- conic pairs

DV_VectorSolutions DV_Math::simultaneousQuadraticSolverFull(const std::vector<std::vector<double>>& m) {
    // Each row is a conic ax² + bxy + cy² + dx + ey + f = 0 as six numbers, or a line l0·x + l1·y
    // + l2 = 0 as three; any line goes to the linear–quadratic solver.
    DV_VectorSolutions ret;
    if (m.size() != 2)
        return ret;
    if (m[0].size() == 3 || m[1].size() == 3)
        return simultaneousLinearQuadraticSolver(m);
    if (m[0].size() != 6 || m[1].size() != 6)
        return ret;

    const double a1 = m[0][0], b1 = m[0][1], c1 = m[0][2], d1 = m[0][3], e1 = m[0][4], f1 = m[0][5];
    const double a2 = m[1][0], b2 = m[1][1], c2 = m[1][2], d2 = m[1][3], e2 = m[1][4], f2 = m[1][5];

    // Each conic as A x^2 + B(y) x + C(y); the resultant in y eliminates x.
    const std::vector<double> P = {a1 * f2 - a2 * f1, a1 * e2 - a2 * e1, a1 * c2 - a2 * c1};
    const std::vector<double> Q = {a1 * d2 - a2 * d1, a1 * b2 - a2 * b1};
    const std::vector<double> S = {d1 * f2 - d2 * f1, b1 * f2 + d1 * e2 - b2 * f1 - d2 * e1,
                                   b1 * e2 + d1 * c2 - b2 * e1 - d2 * c1, b1 * c2 - b2 * c1};
    // With A = a, B = by + d and C = cy² + ey + f per conic, P = A1C2 - A2C1, Q = A1B2 - A2B1 and
    // S = B1C2 - B2C1 are polynomials in y, constant first; the conics share an x exactly where QS
    // - P² vanishes, which is a quartic.
    const std::vector<double> pp = polyMul(P, P);
    const std::vector<double> qs = polyMul(Q, S);
    std::vector<double> qce(5, 0.0);
    for (size_t i = 0; i < 5; ++i)
        qce[i] = qs[i] - pp[i]; // -R(y)

    const bool trace = traceSolvers();
    if (trace) {
        std::cout << qce[4] << "*y^4 +(" << qce[3] << ")*y^3+(" << qce[2] << ")*y^2+(" << qce[1] << ")*y+("
                  << qce[0] << ")==0" << std::endl;
    }
    const std::vector<double> roots = quarticSolverFull(qce);
    if (trace)
        std::cout << "roots.size()= " << roots.size() << std::endl;

    for (double y : roots) {
        if (trace)
            std::cout << "y=" << y << std::endl;
        // x solves the first conic's quadratic in x at this y; if its x² and x coefficients both
        // vanish there, the second conic is used, and if those vanish too, the y is skipped.
        double x0 = a1;
        double x1 = b1 * y + d1;
        double x2 = (c1 * y + e1) * y + f1;
        if (std::fabs(x0) < 1e-75 && std::fabs(x1) < 1e-75) {
            x0 = a2;
            x1 = b2 * y + d2;
            x2 = (c2 * y + e2) * y + f2;
        }
        if (std::fabs(x0) < 1e-75 && std::fabs(x1) < 1e-75)
            continue;
        std::vector<double> xs;
        if (std::fabs(x0) > 1e-75)
            xs = quadraticSolver({x1 / x0, x2 / x0});
        else
            xs.push_back(-x2 / x1);
        for (double x : xs) {
            DV_Vector v(x, y, 0.0, true);
            // Only candidates that refinement confirms on both conics are kept.
            if (refineAndCheckSolution(m, v))
                ret.push_back(v);
        }
    }
    if (trace)
        std::cout << "ret=" << ret << std::endl;
    return ret;
}

DV_VectorSolutions DV_Math::simultaneousQuadraticSolver(const std::vector<double>& m) {
    // Eight numbers: m0·x² + m1·y² = 1 and m2·x² + 2m3·xy + m4·y² + m5·x + m6·y + m7 = 0; e.g. m0
    // = m1 = 1 is the unit circle.
    if (m.size() != 8)
        return DV_VectorSolutions();
    return simultaneousQuadraticSolverFull(
        {{m[0], 0.0, m[1], 0.0, 0.0, -1.0}, {m[2], 2.0 * m[3], m[4], m[5], m[6], m[7]}});
}

DV_VectorSolutions DV_Math::solveEllipseAndConic(const std::vector<double>& m) {
    return simultaneousQuadraticSolver(m);
}

DV_VectorSolutions DV_Math::solveConicPair(const std::vector<double>& conic, double invA2, double invB2) {
    if (conic.size() != 6)
        return DV_VectorSolutions();
    // The ellipse invA2·x² + invB2·y² = 1 against a six-coefficient conic.
    return simultaneousQuadraticSolverFull({{invA2, 0.0, invB2, 0.0, 0.0, -1.0}, conic});
}

DV_VectorSolutions DV_Math::simultaneousLinearQuadraticSolver(const std::vector<std::vector<double>>& m) {
    DV_VectorSolutions ret;
    if (m.size() != 2)
        return ret;
    if (m[0].size() == 3 && m[1].size() == 3) {
        std::vector<double> sn;
        // Each line becomes l0·x + l1·y = -l2; parallel lines give a singular system and no point.
        if (solveLinearSystem({{m[0][0], m[0][1], -m[0][2]}, {m[1][0], m[1][1], -m[1][2]}}, sn))
            ret.push_back(DV_Vector(sn[0], sn[1], 0.0, true));
        return ret;
    }
    const bool lineFirst = m[0].size() == 3;
    const std::vector<double>& line = lineFirst ? m[0] : m[1];
    const std::vector<double>& conic = lineFirst ? m[1] : m[0];
    if (line.size() != 3 || conic.size() != 6)
        return ret;

    const double l0 = line[0], l1 = line[1], l2 = line[2];
    const double a = conic[0], b = conic[1], c = conic[2], d = conic[3], e = conic[4], f = conic[5];
    // Substituting x = -(l1·y + l2)/l0 into the conic and multiplying by -l0² gives h0·y² + h1·y +
    // h2 = 0.
    const double h0 = l1 * l0 * b - l0 * l0 * c - l1 * l1 * a;
    const double h1 = l1 * l0 * d - l0 * l0 * e - (2.0 * l1 * l2 * a - l2 * l0 * b);
    const double h2 = l2 * l0 * d - l2 * l2 * a - l0 * l0 * f;

    std::vector<double> ys;
    // When h0 is negligible beside h1, the equation is taken as linear with one y.
    if (std::fabs(h1) > 1.5e-15 && std::fabs(h0 / h1) < 1.5e-15) {
        ys.push_back(-h2 / h1);
    } else if (h0 == 0.0) {
        // Dividing by h0 would make NaN "roots": a degenerate line, or one lying on the conic.
        if (h1 == 0.0)
            return ret;
        ys.push_back(-h2 / h1);
    } else {
        ys = quadraticSolver({h1 / h0, h2 / h0});
    }
    // Each y gets its x back from the line.
    for (double y : ys)
        ret.push_back(DV_Vector(-(y * l1 + l2) / l0, y, 0.0, true));
    return ret;
}

bool DV_Math::refineAndCheckSolution(const std::vector<std::vector<double>>& m, DV_Vector& point) {
    if (m.size() != 2 || m[0].size() != 6 || m[1].size() != 6)
        return false;
    // p0 and the first residuals are kept so the point can be restored if Newton makes both
    // residuals worse.
    const DV_Vector p0 = point;
    double f1 = 0.0, f2 = 0.0, t1 = 0.0, t2 = 0.0;
    double f1Start = 0.0, f2Start = 0.0, t1Start = 0.0, t2Start = 0.0;

    for (int i = 0; i < 20; ++i) {
        const double x = point.x;
        const double y = point.y;
        double g[2][2];
        double val[2];
        double big[2];
        for (int k = 0; k < 2; ++k) {
            const std::vector<double>& q = m[k];
            // Both residuals and their gradients at the point; big holds each conic's largest
            // term, which scales the final test.
            const double terms[6] = {q[0] * x * x, q[1] * x * y, q[2] * y * y, q[3] * x, q[4] * y, q[5]};
            val[k] = terms[0] + terms[1] + terms[2] + terms[3] + terms[4] + terms[5];
            big[k] = 0.0;
            for (double t : terms)
                big[k] = std::max(big[k], std::fabs(t));
            g[k][0] = 2.0 * q[0] * x + q[1] * y + q[3];
            g[k][1] = 2.0 * q[2] * y + q[1] * x + q[4];
        }
        f1 = val[0];
        f2 = val[1];
        t1 = big[0];
        t2 = big[1];
        if (i == 0) {
            f1Start = f1;
            f2Start = f2;
            t1Start = t1;
            t2Start = t2;
        }
        std::vector<double> step;
        // Newton step: J·step = (f1, f2), at most 20 times; a singular Jacobian ends the loop with
        // the point reached so far.
        if (!solveLinearSystem({{g[0][0], g[0][1], f1}, {g[1][0], g[1][1], f2}}, step))
            break;
        // Converged: further passes would evaluate the same point again.
        if (step[0] == 0.0 && step[1] == 0.0)
            break;
        point.x -= step[0];
        point.y -= step[1];
    }

    // Newton made both residuals worse: keep the candidate as it came.
    if (std::fabs(f1) > std::fabs(f1Start) && std::fabs(f2) > std::fabs(f2Start)) {
        point = p0;
        f1 = f1Start;
        f2 = f2Start;
        t1 = t1Start;
        t2 = t2Start;
    }
    // A point is accepted when each residual is small against its conic's largest term, or when
    // that term is itself below tol.
    const double tol = 2.0 * std::sqrt(6.0) * std::sqrt(MachineEpsilon);
    return (t1 <= tol || std::fabs(f1) / t1 < tol) && (t2 <= tol || std::fabs(f2) / t2 < tol);
}

void DV_Math::testQuadraticSolver() {
    // Prints, for each case, the relative error of the returned roots against the expected ones in
    // order; a case that returns a single root compares only the first.
    struct Case {
        double b, c, r1, r2;
    };
    // Roots chosen to stress cancellation: widely apart, close together, tiny and huge.
    const Case cases[] = {
        {-3.0, 2.0, 2.0, 1.0},        {-1e8 - 1e-8, 1.0, 1e8, 1e-8},
        {2.0, 1.0, -1.0, -1.0},       {-2e-5, 1e-10 - 1e-20, 1e-5 + 1e-10, 1e-5 - 1e-10},
        {1e150, 1e149, -1e150, -0.1},
    };
    std::cout << "testing quadratic solver" << std::endl;
    for (const Case& t : cases) {
        std::cout << "Test quadratic solver, test case: x^2 + (" << t.b << ") x + (" << t.c << ") = 0"
                  << std::endl;
        const std::vector<double> roots = quadraticSolver({t.b, t.c});
        const double expected[2] = {t.r1, t.r2};
        for (size_t i = 0; i < roots.size() && i < 2; ++i) {
            const double found = roots[i];
            const double e = expected[i];
            std::cout << "root " << i
                      << " : precision level = " << (found - e) / (std::fabs(found + e) + 1e-20) << std::endl;
            std::cout << "found: " << found << "\texpected: " << e << std::endl;
        }
    }
}

// ---------------------------------------------------------------- calendar

int dayOfYear(int year, int month, int day) {
    // e.g. 2024, 3, 1 gives 1 + 60 = 61.
    return day + daysBeforeMonth(year, month);
}

int weekOfYear(int year, int month, int day, int offset) {
    // Months outside 2..12 count no days before them, and n is rounded up to whole weeks. Example
    // January 1 with offset 1: n = 7, week 1; January 8: n = 14, week 2.
    const int c = (month >= 2 && month <= 12) ? daysBeforeMonth(year, month) : 0;
    const int n = day + 7 + c - offset;
    return n / 7 + (n % 7 != 0 ? 1 : 0);
}
