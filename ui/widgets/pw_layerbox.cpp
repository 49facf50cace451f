/*
 * Fills a combo box from a drawing's layer list and keeps the chosen layer in currentLayer, found
 * by the item's text; setLayer and setLayerByName select by exact, case-sensitive name, and each
 * change made through these methods or by the user goes through slotLayerChanged, which emits
 * layerChanged.
 */
#include "ui/widgets/pw_layerbox.h"

#include "engine/entities/dv_layer.h"

PW_LayerBox::PW_LayerBox(QWidget* parent) : QComboBox(parent) {}

void PW_LayerBox::init(DV_LayerList* layers, bool byBlock, bool showUnch) {
    showByBlock = byBlock;
    showUnchanged = showUnch;
    layerList = layers;
    if (showUnchanged)
        addItem(tr("- Unchanged -"));
    if (layerList) {
        layerList->sort();
        for (DV_Layer* l : *layerList)
            if (l && (showByBlock || l->getName() != "ByBlock"))
                addItem(l->getName());
    }
    connect(this, SIGNAL(activated(int)), this, SLOT(slotLayerChanged(int)));
    setCurrentIndex(0);
    slotLayerChanged(currentIndex());
}

void PW_LayerBox::setLayer(DV_Layer* layer) {
    if (layer)
        setLayerByName(layer->getName());
    else
        setLayerByName(QString());
}

void PW_LayerBox::setLayer(const DV_Layer& layer) {
    setLayerByName(layer.getName());
}

void PW_LayerBox::setLayerByName(const QString& name) {
    setCurrentIndex(findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
    slotLayerChanged(currentIndex());
}

void PW_LayerBox::slotLayerChanged(int index) {
    // Index 0 is the unchanged entry only when that entry was added; a name that is not found
    // gives index -1 and so a null layer.
    unchanged = (index == 0 && showUnchanged);
    currentLayer = (layerList && index >= 0 && !unchanged) ? layerList->find(itemText(index)) : nullptr;
    emit layerChanged(currentLayer);
}
