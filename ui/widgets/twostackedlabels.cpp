/*
 * Lays out two centred labels in one row with no layout spacing and thin margins; the four
 * accessors read and write each label's text.
 */
#include "ui/widgets/twostackedlabels.h"

#include <QHBoxLayout>
#include <QLabel>

TwoStackedLabels::TwoStackedLabels(QWidget* parent) : QFrame(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 1);
    layout->setSpacing(0);
    first = new QLabel(this);
    second = new QLabel(this);
    first->setAlignment(Qt::AlignCenter);
    second->setAlignment(Qt::AlignCenter);
    // No spacing in the layout: the margin keeps "Grid Status" and its value apart.
    second->setContentsMargins(6, 0, 0, 0);
    layout->addWidget(first);
    layout->addWidget(second);
}

// The accessors pass straight through to the labels, and the frame keeps no copy of the text.
void TwoStackedLabels::setFirstText(const QString& text) { first->setText(text); }
void TwoStackedLabels::setSecondText(const QString& text) { second->setText(text); }
QString TwoStackedLabels::firstText() const { return first->text(); }
QString TwoStackedLabels::secondText() const { return second->text(); }
