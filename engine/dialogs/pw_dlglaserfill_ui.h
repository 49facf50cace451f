/*
 * Builds the hatch fill dialog's form in code: a row of enable check boxes, a tab widget with one
 * page per hatch set, a note line and an Ok/Cancel/Apply box. setupSet fills one HatchSetWidgets
 * per page in place, so page i, checkBox_hatch[i] and set[i] share index i. retranslateUi then
 * sets every text and must follow setupUi. The radio buttons are exclusive only through their
 * shared group box parent, since no button groups are made.
 */
#pragma once
// Form of the hatch fill dialog, built in code: three identical pages, one per hatch set.

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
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
#include <QVBoxLayout>
#include <QWidget>

namespace Ui {

// The inputs of one hatch set.
struct HatchSetWidgets {
    // Created without a parent in setupSet; the tab widget owns it once it is added as a tab.
    QWidget* page = nullptr;
    QCheckBox* enableContour = nullptr;
    QCheckBox* edgeRound = nullptr;
    QCheckBox* contourFirst = nullptr;
    QCheckBox* crossFill = nullptr;
    QGroupBox* gbComputingMode = nullptr;
    QRadioButton* rbEntity = nullptr;
    QRadioButton* rbDocument = nullptr;
    QGroupBox* gbHatchType = nullptr;
    // The item index is the stored fill mode: setData selects it by index, and inputs reads
    // currentIndex back.
    QComboBox* fillMode = nullptr;
    QGroupBox* gbMultigraph = nullptr;
    QRadioButton* rbUnion = nullptr;
    QRadioButton* rbDifference = nullptr;
    QRadioButton* rbComplementary = nullptr;
    QRadioButton* rbMixed = nullptr;
    QLabel* lSpacing = nullptr;
    QDoubleSpinBox* spacing = nullptr;
    QLabel* lMargin = nullptr;
    QDoubleSpinBox* margin = nullptr;
    QCheckBox* averageFill = nullptr;
    QLabel* lAngle = nullptr;
    QDoubleSpinBox* angle = nullptr;
    QCheckBox* rotateEnable = nullptr;
    QDoubleSpinBox* rotateAngle = nullptr;
    QLabel* lPen = nullptr;
    QSpinBox* pen = nullptr;
};

class PW_DlgLaserFill {
public:
    // Sets the size of checkBox_hatch and set and bounds every loop over the pages.
    static constexpr int setCount = 3;

