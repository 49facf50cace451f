/*
 * Builds the widget tree of the drawing preferences dialog in code: a tab widget with five pages
 * above an OK/Cancel button box, stored in public pointer fields that the dialog class reads
 * directly. setupUi builds the pages in tab order, then sets label buddies and the keyboard tab
 * order, applies texts through retranslateUi and wires signals to the dialog's slots by name
 * strings, before finishing with QMetaObject::connectSlotsByName. Each widget gets its object name
 * from make, and connectSlotsByName needs those names to find the on_<name>_<signal> slots.
 * retranslateUi can run again later to replace every visible text, including the combo entries
 * that are created empty.
 */
#pragma once
// Form of the drawing preferences, built in code: pages "&Paper", "&Units", "&Grid",
// "&Dimensions" and "Splines" above OK and Cancel.

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGraphicsView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/widgets/nw_dimzerosbox.h"
#include "ui/widgets/pw_colorbox.h"
#include "ui/widgets/pw_fontbox.h"
#include "ui/widgets/pw_widthbox.h"

namespace Ui {

// Holds the widget pointers. All start as null and are set only by setupUi, and every widget is
// created with a parent inside the dialog, so Qt deletes them with it.
class PW_DlgOptionsDrawing {
public:
    // Top-level layout: the tab widget above the button box.
    QVBoxLayout* vboxLayout = nullptr;
    QTabWidget* tabWidget = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    // ---- "&Paper"
    QWidget* tab1 = nullptr;
    QGroupBox* formatGroupBox = nullptr;
    // initLists adds the entries; index 0 is the format that makes the width and height fields
    // editable.
    QComboBox* cbPaperFormat = nullptr;
    QLabel* lPageWidth = nullptr;
    // Width and height in the main drawing unit, as free text that the dialog evaluates as an
    // expression.
    QLineEdit* lePaperWidth = nullptr;
    QLabel* lPageHeight = nullptr;
    QLineEdit* lePaperHeight = nullptr;
    QGroupBox* orientGroupBox = nullptr;
    // Auto-exclusive pair; only rbLandscape's toggled signal is handled, and it fires in both
    // directions.
    QRadioButton* rbLandscape = nullptr;
    QRadioButton* rbPortrait = nullptr;
    QGroupBox* marginsGroupBox = nullptr;
    // label_7 to label_10 are the Top, Left, Right and Bottom captions, in that order.
    QLabel* label_7 = nullptr;
    QLabel* label_8 = nullptr;
    QLabel* label_9 = nullptr;
    QLabel* label_10 = nullptr;
    // Margin edits in drawing units; each textChanged redraws the preview.
    QLineEdit* leMarginTop = nullptr;
    QLineEdit* leMarginLeft = nullptr;
    QLineEdit* leMarginRight = nullptr;
    QLineEdit* leMarginBottom = nullptr;
    QGroupBox* pagesNumGroupBox = nullptr;
    QLabel* lPagesNumH = nullptr;
    // Page counts, limited to 1..99 in setupPaperPage.
    QSpinBox* sbPagesNumH = nullptr;
    QLabel* lPagesNumV = nullptr;
    QSpinBox* sbPagesNumV = nullptr;
    QGroupBox* paperPreviewGroupBox = nullptr;
    // Paper preview; its scene belongs to the dialog, not to the view.
    QGraphicsView* gvPaperPreview = nullptr;

    // ---- "&Units"
    QWidget* tab2 = nullptr;
    QGroupBox* bgUnit = nullptr;
    QLabel* lUnit = nullptr;
    // Filled by initLists with 21 units in unit order, so the index is the unit number.
    QComboBox* cbUnit = nullptr;
    QGroupBox* bgLength = nullptr;
    QLabel* lLengthFormat = nullptr;
    // Each format box has a precision partner whose entries are rebuilt when the user picks a
    // format.
    QComboBox* cbLengthFormat = nullptr;
    QLabel* lLengthPrecision = nullptr;
    QComboBox* cbLengthPrecision = nullptr;
    QGroupBox* bgLengthPreview = nullptr;
    // Placeholder text until updatePreview writes a formatted sample length.
    QLabel* lLinear = nullptr;
    QGroupBox* bgAngle = nullptr;
    QLabel* lAngleFormat = nullptr;
    QComboBox* cbAngleFormat = nullptr;
    QLabel* lAnglePrecision = nullptr;
    QComboBox* cbAnglePrecision = nullptr;
    QGroupBox* bgAnglePreview = nullptr;
    QLabel* lAngular = nullptr;

    // ---- "&Grid"
    QWidget* tab3 = nullptr;
    QGroupBox* bgGrid = nullptr;
    // Through on_cbGridOn_toggled, it enables the grid-type, crosshair and spacing controls.
    QCheckBox* cbGridOn = nullptr;
    QRadioButton* rbOrthogonalGrid = nullptr;
    // Not auto-exclusive; the dialog's click slots keep it opposite to rbOrthogonalGrid.
    QRadioButton* rbIsometricGrid = nullptr;
    // Parent of the crosshair label and buttons, so those three radios form an exclusive set of
    // their own.
    QWidget* widget = nullptr;
    QLabel* lCrosshair = nullptr;
    QRadioButton* rbCrosshairLeft = nullptr;
    QRadioButton* rbCrosshairTop = nullptr;
    QRadioButton* rbCrosshairRight = nullptr;
    QLabel* lXSpacing = nullptr;
    // Editable spacing boxes; entry 0 is the auto entry, which stands for 0.
    QComboBox* cbXSpacing = nullptr;
    QLabel* lYSpacing = nullptr;
    QComboBox* cbYSpacing = nullptr;

