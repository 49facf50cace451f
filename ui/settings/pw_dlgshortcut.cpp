/*
 * Edits the keyboard shortcuts of a fixed command table, shown as a two-level tree of group rows
 * and command rows. Clicking a command row sets curName, the key under which the value lives in
 * the system's "shortcut" parameter group. A key press in the capture field is turned into
 * portable text, checked against every other stored shortcut, and held until Apply stores it.
 * Apply, Remove and Restore each write through DV_System at once, then ask PW_ShortcutActions to
 * reapply the changed entries. The dialog grabs the keyboard when it is built, and validate,
 * cancel, closeEvent and the destructor each release it.
 */
#include "ui/settings/pw_dlgshortcut.h"

#include "platform/dialogframe.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "engine/base/dv_system.h"
#include "ui/settings/pw_settingsmessage.h"
#include "ui/settings/pw_shortcutactions.h"

namespace {
// Looks up text in the "PW_DlgShortcut" translation context, the same context that the
// QT_TRANSLATE_NOOP marks in the table use, so a marked string and its lookup at run time find the
// same translation.
QString shortcutTr(const char* text) {
    return QCoreApplication::translate("PW_DlgShortcut", text);
}

// Restore copies every default but this one's.
const char* const kShortcutNotRestored = "Masking";
} // namespace

