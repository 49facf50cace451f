#pragma once
// Gives a new marking text its starting size and an existing one its top-left alignment. It
// carries the slots of a text editor, of which only setText, updateText and the nine
// alignment slots do anything.

#include <QObject>
#include <QString>

class DV_Font;
class DV_MText;
class QFont;

class PW_LaserMText : public QObject {
    Q_OBJECT
public:
    PW_LaserMText() = default;

    DV_MText* text = nullptr; // not owned
    bool isNew = false;
    DV_Font* font = nullptr;   // never set

    virtual int currentAlignment() { return 1; }

public slots:
    virtual void updateUniCharComboBox(int) {}
    // A new text gets height 9 and width 1 and is laid out again with them.
    virtual void setText(DV_MText& t, bool isNew);
    // Top-left alignment; an existing text regenerates its geometry.
    virtual void updateText();
    virtual void setAlignmentTL() { setAlignment(1); }
    virtual void setAlignmentTC() { setAlignment(2); }
    virtual void setAlignmentTR() { setAlignment(3); }
    virtual void setAlignmentML() { setAlignment(4); }
    virtual void setAlignmentMC() { setAlignment(5); }
    virtual void setAlignmentMR() { setAlignment(6); }
    virtual void setAlignmentBL() { setAlignment(7); }
    virtual void setAlignmentBC() { setAlignment(8); }
    virtual void setAlignmentBR() { setAlignment(9); }
    virtual void setAlignment(int) {}
    virtual void setFont(QString) {}
    virtual void defaultChanged(bool) {}
    virtual void loadText() {}
    virtual void load(QString) {}
    virtual void saveText() {}
    virtual void save(QString) {}
    virtual void insertSymbol(int) {}
    virtual void updateUniCharButton(int) {}
    virtual void insertChar() {}
    virtual void reject() {}

protected slots:
    virtual void languageChange() {}
    void slotMTextFontChanged(QFont*) {}
};
