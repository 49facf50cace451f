#pragma once
// Stateless maths of the CAD core: angles in radians, tolerant comparisons, guarded powers,
// real roots of polynomials up to degree four, a dense linear solver, number texts,
// expression evaluation and the conic-pair solvers behind NQ_Quadratic::getIntersection.

#include <QString>
#include <vector>

#include "engine/base/dv_tolerances.h"

class DV_Vector;
class DV_VectorSolutions;

class DV_Math {
public:
    static constexpr double Pi = 3.141592653589793;
    static constexpr double TwoPi = 6.283185307179586;
    static constexpr double HalfPi = 1.5707963267948966;

    static constexpr double MachineEpsilon = 2.220446049250313e-16;

    // ---- angles ----
    static double correctAngle(double a);          // [0, 2pi)
    static double correctAngleSymmetric(double a); // [-pi, pi]
    static double angleMagnitude(double a);        // distance from 0, [0, pi]
    static double angleDistance(double a, double b);
    static double normalizeAngle(double a);
    static double getAngleDifference(double a1, double a2, bool reversed = false);
    static bool anglesEqual(double a, double b, double tol = DV_Tolerance::Length);
    static bool isAngleBetween(double a, double a1, double a2, bool reversed);
    static bool isAngleReadable(double a);
    static double makeAngleReadable(double a, bool readable = true, bool* corrected = nullptr);
    static double deg2rad(double x) { return x * 0.017453292519943295; }
    static double rad2deg(double x) { return x * 57.29577951308232; }
    static double rad2gon(double x) { return x * 63.66197723675813; }
    static double gon2rad(double x) { return x * 0.015707963267948967; }

    // ---- numbers ----
    static bool equal(double a, double b, double tol = DV_Tolerance::Length);
    static bool greaterThan(double a, double b);
    static bool lessThan(double a, double b);
    static bool isNaN(double x);
    static bool isNotFinite(double x);
    static bool isFiniteNumber(double x);
    static int roundToInt(double x);
    static unsigned int gcd(unsigned int a, unsigned int b);
    // pow with errno check: domain and range errors are logged and give 0.
    static double pow(double base, double exponent);
    static DV_Vector pow(const DV_Vector& v, double exponent);
    static QString formatFixed(double x, int decimals);
    static QString doubleToString(double value, double step);
    // Never throws: a parser error sets ok false and gives 0.
    static double eval(const QString& text, bool* ok = nullptr);
    static double eval(const QString& text, double defaultValue);
    // Incomplete elliptic integral of the second kind, used for elliptic arc lengths.
    static double ellipticE(double k, double phi);

    // ---- polynomial roots (real roots only; empty for a wrong coefficient count) ----
    static std::vector<double> quadraticSolver(const std::vector<double>& ce); // x^2+b x+c
    static std::vector<double> quadraticRoots(double p, double q);             // x^2+p x+q
    static std::vector<double> cubicSolver(const std::vector<double>& ce);     // x^3+a x^2+b x+c
    static std::vector<double> quarticSolver(const std::vector<double>& ce);   // monic quartic
    // [e0..e4] of e4 x^4 + ... + e0 (constant first); drops vanishing leading terms.
    static std::vector<double> quarticSolverFull(const std::vector<double>& ce);
    // n rows of n + 1 numbers (augmented matrix); false for a singular or malformed system.
    static bool solveLinearSystem(const std::vector<std::vector<double>>& rows,
                                  std::vector<double>& solution);

    // ---- conic pairs; coefficient lists [A, B, C, D, E, F] or lines [D, E, F] ----
    static DV_VectorSolutions simultaneousQuadraticSolverFull(const std::vector<std::vector<double>>& m);
    // [m0..m7]: m0 x^2 + m1 y^2 = 1 against m2 x^2 + 2 m3 xy + m4 y^2 + m5 x + m6 y + m7 = 0.
    static DV_VectorSolutions simultaneousQuadraticSolver(const std::vector<double>& m);
    static DV_VectorSolutions solveEllipseAndConic(const std::vector<double>& m);
    // A general conic against x^2/a^2 + y^2/b^2 = 1, given by 1/a^2 and 1/b^2.
    static DV_VectorSolutions solveConicPair(const std::vector<double>& conic, double invA2, double invB2);
    static DV_VectorSolutions simultaneousLinearQuadraticSolver(const std::vector<std::vector<double>>& m);
    static bool refineAndCheckSolution(const std::vector<std::vector<double>>& m, DV_Vector& point);

    // Writes the quadratic solver's self-check to standard output.
    static void testQuadraticSolver();
};

// Calendar helpers for date fields; month 1 to 12.
int dayOfYear(int year, int month, int day);
int weekOfYear(int year, int month, int day, int offset);
