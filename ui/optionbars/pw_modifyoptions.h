#pragma once
// Option bars of the block and library insertion, move-rotate, round and trim-by-amount
// tools, and the bars bound to a number of their caller: offset distance, snap distance and
// the number of middle points.

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "interaction/input/dv_actioninterface.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QSpinBox;

class PW_InsertOptions : public QDialog {
    Q_OBJECT
public:
    explicit PW_InsertOptions(QWidget* parent = nullptr, Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_InsertOptions() override;
    DV_ActionInterface* getAction() const { return action; }

public slots:
    virtual void setAction(DV_ActionInterface* a, bool update);
    // All six values to the tool; a spacing that does not evaluate stays as the tool has it.
    virtual void updateData();
    virtual void languageChange();

private:
    QPointer<DV_ActionInterface> action;
    QLabel* lAngle;
    QLineEdit* leAngle;
    QLabel* lFactor;
    QLineEdit* leFactor;
    QFrame* sep1_2;
    QLabel* lArray;
    QSpinBox* sbColumns;
    QSpinBox* sbRows;
    QLabel* lSpacing;
    QLineEdit* leColumnSpacing;
    QLineEdit* leRowSpacing;
    QFrame* sep1;
};

class PW_LibraryInsertOptions : public QDialog {
    Q_OBJECT
public:
    explicit PW_LibraryInsertOptions(QWidget* parent = nullptr, Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_LibraryInsertOptions() override;
    DV_ActionInterface* getAction() const { return action; }

public slots:
    virtual void setAction(DV_ActionInterface* a, bool update);
    // A factor that does not evaluate stays as the tool has it.
    virtual void updateData();
    virtual void languageChange();

private:
    QPointer<DV_ActionInterface> action;
    QLabel* lAngle;
    QLineEdit* leAngle;
    QLabel* lFactor;
    QLineEdit* leFactor;
    QCheckBox* cbPrev;
};

class PW_MoveRotateOptions : public QDialog {
    Q_OBJECT
public:
    explicit PW_MoveRotateOptions(QWidget* parent = nullptr, Qt::WindowFlags fl = Qt::WindowFlags());
    DV_ActionInterface* getAction() const { return action; }

public slots:
    virtual void setAction(DV_ActionInterface* a, bool update);
    virtual void updateAngle(const QString& a);
    virtual void languageChange();

private:
    QPointer<DV_ActionInterface> action;
    QLabel* lAngle;
    QLineEdit* leAngle;
};

class PW_RoundOptions : public QDialog {
    Q_OBJECT
public:
    explicit PW_RoundOptions(QWidget* parent = nullptr, Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_RoundOptions() override;
    DV_ActionInterface* getAction() const { return action; }

public slots:
    virtual void setAction(DV_ActionInterface* a, bool update);
    // A radius that does not evaluate stays as the tool has it.
    virtual void updateData();
    virtual void languageChange();

private:
    QPointer<DV_ActionInterface> action;
    QCheckBox* cbTrim;
    QFrame* sep1_2;
    QLabel* lRadius;
    QLineEdit* leRadius;
};

class PW_TrimAmountOptions : public QDialog {
    Q_OBJECT
public:
    explicit PW_TrimAmountOptions(QWidget* parent = nullptr, Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_TrimAmountOptions() override;
    DV_ActionInterface* getAction() const { return action; }

public slots:
    virtual void setAction(DV_ActionInterface* a, bool update);
    virtual void updateDist(const QString& d);
    virtual void languageChange();

private slots:
    void on_cbTotalLength_toggled(bool checked);
    void on_leDist_editingFinished();

private:
    QPointer<DV_ActionInterface> action;
    QLabel* lDist;
    QLineEdit* leDist;
    QCheckBox* cbTotalLength;
    QFrame* line;
};

// Bound to the offset tool's distance while that tool shows its options.
class PW_ModifyOffsetOptions : public QDialog {
    Q_OBJECT
public:
    explicit PW_ModifyOffsetOptions(QWidget* parent = nullptr, Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_ModifyOffsetOptions() override;
    const double* boundValue() const { return dist; }

public slots:
    virtual void updateDist(const QString& d);
    virtual void setDist(double& d, bool initial);
    virtual void languageChange();

private:
    double* dist = nullptr;
    QLabel* lDist;
    QLineEdit* leDist;
};

// Bound to the snap distance of the snapper that asked last; a snapper that ends releases it.
class PW_SnapDistOptions : public QWidget {
    Q_OBJECT
public:
    explicit PW_SnapDistOptions(QWidget* parent = nullptr, Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_SnapDistOptions() override;
    const double* boundValue() const { return dist; }
    // Forgets the number when it is the one bound.
    void release(const double* d);

public slots:
    virtual void setDist(double& d, bool initial);
    virtual void updateDist(const QString& d);
    virtual void languageChange();

private:
    double* dist = nullptr;
    QLabel* lDist;
    QLineEdit* leDist;
};

class PW_SnapMiddleOptions : public QWidget {
    Q_OBJECT
public:
    PW_SnapMiddleOptions(int& i, QWidget* parent = nullptr, Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_SnapMiddleOptions() override;
    const int* boundValue() const { return middlePoints; }
    void release(const int* i);

public slots:
    virtual void setMiddlePoints(int& i, bool initial);
    virtual void updateMiddlePoints();
    virtual void languageChange();

private slots:
    void on_sbMiddlePoints_valueChanged(int value);

private:
    int* middlePoints = nullptr;
    QLabel* lDist;
    QSpinBox* sbMiddlePoints;
};
