// The running program as the remote marking commands see it: the active drawing, the marking
// panel, the running dialog and the control card.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <cmath>
#include <memory>

#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/canvas/pw_graphicview.h"
#include "app/shell/uimanager/dw_shellmarkinghost.h"
#include "app/shell/uimanager/dw_uimanager.h"
#include "comm/cmd_document.h"
#include "comm/cmd_io.h"
#include "comm/cmd_marking.h"
#include "comm/cmd_objects.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_image.h"
#include "engine/geometry/dv_selectionops.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_mtext.h"
#include "interaction/view/dv_painterqt.h"
#include "axctl_net.h"
#include "marking/corelib/vxcorelib.h"
#include "interaction/view/dv_staticgraphicview.h"
#include "marking/control/dw_controlcardmanager.h"

namespace {

// Runs marking for remote commands against the active drawing. It returns 8 when no drawing is
// open and 2 when no named object matched; otherwise it returns the control card manager's own
// code for the run.
class ShellRemoteMarking : public RemoteMarkingHost {
public:
    bool hasActiveDrawing() const override { return DW_CanvasManager::instance()->getDocument() != nullptr; }
    int markActiveDrawing() override { return DW_ControlcardManager::Instance()->markCurrentDocument(); }

    // Clears the whole selection first, so only the named objects that exist end up selected.
    // Unknown names are skipped, and a repeated name just selects the same object again. The
    // selected-mark switch is forced on for the run and then set back to its earlier value, so the
    // user's setting survives the remote call.
    int markNamedObjects(const QStringList& names) override {
        DV_Document* doc = DW_CanvasManager::instance()->getDocument();
        if (!doc)
            return 8;
        DV_SelectionOps(doc, DW_CanvasManager::instance()->getGraphicView()).selectAll(false);
        bool found = false;
        for (const QString& n : names) {
            if (DV_Entity* e = doc->findByName(n)) {
                e->setSelected(true);
                found = true;
            }
        }
        if (!found)
            return 2;
        DW_UIManager* ui = DW_UIManager::instance();
        const bool wasOn = ui->isSelectedMarkOn();
        ui->setSelectedMarkOn(true);
        const int code = DW_ControlcardManager::Instance()->slotDazivEzur(doc);
        ui->setSelectedMarkOn(wasOn);
        return code;
    }

    // Builds a separate graphic of clones, so the drawing itself is never moved. Each clone is
    // rotated about its own centre, which stays fixed, and then moved by target minus centre, so
    // its centre lands on the placement. For example, centre (10,5) and target (30,20) give a move
    // of (20,15). Placements whose name is not found are skipped, and if none remain the result is
    // 2.
    int markPlacedCopies(const QVector<RemotePlacement>& placements) override {
        DV_Document* doc = DW_CanvasManager::instance()->getDocument();
        if (!doc)
            return 8;
        // Kept between runs; callers refuse a new request while a run may still read it.
        if (!copies)
            copies.reset(new DV_Graphic());
        else
            copies->clear();
        // The copies take the drawing's mark settings and pen parameters, so they mark as the
        // originals would.
        copies->setMarkSettings(doc->getMarkSettings());
        copies->setLaserParams(doc->getLaserParams());
        for (const RemotePlacement& p : placements) {
            DV_Entity* original = doc->findByName(p.name);
            if (!original)
                continue;
            DV_Entity* copy = original->clone();
            const DV_Vector c = copy->centerPoint();
            copy->rotate(c, p.angle);
            copy->move(DV_Vector(p.x, p.y) - c);
            copy->setSelected(true);
            copy->setParent(copies.get());
            copies->addEntity(copy);
        }
        // Bounds are recomputed only after every clone is added, so the run sees the extent of the
        // whole batch.
        copies->computeBounds();
        if (copies->count() == 0)
            return 2;
        return DW_ControlcardManager::Instance()->slotDazivEzur(copies.get());
    }

