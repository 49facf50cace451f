#pragma once
// Everything that is edited as a whole (the drawing, each block, each font glyph): an
// owning entity container with an undo history, the laser parameters of the 100 pens,
// the marking-panel settings, the active CAD pen and the file identity.

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

#include "engine/base/dv_laserparams.h"
#include "engine/base/dv_pen.h"
#include "engine/base/dv_undo.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_fileio.h"

class DV_Block;
class DV_BlockList;
class DV_GraphicView;
class DV_LayerList;

// Settings of the marking panel for one document; the native file stores each under the
// group code in the comment.
struct MarkPanelState {
    std::int32_t syncRowPointer = 0;     // 10551: variable texts read their data rows in step
    std::int32_t productionTarget = -1;  // 10552: -1 no target
    std::int32_t completedTotal = 0;     // 10553
    std::int32_t achievedCount = 0;      // 10554
    std::int32_t markMode = 0;           // 10555: 0 single, 1 trigger, 2 intermittent, 3 continuous
    std::int32_t redLightContinuous = 1; // 10550
    std::int32_t redLightContour = 0;    // 10548
    std::int32_t selectedMarkOnly = 0;   // 10549
    std::int16_t reserved = 0;           // not stored

    bool operator==(const MarkPanelState& o) const;
    bool operator!=(const MarkPanelState& o) const { return !(*this == o); }
};

class DV_Document : public DV_EntityContainer, public DV_Undo {
public:
    explicit DV_Document(DV_EntityContainer* parent = nullptr);
    // Shares the children, the undo cycles, the pen parameter list and the view.
    DV_Document(const DV_Document& other);
    ~DV_Document() override;

    // The pen list a new document starts with: penCount copies of the "default" set of the
    // machine ini. Read from the ini once per process (again when another ini is opened) and
    // shared by every new document, so that fonts with thousands of letter blocks do not
    // read it thousands of times. Safe from any thread.
    static DV_PenParamsList defaultPenParams();
    // Reads the "default" set again on the next request. Call after writing that set.
    static void refreshDefaultPenParams();

    // ---- entity and container slots ----
    bool isDocument() const override { return true; }
    DV_Document* asDocument() override { return this; }
    void addEntity(DV_Entity* entity) override;

    // ---- slots added by the document ----
    virtual DV_LayerList* getLayerList() = 0;
    virtual DV_BlockList* getBlockList() = 0;
    virtual void newDocument() = 0;
    virtual bool save(bool autoSave = false) = 0;
    virtual bool saveAs(const QString& filename, DV2::FormatType formatType, bool force = false) = 0;
    virtual bool open(const QString& filename, DV2::FormatType formatType) = 0;
    virtual void setModified(bool modified) { m_modified = modified; }
    virtual bool isModified() const { return m_modified; }

    // ---- undo slots ----
    void endUndoCycle() override;
    // Deletes an undone direct child that the history gives up, unless a live hatch or
    // spiral among the children was made from it.
    void removeUndoable(DV_Undoable* undoable) override;
    void setKeepIdOrder(bool keep) override { m_keepIdOrder = keep; }
    bool getKeepIdOrder() const { return m_keepIdOrder; }

    // ---- pens and marking ----
    DV_Pen getActivePen() const { return m_activePen; }
    void setActivePen(const DV_Pen& pen);
    DV_PenParamsList& getLaserParams() { return m_laserParams; }
    const DV_PenParamsList& getLaserParams() const { return m_laserParams; }
    void setLaserParams(const DV_PenParamsList& list);
    MarkPanelState& getMarkSettings() { return m_markSettings; }
    const MarkPanelState& getMarkSettings() const { return m_markSettings; }
    void setMarkSettings(const MarkPanelState& state);

    // ---- file identity ----
    QString getFilename() const { return m_filename; }
    void setFilename(const QString& name) { m_filename = name; }
    QString getAutoSaveFilename() const { return m_autoSaveFilename; }
    DV2::FormatType getFormatType() const { return m_formatType; }
    DV_GraphicView* getGraphicView() const { return m_graphicView; }
    void setGraphicView(DV_GraphicView* view) { m_graphicView = view; }

    // Deletes every undone child except what hatches and spirals were made from, drops
    // the blocks that nothing uses and forgets the undo history. Run before the window goes.
    void purgeUndone();
    // Room for n children; throws std::length_error for a negative count.
    void reserve(int n);

protected:
    // Drops the undo history without telling the application: for copies, whose copied
    // history would name the original's entities.
    void forgetHistory();
    // Appends the blocks that e uses through inserts, also inside groups and through
    // blocks that insert other blocks.
    void collectUsedBlocks(const DV_Entity* e, QList<DV_Block*>& out);
    DV_Block* blockOfInsert(const DV_Entity* insert);

    MarkPanelState m_markSettings;
    DV_PenParamsList m_laserParams;
    bool m_modified = false;
    bool m_keepIdOrder = false;
    DV_Pen m_activePen;
    QString m_filename;
    QString m_autoSaveFilename;
    DV2::FormatType m_formatType = DV2::FormatUnknown;
    DV_GraphicView* m_graphicView = nullptr;
};
