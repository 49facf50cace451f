#pragma once
// A combo box whose entries carry a check state (a bool in the entry's user-role data, shown
// as a check mark icon). A click on an entry's icon toggles it and keeps the list open; a click
// elsewhere picks the entry as in any combo box.

#include <QComboBox>
#include <QStringList>

class PW_CheckCombox : public QComboBox {
    Q_OBJECT
public:
    explicit PW_CheckCombox(QWidget* parent = nullptr);

    void addCheckItem(const QString& text, bool checked);
    bool isItemChecked(int index) const;
    void setItemChecked(int index, bool checked);
    QStringList itemTexts() const;
    QStringList checkedTexts() const;

signals:
    void itemCheckChanged(int index, bool checked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QIcon checkIcon(bool checked);
};
