#pragma once
// The drawing: the top document of the entity tree, with its layers, blocks, header
// variables, paper layout, display switches and the open / save / auto-save flow.

#include <QDateTime>
#include <QString>

#include <functional>
#include <iosfwd>

#include "engine/base/dv_variabledict.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_layer.h"
#include "engine/entities/dv_paperlayout.h"

class DV_Graphic : public DV_Document {
public:
    // Shows a message in the command line history (installed by the user interface).
    using MessageHook = std::function<void(const QString&)>;

    explicit DV_Graphic(DV_EntityContainer* parent = nullptr);
    // Copies the layers and blocks (each drawing owns its own; the copied blocks' entities
    // are on the copied layers) and gets an auto-save file of its own. The children are
    // still shared as in every container copy: clone() replaces them.
    DV_Graphic(const DV_Graphic& other);
    DV_Graphic& operator=(const DV_Graphic&) = delete;
    // Deletes the entities, then the blocks, then the layers, and removes this drawing's
    // auto-save file: closing without saving discards it.
    ~DV_Graphic() override;

    static void setMessageHook(MessageHook hook);
    // Through the hook, or to the log at warning level without one.
    static void showMessage(const QString& text);

    // ---- entity, container and document slots ----
    DV_Entity* clone() const override;
    DV2::EntityType entityType() const override { return DV2::EntityGraphic; }
    DV_Graphic* asGraphic() override { return this; }
    void addEntity(DV_Entity* entity) override;
    DV_LayerList* getLayerList() override { return &m_layerList; }
    DV_BlockList* getBlockList() override { return &m_blockList; }
    void newDocument() override;
    bool save(bool autoSave = false) override;
    bool saveAs(const QString& filename, DV2::FormatType formatType, bool force = false) override;
    bool open(const QString& filename, DV2::FormatType formatType) override;
    void setModified(bool modified) override;
    bool isModified() const override;

    // ---- slots added by the drawing ----
    virtual void addLayer(DV_Layer* layer);
    // Refuses null and the layer "0". Entities on the layer (also undone ones, those inside
    // groups and blocks) move to layer "0" before the list deletes it.
    virtual void removeLayer(DV_Layer* layer);
    virtual void editLayer(DV_Layer* layer, const DV_Layer& source);
    virtual bool addBlock(DV_Block* block, bool notify = true);
    virtual void notifyBlockListeners();
    virtual void setUnit(int unit);
    virtual int getUnit() const;
    virtual QDateTime fileTime() const { return m_fileTime; }

    // Empties the layer and block lists (listeners hear of it as with clearLayers and
    // clearBlocks) and deletes the layers and the blocks the list owns. The caller makes sure
    // no entity still refers to them.
    void discardLayersAndBlocks();

    // ---- file identity ----
    QString getLoadedFilename() const { return m_loadedFilename; }
    // Removes children whose bounds are empty or absurd; returns how many went.
    int removeInvalidEntities();
    // Copies the file to the same name with "~" appended.
    static bool makeBackupCopy(const QString& filename);
    // Fresh path in the per-user auto-save folder (folder created on the first auto-save).
    static QString newAutoSaveFilename();

    // ---- layers ----
    DV_Layer* findLayer(const QString& name) const { return m_layerList.find(name); }
    DV_Layer* layerAt(int index) const { return m_layerList.at(index); }
    int countLayers() const { return m_layerList.count(); }
    DV_Layer* getActiveLayer() const { return m_layerList.getActive(); }
    void activateLayer(const QString& name) { m_layerList.activate(name); }
    void activateLayer(DV_Layer* layer) { m_layerList.activate(layer); }
    void clearLayers() { m_layerList.clear(); }
    void freezeAllLayers(bool freeze) { m_layerList.freezeAll(freeze); }
    void lockAllLayers(bool lock) { m_layerList.lockAll(lock); }
    void toggleLayer(const QString& name) { m_layerList.toggle(name); }
    void toggleLayer(DV_Layer* layer) { m_layerList.toggle(layer); }
    void toggleLayerLock(DV_Layer* layer) { m_layerList.toggleLock(layer); }
    void toggleLayerPrint(DV_Layer* layer) { m_layerList.togglePrint(layer); }
    void toggleLayerConstruction(DV_Layer* layer) { m_layerList.toggleConstruction(layer); }
    void addLayerListListener(DV_LayerListListener* l) { m_layerList.addListener(l); }
    void removeLayerListListener(DV_LayerListListener* l) { m_layerList.removeListener(l); }

