/*
 * Builds the widget tree of the variable-text dialog: a twelve-entry type selector on the left, a
 * stacked widget of twelve pages on the right (one page per selector entry), and confirm and
 * cancel at the bottom. Small helpers in the anonymous namespace make named widgets, rows and the
 * repeated timeout and extraction blocks, so the pages are built from the same pieces. setupUi
 * creates and lays out every widget with empty texts and then calls retranslateUi to fill in the
 * visible strings. Only at its end does it link check boxes to buttons and call
 * connectSlotsByName, which matches the dialog's on_<objectName>_<signal> slots, so each object
 * name set here is part of the contract with the dialog class.
 */
#include "ui/vartext/pw_dlglasertext_ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Resources of a static library are registered by hand; Q_INIT_RESOURCE may not stand in a
// namespace.
static void initVarTextIcons() { Q_INIT_RESOURCE(vartexticons); }

namespace {

// Creates a W under parent and gives it the object name. The name matters: connectSlotsByName at
// the end of setupUi finds slots such as on_tb_addfilter_clicked by it. The widget belongs to
// parent through Qt's parent-child tree, and the caller keeps only the raw pointer.
template <typename W>
W* ltMake(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The range is set before the value so that the value lands inside it. Set the other way round,
// the value would first be clamped to the default 0..99 range: max_snnumber's 9999 would become 99
// and stay 99 after the range widens.
QSpinBox* ltSpin(QWidget* parent, const char* name, int min, int max, int value) {
    auto* s = ltMake<QSpinBox>(parent, name);
    s->setRange(min, max);
    s->setValue(value);
    return s;
}

// Each item starts with an empty text, and retranslateUi later names the items by index with
// setItemText, which does not add items. count must therefore equal the number of texts set there,
// e.g. 32 for cbox_resetdate: one every-day entry plus the days 1 to 31.
QComboBox* ltCombo(QWidget* parent, const char* name, int count) {
    auto* c = ltMake<QComboBox>(parent, name);
    // Named by retranslateUi; made here in their final number.
    for (int i = 0; i < count; ++i)
        c->addItem(QString());
    return c;
}

// A sunken horizontal line, used to separate a channel page's settings from what follows and,
// inside an extraction block, the keep/remove row from the left/right/middle grid.
QFrame* ltLine(QWidget* parent, const char* name) {
    auto* f = ltMake<QFrame>(parent, name);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

// The constructor installs the layout on page, so callers only add rows to it. Spacing 6 and
// margins 11 match the outer dialog layout built in setupUi.
QVBoxLayout* ltPageLayout(QWidget* page) {
    auto* v = new QVBoxLayout(page);
    v->setSpacing(6);
    v->setContentsMargins(11, 11, 11, 11);
    return v;
}

// Lays the given widgets out left to right, and each null entry becomes a stretch. {nullptr,
// pushButton_confirm, pushButton_cancle} pushes both buttons to the right edge, and {nullptr,
// tb_refresh, nullptr} centres the refresh button. The returned layout has no parent until a
// caller adds it to another layout.
QHBoxLayout* ltRow(std::initializer_list<QWidget*> widgets) {
    auto* h = new QHBoxLayout();
    h->setSpacing(6);
    for (QWidget* w : widgets) {
        if (w)
            h->addWidget(w);
        else
            h->addStretch();
    }
    return h;
}

// The receive-timeout row: check box, spin box (disabled), mode combo box (disabled).
void ltTimeoutRow(QWidget* page, QVBoxLayout* into, QCheckBox*& box, QSpinBox*& spin, QComboBox*& mode,
                  const char* boxName, const char* spinName, const char* modeName, bool stretch) {
    // box, spin and mode are references to the Ui members, so the caller's fields are filled in
    // place. The spin box runs from 1 to 99999 and starts at 100. It and the mode combo start
    // disabled; the check box is the widget connectSlotsByName ties to the dialog's
    // on_cb_connecttimeout_*_toggled slots.
    box = ltMake<QCheckBox>(page, boxName);
    spin = ltSpin(page, spinName, 1, 99999, 100);
    spin->setEnabled(false);
    mode = ltCombo(page, modeName, 2);
    mode->setEnabled(false);
    // With stretch set, as on the serial-port page, a stretch sits between the check box and the
    // spin box, pushing the spin box and mode combo to the right edge. Without it the three stay
    // packed at the left.
    into->addLayout(stretch ? ltRow({box, nullptr, spin, mode}) : ltRow({box, spin, mode}));
}

// Out-parameters and object names for one extraction block. The pointer fields group the widgets
// by kind (radios, then labels, then spin boxes), but names lists them row by row: enable, keep,
// remove, line, then left radio, label and spin, right radio, label and spin, middle radio,
// position label, position spin, length label, length spin. Each call site must give its pointers
// in field order and its names in row order, or a widget gets another's object name and its
// by-name slot is not found.
struct LtBlock {
    QCheckBox** enable;
    QRadioButton **keep, **remove;
    QFrame** line;
    QRadioButton **left, **right, **middle;
    QLabel **leftLabel, **rightLabel, **posLabel, **midLabel;
    QSpinBox **leftLen, **rightLen, **midPos, **midLen;
    const char* names[15];
};

// The extraction block: enable box, then an indented block of keep/remove, a line and the
// three-column grid of left, right and middle.
void ltExtractBlock(QWidget* page, QVBoxLayout* into, const LtBlock& b, QLabel** emptyCell) {
    *b.enable = ltMake<QCheckBox>(page, b.names[0]);
    into->addWidget(*b.enable);
    // The fixed 40-pixel spacer indents everything below the enable box, so the keep/remove row
    // and the grid read as belonging to it.
    auto* outer = new QHBoxLayout();
    outer->addItem(new QSpacerItem(40, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    auto* inner = new QVBoxLayout();
    *b.keep = ltMake<QRadioButton>(page, b.names[1]);
    *b.remove = ltMake<QRadioButton>(page, b.names[2]);
    inner->addLayout(ltRow({*b.keep, *b.remove}));
    *b.line = ltLine(page, b.names[3]);
    inner->addWidget(*b.line);
    // Grid rows: 0 is left (radio, length label, length), 1 is right, 2 is middle with its
    // position, and 3 holds the middle's length label and spin in columns 1 and 2. Row 3, column 0
    // stays empty unless emptyCell is given.
    auto* grid = new QGridLayout();
    *b.left = ltMake<QRadioButton>(page, b.names[4]);
    *b.leftLabel = ltMake<QLabel>(page, b.names[5]);
    *b.leftLen = ltSpin(page, b.names[6], 0, 99, 0);
    *b.right = ltMake<QRadioButton>(page, b.names[7]);
    *b.rightLabel = ltMake<QLabel>(page, b.names[8]);
    *b.rightLen = ltSpin(page, b.names[9], 0, 99, 0);
    *b.middle = ltMake<QRadioButton>(page, b.names[10]);
    *b.posLabel = ltMake<QLabel>(page, b.names[11]);
    *b.midPos = ltSpin(page, b.names[12], 0, 99, 0);
    *b.midLabel = ltMake<QLabel>(page, b.names[13]);
    *b.midLen = ltSpin(page, b.names[14], 0, 99, 0);
    grid->addWidget(*b.left, 0, 0);
    grid->addWidget(*b.leftLabel, 0, 1);
    grid->addWidget(*b.leftLen, 0, 2);
    grid->addWidget(*b.right, 1, 0);
    grid->addWidget(*b.rightLabel, 1, 1);
    grid->addWidget(*b.rightLen, 1, 2);
    grid->addWidget(*b.middle, 2, 0);
    grid->addWidget(*b.posLabel, 2, 1);
    grid->addWidget(*b.midPos, 2, 2);
    // Only the keyboard page passes emptyCell. It fills row 3, column 0 with a label, gives the
    // three radios a 70-pixel minimum width and stretches the columns 3:1:3, so the radio and spin
    // columns share spare width while the label column stays narrow. The label's object name is
    // fixed to label_18, so a second caller passing emptyCell would make a second widget with that
    // name.
    if (emptyCell) {
        *emptyCell = ltMake<QLabel>(page, "label_18");
        grid->addWidget(*emptyCell, 3, 0);
        for (QRadioButton* r : {*b.left, *b.right, *b.middle})
            r->setMinimumWidth(70);
        grid->setColumnStretch(0, 3);
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(2, 3);
    }
    grid->addWidget(*b.midLabel, 3, 1);
    grid->addWidget(*b.midLen, 3, 2);
    inner->addLayout(grid);
    outer->addLayout(inner);
    outer->addStretch();
    into->addLayout(outer);
    // Every choice inside the block starts disabled, and only the enable box starts usable. The
    // dialog declares on_cb_extractenable_net/serialport/keyboard_toggled and
    // on_cbox_extractenable_toggled, which connectSlotsByName attaches to the four enable boxes by
    // their names.
    for (QRadioButton* r : {*b.keep, *b.remove, *b.left, *b.right, *b.middle}) {
        r->setMinimumHeight(18);
        r->setEnabled(false);
    }
    for (QSpinBox* s : {*b.leftLen, *b.rightLen, *b.midPos, *b.midLen})
        s->setEnabled(false);
}

// Every text is looked up under the context "PW_DlgLaserText", the dialog's class name, so a
// translation file must list the strings under that context. A string listed under any other
// context shows its source text.
QString ltTr(const char* s) {
    return QCoreApplication::translate("PW_DlgLaserText", s);
}

} // namespace

// Assigns every Ui member, so no member pointer may be used before it runs. The order inside is
// fixed. Resources are registered before the first pixmap loads, and pages are added to
// stackedWidget in selector order. retranslateUi runs once every widget exists, and
// connectSlotsByName runs last so that it sees every named child.
void Ui::PW_DlgLaserText::setupUi(QDialog* dialog) {
    // Registers the icon resources before the selector loop loads the ":/actions/" pixmaps;
    // without it those paths find nothing and the pixmaps are null.
    initVarTextIcons();
    // Keeps a name the caller has already given the dialog, and uses the class name only when the
    // dialog has none.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName("PW_DlgLaserText");
    dialog->resize(730, 462);
    dialog->setMinimumSize(300, 190);
    auto* outer = new QVBoxLayout(dialog);
    outer->setSpacing(6);
    outer->setContentsMargins(11, 11, 11, 11);
    // top holds the selector and the stacked pages side by side; the row with confirm and cancel
    // is added below it near the end of setupUi.
    auto* top = new QHBoxLayout();
    outer->addLayout(top);

    // ---- selector ----
    gbtexttype = ltMake<QGroupBox>(dialog, "gbtexttype");
    auto* sel = new QGridLayout(gbtexttype);
    sel->setSpacing(6);
    sel->setContentsMargins(11, 11, 11, 11);
    // These tables run in parallel: entry i gives the icon label's name, its resource path, the
    // radio's name, and the two member pointers that receive them. Their order (text, serial
    // number, date, time, network, serial port, file, keyboard, database, random, hook, production
    // list) is also the order in which the pages are added below, so page index i belongs to
    // selector entry i and both orders must change together.
    const char* iconNames[] = {"label_6", "label_7", "label_8", "label_9", "label_10", "label_11",
                               "label_12", "label_13", "label_14", "label_15", "label_16", "label_17"};
    const char* icons[] = {":/actions/text.svg", ":/actions/SN.svg", ":/actions/date.svg",
                           ":/actions/time.svg", ":/actions/network.svg", ":/actions/serialport.svg",
                           ":/actions/file.svg", ":/actions/keyboard.svg", ":/actions/db.svg",
                           ":/actions/random.svg", ":/actions/hook.svg", ":/actions/file2.svg"};
    const char* buttonNames[] = {"rb_text", "rb_serialnum", "rb_date", "rb_time", "rb_network", "rb_serialport",
                                 "rb_file", "rb_keyboard", "rb_sql", "rb_random", "rb_hooktext",
                                 "rb_file_dedevo"};
    QLabel** iconLabels[] = {&label_6, &label_7, &label_8, &label_9, &label_10, &label_11,
                             &label_12, &label_13, &label_14, &label_15, &label_16, &label_17};
    QRadioButton** buttons[] = {&rb_text, &rb_serialnum, &rb_date, &rb_time, &rb_network, &rb_serialport,
                                &rb_file, &rb_keyboard, &rb_sql, &rb_random, &rb_hooktext, &rb_file_dedevo};
    // Each of the 12 entries takes grid row i: the icon in column 0, capped at 30x18 and scaled to
    // fit, and the radio in column 1.
    for (int i = 0; i < 12; ++i) {
        QLabel* icon = ltMake<QLabel>(gbtexttype, iconNames[i]);
        icon->setMaximumSize(30, 18);
        icon->setScaledContents(true);
        icon->setPixmap(QPixmap(QString::fromLatin1(icons[i])));
        *iconLabels[i] = icon;
        QRadioButton* rb = ltMake<QRadioButton>(gbtexttype, buttonNames[i]);
        rb->setMinimumHeight(18);
        *buttons[i] = rb;
        sel->addWidget(icon, i, 0);
        sel->addWidget(rb, i, 1);
    }
    top->addWidget(gbtexttype);

    stackedWidget = ltMake<QStackedWidget>(dialog, "stackedWidget");
    // Stretch factor 1 gives all extra width to the pages, while the selector keeps its preferred
    // width.
    top->addWidget(stackedWidget, 1);

    // ---- page 0, fixed text ----
    page_0 = ltMake<QWidget>(stackedWidget, "page_0");
    {
        auto* v = ltPageLayout(page_0);
        lPageHeight_5 = ltMake<QLabel>(page_0, "lPageHeight_5");
        normal_text = ltMake<QLineEdit>(page_0, "normal_text");
        v->addLayout(ltRow({lPageHeight_5, normal_text}));
        bgNumber_6 = ltMake<QGroupBox>(page_0, "bgNumber_6");
        auto* g = new QVBoxLayout(bgNumber_6);
        rb_typetext = ltMake<QRadioButton>(bgNumber_6, "rb_typetext");
        rb_typelinefeed = ltMake<QRadioButton>(bgNumber_6, "rb_typelinefeed");
        rb_typeusername = ltMake<QRadioButton>(bgNumber_6, "rb_typeusername");
        for (QRadioButton* r : {rb_typetext, rb_typelinefeed, rb_typeusername}) {
            r->setMinimumHeight(18);
            g->addWidget(r);
        }
        // The three kind radios share bgNumber_6 as parent, which makes them mutually exclusive,
        // and the plain-text kind is checked so the group never starts with no kind chosen.
        rb_typetext->setChecked(true);
        v->addWidget(bgNumber_6);
        v->addStretch();
    }
    // Added first, so the fixed-text page has index 0, which is the page setCurrentIndex(0) shows
    // at the end of setupUi.
    stackedWidget->addWidget(page_0);

    // ---- page 1, serial number ----
    page_1 = ltMake<QWidget>(stackedWidget, "page_1");
    {
        auto* v = ltPageLayout(page_1);
        auto* grid = new QGridLayout();
        grid->setHorizontalSpacing(3);
        lPageWidth_22 = ltMake<QLabel>(page_1, "lPageWidth_22");
        // Every counter accepts 0 to 99999999. The defaults give a run from 0 to 9999 in steps of
        // 1 with 4 digits, and sn_bitcount cannot go below 1.
        min_snnumber = ltSpin(page_1, "min_snnumber", 0, 99999999, 0);
        lPageWidth_59 = ltMake<QLabel>(page_1, "lPageWidth_59");
        sn_stepnum = ltSpin(page_1, "sn_stepnum", 0, 99999999, 1);
        lPageWidth_23 = ltMake<QLabel>(page_1, "lPageWidth_23");
        max_snnumber = ltSpin(page_1, "max_snnumber", 0, 99999999, 9999);
        lPageWidth_60 = ltMake<QLabel>(page_1, "lPageWidth_60");
        per_marknum = ltSpin(page_1, "per_marknum", 0, 99999999, 0);
        lPageWidth_24 = ltMake<QLabel>(page_1, "lPageWidth_24");
        current_snnumber = ltSpin(page_1, "current_snnumber", 0, 99999999, 0);
        lPageWidth_25 = ltMake<QLabel>(page_1, "lPageWidth_25");
        current_marknum = ltSpin(page_1, "current_marknum", 0, 99999999, 0);
        cb_addzero = ltMake<QCheckBox>(page_1, "cb_addzero");
        cb_addzero->setChecked(true);
        cb_autoloop = ltMake<QCheckBox>(page_1, "cb_autoloop");
        cb_autoloop->setChecked(true);
        lPageWidth_62 = ltMake<QLabel>(page_1, "lPageWidth_62");
        sn_bitcount = ltSpin(page_1, "sn_bitcount", 1, 99, 4);
        // The 4x4 table places labels and fields in reading order. Row 3 puts the two check boxes
        // where the other rows have a label and a spin box.
        QWidget* cells[4][4] = {{lPageWidth_22, min_snnumber, lPageWidth_59, sn_stepnum},
                                {lPageWidth_23, max_snnumber, lPageWidth_60, per_marknum},
                                {lPageWidth_24, current_snnumber, lPageWidth_25, current_marknum},
                                {cb_addzero, cb_autoloop, lPageWidth_62, sn_bitcount}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                grid->addWidget(cells[r][c], r, c);
        // Stretches 2, 2, 1, 1 split spare width in sixths: with 120 spare pixels, columns 0 and 1
        // get 40 each and columns 2 and 3 get 20 each.
        for (int c = 0; c < 4; ++c)
            grid->setColumnStretch(c, c < 2 ? 2 : 1);
        v->addLayout(grid);

        auto* columns = new QHBoxLayout();
        auto* leftCol = new QVBoxLayout();
        groupBox = ltMake<QGroupBox>(page_1, "groupBox");
        {
            auto* g = new QVBoxLayout(groupBox);
            cb_markfinishsignal = ltMake<QCheckBox>(groupBox, "cb_markfinishsignal");
            cb_markfinishsignal->setChecked(true);
            cb_inputio = ltMake<QCheckBox>(groupBox, "cb_inputio");
            cb_inputio->setChecked(true);
            tb_markfinishioinput = ltMake<QToolButton>(groupBox, "tb_markfinishioinput");
            tb_markfinishioinput->setEnabled(false);
            cb_keybutton = ltMake<QCheckBox>(groupBox, "cb_keybutton");
            tb_markfinishkeyboard = ltMake<QToolButton>(groupBox, "tb_markfinishkeyboard");
            tb_markfinishkeyboard->setEnabled(false);
            g->addWidget(cb_markfinishsignal);
            g->addLayout(ltRow({cb_inputio, tb_markfinishioinput}));
            g->addLayout(ltRow({cb_keybutton, tb_markfinishkeyboard}));
        }
        leftCol->addWidget(groupBox);
        auto* filterBox = new QVBoxLayout();
        filterBox->setContentsMargins(0, 3, 0, 0);
        label_2 = ltMake<QLabel>(page_1, "label_2");
        tb_addfilter = ltMake<QToolButton>(page_1, "tb_addfilter");
        tb_delfilter = ltMake<QToolButton>(page_1, "tb_delfilter");
        auto* filterRow = ltRow({label_2, tb_addfilter, tb_delfilter});
        // Zero spacing keeps the + and - buttons against each other and against the label.
        filterRow->setSpacing(0);
        filterBox->addLayout(filterRow);
        // One column 158 pixels wide, 20-pixel rows, hidden headers and no horizontal scroll bar.
        // The header item is created here so that retranslateUi can set its text through
        // horizontalHeaderItem(0), which returns null for a column without one.
        tableWidget_filter = ltMake<QTableWidget>(page_1, "tableWidget_filter");
        tableWidget_filter->setColumnCount(1);
        tableWidget_filter->setHorizontalHeaderItem(0, new QTableWidgetItem());
        tableWidget_filter->horizontalHeader()->setVisible(false);
        tableWidget_filter->verticalHeader()->setVisible(false);
        tableWidget_filter->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        tableWidget_filter->setShowGrid(true);
        tableWidget_filter->horizontalHeader()->setDefaultSectionSize(158);
        tableWidget_filter->verticalHeader()->setDefaultSectionSize(20);
        tableWidget_filter->verticalHeader()->setMinimumSectionSize(10);
        filterBox->addWidget(tableWidget_filter);
        leftCol->addLayout(filterBox);
        auto* radixGrid = new QGridLayout();
        lPageWidth_61 = ltMake<QLabel>(page_1, "lPageWidth_61");
        // Four radixes whose texts come from retranslateUi, index 3 being the custom one. The
        // dialog's on_comboBox_decimal_currentIndexChanged is attached to this combo by name, and
        // tb_customradix beside it starts disabled.
        comboBox_decimal = ltCombo(page_1, "comboBox_decimal", 4);
        tb_customradix = ltMake<QToolButton>(page_1, "tb_customradix");
        tb_customradix->setEnabled(false);
        radixGrid->addWidget(lPageWidth_61, 0, 0);
        radixGrid->addWidget(comboBox_decimal, 0, 1);
        radixGrid->addWidget(tb_customradix, 1, 1);
        leftCol->addLayout(radixGrid);
        columns->addLayout(leftCol);

        groupBox_2 = ltMake<QGroupBox>(page_1, "groupBox_2");
        {
            auto* g = new QVBoxLayout(groupBox_2);
            cb_resetdate = ltMake<QCheckBox>(groupBox_2, "cb_resetdate");
            // Starts disabled; cb_resetdate is attached by name to on_cb_resetdate_toggled. Index
            // 0 is the every-day entry and index d is day d of the month, for d from 1 to 31.
            cbox_resetdate = ltCombo(groupBox_2, "cbox_resetdate", 32);
            cbox_resetdate->setEnabled(false);
            g->addLayout(ltRow({cb_resetdate, cbox_resetdate}));
            label = ltMake<QLabel>(groupBox_2, "label");
            tb_resettimeadd = ltMake<QToolButton>(groupBox_2, "tb_resettimeadd");
            tb_resettimeadd->setEnabled(false);
            tb_resettimereduce = ltMake<QToolButton>(groupBox_2, "tb_resettimereduce");
            tb_resettimereduce->setEnabled(false);
            g->addLayout(ltRow({label, tb_resettimeadd, tb_resettimereduce}));
            listWidget_resettime = ltMake<QListWidget>(groupBox_2, "listWidget_resettime");
            // The reset-time list starts with a single entry, 12:00:00. The + and - buttons above
            // it start disabled.
            listWidget_resettime->addItem(QStringLiteral("12:00:00"));
            g->addWidget(listWidget_resettime);
            cb_ioreset = ltMake<QCheckBox>(groupBox_2, "cb_ioreset");
            cb_ioreset->setChecked(true);
            tb_snresetioinput = ltMake<QToolButton>(groupBox_2, "tb_snresetioinput");
            tb_snresetioinput->setEnabled(false);
            g->addLayout(ltRow({cb_ioreset, tb_snresetioinput}));
            cb_keyboardreset = ltMake<QCheckBox>(groupBox_2, "cb_keyboardreset");
            tb_snresetkeyboard = ltMake<QToolButton>(groupBox_2, "tb_snresetkeyboard");
            tb_snresetkeyboard->setEnabled(false);
            g->addLayout(ltRow({cb_keyboardreset, tb_snresetkeyboard}));
            cb_autoreset = ltMake<QCheckBox>(groupBox_2, "cb_autoreset");
            g->addWidget(cb_autoreset);
        }
        columns->addWidget(groupBox_2);
        v->addLayout(columns);
    }
    stackedWidget->addWidget(page_1);

    // ---- page 2, date ----
    page_2 = ltMake<QWidget>(stackedWidget, "page_2");
    {
        auto* v = ltPageLayout(page_2);
        auto* row = new QHBoxLayout();
        auto* grid = new QGridLayout();
        // Three parallel tables of seven entries: grid row i holds a kind radio and the sample
        // label next to it, which retranslateUi sets to "1". All of these radios, rdb_customdate
        // included, have page_2 as parent and so exclude each other.
        QRadioButton** kinds[] = {&rdb_year_total, &rdb_year_simple, &rdb_month, &rdb_day,
                                  &rdb_dayofyear, &rdb_week, &rdb_weekofyear};
        const char* kindNames[] = {"rdb_year_total", "rdb_year_simple", "rdb_month", "rdb_day",
                                   "rdb_dayofyear", "rdb_week", "rdb_weekofyear"};
        QLabel** samples[] = {&year_total, &year_simple, &month_total, &day_total,
                              &day_of_year, &week, &week_of_year};
        const char* sampleNames[] = {"year_total", "year_simple", "month_total", "day_total",
                                     "day_of_year", "week", "week_of_year"};
        for (int i = 0; i < 7; ++i) {
            *kinds[i] = ltMake<QRadioButton>(page_2, kindNames[i]);
            *samples[i] = ltMake<QLabel>(page_2, sampleNames[i]);
            grid->addWidget(*kinds[i], i, 0);
            grid->addWidget(*samples[i], i, 1);
        }
        // The custom-year box sits in row 0, column 2, beside the full-year radio it belongs with.
        cbCustomYear = ltMake<QCheckBox>(page_2, "cbCustomYear");
        grid->addWidget(cbCustomYear, 0, 2);
        row->addLayout(grid);
        // This list to the right of the kinds is where the dialog's loadYearCodes to
        // loadWeekOfYearCodes put their code tables.
        listWidget_date = ltMake<QListWidget>(page_2, "listWidget_date");
        row->addWidget(listWidget_date);
        v->addLayout(row);
        rdb_customdate = ltMake<QRadioButton>(page_2, "rdb_customdate");
        le_customdate = ltMake<QLineEdit>(page_2, "le_customdate");
        label_4 = ltMake<QLabel>(page_2, "label_4");
        label_4->setMinimumSize(20, 20);
        // A green "?" marker whose tooltip, set in retranslateUi, holds the format help for
        // le_customdate.
        label_4->setStyleSheet("background-color: rgb(170, 255, 127);");
        v->addLayout(ltRow({rdb_customdate, le_customdate, label_4}));
        lPageWidth_69 = ltMake<QLabel>(page_2, "lPageWidth_69");
        cb_dateoffset = ltCombo(page_2, "cb_dateoffset", 6);
        // The offset unit comes from cb_dateoffset's six entries; the amount runs from -9999 to
        // 9999 and starts at 0.
        spinBox_dateoffset = ltSpin(page_2, "spinBox_dateoffset", -9999, 9999, 0);
        v->addLayout(ltRow({lPageWidth_69, cb_dateoffset, spinBox_dateoffset}));
        cb_addzero_2 = ltMake<QCheckBox>(page_2, "cb_addzero_2");
        v->addWidget(cb_addzero_2);
    }
    stackedWidget->addWidget(page_2);

    // ---- page 3, time ----
    page_3 = ltMake<QWidget>(stackedWidget, "page_3");
    {
        auto* v = ltPageLayout(page_3);
        auto* row = new QHBoxLayout();
        bgNumber_4 = ltMake<QGroupBox>(page_3, "bgNumber_4");
        auto* g = new QVBoxLayout(bgNumber_4);
        rb_hour24 = ltMake<QRadioButton>(bgNumber_4, "rb_hour24");
        rb_hour12 = ltMake<QRadioButton>(bgNumber_4, "rb_hour12");
        rb_minuter = ltMake<QRadioButton>(bgNumber_4, "rb_minuter");
        rb_second = ltMake<QRadioButton>(bgNumber_4, "rb_second");
        rb_timesection = ltMake<QRadioButton>(bgNumber_4, "rb_timesection");
        rb_timet = ltMake<QRadioButton>(bgNumber_4, "rb_timet");
        for (QRadioButton* r : {rb_hour24, rb_hour12, rb_minuter, rb_second, rb_timesection, rb_timet}) {
            r->setMinimumHeight(18);
            g->addWidget(r);
        }
        // All seven time kinds, rb_customtime included, have bgNumber_4 as parent, so they form
        // one exclusive set even though rb_customtime sits in its own row with the format combo.
        rb_customtime = ltMake<QRadioButton>(bgNumber_4, "rb_customtime");
        cBox_customtime = ltCombo(bgNumber_4, "cBox_customtime", 2);
        g->addLayout(ltRow({rb_customtime, cBox_customtime}));
        cb_addzero_3 = ltMake<QCheckBox>(bgNumber_4, "cb_addzero_3");
        cb_addzero_4 = ltMake<QCheckBox>(bgNumber_4, "cb_addzero_4");
        g->addWidget(cb_addzero_3);
        g->addWidget(cb_addzero_4);
        row->addWidget(bgNumber_4);
        auto* right = new QVBoxLayout();
        label_5 = ltMake<QLabel>(page_3, "label_5");
        // The slot field and its + and - buttons sit above listWidget_time;
        // on_tb_addtimesection_clicked and on_tb_deltimesection_clicked reach the buttons through
        // these object names.
        le_timesectionnum = ltMake<QLineEdit>(page_3, "le_timesectionnum");
        tb_addtimesection = ltMake<QToolButton>(page_3, "tb_addtimesection");
        tb_deltimesection = ltMake<QToolButton>(page_3, "tb_deltimesection");
        right->addLayout(ltRow({label_5, le_timesectionnum, tb_addtimesection, tb_deltimesection}));
        listWidget_time = ltMake<QListWidget>(page_3, "listWidget_time");
        right->addWidget(listWidget_time);
        row->addLayout(right);
        v->addLayout(row);
    }
    stackedWidget->addWidget(page_3);

    // ---- page 4, network ----
    page_4 = ltMake<QWidget>(stackedWidget, "page_4");
    {
        auto* v = ltPageLayout(page_4);
        lPageWidth_70 = ltMake<QLabel>(page_4, "lPageWidth_70");
        le_netipaddr = ltMake<QLineEdit>(page_4, "le_netipaddr");
        // Address and port are read-only because the header's refreshChannelInfo writes the
        // default channel into them. The button beside them is attached by name to
        // on_tb_networksetting_clicked.
        le_netipaddr->setReadOnly(true);
        lPageWidth_71 = ltMake<QLabel>(page_4, "lPageWidth_71");
        le_netipport = ltMake<QLineEdit>(page_4, "le_netipport");
        le_netipport->setReadOnly(true);
        tb_networksetting = ltMake<QToolButton>(page_4, "tb_networksetting");
        v->addLayout(ltRow({lPageWidth_70, le_netipaddr, lPageWidth_71, le_netipport, tb_networksetting}));
        lPageWidth_72 = ltMake<QLabel>(page_4, "lPageWidth_72");
        le_command_net = ltMake<QLineEdit>(page_4, "le_command_net");
        rb_typelinefeed_2 = ltMake<QRadioButton>(page_4, "rb_typelinefeed_2");
        rb_typelinefeed_2->setMinimumHeight(18);
        v->addLayout(ltRow({lPageWidth_72, le_command_net, rb_typelinefeed_2}));
        line_5 = ltLine(page_4, "line_5");
        v->addWidget(line_5);
        // Timeout row without stretch, so its three widgets stay together at the left.
        ltTimeoutRow(page_4, v, cb_connecttimeout_net, sb_connecttimeout_net, cb_timeoutmode_net,
                     "cb_connecttimeout_net", "sb_connecttimeout_net", "cb_timeoutmode_net", false);
        cb_ignoreenter_net = ltMake<QCheckBox>(page_4, "cb_ignoreenter_net");
        v->addWidget(cb_ignoreenter_net);
        // Pointers in field order, names in row order. lPageWidth_105 and lPageWidth_103 become
        // the left and right length labels, lPageWidth_106 the position label and lPageWidth_104
        // the middle length label, which matches the "len" and "pos" texts retranslateUi gives
        // them. nullptr leaves row 3, column 0 of the grid empty.
        ltExtractBlock(page_4, v,
                       {&cb_extractenable_net, &rb_keepmode_net, &rb_reducemode_net, &line_4, &rb_leftenable_net,
                        &rb_rightenable_net, &rb_midenable_net, &lPageWidth_105, &lPageWidth_103, &lPageWidth_106,
                        &lPageWidth_104, &spinBox_leftlen_net, &spinBox_rightlen_net, &spinBox_midposition_net,
                        &spinBox_midlen_net,
                        {"cb_extractenable_net", "rb_keepmode_net", "rb_reducemode_net", "line_4",
                         "rb_leftenable_net", "lPageWidth_105", "spinBox_leftlen_net", "rb_rightenable_net",
                         "lPageWidth_103", "spinBox_rightlen_net", "rb_midenable_net", "lPageWidth_106",
                         "spinBox_midposition_net", "lPageWidth_104", "spinBox_midlen_net"}},
                       nullptr);
        v->addStretch();
    }
    stackedWidget->addWidget(page_4);

    // ---- page 5, serial port ----
    page_5 = ltMake<QWidget>(stackedWidget, "page_5");
    {
        auto* v = ltPageLayout(page_5);
        lPageWidth_73 = ltMake<QLabel>(page_5, "lPageWidth_73");
        le_serialportnum = ltMake<QLineEdit>(page_5, "le_serialportnum");
        // Read-only for the same reason as the network fields: refreshChannelInfo fills it, and
        // the button beside it is attached to on_tb_serialportsetting_clicked.
        le_serialportnum->setReadOnly(true);
        tb_serialportsetting = ltMake<QToolButton>(page_5, "tb_serialportsetting");
        v->addLayout(ltRow({lPageWidth_73, le_serialportnum, tb_serialportsetting}));
        lPageWidth_74 = ltMake<QLabel>(page_5, "lPageWidth_74");
        le_command_serialport = ltMake<QLineEdit>(page_5, "le_command_serialport");
        v->addLayout(ltRow({lPageWidth_74, le_command_serialport}));
        line = ltLine(page_5, "line");
        v->addWidget(line);
        // The only timeout row built with stretch, so its spin box and mode combo sit at the right
        // edge.
        ltTimeoutRow(page_5, v, cb_connecttimeout_serialport, sb_connecttimeout_serialport, cb_timeoutmode_serialport,
                     "cb_connecttimeout_serialport", "sb_connecttimeout_serialport", "cb_timeoutmode_serialport",
                     true);
        cb_ignoreenter_serialport = ltMake<QCheckBox>(page_5, "cb_ignoreenter_serialport");
        v->addWidget(cb_ignoreenter_serialport);
        ltExtractBlock(page_5, v,
                       {&cb_extractenable_serialport, &rb_keepmode_serialport, &rb_reducemode_serialport, &line_6,
                        &rb_leftenable_serialport, &rb_rightenable_serialport, &rb_midenable_serialport,
                        &lPageWidth_110, &lPageWidth_107, &lPageWidth_109, &lPageWidth_108,
                        &spinBox_leftlen_serialport, &spinBox_rightlen_serialport, &spinBox_midposition_serialport,
                        &spinBox_midlen_serialport,
                        {"cb_extractenable_serialport", "rb_keepmode_serialport", "rb_reducemode_serialport",
                         "line_6", "rb_leftenable_serialport", "lPageWidth_110", "spinBox_leftlen_serialport",
                         "rb_rightenable_serialport", "lPageWidth_107", "spinBox_rightlen_serialport",
                         "rb_midenable_serialport", "lPageWidth_109", "spinBox_midposition_serialport",
                         "lPageWidth_108", "spinBox_midlen_serialport"}},
                       nullptr);
        v->addStretch();
    }
    stackedWidget->addWidget(page_5);

    // ---- page 6, data file ----
    page_6 = ltMake<QWidget>(stackedWidget, "page_6");
    {
        auto* v = ltPageLayout(page_6);
        lPageWidth_80 = ltMake<QLabel>(page_6, "lPageWidth_80");
        le_fileloadpath = ltMake<QLineEdit>(page_6, "le_fileloadpath");
        pushButton_fileopen = ltMake<QPushButton>(page_6, "pushButton_fileopen");
        v->addLayout(ltRow({lPageWidth_80, le_fileloadpath, pushButton_fileopen}));
        auto* grid = new QGridLayout();
        lPageWidth_26 = ltMake<QLabel>(page_6, "lPageWidth_26");
        // The column and row fields start at 1, unlike the serial-number page, whose counters
        // start at 0. current_snnumber_2 stops at 999999; the other fields reach 99999999.
        col_position = ltSpin(page_6, "col_position", 1, 99999999, 1);
        lPageWidth_63 = ltMake<QLabel>(page_6, "lPageWidth_63");
        sn_stepnum_2 = ltSpin(page_6, "sn_stepnum_2", 0, 99999999, 1);
        lPageWidth_27 = ltMake<QLabel>(page_6, "lPageWidth_27");
        // The dialog declares on_min_snnumber_2_valueChanged and on_max_snnumber_2_valueChanged,
        // which connectSlotsByName attaches to these two spin boxes.
        min_snnumber_2 = ltSpin(page_6, "min_snnumber_2", 1, 99999999, 1);
        lPageWidth_64 = ltMake<QLabel>(page_6, "lPageWidth_64");
        per_marknum_2 = ltSpin(page_6, "per_marknum_2", 0, 99999999, 0);
        lPageWidth_28 = ltMake<QLabel>(page_6, "lPageWidth_28");
        max_snnumber_2 = ltSpin(page_6, "max_snnumber_2", 1, 99999999, 9999);
        lPageWidth_29 = ltMake<QLabel>(page_6, "lPageWidth_29");
        current_marknum_2 = ltSpin(page_6, "current_marknum_2", 0, 99999999, 0);
        lPageWidth_65 = ltMake<QLabel>(page_6, "lPageWidth_65");
        current_snnumber_2 = ltSpin(page_6, "current_snnumber_2", 1, 999999, 1);
        cb_readfileeverytime = ltMake<QCheckBox>(page_6, "cb_readfileeverytime");
        lPageWidth_30 = ltMake<QLabel>(page_6, "lPageWidth_30");
        float_keepbit = ltSpin(page_6, "float_keepbit", 0, 99999999, 0);
        // Null cells are skipped by the check below. That leaves row 3, column 2 and row 4,
        // columns 2 and 3 empty, with cb_readfileeverytime in column 3 of row 3.
        QWidget* cells[5][4] = {{lPageWidth_26, col_position, lPageWidth_63, sn_stepnum_2},
                                {lPageWidth_27, min_snnumber_2, lPageWidth_64, per_marknum_2},
                                {lPageWidth_28, max_snnumber_2, lPageWidth_29, current_marknum_2},
                                {lPageWidth_65, current_snnumber_2, nullptr, cb_readfileeverytime},
                                {lPageWidth_30, float_keepbit, nullptr, nullptr}};
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 4; ++c)
                if (cells[r][c])
                    grid->addWidget(cells[r][c], r, c);
        v->addLayout(grid);
        cb_autorun = ltMake<QCheckBox>(page_6, "cb_autorun");
        // Automatic cycling starts on; the other three options start off.
        cb_autorun->setChecked(true);
        cb_globalDB = ltMake<QCheckBox>(page_6, "cb_globalDB");
        cb_fillbits = ltMake<QCheckBox>(page_6, "cb_fillbits");
        cb_syncrow = ltMake<QCheckBox>(page_6, "cb_syncrow");
        for (QCheckBox* c : {cb_autorun, cb_globalDB, cb_fillbits, cb_syncrow})
            v->addWidget(c);
        v->addStretch();
    }
    stackedWidget->addWidget(page_6);

    // ---- page 7, keyboard ----
    page_7 = ltMake<QWidget>(stackedWidget, "page_7");
    {
        auto* v = ltPageLayout(page_7);
        lPageWidth_82 = ltMake<QLabel>(page_7, "lPageWidth_82");
        le_keyboardtext = ltMake<QLineEdit>(page_7, "le_keyboardtext");
        v->addLayout(ltRow({lPageWidth_82, le_keyboardtext}));
        cb_fixedletter_keyboard = ltMake<QCheckBox>(page_7, "cb_fixedletter_keyboard");
        // The fixed-count spin box (0 to 99) starts disabled; its check box is attached by name to
        // on_cb_fixedletter_keyboard_toggled.
        sb_fixedletter_keyboard = ltSpin(page_7, "sb_fixedletter_keyboard", 0, 99, 0);
        sb_fixedletter_keyboard->setEnabled(false);
        v->addLayout(ltRow({cb_fixedletter_keyboard, sb_fixedletter_keyboard}));
        ltTimeoutRow(page_7, v, cb_connecttimeout_keyboard, sb_connecttimeout_keyboard, cb_timeoutmode_keyboard,
                     "cb_connecttimeout_keyboard", "sb_connecttimeout_keyboard", "cb_timeoutmode_keyboard", false);
        // The only block given an empty-cell label, so this grid gets the 70-pixel radios and the
        // 3:1:3 column stretches.
        ltExtractBlock(page_7, v,
                       {&cb_extractenable_keyboard, &rb_keepmode_keyboard, &rb_reducemode_keyboard, &line_7,
                        &rb_leftenable_keyboard, &rb_rightenable_keyboard, &rb_midenable_keyboard, &lPageWidth_100,
                        &lPageWidth_101, &lPageWidth_102, &lPageWidth_99, &spinBox_leftlen_keyboard,
                        &spinBox_rightlen_keyboard, &spinBox_midposition_keyboard, &spinBox_midlen_keyboard,
                        {"cb_extractenable_keyboard", "rb_keepmode_keyboard", "rb_reducemode_keyboard", "line_7",
                         "rb_leftenable_keyboard", "lPageWidth_100", "spinBox_leftlen_keyboard",
                         "rb_rightenable_keyboard", "lPageWidth_101", "spinBox_rightlen_keyboard",
                         "rb_midenable_keyboard", "lPageWidth_102", "spinBox_midposition_keyboard",
                         "lPageWidth_99", "spinBox_midlen_keyboard"}},
                       &label_18);
        v->addStretch();
    }
    stackedWidget->addWidget(page_7);

    // ---- page 8, database ----
    page_8 = ltMake<QWidget>(stackedWidget, "page_8");
    {
        auto* v = ltPageLayout(page_8);
        lPageWidth_88 = ltMake<QLabel>(page_8, "lPageWidth_88");
        // Three driver choices, named by retranslateUi in item order.
        comboBox_16 = ltCombo(page_8, "comboBox_16", 3);
        v->addLayout(ltRow({lPageWidth_88, comboBox_16}));
        lPageWidth_83 = ltMake<QLabel>(page_8, "lPageWidth_83");
        position_fixedx_45 = ltMake<QLineEdit>(page_8, "position_fixedx_45");
        pushButton_4 = ltMake<QPushButton>(page_8, "pushButton_4");
        v->addLayout(ltRow({lPageWidth_83, position_fixedx_45, pushButton_4}));
        lPageWidth_87 = ltMake<QLabel>(page_8, "lPageWidth_87");
        position_fixedx_40 = ltMake<QLineEdit>(page_8, "position_fixedx_40");
        v->addLayout(ltRow({lPageWidth_87, position_fixedx_40}));
        lPageWidth_86 = ltMake<QLabel>(page_8, "lPageWidth_86");
        position_fixedx_44 = ltMake<QLineEdit>(page_8, "position_fixedx_44");
        // Password echo mode hides what is typed into this field.
        position_fixedx_44->setEchoMode(QLineEdit::Password);
        v->addLayout(ltRow({lPageWidth_86, position_fixedx_44}));
        lPageWidth_85 = ltMake<QLabel>(page_8, "lPageWidth_85");
        position_fixedx_43 = ltMake<QLineEdit>(page_8, "position_fixedx_43");
        v->addLayout(ltRow({lPageWidth_85, position_fixedx_43}));
        lPageWidth_89 = ltMake<QLabel>(page_8, "lPageWidth_89");
        // Start row and step each run from 0 to 99.
        spinBox = ltSpin(page_8, "spinBox", 0, 99, 0);
        v->addLayout(ltRow({lPageWidth_89, spinBox}));
        lPageWidth_84 = ltMake<QLabel>(page_8, "lPageWidth_84");
        spinBox_2 = ltSpin(page_8, "spinBox_2", 0, 99, 0);
        v->addLayout(ltRow({lPageWidth_84, spinBox_2}));
        cbCurrentAttributes_21 = ltMake<QCheckBox>(page_8, "cbCurrentAttributes_21");
        cbCurrentAttributes_22 = ltMake<QCheckBox>(page_8, "cbCurrentAttributes_22");
        cbCurrentAttributes_25 = ltMake<QCheckBox>(page_8, "cbCurrentAttributes_25");
        for (QCheckBox* c : {cbCurrentAttributes_21, cbCurrentAttributes_22, cbCurrentAttributes_25})
            v->addWidget(c);
        v->addStretch();
    }
    stackedWidget->addWidget(page_8);

    // ---- page 9, random string ----
    page = ltMake<QWidget>(stackedWidget, "page");
    {
        auto* v = ltPageLayout(page);
        lPageWidth_90 = ltMake<QLabel>(page, "lPageWidth_90");
        le_randomformat = ltMake<QLineEdit>(page, "le_randomformat");
        v->addLayout(ltRow({lPageWidth_90, le_randomformat}));
        // Both tip boxes are disabled so they cannot be edited or focused. They are capped at 51
        // pixels and indented by the same 40-pixel spacer the extraction blocks use.
        plainTextEdit = ltMake<QPlainTextEdit>(page, "plainTextEdit");
        plainTextEdit->setEnabled(false);
        plainTextEdit->setStyleSheet("background-color: rgb(85, 170, 255);");
        plainTextEdit->setMaximumHeight(51);
        plainTextEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        plainTextEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* tip1 = new QHBoxLayout();
        tip1->addItem(new QSpacerItem(40, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
        tip1->addWidget(plainTextEdit);
        v->addLayout(tip1);
        lPageWidth_91 = ltMake<QLabel>(page, "lPageWidth_91");
        le_randomfilter = ltMake<QLineEdit>(page, "le_randomfilter");
        v->addLayout(ltRow({lPageWidth_91, le_randomfilter}));
        plainTextEdit_2 = ltMake<QPlainTextEdit>(page, "plainTextEdit_2");
        plainTextEdit_2->setEnabled(false);
        plainTextEdit_2->setStyleSheet("background-color: rgb(85, 170, 255);");
        plainTextEdit_2->setMaximumHeight(51);
        plainTextEdit_2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* tip2 = new QHBoxLayout();
        tip2->addItem(new QSpacerItem(40, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
        tip2->addWidget(plainTextEdit_2);
        v->addLayout(tip2);
        lPageWidth_92 = ltMake<QLabel>(page, "lPageWidth_92");
        le_randomstr = ltMake<QLineEdit>(page, "le_randomstr");
        v->addLayout(ltRow({lPageWidth_92, le_randomstr}));
        tb_refresh = ltMake<QToolButton>(page, "tb_refresh");
        // Stretches on both sides centre the refresh button.
        v->addLayout(ltRow({nullptr, tb_refresh, nullptr}));
        lPageWidth_93 = ltMake<QLabel>(page, "lPageWidth_93");
        sb_refreshtimes = ltSpin(page, "sb_refreshtimes", 0, 99, 1);
        // Refresh count 0 to 99 (start 1), with seven units filled in by retranslateUi.
        cbox_randomIndex = ltCombo(page, "cbox_randomIndex", 7);
        v->addLayout(ltRow({lPageWidth_93, sb_refreshtimes, cbox_randomIndex}));
        v->addStretch();
    }
    stackedWidget->addWidget(page);

    // ---- page 10, hook text ----
    page_9 = ltMake<QWidget>(stackedWidget, "page_9");
    {
        auto* v = ltPageLayout(page_9);
        lPageWidth_94 = ltMake<QLabel>(page_9, "lPageWidth_94");
        // Starts with no items; the header's refreshHookList fills it with the texts the hook page
        // offers.
        cbox_entitylist = ltMake<QComboBox>(page_9, "cbox_entitylist");
        auto* row = ltRow({lPageWidth_94, cbox_entitylist});
        // Label and combo share the row 1:2, so the combo gets two thirds of the spare width.
        row->setStretch(0, 1);
        row->setStretch(1, 2);
        v->addLayout(row);
        ltExtractBlock(page_9, v,
                       {&cbox_extractenable, &rb_extractkeep, &rb_extractremove, &line_8, &rb_extractleft,
                        &rb_extractright, &rb_extractmid, &lPageWidth_95, &lPageWidth_96, &lPageWidth_97,
                        &lPageWidth_98, &spinBox_leftlen, &spinBox_rightlen, &spinBox_midposition, &spinBox_midlen,
                        {"cbox_extractenable", "rb_extractkeep", "rb_extractremove", "line_8", "rb_extractleft",
                         "lPageWidth_95", "spinBox_leftlen", "rb_extractright", "lPageWidth_96", "spinBox_rightlen",
                         "rb_extractmid", "lPageWidth_97", "spinBox_midposition", "lPageWidth_98",
                         "spinBox_midlen"}},
                       nullptr);
        v->addStretch();
    }
    stackedWidget->addWidget(page_9);

    // ---- page 11, production list file ----
    page_10 = ltMake<QWidget>(stackedWidget, "page_10");
    {
        auto* v = ltPageLayout(page_10);
        label_3 = ltMake<QLabel>(page_10, "label_3");
        // A warning line in red, with its text set by retranslateUi.
        label_3->setStyleSheet("color: rgb(255, 0, 0);");
        v->addWidget(label_3);
        lPageWidth_81 = ltMake<QLabel>(page_10, "lPageWidth_81");
        le_fileloadpath_2 = ltMake<QLineEdit>(page_10, "le_fileloadpath_2");
        pushButton_fileopen_2 = ltMake<QPushButton>(page_10, "pushButton_fileopen_2");
        v->addLayout(ltRow({lPageWidth_81, le_fileloadpath_2, pushButton_fileopen_2}));
        lPageWidth_31 = ltMake<QLabel>(page_10, "lPageWidth_31");
        // Column pointer from 1 to 10, attached by name to on_col_position_2_valueChanged.
        col_position_2 = ltSpin(page_10, "col_position_2", 1, 10, 1);
        v->addLayout(ltRow({lPageWidth_31, col_position_2, nullptr}));
        tw_data = ltMake<QTableWidget>(page_10, "tw_data");
        // Cells open for editing only on a double-click or the edit key, and selection takes one
        // whole row. Edits end up in on_tw_data_cellChanged, where the dialog's fillingTable flag
        // tells them apart from the dialog's own filling.
        tw_data->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
        tw_data->setSelectionMode(QAbstractItemView::SingleSelection);
        tw_data->setSelectionBehavior(QAbstractItemView::SelectRows);
        // Long cell texts are shortened in the middle so both ends stay visible. The last column
        // stretches to the table's width, and rows are held at 30 pixels, as both default and
        // minimum.
        tw_data->setTextElideMode(Qt::ElideMiddle);
        tw_data->horizontalHeader()->setVisible(false);
        tw_data->horizontalHeader()->setHighlightSections(false);
        tw_data->horizontalHeader()->setStretchLastSection(true);
        tw_data->verticalHeader()->setVisible(false);
        tw_data->verticalHeader()->setHighlightSections(false);
        tw_data->verticalHeader()->setDefaultSectionSize(30);
        tw_data->verticalHeader()->setMinimumSectionSize(30);
        v->addWidget(tw_data);
    }
    stackedWidget->addWidget(page_10);

    // ---- buttons ----
    pushButton_confirm = ltMake<QPushButton>(dialog, "pushButton_confirm");
    // Confirm never takes keyboard focus, so clicking it leaves focus in the field the operator
    // was editing.
    pushButton_confirm->setFocusPolicy(Qt::NoFocus);
    pushButton_cancle = ltMake<QPushButton>(dialog, "pushButton_cancle");
    outer->addLayout(ltRow({nullptr, pushButton_confirm, pushButton_cancle}));

    // Only the first three selector radios are chained here; every other widget keeps Qt's default
    // tab order.
    QWidget::setTabOrder(rb_text, rb_serialnum);
    QWidget::setTabOrder(rb_serialnum, rb_date);

    retranslateUi(dialog);

    // A setting button follows its check box from the first toggle on.
    QObject::connect(cb_inputio, &QCheckBox::toggled, tb_markfinishioinput, &QWidget::setEnabled);
    QObject::connect(cb_keybutton, &QCheckBox::toggled, tb_markfinishkeyboard, &QWidget::setEnabled);
    QObject::connect(cb_ioreset, &QCheckBox::toggled, tb_snresetioinput, &QWidget::setEnabled);
    QObject::connect(cb_keyboardreset, &QCheckBox::toggled, tb_snresetkeyboard, &QWidget::setEnabled);

    // Start on the fixed-text page and on the first timeout mode. Each combo already has index 0
    // current after its first addItem, so these calls leave it there.
    stackedWidget->setCurrentIndex(0);
    cb_timeoutmode_net->setCurrentIndex(0);
    cb_timeoutmode_serialport->setCurrentIndex(0);
    cb_timeoutmode_keyboard->setCurrentIndex(0);
    // Attaches every dialog slot named on_<objectName>_<signal> to the matching child. It runs
    // last because the children must exist and carry their final names by then.
    QMetaObject::connectSlotsByName(dialog);
}

// Sets every visible text through ltTr and renames combo items by index only. It therefore needs
// setupUi to have created all widgets and every combo's item count first.
void Ui::PW_DlgLaserText::retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(ltTr("Variable Text"));
    gbtexttype->setTitle(ltTr("类型"));
    // kinds runs parallel to buttons and to the selector tables in setupUi, one text per selector
    // row.
    const char* kinds[] = {"Text", "SN", "Date", "Time", "Network", "Serial port", "File", "Keyboard",
                           "Database", "Randomnumber", "HookText", "File2"};
    QRadioButton* buttons[] = {rb_text, rb_serialnum, rb_date, rb_time, rb_network, rb_serialport,
                               rb_file, rb_keyboard, rb_sql, rb_random, rb_hooktext, rb_file_dedevo};
    for (int i = 0; i < 12; ++i)
        buttons[i]->setText(ltTr(kinds[i]));
    for (QLabel* l : {label_6, label_7, label_8, label_9, label_10, label_11, label_12, label_13, label_14,
                      label_15, label_16, label_17})
        l->setText(QString());
    pushButton_confirm->setText(ltTr("Confirm"));
    pushButton_cancle->setText(ltTr("Cancel"));

    lPageHeight_5->setText(ltTr("text"));
    // Each call after setup clears normal_text; the same holds for every field below that is given
    // an empty string or a fixed text, so a value typed into it is lost.
    normal_text->setText(QString());
    bgNumber_6->setTitle(ltTr("Text type"));
    rb_typetext->setText(ltTr("text"));
    rb_typelinefeed->setText(ltTr("line break"));
    rb_typeusername->setText(ltTr("user name"));

    lPageWidth_22->setText(ltTr("start SN"));
    lPageWidth_59->setText(ltTr("step"));
    lPageWidth_23->setText(ltTr("end SN"));
    lPageWidth_60->setText(ltTr("repeat times"));
    lPageWidth_24->setText(ltTr("current SN"));
    lPageWidth_25->setText(ltTr("current times"));
    cb_addzero->setText(ltTr("fill prepose zero"));
    cb_autoloop->setText(ltTr("loop"));
    lPageWidth_62->setText(ltTr("digit"));
    groupBox->setTitle(ltTr("Triggle"));
    cb_markfinishsignal->setText(ltTr("Mark completion signal"));
    cb_inputio->setText(ltTr("IO Input"));
    tb_markfinishioinput->setText(ltTr("setting"));
    cb_keybutton->setText(ltTr("Keyboard"));
    tb_markfinishkeyboard->setText(ltTr("setting"));
    label_2->setText(ltTr("Filter Characters"));
    tb_addfilter->setText(ltTr("+"));
    tb_delfilter->setText(ltTr("-"));
    tableWidget_filter->horizontalHeaderItem(0)->setText(ltTr("filter"));
    lPageWidth_61->setText(ltTr("radix"));
    // Texts in combo order; index 3 is the custom entry, the one beside tb_customradix.
    const char* radixes[] = {"decimal", "hexadecimal uppercase", "hexadecimal lowercase", "Custom"};
    for (int i = 0; i < 4; ++i)
        comboBox_decimal->setItemText(i, ltTr(radixes[i]));
    tb_customradix->setText(ltTr("Custom"));
    groupBox_2->setTitle(ltTr("reset"));
    cb_resetdate->setText(ltTr("date"));
    // Index 0 is every day and indexes 1 to 31 show their own number, so index d means day d.
    // These numbers go through QString::number, not ltTr, and are never translated.
    cbox_resetdate->setItemText(0, ltTr("Everyday"));
    for (int d = 1; d <= 31; ++d)
        cbox_resetdate->setItemText(d, QString::number(d));
    label->setText(ltTr("reset time"));
    tb_resettimeadd->setText(ltTr("+"));
    tb_resettimereduce->setText(ltTr("-"));
    cb_ioreset->setText(ltTr("IO Input"));
    tb_snresetioinput->setText(ltTr("setting"));
    cb_keyboardreset->setText(ltTr("Keyboard"));
    tb_snresetkeyboard->setText(ltTr("setting"));
    cb_autoreset->setText(ltTr("reset after startup"));

    rdb_year_total->setText(ltTr("year-"));
    cbCustomYear->setText(ltTr("Custom"));
    rdb_year_simple->setText(ltTr("year-"));
    rdb_month->setText(ltTr("mouth-"));
    rdb_day->setText(ltTr("day-"));
    rdb_dayofyear->setText(ltTr("days-"));
    rdb_week->setText(ltTr("week-"));
    rdb_weekofyear->setText(ltTr("weeks-"));
    // All seven sample labels start as "1".
    for (QLabel* l : {year_total, year_simple, month_total, day_total, day_of_year, week, week_of_year})
        l->setText(ltTr("1"));
    rdb_customdate->setText(ltTr("Custom"));
    le_customdate->setText(ltTr("yyyyMMdd"));
    le_customdate->setPlaceholderText(QString());
    label_4->setText(ltTr("<html><head/><body><p align=\"center\">?</p></body></html>"));
    label_4->setToolTip(ltTr(
        "<html><head/><body><p>d 天数不带前导零(1至31)</p><p>dd 天数带前导零(01至31)</p><p>ddd "
        "天数用周表示(周一至周日)</p><p>dddd 天数用星期表示(星期一至星期天)</p><p>M 月份不带前导零(1至12)</p><p>MM "
        "月份带前导零(01至12)</p><p>MMM 月份名称(1月至12月)</p><p>MMMM 月份名称(一月至十二月)</p><p>yy "
        "年份用两位数表示(00至99)</p><p>yyyy 年份用四位数表示(如2022)<br/></p><p>例子</p><p>格式 "
        "显示</p><p>今天是dd.MM.yyyy 今天是22.01.2022</p></body></html>"));
    lPageWidth_69->setText(ltTr("date offset"));
    const char* units[] = {"天", "周", "月", "年", "小时", "分钟"};
    for (int i = 0; i < 6; ++i)
        cb_dateoffset->setItemText(i, ltTr(units[i]));
    cb_addzero_2->setText(ltTr("fill prepose zero"));

    bgNumber_4->setTitle(QString());
    rb_hour24->setText(ltTr("hour-24"));
    rb_hour12->setText(ltTr("hour-12"));
    rb_minuter->setText(ltTr("minute"));
    rb_second->setText(ltTr("second"));
    rb_timesection->setText(ltTr("time slot"));
    rb_timet->setText(ltTr("time stamp"));
    rb_customtime->setText(ltTr("Custom"));
    cBox_customtime->setItemText(0, ltTr("Hour: minute: second"));
    cBox_customtime->setItemText(1, ltTr("Hour: minute"));
    cb_addzero_3->setText(ltTr("fill prepose zero"));
    cb_addzero_4->setText(ltTr("Real-time refresh"));
    label_5->setText(ltTr("time slots"));
    tb_addtimesection->setText(ltTr("+"));
    tb_deltimesection->setText(ltTr("-"));

    // The two timeout modes are shared by the three channel pages, and the loops below give the
    // four extraction blocks one set of texts, so a change of wording changes every page alike.
    const char* timeoutModes[] = {"stop operation", "keep the original content"};
    for (QComboBox* c : {cb_timeoutmode_net, cb_timeoutmode_serialport, cb_timeoutmode_keyboard})
        for (int i = 0; i < 2; ++i)
            c->setItemText(i, ltTr(timeoutModes[i]));
    for (QCheckBox* c : {cb_connecttimeout_net, cb_connecttimeout_serialport, cb_connecttimeout_keyboard})
        c->setText(ltTr("receive timeout (ms)"));
    for (QCheckBox* c : {cb_extractenable_net, cb_extractenable_serialport, cb_extractenable_keyboard,
                         cbox_extractenable})
        c->setText(ltTr("enable interception"));
    for (QRadioButton* r : {rb_keepmode_net, rb_keepmode_serialport, rb_keepmode_keyboard, rb_extractkeep})
        r->setText(ltTr("reserve"));
    for (QRadioButton* r : {rb_reducemode_net, rb_reducemode_serialport, rb_reducemode_keyboard, rb_extractremove})
        r->setText(ltTr("remove"));
    for (QRadioButton* r : {rb_leftenable_net, rb_leftenable_serialport, rb_leftenable_keyboard, rb_extractleft})
        r->setText(ltTr("left"));
    for (QRadioButton* r : {rb_rightenable_net, rb_rightenable_serialport, rb_rightenable_keyboard, rb_extractright})
        r->setText(ltTr("right"));
    for (QRadioButton* r : {rb_midenable_net, rb_midenable_serialport, rb_midenable_keyboard, rb_extractmid})
        r->setText(ltTr("middle"));
    // Twelve length labels (three per block) get "len" and the four position labels get "pos"; a
    // label left out of both loops would keep an empty text.
    for (QLabel* l : {lPageWidth_105, lPageWidth_103, lPageWidth_104, lPageWidth_110, lPageWidth_107, lPageWidth_108,
                      lPageWidth_100, lPageWidth_101, lPageWidth_99, lPageWidth_95, lPageWidth_96, lPageWidth_98})
        l->setText(ltTr("len"));
    for (QLabel* l : {lPageWidth_106, lPageWidth_109, lPageWidth_102, lPageWidth_97})
        l->setText(ltTr("pos"));

    lPageWidth_70->setText(ltTr("IP Address"));
    le_netipaddr->setText(ltTr("192.168.0.1"));
    lPageWidth_71->setText(ltTr("port"));
    le_netipport->setText(ltTr("1000"));
    tb_networksetting->setText(ltTr("setting"));
    lPageWidth_72->setText(ltTr("command"));
    le_command_net->setText(ltTr("TCP:string"));
    rb_typelinefeed_2->setText(ltTr("line break"));
    cb_ignoreenter_net->setText(ltTr("ignore carriage returns"));

    lPageWidth_73->setText(ltTr("port"));
    le_serialportnum->setText(QString());
    le_serialportnum->setPlaceholderText(QString());
    tb_serialportsetting->setText(ltTr("setting"));
    lPageWidth_74->setText(ltTr("command"));
    le_command_serialport->setText(ltTr("COM:string"));
    le_command_serialport->setPlaceholderText(ltTr("TCP:give me string!"));
    cb_ignoreenter_serialport->setText(ltTr("ignore carriage returns"));

    lPageWidth_80->setText(ltTr("file:"));
    le_fileloadpath->setText(QString());
    pushButton_fileopen->setText(ltTr(">>"));
    lPageWidth_26->setText(ltTr("col pointer"));
    lPageWidth_63->setText(ltTr("step"));
    lPageWidth_27->setText(ltTr("start row"));
    lPageWidth_64->setText(ltTr("repeat times"));
    lPageWidth_28->setText(ltTr("end row"));
    lPageWidth_29->setText(ltTr("current times"));
    lPageWidth_65->setText(ltTr("current row"));
    cb_readfileeverytime->setText(ltTr("refresh first"));
    lPageWidth_30->setText(ltTr("digits"));
    cb_autorun->setText(ltTr("Automatic cycle"));
    cb_globalDB->setText(ltTr("Global Database"));
    cb_fillbits->setText(ltTr("fill prepose zero"));
    cb_syncrow->setText(ltTr("synchronization row pointer"));

    lPageWidth_82->setText(ltTr("prompt"));
    le_keyboardtext->setText(ltTr("Please enter the marking content"));
    le_keyboardtext->setPlaceholderText(QString());
    cb_fixedletter_keyboard->setText(ltTr("fixed char number"));
    label_18->setText(QString());

    lPageWidth_88->setText(ltTr("SQL drive"));
    comboBox_16->setItemText(0, ltTr("SQL Server"));
    comboBox_16->setItemText(1, ltTr("ODBC Driver"));
    comboBox_16->setItemText(2, ltTr("SQLite"));
    lPageWidth_83->setText(ltTr("file:"));
    position_fixedx_45->setText(QString());
    pushButton_4->setText(ltTr(">>"));
    lPageWidth_87->setText(ltTr("user id"));
    position_fixedx_40->setText(QString());
    lPageWidth_86->setText(ltTr("password"));
    position_fixedx_44->setText(QString());
    lPageWidth_85->setText(ltTr("SQL command"));
    position_fixedx_43->setText(QString());
    lPageWidth_89->setText(ltTr("start row"));
    lPageWidth_84->setText(ltTr("step"));
    cbCurrentAttributes_21->setText(ltTr("Automatic cycle"));
    cbCurrentAttributes_22->setText(ltTr("Read the entire database file"));
    cbCurrentAttributes_25->setText(ltTr("fill prepose zero"));

    lPageWidth_90->setText(ltTr("Format"));
    le_randomformat->setText(QString());
    le_randomformat->setPlaceholderText(ltTr("**@@##"));
    plainTextEdit->setPlainText(ltTr("Tip: * = numeral\n @ = lowercase letters\n # = uppercase letters"));
    lPageWidth_91->setText(ltTr("Filter Characters"));
    le_randomfilter->setText(QString());
    le_randomfilter->setPlaceholderText(ltTr("P,Q"));
    plainTextEdit_2->setPlainText(ltTr("Tip: One of multiple filter \ncharacters Separated by commas"));
    lPageWidth_92->setText(ltTr("Current Content"));
    le_randomstr->setText(QString());
    le_randomstr->setPlaceholderText(ltTr("jf23DF"));
    tb_refresh->setText(ltTr("manual refresh"));
    lPageWidth_93->setText(ltTr("refresh frequency"));
    // Seven texts for the seven items cbox_randomIndex was made with; a longer list would need a
    // larger count in ltCombo.
    const char* refreshUnits[] = {"times", "day", "week", "month", "year", "hour", "minute"};
    for (int i = 0; i < 7; ++i)
        cbox_randomIndex->setItemText(i, ltTr(refreshUnits[i]));

    lPageWidth_94->setText(ltTr("source(text entity)"));

    label_3->setText(ltTr("注意:文件2类型不可使用多个excel文件数据!"));
    lPageWidth_81->setText(ltTr("file:"));
    le_fileloadpath_2->setText(QString());
    pushButton_fileopen_2->setText(ltTr(">>"));
    lPageWidth_31->setText(ltTr("col pointer"));
}
