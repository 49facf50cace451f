#pragma once
// An implicit conic A x^2 + B xy + C y^2 + D x + E y + F = 0, or a line D x + E y + F = 0.
// Entities describe themselves this way so that any two can be intersected algebraically;
// the tangent-circle tools build loci of circle centres as such forms.

#include <boost/numeric/ublas/matrix.hpp>
#include <boost/numeric/ublas/vector.hpp>
#include <iosfwd>
#include <vector>

class DV_Entity;
class DV_Vector;
class DV_VectorSolutions;

class NQ_Quadratic {
public:
    using Matrix = boost::numeric::ublas::bounded_matrix<double, 2, 2>;
    using Vector = boost::numeric::ublas::bounded_vector<double, 2>;

    // Invalid form.
    NQ_Quadratic();
    // [A, B, C, D, E, F] gives a conic, [D, E, F] a line; any other count an invalid form.
    explicit NQ_Quadratic(const std::vector<double>& coefficients);
    NQ_Quadratic(const NQ_Quadratic& other);
    NQ_Quadratic& operator=(const NQ_Quadratic& other);
    // The perpendicular bisector of a and b.
    NQ_Quadratic(const DV_Vector& a, const DV_Vector& b);
    // Centres of circles through p touching e (a line, arc or circle); invalid for any
    // other entity. Defined with the entities, which this layer does not link.
    NQ_Quadratic(const DV_Entity* e, const DV_Vector& p);
    // Centres of circles touching both entities (points, lines, arcs or circles; a point is
    // a circle of radius 0). mirror takes the far side of a line from the circle's centre.
    NQ_Quadratic(const DV_Entity* e1, const DV_Entity* e2, bool mirror = false);

    // ---- the forms entities produce (the entity classes forward to these) ----
    // The carrier line through start and end: [-d.y, d.x, -(-d.y end.x + d.x end.y)].
    static NQ_Quadratic fromLine(const DV_Vector& start, const DV_Vector& end);
    // x^2 + y^2 - r^2 = 0 moved to the centre.
    static NQ_Quadratic fromCircle(const DV_Vector& center, double radius);
    // The full ellipse; invalid when either squared half axis is below 1e-20.
    static NQ_Quadratic fromEllipse(const DV_Vector& center, const DV_Vector& majorP, double ratio);

    // ---- loci of centres of circles (the entity-based constructors forward to these) ----
    // Circles through p touching the line through start and end.
    static NQ_Quadratic centresTouchingLineThrough(const DV_Vector& start, const DV_Vector& end,
                                                   const DV_Vector& p);
    // Circles through p touching the circle (center, radius); invalid for an invalid centre.
    static NQ_Quadratic centresTouchingCircleThrough(const DV_Vector& center, double radius,
                                                     const DV_Vector& p);
    // Circles touching both lines: the two angle bisectors; invalid for parallel lines.
    static NQ_Quadratic centresTouchingTwoLines(const DV_Vector& start1, const DV_Vector& end1,
                                                const DV_Vector& start2, const DV_Vector& end2);
    // Circles touching a circle and a line, on the centre's side of the line (the other side
    // when mirror is set).
    static NQ_Quadratic centresTouchingCircleAndLine(const DV_Vector& center, double radius,
                                                     const DV_Vector& start, const DV_Vector& end,
                                                     bool mirror);
    // Circles touching two circles: an ellipse, a hyperbola or a pair of lines.
    static NQ_Quadratic centresTouchingTwoCircles(const DV_Vector& center1, double radius1,
                                                  const DV_Vector& center2, double radius2);

    bool isValid() const { return m_valid; }
    void setValid(bool valid) { m_valid = valid; }
    bool isQuadratic() const { return m_quadratic; }

    Matrix& quadraticMatrix() { return m_matrix; }
    const Matrix& quadraticMatrix() const { return m_matrix; }
    Vector& linearPart() { return m_linear; }
    const Vector& linearPart() const { return m_linear; }
    double& constant() { return m_constant; }
    double constant() const { return m_constant; }

    // [A, B, C, D, E, F] with B = m01 + m10, [D, E, F] for a line, empty when invalid.
    std::vector<double> getCoefficients() const;
    std::vector<double> coefficientList() const { return getCoefficients(); }

    // Each changes this form and returns a copy.
    NQ_Quadratic move(const DV_Vector& v);
    NQ_Quadratic rotate(double angle);
    NQ_Quadratic rotate(const DV_Vector& center, double angle);
    // A copy with x and y exchanged (reflection in the diagonal).
    NQ_Quadratic flipXY() const;

    static Matrix rotationMatrix(double angle);
    static DV_VectorSolutions getIntersection(const NQ_Quadratic& q1, const NQ_Quadratic& q2);

    friend std::ostream& operator<<(std::ostream& os, const NQ_Quadratic& q);

private:
    Matrix m_matrix;
    Vector m_linear;
    double m_constant = 0.0;
    bool m_quadratic = false;
    bool m_valid = false;
};
