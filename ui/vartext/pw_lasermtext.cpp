#include "ui/vartext/pw_lasermtext.h"

#include "engine/text/dv_mtext.h"

void PW_LaserMText::setText(DV_MText& t, bool newText) {
    text = &t;
    isNew = newText;
    if (!isNew)
        return;
    t.setHeight(9.0);
    t.setWidth(1.0);
    // Applies a leading alignment code and lays the text out with the new size.
    t.setText(t.getData().text);
    t.update();
}

void PW_LaserMText::updateText() {
    if (!text)
        return;
    text->setAlignment(currentAlignment());
    if (!isNew)
        text->update();
}