    // ---- "&Dimensions"
    QWidget* tab4 = nullptr;
    // Vertical separator between the two halves of the dimensions page.
    QFrame* line = nullptr;
    QLabel* lDimScale = nullptr;
    // Editable; on OK the dialog stores values at or below a tiny positive threshold as 1.
    QComboBox* cbDimScale = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* lDimFactor = nullptr;
    QComboBox* cbDimFactor = nullptr;
    QLabel* label_5 = nullptr;
    // Font box for the dimension text style; initLists calls its init.
    PW_FontBox* cbDimTxSty = nullptr;
    QLabel* lDimTextHeight = nullptr;
    QComboBox* cbDimTextHeight = nullptr;
    QLabel* lDimTih = nullptr;
    // Two entries, 0 Aligned and 1 Horizontal, whose index is stored as is in $DIMTIH.
    QComboBox* cbDimTih = nullptr;
    QLabel* lDimGap = nullptr;
    QComboBox* cbDimGap = nullptr;
    QLabel* lDimClrT = nullptr;
    PW_ColorBox* cbDimClrT = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* lDimExo = nullptr;
    QComboBox* cbDimExo = nullptr;
    QLabel* lDimExe = nullptr;
    QComboBox* cbDimExe = nullptr;
    QCheckBox* cbDimFxLon = nullptr;
    // Spin box with four decimals in the range 0..99.99, enabled only while cbDimFxLon is checked.
    QDoubleSpinBox* cbDimFxL = nullptr;
    QLabel* lDimClrE = nullptr;
    PW_ColorBox* cbDimClrE = nullptr;
    QLabel* lDimLwE = nullptr;
    PW_WidthBox* cbDimLwE = nullptr;
    QLabel* label = nullptr;
    QLabel* lDimAsz = nullptr;
    QComboBox* cbDimAsz = nullptr;
    QLabel* lDimTsz = nullptr;
    QComboBox* cbDimTsz = nullptr;
    QLabel* lDimClrD = nullptr;
    PW_ColorBox* cbDimClrD = nullptr;
    QLabel* lDimLwD = nullptr;
    PW_WidthBox* cbDimLwD = nullptr;
    QLabel* label_4 = nullptr;
    QLabel* lDimLUnit = nullptr;
    QComboBox* cbDimLUnit = nullptr;
    QLabel* lDimDec = nullptr;
    QComboBox* cbDimDec = nullptr;
    QLabel* lDimZin = nullptr;
    // Box for the Linear zeros setting, read and written as a single integer through getData and
    // setData.
    NW_DimzerosBox* cbDimZin = nullptr;
    QLabel* label_6 = nullptr;
    // Entry 0 is the period and entry 1 the comma; the dialog stores them as 0 and 44.
    QComboBox* cbDimDSep = nullptr;
    QLabel* lDimAUnit = nullptr;
    QComboBox* cbDimAUnit = nullptr;
    QLabel* lDimADec = nullptr;
    QComboBox* cbDimADec = nullptr;
    QLabel* lDimAZin = nullptr;
    NW_DimzerosBox* cbDimAZin = nullptr;
    // Unit labels by field: 1 text height, 2 extension enlarge, 3 extension offset, 4 gap, 5 arrow
    // size, 6 tick size, 7 fixed length.
    QLabel* lDimUnit1 = nullptr;
    QLabel* lDimUnit2 = nullptr;
    QLabel* lDimUnit3 = nullptr;
    QLabel* lDimUnit4 = nullptr;
    QLabel* lDimUnit5 = nullptr;
    QLabel* lDimUnit6 = nullptr;
    QLabel* lDimUnit7 = nullptr;

    // ---- "Splines"
    QWidget* tab5 = nullptr;
    QLabel* lSplineSegs = nullptr;
    // Editable; checkSplineSegments requires a whole number of at least 1.
    QComboBox* cbSplineSegs = nullptr;

