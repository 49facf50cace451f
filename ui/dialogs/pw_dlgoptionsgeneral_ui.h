/*
 * Builds the preferences form in code. setupUi gives the dialog a vertical layout with a tab
 * widget above a button box holding OK and Cancel. It then runs three page builders and adds their
 * pages as tabs, and calls retranslateUi last to set every visible text. All widgets come from
 * make, which parents them and sets their object names. These names follow the on_<name>_clicked
 * pattern of the dialog's slots, so renaming a widget breaks that pairing. Every pointer field
 * stays null until setupUi has run, and retranslateUi dereferences them without checks.
 */
#pragma once
// Form of the application preferences, built in code: pages "&Appearance", "&Paths" and
// "&Defaults" above OK and Cancel.

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace Ui {

class PW_DlgOptionsGeneral {
public:
    // Top-level layout of the dialog. This class never deletes it or any other widget here; the Qt
    // parent it is created with owns each one.
    QVBoxLayout* vboxLayout = nullptr;
    // Pages sit at index 0, 1 and 2 in the order setupUi adds them.
    QTabWidget* tabWidget = nullptr;
    // The standard Ok and Cancel buttons live here; retranslateUi renames them through button().
    QDialogButtonBox* buttonBox = nullptr;

    // ---- page "&Appearance"
    QWidget* tab_1 = nullptr;
    // Two-column grid for the first page: view options and language stacked on the left, colours
    // on the right.
    QGridLayout* appearance_layout = nullptr;
    QGroupBox* bgGraphicView = nullptr;
    QGridLayout* graphic_view_layout = nullptr;
    // Each indicator checkbox shares a grid row with its combobox, in columns 0 and 1.
    QCheckBox* indicator_lines_checkbox = nullptr;
    // Not editable, so its only entries are the four fixed names.
    QComboBox* indicator_lines_combobox = nullptr;
    QCheckBox* indicator_shape_checkbox = nullptr;
    QComboBox* indicator_shape_combobox = nullptr;
    QCheckBox* cursor_hiding_checkbox = nullptr;
    QCheckBox* cb_antialiasing = nullptr;
    QCheckBox* scrollbars_check_box = nullptr;
    QCheckBox* cbScaleGrid = nullptr;
    QLabel* lMinGridSpacing = nullptr;
    // Editable, so besides the presets "0" to "20" the user can type any text.
    QComboBox* cbMinGridSpacing = nullptr;
    QLabel* lMaxPreview = nullptr;
    // Editable, with presets from "0" to "800".
    QComboBox* cbMaxPreview = nullptr;
    QGroupBox* bgLanguage = nullptr;
    QGridLayout* language_layout = nullptr;
    QLabel* lLanguage = nullptr;
    // Created empty; this form adds no entries to either language combobox.
    QComboBox* cbLanguage = nullptr;
    QLabel* lLanguageCmd = nullptr;
    QComboBox* cbLanguageCmd = nullptr;
    QGroupBox* bgGraphicColors = nullptr;
    QGridLayout* graphicColGridLayout = nullptr;
    QLabel* lSnapColor = nullptr;
    // Editable, with "#FFC200" and "#1E90FF" as presets.
    QComboBox* cb_snap_color = nullptr;
    QPushButton* pb_snap_color = nullptr;
    QLabel* lBackgroundColor = nullptr;
    // Each colour row is a label, an editable combobox and a button, all built by colorRow.
    QComboBox* cbBackgroundColor = nullptr;
    QPushButton* pb_background = nullptr;
    QLabel* lGridColor = nullptr;
    QComboBox* cbGridColor = nullptr;
    QPushButton* pb_grid = nullptr;
    QLabel* lMetaGridColor = nullptr;
    QComboBox* cbMetaGridColor = nullptr;
    QPushButton* pb_meta = nullptr;
    QLabel* lSelectedColor = nullptr;
    QComboBox* cbSelectedColor = nullptr;
    QPushButton* pb_selected = nullptr;
    QLabel* lHighlightedColor = nullptr;
    QComboBox* cbHighlightedColor = nullptr;
    QPushButton* pb_highlighted = nullptr;
    QLabel* lStartHandleColor = nullptr;
    QComboBox* cbStartHandleColor = nullptr;
    QPushButton* pb_start = nullptr;
    QLabel* lHandleColor = nullptr;
    QComboBox* cbHandleColor = nullptr;
    QPushButton* pb_handle = nullptr;
    QLabel* lEndHandleColor = nullptr;
    QComboBox* cbEndHandleColor = nullptr;
    QPushButton* pb_end = nullptr;

    // ---- page "&Paths"
    QWidget* tab_2 = nullptr;
    // Grid of label, field and optional browse button, one path per row.
    QGridLayout* gridLayout = nullptr;
    QLabel* lTranslations = nullptr;
    // The translations, hatch and library rows have no browse button; only fonts, template and
    // variable file get one.
    QLineEdit* lePathTranslations = nullptr;
    QLabel* lHatch = nullptr;
    QLineEdit* lePathHatch = nullptr;
    QLabel* lFonts = nullptr;
    QLineEdit* lePathFonts = nullptr;
    QToolButton* fonts_button = nullptr;
    QLabel* lLibrary = nullptr;
    QLineEdit* lePathLibrary = nullptr;
    QLabel* lTemplate = nullptr;
    QLineEdit* leTemplate = nullptr;
    QToolButton* btTemplate = nullptr;
    QLabel* lVariableFile = nullptr;
    QLineEdit* variablefile_field = nullptr;
    QToolButton* variablefile_button = nullptr;

    // ---- page "&Defaults"
    QWidget* tab_3 = nullptr;
    QGridLayout* gridLayout1 = nullptr;
    QGroupBox* buttonGroup5 = nullptr;
    QLabel* lUnit = nullptr;
    // Created empty; this form adds no units.
    QComboBox* cbUnit = nullptr;
    QGroupBox* groupBox_3 = nullptr;
    QPushButton* pb_clear_geometry = nullptr;
    QPushButton* pb_clear_all = nullptr;
    QGroupBox* groupBox = nullptr;
    QCheckBox* cbAutoBackup = nullptr;
    QLabel* lAutoSaveTime = nullptr;
    // A QSpinBox despite the prefix; limited to 1–60 in setupDefaults, in minutes per its tooltip.
    QSpinBox* cbAutoSaveTime = nullptr;
    QCheckBox* cbUseQtFileOpenDialog = nullptr;
    QCheckBox* cbWheelScrollInvertH = nullptr;
    QCheckBox* cbWheelScrollInvertV = nullptr;
    QCheckBox* cbInvertZoomDirection = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QCheckBox* cbSplash = nullptr;
    QCheckBox* tab_mode_check_box = nullptr;
    QCheckBox* maximize_checkbox = nullptr;
    QCheckBox* left_sidebar_checkbox = nullptr;
    QCheckBox* cad_toolbars_checkbox = nullptr;
    QGroupBox* groupBox_4 = nullptr;
    QCheckBox* cbEvaluateOnSpace = nullptr;
    QCheckBox* cbToggleFreeSnapOnSpace = nullptr;
    QGroupBox* groupBox_5 = nullptr;
    QCheckBox* cbToActiveLayer = nullptr;
    QCheckBox* cbAutoZoomDrawing = nullptr;

    // Must run once, before retranslateUi, because it allocates every widget that retranslateUi
    // touches.
    void setupUi(QDialog* dialog) {
        // Only sets a name when the caller has not, so a name given before setupUi is kept.
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("PW_DlgOptionsGeneral"));
        // Starting size only; the size grip lets the user resize it.
        dialog->resize(783, 603);
        dialog->setSizeGripEnabled(true);
        vboxLayout = new QVBoxLayout(dialog);
        tabWidget = make<QTabWidget>(dialog, "tabWidget");
        vboxLayout->addWidget(tabWidget);
        buttonBox = make<QDialogButtonBox>(dialog, "buttonBox");
        buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        vboxLayout->addWidget(buttonBox);

        // The builders must run before addTab, because tab_1 to tab_3 stay null until they do.
        // Each builder also relies on tabWidget already existing as its parent.
        setupAppearance();
        setupPaths();
        setupDefaults();
        // Tabs are added with empty titles; retranslateUi fills them in.
        tabWidget->addTab(tab_1, QString());
        tabWidget->addTab(tab_2, QString());
        tabWidget->addTab(tab_3, QString());

        // Last step, so all texts, titles and tooltips are set on a fully built tree.
        retranslateUi(dialog);
    }

    // Can run again after setupUi to reapply texts, for example after a language change. It only
    // sets strings and builds no widgets. All lookups use the translation context
    // "PW_DlgOptionsGeneral".
    void retranslateUi(QDialog* dialog) {
        auto tr = [](const char* text) { return QCoreApplication::translate("PW_DlgOptionsGeneral", text); };
        dialog->setWindowTitle(tr("Application Preferences"));
        // button() returns null for a role the box lacks, so each rename is guarded.
        if (QPushButton* ok = buttonBox->button(QDialogButtonBox::Ok))
            ok->setText(tr("Confirm"));
        if (QPushButton* cancel = buttonBox->button(QDialogButtonBox::Cancel))
            cancel->setText(tr("Cancel"));

        bgGraphicView->setTitle(tr("Graphic View"));
        indicator_lines_checkbox->setText(tr("Snap indicator lines"));
        // The shortcut goes through tr as well, so a translation can move it to another key.
        indicator_lines_checkbox->setShortcut(QKeySequence(tr("Alt+S")));
        indicator_shape_checkbox->setText(tr("Snap indicator shape"));
        cursor_hiding_checkbox->setText(tr("Hide cursor when snapping"));
        cb_antialiasing->setText(tr("Anti-aliasing"));
        scrollbars_check_box->setText(tr("Scrollbars"));
        // The "&" before "u" already gives an Alt+U mnemonic; the explicit shortcut repeats it.
        cbScaleGrid->setText(tr("A&utomatically scale grid"));
        cbScaleGrid->setShortcut(QKeySequence(tr("Alt+U")));
        lMinGridSpacing->setText(tr("Minimal Grid Spacing (p&x):"));
        lMaxPreview->setText(tr("N&umber of preview entities:"));
        bgLanguage->setTitle(tr("Language"));
        lLanguage->setText(tr("&GUI Language:"));
        lLanguageCmd->setText(tr("&Command Language:"));
        bgGraphicColors->setTitle(tr("Graphic Colors"));
        lSnapColor->setText(tr("Snap indicator:"));
        // findText returns -1 when no entry matches the exact string. Once a translation has
        // changed the entry's text, a later call finds nothing and leaves it unchanged.
        const int alternative = cb_snap_color->findText(QStringLiteral("#1E90FF"));
        if (alternative >= 0)
            cb_snap_color->setItemText(alternative, tr("#1E90FF"));
        lBackgroundColor->setText(tr("Backgr&ound:"));
        lGridColor->setText(tr("G&rid Color:"));
        lMetaGridColor->setText(tr("&Meta Grid Color:"));
        lSelectedColor->setText(tr("S&elected Color:"));
        lHighlightedColor->setText(tr("&Highlighted Color:"));
        lStartHandleColor->setText(tr("St&art Handle Color:"));
        lHandleColor->setText(tr("&Handle Color:"));
        lEndHandleColor->setText(tr("&End Handle Color:"));

        lTranslations->setText(tr("Translations:"));
        lHatch->setText(tr("Hatch Patterns:"));
        lFonts->setText(tr("Fonts:"));
        lLibrary->setText(tr("Part Libraries:"));
        lTemplate->setText(tr("Template:"));
        lVariableFile->setText(tr("Variable File:"));

        buttonGroup5->setTitle(tr("Defaults for new drawings"));
        lUnit->setText(tr("&Unit:"));
        cbUnit->setToolTip(tr("Drawing unit."));
        groupBox_3->setTitle(tr("Clear Settings"));
        pb_clear_geometry->setText(tr("Layout"));
        pb_clear_geometry->setToolTip(tr("restores program geometry/layout to original state"));
        pb_clear_all->setText(tr("All"));
        pb_clear_all->setToolTip(tr("restores the program to its original state"));
        groupBox->setTitle(tr("Program Defaults"));
        cbAutoBackup->setText(tr("Auto backup"));
        cbAutoBackup->setToolTip(
            tr("When set, VX-CAD will automatically generate a backup of your current drawing."));
        lAutoSaveTime->setText(tr("Auto save time:"));
        cbAutoSaveTime->setToolTip(tr("Time between automatic saving of the document in minutes."));
        cbUseQtFileOpenDialog->setText(tr("Don't use native OS file open dialog"));
        cbWheelScrollInvertH->setText(tr("Invert horizontal scrolling direction"));
        cbWheelScrollInvertH->setToolTip(
            tr("Inverts scrolling direction when using mouse wheel with Shift key."));
        cbWheelScrollInvertV->setText(tr("Invert vertical scrolling direction"));
        cbWheelScrollInvertV->setToolTip(
            tr("Inverts scrolling direction when using mouse wheel with Ctrl key."));
        cbInvertZoomDirection->setText(tr("Invert zoom direction"));
        cbInvertZoomDirection->setToolTip(tr("Inverts zoom direction when using mouse wheel."));
        groupBox_2->setTitle(tr("Startup"));
        cbSplash->setText(tr("Display loading screen"));
        tab_mode_check_box->setText(tr("Start in tab mode"));
        maximize_checkbox->setText(tr("Start with main window maximized"));
        left_sidebar_checkbox->setText(tr("Enable CAD dockwidgets"));
        cad_toolbars_checkbox->setText(tr("Enable CAD toolbars"));
        groupBox_4->setTitle(tr("Keyboard Settings"));
        cbEvaluateOnSpace->setText(tr("Evaluate commands when SPACE BAR is pressed"));
        cbToggleFreeSnapOnSpace->setText(tr("Toggle free snap mode when SPACE BAR is pressed"));
        cbToggleFreeSnapOnSpace->setToolTip(
            tr("Toggle free snap mode when the SPACE BAR is pressed and the command window is empty"));
        groupBox_5->setTitle(tr("CAD Preferences"));
        cbToActiveLayer->setText(tr("Modify layer of selected entities, at  layer activation"));
        cbToActiveLayer->setToolTip(
            tr("<html><head/><body><p>When enabled, activating a layer would modify all selected entities to "
               "that new layer. To change layer of multiple entities: first select needed entities; activate "
               "a layer in the layer widget. This makes all selected entities modified to belong to the new "
               "layer.</p></body></html>"));
        cbAutoZoomDrawing->setText(tr("Automatically zoom drawing when opening"));

        // indexOf finds each page wherever it sits, so the titles do not depend on the order the
        // tabs were added.
        tabWidget->setTabText(tabWidget->indexOf(tab_1), tr("&Appearance"));
        tabWidget->setTabText(tabWidget->indexOf(tab_2), tr("&Paths"));
        tabWidget->setTabText(tabWidget->indexOf(tab_3), tr("&Defaults"));
    }

private:
    // Allocates a widget owned by parent and gives it an object name. Names are read as Latin-1,
    // so they must be plain ASCII.
    template <class W> static W* make(QWidget* parent, const char* name) {
        auto* w = new W(parent);
        w->setObjectName(QString::fromLatin1(name));
        return w;
    }

    // Example: list(p, "cbMaxPreview", {"0", "50"}, true) gives an editable box with two entries,
    // showing "0" first.
    static QComboBox* list(QWidget* parent, const char* name, const QStringList& items, bool editable) {
        auto* c = make<QComboBox>(parent, name);
        c->setEditable(editable);
        c->addItems(items);
        return c;
    }

    // Fills one row of graphicColGridLayout with the label in column 0, the combobox in column 1
    // and the button in column 2. It writes the new pointers into the caller's fields through the
    // references. bgGraphicColors and graphicColGridLayout must already exist, since both are used
    // as parents here.
    void colorRow(int row, QLabel*& label, QComboBox*& box, QPushButton*& button, const char* labelName,
                  const char* boxName, const char* buttonName, const QStringList& items) {
        label = make<QLabel>(bgGraphicColors, labelName);
        // Editable, so a colour string not in the presets can be typed in.
        box = list(bgGraphicColors, boxName, items, true);
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button = make<QPushButton>(bgGraphicColors, buttonName);
        // Every colour button gets the same icon from the resource file.
        button->setIcon(QIcon(QStringLiteral(":/ui/colorxx.png")));
        // The buddy link lets a mnemonic in the label's text move focus to the combobox.
        label->setBuddy(box);
        graphicColGridLayout->addWidget(label, row, 0);
        graphicColGridLayout->addWidget(box, row, 1);
        graphicColGridLayout->addWidget(button, row, 2);
    }

    // Builds the first page into tab_1; tabWidget must already exist because it is the page's
    // parent.
    void setupAppearance() {
        tab_1 = make<QWidget>(tabWidget, "tab_1");
        appearance_layout = new QGridLayout(tab_1);
        bgGraphicView = make<QGroupBox>(tab_1, "bgGraphicView");
        graphic_view_layout = new QGridLayout(bgGraphicView);
        graphic_view_layout->setObjectName(QStringLiteral("graphic_view_layout"));
        // Every widget in the "Graphic View" group uses this group box as its parent.
        QWidget* p = bgGraphicView;
        indicator_lines_checkbox = make<QCheckBox>(p, "indicator_lines_checkbox");
        indicator_lines_combobox =
            list(p, "indicator_lines_combobox", {"Crosshair", "Crosshair2", "Isometric", "Spiderweb"}, false);
        indicator_shape_checkbox = make<QCheckBox>(p, "indicator_shape_checkbox");
        indicator_shape_combobox = list(p, "indicator_shape_combobox", {"Circle", "Point", "Square"}, false);
        cursor_hiding_checkbox = make<QCheckBox>(p, "cursor_hiding_checkbox");
        cb_antialiasing = make<QCheckBox>(p, "cb_antialiasing");
        scrollbars_check_box = make<QCheckBox>(p, "scrollbars_check_box");
        cbScaleGrid = make<QCheckBox>(p, "cbScaleGrid");
        lMinGridSpacing = make<QLabel>(p, "lMinGridSpacing");
        cbMinGridSpacing = list(p, "cbMinGridSpacing", {"0", "4", "5", "6", "8", "10", "15", "20"}, true);
        lMinGridSpacing->setBuddy(cbMinGridSpacing);
        lMaxPreview = make<QLabel>(p, "lMaxPreview");
        cbMaxPreview = list(p, "cbMaxPreview", {"0", "50", "100", "200", "400", "800"}, true);
        lMaxPreview->setBuddy(cbMaxPreview);
        // Eight rows. The checkbox-only rows 2–5 span both columns; the others pair an item in
        // column 0 with one in column 1.
        graphic_view_layout->addWidget(indicator_lines_checkbox, 0, 0);
        graphic_view_layout->addWidget(indicator_lines_combobox, 0, 1);
        graphic_view_layout->addWidget(indicator_shape_checkbox, 1, 0);
        graphic_view_layout->addWidget(indicator_shape_combobox, 1, 1);
        graphic_view_layout->addWidget(cursor_hiding_checkbox, 2, 0, 1, 2);
        graphic_view_layout->addWidget(cb_antialiasing, 3, 0, 1, 2);
        graphic_view_layout->addWidget(scrollbars_check_box, 4, 0, 1, 2);
        graphic_view_layout->addWidget(cbScaleGrid, 5, 0, 1, 2);
        graphic_view_layout->addWidget(lMinGridSpacing, 6, 0);
        graphic_view_layout->addWidget(cbMinGridSpacing, 6, 1);
        graphic_view_layout->addWidget(lMaxPreview, 7, 0);
        graphic_view_layout->addWidget(cbMaxPreview, 7, 1);

        bgLanguage = make<QGroupBox>(tab_1, "bgLanguage");
        language_layout = new QGridLayout(bgLanguage);
        language_layout->setObjectName(QStringLiteral("language_layout"));
        lLanguage = make<QLabel>(bgLanguage, "lLanguage");
        cbLanguage = make<QComboBox>(bgLanguage, "cbLanguage");
        lLanguage->setBuddy(cbLanguage);
        lLanguageCmd = make<QLabel>(bgLanguage, "lLanguageCmd");
        cbLanguageCmd = make<QComboBox>(bgLanguage, "cbLanguageCmd");
        lLanguageCmd->setBuddy(cbLanguageCmd);
        language_layout->addWidget(lLanguage, 0, 0);
        language_layout->addWidget(cbLanguage, 0, 1);
        language_layout->addWidget(lLanguageCmd, 1, 0);
        language_layout->addWidget(cbLanguageCmd, 1, 1);

        // Must be created before the colorRow calls below, which parent their widgets to it and
        // fill its layout.
        bgGraphicColors = make<QGroupBox>(tab_1, "bgGraphicColors");
        graphicColGridLayout = new QGridLayout(bgGraphicColors);
        graphicColGridLayout->setObjectName(QStringLiteral("graphicColGridLayout"));
        // Rows 0 to 8 come in this order. Each list holds the preset entries; the first one is
        // what the box shows at first.
        colorRow(0, lSnapColor, cb_snap_color, pb_snap_color, "lSnapColor", "cb_snap_color", "pb_snap_color",
                 {"#FFC200", "#1E90FF"});
        colorRow(1, lBackgroundColor, cbBackgroundColor, pb_background, "lBackgroundColor",
                 "cbBackgroundColor", "pb_background", {"#000000", "#FFFFFF", "#F0F8FF"});
        colorRow(2, lGridColor, cbGridColor, pb_grid, "lGridColor", "cbGridColor", "pb_grid", {"#736F6E"});
        colorRow(3, lMetaGridColor, cbMetaGridColor, pb_meta, "lMetaGridColor", "cbMetaGridColor", "pb_meta",
                 {"#404040"});
        colorRow(4, lSelectedColor, cbSelectedColor, pb_selected, "lSelectedColor", "cbSelectedColor",
                 "pb_selected", {"#A54747"});
        colorRow(5, lHighlightedColor, cbHighlightedColor, pb_highlighted, "lHighlightedColor",
                 "cbHighlightedColor", "pb_highlighted", {"#739373"});
        colorRow(6, lStartHandleColor, cbStartHandleColor, pb_start, "lStartHandleColor",
                 "cbStartHandleColor", "pb_start", {"#00FFFF"});
        colorRow(7, lHandleColor, cbHandleColor, pb_handle, "lHandleColor", "cbHandleColor", "pb_handle",
                 {"#0000FF"});
        colorRow(8, lEndHandleColor, cbEndHandleColor, pb_end, "lEndHandleColor", "cbEndHandleColor",
                 "pb_end", {"#0000FF"});

        // The colour group takes row 0 of column 1 only. Row 2 stretches, so spare height gathers
        // below the groups.
        appearance_layout->addWidget(bgGraphicView, 0, 0);
        appearance_layout->addWidget(bgLanguage, 1, 0);
        appearance_layout->addWidget(bgGraphicColors, 0, 1);
        appearance_layout->setRowStretch(2, 1);
    }

    // Adds a label and line edit in columns 0 and 1 of the given row, and returns the line edit
    // for the caller to store. With a non-null button pointer it also creates a browse button in
    // column 2 and stores it there. buttonName is only read in that case.
    QLineEdit* pathRow(int row, QLabel*& label, const char* labelName, const char* fieldName,
                       QToolButton** button = nullptr, const char* buttonName = nullptr) {
        // tab_2 and gridLayout must exist first; setupPaths creates both before calling this.
        label = make<QLabel>(tab_2, labelName);
        auto* field = make<QLineEdit>(tab_2, fieldName);
        label->setBuddy(field);
        gridLayout->addWidget(label, row, 0);
        gridLayout->addWidget(field, row, 1);
        if (button) {
            *button = make<QToolButton>(tab_2, buttonName);
            (*button)->setIcon(QIcon(QStringLiteral(":/icons/open.svg")));
            gridLayout->addWidget(*button, row, 2);
        }
        return field;
    }

    // Six rows, 0–5, one per path. Row 6 takes the spare height so the rows stay at the top.
    void setupPaths() {
        tab_2 = make<QWidget>(tabWidget, "tab_2");
        gridLayout = new QGridLayout(tab_2);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        lePathTranslations = pathRow(0, lTranslations, "lTranslations", "lePathTranslations");
        lePathHatch = pathRow(1, lHatch, "lHatch", "lePathHatch");
        lePathFonts = pathRow(2, lFonts, "lFonts", "lePathFonts", &fonts_button, "fonts_button");
        lePathLibrary = pathRow(3, lLibrary, "lLibrary", "lePathLibrary");
        leTemplate = pathRow(4, lTemplate, "lTemplate", "leTemplate", &btTemplate, "btTemplate");
        variablefile_field = pathRow(5, lVariableFile, "lVariableFile", "variablefile_field",
                                     &variablefile_button, "variablefile_button");
        gridLayout->setRowStretch(6, 1);
    }

    static QVBoxLayout* boxLayout(QGroupBox* box) {
        auto* l = new QVBoxLayout(box);
        return l;
    }

    // Puts six group boxes in a three-row, two-column grid. Row 3 stretches to absorb spare
    // height.
    void setupDefaults() {
        tab_3 = make<QWidget>(tabWidget, "tab_3");
        gridLayout1 = new QGridLayout(tab_3);
        gridLayout1->setObjectName(QStringLiteral("gridLayout1"));

        buttonGroup5 = make<QGroupBox>(tab_3, "buttonGroup5");
        buttonGroup5->setMinimumHeight(70);
        // Parented to the group box, so it becomes that box's layout.
        auto* unitRow = new QGridLayout(buttonGroup5);
        lUnit = make<QLabel>(buttonGroup5, "lUnit");
        cbUnit = make<QComboBox>(buttonGroup5, "cbUnit");
        lUnit->setBuddy(cbUnit);
        unitRow->addWidget(lUnit, 0, 0);
        unitRow->addWidget(cbUnit, 0, 1);

        groupBox_3 = make<QGroupBox>(tab_3, "groupBox_3");
        // Lays out the two clear buttons side by side; the dialog's on_pb_clear_geometry_clicked
        // and on_pb_clear_all_clicked slots match their names.
        auto* clearRow = new QHBoxLayout(groupBox_3);
        pb_clear_geometry = make<QPushButton>(groupBox_3, "pb_clear_geometry");
        pb_clear_all = make<QPushButton>(groupBox_3, "pb_clear_all");
        clearRow->addWidget(pb_clear_geometry);
        clearRow->addWidget(pb_clear_all);

        groupBox = make<QGroupBox>(tab_3, "groupBox");
        groupBox->setMinimumHeight(70);
        QVBoxLayout* program = boxLayout(groupBox);
        cbAutoBackup = make<QCheckBox>(groupBox, "cbAutoBackup");
        program->addWidget(cbAutoBackup);
        // Created without a parent; addLayout below inserts it into the group's layout.
        auto* saveRow = new QHBoxLayout;
        lAutoSaveTime = make<QLabel>(groupBox, "lAutoSaveTime");
        cbAutoSaveTime = make<QSpinBox>(groupBox, "cbAutoSaveTime");
        // QSpinBox clamps values to this range; for example, a stored 90 would show as 60 and a 0
        // as 1.
        cbAutoSaveTime->setRange(1, 60);
        lAutoSaveTime->setBuddy(cbAutoSaveTime);
        saveRow->addWidget(lAutoSaveTime);
        saveRow->addWidget(cbAutoSaveTime);
        saveRow->addStretch();
        program->addLayout(saveRow);
        cbUseQtFileOpenDialog = make<QCheckBox>(groupBox, "cbUseQtFileOpenDialog");
        cbWheelScrollInvertH = make<QCheckBox>(groupBox, "cbWheelScrollInvertH");
        cbWheelScrollInvertV = make<QCheckBox>(groupBox, "cbWheelScrollInvertV");
        cbInvertZoomDirection = make<QCheckBox>(groupBox, "cbInvertZoomDirection");
        // The loop adds the checkboxes in the order they appear from top to bottom.
        for (QCheckBox* b :
             {cbUseQtFileOpenDialog, cbWheelScrollInvertH, cbWheelScrollInvertV, cbInvertZoomDirection})
            program->addWidget(b);

        groupBox_2 = make<QGroupBox>(tab_3, "groupBox_2");
        QVBoxLayout* startup = boxLayout(groupBox_2);
        cbSplash = make<QCheckBox>(groupBox_2, "cbSplash");
        tab_mode_check_box = make<QCheckBox>(groupBox_2, "tab_mode_check_box");
        maximize_checkbox = make<QCheckBox>(groupBox_2, "maximize_checkbox");
        left_sidebar_checkbox = make<QCheckBox>(groupBox_2, "left_sidebar_checkbox");
        cad_toolbars_checkbox = make<QCheckBox>(groupBox_2, "cad_toolbars_checkbox");
        // Same pattern for the five start-up checkboxes, top to bottom in list order.
        for (QCheckBox* b :
             {cbSplash, tab_mode_check_box, maximize_checkbox, left_sidebar_checkbox, cad_toolbars_checkbox})
            startup->addWidget(b);

        groupBox_4 = make<QGroupBox>(tab_3, "groupBox_4");
        QVBoxLayout* keyboard = boxLayout(groupBox_4);
        cbEvaluateOnSpace = make<QCheckBox>(groupBox_4, "cbEvaluateOnSpace");
        cbToggleFreeSnapOnSpace = make<QCheckBox>(groupBox_4, "cbToggleFreeSnapOnSpace");
        keyboard->addWidget(cbEvaluateOnSpace);
        keyboard->addWidget(cbToggleFreeSnapOnSpace);

        groupBox_5 = make<QGroupBox>(tab_3, "groupBox_5");
        QVBoxLayout* cad = boxLayout(groupBox_5);
        cbToActiveLayer = make<QCheckBox>(groupBox_5, "cbToActiveLayer");
        cbAutoZoomDrawing = make<QCheckBox>(groupBox_5, "cbAutoZoomDrawing");
        cad->addWidget(cbToActiveLayer);
        cad->addWidget(cbAutoZoomDrawing);

        // Unit and clear settings sit in row 0, program defaults and startup in row 1, keyboard
        // and CAD preferences in row 2.
        gridLayout1->addWidget(buttonGroup5, 0, 0);
        gridLayout1->addWidget(groupBox_3, 0, 1);
        gridLayout1->addWidget(groupBox, 1, 0);
        gridLayout1->addWidget(groupBox_2, 1, 1);
        gridLayout1->addWidget(groupBox_4, 2, 0);
        gridLayout1->addWidget(groupBox_5, 2, 1);
        gridLayout1->setRowStretch(3, 1);
    }
};

} // namespace Ui
