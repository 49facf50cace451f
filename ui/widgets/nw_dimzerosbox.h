#pragma once
// Which zeros a dimension label drops, as a drop-down list of check boxes whose combined value
// is the drawing's $DIMZIN (with the feet-and-inch rows) or $DIMAZIN.

#include <QComboBox>

class QListView;
class QStandardItemModel;

class NW_DimzerosBox : public QComboBox {
    Q_OBJECT
public:
    explicit NW_DimzerosBox(QWidget* parent = nullptr);
    ~NW_DimzerosBox() override;

    void enableFeetInchRows();
    int getData() const;
    // Ticks rows, never unticks: meant for a fresh box.
    void setData(int value);

private:
    bool ticked(int row) const;
    void tick(int row);

    QStandardItemModel* zerosModel = nullptr;
    QListView* zerosView = nullptr;
    bool feetInch = false;
};