    // Must be called once on a freshly constructed dialog, because it creates every widget and
    // connection anew.
    void setupUi(QDialog* dlg) {
        // Keeps any object name the caller has already set.
        if (dlg->objectName().isEmpty())
            dlg->setObjectName(QStringLiteral("PW_DlgOptionsDrawing"));
        dlg->resize(653, 519);
        dlg->setSizeGripEnabled(true);
        vboxLayout = new QVBoxLayout(dlg);
        tabWidget = make<QTabWidget>(dlg, "tabWidget");
        vboxLayout->addWidget(tabWidget);
        buttonBox = make<QDialogButtonBox>(dlg, "buttonBox");
        buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        vboxLayout->addWidget(buttonBox);

        // Pages are added in this order, which fixes the tab indices 0 to 4 that retranslateUi and
        // lastTabIndex rely on.
        setupPaperPage();
        setupUnitsPage();
        setupGridPage();
        setupDimensionsPage();
        setupSplinesPage();

        // Buddies, tab order and texts all involve widgets from several pages, so every page must
        // be built first.
        setBuddies();
        setTabOrder(dlg);
        retranslateUi(dlg);

        // OK goes to validate instead of accept, so a failed check keeps the dialog open.
        QObject::connect(buttonBox, SIGNAL(accepted()), dlg, SLOT(validate()));
        QObject::connect(buttonBox, SIGNAL(rejected()), dlg, SLOT(reject()));
        // activated is emitted only for user choices, not for setCurrentIndex, so setGraphic has
        // to rebuild the precision lists itself after loading.
        QObject::connect(cbLengthFormat, SIGNAL(activated(int)), dlg, SLOT(updateLengthPrecision()));
        QObject::connect(cbDimLUnit, SIGNAL(activated(int)), dlg, SLOT(updateDimLengthPrecision()));
        QObject::connect(cbAngleFormat, SIGNAL(activated(int)), dlg, SLOT(updateAnglePrecision()));
        QObject::connect(cbDimAUnit, SIGNAL(activated(int)), dlg, SLOT(updateDimAnglePrecision()));
        // Any user change in the units-page boxes refreshes the sample preview; cbUnit also
        // updates the unit labels and paper size below.
        for (QComboBox* box : {cbUnit, cbAngleFormat, cbAnglePrecision, cbLengthPrecision})
            QObject::connect(box, SIGNAL(activated(int)), dlg, SLOT(updatePreview()));
        // The length format refreshes the preview through the text overload of activated,
        // alongside the int overload above that rebuilds its precision list.
        QObject::connect(cbLengthFormat, SIGNAL(activated(QString)), dlg, SLOT(updatePreview()));
        QObject::connect(cbPaperFormat, SIGNAL(activated(int)), dlg, SLOT(updatePaperSize()));
        QObject::connect(cbUnit, SIGNAL(activated(int)), dlg, SLOT(updateUnitLabels()));
        // textChanged also fires for setText from code, which is why the dialog blocks the width
        // and height edits while it rewrites them.
        for (QLineEdit* edit : {leMarginRight, leMarginLeft, leMarginBottom, leMarginTop, lePaperWidth, lePaperHeight})
            QObject::connect(edit, SIGNAL(textChanged(QString)), dlg, SLOT(updatePaperPreview()));

        // Opens on the grid page until the dialog's constructor restores lastTabIndex; because
        // this runs before connectSlotsByName, on_tabWidget_currentChanged does not record it.
        tabWidget->setCurrentIndex(2);
        // Selects the "1" entries of the factor and scale boxes until a drawing is loaded.
        cbDimFactor->setCurrentIndex(cbDimFactor->findText(QStringLiteral("1")));
        cbDimScale->setCurrentIndex(cbDimScale->findText(QStringLiteral("1")));
        cbDimTih->setCurrentIndex(0);
        // Must run last: it connects the on_<objectName>_<signal> slots such as
        // on_cbGridOn_toggled, and any signal from the setup above would otherwise reach them, for
        // instance recording page 2 in lastTabIndex.
        QMetaObject::connectSlotsByName(dlg);
    }