// Built once on the first call and shared by every dialog. Within a group, names[i] is shown by
// rows[i]. A name past the end of rows gets no tree row, so it can never become curName:
// "ScrewAlien" in Modify (7 names, 6 rows) and "Masking" in Align (13 names, 12 rows). Group and
// row texts are only marked here; they are translated when the tree is filled.
const QVector<PW_DlgShortcut::CommandGroup>& PW_DlgShortcut::commandTable() {
    static const QVector<CommandGroup> table = {
        {QT_TRANSLATE_NOOP("PW_DlgShortcut", "file"),
         {"FileNew", "FileOpen", "FileSave", "FileSaveAs", "FileClose", "FileQuit", "EditUndo", "EditRedo"},
         {QT_TRANSLATE_NOOP("PW_DlgShortcut", "&New"), QT_TRANSLATE_NOOP("PW_DlgShortcut", "&Open"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "&Save"), QT_TRANSLATE_NOOP("PW_DlgShortcut", "Save as"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "&Close"), QT_TRANSLATE_NOOP("PW_DlgShortcut", "&Exit"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "Undo"), QT_TRANSLATE_NOOP("PW_DlgShortcut", "Redo")}},
        {QT_TRANSLATE_NOOP("PW_DlgShortcut", "Marking column"),
         {"marking", "redlight", "currentReset", "totalReset"},
         {QT_TRANSLATE_NOOP("PW_DlgShortcut", "marking"), QT_TRANSLATE_NOOP("PW_DlgShortcut", "redlight"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "performance reset"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "complete cumulative reset")}},
        {QT_TRANSLATE_NOOP("PW_DlgShortcut", "Clipboard"),
         {"EditCut", "EditCopy", "EditPaste"},
         {QT_TRANSLATE_NOOP("PW_DlgShortcut", "Cut"), QT_TRANSLATE_NOOP("PW_DlgShortcut", "Copy"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "Paste")}},
        {QT_TRANSLATE_NOOP("PW_DlgShortcut", "Selection"),
         {"SelectAll", "DeselectAll", "SelectSamePennum", "SelectInvert", "EditKillAllActions",
          "NodeEditMode", "ModifyDeleteQuick"},
         {QT_TRANSLATE_NOOP("PW_DlgShortcut", "Select &All"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "Deselect &all"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "Select SamePen"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "Invert Selection"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "&Selection pointer"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "NodeEdit"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "&Delete selected")}},
        {QT_TRANSLATE_NOOP("PW_DlgShortcut", "&Scale"),
         {"ZoomIn", "ZoomOut", "ZoomAuto", "ZoomWindow"},
         {QT_TRANSLATE_NOOP("PW_DlgShortcut", "Zoom &In"), QT_TRANSLATE_NOOP("PW_DlgShortcut", "Zoom &Out"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "&Auto Zoom"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "&Window Zoom")}},
        {QT_TRANSLATE_NOOP("PW_DlgShortcut", "&Edit"),
         {"DrawHatch", "ModifyRotate2", "ModifyScale", "ModifyShear", "ModifyMove", "ModifyOffset",
          "ModifyBevel", "ModifyRound", "ModifyTrim", "ModifyTrimAmount", "ModifyTrim2"},
         {QT_TRANSLATE_NOOP("PW_DlgShortcut", "&Hatch"), QT_TRANSLATE_NOOP("PW_DlgShortcut", "Array"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "&Scale"), QT_TRANSLATE_NOOP("PW_DlgShortcut", "Shear"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "&Move"), QT_TRANSLATE_NOOP("PW_DlgShortcut", "O&ffset"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "&Bevel"), QT_TRANSLATE_NOOP("PW_DlgShortcut", "&Fillet"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "&Trim"), QT_TRANSLATE_NOOP("PW_DlgShortcut", "&Lengthen"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "Tr&im Two")}},
        {QT_TRANSLATE_NOOP("PW_DlgShortcut", "Modify"),
         {"RemoveDup", "ModifyCut", "ModifyRevertDirection", "AutoConn", "ModifyExplodeText", "PathTrack",
          "ScrewAlien"},
         {QT_TRANSLATE_NOOP("PW_DlgShortcut", "RemoveDup"), QT_TRANSLATE_NOOP("PW_DlgShortcut", "Divide"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "Re&vert direction"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "Auto Connect"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "&Explode Text into Letters"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "Path trajectory")}},
        {QT_TRANSLATE_NOOP("PW_DlgShortcut", "Align"),
         {"OrderZeroPoint", "OrderLeft", "OrderVerticalCenter", "OrderRight", "OrderTop",
          "OrderHorizontalCenter", "OrderBottom", "OrderCenter", "OrderIsometricHorizontal",
          "OrderIsometricVertical", "OrderIsometricWidth", "OrderIsometricHeight", "Masking"},
         {QT_TRANSLATE_NOOP("PW_DlgShortcut", "zero align"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "left align"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "vertical center align"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "right align"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "top align"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "horizontal center align"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "bottom align"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "center align"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "isometric horizontal align"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "isometric vertical align"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "isometric width align"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "isometric height align")}},
        {QT_TRANSLATE_NOOP("PW_DlgShortcut", "Rotate/Combine"),
         {"ModifyRotateLeft90", "ModifyRotateRight90", "ModifyRotate", "ModifyMirrorHorizontal",
          "ModifyMirrorVertical", "CombinationCreate", "CombinationRemove", "BlocksCreate", "BlocksRemove"},
         {QT_TRANSLATE_NOOP("PW_DlgShortcut", "Counterclockwise Rotate 90deg"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "Clockwise Rotate 90deg"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "&Rotate"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "Horizontal Mirror"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "Vertical Mirror"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "Combination"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "&Remove Combination"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "&Add Block"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "&Remove Block")}},
        {QT_TRANSLATE_NOOP("PW_DlgShortcut", "Snap"),
         {"SnapSwith", "SnapEnd", "SnapCenter", "SnapIntersection", "SnapOnEntity", "SnapGrid",
          "RestrictOrthogonal"},
         {QT_TRANSLATE_NOOP("PW_DlgShortcut", "Exclusive Snap Mode"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "Snap on Endpoints"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "Snap Center"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "Snap Intersection"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "Snap on Entity"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "Snap on grid"),
          QT_TRANSLATE_NOOP("PW_DlgShortcut", "Restrict Orthogonal")}},
    };
    return table;
}

// Joins the names lists group by group, including names that have no tree row. Restore therefore
// reaches "ScrewAlien" too, and skips "Masking" only by name.
QStringList PW_DlgShortcut::allCommandNames() {
    QStringList names;
    for (const CommandGroup& g : commandTable())
        names += g.names;
    return names;
}

