/*
 * Each entity gets a Ui struct holding label and edit pointers, all null until setupUi, and a
 * QDialog subclass that inherits it. The dialog keeps a pointer to its entity and one
 * PW_NumberFields. The order of use is the set slot, then accept, then the update slot: accept
 * only decides whether the dialog may close, and the entity changes only when the update slot
 * runs.
 */
#pragma once
// Property dialogs of the plain geometric entities: line, arc, circle, ellipse and point.
// Each loads one entity (a clone the modify tool hands over), refuses OK while a changed
// field is no number or a radius is not above 0, and after OK writes back only what changed.

#include <QDialog>

#include "ui/dialogs/pw_entityform.h"

class DV_Arc;
class DV_Circle;
class DV_Ellipse;
class DV_Line;
class DV_Point;

namespace Ui {
class PW_DlgLine : public PW_EntityForm {
public:
    // Labels and edits come in matching pairs, one pair per coordinate.
    QLabel *lStartX = nullptr, *lStartY = nullptr, *lEndX = nullptr, *lEndY = nullptr;
    QLineEdit *leStartX = nullptr, *leStartY = nullptr, *leEndX = nullptr, *leEndY = nullptr;
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
class PW_DlgArc : public PW_EntityForm {
public:
    QLabel *lCenterX = nullptr, *lCenterY = nullptr, *lRadius = nullptr, *lAngle1 = nullptr,
           *lAngle2 = nullptr;
    QLineEdit *leCenterX = nullptr, *leCenterY = nullptr, *leRadius = nullptr, *leAngle1 = nullptr,
              *leAngle2 = nullptr;
    // Mirrors the arc's reversed flag; updateArc copies it back on every call.
    QCheckBox* cbReversed = nullptr;
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
class PW_DlgCircle : public PW_EntityForm {
public:
    QLabel *lCenterX = nullptr, *lCenterY = nullptr, *lRadius = nullptr;
    QLineEdit *leCenterX = nullptr, *leCenterY = nullptr, *leRadius = nullptr;
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
class PW_DlgEllipse : public PW_EntityForm {
public:
    QLabel *lCenterX = nullptr, *lCenterY = nullptr, *lMajor = nullptr, *lMinor = nullptr,
           *lRotation = nullptr, *lAngle1 = nullptr, *lAngle2 = nullptr;
    QLineEdit *leCenterX = nullptr, *leCenterY = nullptr, *leMajor = nullptr, *leMinor = nullptr,
              *leRotation = nullptr, *leAngle1 = nullptr, *leAngle2 = nullptr;
    QCheckBox* cbReversed = nullptr;
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
class PW_DlgPoint : public PW_EntityForm {
public:
    QLabel *lPosX = nullptr, *lPosY = nullptr;
    QLineEdit *lePosX = nullptr, *lePosY = nullptr;
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
} // namespace Ui

class PW_DlgLine : public QDialog, public Ui::PW_DlgLine {
    Q_OBJECT
public:
    explicit PW_DlgLine(QWidget* parent = nullptr, bool modal = false,
                        Qt::WindowFlags fl = Qt::WindowFlags());
public slots:
    virtual void setLine(DV_Line& line);
    virtual void updateLine();
    // Validates and closes but writes nothing; changes reach the line only through updateLine.
    void accept() override;
protected slots:
    virtual void languageChange();

private:
    // Null until setLine; the destructor is implicit, so the line is never deleted here.
    DV_Line* line = nullptr;
    // One per dialog, so its record of shown values belongs to the entity last loaded by the set
    // slot.
    PW_NumberFields numbers;
};

class PW_DlgArc : public QDialog, public Ui::PW_DlgArc {
    Q_OBJECT
public:
    explicit PW_DlgArc(QWidget* parent = nullptr, bool modal = false, Qt::WindowFlags fl = Qt::WindowFlags());
public slots:
    virtual void setArc(DV_Arc& arc);
    virtual void updateArc();
    void accept() override;
protected slots:
    virtual void languageChange();

private:
    DV_Arc* arc = nullptr;
    PW_NumberFields numbers;
};

class PW_DlgCircle : public QDialog, public Ui::PW_DlgCircle {
    Q_OBJECT
public:
    explicit PW_DlgCircle(QWidget* parent = nullptr, bool modal = false,
                          Qt::WindowFlags fl = Qt::WindowFlags());
public slots:
    virtual void setCircle(DV_Circle& circle);
    virtual void updateCircle();
    void accept() override;
protected slots:
    virtual void languageChange();

private:
    DV_Circle* circle = nullptr;
    // Serves the same role as in the line dialog; the radius is the one field shown as Positive.
    PW_NumberFields numbers;
};

class PW_DlgEllipse : public QDialog, public Ui::PW_DlgEllipse {
    Q_OBJECT
public:
    explicit PW_DlgEllipse(QWidget* parent = nullptr, bool modal = false,
                           Qt::WindowFlags fl = Qt::WindowFlags());
public slots:
    virtual void setEllipse(DV_Ellipse& ellipse);
    // A minor axis typed longer than the major one turns the ellipse a quarter: the axes
    // swap and the ratio stays within 0..1.
    virtual void updateEllipse();
    void accept() override;
protected slots:
    virtual void languageChange();

private:
    DV_Ellipse* ellipse = nullptr;
    // Holds the shown axis lengths and rotation that updateEllipse reads back when rebuilding the
    // axes.
    PW_NumberFields numbers;
};

class PW_DlgPoint : public QDialog, public Ui::PW_DlgPoint {
    Q_OBJECT
public:
    explicit PW_DlgPoint(QWidget* parent = nullptr, bool modal = false,
                         Qt::WindowFlags fl = Qt::WindowFlags());
public slots:
    virtual void setPoint(DV_Point& point);
    virtual void updatePoint();
    void accept() override;
protected slots:
    virtual void languageChange();

private:
    DV_Point* point = nullptr;
    // Covers only the two position fields; the point has no Positive or Angle field.
    PW_NumberFields numbers;
};