    // Uses one translation context, so the texts match the dialog's own tr calls, such as the auto
    // text that spacingValue compares against.
    void retranslateUi(QDialog* dlg) {
        auto tr = [](const char* text) { return QCoreApplication::translate("PW_DlgOptionsDrawing", text); };
        dlg->setWindowTitle(tr("Drawing Preferences"));
        // Tab texts by index, in the order the page builders add the tabs.
        tabWidget->setTabText(0, tr("&Paper"));
        tabWidget->setTabText(1, tr("&Units"));
        tabWidget->setTabText(2, tr("&Grid"));
        tabWidget->setTabText(3, tr("&Dimensions"));
        tabWidget->setTabText(4, tr("Splines"));

        formatGroupBox->setTitle(tr("Format"));
        lPageWidth->setText(tr("&Width:"));
        lPageHeight->setText(tr("&Height:"));
        orientGroupBox->setTitle(tr("Orientation"));
        rbLandscape->setText(tr("&Landscape"));
        rbPortrait->setText(tr("P&ortrait"));
        marginsGroupBox->setTitle(tr("Margins"));
        // Captions of the margin cross; the tooltips below name the edits the same way.
        label_7->setText(tr("Top"));
        label_8->setText(tr("Left"));
        label_9->setText(tr("Right"));
        label_10->setText(tr("Bottom"));
        leMarginTop->setToolTip(tr("Top"));
        leMarginLeft->setToolTip(tr("Left"));
        leMarginRight->setToolTip(tr("Right"));
        leMarginBottom->setToolTip(tr("Bottom"));
        pagesNumGroupBox->setTitle(tr("Number of pages"));
        lPagesNumH->setText(tr("Horizontally:"));
        lPagesNumV->setText(tr("Vertically:"));
        paperPreviewGroupBox->setTitle(tr("Preview"));

        bgUnit->setTitle(tr("Main Unit"));
        lUnit->setText(tr("&Main drawing unit:"));
        bgLength->setTitle(tr("Length"));
        lLengthFormat->setText(tr("&Format:"));
        lLengthPrecision->setText(tr("P&recision:"));
        bgLengthPreview->setTitle(tr("Preview"));
        // Placeholders that updatePreview replaces with formatted samples.
        lLinear->setText(tr("linear"));
        bgAngle->setTitle(tr("Angle"));
        lAngleFormat->setText(tr("F&ormat:"));
        lAnglePrecision->setText(tr("Pre&cision:"));
        bgAnglePreview->setTitle(tr("Preview"));
        lAngular->setText(tr("angular"));

        bgGrid->setTitle(tr("Grid Settings"));
        cbGridOn->setText(tr("Show Grid"));
        rbOrthogonalGrid->setText(tr("Orthogonal Grid"));
        rbOrthogonalGrid->setToolTip(tr("Use orthogonal grid"));
        rbIsometricGrid->setText(tr("Isometric Grid"));
        rbIsometricGrid->setToolTip(tr("Use isometric grid"));
        lCrosshair->setText(tr("Crosshair"));
        rbCrosshairLeft->setText(tr("Left"));
        rbCrosshairLeft->setToolTip(tr("Left crosshair with isometric grid"));
        rbCrosshairTop->setText(tr("Top"));
        rbCrosshairTop->setToolTip(tr("Top crosshair with isometric grid"));
        rbCrosshairRight->setText(tr("Right"));
        rbCrosshairRight->setToolTip(tr("Right crosshair with isometric grid"));
        lXSpacing->setText(tr("X Spacing:"));
        lYSpacing->setText(tr("Y Spacing:"));
        // Replaces the literal auto entry from setupGridPage with the translated text, which
        // spacingText and spacingValue compare against.
        cbXSpacing->setItemText(0, tr("auto"));
        cbYSpacing->setItemText(0, tr("auto"));

        lDimScale->setText(tr("General Scale:"));
        cbDimScale->setToolTip(tr("<html><head/><body><p>Scale to multiply all dimension geometries.</p></body></html>"));
        label_2->setText(tr("Text size & position"));
        lDimFactor->setText(tr("Length Factor:"));
        cbDimFactor->setToolTip(tr("<html><head/><body><p>Scale to multiply all dimension values.</p></body></html>"));
        label_5->setText(tr("Text style:"));
        lDimTextHeight->setText(tr("Text Height:"));
        lDimTih->setText(tr("Text alignment:"));
        cbDimTih->setToolTip(tr("<html><head/><body><p>Text alignment <a name=\"result_box\"/>relative to the dimension "
                                "line.</p></body></html>"));
        // The two empty entries created in setupDimensionsPage get their texts here; their order
        // fixes the stored $DIMTIH values.
        cbDimTih->setItemText(0, tr("Aligned"));
        cbDimTih->setItemText(1, tr("Horizontal"));
        lDimGap->setText(tr("Dimension line gap:"));
        cbDimGap->setToolTip(tr("<html><head/><body><p>Distance gap around text</p></body></html>"));
        lDimClrT->setText(tr("Color:"));
        label_3->setText(tr("Extension lines"));
        lDimExo->setText(tr("Offset:"));
        cbDimExo->setToolTip(tr("<html><head/><body><p>Offset from origin point.</p></body></html>"));
        lDimExe->setText(tr("Enlarge:"));
        cbDimExe->setToolTip(tr("Length to enlarge over dimension line"));
        cbDimFxLon->setText(tr("Fixed length:"));
        cbDimFxL->setToolTip(tr("fixed extension line length"));
        lDimClrE->setText(tr("Color:"));
        cbDimClrE->setToolTip(QString());
        lDimLwE->setText(tr("Width:"));
        label->setText(tr("Dimension lines, arrows & ticks"));
        lDimAsz->setText(tr("Arrow size:"));
        cbDimAsz->setToolTip(tr("<html><head/><body><p>Dimension arrow size. <a name=\"result_box\"/>without effect when "
                                "tick size <a name=\"result_box\"/>is other than 0</p></body></html>"));
        lDimTsz->setText(tr("Tick size:"));
        cbDimTsz->setToolTip(tr("<html><head/><body><p>Dimension Tick size. Set it to 0 will disable the dimension tick. "
                                "Dimension arrow won't be drawn when dimension tick is enabled.</p></body></html>"));
        lDimClrD->setText(tr("Color:"));
        lDimLwD->setText(tr("Width:"));
        label_4->setText(tr("Format units"));
        lDimLUnit->setText(tr("Linear units:"));
        lDimDec->setText(tr("Linear precision:"));
        lDimZin->setText(tr("Linear zeros:"));
        label_6->setText(tr("Decimal separator:"));
        // The entry order defines the separator mapping the dialog uses: entry 1 is the comma.
        cbDimDSep->setItemText(0, tr("'.' (Period)"));
        cbDimDSep->setItemText(1, tr("',' (Comma)"));
        lDimAUnit->setText(tr("Angular units:"));
        lDimADec->setText(tr("Angular precision:"));
        lDimAZin->setText(tr("Angular zeros:"));
        // Resets all seven unit labels, including any unit sign that updateUnitLabels had set.
        for (QLabel* unit : {lDimUnit1, lDimUnit2, lDimUnit3, lDimUnit4, lDimUnit5, lDimUnit6, lDimUnit7})
            unit->setText(tr("units"));

        lSplineSegs->setText(tr("Number of line segments per spline patch:"));
    }

private:
    // Creates a widget owned by parent and gives it an object name, which connectSlotsByName
    // matches against the slot names.
    template <class W> static W* make(QWidget* parent, const char* name) {
        auto* w = new W(parent);
        w->setObjectName(QString::fromLatin1(name));
        return w;
    }
    // Editable combo prefilled with presets. Users may type any text, so the dialog reads
    // currentText and evaluates it itself.
    static QComboBox* editableBox(QWidget* parent, const char* name, const QStringList& entries) {
        auto* box = make<QComboBox>(parent, name);
        box->setEditable(true);
        box->addItems(entries);
        return box;
    }

