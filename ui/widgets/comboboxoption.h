#pragma once
// A titled choice among texts with a "Set" button: the button confirms the shown choice and
// announces it, so that the host can store it. It is enabled only while the shown choice
// differs from the confirmed one.

#include <QFrame>
#include <QStringList>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QPushButton;
class QVBoxLayout;

class ComboBoxOption : public QFrame {
    Q_OBJECT
public:
    explicit ComboBoxOption(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void addOptions(const QStringList& options);
    // The entry of exactly this text becomes current and confirmed; none when no entry matches.
    void setCurrentOption(const QString& option);
    // The index last confirmed or set; -1 while there is none.
    int savedPosition() const { return savedIndex; }

    QPushButton* button() const { return pushButton; }
    QComboBox* combo() const { return comboBox; }

signals:
    void optionToSave(QString option);

public slots:
    void saveIndexAndEmitOption();
    void setButtonState(int index);

private:
    QVBoxLayout* verticalLayout = nullptr;
    QGroupBox* groupBox = nullptr;
    QGridLayout* gridLayout = nullptr;
    QPushButton* pushButton = nullptr;
    QComboBox* comboBox = nullptr;
    // Nothing is confirmed before the first set or "Set".
    int savedIndex = -1;
};
