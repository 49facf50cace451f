#pragma once
// A combo box whose entries carry a tick (a bool in the entry's user-role data, shown as a
// check-mark icon). A click on the icon column toggles the entry: on the closed box the shown
// entry, in the open list the entry under the cursor, and the list stays open. A click
// elsewhere behaves as in any combo box. The production modes and the mark-record dialog use it.

#include <QComboBox>
#include <QStringList>

class PW_CheckCombox : public QComboBox {
    Q_OBJECT
public:
    explicit PW_CheckCombox(QWidget* parent = nullptr);

    void addCheckItem(const QString& text, bool checked);
    // Emits checkedStateChange only when the tick changes.
    void setItemChecked(int index, bool checked);
    void toggleItem(int index);

    bool isItemChecked(int index) const;
    QStringList itemTexts() const;
    QStringList checkedTexts() const;

    void hidePopup() override;

signals:
    void checkedStateChange(int index, bool bChecked);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void applyCheck(int index, bool checked);
    static QIcon checkIcon(bool checked);
};
