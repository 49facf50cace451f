#pragma once
// The shortcut editor: gives keyboard shortcuts to a fixed table of named commands. Values
// live in group "shortcut" of the machine ini; "defaultshortcut" holds the shipped defaults
// that Restore copies back. Every Apply, Remove and Restore stores at once and updates the
// live actions through the shell's PW_ShortcutActions.

#include <QDialog>
#include <QStringList>
#include <QVector>

class QCheckBox;
class QDialogButtonBox;
class QFrame;
class QLabel;
class QLineEdit;
class QModelIndex;
class QToolButton;
class QTreeWidget;

namespace Ui {
class PW_DlgShortcut {
public:
    QTreeWidget* treeWidget = nullptr;
    QLabel* lPosX = nullptr;
    QToolButton* toolButton_delete = nullptr;
    QLineEdit* lineEdit_old = nullptr;
    QCheckBox* checkBox = nullptr;
    QFrame* line = nullptr;
    QLabel* lPosY = nullptr;
    QLineEdit* lineEdit_scan = nullptr;
    QCheckBox* checkBox_2 = nullptr;
    QToolButton* toolButton_reset = nullptr;
    QToolButton* toolButton_apply = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
} // namespace Ui

class PW_DlgShortcut : public QDialog, public Ui::PW_DlgShortcut {
    Q_OBJECT
public:
    PW_DlgShortcut(QWidget* parent = nullptr, bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());
    ~PW_DlgShortcut() override;

    struct CommandGroup {
        const char* text;          // group row text (translated in "PW_DlgShortcut")
        QStringList names;         // command names by row
        QVector<const char*> rows; // shown texts; fewer than names where a name has no row
    };
    // The ten groups in tree order.
    static const QVector<CommandGroup>& commandTable();
    // Every name of the table in table order.
    static QStringList allCommandNames();

    QString currentName() const { return curName; }
    // The translated capture-field text of a conflict.
    static QString conflictText();

signals:
    void updateCurrentShortcut();
    void notifyJiagongShortcutChanged();

public slots:
    void slotTreeWidgetItemActived(const QModelIndex& index);
    void slotUpdateCurrentShortcut();
    void on_toolButton_apply_clicked();
    void on_toolButton_delete_clicked();
    void on_toolButton_reset_clicked();
    virtual void languageChange();
    virtual void validate();
    virtual void cancel();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void fillTree();

    QString curName;
};