    QVBoxLayout* mainLayout = nullptr;
    // The check boxes sit above the tabs, not on the pages, and are named checkBox_hatch1 to
    // checkBox_hatch3.
    QCheckBox* checkBox_hatch[setCount] = {};
    QTabWidget* tabWidget = nullptr;
    HatchSetWidgets set[setCount];
    QLabel* lOrderNote = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QDialog* dlg) {
        dlg->setObjectName("PW_DlgLaserFill");
        mainLayout = new QVBoxLayout(dlg);
        auto* enables = new QHBoxLayout;
        // Indexes run from 0 to 2, while object names and tab titles count from 1.
        for (int i = 0; i < setCount; ++i) {
            checkBox_hatch[i] = new QCheckBox(dlg);
            checkBox_hatch[i]->setObjectName(QString("checkBox_hatch%1").arg(i + 1));
            enables->addWidget(checkBox_hatch[i]);
        }
        mainLayout->addLayout(enables);
        tabWidget = new QTabWidget(dlg);
        tabWidget->setObjectName("tabWidget");
        for (int i = 0; i < setCount; ++i) {
            // setupSet has to run first because addTab needs the page it creates.
            setupSet(set[i]);
            tabWidget->addTab(set[i].page, QString());
        }
        mainLayout->addWidget(tabWidget);
        lOrderNote = new QLabel(dlg);
        lOrderNote->setStyleSheet("color: rgb(0, 0, 255);");
        mainLayout->addWidget(lOrderNote);
        buttonBox = new QDialogButtonBox(
            QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, dlg);
        buttonBox->setObjectName("buttonBox");
        mainLayout->addWidget(buttonBox);
        // Apply emits neither signal, so Preview keeps the dialog open; PW_DlgLaserFill connects
        // it to slotDataApplied.
        QObject::connect(buttonBox, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
        QObject::connect(buttonBox, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
        retranslateUi(dlg);
    }

    // Every string uses context PW_DlgLaserFill through tr, so calling this again after a language
    // change re-reads the current translator for all three pages.
    void retranslateUi(QDialog* dlg) {
        const auto tr = [](const char* text) { return QCoreApplication::translate("PW_DlgLaserFill", text); };
        dlg->setWindowTitle(tr("hatch"));
        const char* tabs[setCount] = {"hatch1", "hatch2", "hatch3"};
        for (int i = 0; i < setCount; ++i) {
            tabWidget->setTabText(i, tr(tabs[i]));
            HatchSetWidgets& w = set[i];
            w.enableContour->setText(tr("Enable contour"));
            w.edgeRound->setText(tr("Wrap around the edge"));
            w.contourFirst->setText(tr("Contour priority"));
            w.crossFill->setText(tr("Cross fill"));
            w.gbComputingMode->setTitle(tr("Computing mode"));
            w.rbEntity->setText(tr("entity"));
            w.rbDocument->setText(tr("docment"));
            w.gbHatchType->setTitle(tr("hatch type"));
            // The loop also checks the combo's count, so it never writes past the last item.
            const char* modes[4] = {"one-way", "two-way", "bow-shaped", "optimized bow-shaped"};
            for (int m = 0; m < 4 && m < w.fillMode->count(); ++m)
                w.fillMode->setItemText(m, tr(modes[m]));
            w.gbMultigraph->setTitle(tr("Multigraph operation  "));
            w.rbUnion->setText(tr("union set"));
            w.rbDifference->setText(tr("difference set"));
            w.rbComplementary->setText(tr("complementary set"));
            w.rbMixed->setText(tr("mixed set"));
            w.lSpacing->setText(tr("spacing(mm)"));
            w.lMargin->setText(tr("edge distance(mm)"));
            w.averageFill->setText(tr("Evenly distributed fill line"));
            w.lAngle->setText(tr("12BigareaMark"));
            w.rotateEnable->setText(tr("auto rotate"));
            w.lPen->setText(tr("pennum"));
        }
        // &gt; shows as > in the rich text label.
        lOrderNote->setText(tr("<html><head/><body><p>*Hatch order: Hatch 1&gt; 2&gt; 3</p></body></html>"));
        buttonBox->button(QDialogButtonBox::Ok)->setText(tr("Confirm"));
        buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
        // Apply is only relabelled Preview; its role stays the same.
        buttonBox->button(QDialogButtonBox::Apply)->setText(tr("Preview"));
    }

private:
    // Builds one page: four check boxes in two rows, three full-width group boxes, then
    // label/input rows. The radio buttons in each group box are exclusive because they share that
    // parent.
    static void setupSet(HatchSetWidgets& w) {
        w.page = new QWidget;
        auto* g = new QGridLayout(w.page);
        w.enableContour = new QCheckBox(w.page);
        w.edgeRound = new QCheckBox(w.page);
        w.contourFirst = new QCheckBox(w.page);
        w.crossFill = new QCheckBox(w.page);
        w.gbComputingMode = new QGroupBox(w.page);
        auto* cm = new QHBoxLayout(w.gbComputingMode);
        w.rbEntity = new QRadioButton(w.gbComputingMode);
        w.rbDocument = new QRadioButton(w.gbComputingMode);
        cm->addWidget(w.rbEntity);
        cm->addWidget(w.rbDocument);
        w.gbHatchType = new QGroupBox(w.page);
        auto* ht = new QHBoxLayout(w.gbHatchType);
        w.fillMode = new QComboBox(w.gbHatchType);
        w.fillMode->setIconSize(QSize(50, 50));
        const char* icons[4] = {":/extui/hatchsingle.svg", ":/extui/hatchdouble.svg", ":/extui/hatcharch.svg",
                                ":/extui/hatcharchoptimize.svg"};
        // Items get icons only, and retranslateUi supplies their texts later; each item gets a 50
        // by 50 size hint to match the icon size.
        for (const char* icon : icons) {
            w.fillMode->addItem(QIcon(icon), QString());
            w.fillMode->setItemData(w.fillMode->count() - 1, QSize(50, 50), Qt::SizeHintRole);
        }
        ht->addWidget(w.fillMode);
        w.gbMultigraph = new QGroupBox(w.page);
        auto* mg = new QGridLayout(w.gbMultigraph);
        w.rbUnion = new QRadioButton(w.gbMultigraph);
        w.rbDifference = new QRadioButton(w.gbMultigraph);
        w.rbComplementary = new QRadioButton(w.gbMultigraph);
        w.rbMixed = new QRadioButton(w.gbMultigraph);
        mg->addWidget(w.rbUnion, 0, 0);
        mg->addWidget(w.rbDifference, 0, 1);
        mg->addWidget(w.rbComplementary, 1, 0);
        mg->addWidget(w.rbMixed, 1, 1);
        w.lSpacing = new QLabel(w.page);
        w.spacing = new QDoubleSpinBox(w.page);
        w.lMargin = new QLabel(w.page);
        w.margin = new QDoubleSpinBox(w.page);
        w.averageFill = new QCheckBox(w.page);
        w.lAngle = new QLabel(w.page);
        w.angle = new QDoubleSpinBox(w.page);
        w.rotateEnable = new QCheckBox(w.page);
        w.rotateAngle = new QDoubleSpinBox(w.page);
        w.lPen = new QLabel(w.page);
        w.pen = new QSpinBox(w.page);
        // r is the next grid row, and a post-increment on the second widget keeps both widgets on
        // one row. Rows 0 and 1 hold the check boxes, 2 to 4 the group boxes, 5 spacing, 6 margin,
        // 7 even fill, 8 angle, 9 auto rotate and 10 pen.
        int r = 0;
        g->addWidget(w.enableContour, r, 0);
        g->addWidget(w.contourFirst, r++, 1);
        g->addWidget(w.edgeRound, r, 0);
        g->addWidget(w.crossFill, r++, 1);
        g->addWidget(w.gbComputingMode, r++, 0, 1, 2);
        g->addWidget(w.gbHatchType, r++, 0, 1, 2);
        g->addWidget(w.gbMultigraph, r++, 0, 1, 2);
        g->addWidget(w.lSpacing, r, 0);
        g->addWidget(w.spacing, r++, 1);
        g->addWidget(w.lMargin, r, 0);
        g->addWidget(w.margin, r++, 1);
        g->addWidget(w.averageFill, r++, 0, 1, 2);
        g->addWidget(w.lAngle, r, 0);
        g->addWidget(w.angle, r++, 1);
        g->addWidget(w.rotateEnable, r, 0);
        g->addWidget(w.rotateAngle, r++, 1);
        g->addWidget(w.lPen, r, 0);
        g->addWidget(w.pen, r++, 1);
    }
};

} // namespace Ui
