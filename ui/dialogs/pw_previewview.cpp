#include "ui/dialogs/pw_previewview.h"

#include <QScrollBar>

#include "interaction/view/dv_painterqt.h"

PW_PreviewView::PW_PreviewView(QWidget* parent) : DV_GraphicView(parent) {
    setBackground(DV_Color(255, 255, 255));
    setMinimumSize(120, 120);
}

// The preview is fitted to the view; the bars are there for the look of the form only.
void PW_PreviewView::addScrollbars() {}

void PW_PreviewView::paintEvent(QPaintEvent*) {
    DV_PainterQt painter(this);
    static_cast<QPainter&>(painter).fillRect(rect(), QColor(Qt::white));
    drawLayer2(&painter);
}
