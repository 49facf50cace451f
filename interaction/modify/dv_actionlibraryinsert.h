#pragma once
// Places a whole drawing file, a part of the block library or any drawing the filters read,
// into the drawing: the part is freed of duplicate entities, centred on the origin,
// converted to the drawing unit and shrunk to the marking field when asked, shown under the
// mouse, and put in as one combined entity, as a group or as its loose entities.

#include <QString>

#include "interaction/input/dv_previewactioninterface.h"

class DV_Combine;
class DV_Graphic;

class DV_ActionLibraryInsert : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    enum Mode { Combine = 0, Group = 1, Origin = 2 };

    DV_ActionLibraryInsert(DV_EntityContainer& container, DV_GraphicView& graphicView);
    ~DV_ActionLibraryInsert() override;

    // Prepares the part of the file; false when it cannot be opened. A part already held for
    // this very file is used as it is.
    Q_INVOKABLE bool loadPart(const QString& fileName);
    // A non-null part replaces the held one and belongs to the tool from then on.
    void setImportOptions(int mode, bool autoScale, bool filterDuplicates, DV_Graphic* part);

    double getAngle() const { return angle; }
    void setAngle(double a) { angle = a; }
    double getFactor() const { return factor; }
    // A factor of 0 is refused: the part would vanish into its insertion point.
    void setFactor(double f);
    bool getShapePreview() const { return shapePreview; }
    void setShapePreview(bool on) { shapePreview = on; }
    bool isLoaded() const { return loaded; }
    int getMode() const { return mode; }
    bool getAutoScale() const { return autoScale; }
    bool getFilterDuplicates() const { return filterDuplicates; }

    void init(int status = 0) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void coordinateEvent(DV_CoordinateEvent* e) override;
    void commandEvent(DV_CommandEvent* e) override;
    QStringList getAvailableCommands() override;
    void trigger() override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;
    void showOptions() override;
    void hideOptions() override;

private:
    void removeDuplicates();
    // Groups of the part's entities as a block with one insert each, added to the drawing;
    // returns the inserts.
    QList<DV_Entity*> makeGroups(const QList<QList<DV_Entity*>>& groups, const QStringList& names,
                                 bool followContentPen);

    DV_Graphic* part = nullptr;
    DV_Vector insertionPoint{false};
    double factor = 1.0;
    double angle = 0.0;
    bool shapePreview = false;
    DV_Combine* shape = nullptr;
    bool loaded = false;
    int mode = Combine;
    bool autoScale = false;
    bool filterDuplicates = true;
    int lastStatus = 0;
};
