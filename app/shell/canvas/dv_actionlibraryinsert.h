#pragma once
// Places a drawing loaded from a file into the active drawing: a click gives the position of
// the drawing's lower-left corner. Mode 0 adds the entities themselves, mode 1 a block and
// one insert of it, mode 2 the entities at their own coordinates.

#include <QString>

#include <memory>

#include "interaction/input/dv_previewactioninterface.h"

class DV_Graphic;

class DV_ActionLibraryInsert : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    DV_ActionLibraryInsert(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DV_ActionLibraryInsert() override;

    void setImportMode(int mode) { importMode = mode; }
    void setAutoScale(bool on) { autoScale = on; }
    void setFilterDuplicates(bool on) { filterDuplicates = on; }
    // Takes ownership; a null drawing keeps the held one.
    void setGraphic(DV_Graphic* g);
    // Reuses the held drawing when it is this file, else loads it. False when it cannot be read.
    bool setFile(const QString& file);
    // The library browser's entry: the same as setFile, reachable without this header.
    Q_INVOKABLE bool loadPart(const QString& fileName) { return setFile(fileName); }

    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void coordinateEvent(DV_CoordinateEvent* e) override;
    void updateMouseButtonHints() override;

    // Adds the drawing at pos in one undo step; returns the number of top-level entities added.
    int insertAt(const DV_Vector& pos);

    // With auto scale, the factor that fits a drawing larger than the marking field into it.
    double importScale() const;

private:
    std::unique_ptr<DV_Graphic> source;
    int importMode = 0;
    bool autoScale = false;
    bool filterDuplicates = false;
};

// Registers the tool under its action id with the action handler's tool registry.
void registerLibraryInsertTool();
