/*
 * Declares the five option dialogs of the transformation tools (move, rotate, scale, mirror,
 * move-and-rotate) over one shared form. Ui::PW_TransformForm holds a pointer for every widget any
 * of the five may show, and setupForm creates the ones its Kind needs. Each Ui subclass only fixes
 * that Kind for setupUi and retranslateUi. Each dialog class derives from QDialog and its Ui form,
 * receives the tool's record through setData, and has updateData as the slot that carries the
 * widget values into it. Only the scale dialog overrides accept and reacts to the isotropic box
 * and the factor edits, keeping the factor texts in two strings.
 */
#pragma once
// Options of the transformation tools: move, rotate, scale, mirror and move-and-rotate. Each
// dialog edits the tool's own record after OK and remembers its last values under "/Modify"
// when it goes, whether it was accepted or not.

#include <QDialog>
#include <QString>

class QCheckBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
struct DV_MirrorData;
struct DV_MoveData;
struct DV_MoveRotateData;
struct DV_RotateData;
struct DV_ScaleData;

namespace Ui {
// One form for the family; widgets a member does not have stay null.
class PW_TransformForm {
public:
    // Chooses the widget set that setupForm builds and retranslateForm labels. Each Ui subclass
    // below passes one fixed value, so the same form code serves the whole family.
    enum Kind { Move, Rotate, Scale, Mirror, MoveRotate };

    QGroupBox* bgNumber = nullptr;
    QRadioButton* rbMove = nullptr;
    QRadioButton* rbCopy = nullptr;
    QRadioButton* rbMultiCopy = nullptr;
    QLineEdit* leNumber = nullptr;
    QLabel* lAngle = nullptr;
    QLineEdit* leAngle = nullptr;
    QCheckBox* cbCurrentAttributes = nullptr;
    QCheckBox* cbCurrentLayer = nullptr;
    QCheckBox* cbIsotropic = nullptr;
    QLabel* lFactor = nullptr;
    QLineEdit* leFactorX = nullptr;
    QLabel* lFactor_2 = nullptr;
    QLineEdit* leFactorY = nullptr;
    QToolButton* toolButton = nullptr;
    // Why OK was refused; hidden otherwise.
    QLabel* lMessage = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    // Builds the widgets of kind into dialog. The pointers of widgets that kind lacks keep their
    // null initialisers, so code shared by several kinds has to test them before use.
    void setupForm(QDialog* dialog, Kind kind);
    void retranslateForm(QDialog* dialog, Kind kind);
};
class PW_DlgMove : public PW_TransformForm {
public:
    // Lets each dialog call setupUi(this) and retranslateUi(this) as it would on a generated form,
    // with the kind supplied here.
    void setupUi(QDialog* d) { setupForm(d, Move); }
    void retranslateUi(QDialog* d) { retranslateForm(d, Move); }
};
class PW_DlgRotate : public PW_TransformForm {
public:
    void setupUi(QDialog* d) { setupForm(d, Rotate); }
    void retranslateUi(QDialog* d) { retranslateForm(d, Rotate); }
};
class PW_DlgScale : public PW_TransformForm {
public:
    void setupUi(QDialog* d) { setupForm(d, Scale); }
    void retranslateUi(QDialog* d) { retranslateForm(d, Scale); }
};
class PW_DlgMirror : public PW_TransformForm {
public:
    void setupUi(QDialog* d) { setupForm(d, Mirror); }
    void retranslateUi(QDialog* d) { retranslateForm(d, Mirror); }
};
class PW_DlgMoveRotate : public PW_TransformForm {
public:
    void setupUi(QDialog* d) { setupForm(d, MoveRotate); }
    void retranslateUi(QDialog* d) { retranslateForm(d, MoveRotate); }
};
} // namespace Ui

// The largest number of copies any transformation dialog hands on.
constexpr int PW_MaxTransformCopies = 100;

// Has the same name as the Ui form it inherits but lives in the global namespace. The base
// therefore has to stay written as Ui::PW_DlgMove, and inside namespace Ui the plain name means
// the form.
class PW_DlgMove : public QDialog, public Ui::PW_DlgMove {
    Q_OBJECT
public:
    explicit PW_DlgMove(QWidget* parent = nullptr, bool modal = false,
                        Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_DlgMove() override;

public slots:
    virtual void setData(DV_MoveData* d);
    virtual void updateData();

protected slots:
    virtual void languageChange();

private:
    // The record given by setData, null until then. Only a pointer is kept, so the record has to
    // outlive the dialog's use of it.
    DV_MoveData* data = nullptr;
};

class PW_DlgRotate : public QDialog, public Ui::PW_DlgRotate {
    Q_OBJECT
public:
    explicit PW_DlgRotate(QWidget* parent = nullptr, bool modal = false,
                          Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_DlgRotate() override;

public slots:
    virtual void setData(DV_RotateData* d);
    virtual void updateData();

protected slots:
    virtual void languageChange();

private:
    DV_RotateData* data = nullptr;
};

class PW_DlgScale : public QDialog, public Ui::PW_DlgScale {
    Q_OBJECT
public:
    explicit PW_DlgScale(QWidget* parent = nullptr, bool modal = false,
                         Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_DlgScale() override;

public slots:
    virtual void setData(DV_ScaleData* d);
    virtual void updateData();
    // A factor of 0 would collapse the selection: refused, the dialog stays open.
    void accept() override;
    void on_cbIsotropic_toggled(bool checked);
    void on_leFactorX_textChanged(const QString& text);
    void on_leFactorY_textChanged(const QString& text);

protected slots:
    virtual void languageChange();

private:
    DV_ScaleData* data = nullptr;
    QString scaleFactorX;
    QString scaleFactorY;
};

class PW_DlgMirror : public QDialog, public Ui::PW_DlgMirror {
    Q_OBJECT
public:
    explicit PW_DlgMirror(QWidget* parent = nullptr, bool modal = false,
                          Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_DlgMirror() override;

public slots:
    virtual void setData(DV_MirrorData* d);
    virtual void updateData();

protected slots:
    virtual void languageChange();

private:
    DV_MirrorData* data = nullptr;
};

class PW_DlgMoveRotate : public QDialog, public Ui::PW_DlgMoveRotate {
    Q_OBJECT
public:
    explicit PW_DlgMoveRotate(QWidget* parent = nullptr, bool modal = false,
                              Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_DlgMoveRotate() override;

public slots:
    virtual void setData(DV_MoveRotateData* d);
    virtual void updateData();

protected slots:
    virtual void languageChange();

private:
    DV_MoveRotateData* data = nullptr;
};