    void startRedLightPreview() override { DW_ControlcardManager::Instance()->startRedLightPreview(); }
    bool pointPreview(double x, double y) override {
        return DW_CanvasManager::instance()->processPPRVCommand(DV_Vector(x, y));
    }
    int rectanglePreview(double w, double h, double x, double y) override {
        return DW_CanvasManager::instance()->processRPRVCommand(DV_Vector(w, h), DV_Vector(x, y));
    }
    // Only hides the running dialog through the control card manager; no other stop is issued
    // here.
    void stopAll() override { DW_ControlcardManager::Instance()->hideWorkingDlg(); }
    bool isMarkRunning() const override { return DW_ControlcardManager::Instance()->isMarkRunning(); }
    bool isWorkingDlgVisible() const override { return DW_UIManager::instance()->isWorkingDlgVisible(); }
    int workingDlgMode() const override { return DW_UIManager::instance()->workingDlgMode(); }
    // No process module of this build runs on its own.
    bool isModuleBusy() const override { return false; }
    int markMode() const override { return DW_UIManager::instance()->markModeIndex(); }
    void setMarkMode(int mode) override { DW_UIManager::instance()->setMarkModeIndex(mode); }
    void setWorkingDlgMode(int mode) override { DW_UIManager::instance()->setWorkingDlgMode(mode); }
    // No process module of this build takes template files.
    bool startTemplate(const QString&, int) override { return false; }

private:
    // Holds the last batch of placed copies. It is created on first use, and later calls clear it
    // rather than recreate it.
    std::unique_ptr<DV_Graphic> copies;
};

class ShellRemoteDocuments : public RemoteDocumentHost {
public:
    bool hasActiveDrawing() const override { return DW_CanvasManager::instance()->getDocument() != nullptr; }
    bool isMarkRunning() const override { return DW_ControlcardManager::Instance()->isMarkRunning(); }
    bool openFile(const QString& path) override { return DW_CanvasManager::instance()->openFileRemote(path); }
    bool saveActiveAs(const QString& path) override { return DW_CanvasManager::instance()->saveActiveAs(path); }
    void saveActive() override { DW_CanvasManager::instance()->fileSave(); }
    // closeFileByName takes the name by non-const reference and reports unsaved changes through
    // its second argument. Both are locals here, and the unsaved flag is discarded.
    bool closeFile(const QString& path) override {
        QString name = path;
        bool unsaved = false;
        return DW_CanvasManager::instance()->closeFileByName(name, unsaved);
    }
    // Renders the active drawing as a square 8-bit grey image of pixels by pixels bytes, with rows
    // packed and unpadded because bytes per line equal the width. The buffer starts white (0xff),
    // and the view is centred on the origin at pixels/side per unit. For example, side 100 and
    // pixels 500 give 5 pixels per unit, covering -50 to 50 on each axis. An empty array means no
    // drawing is open.
    QByteArray renderPicture(double side, int pixels) override {
        DV_Document* doc = DW_CanvasManager::instance()->getDocument();
        if (!doc)
            return QByteArray();
        QByteArray bytes(pixels * pixels, char(0xff));
        {
            QImage image(reinterpret_cast<uchar*>(bytes.data()), pixels, pixels, pixels, QImage::Format_Grayscale8);
            DV_PainterQt painter(&image);
            painter.setDrawingMode(3);
            painter.setBackground(QBrush(Qt::white));
            DV_StaticGraphicView view(pixels, pixels, &painter);
            view.setBackground(DV_Color(255, 255, 255));
            view.setContainer(doc);
            view.setBorders(0, 0, 0, 0);
            view.setFactorX(pixels / side);
            view.setFactorY(pixels / side);
            view.centerX(0);
            view.centerY(0);
            view.drawEntity(&painter, doc);
            painter.end();
        }
        return bytes;
    }
};

// The laser board when one is connected, else station 0 of the motion controller.
class ShellRemoteIo : public RemoteIoHost {
public:
    bool wideIo() const override { return VXCoreLib::instance().card884; }
    // The route is chosen at each call: the laser board when one is present, else network station
    // 0. level seeds the read and receives the result even when the read fails.
    bool readInputBit(int bit, quint16& level) override {
        uint16_t v = level;
        const bool board = VXCoreLib::instance().anyBoard();
        const bool ok = board ? VXCoreLib::instance().readInputIOBitPort(uint16_t(bit), &v) == 0
                              : AXF_Get_Input_Bit_Net(uint16_t(bit), &v, 0) == 0;
        level = v;
        return ok;
    }
    bool readOutputBit(int bit, quint16& level) override {
        uint16_t v = level;
        const bool board = VXCoreLib::instance().anyBoard();
        const bool ok = board ? VXCoreLib::instance().readOutputIOBitPort(uint16_t(bit), &v) == 0
                              : AXF_Get_Output_Bit_Net(uint16_t(bit), &v, 0) == 0;
        level = v;
        return ok;
    }
    // Success is read as a return of 1 from the board write and 0 from the network write.
    bool setOutputBit(int bit, bool level) override {
        if (VXCoreLib::instance().anyBoard())
            return VXCoreLib::instance().writeOutputIOBitPort(uint16_t(bit), level) == 1;
        return AXF_Set_Output_Bit_Net(uint16_t(bit), level, 0) == 0;
    }
    // Uses the same routing and success values as setOutputBit, with time passed to the timed
    // write.
    bool setOutputBitFor(int bit, bool level, quint16 time) override {
        if (VXCoreLib::instance().anyBoard())
            return VXCoreLib::instance().writeOutputIOBitTime(uint16_t(bit), level, time) == 1;
        return AXF_Set_Output_Time_Bit_Net(uint16_t(bit), level, time, 0) == 0;
    }
    bool hasActiveDrawing() const override { return DW_CanvasManager::instance()->getDocument() != nullptr; }
    // No drawing or an out-of-range pen yields an empty string. The key becomes an index through
    // DV_LaserParams::indexOf.
    QString penParam(int pen, const QString& key) const override {
        DV_Document* doc = DW_CanvasManager::instance()->getDocument();
        if (!doc || pen < 0 || pen >= doc->getLaserParams().size())
            return QString();
        return doc->getLaserParams().at(pen).value(DV_LaserParams::indexOf(key));
    }
    // Edits a copy of the pen list and writes it back to both the drawing and the UI manager, so
    // the panel shows the value the drawing uses.
    void setPenParam(int pen, const QString& key, const QString& value) override {
        DV_Document* doc = DW_CanvasManager::instance()->getDocument();
        if (!doc)
            return;
        DV_PenParamsList list = doc->getLaserParams();
        if (pen < 0 || pen >= list.size())
            return;
        list[pen].setValue(DV_LaserParams::indexOf(key), value);
        doc->setLaserParams(list);
        DW_UIManager::instance()->setPenParamList(list);
    }
    void setMarkOffset(double x, double y, double angle) override {
        DW_UIManager::instance()->setMarkOffset(x, y, angle);
    }
};

// Named objects of the active drawing for the object commands.
class ShellRemoteObjects : public RemoteObjectHost {
public:
    bool hasActiveDrawing() const override { return doc() != nullptr; }
    bool findObject(const QString& name) const override { return entity(name) != nullptr; }

