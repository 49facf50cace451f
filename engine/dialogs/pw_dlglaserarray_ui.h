/*
 * Builds the array dialog's form in code: a two-tab widget for rectangular and annular array
 * inputs, two check boxes and an Ok/Cancel/Apply box, all owned by the dialog through Qt
 * parenting. setupUi creates and lays out every widget, groups the radio buttons and then calls
 * retranslateUi. retranslateUi sets all visible text and dereferences the widgets, so it must not
 * run before setupUi. The column and row groups share one builder, setupAxis, which writes the new
 * widgets back through reference parameters into the matching member pointers. Callers read each
 * radio choice as an id from its button group.
 */
#pragma once
// Form of the array dialog, built in code.

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace Ui {

// Holds plain pointers to widgets the dialog owns; every one stays null until setupUi runs, so no
// member may be used before that.
class PW_DlgLaserArray {
public:
    QVBoxLayout* mainLayout = nullptr;
    QTabWidget* tabWidget = nullptr;
    QWidget* tabRectangle = nullptr;
    QWidget* tabAnnular = nullptr;

    // x inputs (group "Column")
    QGroupBox* gbColumn = nullptr;
    QLabel* lColumnCount = nullptr;
    QSpinBox* sbXCount = nullptr;
    // bgXInput pairs these as id 0 (spacing) and id 1 (distance); each sits beside its own spin
    // box in one grid row.
    QRadioButton* rbXSpacing = nullptr;
    QDoubleSpinBox* dsbXSpacing = nullptr;
    QRadioButton* rbXDistance = nullptr;
    QDoubleSpinBox* dsbXDistance = nullptr;
    // bgXOrder pairs these as ids 0 and 1; setupUi sets their icons only after setupAxis has
    // created them.
    QRadioButton* rbXNormal = nullptr;
    QRadioButton* rbXReverse = nullptr;
    // y inputs (group "Row")
    QGroupBox* gbRow = nullptr;
    QLabel* lRowCount = nullptr;
    QSpinBox* sbYCount = nullptr;
    QRadioButton* rbYSpacing = nullptr;
    QDoubleSpinBox* dsbYSpacing = nullptr;
    QRadioButton* rbYDistance = nullptr;
    QDoubleSpinBox* dsbYDistance = nullptr;
    QRadioButton* rbYNormal = nullptr;
    QRadioButton* rbYReverse = nullptr;
    // spacing meaning
    QRadioButton* rbGraph = nullptr;
    QRadioButton* rbOffset = nullptr;
    // order
    QGroupBox* gbSortPath = nullptr;
    // Laid out in a 2 by 2 grid and grouped by bgSortPath with ids 0 to 3 in reading order:
    // horizontal one-way, horizontal two-way, vertical one-way, vertical two-way.
    QRadioButton* rbHOneWay = nullptr;
    QRadioButton* rbHTwoWay = nullptr;
    QRadioButton* rbVOneWay = nullptr;
    QRadioButton* rbVTwoWay = nullptr;

    // annular
    QLabel* lAmount = nullptr;
    QSpinBox* sbAmount = nullptr;
    QLabel* lRadius = nullptr;
    QDoubleSpinBox* dsbRadius = nullptr;
    QLabel* lAngleA = nullptr;
    QDoubleSpinBox* dsbAngleA = nullptr;
    QLabel* lAngleB = nullptr;
    QDoubleSpinBox* dsbAngleB = nullptr;
    // bgAngle pairs rbAngleC and rbAngleD as ids 0 and 1, so exactly one of the c and d angle
    // inputs is chosen, while a and b are plain labelled inputs.
    QRadioButton* rbAngleC = nullptr;
    QDoubleSpinBox* dsbAngleC = nullptr;
    QRadioButton* rbAngleD = nullptr;
    QDoubleSpinBox* dsbAngleD = nullptr;
    QLabel* lNote = nullptr;
    QToolButton* tbPicture = nullptr;

    QCheckBox* cbSerialnumAdd = nullptr;
    QCheckBox* cbGroupEntities = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    // Each group is parented to the dialog. checkedId() gives the id a button was added with, or
    // -1 while none is checked; setupUi checks no button, so -1 holds until the caller or the user
    // picks one.
    QButtonGroup* bgAngle = nullptr;
    QButtonGroup* bgXInput = nullptr;
    QButtonGroup* bgYInput = nullptr;
    QButtonGroup* bgXOrder = nullptr;
    QButtonGroup* bgYOrder = nullptr;
    QButtonGroup* bgSpacingMeaning = nullptr;
    QButtonGroup* bgSortPath = nullptr;

    // Order matters: setupAxis must create the x and y order buttons before their icons are set
    // further down, and the button groups are built last, once every radio button exists.
    void setupUi(QDialog* dlg) {
        dlg->setObjectName("PW_DlgLaserArray");
        mainLayout = new QVBoxLayout(dlg);
        tabWidget = new QTabWidget(dlg);
        tabWidget->setObjectName("tabWidget");
        // The pages start without a parent; addTab reparents them to the tab widget, which then
        // owns them.
        tabRectangle = new QWidget;
        tabAnnular = new QWidget;
        tabWidget->addTab(tabRectangle, QString());
        tabWidget->addTab(tabAnnular, QString());
        mainLayout->addWidget(tabWidget);

        auto* rect = new QVBoxLayout(tabRectangle);
        gbColumn = new QGroupBox(tabRectangle);
        // Fills lColumnCount through rbXReverse via reference parameters; the row call below fills
        // the y widgets the same way.
        setupAxis(gbColumn, lColumnCount, sbXCount, rbXSpacing, dsbXSpacing, rbXDistance, dsbXDistance,
                  rbXNormal, rbXReverse);
        gbRow = new QGroupBox(tabRectangle);
        setupAxis(gbRow, lRowCount, sbYCount, rbYSpacing, dsbYSpacing, rbYDistance, dsbYDistance, rbYNormal,
                  rbYReverse);
        rect->addWidget(gbColumn);
        rect->addWidget(gbRow);
        auto* meaning = new QHBoxLayout;
        rbGraph = new QRadioButton(tabRectangle);
        rbOffset = new QRadioButton(tabRectangle);
        rbGraph->setIcon(QIcon(":/ui/array_graphy.svg"));
        rbOffset->setIcon(QIcon(":/ui/array_offset.svg"));
        meaning->addWidget(rbGraph);
        meaning->addWidget(rbOffset);
        rect->addLayout(meaning);
        gbSortPath = new QGroupBox(tabRectangle);
        auto* sort = new QGridLayout(gbSortPath);
        rbHOneWay = new QRadioButton(gbSortPath);
        rbHTwoWay = new QRadioButton(gbSortPath);
        rbVOneWay = new QRadioButton(gbSortPath);
        rbVTwoWay = new QRadioButton(gbSortPath);
        rbHOneWay->setIcon(QIcon(":/ui/array_h_oneway.svg"));
        rbHTwoWay->setIcon(QIcon(":/ui/array_h_twoway.svg"));
        rbVOneWay->setIcon(QIcon(":/ui/array_v_oneway.svg"));
        rbVTwoWay->setIcon(QIcon(":/ui/array_v_twoway.svg"));
        sort->addWidget(rbHOneWay, 0, 0);
        sort->addWidget(rbHTwoWay, 0, 1);
        sort->addWidget(rbVOneWay, 1, 0);
        sort->addWidget(rbVTwoWay, 1, 1);
        rect->addWidget(gbSortPath);
        rbXNormal->setIcon(QIcon(":/ui/array_col_normal.svg"));
        rbXReverse->setIcon(QIcon(":/ui/array_col_reserve.svg"));
        rbYNormal->setIcon(QIcon(":/ui/array_row_normal.svg"));
        rbYReverse->setIcon(QIcon(":/ui/array_row_reserve.svg"));

        auto* ann = new QGridLayout(tabAnnular);
        lAmount = new QLabel(tabAnnular);
        sbAmount = new QSpinBox(tabAnnular);
        lRadius = new QLabel(tabAnnular);
        dsbRadius = new QDoubleSpinBox(tabAnnular);
        lAngleA = new QLabel(tabAnnular);
        dsbAngleA = new QDoubleSpinBox(tabAnnular);
        lAngleB = new QLabel(tabAnnular);
        dsbAngleB = new QDoubleSpinBox(tabAnnular);
        rbAngleC = new QRadioButton(tabAnnular);
        dsbAngleC = new QDoubleSpinBox(tabAnnular);
        rbAngleD = new QRadioButton(tabAnnular);
        dsbAngleD = new QDoubleSpinBox(tabAnnular);
        lNote = new QLabel(tabAnnular);
        tbPicture = new QToolButton(tabAnnular);
        tbPicture->setIcon(QIcon(":/extui/dlgmodifyrotate2.png"));
        tbPicture->setIconSize(QSize(180, 180));
        tbPicture->setFixedSize(180, 180);
        // r is the next free grid row: the post-increment keeps each input on its label's row and
        // then advances, so the six label/input rows use rows 0 to 5.
        int r = 0;
        ann->addWidget(lAmount, r, 0);
        ann->addWidget(sbAmount, r++, 1);
        ann->addWidget(lRadius, r, 0);
        ann->addWidget(dsbRadius, r++, 1);
        ann->addWidget(lAngleA, r, 0);
        ann->addWidget(dsbAngleA, r++, 1);
        ann->addWidget(lAngleB, r, 0);
        ann->addWidget(dsbAngleB, r++, 1);
        ann->addWidget(rbAngleC, r, 0);
        ann->addWidget(dsbAngleC, r++, 1);
        ann->addWidget(rbAngleD, r, 0);
        ann->addWidget(dsbAngleD, r++, 1);
        // The note takes row 6 across both columns and leaves r at 7, so the picture starts at row
        // 0 in column 2 and spans rows 0 to 6.
        ann->addWidget(lNote, r++, 0, 1, 2);
        ann->addWidget(tbPicture, 0, 2, r, 1);

        cbSerialnumAdd = new QCheckBox(dlg);
        cbGroupEntities = new QCheckBox(dlg);
        mainLayout->addWidget(cbSerialnumAdd);
        mainLayout->addWidget(cbGroupEntities);
        buttonBox = new QDialogButtonBox(
            QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, dlg);
        buttonBox->setObjectName("buttonBox");
        mainLayout->addWidget(buttonBox);

        // setupAxis gives spacing, distance, normal and reverse one parent, and radio buttons with
        // one parent are auto-exclusive, which would make them a single four-way choice. Qt
        // ignores auto-exclusivity for buttons in a group, so each pair here becomes its own
        // independent choice.
        bgAngle = pair(dlg, rbAngleC, rbAngleD);
        bgXInput = pair(dlg, rbXSpacing, rbXDistance);
        bgYInput = pair(dlg, rbYSpacing, rbYDistance);
        bgXOrder = pair(dlg, rbXNormal, rbXReverse);
        bgYOrder = pair(dlg, rbYNormal, rbYReverse);
        bgSpacingMeaning = pair(dlg, rbGraph, rbOffset);
        bgSortPath = new QButtonGroup(dlg);
        bgSortPath->addButton(rbHOneWay, 0);
        bgSortPath->addButton(rbHTwoWay, 1);
        bgSortPath->addButton(rbVOneWay, 2);
        bgSortPath->addButton(rbVTwoWay, 3);

        // Apply emits neither accepted nor rejected, so clicking it leaves the dialog open.
        QObject::connect(buttonBox, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
        QObject::connect(buttonBox, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
        retranslateUi(dlg);
    }

    // All text comes from QCoreApplication::translate with context PW_DlgLaserArray, so calling
    // this again after a language change picks up the current translator.
    void retranslateUi(QDialog* dlg) {
        dlg->setWindowTitle(QCoreApplication::translate("PW_DlgLaserArray", "ArrayConfig"));
        tabWidget->setTabText(0, QCoreApplication::translate("PW_DlgLaserArray", "Rectangle"));
        tabWidget->setTabText(1, QCoreApplication::translate("PW_DlgLaserArray", "Annular"));
        gbRow->setTitle(QCoreApplication::translate("PW_DlgLaserArray", "Row"));
        gbColumn->setTitle(QCoreApplication::translate("PW_DlgLaserArray", "Column"));
        gbSortPath->setTitle(QCoreApplication::translate("PW_DlgLaserArray", "Sort Path"));
        lRowCount->setText(QCoreApplication::translate("PW_DlgLaserArray", "row:"));
        lColumnCount->setText(QCoreApplication::translate("PW_DlgLaserArray", "column:"));
        // The x and y inputs share one source string each, so one translation covers both groups.
        for (QRadioButton* b : {rbXSpacing, rbYSpacing})
            b->setText(QCoreApplication::translate("PW_DlgLaserArray", "spacing:"));
        for (QRadioButton* b : {rbXDistance, rbYDistance})
            b->setText(QCoreApplication::translate("PW_DlgLaserArray", "distance:"));
        rbGraph->setText(QCoreApplication::translate("PW_DlgLaserArray", "graph"));
        rbOffset->setText(QCoreApplication::translate("PW_DlgLaserArray", "offset"));
        rbHOneWay->setText(QCoreApplication::translate("PW_DlgLaserArray", "Horizontal one-way"));
        rbHTwoWay->setText(QCoreApplication::translate("PW_DlgLaserArray", "Horizontal two-way"));
        rbVOneWay->setText(QCoreApplication::translate("PW_DlgLaserArray", "Vertical one-way"));
        rbVTwoWay->setText(QCoreApplication::translate("PW_DlgLaserArray", "Vertical two-way"));
        lAmount->setText(QCoreApplication::translate("PW_DlgLaserArray", "amount:"));
        lRadius->setText(QCoreApplication::translate("PW_DlgLaserArray", "radius:"));
        lAngleA->setText(QCoreApplication::translate("PW_DlgLaserArray", "startangle(a)"));
        lAngleB->setText(QCoreApplication::translate("PW_DlgLaserArray", "rotationangle(b)"));
        rbAngleC->setText(QCoreApplication::translate("PW_DlgLaserArray", "spacingangle(c)"));
        rbAngleD->setText(QCoreApplication::translate("PW_DlgLaserArray", "anglerange(d)"));
        for (QDoubleSpinBox* b : {dsbAngleA, dsbAngleB, dsbAngleC, dsbAngleD})
            b->setSuffix(QCoreApplication::translate("PW_DlgLaserArray", "\u00b0"));
        lNote->setText(QCoreApplication::translate(
            "PW_DlgLaserArray",
            "<html><head/><body><p>When the angle is set to a </p><p>negative value, the objects "
            "</p><p>are inversely distributed</p></body></html>"));
        cbSerialnumAdd->setText(
            QCoreApplication::translate("PW_DlgLaserArray", "Sequence Number Incremental"));
        cbGroupEntities->setText(
            QCoreApplication::translate("PW_DlgLaserArray", "Group objects by row/column"));
        // button() returns the standard button made in setupUi; Ok is relabelled Confirm but keeps
        // its accept role.
        buttonBox->button(QDialogButtonBox::Ok)
            ->setText(QCoreApplication::translate("PW_DlgLaserArray", "Confirm"));
        buttonBox->button(QDialogButtonBox::Cancel)
            ->setText(QCoreApplication::translate("PW_DlgLaserArray", "Cancel"));
        buttonBox->button(QDialogButtonBox::Apply)
            ->setText(QCoreApplication::translate("PW_DlgLaserArray", "Apply"));
    }

private:
    // Lays out one axis as a four-row grid: count, spacing, distance, then normal and reverse side
    // by side.
    static void setupAxis(QGroupBox* box, QLabel*& label, QSpinBox*& count, QRadioButton*& rbSpacing,
                          QDoubleSpinBox*& spacing, QRadioButton*& rbDistance, QDoubleSpinBox*& distance,
                          QRadioButton*& normal, QRadioButton*& reverse) {
        auto* g = new QGridLayout(box);
        label = new QLabel(box);
        count = new QSpinBox(box);
        rbSpacing = new QRadioButton(box);
        spacing = new QDoubleSpinBox(box);
        rbDistance = new QRadioButton(box);
        distance = new QDoubleSpinBox(box);
        normal = new QRadioButton(box);
        reverse = new QRadioButton(box);
        g->addWidget(label, 0, 0);
        g->addWidget(count, 0, 1);
        g->addWidget(rbSpacing, 1, 0);
        g->addWidget(spacing, 1, 1);
        g->addWidget(rbDistance, 2, 0);
        g->addWidget(distance, 2, 1);
        g->addWidget(normal, 3, 0);
        g->addWidget(reverse, 3, 1);
    }
    // Returns an exclusive group owned by the dialog, with a as id 0 and b as id 1.
    static QButtonGroup* pair(QDialog* dlg, QRadioButton* a, QRadioButton* b) {
        auto* g = new QButtonGroup(dlg);
        g->setExclusive(true);
        g->addButton(a, 0);
        g->addButton(b, 1);
        return g;
    }
};

} // namespace Ui