    // ---- blocks ----
    void removeBlock(DV_Block* block) { m_blockList.remove(block); }
    DV_Block* findBlock(const QString& name) const { return m_blockList.find(name); }
    DV_Block* blockAt(int index) const { return m_blockList.blockAt(index); }
    int countBlocks() const { return m_blockList.count(); }
    bool containsBlock(const DV_Block* block) const { return m_blockList.contains(block); }
    DV_Block* getActiveBlock() const { return m_blockList.getActive(); }
    void activateBlock(const QString& name) { m_blockList.activate(name); }
    void activateBlock(DV_Block* block) { m_blockList.activate(block); }
    QString newBlockName() const { return m_blockList.newName(QString()); }
    void clearBlocks() { m_blockList.clear(); }
    void freezeAllBlocks(bool freeze) { m_blockList.freezeAll(freeze); }
    void toggleBlock(const QString& name) { m_blockList.toggle(name); }
    void toggleBlock(DV_Block* block) { m_blockList.toggle(block); }
    void addBlockListListener(DV_BlockListListener* l) { m_blockList.addListener(l); }
    void removeBlockListListener(DV_BlockListListener* l) { m_blockList.removeListener(l); }

    // ---- variables ----
    void addVariable(const QString& key, const QString& value, int code) { m_variableDict.addVariable(key, value, code); }
    void addVariable(const QString& key, const char* value, int code) { m_variableDict.addVariable(key, value, code); }
    void addVariable(const QString& key, const DV_Vector& value, int code) { m_variableDict.addVariable(key, value, code); }
    void addVariable(const QString& key, int value, int code) { m_variableDict.addVariable(key, value, code); }
    void addVariable(const QString& key, double value, int code) { m_variableDict.addVariable(key, value, code); }
    QString getVariableString(const QString& key, const QString& def) const { return m_variableDict.getString(key, def); }
    DV_Vector getVariableVector(const QString& key, const DV_Vector& def) const { return m_variableDict.getVector(key, def); }
    int getVariableInt(const QString& key, int def) const { return m_variableDict.getInt(key, def); }
    double getVariableDouble(const QString& key, double def) const { return m_variableDict.getDouble(key, def); }
    void removeVariable(const QString& key) { m_variableDict.removeVariable(key); }
    void clearVariables() { m_variableDict.clear(); }
    int countVariables() const { return m_variableDict.count(); }
    DV_VariableDict* variableDict() { return &m_variableDict; }

    // ---- unit and number formats ----
    int getLinearFormat() const;
    static int linearFormatOf(int f);
    int getLinearPrecision() const;
    int getAngleFormat() const;
    int getAnglePrecision() const;

    // ---- display switches ----
    bool isGridOn() const { return m_gridOn; }
    void setGridOn(bool on);
    bool isIsometricGrid() const;
    void setIsometricGrid(bool on);
    bool isRulersOn() const { return m_rulersOn; }
    void setRulersOn(bool on);
    void setRulersFlag(bool on) { m_rulersOn = on; }
    int getCrosshairType() const { return m_crosshairType; }
    void setCrosshairType(int t) { m_crosshairType = t; }
    bool isNodeEditMode() const { return m_nodeEditMode; }
    void setNodeEditMode(bool on) { m_nodeEditMode = on; }

