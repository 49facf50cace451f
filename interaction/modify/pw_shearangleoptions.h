#pragma once
// Option bar of the shear tool: two angles in degrees and a button that shears the
// selection with them through the attached tool.

#include <QPointer>
#include <QWidget>

#include <memory>

class DV_ActionInterface;
class DV_ActionModifyShear;
class Ui_ShearAngleOptions;

class PW_ShearAngleOptions : public QWidget {
    Q_OBJECT
public:
    explicit PW_ShearAngleOptions(QWidget* parent = nullptr, Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_ShearAngleOptions() override;

    // Only a shear tool is kept; anything else leaves the bar without a tool.
    virtual void setAction(DV_ActionInterface* action, bool update = false);
    // Degrees in, radians to the tool; text that is not an expression counts as 0.
    virtual void updateAngle(const QString& x, const QString& y);
    virtual void updateLength(const QString& length);
    virtual void updateSnapPoint();

    // Null when no tool is attached or the tool is gone.
    DV_ActionModifyShear* getAction() const { return action; }
    Ui_ShearAngleOptions* form() const { return ui.get(); }

public slots:
    virtual void languageChange();
    void slotUpdateAngleValue();
    void slotShearEntity();

private:
    std::unique_ptr<Ui_ShearAngleOptions> ui;
    // The tool may be deleted by its view while the bar is still shown.
    QPointer<DV_ActionModifyShear> action;
};
