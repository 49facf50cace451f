#pragma once
// The card settings dialog: which controller drives the axes, where it is reached and how
// many pulses move each axis by one unit. Stored in group "station" of the machine ini,
// written only when the user accepts valid values.

#include <QDialog>
#include <QVector>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;
class QTableWidget;

struct YD_StationSettings {
    enum CardType { NoCard = 0, LaserBoard = 1, MotionController = 2 };
    static constexpr int maxAxes = 4;

    int cardType = NoCard;
    QString address = QStringLiteral("192.168.1.100");  // motion controller only
    int axisCount = 0;
    QVector<double> pulsesPerUnit = QVector<double>(maxAxes, 1000.0);

    static YD_StationSettings load();
    void save() const;
    // Empty when the record can be stored; otherwise the reason.
    QString validate() const;
};

class ydkz_station : public QDialog {
    Q_OBJECT
public:
    explicit ydkz_station(QWidget* parent = nullptr, const char* name = nullptr,
                          Qt::WindowFlags flags = Qt::WindowFlags());

    YD_StationSettings values() const;
    void setValues(const YD_StationSettings& settings);

public slots:
    void accept() override;

signals:
    // Emitted after accepted values have been stored.
    void stationChanged();

protected:
    virtual void showWarning(const QString& text);

private:
    void updateAxisRows();

    QComboBox* m_cardType = nullptr;
    QLineEdit* m_address = nullptr;
    QSpinBox* m_axisCount = nullptr;
    QTableWidget* m_axes = nullptr;
};
