#pragma once
// One drawing window of the document area: pairs a document with the view that shows it,
// keeps the window's modified mark in step with the document, turns a close request into a
// signal the canvas manager answers, and saves its document on request.

#include <QList>
#include <QMdiSubWindow>
#include <QString>

#include "engine/entities/dv_block.h"
#include "engine/entities/dv_fileio.h"
#include "engine/entities/dv_layer.h"

class DV_Document;
class DV_EventHandler;
class DV_Graphic;
class DV_GraphicView;
class PW_GraphicView;
class QCloseEvent;

class DW_MDIWindow : public QMdiSubWindow, public DV_LayerListListener, public DV_BlockListListener {
    Q_OBJECT
public:
    DW_MDIWindow(DV_Document* doc, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
    ~DW_MDIWindow() override;

    DV_Document* getDocument() const { return document; }
    DV_Graphic* getGraphic() const;
    PW_GraphicView* getGraphicView() const { return graphicView; }
    // The same view seen as the core's view type.
    DV_GraphicView* getView() const;
    DV_EventHandler* getEventHandler() const;

    DW_MDIWindow* getParentWindow() const;
    void setParentWindow(DW_MDIWindow* parent);
    void addChildWindow(DW_MDIWindow* child);
    void removeChildWindow(DW_MDIWindow* child);
    QList<DW_MDIWindow*>& getChildWindows() { return childWindows; }
    bool hasChildWindows() const { return !childWindows.isEmpty(); }
    DW_MDIWindow* getPrintPreview() const;
    // The close event being answered; valid only while closeEvent runs.
    QCloseEvent* getCloseEvent() const { return pendingCloseEvent; }
    bool ownsDocument() const { return ownsDoc; }

    // One insert and one label per block, in a row: for looking over a font's glyphs.
    int layOutBlocksInRow();

    // Modified mark follows the document.
    void onLayerListModified(bool modified) override;
    void onBlockListModified(bool modified) override;

signals:
    void signalClosing(DW_MDIWindow*);

public slots:
    bool slotFileSave(bool& cancelled, bool isAutoSave = false);
    bool slotFileSaveAs(bool& cancelled);
    bool slotFileSaveAsWithPath(bool& cancelled, QString path);
    // The name a save-as writes and its format: suffixes in any letter case; a name that no
    // writer answers gets ".dxf" and is saved as DXF.
    static QString saveAsTarget(const QString& path, DV2::FormatType* format);
    void slotZoomAuto();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool saveAsWithDialog(bool& cancelled);
    void updateModifiedMark();

    PW_GraphicView* graphicView = nullptr;
    DV_Document* document = nullptr;
    QList<DW_MDIWindow*> childWindows;
    DW_MDIWindow* parentWindow = nullptr;
    QCloseEvent* pendingCloseEvent = nullptr;
    bool ownsDoc = false;
};