    // A left column holds format, orientation, margins and page counts, and the preview group
    // takes the remaining width through stretch 1.
    void setupPaperPage() {
        tab1 = make<QWidget>(tabWidget, "tab1");
        auto* page = new QHBoxLayout(tab1);
        auto* left = new QVBoxLayout;
        page->addLayout(left);

        formatGroupBox = make<QGroupBox>(tab1, "formatGroupBox");
        auto* format = new QGridLayout(formatGroupBox);
        cbPaperFormat = make<QComboBox>(formatGroupBox, "cbPaperFormat");
        lPageWidth = make<QLabel>(formatGroupBox, "lPageWidth");
        lePaperWidth = make<QLineEdit>(formatGroupBox, "lePaperWidth");
        lPageHeight = make<QLabel>(formatGroupBox, "lPageHeight");
        lePaperHeight = make<QLineEdit>(formatGroupBox, "lePaperHeight");
        format->addWidget(cbPaperFormat, 0, 0, 1, 2);
        format->addWidget(lPageWidth, 1, 0);
        format->addWidget(lePaperWidth, 1, 1);
        format->addWidget(lPageHeight, 2, 0);
        format->addWidget(lePaperHeight, 2, 1);
        left->addWidget(formatGroupBox);

        orientGroupBox = make<QGroupBox>(tab1, "orientGroupBox");
        auto* orient = new QHBoxLayout(orientGroupBox);
        rbLandscape = make<QRadioButton>(orientGroupBox, "rbLandscape");
        rbPortrait = make<QRadioButton>(orientGroupBox, "rbPortrait");
        orient->addWidget(rbLandscape);
        orient->addWidget(rbPortrait);
        left->addWidget(orientGroupBox);

        marginsGroupBox = make<QGroupBox>(tab1, "marginsGroupBox");
        auto* margins = new QGridLayout(marginsGroupBox);
        label_7 = make<QLabel>(marginsGroupBox, "label_7");
        label_8 = make<QLabel>(marginsGroupBox, "label_8");
        label_9 = make<QLabel>(marginsGroupBox, "label_9");
        label_10 = make<QLabel>(marginsGroupBox, "label_10");
        leMarginTop = make<QLineEdit>(marginsGroupBox, "leMarginTop");
        leMarginLeft = make<QLineEdit>(marginsGroupBox, "leMarginLeft");
        leMarginRight = make<QLineEdit>(marginsGroupBox, "leMarginRight");
        leMarginBottom = make<QLineEdit>(marginsGroupBox, "leMarginBottom");
        // Keeps the margin edits narrow enough to sit in the cross-shaped layout below.
        for (QLineEdit* e : {leMarginTop, leMarginLeft, leMarginRight, leMarginBottom})
            e->setMaximumWidth(70);
        // Cross layout: Top centred over columns 1-2, then a row with the Left caption, left edit,
        // right edit and Right caption, then Bottom centred below.
        margins->addWidget(label_7, 0, 1, 1, 2, Qt::AlignHCenter);
        margins->addWidget(leMarginTop, 1, 1, 1, 2, Qt::AlignHCenter);
        margins->addWidget(label_8, 2, 0);
        margins->addWidget(leMarginLeft, 2, 1);
        margins->addWidget(leMarginRight, 2, 2);
        margins->addWidget(label_9, 2, 3);
        margins->addWidget(leMarginBottom, 3, 1, 1, 2, Qt::AlignHCenter);
        margins->addWidget(label_10, 4, 1, 1, 2, Qt::AlignHCenter);
        left->addWidget(marginsGroupBox);

        pagesNumGroupBox = make<QGroupBox>(tab1, "pagesNumGroupBox");
        auto* pages = new QGridLayout(pagesNumGroupBox);
        lPagesNumH = make<QLabel>(pagesNumGroupBox, "lPagesNumH");
        sbPagesNumH = make<QSpinBox>(pagesNumGroupBox, "sbPagesNumH");
        lPagesNumV = make<QLabel>(pagesNumGroupBox, "lPagesNumV");
        sbPagesNumV = make<QSpinBox>(pagesNumGroupBox, "sbPagesNumV");
        // A page count below 1 cannot be entered.
        for (QSpinBox* s : {sbPagesNumH, sbPagesNumV})
            s->setRange(1, 99);
        pages->addWidget(lPagesNumH, 0, 0);
        pages->addWidget(sbPagesNumH, 0, 1);
        pages->addWidget(lPagesNumV, 1, 0);
        pages->addWidget(sbPagesNumV, 1, 1);
        left->addWidget(pagesNumGroupBox);

        paperPreviewGroupBox = make<QGroupBox>(tab1, "paperPreviewGroupBox");
        auto* preview = new QVBoxLayout(paperPreviewGroupBox);
        gvPaperPreview = make<QGraphicsView>(paperPreviewGroupBox, "gvPaperPreview");
        // No focus and no scroll bars: the preview only displays, and updatePaperPreview scales
        // the scene to fit the view.
        gvPaperPreview->setFocusPolicy(Qt::NoFocus);
        gvPaperPreview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        gvPaperPreview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        preview->addWidget(gvPaperPreview);
        page->addWidget(paperPreviewGroupBox, 1);
        tabWidget->addTab(tab1, QString());
    }

