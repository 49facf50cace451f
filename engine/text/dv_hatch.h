#pragma once
// The laser fill entity. It refers to the boundary entities it fills (they stay in the
// drawing, hidden), keeps copies of their closed geometry as its children (the contours),
// and owns three hatch sets whose results hold the marking lines. A hatch whose boundary
// is one multi-line text is a filled text and follows that text's content.

#include <QList>
#include <QString>

#include <functional>
#include <iosfwd>
#include <vector>

#include "engine/entities/dv_entitycontainer.h"
#include "engine/text/dv_hatchfill.h"

class DV_MText;

class DV_Hatch : public DV_EntityContainer {
public:
    static constexpr int setCount = 3;

    DV_Hatch(DV_EntityContainer* parent, const std::vector<DV_HatchData>& sets);
    // Children are shared until replaceChildrenWithCopies (clone() does that); pending
    // loose lines are copied, so each line is owned by one hatch.
    DV_Hatch(const DV_Hatch& other);
    DV_Hatch& operator=(const DV_Hatch&) = delete;
    ~DV_Hatch() override;

    // ---- entity slots ----
    void setName(const QString& name) override;
    DV_Entity* clone() const override;
    DV2::EntityType entityType() const override { return DV2::EntityHatch; }
    double length() const override;
    bool isContainer() const override { return !isSolid(); }
    void update() override;
    double getDistanceToPoint(const DV_Vector& coord, DV_Entity** entity = nullptr,
                              DV2::ResolveLevel level = DV2::ResolveNone,
                              double solidDist = DV_Tolerance::NoDistance) const override;
    void move(const DV_Vector& offset) override;
    void shear(const DV_Vector& base, double angleX, double angleY) override;
    void rotate(const DV_Vector& center, double angle) override;
    void scale(const DV_Vector& center, const DV_Vector& factor) override;
    void mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) override;
    void stretch(const DV_Vector& c1, const DV_Vector& c2, const DV_Vector& offset) override;
    void draw(DV_Painter* painter, DV_ViewPort* view, double& patternOffset) override;

    // ---- sets ----
    std::vector<DV_HatchData>& hatchSets();
    const std::vector<DV_HatchData>& hatchSets() const { return m_sets; }
    void setHatchSets(const std::vector<DV_HatchData>& sets);
    bool isSolid() const { return m_sets[0].solid; }
    double getScale() const { return m_sets[0].scale; }
    double getAngle() const { return m_sets[0].angle; }
    QString getPattern() const { return m_sets[0].pattern; }
    void setSolid(bool solid) { m_sets[0].solid = solid; }
    void setScale(double scale) { m_sets[0].scale = scale; }
    void setAngle(double angle) { m_sets[0].angle = angle; }
    void setPattern(const QString& pattern) { m_sets[0].pattern = pattern; }
    int countLoops() const;
    // Whether the last update had a fill of this set refused (zero spacing, contour too
    // small or too large, too many lines): its result then misses those lines.
    bool fillRefused(int setIndex) const;
    bool anyFillRefused() const;

    // ---- boundary ----
    // The boundary entities that still exist. In a document, entities the document has
    // deleted (the undo history gave them up) are left out and never dereferenced.
    QList<DV_Entity*> getOriginalEntities() const;
    void setOriginalEntities(const QList<DV_Entity*>& list);
    // Whether e is one of the listed boundary entities (the very entity, not a new one at a
    // reused address). e must be alive.
    bool madeFrom(const DV_Entity* e) const;
    // Line copies waiting for the next update to become a contour.
    const QList<DV_Entity*>& pendingLooseLines() const { return m_looseLines; }

    // ---- regeneration ----
    // Rebuilds the contour children from the boundary. mode >= 0 is the evaluation mode
    // passed to boundary texts before they are copied; -1 copies them as they are.
    void initContour(int textUpdateMode);
    bool isUpdating() const { return m_updating; }
    // Contours and set results in marking order; drawing and marking both use it.
    std::vector<DV_Entity*> orderedEntities() const;
    // Advances the angle of every enabled auto-rotating set; true when any changed.
    bool applyAutoRotate();
    // Frees the lines of every set (an undone version that only the history holds). The
    // next update fills them again; bringing the hatch back runs that update. Returns the
    // number of lines freed.
    int releaseFill();

    // ---- filled text ----
    bool isTextFill() const;
    DV_MText* boundaryMText() const;
    bool hasBoundaryText() const { return boundaryMText() != nullptr; }
    QString boundaryTextString() const;
    QString boundaryTextOrNull() const;
    bool setBoundaryText(const QString& text);
    bool textEvaluationFailed() const;
    int textProgressFileRow() const;
    int textProgressFileDelay() const;
    QString textProgressFilePath() const;
    int textProgressFileFinished() const;
    int textProgressFileTarget() const;
    bool isTextProgressFileFinished() const;
    bool textHasKeyboardItem() const;
    bool textHasFileItem() const;
    bool textHasLoopingFileItem() const;
    bool textHasSerialItemWithoutLoop() const;
    bool textHasLoopingSerialItem() const;
    bool textHasInputItem() const;
    bool textHasProgressFileItem() const;
    bool isTextFileFinished() const;
    bool isTextSerialFinished() const;
    bool textResetSerialNumbers(bool force);
    bool textNeedsEvaluation(int mode);
    void clearTextWaiting();
    void restartTextFiles();
    void clampTextSerials();
    bool resetSerialsByTimer();
    bool advanceTextProgressFile(bool countMark);

    friend std::ostream& operator<<(std::ostream& os, const DV_Hatch& h);

private:
    struct Boundary {
        DV_Entity* entity = nullptr;
        DV_EntityId id = 0; // tells a reused address from the entity listed
    };

    void adoptSets();
    QList<DV_MText*> boundaryTexts() const;
    // Rebuild and refill after the boundary changed.
    void rebuild(int textUpdateMode);
    DV_EntityContainer* newContourContainer();
    void deleteLooseLines();
    // Bounds as update leaves them: the contours or the results of the enabled sets.
    void computeFillBounds();
    void refreshBoundsAfterTransform();
    template <typename Fn>
    bool anyText(Fn fn) const;

    std::vector<DV_HatchData> m_sets;
    bool m_updating = false;
    bool m_rebuilding = false;
    bool m_filled = false; // bounds follow the sets (an update ran since the last rebuild)
    QList<Boundary> m_originals;
    QList<DV_Entity*> m_looseLines;
    std::vector<bool> m_refused;
};

std::ostream& operator<<(std::ostream& os, const DV_Hatch& h);
