/*
 * Builds the central frame: a sunken styled panel whose zero-margin vertical layout holds one
 * QMdiArea. The area is created here with movable, closable tabs and scroll bars shown as needed,
 * and is exposed through getMdiArea.
 */
#include "app/shell/window/nq_centralwidget.h"

#include <QMdiArea>
#include <QVBoxLayout>

NQ_CentralWidget::NQ_CentralWidget(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    mdi_area = new QMdiArea(this);
    mdi_area->setObjectName(QStringLiteral("mdi_area"));
    mdi_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_area->setFocusPolicy(Qt::ClickFocus);
    mdi_area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // With history order, subWindowList and next/previous activation follow the order in which
    // sub-windows were last activated.
    mdi_area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    mdi_area->setTabsMovable(true);
    mdi_area->setTabsClosable(true);
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mdi_area);
    setLayout(layout);
}