    // Returns 0 on success and 2 when the object is missing, has another type or refuses the text.
    // A text with two or more variable items is refused. With exactly one item, a text item takes
    // the new text and a serial item takes it as its current value. An item of any other kind is
    // left as it was, yet the call still returns 0. With no items the plain text is replaced.
    int setObjectText(const QString& name, const QString& text) override {
        DV_Entity* e = entity(name);
        if (!e)
            return 2;
        if (e->entityType() == DV2::EntityMText) {
            auto* t = static_cast<DV_MText*>(e);
            DV_VariableTextItemList items = t->variableTextItems();
            if (items.size() > 1)
                return 2;
            if (items.size() == 1) {
                const int kind = items.at(0).sourceType;
                if (kind == DV_VariableTextItem::KindText)
                    items.item(0).text = text;
                else if (kind == DV_VariableTextItem::KindSerial)
                    items.item(0).currentValue = text;
                t->setVariableTextItems(items);
                t->updateWithMode(0);
                return 0;
            }
            t->setText(text);
            t->update();
            return 0;
        }
        if (e->entityType() == DV2::EntityHatch) {
            auto* h = static_cast<DV_Hatch*>(e);
            if (!h->setBoundaryText(text))
                return 2;
            h->update();
            return 0;
        }
        return 2;
    }
    QString objectText(const QString& name) const override {
        DV_Entity* e = entity(name);
        if (e && e->entityType() == DV2::EntityMText)
            return static_cast<DV_MText*>(e)->getText();
        if (e && e->entityType() == DV2::EntityHatch)
            return static_cast<DV_Hatch*>(e)->boundaryTextString();
        return QString();
    }
    RemoteBox objectBox(const QString& name) const override {
        DV_Entity* e = entity(name);
        if (!e)
            return RemoteBox();
        return RemoteBox{e->getMin().x, e->getMin().y, e->getMax().x, e->getMax().y};
    }
    // x and y are left untouched when no object has that name.
    void objectCentre(const QString& name, double& x, double& y) const override {
        if (DV_Entity* e = entity(name)) {
            const DV_Vector c = e->centerPoint();
            x = c.x;
            y = c.y;
        }
    }
    void moveObject(const QString& name, double dx, double dy) override {
        if (DV_Entity* e = entity(name))
            e->move(DV_Vector(dx, dy));
    }
    void scaleObject(const QString& name, double cx, double cy, double fx, double fy) override {
        if (DV_Entity* e = entity(name))
            e->scale(DV_Vector(cx, cy), DV_Vector(fx, fy));
    }
    void rotateObject(const QString& name, double cx, double cy, double angle) override {
        if (DV_Entity* e = entity(name))
            e->rotate(DV_Vector(cx, cy), angle);
    }
    void mirrorObject(const QString& name, double x1, double y1, double x2, double y2) override {
        if (DV_Entity* e = entity(name))
            e->mirror(DV_Vector(x1, y1), DV_Vector(x2, y2));
    }
    // Lists only visible objects that are not undone, in the drawing's entity order.
    QStringList objectNames() const override {
        QStringList names;
        if (DV_Document* d = doc())
            for (DV_Entity* e : d->getEntityList())
                if (e && e->isVisible() && !e->isUndone())
                    names << e->getName();
        return names;
    }
    // The rotation centre is the drawing's centre, taken once before the loop so that moving
    // entities cannot shift it. Each visible, not undone and unlocked object is rotated first and
    // then moved, so dx and dy are not turned by the angle.
    void moveDrawing(double dx, double dy, double angle) override {
        DV_Document* d = doc();
        if (!d)
            return;
        const DV_Vector c = d->centerPoint();
        for (DV_Entity* e : d->getEntityList()) {
            if (!e || !e->isVisible() || e->isUndone() || e->isLocked())
                continue;
            e->rotate(c, angle);
            e->move(DV_Vector(dx, dy));
        }
    }
    // Writes the pixels as a grey BMP beside the image's current file, named from the part of its
    // name before the first dot plus "_.bmp"; for example, logo.v2.png gives logo_.bmp. Rows are
    // read with dw bytes per line, and pw and ph become the image data size. Returns 2 when the
    // object is not an image and 10 when the file cannot be written.
    int replacePicture(const QString& name, const QByteArray& data, int dw, int dh, int pw, int ph, double& width,
                       double& height) override {
        DV_Entity* e = entity(name);
        if (!e || e->entityType() != DV2::EntityImage)
            return 2;
        auto* img = static_cast<DV_Image*>(e);
        const QFileInfo old(img->getFile());
        // The canonical folder is used when it resolves; otherwise the absolute path is used as
        // given.
        const QString folder = QFileInfo(old.absolutePath()).canonicalFilePath();
        const QString file = (folder.isEmpty() ? old.absolutePath() : folder) + "/" + old.fileName().section('.', 0, 0) + "_.bmp";
        const QImage pixels(reinterpret_cast<const uchar*>(data.constData()), dw, dh, dw, QImage::Format_Grayscale8);
        if (!pixels.save(file, "BMP"))
            return 10;
        const DV_Vector s0 = img->getSize();
        img->setFile(file);
        img->fitToQImage(QImage(file));
        img->getData().size = DV_Vector(pw, ph);
        img->update();
        const DV_Vector s1 = img->getSize();
        const DV_Vector c = img->centerPoint();
        // width and height are both input and output. If both are positive, the image is scaled to
        // exactly that size: a new size of 40 by 20 with a request of 80 by 40 scales by 2 and 2.
        // If both are zero, the image is scaled back to its size before the swap and that size is
        // reported. Otherwise nothing is scaled and the new size is reported.
        if (width > 0 && height > 0 && s1.x > 0 && s1.y > 0) {
            img->scale(c, DV_Vector(width / s1.x, height / s1.y));
        } else if (std::fabs(width) < 1e-10 && std::fabs(height) < 1e-10 && s1.x > 0 && s1.y > 0) {
            img->scale(c, DV_Vector(s0.x / s1.x, s0.y / s1.y));
            width = s0.x;
            height = s0.y;
        } else {
            width = s1.x;
            height = s1.y;
        }
        DW_CanvasManager::instance()->onObjectListUpdate(false);
        return 0;
    }
    // The document is flagged modified only when asked, but the canvas is redrawn either way.
    void changed(bool modified) override {
        if (modified)
            if (DV_Document* d = doc())
                d->setModified(true);
        DW_CanvasManager::instance()->redrawAll();
    }

private:
    static DV_Document* doc() { return DW_CanvasManager::instance()->getDocument(); }
    // Looks the name up in the active drawing. It returns null when no drawing is open or no
    // object has that name.
    static DV_Entity* entity(const QString& name) {
        DV_Document* d = doc();
        return d ? d->findByName(name) : nullptr;
    }
};

} // namespace

// The hosts are function-local statics, so each is built once and outlives every install call. The
// install functions receive their addresses.
void DW_ShellMarkingHost::installRemoteMarking() {
    static ShellRemoteObjects objects;
    RemoteObjectHost::install(&objects);
    static ShellRemoteIo io;
    RemoteIoHost::install(&io);
    static ShellRemoteMarking host;
    static ShellRemoteDocuments documents;
    RemoteMarkingHost::install(&host);
    RemoteDocumentHost::install(&documents);
}
