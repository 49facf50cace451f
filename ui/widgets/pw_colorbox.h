#pragma once
// Colour chooser of pens: optional "Unchanged", "By Layer" and "By Block" entries, "Custom"
// (the colour dialog) and the named colours. Every change, by the user or by code, runs the
// one slot that maps the entry to the colour and emits colorChanged.

#include <QComboBox>

#include "engine/base/dv_color.h"

class PW_ColorBox : public QComboBox {
    Q_OBJECT
public:
    PW_ColorBox(QWidget* parent = nullptr, const char* name = nullptr);
    PW_ColorBox(bool showByLayer, bool showUnchanged, QWidget* parent = nullptr, const char* name = nullptr);
    ~PW_ColorBox() override;

    // Call once: a second call appends a second set of entries.
    virtual void init(bool showByLayer, bool showUnchanged);

    DV_Color getColor() const { return *currentColor; }
    void setColor(const DV_Color& color);
    // Gives the By Layer entry the layer's colour as its icon.
    void setLayerColor(const DV_Color& color);
    bool isUnchanged() const { return unchanged; }

    // The Custom entry opens this instead of the colour dialog when set (tests, scripted runs).
    using CustomColorHook = QColor (*)(const QColor& start, QWidget* parent);
    static void setCustomColorHook(CustomColorHook hook);

    // Icon of a colour entry: the base picture with its inside filled.
    static QIcon colorIcon(const QColor& color);

signals:
    void colorChanged(const DV_Color& color);

private slots:
    void slotColorChanged(int index);

private:
    DV_Color* currentColor = nullptr;
    int colorIndexStart = 0;
    bool showByLayer = false;
    bool showUnchanged = false;
    bool unchanged = false;
};
