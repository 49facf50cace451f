/*
 * Emits popupStateChange after every drop-down close, once the base has hidden it.
 */
#include "marking/dialogs/pw_tooltipscombox.h"

PW_ToolTipsCombox::PW_ToolTipsCombox(QWidget* parent) : QComboBox(parent) {}

void PW_ToolTipsCombox::hidePopup() {
    QComboBox::hidePopup();
    emit popupStateChange();
}