    // Two-column grid: the unit across the top, length settings and their preview on the left,
    // angle settings on the right, and an empty row 3 that absorbs extra height.
    void setupUnitsPage() {
        tab2 = make<QWidget>(tabWidget, "tab2");
        auto* page = new QGridLayout(tab2);

        bgUnit = make<QGroupBox>(tab2, "bgUnit");
        auto* unit = new QHBoxLayout(bgUnit);
        lUnit = make<QLabel>(bgUnit, "lUnit");
        cbUnit = make<QComboBox>(bgUnit, "cbUnit");
        unit->addWidget(lUnit);
        unit->addWidget(cbUnit, 1);
        page->addWidget(bgUnit, 0, 0, 1, 2);

        bgLength = make<QGroupBox>(tab2, "bgLength");
        auto* length = new QGridLayout(bgLength);
        lLengthFormat = make<QLabel>(bgLength, "lLengthFormat");
        cbLengthFormat = make<QComboBox>(bgLength, "cbLengthFormat");
        lLengthPrecision = make<QLabel>(bgLength, "lLengthPrecision");
        cbLengthPrecision = make<QComboBox>(bgLength, "cbLengthPrecision");
        length->addWidget(lLengthFormat, 0, 0);
        length->addWidget(cbLengthFormat, 0, 1);
        length->addWidget(lLengthPrecision, 1, 0);
        length->addWidget(cbLengthPrecision, 1, 1);
        page->addWidget(bgLength, 1, 0);
        bgLengthPreview = make<QGroupBox>(tab2, "bgLengthPreview");
        lLinear = make<QLabel>(bgLengthPreview, "lLinear");
        (new QVBoxLayout(bgLengthPreview))->addWidget(lLinear);
        page->addWidget(bgLengthPreview, 2, 0);

        bgAngle = make<QGroupBox>(tab2, "bgAngle");
        auto* angle = new QGridLayout(bgAngle);
        lAngleFormat = make<QLabel>(bgAngle, "lAngleFormat");
        cbAngleFormat = make<QComboBox>(bgAngle, "cbAngleFormat");
        lAnglePrecision = make<QLabel>(bgAngle, "lAnglePrecision");
        cbAnglePrecision = make<QComboBox>(bgAngle, "cbAnglePrecision");
        angle->addWidget(lAngleFormat, 0, 0);
        angle->addWidget(cbAngleFormat, 0, 1);
        angle->addWidget(lAnglePrecision, 1, 0);
        angle->addWidget(cbAnglePrecision, 1, 1);
        page->addWidget(bgAngle, 1, 1);
        bgAnglePreview = make<QGroupBox>(tab2, "bgAnglePreview");
        lAngular = make<QLabel>(bgAnglePreview, "lAngular");
        (new QVBoxLayout(bgAnglePreview))->addWidget(lAngular);
        page->addWidget(bgAnglePreview, 2, 1);
        page->setRowStretch(3, 1);
        tabWidget->addTab(tab2, QString());
    }

    // Grid-type radios and the crosshair container sit in one group, with the spacing boxes below
    // it.
    void setupGridPage() {
        tab3 = make<QWidget>(tabWidget, "tab3");
        auto* page = new QGridLayout(tab3);
        bgGrid = make<QGroupBox>(tab3, "bgGrid");
        auto* grid = new QVBoxLayout(bgGrid);
        cbGridOn = make<QCheckBox>(bgGrid, "cbGridOn");
        rbOrthogonalGrid = make<QRadioButton>(bgGrid, "rbOrthogonalGrid");
        rbIsometricGrid = make<QRadioButton>(bgGrid, "rbIsometricGrid");
        // Turning off auto-exclusivity lets a click on the checked button uncheck it; the dialog's
        // click slots restore a consistent pair.
        rbIsometricGrid->setAutoExclusive(false);
        grid->addWidget(cbGridOn);
        grid->addWidget(rbOrthogonalGrid);
        grid->addWidget(rbIsometricGrid);
        // Separate parent for the crosshair radios, so their exclusivity does not involve the
        // grid-type radios.
        widget = make<QWidget>(bgGrid, "widget");
        auto* cross = new QHBoxLayout(widget);
        lCrosshair = make<QLabel>(widget, "lCrosshair");
        rbCrosshairLeft = make<QRadioButton>(widget, "rbCrosshairLeft");
        rbCrosshairTop = make<QRadioButton>(widget, "rbCrosshairTop");
        rbCrosshairRight = make<QRadioButton>(widget, "rbCrosshairRight");
        cross->addWidget(lCrosshair);
        cross->addWidget(rbCrosshairLeft);
        cross->addWidget(rbCrosshairTop);
        cross->addWidget(rbCrosshairRight);
        grid->addWidget(widget);
        page->addWidget(bgGrid, 0, 0, 1, 2);

        // Preset spacings; retranslateUi replaces the first entry with the translated text, which
        // stands for 0.
        const QStringList spacings = {QStringLiteral("auto"), QStringLiteral("0.01"), QStringLiteral("0.1"),
                                      QStringLiteral("1"), QStringLiteral("10")};
        lXSpacing = make<QLabel>(tab3, "lXSpacing");
        cbXSpacing = editableBox(tab3, "cbXSpacing", spacings);
        lYSpacing = make<QLabel>(tab3, "lYSpacing");
        cbYSpacing = editableBox(tab3, "cbYSpacing", spacings);
        page->addWidget(lXSpacing, 1, 0);
        page->addWidget(cbXSpacing, 1, 1);
        page->addWidget(lYSpacing, 2, 0);
        page->addWidget(cbYSpacing, 2, 1);
        page->setRowStretch(3, 1);
        tabWidget->addTab(tab3, QString());
    }

