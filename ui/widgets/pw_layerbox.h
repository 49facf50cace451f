#pragma once
// Layer chooser of the entity dialogs: the drawing's layers sorted by name, optionally
// "- Unchanged -" first; a layer named "ByBlock" only when asked for.

#include <QComboBox>

class DV_Layer;
class DV_LayerList;

class PW_LayerBox : public QComboBox {
    Q_OBJECT
public:
    explicit PW_LayerBox(QWidget* parent = nullptr);
    ~PW_LayerBox() override = default;

    // Sorts the drawing's list itself (the order stays in the drawing).
    virtual void init(DV_LayerList* layers, bool showByBlock, bool showUnchanged);

    DV_Layer* getLayer() const { return currentLayer; }
    void setLayer(DV_Layer* layer);
    void setLayer(const DV_Layer& layer);
    void setLayerByName(const QString& name);
    bool isUnchanged() const { return unchanged; }

signals:
    void layerChanged(DV_Layer* layer);

private slots:
    void slotLayerChanged(int index);

private:
    DV_LayerList* layerList = nullptr;
    DV_Layer* currentLayer = nullptr;
    bool showByBlock = false;
    bool showUnchanged = false;
    bool unchanged = false;
};
