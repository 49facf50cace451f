/*
 * Declares the option bars of the text, polyline, equidistant-polyline and spline tools. Each
 * keeps a QPointer to its bound tool, which Qt clears when that tool object is destroyed, so
 * getAction and every slot may find no tool. PW_TextOptions derives from QWidget rather than
 * QDialog and routes all tool access through four protected virtual accessors. PW_MTextOptions
 * overrides those accessors to cast to its own tool type, leaving the widgets and slots shared.
 */
#pragma once
// Option bars of the text, polyline, equidistant-polyline and spline tools.

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "interaction/input/dv_actioninterface.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTextEdit;
class QToolButton;

// Text and angle of the text tools; the multi-line one keeps no angle, so its field stays
// without effect.
class PW_TextOptions : public QWidget {
    Q_OBJECT
public:
    explicit PW_TextOptions(QWidget* parent = nullptr, Qt::WindowFlags fl = Qt::WindowFlags());
    // Null before the first successful setAction, after a rejected one, or once the tool object is
    // gone.
    DV_ActionInterface* getAction() const { return action; }

public slots:
    virtual void setAction(DV_ActionInterface* a, bool update);
    virtual void updateText();
    virtual void updateAngle();
    virtual void languageChange();

protected:
    // Lets a subclass choose the translation context, the one rtti setAction accepts, and the
    // wrong-type message, which may be null.
    PW_TextOptions(const char* context, int actionType, const char* wrongTypeText, QWidget* parent,
                   Qt::WindowFlags fl);
    // Called by setAction and the update slots; the base versions act only on the single-line text
    // tool and do nothing for others.
    virtual QString toolText() const;
    virtual void setToolText(const QString& t);
    virtual double toolAngle() const;
    virtual void setToolAngle(double a);

    // Protected, so subclass accessors can cast it to their own tool type.
    QPointer<DV_ActionInterface> action;

private:
    // The three values are stored as given, so the strings must outlive the bar; the constructors
    // pass string literals.
    const char* context;
    int actionType;
    const char* wrongTypeText;
    QLabel* lText;
    QTextEdit* teText;
    QLabel* lAngle;
    QLineEdit* leAngle;
};

class PW_MTextOptions : public PW_TextOptions {
    Q_OBJECT
public:
    explicit PW_MTextOptions(QWidget* parent = nullptr, Qt::WindowFlags fl = Qt::WindowFlags());

protected:
    QString toolText() const override;
    void setToolText(const QString& t) override;
    double toolAngle() const override;
    void setToolAngle(double a) override;
};

class PW_PolylineOptions : public QDialog {
    Q_OBJECT
public:
    explicit PW_PolylineOptions(QWidget* parent = nullptr, Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_PolylineOptions() override;
    DV_ActionInterface* getAction() const { return action; }

public slots:
    virtual void setAction(DV_ActionInterface* a, bool update);
    // Same name as QWidget::close, which is not virtual, so calling close through a QWidget
    // pointer closes the window instead of reaching the tool.
    virtual void close();
    virtual void undo();
    virtual void updateRadius(const QString& text);
    // Degrees, kept within 0 to 359.999; a value outside is rewritten into the field.
    virtual void updateAngle(const QString& text);
    // The bool is ignored; the state is read from rbPos.
    virtual void updateDirection(bool);
    // Hands the segment mode to the tool and shows the inputs it needs.
    virtual void updateMode(int mode);
    virtual void languageChange();

private:
    QPointer<DV_ActionInterface> action;
    QToolButton* bClose;
    QToolButton* bUndo;
    QComboBox* cbMode;
    QLabel* lRadius;
    QLineEdit* leRadius;
    QLabel* lAngle;
    QLineEdit* leAngle;
    // Flat and untitled, used only as a unit that updateMode shows or hides with the direction
    // buttons.
    QGroupBox* buttonGroup1;
    QFrame* sep1;
    QRadioButton* rbPos;
    QRadioButton* rbNeg;
};

class PW_PolylineEquidistantOptions : public QDialog {
    Q_OBJECT
public:
    explicit PW_PolylineEquidistantOptions(QWidget* parent = nullptr, Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_PolylineEquidistantOptions() override;
    DV_ActionInterface* getAction() const { return action; }

public slots:
    virtual void setAction(DV_ActionInterface* a, bool update);
    virtual void updateDist();
    virtual void updateNumber();
    virtual void languageChange();

private:
    // The values of the two texts as the slots take them (spacing 10 and one copy when not
    // usable).
    static double spacingOf(const QString& text);
    // Rounds to the nearest whole copy and accepts only 1 to 100.
    static int copiesOf(const QString& text);

    QPointer<DV_ActionInterface> action;
    QLabel* lLength;
    QLineEdit* leDist;
    QLabel* lNumber;
    QLineEdit* leNumber;
};

class PW_SplineOptions : public QDialog {
    Q_OBJECT
public:
    explicit PW_SplineOptions(QWidget* parent = nullptr, Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_SplineOptions() override;
    DV_ActionInterface* getAction() const { return action; }

public slots:
    virtual void setAction(DV_ActionInterface* a, bool update);
    // Forwards to the bound spline tool and does nothing when none is bound.
    virtual void setClosed(bool on);
    virtual void undo();
    virtual void setDegree(const QString& text);
    virtual void languageChange();

private:
    QPointer<DV_ActionInterface> action;
    QLabel* lDegree;
    QComboBox* cbDegree;
    QCheckBox* cbClosed;
    QToolButton* bUndo;
};
