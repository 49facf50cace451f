/*
 * Fills the combo box with the pattern list's names, sorted case-sensitively. Each chosen entry
 * asks the list for the pattern of that name and emits patternChanged. init must run before the
 * box is used: it connects activated, selects the first entry and loads that entry's pattern.
 */
#include "ui/widgets/pw_patternbox.h"

#include "engine/base/dv_debug.h"
#include "engine/text/dv_hatchpattern.h"

PW_PatternBox::PW_PatternBox(QWidget* parent) : QComboBox(parent) {}

void PW_PatternBox::init() {
    QStringList names = DV_PatternList::instance()->names();
    names.sort(Qt::CaseSensitive);
    addItems(names);
    connect(this, SIGNAL(activated(int)), this, SLOT(slotPatternChanged(int)));
    setCurrentIndex(0);
    slotPatternChanged(currentIndex());
}

DV_Pattern* PW_PatternBox::getPattern() {
    if (!currentPattern || currentPattern->countDeep() == 0)
        currentPattern = DV_PatternList::instance()->requestPattern(currentText());
    return currentPattern;
}

void PW_PatternBox::setPattern(const QString& name) {
    DV_DEBUG::instance()->printDebug("PW_PatternBox::setPattern %s\n", name.toLocal8Bit().constData());
    // findText gives -1 for a name that is not listed, which clears the selection before the
    // pattern is requested.
    setCurrentIndex(findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
    slotPatternChanged(currentIndex());
}

void PW_PatternBox::slotPatternChanged(int index) {
    DV_DEBUG::instance()->printDebug("PW_PatternBox::slotPatternChanged %d\n", index);
    // The held pointer is replaced on every change. The pattern list owns the pattern, so the box
    // never frees it.
    currentPattern = DV_PatternList::instance()->requestPattern(currentText());
    if (currentPattern)
        DV_DEBUG::instance()->printDebug("Current pattern is (%d): %s\n", index,
                                         currentPattern->getFileName().toLocal8Bit().constData());
    emit patternChanged();
}
