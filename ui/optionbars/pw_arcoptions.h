/*
 * Declares five option bars as QDialog subclasses, each holding a guarded pointer to the tool it
 * edits and the widgets that show that tool's settings. Every one offers getAction, a setAction
 * slot that takes the tool and an update flag, and a languageChange slot for its texts. The other
 * slots carry single values, such as a radius, an angle, a direction or a trim choice, between the
 * widgets and the tool.
 */
#pragma once
// Option bars of the arc, tangential arc, circle, tangent circle and bevel tools.

#include <QDialog>
#include <QPointer>

#include "interaction/input/dv_actioninterface.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class PW_ArcOptions : public QDialog {
    Q_OBJECT
public:
    explicit PW_ArcOptions(QWidget* parent = nullptr, Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_ArcOptions() override;
    // Returns null both when no tool was bound and when the bound tool object has since been
    // destroyed, because the QPointer converts to a plain pointer that Qt clears on destruction.
    DV_ActionInterface* getAction() const { return action; }

public slots:
    virtual void setAction(DV_ActionInterface* a, bool update);
    virtual void updateDirection(bool);
    virtual void languageChange();

private:
    // Held as a QPointer, so slots that run after the tool is gone find null instead of a dangling
    // pointer.
    QPointer<DV_ActionInterface> action;
    QGroupBox* buttonGroup1;
    QRadioButton* rbPos;
    QFrame* sep1;
    QRadioButton* rbNeg;
};

class PW_ArcTangentialOptions : public QDialog {
    Q_OBJECT
public:
    explicit PW_ArcTangentialOptions(QWidget* parent = nullptr, Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_ArcTangentialOptions() override;
    DV_ActionInterface* getAction() const { return action; }

public slots:
    virtual void setAction(DV_ActionInterface* a, bool update);
    // Only the shown texts; the tool reports here what it computed for the other mode.
    virtual void updateRadius(QString s);
    virtual void updateAngle(QString s);
    virtual void updateByRadius(bool br);
    virtual void languageChange();
    // These four slot names follow Qt's on_<objectName>_<signal> pattern, which
    // QMetaObject::connectSlotsByName matches against child widgets carrying those object names.
    void on_leRadius_editingFinished();
    void on_leAngle_editingFinished();
    void on_rbRadius_clicked(bool checked);
    void on_rbAngle_clicked(bool checked);

private:
    QPointer<DV_ActionInterface> action;
    QRadioButton* rbRadius;
    QLineEdit* leRadius;
    QFrame* sep1;
    QRadioButton* rbAngle;
    QLineEdit* leAngle;
};

class PW_BevelOptions : public QDialog {
    Q_OBJECT
public:
    explicit PW_BevelOptions(QWidget* parent = nullptr, Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_BevelOptions() override;
    DV_ActionInterface* getAction() const { return action; }

public slots:
    virtual void setAction(DV_ActionInterface* a, bool update);
    virtual void updateData();
    virtual void languageChange();
    // Unlike the other slots this one is not virtual, so a subclass cannot replace it through a
    // base pointer.
    void saveSettings();

private:
    QPointer<DV_ActionInterface> action;
    QCheckBox* cbTrim;
    QFrame* sep1_2;
    QLabel* lLength1;
    QLineEdit* leLength1;
    QLabel* lLength2;
    QLineEdit* leLength2;
    QFrame* sep1;
};

// The radius of the circle by centre and radius, and of the circle by two points and radius.
class PW_CircleOptions : public QDialog {
    Q_OBJECT
public:
    explicit PW_CircleOptions(QWidget* parent = nullptr, Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_CircleOptions() override;
    DV_ActionInterface* getAction() const { return action; }

public slots:
    virtual void setAction(DV_ActionInterface* a, bool update);
    virtual void updateRadius(const QString& r);
    virtual void languageChange();

private:
    double toolRadius() const;
    void setToolRadius(double r);

    QPointer<DV_ActionInterface> action;
    QLabel* lRadius;
    QLineEdit* leRadius;
};

class PW_CircleTan2Options : public QDialog {
    Q_OBJECT
public:
    explicit PW_CircleTan2Options(QWidget* parent = nullptr, Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_CircleTan2Options() override;
    DV_ActionInterface* getAction() const { return action; }

public slots:
    virtual void setAction(DV_ActionInterface* a, bool update);
    virtual void updateRadius(const QString& l);
    virtual void languageChange();

private:
    QPointer<DV_ActionInterface> action;
    QLabel* lRadius;
    QLineEdit* leRadius;
};
