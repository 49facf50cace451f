#pragma once
// Drawing colours by name: an editable combo box of every named colour, and a picker with a
// favourites list kept in the settings ("Widgets/FavoriteColors") from which the user selects
// objects of a colour, recolours the selection or sets the active pen's colour.

#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QStringList>

class QListWidget;
class QListWidgetItem;
class QToolButton;

class ColorComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ColorComboBox(QWidget* parent = nullptr);
};

class ColorWizard : public QFrame {
    Q_OBJECT
public:
    explicit ColorWizard(QWidget* parent = nullptr);
    // Writes the favourites back (or removes the key when there are none).
    ~ColorWizard() override;

    QStringList favoriteColorNames() const;
    void addFavorite(const QString& name);

    ColorComboBox* colorCombo() const { return combo; }
    QListWidget* favorites() const { return fav_list; }

signals:
    void requestingColorChange(QColor colour);
    void requestingSelection(QColor colour);
    void colorDoubleClicked(QColor colour);

public slots:
    void invokeColorDialog();
    void addOrRemove();
    void removeFavorite();
    void handleDoubleClick(QListWidgetItem* item);
    void requestColorChange();
    void requestSelection();

private:
    QToolButton* add_button = nullptr;
    ColorComboBox* combo = nullptr;
    QToolButton* colorwin_button = nullptr;
    QListWidget* fav_list = nullptr;
};
