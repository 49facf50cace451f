/*
 * Fills a combo box with the stroke font "standard" and then every installed font family, each
 * entry drawn in its own face. Activating an entry loads that font through the font list and emits
 * fontChanged; for installed families it also emits qfontChanged. init must run once before use,
 * because it puts "standard" at index 0, which is the index findFont returns for any name
 * containing "standard".
 */
#include "ui/widgets/pw_fontbox.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QIcon>
#include <QListWidget>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "engine/text/dv_font.h"
#include "engine/text/dv_fontlist.h"

PW_FontBox::PW_FontBox(QWidget* parent) : QComboBox(parent) {
    list = new QListWidget(this);
    // The combo and the list widget share one model, so items added to list become the combo's
    // entries and itemText reads their texts.
    setModel(list->model());
    setView(list);
}

void PW_FontBox::init() {
    addFont("standard");
    addFonts(QFontDatabase().families());
    // activated fires only on a user choice, and setCurrentIndex does not emit it, so the first
    // entry is loaded by the direct call below.
    connect(this, SIGNAL(activated(int)), this, SLOT(slotFontChanged(int)));
    setCurrentIndex(0);
    slotFontChanged(0);
}

void PW_FontBox::addFont(const QString& name) {
    auto* item = new QListWidgetItem(name);
    static const QStringList symbolFaces = {"Webdings", "Wingdings", "Symbol", "MT Extra", "Marlett"};
    // Symbol faces would show their names as pictures.
    QFont face;
    if (!symbolFaces.contains(name))
        face.setFamily(name);
    item->setFont(face);
    // Width is the name's advance in the entry's own face (default face for symbol fonts); height
    // is fixed at 30 pixels.
    item->setSizeHint(QSize(QFontMetrics(face).horizontalAdvance(name), 30));
    item->setIcon(QIcon(":/extui/T.png"));
    list->addItem(item);
}

void PW_FontBox::addFonts(const QStringList& names) {
    for (const QString& n : names)
        addFont(n);
}

int PW_FontBox::findFont(const QString& name) const {
    if (name.contains("standard"))
        return 0;
    for (int i = 0; i < count(); ++i)
        if (itemText(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString PW_FontBox::currentFontName() const {
    const QString text = currentText();
    return text.contains("standard") ? text : DV_System::fontFileForFamily(text);
}

void PW_FontBox::setFont(const QString& name) {
    DV_DEBUG::instance()->printDebug("PW_FontBox::setFont %s\n", name.toLocal8Bit().constData());
    // Overwrites the current entry's text in place rather than looking for an entry already named
    // name.
    setItemText(currentIndex(), name);
    slotFontChanged(currentIndex());
}

void PW_FontBox::slotFontChanged(int index) {
    DV_DEBUG::instance()->printDebug("PW_FontBox::slotFontChanged %d\n", index);
    // index is only logged; which font loads is decided by currentText.
    const QString text = currentText();
    const bool standard = text.contains("standard");
    const QString fileName = standard ? QStringLiteral("standard") : DV_System::fontFileForFamily(text);
    currentFont = DV_FontList::instance()->requestFont(text);
    if (currentFont)
        DV_DEBUG::instance()->printDebug("Current font is (%d): %s\n", index,
                                         currentFont->getFileName().toLocal8Bit().constData());
    // Emitted even when requestFont returned null, so receivers must handle a null font.
    emit fontChanged(currentFont);
    if (!standard) {
        QFont f;
        f.setFamily(fileName);
        // f is a local, so receivers get a pointer that is valid only during this emission and
        // must copy the font if they keep it.
        emit qfontChanged(&f);
    }
}
