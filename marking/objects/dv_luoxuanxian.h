#pragma once
// The spiral: screw paths (small circles travelling along contours) kept as pen-tagged point
// lists, exactly like a combined entity, plus the settings they were made with and the contour
// entities they were made from. The contours stay in the document, undone, for undo and for
// regeneration; the spiral refers to them but never owns them.

#include <QList>
#include <QStringList>

#include <vector>

#include "engine/entities/dv_combine.h"

class DV_Document;

class DV_Luoxuanxian : public DV_Combine {
public:
    explicit DV_Luoxuanxian(DV_EntityContainer* parent = nullptr);
    // Shares the sources; the copy never owns them.
    DV_Luoxuanxian(const DV_Luoxuanxian& other);
    // Deletes the source copies it still owns (see clone()).
    ~DV_Luoxuanxian() override;

    // ---- generation settings, kept for the screw-alien tool and the native file ----
    bool autoFlag = true;       // density followed the radius when the paths were made
    double pointStep = 0.05;    // arc length between generated points
    double screwRadius = 1.0;   // radius of the travelling circle
    double screwDensity = 0.5;  // advance of the circle's centre per full turn

    // ---- parts ----
    // As the combined entity's, except that a multi-arc adds nothing and an image always
    // gathers all its traced segments into one part.
    void addEntity(const DV_Entity* entity, bool usePenStep);
    // Frees the parts and forgets the sources (the source entities themselves stay).
    void clearParts();

    // ---- sources ----
    QList<DV_Entity*> sources() const { return m_sources; }
    void setSources(const QList<DV_Entity*>& list);
    void setOriginalEntities(const QList<DV_Entity*>& list) { setSources(list); }
    // True while the sources are copies that belong to this spiral alone (a clone made
    // outside any document that has not reached one yet).
    bool ownsSources() const { return m_ownsSources; }

    // ---- path generation ----
    // Circles of `radius` travelling along every segment of every list, one point per `step`
    // of arc length, the centre advancing `pitch` per full turn; the phase runs on from
    // segment to segment and from list to list. One output list per input list. A step,
    // radius or pitch giving no usable advance per point, or a point count above
    // maxSamplePoints, yields no points at all and a reason in `problem`.
    static std::vector<DV_VectorSolutions> screwPaths(const std::vector<DV_VectorSolutions>& lists,
                                                      double step, double radius, double pitch,
                                                      QString* problem = nullptr);

    // ---- entity interface ----
    // The clone always gets copies of the sources of its own. Inside a document they are
    // added to it, undone; outside one the clone owns them until it is put into a document,
    // which then receives them.
    DV_Entity* clone() const override;
    // Moved into another document (a paste, the clipboard), the spiral takes copies of its
    // sources along, so that it never refers to the contours of another drawing.
    void setParent(DV_EntityContainer* parent) override;
    DV2::EntityType entityType() const override { return DV2::EntityLuoxuanxian; }
    // Move, shear, rotate, scale and mirror carry the sources along; transform does not.
    void move(const DV_Vector& offset) override;
    void shear(const DV_Vector& base, double angleX, double angleY) override;
    void rotate(const DV_Vector& center, double angle) override;
    void scale(const DV_Vector& center, const DV_Vector& factor) override;
    void mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) override;
    void draw(DV_Painter* painter, DV_ViewPort* view, double& patternOffset) override;

    // Per pen, the screen sub-paths draw() hands to the painter.
    PenPaths spiralPenPaths(DV_Painter* painter, DV_ViewPort* view) const;

private:
    void addOneSpiral(const DV_Entity* e, bool usePenStep, int depth);
    void addImageWhole(const DV_Entity* image);

    // Copies of the sources, undone, added to doc (null: kept loose and owned).
    QList<DV_Entity*> copySources(DV_Document* doc) const;
    void dropOwnedSources();

    QList<DV_Entity*> m_sources;
    bool m_ownsSources = false;
};
