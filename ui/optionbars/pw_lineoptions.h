/*
 * Declares the line-tool option bars as QDialog subclasses, each holding its tool in a QPointer so
 * that a destroyed tool reads as null and every slot becomes a no-op. setAction binds the tool and
 * fills the widgets, the update slots push single values back, and languageChange sets all texts
 * and is called from each constructor. PW_LinePolygon2Options reuses PW_LinePolygonOptions through
 * the protected Kind constructor and differs only in the data of its Kind.
 */
#pragma once
// Option bars of the line tools: angle and length of angled lines, bisectors, parallels,
// regular polygons, relative-angle lines, and the close/undo/redo buttons of line chains.

#include <QDialog>
#include <QPointer>

#include "interaction/input/dv_actioninterface.h"

// Only pointers to these widgets are held, so forward declarations are enough here.
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;

// Angle, length and snap-point bar for the angle, horizontal and vertical line tools.
class PW_LineAngleOptions : public QDialog {
    Q_OBJECT
public:
    explicit PW_LineAngleOptions(QWidget* parent = nullptr, Qt::WindowFlags fl = Qt::WindowFlags());
    // Converts the QPointer to a raw pointer, which is null after a refused setAction or once the
    // tool is destroyed.
    DV_ActionInterface* getAction() const { return action; }

public slots:
    // update true fills the inputs from the tool, false from stored values.
    virtual void setAction(DV_ActionInterface* a, bool update);
    virtual void updateAngle(const QString& text);
    virtual void updateLength(const QString& text);
    virtual void updateSnapPoint(int index);
    virtual void languageChange();

private:
    QPointer<DV_ActionInterface> action;
    // Copied from the tool in setAction; while true the angle edit is hidden and its text is not
    // sent to the tool.
    bool fixedAngle = false;
    QLabel* lAngle;
    QLineEdit* leAngle;
    QLabel* lLength;
    QLineEdit* leLength;
    QLabel* lSnapPoint;
    QComboBox* cbSnapPoint;
};

// Length and count bar for the bisector tool; its destructor stores both inputs.
class PW_LineBisectorOptions : public QDialog {
    Q_OBJECT
public:
    explicit PW_LineBisectorOptions(QWidget* parent = nullptr, Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_LineBisectorOptions() override;
    DV_ActionInterface* getAction() const { return action; }

public slots:
    virtual void setAction(DV_ActionInterface* a, bool update);
    // A text that does not evaluate leaves the bisector length as it was.
    virtual void updateLength(const QString& text);
    virtual void updateNumber(int n);
    virtual void languageChange();

private:
    QPointer<DV_ActionInterface> action;
    QLabel* lLength;
    QLineEdit* leLength;
    QLabel* lNumber;
    QSpinBox* sbNumber;
};

// Close, undo and redo buttons for the line-chain tool; it holds no values.
class PW_LineOptions : public QDialog {
    Q_OBJECT
public:
    explicit PW_LineOptions(QWidget* parent = nullptr, Qt::WindowFlags fl = Qt::WindowFlags());
    DV_ActionInterface* getAction() const { return action; }

public slots:
    // No update flag: there are no inputs to fill.
    virtual void setAction(DV_ActionInterface* a);
    // Hides QWidget::close for calls made through this class, which ask the tool to close the
    // chain; calls through a QWidget pointer still close the bar.
    virtual void close();
    virtual void undo();
    virtual void redo();
    virtual void languageChange();

private:
    QPointer<DV_ActionInterface> action;
    QToolButton* bClose;
    QToolButton* bUndo;
    QToolButton* bRedo;
};

// Distance and count bar for the parallel tool.
class PW_LineParallelOptions : public QDialog {
    Q_OBJECT
public:
    explicit PW_LineParallelOptions(QWidget* parent = nullptr, Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_LineParallelOptions() override;
    DV_ActionInterface* getAction() const { return action; }

public slots:
    virtual void setAction(DV_ActionInterface* a, bool update);
    // A text that does not evaluate leaves the distance as it was.
    virtual void updateDist(const QString& text);
    virtual void updateNumber(int n);
    virtual void languageChange();

private:
    QPointer<DV_ActionInterface> action;
    QLabel* lDist;
    QLineEdit* leDist;
    QLabel* lNumber;
    QSpinBox* sbNumber;
};

// Count-only bar for the parallel-through tool, sharing its stored count with the parallel bar.
class PW_LineParallelThroughOptions : public QDialog {
    Q_OBJECT
public:
    explicit PW_LineParallelThroughOptions(QWidget* parent = nullptr, Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_LineParallelThroughOptions() override;
    DV_ActionInterface* getAction() const { return action; }

public slots:
    virtual void setAction(DV_ActionInterface* a, bool update);
    virtual void updateNumber(int n);
    virtual void languageChange();

private:
    QPointer<DV_ActionInterface> action;
    QLabel* lNumber;
    QSpinBox* sbNumber;
};

// Corner count of the polygon by centre and corner; the second bar serves the polygon by
// two corners with its own key.
class PW_LinePolygonOptions : public QDialog {
    Q_OBJECT
public:
    explicit PW_LinePolygonOptions(QWidget* parent = nullptr, Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_LinePolygonOptions() override;
    DV_ActionInterface* getAction() const { return action; }

public slots:
    virtual void setAction(DV_ActionInterface* a, bool update);
    virtual void updateNumber(int n);
    virtual void languageChange();

protected:
    // actionType is the single rtti accepted, context the object and translation context name, key
    // the stored count's key, and wrongType the message for a refused tool.
    struct Kind {
        int actionType;
        const char* context;
        const char* key;
        const char* wrongType;
    };
    // Used by both public constructors so that each polygon bar differs only in its Kind.
    PW_LinePolygonOptions(const Kind& kind, QWidget* parent, Qt::WindowFlags fl);

private:
    // Declared before action and set in the constructor's initializer list, before the body reads
    // it.
    Kind kind;
    QPointer<DV_ActionInterface> action;
    QLabel* lNumber;
    QSpinBox* sbNumber;
};

class PW_LinePolygon2Options : public PW_LinePolygonOptions {
    Q_OBJECT
public:
    explicit PW_LinePolygon2Options(QWidget* parent = nullptr, Qt::WindowFlags fl = Qt::WindowFlags());
};

// Angle and length bar for the orthogonal and relative-angle line tools.
class PW_LineRelAngleOptions : public QDialog {
    Q_OBJECT
public:
    explicit PW_LineRelAngleOptions(QWidget* parent = nullptr, Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_LineRelAngleOptions() override;
    DV_ActionInterface* getAction() const { return action; }

public slots:
    virtual void setAction(DV_ActionInterface* a, bool update);
    virtual void updateAngle(const QString& text);
    virtual void updateLength(const QString& text);
    virtual void languageChange();

private:
    QPointer<DV_ActionInterface> action;
    // Also decides whether the destructor stores the angle.
    bool fixedAngle = false;
    QLabel* lAngle;
    QLineEdit* leAngle;
    QLabel* lLength;
    QLineEdit* leLength;
};
