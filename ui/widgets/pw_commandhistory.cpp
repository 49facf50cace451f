/*
 * Text pane whose context menu shows its own actions. Copy is shown only while text is selected,
 * Select All only while the document has content, and Clear always.
 */
#include "ui/widgets/pw_commandhistory.h"

#include <QAction>
#include <QCoreApplication>
#include <QMouseEvent>

PW_CommandHistory::PW_CommandHistory(QWidget* parent) : QTextEdit(parent) {
    setContextMenuPolicy(Qt::ActionsContextMenu);
    actCopy = new QAction(QCoreApplication::translate("PW_CommandHistory", "&Copy"), this);
    connect(actCopy, &QAction::triggered, this, &QTextEdit::copy);
    addAction(actCopy);
    actCopy->setVisible(false);
    // copyAvailable follows the selection, so Copy appears and hides with it.
    connect(this, &QTextEdit::copyAvailable, actCopy, &QAction::setVisible);

    actSelectAll = new QAction(QCoreApplication::translate("PW_CommandHistory", "Select &All"), this);
    connect(actSelectAll, &QAction::triggered, this, &QTextEdit::selectAll);
    addAction(actSelectAll);
    actSelectAll->setVisible(false);

    actClear = new QAction(QCoreApplication::translate("PW_CommandHistory", "Clear"), this);
    connect(actClear, &QAction::triggered, this, &QTextEdit::clear);
    addAction(actClear);

    connect(this, &QTextEdit::textChanged, this, &PW_CommandHistory::slotTextChanged);
    setStyleSheet("selection-color: white; selection-background-color: green;");
}

// Asked after every appended line: the document's own emptiness costs nothing, where its
// plain text would copy the whole history each time.
void PW_CommandHistory::slotTextChanged() { actSelectAll->setVisible(!document()->isEmpty()); }

void PW_CommandHistory::mouseReleaseEvent(QMouseEvent* event) {
    QTextEdit::mouseReleaseEvent(event);
    // After a left-button release that leaves a selection, the selection goes to the clipboard at
    // once; a click with no selection copies nothing.
    if (event->button() == Qt::LeftButton && actCopy->isVisible())
        copy();
}