// Shown in the capture field in place of a key. Apply and Remove compare the field against this
// text and refuse to act while a conflict is shown.
QString PW_DlgShortcut::conflictText() {
    return shortcutTr("Shortcut key conflict");
}

// QMetaObject::connectSlotsByName matches the object names set here. Renaming toolButton_apply,
// toolButton_delete or toolButton_reset cuts that button off from its on_..._clicked slot.
void Ui::PW_DlgShortcut::setupUi(QDialog* dialog) {
    dialog->setObjectName("PW_DlgShortcut");
    dialog->resize(489, 359);
    dialog->setMinimumSize(300, 190);
    auto* outer = new QVBoxLayout(dialog);
    outer->setSpacing(6);
    outer->setContentsMargins(11, 11, 11, 11);
    auto* row = new QHBoxLayout();
    row->setSpacing(6);
    // One column with the header hidden: group rows sit at the top level, and command rows are
    // their children.
    treeWidget = new QTreeWidget(dialog);
    treeWidget->setObjectName("treeWidget");
    treeWidget->setColumnCount(1);
    treeWidget->setHeaderHidden(true);
    treeWidget->setSortingEnabled(false);
    row->addWidget(treeWidget);
    auto* column = new QVBoxLayout();
    column->setSpacing(6);
    auto* current = new QHBoxLayout();
    lPosX = new QLabel(dialog);
    lPosX->setObjectName("lPosX");
    toolButton_delete = new QToolButton(dialog);
    toolButton_delete->setObjectName("toolButton_delete");
    current->addWidget(lPosX);
    current->addWidget(toolButton_delete);
    column->addLayout(current);
    // Both key fields are read-only, so typing never edits them. lineEdit_scan is filled only by
    // keyPressEvent.
    lineEdit_old = new QLineEdit(dialog);
    lineEdit_old->setObjectName("lineEdit_old");
    lineEdit_old->setReadOnly(true);
    lineEdit_old->setMinimumWidth(64);
    column->addWidget(lineEdit_old);
    checkBox = new QCheckBox(dialog);
    checkBox->setObjectName("checkBox");
    column->addWidget(checkBox);
    line = new QFrame(dialog);
    line->setObjectName("line");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    column->addWidget(line);
    lPosY = new QLabel(dialog);
    lPosY->setObjectName("lPosY");
    column->addWidget(lPosY);
    lineEdit_scan = new QLineEdit(dialog);
    lineEdit_scan->setObjectName("lineEdit_scan");
    lineEdit_scan->setReadOnly(true);
    lineEdit_scan->setMinimumWidth(64);
    column->addWidget(lineEdit_scan);
    checkBox_2 = new QCheckBox(dialog);
    checkBox_2->setObjectName("checkBox_2");
    column->addWidget(checkBox_2);
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    row->addLayout(column);
    outer->addLayout(row);
    auto* bottom = new QHBoxLayout();
    bottom->setSpacing(2);
    bottom->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    toolButton_reset = new QToolButton(dialog);
    toolButton_reset->setObjectName("toolButton_reset");
    toolButton_apply = new QToolButton(dialog);
    toolButton_apply->setObjectName("toolButton_apply");
    // Only Cancel is in the box. The constructor routes its rejected signal to cancel(), so the
    // keyboard grab is released.
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Cancel, dialog);
    buttonBox->setObjectName("buttonBox");
    bottom->addWidget(toolButton_reset);
    bottom->addWidget(toolButton_apply);
    bottom->addWidget(buttonBox);
    outer->addLayout(bottom);
    retranslateUi(dialog);
    QMetaObject::connectSlotsByName(dialog);
}

// Called again by languageChange. The Cancel button's text is replaced with this context's
// translation instead of Qt's own text.
void Ui::PW_DlgShortcut::retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(shortcutTr("Customize shortcut keys"));
    lPosX->setText(shortcutTr("current key"));
    toolButton_delete->setText(shortcutTr("Remove"));
    checkBox->setText(shortcutTr("Disable during editing"));
    lPosY->setText(shortcutTr("press the new shortcut key"));
    checkBox_2->setText(shortcutTr("Disable during editing"));
    toolButton_reset->setText(shortcutTr("Restore"));
    toolButton_apply->setText(shortcutTr("Apply"));
    if (QPushButton* cancel = buttonBox->button(QDialogButtonBox::Cancel))
        cancel->setText(shortcutTr("Cancel"));
}

