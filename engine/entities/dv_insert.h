#pragma once
// A block reference: places copies of a named block's entities at an insertion point,
// scaled, rotated and repeated as a grid of columns and rows. The copies are children of
// the insert, rebuilt by update(); the block itself is never touched. Block inserts of
// exchange files, the library insert tool and the letters of texts are all inserts.

#include <QString>

#include <functional>
#include <iosfwd>
#include <utility>
#include <vector>

#include "engine/entities/dv_entitycontainer.h"

class DV_Block;
class DV_BlockList;

class DV_InsertData {
public:
    DV_InsertData() = default;
    DV_InsertData(const QString& name, const DV_Vector& insertionPoint, const DV_Vector& scaleFactor,
                  double angle, int cols, int rows, const DV_Vector& spacing,
                  DV_BlockList* blockSource = nullptr)
        : name(name), insertionPoint(insertionPoint), scaleFactor(scaleFactor), angle(angle), cols(cols),
          rows(rows), spacing(spacing), blockSource(blockSource) {}

    QString name;             // the referenced block
    DV_Vector insertionPoint; // where the block's base point lands
    DV_Vector scaleFactor{1.0, 1.0};
    double angle = 0.0; // radians
    int cols = 1;
    int rows = 1;
    // Column and row steps; cell origins lie spacing / scale apart along the drawing axes.
    DV_Vector spacing{0.0, 0.0};
    // Where the block is looked up; null: the block list of the drawing holding the insert.
    DV_BlockList* blockSource = nullptr;
    int updateMode = 0; // carried for the native file (group 10200 of nested inserts)
};

std::ostream& operator<<(std::ostream& os, const DV_InsertData& d);

class DV_Insert : public DV_EntityContainer {
public:
    // Straight pieces of an entity's outline shifted by a distance (start, end pairs). The
    // marking objects provide it; offset() needs it to rebuild offset polylines as lines.
    using Segment = std::pair<DV_Vector, DV_Vector>;
    using SegmentOutlineBuilder = std::function<std::vector<Segment>(const DV_Entity*, double)>;

    // Default of generationLimit().
    static constexpr double maxGeneratedChildren = 2000000.0;
    // Inserts nested deeper than this (through blocks that insert other blocks) are not
    // expanded, so a long chain cannot exhaust the stack.
    static constexpr int maxNestingDepth = 64;

    // Does not build the content: the children exist after the first update().
    DV_Insert(DV_EntityContainer* parent, const DV_InsertData& data);
    DV_Insert(const DV_Insert& other) = default;
    ~DV_Insert() override;

    static SegmentOutlineBuilder& segmentOutlineBuilder();
    // How many children one update may generate, nested inserts included; more is refused
    // with a warning, so that grid counts or blocks fanning out into blocks read from a file
    // cannot exhaust memory.
    static double& generationLimit();

    // ---- data ----
    DV_InsertData& getData() { return m_data; }
    const DV_InsertData& getData() const { return m_data; }
    QString getBlockName() const { return m_data.name; }
    DV_Vector getInsertionPoint() const { return m_data.insertionPoint; }
    DV_Vector getScale() const { return m_data.scaleFactor; }
    double getAngle() const { return m_data.angle; }
    int getCols() const { return m_data.cols; }
    int getRows() const { return m_data.rows; }
    DV_Vector getSpacing() const { return m_data.spacing; }
    // These store only; the content follows with the next update().
    void setInsertionPoint(const DV_Vector& p) { m_data.insertionPoint = p; }
    void setScale(const DV_Vector& s) { m_data.scaleFactor = s; }
    void setAngle(double a) { m_data.angle = a; }
    void setCols(int c) { m_data.cols = c; }
    void setRows(int r) { m_data.rows = r; }
    void setSpacing(const DV_Vector& s) { m_data.spacing = s; }
    // Stores the block name and updates; the looked-up block stays (a renamed block is the
    // same object). Not setName: that is the entity name, which texts refer to.
    void setBlockName(const QString& name);
    DV_Vector getMovedReferencePoint() const { return m_movedRef; }
    DV_Vector getMovedReferenceOffset() const { return m_movedOffset; }

    // The recorded block, else the block looked up by name in the block source or the
    // drawing's block list (and recorded); null when there is none.
    DV_Block* getBlockForInsert() const;
    // Drops the recorded block: the next lookup goes by name again. For copies whose
    // recorded block belongs to the drawing they were copied from.
    void forgetBlock() { m_block = nullptr; }
    // Gives the insert a block of its own made from its current children, so that later
    // edits of the shared block no longer reach it.
    void makeOwnBlock();

    // ---- entity slots ----
    DV_Entity* clone() const override;
    void setParent(DV_EntityContainer* parent) override;
    DV2::EntityType entityType() const override { return DV2::EntityInsert; }
    bool isVisible() const override;
    void update() override;
    DV_VectorSolutions referencePoints() const override;
    DV_Vector middlePoint() const override { return DV_Vector(false); }
    DV_Vector closestReferencePoint(const DV_Vector& coord, double* dist = nullptr) const override;
    bool offset(const DV_Vector& coord, double distance) override;
    void move(const DV_Vector& offset) override;
    void rotate(const DV_Vector& center, double angle) override;
    void scale(const DV_Vector& center, const DV_Vector& factor) override;
    void mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) override;
    void moveReferencePoint(const DV_Vector& ref, const DV_Vector& offset) override;

private:
    // Looks the block up without recording it.
    DV_Block* lookUpBlock() const;

    DV_InsertData m_data;
    mutable DV_Block* m_block = nullptr; // a cache, not owned
    DV_Vector m_movedRef{false};
    DV_Vector m_movedOffset{false};
};

std::ostream& operator<<(std::ostream& os, const DV_Insert& i);
