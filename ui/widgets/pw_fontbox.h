#pragma once
// Font chooser of the text dialogs: the stroke font "standard" and every installed family,
// each entry drawn in its own face.

#include <QComboBox>

class DV_Font;
class QFont;
class QListWidget;

class PW_FontBox : public QComboBox {
    Q_OBJECT
public:
    explicit PW_FontBox(QWidget* parent = nullptr);
    ~PW_FontBox() override = default;

    virtual void init();
    void addFont(const QString& name);
    void addFonts(const QStringList& names);
    // 0 for any name containing "standard", else the entry equal to the name in any case, else -1.
    int findFont(const QString& name) const;
    // The font loaded for the entry last activated; making an entry current does not load it.
    DV_Font* getFont() const { return currentFont; }
    QString currentFontName() const;
    // Renames the current entry and loads that font.
    void setFont(const QString& name);

signals:
    void fontChanged(DV_Font* font);
    void qfontChanged(QFont* font);

private slots:
    void slotFontChanged(int index);

private:
    QListWidget* list = nullptr;
    DV_Font* currentFont = nullptr;
};