// The widgets must exist before they are connected. Apply starts disabled because no command and
// no key are chosen yet.
PW_DlgShortcut::PW_DlgShortcut(QWidget* parent, bool modal, Qt::WindowFlags flags) : QDialog(parent, flags) {
    setupUi(this);
    setModal(modal);
    vxSettingsDialogFrame(this, nullptr);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &PW_DlgShortcut::cancel);
    fillTree();
    curName.clear();
    connect(treeWidget, &QTreeWidget::clicked, this, &PW_DlgShortcut::slotTreeWidgetItemActived);
    // Restore emits updateCurrentShortcut. This connection refreshes the current-key field after
    // the defaults are written.
    connect(this, &PW_DlgShortcut::updateCurrentShortcut, this, &PW_DlgShortcut::slotUpdateCurrentShortcut);
    toolButton_apply->setEnabled(false);
    // Every key press of the program reaches the capture while the editor is open.
    grabKeyboard();
}

// Releases the grab when the dialog is destroyed without going through validate, cancel or
// closeEvent.
PW_DlgShortcut::~PW_DlgShortcut() {
    releaseKeyboard();
}

// Rebuilds the tree from commandTable, with texts translated at the time of the call. Clearing
// first stops a second call, such as the one from languageChange, from doubling the rows.
void PW_DlgShortcut::fillTree() {
    treeWidget->clear();
    for (const CommandGroup& g : commandTable()) {
        auto* top = new QTreeWidgetItem(treeWidget, QStringList(shortcutTr(g.text)));
        for (const char* rowText : g.rows)
            new QTreeWidgetItem(top, QStringList(shortcutTr(rowText)));
    }
}

// The tree is refilled because its texts are translated, and slotTreeWidgetItemActived finds a
// group by comparing translated text.
void PW_DlgShortcut::languageChange() {
    retranslateUi(this);
    fillTree();
}

// Resolves the clicked row to a command name. The parent's text picks the group whose translated
// text matches, and the child's index picks the name. For example, the second child of "Clipboard"
// has row 1, which gives "EditCopy", and its stored "shortcut" value is shown. Every click first
// drops the previous command, pending key and Apply state.
void PW_DlgShortcut::slotTreeWidgetItemActived(const QModelIndex&) {
    curName.clear();
    toolButton_apply->setEnabled(false);
    lineEdit_scan->clear();
    QTreeWidgetItem* item = treeWidget->currentItem();
    QTreeWidgetItem* parentItem = item ? item->parent() : nullptr;
    // A top-level group row, or no current item, has no parent and leaves no command selected.
    if (!parentItem) {
        lineEdit_old->clear();
        return;
    }
    const QString groupText = parentItem->text(0);
    for (const CommandGroup& g : commandTable()) {
        // The first group whose text matches wins.
        if (shortcutTr(g.text) != groupText)
            continue;
        const int row = parentItem->indexOfChild(item);
        // Every group has no more row texts than names, so this ends the search only for an index
        // outside the table.
        if (row < 0 || row >= g.names.size())
            break;
        curName = g.names[row];
        lineEdit_old->setText(DV_System::instance()->getLaserParam("shortcut", curName));
        return;
    }
    lineEdit_old->clear();
}

// Shows the default value of curName. After Restore this equals its stored shortcut: Restore
// copies every default it reaches, and curName can never be "Masking", the one name it skips.
void PW_DlgShortcut::slotUpdateCurrentShortcut() {
    if (curName.isEmpty()) {
        lineEdit_old->clear();
        return;
    }
    lineEdit_old->setText(DV_System::instance()->getLaserParam("defaultshortcut", curName));
}