    // The two halves share one grid: rows count down from the top, a separator sits in column 3,
    // and each half adds a unit label in its third column where the field has a length.
    void setupDimensionsPage() {
        tab4 = make<QWidget>(tabWidget, "tab4");
        auto* page = new QGridLayout(tab4);
        // Preset values for the size boxes; users can type others.
        const QStringList small = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5")};
        // Helper for the unit-sign labels of this page.
        auto unitLabel = [this](const char* name) {
            QLabel* l = make<QLabel>(tab4, name);
            return l;
        };

        // Left half: columns 0-2.
        int r = 0;
        // r counts rows: each caption/box pair takes one row, and section headings span three
        // columns.
        lDimScale = make<QLabel>(tab4, "lDimScale");
        cbDimScale = editableBox(tab4, "cbDimScale",
                                 {"0.1", "0.2", "0.5", "1", "2", "5", "10"});
        page->addWidget(lDimScale, r, 0);
        page->addWidget(cbDimScale, r++, 1);
        label_2 = make<QLabel>(tab4, "label_2");
        page->addWidget(label_2, r++, 0, 1, 3);
        lDimFactor = make<QLabel>(tab4, "lDimFactor");
        cbDimFactor = editableBox(tab4, "cbDimFactor",
                                  {"0.1", "0.2", "0.5", "1", "2", "5", "10", "20", "50", "100", "200", "500", "1000"});
        page->addWidget(lDimFactor, r, 0);
        page->addWidget(cbDimFactor, r++, 1);
        label_5 = make<QLabel>(tab4, "label_5");
        cbDimTxSty = make<PW_FontBox>(tab4, "cbDimTxSty");
        page->addWidget(label_5, r, 0);
        page->addWidget(cbDimTxSty, r++, 1);
        lDimTextHeight = make<QLabel>(tab4, "lDimTextHeight");
        cbDimTextHeight = editableBox(tab4, "cbDimTextHeight", small);
        lDimUnit1 = unitLabel("lDimUnit1");
        page->addWidget(lDimTextHeight, r, 0);
        page->addWidget(cbDimTextHeight, r, 1);
        page->addWidget(lDimUnit1, r++, 2);
        lDimTih = make<QLabel>(tab4, "lDimTih");
        cbDimTih = make<QComboBox>(tab4, "cbDimTih");
        cbDimTih->addItems({QString(), QString()});
        page->addWidget(lDimTih, r, 0);
        page->addWidget(cbDimTih, r++, 1);
        lDimGap = make<QLabel>(tab4, "lDimGap");
        cbDimGap = editableBox(tab4, "cbDimGap", small);
        lDimUnit4 = unitLabel("lDimUnit4");
        page->addWidget(lDimGap, r, 0);
        page->addWidget(cbDimGap, r, 1);
        page->addWidget(lDimUnit4, r++, 2);
        lDimClrT = make<QLabel>(tab4, "lDimClrT");
        cbDimClrT = make<PW_ColorBox>(tab4, "cbDimClrT");
        page->addWidget(lDimClrT, r, 0);
        page->addWidget(cbDimClrT, r++, 1);
        label_3 = make<QLabel>(tab4, "label_3");
        page->addWidget(label_3, r++, 0, 1, 3);
        lDimExo = make<QLabel>(tab4, "lDimExo");
        cbDimExo = editableBox(tab4, "cbDimExo", small);
        lDimUnit3 = unitLabel("lDimUnit3");
        page->addWidget(lDimExo, r, 0);
        page->addWidget(cbDimExo, r, 1);
        page->addWidget(lDimUnit3, r++, 2);
        lDimExe = make<QLabel>(tab4, "lDimExe");
        cbDimExe = editableBox(tab4, "cbDimExe", small);
        lDimUnit2 = unitLabel("lDimUnit2");
        page->addWidget(lDimExe, r, 0);
        page->addWidget(cbDimExe, r, 1);
        page->addWidget(lDimUnit2, r++, 2);
        cbDimFxLon = make<QCheckBox>(tab4, "cbDimFxLon");
        cbDimFxL = make<QDoubleSpinBox>(tab4, "cbDimFxL");
        cbDimFxL->setDecimals(4);
        cbDimFxL->setRange(0, 99.99);
        lDimUnit7 = unitLabel("lDimUnit7");
        page->addWidget(cbDimFxLon, r, 0);
        page->addWidget(cbDimFxL, r, 1);
        page->addWidget(lDimUnit7, r++, 2);
        lDimClrE = make<QLabel>(tab4, "lDimClrE");
        cbDimClrE = make<PW_ColorBox>(tab4, "cbDimClrE");
        page->addWidget(lDimClrE, r, 0);
        page->addWidget(cbDimClrE, r++, 1);
        lDimLwE = make<QLabel>(tab4, "lDimLwE");
        cbDimLwE = make<PW_WidthBox>(tab4, "cbDimLwE");
        page->addWidget(lDimLwE, r, 0);
        page->addWidget(cbDimLwE, r++, 1);
        // 14 rows as built, used for the separator's span and the final stretch row.
        const int leftRows = r;

        line = make<QFrame>(tab4, "line");
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        // Separator in column 3, spanning every row of the left half.
        page->addWidget(line, 0, 3, leftRows, 1);

        // Right half: columns 4-6, one row lower.
        r = 1;
        // Its heading sits in row 1, level with label_2 on the left.
        label = make<QLabel>(tab4, "label");
        page->addWidget(label, r++, 4, 1, 3);
        lDimAsz = make<QLabel>(tab4, "lDimAsz");
        cbDimAsz = editableBox(tab4, "cbDimAsz", small);
        lDimUnit5 = unitLabel("lDimUnit5");
        page->addWidget(lDimAsz, r, 4);
        page->addWidget(cbDimAsz, r, 5);
        page->addWidget(lDimUnit5, r++, 6);
        lDimTsz = make<QLabel>(tab4, "lDimTsz");
        cbDimTsz = editableBox(tab4, "cbDimTsz", {"0", "1", "2", "5"});
        lDimUnit6 = unitLabel("lDimUnit6");
        page->addWidget(lDimTsz, r, 4);
        page->addWidget(cbDimTsz, r, 5);
        page->addWidget(lDimUnit6, r++, 6);
        lDimClrD = make<QLabel>(tab4, "lDimClrD");
        cbDimClrD = make<PW_ColorBox>(tab4, "cbDimClrD");
        page->addWidget(lDimClrD, r, 4);
        page->addWidget(cbDimClrD, r++, 5);
        lDimLwD = make<QLabel>(tab4, "lDimLwD");
        cbDimLwD = make<PW_WidthBox>(tab4, "cbDimLwD");
        page->addWidget(lDimLwD, r, 4);
        page->addWidget(cbDimLwD, r++, 5);
        label_4 = make<QLabel>(tab4, "label_4");
        page->addWidget(label_4, r++, 4, 1, 3);
        lDimLUnit = make<QLabel>(tab4, "lDimLUnit");
        cbDimLUnit = make<QComboBox>(tab4, "cbDimLUnit");
        page->addWidget(lDimLUnit, r, 4);
        page->addWidget(cbDimLUnit, r++, 5);
        lDimDec = make<QLabel>(tab4, "lDimDec");
        cbDimDec = make<QComboBox>(tab4, "cbDimDec");
        page->addWidget(lDimDec, r, 4);
        page->addWidget(cbDimDec, r++, 5);
        lDimZin = make<QLabel>(tab4, "lDimZin");
        cbDimZin = make<NW_DimzerosBox>(tab4, "cbDimZin");
        page->addWidget(lDimZin, r, 4);
        page->addWidget(cbDimZin, r++, 5);
        label_6 = make<QLabel>(tab4, "label_6");
        cbDimDSep = make<QComboBox>(tab4, "cbDimDSep");
        cbDimDSep->addItems({QString(), QString()});
        page->addWidget(label_6, r, 4);
        page->addWidget(cbDimDSep, r++, 5);
        lDimAUnit = make<QLabel>(tab4, "lDimAUnit");
        cbDimAUnit = make<QComboBox>(tab4, "cbDimAUnit");
        page->addWidget(lDimAUnit, r, 4);
        page->addWidget(cbDimAUnit, r++, 5);
        lDimADec = make<QLabel>(tab4, "lDimADec");
        cbDimADec = make<QComboBox>(tab4, "cbDimADec");
        page->addWidget(lDimADec, r, 4);
        page->addWidget(cbDimADec, r++, 5);
        lDimAZin = make<QLabel>(tab4, "lDimAZin");
        cbDimAZin = make<NW_DimzerosBox>(tab4, "cbDimAZin");
        page->addWidget(lDimAZin, r, 4);
        page->addWidget(cbDimAZin, r++, 5);
        // Both halves end at row 14 as built; qMax keeps the stretch row below whichever half is
        // longer.
        page->setRowStretch(qMax(r, leftRows), 1);
        tabWidget->addTab(tab4, QString());
    }

