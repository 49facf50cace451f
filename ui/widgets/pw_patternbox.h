#pragma once
// Hatch-pattern chooser: the names of the pattern list, sorted. The box holds the pattern of
// the entry last chosen; the pattern list owns it.

#include <QComboBox>

class DV_Pattern;

class PW_PatternBox : public QComboBox {
    Q_OBJECT
public:
    explicit PW_PatternBox(QWidget* parent = nullptr);
    ~PW_PatternBox() override = default;

    virtual void init();

    // The held pattern; asks the list by the current text when none (or an empty one) is held.
    DV_Pattern* getPattern();
    void setPattern(const QString& name);

signals:
    void patternChanged();

private slots:
    void slotPatternChanged(int index);

private:
    DV_Pattern* currentPattern = nullptr;
};