// Combines the pressed key and modifiers into one portable string; for example, S pressed with
// Ctrl and Shift gives "Ctrl+Shift+S". The key is taken only while a command is chosen and the
// capture field has focus.
void PW_DlgShortcut::keyPressEvent(QKeyEvent* event) {
    // Never passed on: Esc and Enter must not close the editor.
    event->accept();
    if (curName.isEmpty() || !lineEdit_scan->hasFocus())
        return;
    const QKeySequence sequence(event->key() | int(event->modifiers()));
    const QString text = sequence.toString(QKeySequence::PortableText);
    DV_System* sys = DV_System::instance();
    // The chosen command's own key is skipped, so pressing its current shortcut again is not a
    // conflict. A match with any other stored value shows the conflict text and leaves the Apply
    // state as it was. Apply then refuses that text.
    for (const QString& key : sys->getLaserParamKeys("shortcut")) {
        if (key == curName)
            continue;
        if (sys->getLaserParam("shortcut", key) == text) {
            lineEdit_scan->setText(conflictText());
            return;
        }
    }
    lineEdit_scan->setText(text);
    toolButton_apply->setEnabled(true);
}

// Writes the captured key, shows it as current and reapplies only this command's stored entry,
// then notifies listeners. An empty field or the conflict text stores nothing.
void PW_DlgShortcut::on_toolButton_apply_clicked() {
    const QString text = lineEdit_scan->text();
    if (curName.isEmpty() || text.isEmpty() || text == conflictText())
        return;
    DV_System::instance()->setLaserParam("shortcut", curName, text);
    lineEdit_old->setText(text);
    lineEdit_scan->clear();
    toolButton_apply->setEnabled(false);
    PW_ShortcutActions::applyStored("shortcut", curName);
    emit notifyJiagongShortcutChanged();
}

// Refused while the capture field shows a conflict. Only this command's live action is reapplied.
void PW_DlgShortcut::on_toolButton_delete_clicked() {
    if (curName.isEmpty() || lineEdit_scan->text() == conflictText())
        return;
    // The key stays with an empty value: the command then has no shortcut, not its fallback.
    DV_System::instance()->setLaserParam("shortcut", curName, QString());
    lineEdit_old->clear();
    lineEdit_scan->clear();
    PW_ShortcutActions::applyStored("shortcut", curName);
}

// Asks first, then copies "defaultshortcut" into "shortcut" for each table name except
// kShortcutNotRestored, whose stored value is kept. The live actions are then reapplied from the
// keys of the default group, not from the stored group.
void PW_DlgShortcut::on_toolButton_reset_clicked() {
    const int answer = PW_SettingsMessage::run(nullptr, QMessageBox::Question, shortcutTr("Notice"),
                                               shortcutTr("Are you sure to reset all parameters?"),
                                               QMessageBox::Ok | QMessageBox::Cancel, true);
    if (answer != QMessageBox::Ok)
        return;
    DV_System* sys = DV_System::instance();
    for (const QString& name : allCommandNames()) {
        if (name == QLatin1String(kShortcutNotRestored))
            continue;
        sys->setLaserParam("shortcut", name, sys->getLaserParam("defaultshortcut", name));
    }
    // Each key of the default group is reapplied, whether or not it is in the table.
    for (const QString& key : sys->getLaserParamKeys("defaultshortcut"))
        PW_ShortcutActions::applyStored("defaultshortcut", key);
    emit updateCurrentShortcut();
}

// Releases the grab before accepting so the keyboard returns to the rest of the program. Then it
// reapplies every stored shortcut, not only the ones changed while the dialog was open.
void PW_DlgShortcut::validate() {
    releaseKeyboard();
    accept();
    for (const QString& key : DV_System::instance()->getLaserParamKeys("shortcut"))
        PW_ShortcutActions::applyStored("shortcut", key);
}

// Nothing is undone here: Apply, Remove and Restore have already stored their changes.
void PW_DlgShortcut::cancel() {
    releaseKeyboard();
    reject();
}

// Closing through the window frame also releases the grab before the default handling runs.
void PW_DlgShortcut::closeEvent(QCloseEvent* event) {
    releaseKeyboard();
    QDialog::closeEvent(event);
}
