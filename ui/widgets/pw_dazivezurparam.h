#pragma once
// The pen parameter library: named pen sets in "dazivezurparam.ini", one group per set, with
// the user's names listed in group "userparamlist" ("itemcount", then the names under "2",
// "3", ...). "default" and "LightTest" head the list and cannot be deleted.

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class PW_DazivEzurWidget;

class PW_DazivEzurParam : public QDialog {
    Q_OBJECT
public:
    PW_DazivEzurParam(PW_DazivEzurWidget* panel, bool modal = true,
                      Qt::WindowFlags flags = Qt::WindowFlags());

    // True when a list entry has exactly this text.
    bool contains(const QString& name) const;
    QListWidget* listWidget() const { return list; }

    void loadList();
    void saveList();

public slots:
    void on_pb_saveas_clicked();
    void on_pb_delete_clicked();
    void on_pb_loadParam_clicked();

private:
    PW_DazivEzurWidget* panel;
    QLabel* label;
    QListWidget* list;
    QPushButton* pbSaveAs;
    QPushButton* pbDelete;
    QPushButton* pbLoad;
};
