/*
 * ColorComboBox is an editable combo of QColor's named colours, each with a 32×32 swatch.
 * ColorWizard sets out a row of add button, combo and colour dialog button above a favourites
 * list. Each favourite's text is a colour name that QColor parses back. Favourites are read from
 * QSettings in the constructor and written back in the destructor. The list's context menu and
 * double-click turn the current favourite into the three colour signals.
 */
#include "ui/widgets/colorwizard.h"

#include <QAction>
#include <QColorDialog>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPixmap>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const char* const favoritesKey = "Widgets/FavoriteColors";

QIcon cwSwatch(const QColor& c) {
    QPixmap p(32, 32);
    p.fill(c);
    return QIcon(p);
}

// Translation context "ColorWizard" for the strings built here.
QString cwTr(const char* text) { return QCoreApplication::translate("ColorWizard", text); }
} // namespace

ColorComboBox::ColorComboBox(QWidget* parent) : QComboBox(parent) {
    // Editable, so a name that is not in the list, such as "#ff8000", can be typed in.
    setEditable(true);
    for (const QString& name : QColor::colorNames())
        addItem(cwSwatch(QColor(name)), name);
}

ColorWizard::ColorWizard(QWidget* parent) : QFrame(parent) {
    setObjectName("ColorWizard");
    setWindowTitle(cwTr("Frame"));
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName("verticalLayout");
    auto* frame = new QFrame(this);
    frame->setObjectName("frame_0");
    auto* row = new QHBoxLayout(frame);
    row->setObjectName("horizontalLayout_2");
    add_button = new QToolButton(frame);
    add_button->setObjectName("add_button");
    add_button->setIcon(QIcon(":/extui/char_pm.png"));
    add_button->setIconSize(QSize(12, 12));
    add_button->setText("...");
    add_button->setToolTip(cwTr("Add to favorites"));
    combo = new ColorComboBox(frame);
    combo->setObjectName("combo");
    combo->setToolTip(QString());
    colorwin_button = new QToolButton(frame);
    colorwin_button->setObjectName("colorwin_button");
    colorwin_button->setIcon(QIcon(":/ui/colorxx.png"));
    colorwin_button->setIconSize(QSize(12, 12));
    colorwin_button->setText("...");
    row->addWidget(add_button);
    row->addWidget(combo);
    row->addWidget(colorwin_button);
    verticalLayout->addWidget(frame);
    fav_list = new QListWidget(this);
    fav_list->setObjectName("fav_list");
    // Dragging reorders favourites, and the destructor saves them in the new order.
    fav_list->setDragDropMode(QAbstractItemView::InternalMove);
    // The three actions added below become the list's right-click menu.
    fav_list->setContextMenuPolicy(Qt::ActionsContextMenu);
    verticalLayout->addWidget(fav_list);

    connect(colorwin_button, &QToolButton::clicked, this, &ColorWizard::invokeColorDialog);
    connect(add_button, &QToolButton::clicked, this, &ColorWizard::addOrRemove);
    connect(fav_list, &QListWidget::itemDoubleClicked, this, &ColorWizard::handleDoubleClick);
    auto* select = new QAction(QObject::tr("Select objects"), fav_list);
    auto* apply = new QAction(QObject::tr("Apply to selected"), fav_list);
    auto* remove = new QAction(QObject::tr("Remove"), fav_list);
    connect(select, &QAction::triggered, this, &ColorWizard::requestSelection);
    connect(apply, &QAction::triggered, this, &ColorWizard::requestColorChange);
    connect(remove, &QAction::triggered, this, &ColorWizard::removeFavorite);
    fav_list->addActions({select, apply, remove});

    // The default QSettings takes its location from the application's organisation and name.
    QSettings settings;
    for (const QString& name : settings.value(favoritesKey).toStringList())
        addFavorite(name);
    // Starts with no colour selected in the combo.
    combo->setCurrentIndex(-1);
}

ColorWizard::~ColorWizard() {
    QSettings settings;
    const QStringList names = favoriteColorNames();
    if (names.isEmpty())
        settings.remove(favoritesKey);
    else
        settings.setValue(favoritesKey, names);
}

QStringList ColorWizard::favoriteColorNames() const {
    QStringList names;
    for (int i = 0; i < fav_list->count(); ++i)
        names << fav_list->item(i)->text();
    return names;
}

void ColorWizard::addFavorite(const QString& name) {
    // The item is appended by parenting it to fav_list; this method itself does not check for
    // duplicates.
    new QListWidgetItem(cwSwatch(QColor(name)), name, fav_list);
}

void ColorWizard::addOrRemove() {
    const QString name = combo->currentText();
    if (name.isEmpty()) return;
    // Toggles by exact, case-sensitive name: an existing "red" is removed, while "Red" would be
    // added next to it. qDeleteAll deletes the items, which takes them out of the list.
    const QList<QListWidgetItem*> found = fav_list->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found.isEmpty())
        addFavorite(name);
    else
        qDeleteAll(found);
}

void ColorWizard::invokeColorDialog() {
    const QColor initial(combo->currentText());
    // Puts the current colour in custom slot 0. Text that is not a colour gives an invalid QColor.
    QColorDialog::setCustomColor(0, initial);
    const QColor picked = QColorDialog::getColor(initial, this, "Select Color", QColorDialog::DontUseNativeDialog);
    if (!picked.isValid()) return;
    // The colour is added at the top under its #rrggbb name and selected; a cancelled dialog
    // returns an invalid colour and is ignored above.
    combo->insertItem(0, cwSwatch(picked), picked.name());
    combo->setCurrentIndex(0);
}

void ColorWizard::handleDoubleClick(QListWidgetItem* item) {
    if (!item) return;
    const QString name = item->text();
    int index = combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A favourite missing from the combo is inserted at the top so the combo can show it.
    if (index < 0) {
        combo->insertItem(0, cwSwatch(QColor(name)), name);
        index = 0;
    }
    combo->setCurrentIndex(index);
    emit colorDoubleClicked(QColor(name));
}

// Deleting a null current item does nothing.
void ColorWizard::removeFavorite() { delete fav_list->currentItem(); }

void ColorWizard::requestColorChange() {
    if (QListWidgetItem* item = fav_list->currentItem())
        emit requestingColorChange(QColor(item->text()));
}

void ColorWizard::requestSelection() {
    if (QListWidgetItem* item = fav_list->currentItem())
        emit requestingSelection(QColor(item->text()));
}