    // One editable box with power-of-two presets; the value is checked when OK is pressed.
    void setupSplinesPage() {
        tab5 = make<QWidget>(tabWidget, "tab5");
        auto* page = new QGridLayout(tab5);
        lSplineSegs = make<QLabel>(tab5, "lSplineSegs");
        cbSplineSegs = editableBox(tab5, "cbSplineSegs", {"2", "4", "8", "16", "32", "64"});
        page->addWidget(lSplineSegs, 0, 0);
        page->addWidget(cbSplineSegs, 0, 1);
        page->setRowStretch(1, 1);
        tabWidget->addTab(tab5, QString());
    }

    // Only these labels get buddies, so their & mnemonics move focus to the paired field.
    void setBuddies() {
        lPageWidth->setBuddy(lePaperWidth);
        lPageHeight->setBuddy(lePaperHeight);
        lUnit->setBuddy(cbUnit);
        lLengthFormat->setBuddy(cbLengthFormat);
        lLengthPrecision->setBuddy(cbLengthPrecision);
        lAngleFormat->setBuddy(cbAngleFormat);
        lAnglePrecision->setBuddy(cbAnglePrecision);
    }

    // Chains each widget to the next, page by page from paper to splines: 50 widgets give 49
    // setTabOrder calls.
    void setTabOrder(QDialog* dlg) {
        const QList<QWidget*> order = {
            tabWidget,       cbPaperFormat,    lePaperWidth,    lePaperHeight,     rbLandscape,      rbPortrait,
            leMarginTop,     leMarginLeft,     leMarginRight,   leMarginBottom,    sbPagesNumH,      sbPagesNumV,
            gvPaperPreview,  cbUnit,           cbLengthFormat,  cbLengthPrecision, cbAngleFormat,    cbAnglePrecision,
            cbGridOn,        rbOrthogonalGrid, rbIsometricGrid, rbCrosshairLeft,   rbCrosshairTop,   rbCrosshairRight,
            cbXSpacing,      cbYSpacing,       cbDimScale,      cbDimFactor,       cbDimTextHeight,  cbDimTih,
            cbDimGap,        cbDimClrT,        cbDimExo,        cbDimExe,          cbDimFxLon,       cbDimFxL,
            cbDimClrE,       cbDimLwE,         cbDimAsz,        cbDimTsz,          cbDimClrD,        cbDimLwD,
            cbDimLUnit,      cbDimDec,         cbDimZin,        cbDimDSep,         cbDimAUnit,       cbDimADec,
            cbDimAZin,       cbSplineSegs};
        for (int i = 1; i < order.size(); ++i)
            dlg->setTabOrder(order[i - 1], order[i]);
    }
};

} // namespace Ui