    // ---- paper and print layout (lengths in the drawing unit, margins in millimetres) ----
    // The layout keeps its values in this drawing's variables; the drawing's extent is
    // handed in where its size matters.
    DV_Vector getPaperSize() const { return m_paper.getPaperSize(m_variableDict); }
    void setPaperSize(const DV_Vector& size) { m_paper.setPaperSize(m_variableDict, size); }
    int getPaperFormat(bool* landscape) const { return m_paper.getPaperFormat(m_variableDict, landscape); }
    // Custom (0) and unknown formats leave the paper as it is.
    void setPaperFormat(int format, bool landscape) { m_paper.setPaperFormat(m_variableDict, format, landscape); }
    double getMarginLeft() const { return m_paper.getMarginLeft(); }
    double getMarginTop() const { return m_paper.getMarginTop(); }
    double getMarginRight() const { return m_paper.getMarginRight(); }
    double getMarginBottom() const { return m_paper.getMarginBottom(); }
    double getMarginLeftInUnits() const { return m_paper.getMarginLeftInUnits(m_variableDict); }
    double getMarginTopInUnits() const { return m_paper.getMarginTopInUnits(m_variableDict); }
    double getMarginRightInUnits() const { return m_paper.getMarginRightInUnits(m_variableDict); }
    double getMarginBottomInUnits() const { return m_paper.getMarginBottomInUnits(m_variableDict); }
    // A negative value leaves that margin as it is.
    void setMargins(double left, double top, double right, double bottom) {
        m_paper.setMargins(left, top, right, bottom);
    }
    void setMarginsInUnits(double left, double top, double right, double bottom) {
        m_paper.setMarginsInUnits(m_variableDict, left, top, right, bottom);
    }
    int getPagesNumH() const { return m_paper.getPagesNumH(); }
    int getPagesNumV() const { return m_paper.getPagesNumV(); }
    void setPagesNum(int h, int v) { m_paper.setPagesNum(h, v); }
    void setPagesNumFromText(const QString& text) { m_paper.setPagesNumFromText(text); }
    DV_Vector getPrintAreaSize(bool allPages = true) const {
        return m_paper.getPrintAreaSize(m_variableDict, allPages);
    }
    double getPaperScale() const { return m_paper.getPaperScale(m_variableDict); }
    void setPaperScale(double s) { m_paper.setPaperScale(m_variableDict, s); }
    bool isPaperScaleFixed() const { return m_paper.isPaperScaleFixed(); }
    void setPaperScaleFixed(bool fixed) { m_paper.setPaperScaleFixed(fixed); }
    DV_Vector getPaperInsertionBase() const { return m_paper.getPaperInsertionBase(m_variableDict); }
    void setPaperInsertionBase(const DV_Vector& p) { m_paper.setPaperInsertionBase(m_variableDict, p); }
    // False when no scale fits (empty drawing, margins wider than the paper): the paper
    // is reset to A4 portrait and the old scale stays.
    bool fitToPage() { return m_paper.fitToPage(m_variableDict, getMin(), getMax()); }
    void centerToPage() { m_paper.centerToPage(m_variableDict, getMin(), getMax()); }
    bool isBiggerThanPaper() const { return m_paper.isBiggerThanPaper(m_variableDict, getSize()); }
    const DV_PaperLayout& paperLayout() const { return m_paper; }

    friend std::ostream& operator<<(std::ostream& os, DV_Graphic& g);

private:
    // Points every entity at or below the roots that is on one of from's layers at this
    // drawing's layer of the same name, and inserts that look their blocks up in from's
    // block list at ours.
    void adoptLayersAndBlocks(const EntityList& roots, const DV_Graphic& from);
    // Moves whatever is on the layer about to be removed to layer "0" (or, when that is the
    // one going, to the first other layer).
    void moveEntitiesOffLayer(DV_Layer* removed);
    void installLayerRemovalHook();
    // Writes the drawing to target through a temporary file beside it that replaces the
    // target only after the filter succeeded.
    bool exportThroughTemporary(const QString& target);

    QDateTime m_fileTime;
    QString m_loadedFilename;
    DV_LayerList m_layerList;
    DV_BlockList m_blockList{true};
    DV_VariableDict m_variableDict;
    int m_crosshairType = 0;
    DV_PaperLayout m_paper;
    bool m_rulersOn = false;
    bool m_nodeEditMode = false;
    bool m_gridOn = true;
};
