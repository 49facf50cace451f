/*
 * Builds a frame with a list of names on the left and a read-only text pane on the right, and
 * keeps each file's text inside its list item. addFile reads the whole file once and stores the
 * text in the item's What's This field, so later changes to the file on disk never reach the pane.
 * Clicking an item, or calling setFile with a name, copies that stored text into the pane.
 */
#include "ui/widgets/textfileviewer.h"

#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextStream>

TextFileViewer::TextFileViewer(QWidget* parent) : QFrame(parent) {
    setObjectName("TextFileViewer");
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setWindowTitle(QCoreApplication::translate("TextFileViewer", "Frame"));
    horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName("horizontalLayout");
    list = new QListWidget(this);
    list->setObjectName("list");
    list->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Expanding);
    text_edit = new QPlainTextEdit(this);
    text_edit->setObjectName("text_edit");
    text_edit->setMinimumSize(600, 600);
    text_edit->setReadOnly(true);
    horizontalLayout->addWidget(list);
    horizontalLayout->addWidget(text_edit);
    connect(list, &QListWidget::itemClicked, this, &TextFileViewer::loadFile);
}

bool TextFileViewer::addFile(const QString& name, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    auto* item = new QListWidgetItem(name, list);
    // The item is created before this read, so a file that opens but reads as empty still gets an
    // entry, with empty text.
    item->setWhatsThis(in.readAll());
    return true;
}

void TextFileViewer::loadFile(QListWidgetItem* item) {
    if (item)
        text_edit->setPlainText(item->whatsThis());
}

void TextFileViewer::setFile(const QString& name) {
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        if (item->text() == name) {
            // Setting the current item does not emit itemClicked, so the text is loaded directly.
            list->setCurrentItem(item);
            loadFile(item);
            return;
        }
    }
}
