/*
 * Builds the whole widget tree of the dialog by hand, mostly at fixed pixel positions, with a few
 * local layouts inside carrier widgets. Eleven pages are added to stackedWidget in a fixed order,
 * and that order is the page index the dialog class uses for each source kind. Small helpers
 * create named children, spin boxes with ranges and combo boxes with empty entries. retranslateUi
 * later fills those entries by index, so each combo's count must match the number of texts written
 * to it. setupUi ends by running retranslateUi, connecting the button box and connecting
 * on_<name>_<signal> slots by object name.
 */
#include "ui/vartext/pw_dlgudivariabletext_ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

template <typename W>
W* udiNamed(QWidget* parent, const char* name) {
    // The new widget is owned by its parent. Its object name is what connectSlotsByName matches
    // against on_<name>_<signal> slots, so renaming a widget breaks its automatic connection.
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

template <typename W>
W* udiAt(QWidget* parent, const char* name, int x, int y, int w, int h) {
    // Fixed geometry in parent coordinates; no layout moves these widgets afterwards.
    W* widget = udiNamed<W>(parent, name);
    widget->setGeometry(x, y, w, h);
    return widget;
}

QSpinBox* udiSpin(QWidget* parent, const char* name, int min, int max, int value) {
    auto* s = udiNamed<QSpinBox>(parent, name);
    // The range is set before the value so the value isn't clamped by QSpinBox's default 0–99
    // range; for example, max_snnumber's 9999 would become 99 if set first.
    s->setRange(min, max);
    s->setValue(value);
    return s;
}

QComboBox* udiCombo(QWidget* parent, const char* name, int count) {
    auto* c = udiNamed<QComboBox>(parent, name);
    // Only empty placeholder entries are added; retranslateUi writes the visible text into each
    // index. For example, cbox_resetdate needs 32 slots: one "every day" entry plus days 1–31.
    for (int i = 0; i < count; ++i)
        c->addItem(QString());
    return c;
}

// A carrier widget for a layout box at a fixed place.
QWidget* udiBox(QWidget* parent, int x, int y, int w, int h) {
    // The carrier's position is fixed; only the layout installed on it arranges its children.
    auto* c = new QWidget(parent);
    c->setGeometry(x, y, w, h);
    return c;
}

void udiRadioPolicy(QRadioButton* r) {
    // A Minimum horizontal policy stops the button from shrinking below its text, and the 18-pixel
    // minimum height keeps its row height when the button sits in a layout.
    r->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    r->setMinimumHeight(18);
}

// Holds addresses of Ui member pointers so one helper can create the same extract block for four
// pages and store the widgets in each page's own fields. The names array follows creation order in
// udiExtractBlock (enable, left, left label, left length, keep, right, …, line), not the field
// order.
struct UdiBlock {
    QCheckBox** enable;
    QRadioButton **left, **keep, **right, **remove, **middle;
    QLabel **leftLabel, **rightLabel, **posLabel, **midLabel;
    QSpinBox **leftLen, **rightLen, **midPos, **midLen;
    QFrame** line;
    const char* names[15];
};

// Lays the block out in rows at y (left/keep), y+30 (right/remove), y+60 (middle and position) and
// y+90 (middle length), with a vertical line at x 230 that separates the side choice from
// keep/remove. The enable box sits 30 pixels above the first row, or 20 on the serial-port page.
// For example, the hook page's y=110 puts the enable box at 80 and the length row at 200.
void udiExtractBlock(QWidget* page, int y, bool serialPage, const UdiBlock& b) {
    *b.enable = udiAt<QCheckBox>(page, b.names[0], 30, serialPage ? y - 20 : y - 30, 81, 16);
    *b.left = udiAt<QRadioButton>(page, b.names[1], 50, y, 47, 18);
    *b.leftLabel = udiAt<QLabel>(page, b.names[2], 120, y, 31, 20);
    *b.leftLen = udiSpin(page, b.names[3], 0, 99, 0);
    (*b.leftLen)->setGeometry(160, y, 51, 22);
    *b.keep = udiAt<QRadioButton>(page, b.names[4], 250, y, 47, 18);
    *b.right = udiAt<QRadioButton>(page, b.names[5], 50, y + 30, 47, 18);
    *b.rightLabel = udiAt<QLabel>(page, b.names[6], 120, y + 30, 31, 20);
    *b.rightLen = udiSpin(page, b.names[7], 0, 99, 0);
    (*b.rightLen)->setGeometry(160, y + 30, 51, 22);
    *b.remove = udiAt<QRadioButton>(page, b.names[8], 250, y + 30, 47, 18);
    *b.middle = udiAt<QRadioButton>(page, b.names[9], 50, y + 60, 51, 18);
    *b.posLabel = udiAt<QLabel>(page, b.names[10], 120, y + 60, 31, 20);
    *b.midPos = udiSpin(page, b.names[11], 0, 99, 0);
    (*b.midPos)->setGeometry(160, y + 60, 51, 22);
    *b.midLabel = udiAt<QLabel>(page, b.names[12], 120, y + 90, 31, 20);
    *b.midLen = udiSpin(page, b.names[13], 0, 99, 0);
    (*b.midLen)->setGeometry(160, y + 90, 51, 22);
    *b.line = udiAt<QFrame>(page, b.names[14], 230, y, 3, 115);
    (*b.line)->setFrameShape(QFrame::VLine);
    (*b.line)->setFrameShadow(QFrame::Sunken);
    // The five radio buttons share one parent page, so unless they are put into button groups they
    // form a single auto-exclusive set.
    for (QRadioButton* r : {*b.left, *b.keep, *b.right, *b.remove, *b.middle})
        udiRadioPolicy(r);
}

QString udiTr(const char* s) {
    // Uses the class name as the translation context, so the form's strings are translated
    // separately from the "QObject" strings used in the dialog's own source file.
    return QCoreApplication::translate("PW_DlgUDIVariableText", s);
}

} // namespace

void Ui::PW_DlgUDIVariableText::setupUi(QDialog* dialog) {
    // A name already given by the caller is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName("PW_DlgUDIVariableText");
    dialog->resize(491, 462);
    dialog->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    dialog->setMinimumSize(300, 190);

    // The group box holds the eleven source-kind radio buttons stacked down the left side.
    gbtexttype = udiAt<QGroupBox>(dialog, "gbtexttype", 9, 9, 101, 361);
    // Each entry gives a button's field, object name, y position and width; the ids that link
    // buttons to pages are assigned by the dialog constructor, not by this table.
    struct Sel {
        QRadioButton** button;
        const char* name;
        int y, w;
    } sel[] = {{&rb_text, "rb_text", 22, 71},         {&rb_serialnum, "rb_serialnum", 49, 59},
               {&rb_date, "rb_date", 76, 47},         {&rb_time, "rb_time", 104, 47},
               {&rb_network, "rb_network", 131, 71},  {&rb_serialport, "rb_serialport", 158, 71},
               {&rb_file, "rb_file", 185, 47},        {&rb_keyboard, "rb_keyboard", 213, 91},
               {&rb_sql, "rb_sql", 241, 77},          {&rb_random, "rb_random", 269, 77},
               {&rb_hooktext, "rb_hooktext", 297, 77}};
    for (const Sel& s : sel) {
        *s.button = udiAt<QRadioButton>(gbtexttype, s.name, 10, s.y, s.w, 18);
        udiRadioPolicy(*s.button);
    }
    // Pages are added below in index order 0–10, and every addWidget call must keep that order.
    stackedWidget = udiAt<QStackedWidget>(dialog, "stackedWidget", 110, 20, 381, 401);

    // ---- page 0 ----
    page_0 = udiNamed<QWidget>(stackedWidget, "page_0");
    lPageHeight_5 = udiAt<QLabel>(page_0, "lPageHeight_5", 30, 10, 31, 20);
    // Holds the fixed text; the three type buttons below write preset text into it.
    normal_text = udiAt<QLineEdit>(page_0, "normal_text", 70, 10, 271, 20);
    bgNumber_6 = udiAt<QGroupBox>(page_0, "bgNumber_6", 30, 60, 311, 111);
    rb_typetext = udiAt<QRadioButton>(bgNumber_6, "rb_typetext", 60, 22, 61, 18);
    rb_typelinefeed = udiAt<QRadioButton>(bgNumber_6, "rb_typelinefeed", 60, 50, 71, 18);
    rb_typeusername = udiAt<QRadioButton>(bgNumber_6, "rb_typeusername", 60, 80, 71, 18);
    for (QRadioButton* r : {rb_typetext, rb_typelinefeed, rb_typeusername})
        udiRadioPolicy(r);
    // Checked here, before the dialog connects its toggled handler, so no preset text is written
    // while the form is built.
    rb_typetext->setChecked(true);
    stackedWidget->addWidget(page_0);

    // ---- page 1 ----
    page_1 = udiNamed<QWidget>(stackedWidget, "page_1");
    {
        // A four-by-four grid of label/spin pairs for the serial counters, with the last row only
        // half filled.
        QWidget* gridBox = udiBox(page_1, 17, 0, 351, 100);
        auto* grid = new QGridLayout(gridBox);
        grid->setContentsMargins(0, 0, 0, 0);
        lPageWidth_22 = udiNamed<QLabel>(gridBox, "lPageWidth_22");
        // Counter spins run from 0 to 99999999; the digit count runs from 1 to 99 and starts at 4.
        min_snnumber = udiSpin(gridBox, "min_snnumber", 0, 99999999, 0);
        lPageWidth_59 = udiNamed<QLabel>(gridBox, "lPageWidth_59");
        sn_stepnum = udiSpin(gridBox, "sn_stepnum", 0, 99999999, 1);
        lPageWidth_23 = udiNamed<QLabel>(gridBox, "lPageWidth_23");
        max_snnumber = udiSpin(gridBox, "max_snnumber", 0, 99999999, 9999);
        lPageWidth_60 = udiNamed<QLabel>(gridBox, "lPageWidth_60");
        per_marknum = udiSpin(gridBox, "per_marknum", 0, 99999999, 0);
        lPageWidth_24 = udiNamed<QLabel>(gridBox, "lPageWidth_24");
        current_snnumber = udiSpin(gridBox, "current_snnumber", 0, 99999999, 0);
        lPageWidth_25 = udiNamed<QLabel>(gridBox, "lPageWidth_25");
        current_marknum = udiSpin(gridBox, "current_marknum", 0, 99999999, 0);
        lPageWidth_62 = udiNamed<QLabel>(gridBox, "lPageWidth_62");
        sn_bitcount = udiSpin(gridBox, "sn_bitcount", 1, 99, 4);
        QWidget* cells[4][4] = {{lPageWidth_22, min_snnumber, lPageWidth_59, sn_stepnum},
                                {lPageWidth_23, max_snnumber, lPageWidth_60, per_marknum},
                                {lPageWidth_24, current_snnumber, lPageWidth_25, current_marknum},
                                {lPageWidth_62, sn_bitcount, nullptr, nullptr}};
        // Null cells are skipped, which leaves the last two cells of row 3 empty.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                if (cells[r][c])
                    grid->addWidget(cells[r][c], r, c);
        // c % 2 gives the spin-box columns 1 and 3 a stretch of 2 and the label columns 0 and 2 a
        // stretch of 1, so the fields get twice the spare width.
        for (int c = 0; c < 4; ++c)
            grid->setColumnStretch(c, c % 2 ? 2 : 1);

        QWidget* optionBox = udiBox(page_1, 20, 110, 341, 18);
        auto* options = new QHBoxLayout(optionBox);
        options->setContentsMargins(0, 0, 0, 0);
        cb_addzero = udiNamed<QCheckBox>(optionBox, "cb_addzero");
        cb_addzero->setChecked(true);
        cb_autoloop = udiNamed<QCheckBox>(optionBox, "cb_autoloop");
        cb_autoloop->setChecked(true);
        options->addWidget(cb_addzero);
        options->addWidget(cb_autoloop);

        // The trigger box holds the finish-signal, input-IO, key-button and end-number options in
        // a vertical layout.
        groupBox = udiAt<QGroupBox>(page_1, "groupBox", 20, 133, 171, 171);
        QWidget* trig = udiBox(groupBox, 10, 13, 151, 111);
        auto* tv = new QVBoxLayout(trig);
        tv->setContentsMargins(0, 0, 0, 0);
        tv->setSpacing(0);
        cb_markfinishsignal = udiNamed<QCheckBox>(trig, "cb_markfinishsignal");
        cb_inputio = udiNamed<QCheckBox>(trig, "cb_inputio");
        cbox_inputio = udiCombo(trig, "cbox_inputio", 7);
        cb_keybutton = udiNamed<QCheckBox>(trig, "cb_keybutton");
        cbox_keybutton = udiCombo(trig, "cbox_keybutton", 7);
        cb_connectendsn = udiNamed<QCheckBox>(trig, "cb_connectendsn");
        // The stretch factors 2, 1, 1, 2 give the two stand-alone check boxes twice the height of
        // the check-and-combo rows.
        tv->addWidget(cb_markfinishsignal, 2);
        auto* r1 = new QHBoxLayout();
        r1->addWidget(cb_inputio);
        r1->addWidget(cbox_inputio);
        tv->addLayout(r1, 1);
        auto* r2 = new QHBoxLayout();
        r2->addWidget(cb_keybutton);
        r2->addWidget(cbox_keybutton);
        tv->addLayout(r2, 1);
        tv->addWidget(cb_connectendsn, 2);
        // A horizontal rule separates the trigger options from the end-number output row.
        line = udiAt<QFrame>(groupBox, "line", 10, 125, 151, 16);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        QWidget* endBox = udiBox(groupBox, 10, 140, 153, 22);
        auto* eh = new QHBoxLayout(endBox);
        eh->setContentsMargins(0, 0, 0, 0);
        cb_endsnoutput = udiNamed<QCheckBox>(endBox, "cb_endsnoutput");
        cbox_endsnoutput = udiCombo(endBox, "cbox_endsnoutput", 7);
        eh->addWidget(cb_endsnoutput, 1);
        eh->addWidget(cbox_endsnoutput, 2);

        groupBox_2 = udiAt<QGroupBox>(page_1, "groupBox_2", 200, 133, 171, 171);
        QWidget* dateBox = udiBox(groupBox_2, 10, 20, 151, 22);
        auto* dh = new QHBoxLayout(dateBox);
        dh->setContentsMargins(0, 0, 0, 0);
        cb_resetdate = udiNamed<QCheckBox>(dateBox, "cb_resetdate");
        // 32 entries are needed for retranslateUi's "every day" entry plus days 1–31.
        cbox_resetdate = udiCombo(dateBox, "cbox_resetdate", 32);
        dh->addWidget(cb_resetdate);
        dh->addWidget(cbox_resetdate);
        label = udiAt<QLabel>(groupBox_2, "label", 23, 50, 51, 16);
        listWidget_resettime = udiAt<QListWidget>(groupBox_2, "listWidget_resettime", 80, 48, 81, 40);
        tb_resettimeadd = udiAt<QToolButton>(groupBox_2, "tb_resettimeadd", 20, 70, 21, 18);
        tb_resettimereduce = udiAt<QToolButton>(groupBox_2, "tb_resettimereduce", 50, 70, 21, 18);
        QWidget* lower = udiBox(groupBox_2, 10, 93, 151, 71);
        auto* lv = new QVBoxLayout(lower);
        lv->setContentsMargins(0, 0, 0, 0);
        lv->setSpacing(1);
        checkBox_10 = udiNamed<QCheckBox>(lower, "checkBox_10");
        comboBox_7 = udiCombo(lower, "comboBox_7", 7);
        checkBox_9 = udiNamed<QCheckBox>(lower, "checkBox_9");
        comboBox_6 = udiCombo(lower, "comboBox_6", 7);
        checkBox_6 = udiNamed<QCheckBox>(lower, "checkBox_6");
        auto* l1 = new QHBoxLayout();
        l1->addWidget(checkBox_10);
        l1->addWidget(comboBox_7);
        lv->addLayout(l1);
        auto* l2 = new QHBoxLayout();
        l2->addWidget(checkBox_9);
        l2->addWidget(comboBox_6);
        lv->addLayout(l2);
        lv->addWidget(checkBox_6);

        // Radix selector: comboBox_decimal has four entries, and index 3 (custom) reveals label_3
        // and spinBox_radix, which allow radix 2 to 64.
        QWidget* radixBox = udiBox(page_1, 30, 311, 151, 61);
        auto* rv = new QVBoxLayout(radixBox);
        rv->setContentsMargins(0, 0, 0, 0);
        lPageWidth_61 = udiNamed<QLabel>(radixBox, "lPageWidth_61");
        comboBox_decimal = udiCombo(radixBox, "comboBox_decimal", 4);
        auto* rr1 = new QHBoxLayout();
        rr1->addWidget(lPageWidth_61);
        rr1->addWidget(comboBox_decimal);
        rv->addLayout(rr1);
        label_3 = udiNamed<QLabel>(radixBox, "label_3");
        spinBox_radix = udiSpin(radixBox, "spinBox_radix", 2, 64, 2);
        auto* rr2 = new QHBoxLayout();
        rr2->addWidget(label_3);
        rr2->addWidget(spinBox_radix);
        rv->addLayout(rr2);

        QWidget* filterBox = udiBox(page_1, 207, 309, 161, 101);
        auto* fv = new QVBoxLayout(filterBox);
        fv->setContentsMargins(0, 3, 0, 0);
        label_2 = udiNamed<QLabel>(filterBox, "label_2");
        tb_addfilter = udiNamed<QToolButton>(filterBox, "tb_addfilter");
        tb_delfilter = udiNamed<QToolButton>(filterBox, "tb_delfilter");
        auto* fr = new QHBoxLayout();
        fr->addWidget(label_2);
        fr->addWidget(tb_addfilter);
        fr->addWidget(tb_delfilter);
        fv->addLayout(fr);
        // One column without headers; the default width of 158 nearly fills the 161-pixel box, and
        // the horizontal scroll bar is turned off.
        tableWidget_filter = udiNamed<QTableWidget>(filterBox, "tableWidget_filter");
        tableWidget_filter->setColumnCount(1);
        // The header item is created here so retranslateUi can set its text later through
        // horizontalHeaderItem(0).
        tableWidget_filter->setHorizontalHeaderItem(0, new QTableWidgetItem());
        tableWidget_filter->horizontalHeader()->setVisible(false);
        tableWidget_filter->verticalHeader()->setVisible(false);
        tableWidget_filter->setShowGrid(true);
        tableWidget_filter->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        tableWidget_filter->horizontalHeader()->setDefaultSectionSize(158);
        tableWidget_filter->verticalHeader()->setDefaultSectionSize(20);
        tableWidget_filter->verticalHeader()->setMinimumSectionSize(10);
        fv->addWidget(tableWidget_filter);
    }
    stackedWidget->addWidget(page_1);

    // ---- page 2 ----
    page_2 = udiNamed<QWidget>(stackedWidget, "page_2");
    // Each date kind is a radio button followed by a label that previews today's value.
    rdb_year_total = udiAt<QRadioButton>(page_2, "rdb_year_total", 20, 20, 41, 16);
    year_total = udiAt<QLabel>(page_2, "year_total", 60, 20, 54, 16);
    cbCustomYear = udiAt<QCheckBox>(page_2, "cbCustomYear", 130, 20, 61, 20);
    rdb_year_simple = udiAt<QRadioButton>(page_2, "rdb_year_simple", 20, 50, 41, 16);
    year_simple = udiAt<QLabel>(page_2, "year_simple", 60, 50, 54, 16);
    rdb_month = udiAt<QRadioButton>(page_2, "rdb_month", 20, 80, 41, 16);
    month_total = udiAt<QLabel>(page_2, "month_total", 60, 80, 41, 16);
    rdb_day = udiAt<QRadioButton>(page_2, "rdb_day", 20, 110, 41, 16);
    day_total = udiAt<QLabel>(page_2, "day_total", 60, 110, 54, 16);
    rdb_dayofyear = udiAt<QRadioButton>(page_2, "rdb_dayofyear", 20, 140, 41, 16);
    day_of_year = udiAt<QLabel>(page_2, "day_of_year", 60, 140, 54, 16);
    rdb_week = udiAt<QRadioButton>(page_2, "rdb_week", 20, 170, 51, 16);
    week = udiAt<QLabel>(page_2, "week", 70, 170, 54, 16);
    rdb_weekofyear = udiAt<QRadioButton>(page_2, "rdb_weekofyear", 20, 200, 41, 16);
    week_of_year = udiAt<QLabel>(page_2, "week_of_year", 60, 200, 54, 16);
    // Shows the code table for the chosen date kind; the dialog constructor hides it at first.
    listWidget_date = udiAt<QListWidget>(page_2, "listWidget_date", 200, 20, 171, 192);
    rdb_customdate = udiAt<QRadioButton>(page_2, "rdb_customdate", 20, 230, 61, 16);
    le_customdate = udiAt<QLineEdit>(page_2, "le_customdate", 90, 230, 113, 20);
    label_4 = udiAt<QLabel>(page_2, "label_4", 210, 230, 21, 20);
    // label_4 is a small coloured "?" whose tooltip, set in retranslateUi, lists the custom date
    // format tokens.
    label_4->setStyleSheet("background-color: rgb(170, 255, 127);");
    lPageWidth_69 = udiAt<QLabel>(page_2, "lPageWidth_69", 20, 260, 54, 20);
    cb_dateoffset = udiCombo(page_2, "cb_dateoffset", 6);
    cb_dateoffset->setGeometry(80, 260, 61, 20);
    // The date offset is a signed count from -9999 to 9999 in the unit chosen in cb_dateoffset.
    spinBox_dateoffset = udiSpin(page_2, "spinBox_dateoffset", -9999, 9999, 0);
    spinBox_dateoffset->setGeometry(150, 260, 51, 20);
    cb_addzero_2 = udiAt<QCheckBox>(page_2, "cb_addzero_2", 20, 300, 167, 16);
    stackedWidget->addWidget(page_2);

    // ---- page 3 ----
    page_3 = udiNamed<QWidget>(stackedWidget, "page_3");
    // Time kinds are grouped in bgNumber_4; the dialog gathers these seven buttons into timeGroup.
    bgNumber_4 = udiAt<QGroupBox>(page_3, "bgNumber_4", 20, 20, 161, 301);
    rb_hour24 = udiAt<QRadioButton>(bgNumber_4, "rb_hour24", 10, 22, 61, 18);
    rb_hour12 = udiAt<QRadioButton>(bgNumber_4, "rb_hour12", 10, 50, 61, 18);
    rb_minuter = udiAt<QRadioButton>(bgNumber_4, "rb_minuter", 10, 80, 47, 18);
    rb_second = udiAt<QRadioButton>(bgNumber_4, "rb_second", 10, 110, 47, 18);
    rb_timesection = udiAt<QRadioButton>(bgNumber_4, "rb_timesection", 10, 140, 61, 18);
    rb_timet = udiAt<QRadioButton>(bgNumber_4, "rb_timet", 10, 170, 61, 18);
    for (QRadioButton* r : {rb_hour24, rb_hour12, rb_minuter, rb_second, rb_timesection, rb_timet})
        udiRadioPolicy(r);
    rb_customtime = udiAt<QRadioButton>(bgNumber_4, "rb_customtime", 10, 200, 61, 16);
    cBox_customtime = udiCombo(bgNumber_4, "cBox_customtime", 2);
    cBox_customtime->setGeometry(70, 200, 81, 22);
    cb_addzero_3 = udiAt<QCheckBox>(bgNumber_4, "cb_addzero_3", 10, 245, 121, 16);
    cb_addzero_4 = udiAt<QCheckBox>(bgNumber_4, "cb_addzero_4", 10, 270, 131, 16);
    {
        // The time-slot count field with its add and remove buttons, placed above listWidget_time.
        QWidget* slotBox = udiBox(page_3, 190, 30, 161, 22);
        auto* sh = new QHBoxLayout(slotBox);
        sh->setContentsMargins(0, 0, 0, 0);
        label_5 = udiNamed<QLabel>(slotBox, "label_5");
        le_timesectionnum = udiNamed<QLineEdit>(slotBox, "le_timesectionnum");
        tb_addtimesection = udiNamed<QToolButton>(slotBox, "tb_addtimesection");
        tb_deltimesection = udiNamed<QToolButton>(slotBox, "tb_deltimesection");
        for (QWidget* w : std::initializer_list<QWidget*>{label_5, le_timesectionnum, tb_addtimesection,
                                                          tb_deltimesection})
            sh->addWidget(w);
    }
    listWidget_time = udiAt<QListWidget>(page_3, "listWidget_time", 190, 50, 181, 271);
    stackedWidget->addWidget(page_3);

    // ---- page 4, network ----
    page_4 = udiNamed<QWidget>(stackedWidget, "page_4");
    // Network page: address, port and command fields, the timeout options, then an extract block.
    lPageWidth_70 = udiAt<QLabel>(page_4, "lPageWidth_70", 30, 20, 54, 20);
    position_fixedx_30 = udiAt<QLineEdit>(page_4, "position_fixedx_30", 90, 20, 101, 20);
    lPageWidth_71 = udiAt<QLabel>(page_4, "lPageWidth_71", 220, 20, 31, 20);
    position_fixedx_32 = udiAt<QLineEdit>(page_4, "position_fixedx_32", 260, 20, 60, 20);
    lPageWidth_72 = udiAt<QLabel>(page_4, "lPageWidth_72", 30, 50, 54, 20);
    position_fixedx_31 = udiAt<QLineEdit>(page_4, "position_fixedx_31", 90, 50, 231, 20);
    cbCurrentAttributes_28 = udiAt<QCheckBox>(page_4, "cbCurrentAttributes_28", 30, 80, 121, 21);
    spinBox_19 = udiSpin(page_4, "spinBox_19", 0, 99, 0);
    spinBox_19->setGeometry(170, 80, 81, 22);
    cbCurrentAttributes_29 = udiAt<QCheckBox>(page_4, "cbCurrentAttributes_29", 30, 110, 131, 21);
    spinBox_18 = udiSpin(page_4, "spinBox_18", 0, 99, 0);
    spinBox_18->setGeometry(170, 110, 81, 22);
    cbCurrentAttributes_27 = udiAt<QCheckBox>(page_4, "cbCurrentAttributes_27", 30, 140, 71, 21);
    comboBox_3 = udiCombo(page_4, "comboBox_3", 2);
    comboBox_3->setGeometry(170, 140, 151, 22);
    cbCurrentAttributes_15 = udiAt<QCheckBox>(page_4, "cbCurrentAttributes_15", 30, 170, 81, 21);
    // y 230 puts the extract block's enable box at 200, below the ignore-carriage-return box at
    // 170.
    udiExtractBlock(page_4, 230, false,
                    {&checkBox_3, &rb_date_6, &rb_date_7, &rb_time_6, &rb_time_7, &rb_network_4, &lPageWidth_105,
                     &lPageWidth_103, &lPageWidth_106, &lPageWidth_104, &spinBox_14, &spinBox_16, &spinBox_17,
                     &spinBox_15, &line_4,
                     {"checkBox_3", "rb_date_6", "lPageWidth_105", "spinBox_14", "rb_date_7", "rb_time_6",
                      "lPageWidth_103", "spinBox_16", "rb_time_7", "rb_network_4", "lPageWidth_106", "spinBox_17",
                      "lPageWidth_104", "spinBox_15", "line_4"}});
    stackedWidget->addWidget(page_4);

    // ---- page 5, serial port ----
    page_5 = udiNamed<QWidget>(stackedWidget, "page_5");
    // Serial-port page: port, baud rate, data bits, parity and stop bits, followed by the command
    // and timeout options.
    lPageWidth_73 = udiAt<QLabel>(page_5, "lPageWidth_73", 30, 20, 54, 20);
    comboBox_14 = udiCombo(page_5, "comboBox_14", 4);
    comboBox_14->setGeometry(90, 20, 81, 20);
    lPageWidth_78 = udiAt<QLabel>(page_5, "lPageWidth_78", 200, 20, 54, 20);
    comboBox_11 = udiCombo(page_5, "comboBox_11", 11);
    comboBox_11->setGeometry(260, 20, 81, 20);
    lPageWidth_75 = udiAt<QLabel>(page_5, "lPageWidth_75", 30, 50, 54, 20);
    comboBox_12 = udiCombo(page_5, "comboBox_12", 2);
    comboBox_12->setGeometry(90, 50, 81, 20);
    lPageWidth_77 = udiAt<QLabel>(page_5, "lPageWidth_77", 200, 50, 54, 20);
    comboBox_15 = udiCombo(page_5, "comboBox_15", 3);
    comboBox_15->setGeometry(260, 50, 81, 20);
    lPageWidth_76 = udiAt<QLabel>(page_5, "lPageWidth_76", 30, 80, 54, 20);
    comboBox_13 = udiCombo(page_5, "comboBox_13", 3);
    comboBox_13->setGeometry(90, 81, 81, 20);
    lPageWidth_74 = udiAt<QLabel>(page_5, "lPageWidth_74", 33, 110, 41, 20);
    position_fixedx_33 = udiAt<QLineEdit>(page_5, "position_fixedx_33", 90, 110, 251, 20);
    cbCurrentAttributes_30 = udiAt<QCheckBox>(page_5, "cbCurrentAttributes_30", 30, 140, 121, 21);
    spinBox_23 = udiSpin(page_5, "spinBox_23", 0, 99, 0);
    spinBox_23->setGeometry(170, 140, 81, 22);
    cbCurrentAttributes_32 = udiAt<QCheckBox>(page_5, "cbCurrentAttributes_32", 30, 170, 131, 21);
    spinBox_24 = udiSpin(page_5, "spinBox_24", 0, 99, 0);
    spinBox_24->setGeometry(170, 170, 81, 22);
    cbCurrentAttributes_31 = udiAt<QCheckBox>(page_5, "cbCurrentAttributes_31", 30, 200, 71, 21);
    comboBox_4 = udiCombo(page_5, "comboBox_4", 2);
    comboBox_4->setGeometry(170, 200, 151, 22);
    cbCurrentAttributes_16 = udiAt<QCheckBox>(page_5, "cbCurrentAttributes_16", 30, 230, 81, 21);
    // serialPage true moves the enable box only 20 pixels above the block, to 260.
    udiExtractBlock(page_5, 280, true,
                    {&checkBox_4, &rb_date_8, &rb_date_9, &rb_time_9, &rb_time_8, &rb_network_5, &lPageWidth_110,
                     &lPageWidth_107, &lPageWidth_109, &lPageWidth_108, &spinBox_25, &spinBox_21, &spinBox_20,
                     &spinBox_22, &line_5,
                     {"checkBox_4", "rb_date_8", "lPageWidth_110", "spinBox_25", "rb_date_9", "rb_time_9",
                      "lPageWidth_107", "spinBox_21", "rb_time_8", "rb_network_5", "lPageWidth_109", "spinBox_20",
                      "lPageWidth_108", "spinBox_22", "line_5"}});
    stackedWidget->addWidget(page_5);

    // ---- page 6, file ----
    page_6 = udiNamed<QWidget>(stackedWidget, "page_6");
    // File page: data-file path and browse button, then a grid of row and column counters like the
    // serial page's grid.
    lPageWidth_80 = udiAt<QLabel>(page_6, "lPageWidth_80", 10, 20, 61, 20);
    le_fileloadpath = udiAt<QLineEdit>(page_6, "le_fileloadpath", 77, 20, 221, 20);
    pushButton_fileopen = udiAt<QPushButton>(page_6, "pushButton_fileopen", 310, 20, 51, 20);
    {
        QWidget* gridBox = udiBox(page_6, 10, 60, 351, 100);
        auto* grid = new QGridLayout(gridBox);
        grid->setContentsMargins(0, 0, 0, 0);
        lPageWidth_26 = udiNamed<QLabel>(gridBox, "lPageWidth_26");
        // Column, start row, end row and current row all start at 1 here, unlike the serial
        // counters, which start at 0.
        col_position = udiSpin(gridBox, "col_position", 1, 99999999, 1);
        lPageWidth_63 = udiNamed<QLabel>(gridBox, "lPageWidth_63");
        sn_stepnum_2 = udiSpin(gridBox, "sn_stepnum_2", 0, 99999999, 1);
        lPageWidth_27 = udiNamed<QLabel>(gridBox, "lPageWidth_27");
        min_snnumber_2 = udiSpin(gridBox, "min_snnumber_2", 1, 99999999, 1);
        lPageWidth_64 = udiNamed<QLabel>(gridBox, "lPageWidth_64");
        per_marknum_2 = udiSpin(gridBox, "per_marknum_2", 0, 99999999, 0);
        lPageWidth_28 = udiNamed<QLabel>(gridBox, "lPageWidth_28");
        max_snnumber_2 = udiSpin(gridBox, "max_snnumber_2", 1, 99999999, 9999);
        lPageWidth_29 = udiNamed<QLabel>(gridBox, "lPageWidth_29");
        current_marknum_2 = udiSpin(gridBox, "current_marknum_2", 0, 99999999, 0);
        lPageWidth_65 = udiNamed<QLabel>(gridBox, "lPageWidth_65");
        current_snnumber_2 = udiSpin(gridBox, "current_snnumber_2", 1, 999999, 1);
        QWidget* cells[4][4] = {{lPageWidth_26, col_position, lPageWidth_63, sn_stepnum_2},
                                {lPageWidth_27, min_snnumber_2, lPageWidth_64, per_marknum_2},
                                {lPageWidth_28, max_snnumber_2, lPageWidth_29, current_marknum_2},
                                {lPageWidth_65, current_snnumber_2, nullptr, nullptr}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                if (cells[r][c])
                    grid->addWidget(cells[r][c], r, c);
        for (int c = 0; c < 4; ++c)
            grid->setColumnStretch(c, c % 2 ? 2 : 1);
    }
    cb_autorun = udiAt<QCheckBox>(page_6, "cb_autorun", 30, 200, 71, 21);
    cb_autorun->setChecked(true);
    cb_globalDB = udiAt<QCheckBox>(page_6, "cb_globalDB", 30, 230, 111, 21);
    cb_fillbits = udiAt<QCheckBox>(page_6, "cb_fillbits", 30, 260, 181, 21);
    // Its toggled signal reaches on_cb_syncrow_toggled by object name, and that slot writes the
    // choice into the active document.
    cb_syncrow = udiAt<QCheckBox>(page_6, "cb_syncrow", 30, 290, 231, 21);
    stackedWidget->addWidget(page_6);

    // ---- page 7, keyboard ----
    page_7 = udiNamed<QWidget>(stackedWidget, "page_7");
    // Keyboard page: a prompt field, input options and an extract block whose enable box lands at
    // 180.
    lPageWidth_82 = udiAt<QLabel>(page_7, "lPageWidth_82", 33, 20, 41, 20);
    position_fixedx_38 = udiAt<QLineEdit>(page_7, "position_fixedx_38", 80, 20, 211, 20);
    cbCurrentAttributes_20 = udiAt<QCheckBox>(page_7, "cbCurrentAttributes_20", 30, 60, 111, 21);
    cbCurrentAttributes_19 = udiAt<QCheckBox>(page_7, "cbCurrentAttributes_19", 30, 90, 111, 21);
    spinBox_12 = udiSpin(page_7, "spinBox_12", 0, 99, 0);
    spinBox_12->setGeometry(170, 90, 81, 22);
    cbCurrentAttributes_26 = udiAt<QCheckBox>(page_7, "cbCurrentAttributes_26", 30, 120, 131, 21);
    spinBox_13 = udiSpin(page_7, "spinBox_13", 0, 99, 0);
    spinBox_13->setGeometry(170, 120, 81, 22);
    udiExtractBlock(page_7, 210, false,
                    {&checkBox_2, &rb_date_4, &rb_date_5, &rb_time_5, &rb_time_4, &rb_network_3, &lPageWidth_100,
                     &lPageWidth_101, &lPageWidth_102, &lPageWidth_99, &spinBox_8, &spinBox_9, &spinBox_10,
                     &spinBox_11, &line_3,
                     {"checkBox_2", "rb_date_4", "lPageWidth_100", "spinBox_8", "rb_date_5", "rb_time_5",
                      "lPageWidth_101", "spinBox_9", "rb_time_4", "rb_network_3", "lPageWidth_102", "spinBox_10",
                      "lPageWidth_99", "spinBox_11", "line_3"}});
    stackedWidget->addWidget(page_7);

    // ---- page 8, SQL database ----
    page_8 = udiNamed<QWidget>(stackedWidget, "page_8");
    // SQL page: driver, file, user, password and command fields, start row and step, and three
    // options.
    lPageWidth_88 = udiAt<QLabel>(page_8, "lPageWidth_88", 30, 20, 54, 20);
    comboBox_16 = udiCombo(page_8, "comboBox_16", 2);
    comboBox_16->setGeometry(90, 20, 161, 20);
    lPageWidth_83 = udiAt<QLabel>(page_8, "lPageWidth_83", 30, 50, 51, 16);
    position_fixedx_45 = udiAt<QLineEdit>(page_8, "position_fixedx_45", 90, 50, 150, 20);
    pushButton_4 = udiAt<QPushButton>(page_8, "pushButton_4", 250, 50, 31, 20);
    lPageWidth_87 = udiAt<QLabel>(page_8, "lPageWidth_87", 33, 80, 51, 16);
    position_fixedx_40 = udiAt<QLineEdit>(page_8, "position_fixedx_40", 90, 80, 150, 20);
    lPageWidth_86 = udiAt<QLabel>(page_8, "lPageWidth_86", 33, 110, 51, 16);
    position_fixedx_44 = udiAt<QLineEdit>(page_8, "position_fixedx_44", 90, 110, 150, 20);
    // Password echo mode hides the typed password.
    position_fixedx_44->setEchoMode(QLineEdit::Password);
    lPageWidth_85 = udiAt<QLabel>(page_8, "lPageWidth_85", 33, 140, 51, 16);
    position_fixedx_43 = udiAt<QLineEdit>(page_8, "position_fixedx_43", 90, 140, 251, 20);
    lPageWidth_89 = udiAt<QLabel>(page_8, "lPageWidth_89", 33, 170, 51, 20);
    spinBox = udiSpin(page_8, "spinBox", 0, 99, 0);
    spinBox->setGeometry(90, 170, 81, 22);
    lPageWidth_84 = udiAt<QLabel>(page_8, "lPageWidth_84", 33, 200, 51, 20);
    spinBox_2 = udiSpin(page_8, "spinBox_2", 0, 99, 0);
    spinBox_2->setGeometry(90, 200, 81, 22);
    cbCurrentAttributes_21 = udiAt<QCheckBox>(page_8, "cbCurrentAttributes_21", 30, 250, 71, 21);
    cbCurrentAttributes_22 = udiAt<QCheckBox>(page_8, "cbCurrentAttributes_22", 30, 280, 161, 21);
    cbCurrentAttributes_25 = udiAt<QCheckBox>(page_8, "cbCurrentAttributes_25", 30, 310, 181, 21);
    stackedWidget->addWidget(page_8);

    // ---- page 9, random ----
    page = udiNamed<QWidget>(stackedWidget, "page");
    // Random page; its object is named "page" although it is index 9, while the hook page at index
    // 10 is named "page_9".
    lPageWidth_90 = udiAt<QLabel>(page, "lPageWidth_90", 30, 20, 51, 20);
    le_randomformat = udiAt<QLineEdit>(page, "le_randomformat", 90, 20, 150, 20);
    // Disabled, scroll-free text boxes used only as hints for the format and filter fields.
    plainTextEdit = udiAt<QPlainTextEdit>(page, "plainTextEdit", 90, 50, 151, 51);
    plainTextEdit->setEnabled(false);
    plainTextEdit->setStyleSheet("background-color: rgb(85, 170, 255);");
    plainTextEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    plainTextEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lPageWidth_91 = udiAt<QLabel>(page, "lPageWidth_91", 30, 110, 51, 20);
    le_randomfilter = udiAt<QLineEdit>(page, "le_randomfilter", 90, 110, 150, 20);
    plainTextEdit_2 = udiAt<QPlainTextEdit>(page, "plainTextEdit_2", 90, 140, 151, 38);
    plainTextEdit_2->setEnabled(false);
    plainTextEdit_2->setStyleSheet("background-color: rgb(85, 170, 255);");
    plainTextEdit_2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lPageWidth_92 = udiAt<QLabel>(page, "lPageWidth_92", 30, 190, 51, 20);
    le_randomstr = udiAt<QLineEdit>(page, "le_randomstr", 90, 190, 150, 20);
    tb_refresh = udiAt<QToolButton>(page, "tb_refresh", 180, 220, 61, 20);
    lPageWidth_93 = udiAt<QLabel>(page, "lPageWidth_93", 30, 260, 51, 20);
    // The refresh count runs from 0 to 99 and starts at 1; its unit comes from cbox_randomIndex's
    // seven entries.
    sb_refreshtimes = udiSpin(page, "sb_refreshtimes", 0, 99, 1);
    sb_refreshtimes->setGeometry(90, 260, 81, 22);
    cbox_randomIndex = udiCombo(page, "cbox_randomIndex", 7);
    cbox_randomIndex->setGeometry(180, 260, 61, 22);
    stackedWidget->addWidget(page);

    // ---- page 10, hook text ----
    page_9 = udiNamed<QWidget>(stackedWidget, "page_9");
    lPageWidth_94 = udiAt<QLabel>(page_9, "lPageWidth_94", 30, 20, 101, 20);
    // Starts empty; entries must be added with item data, because the dialog looks up and reads
    // hook names through findData and currentData.
    cbox_entitylist = udiAt<QComboBox>(page_9, "cbox_entitylist", 140, 20, 191, 22);
    // This block's radio buttons are split into two groups by the dialog constructor; the blocks
    // on the other pages stay one auto-exclusive set.
    udiExtractBlock(page_9, 110, false,
                    {&cbox_extractenable, &rb_extractleft, &rb_extractkeep, &rb_extractright, &rb_extractremove,
                     &rb_extractmid, &lPageWidth_95, &lPageWidth_96, &lPageWidth_97, &lPageWidth_98,
                     &spinBox_leftlen, &spinBox_rightlen, &spinBox_midposition, &spinBox_midlen, &line_2,
                     {"cbox_extractenable", "rb_extractleft", "lPageWidth_95", "spinBox_leftlen", "rb_extractkeep",
                      "rb_extractright", "lPageWidth_96", "spinBox_rightlen", "rb_extractremove", "rb_extractmid",
                      "lPageWidth_97", "spinBox_midposition", "lPageWidth_98", "spinBox_midlen", "line_2"}});
    stackedWidget->addWidget(page_9);

    // The only OK and Cancel buttons of the form; the custom confirm and cancel slots are not
    // wired to them here.
    buttonBox = udiAt<QDialogButtonBox>(dialog, "buttonBox", 230, 430, 241, 31);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttonBox->setCenterButtons(false);

    QWidget::setTabOrder(rb_text, rb_serialnum);
    QWidget::setTabOrder(rb_serialnum, rb_date);
    // Texts must be filled in before the dialog constructor runs, because it reads and overwrites
    // some of them, such as the date labels.
    retranslateUi(dialog);
    // With string-based connections the slot is looked up on the real object, so OK reaches the
    // dialog's accept override and its page check.
    QObject::connect(buttonBox, SIGNAL(accepted()), dialog, SLOT(accept()));
    QObject::connect(buttonBox, SIGNAL(rejected()), dialog, SLOT(reject()));
    // The dialog constructor later switches to the date page, so this index only applies if the
    // form is used on its own.
    stackedWidget->setCurrentIndex(10);
    // Both timeout-action combos start on their second entry.
    comboBox_3->setCurrentIndex(1);
    comboBox_4->setCurrentIndex(1);
    // Must stay last, after every widget has its object name, or later widgets won't be matched to
    // their on_ slots.
    QMetaObject::connectSlotsByName(dialog);
}

// Called by setupUi and again by languageChange; each call also empties several input fields and
// resets the date preview labels.
void Ui::PW_DlgUDIVariableText::retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(udiTr("组合变量文本"));
    gbtexttype->setTitle(udiTr("类型"));
    // The order must match the button table in setupUi and the page order; both have 11 entries,
    // as the loop count below assumes.
    const char* kinds[] = {"固定文本", "序列号", "日期", "时间", "网络通讯", "串口通讯",
                           "文件", "键盘/扫描枪", "SQL数据库", "随机数", "文本挂接"};
    QRadioButton* buttons[] = {rb_text, rb_serialnum, rb_date, rb_time, rb_network, rb_serialport,
                               rb_file, rb_keyboard, rb_sql, rb_random, rb_hooktext};
    for (int i = 0; i < 11; ++i)
        buttons[i]->setText(udiTr(kinds[i]));

    lPageHeight_5->setText(udiTr("文本"));
    // Retranslating empties the fixed-text field, so text typed before a language change is lost.
    normal_text->setText(QString());
    bgNumber_6->setTitle(udiTr("文本类型"));
    rb_typetext->setText(udiTr("文本"));
    rb_typelinefeed->setText(udiTr("换行符"));
    rb_typeusername->setText(udiTr("用户名"));

    lPageWidth_22->setText(udiTr("开始序号 "));
    lPageWidth_59->setText(udiTr("步进值"));
    lPageWidth_23->setText(udiTr("结束序号 "));
    lPageWidth_60->setText(udiTr("重复次数"));
    lPageWidth_24->setText(udiTr("当前序号 "));
    lPageWidth_25->setText(udiTr("当前次数"));
    lPageWidth_62->setText(udiTr("位数"));
    cb_addzero->setText(udiTr("使用[前置零]补位"));
    cb_autoloop->setText(udiTr("自动循环"));
    groupBox->setTitle(udiTr("触发"));
    cb_markfinishsignal->setText(udiTr("标刻完成信号"));
    cb_inputio->setText(udiTr("输入IO点"));
    cb_keybutton->setText(udiTr("界面按键"));
    cb_connectendsn->setText(udiTr("挂接结束序号"));
    cb_endsnoutput->setText(udiTr("结束序号输出"));
    // Each array has seven texts, one per entry of the seven-entry combos created in setupUi.
    const char* inputs[] = {"无", "IN1", "IN2", "IN3", "IN4", "IN5", "IN6"};
    const char* keys[] = {"无", "按键1", "按键2", "按键3", "按键4", "按键5", "按键6"};
    const char* outputs[] = {"内部", "OUT1", "OUT2", "OUT3", "OUT4", "OUT5", "OUT6"};
    for (int i = 0; i < 7; ++i) {
        cbox_inputio->setItemText(i, udiTr(inputs[i]));
        comboBox_7->setItemText(i, udiTr(inputs[i]));
        cbox_keybutton->setItemText(i, udiTr(keys[i]));
        comboBox_6->setItemText(i, udiTr(keys[i]));
        cbox_endsnoutput->setItemText(i, udiTr(outputs[i]));
    }
    groupBox_2->setTitle(udiTr("复位"));
    cb_resetdate->setText(udiTr("复位日期"));
    cbox_resetdate->setItemText(0, udiTr("每天"));
    // Indices 1–31 receive the day numbers, and index 0 keeps the "every day" text.
    for (int d = 1; d <= 31; ++d)
        cbox_resetdate->setItemText(d, QString::number(d));
    label->setText(udiTr("复位时间"));
    tb_resettimeadd->setText(udiTr("+"));
    tb_resettimereduce->setText(udiTr("-"));
    checkBox_10->setText(udiTr("输入IO点"));
    checkBox_9->setText(udiTr("界面按键"));
    checkBox_6->setText(udiTr("开机后自动复位"));
    lPageWidth_61->setText(udiTr("进制"));
    // The fourth text is the custom-radix entry whose index, 3, the dialog tests to show the radix
    // spin box.
    const char* radixes[] = {"十进制", "十六进制大写", "十六进制小写", "自定义进制"};
    for (int i = 0; i < 4; ++i)
        comboBox_decimal->setItemText(i, udiTr(radixes[i]));
    label_3->setText(udiTr("自定义进制"));
    label_2->setText(udiTr("过滤字符"));
    tb_addfilter->setText(udiTr("+"));
    tb_delfilter->setText(udiTr("-"));
    tableWidget_filter->horizontalHeaderItem(0)->setText(udiTr("filter"));

    rdb_year_total->setText(udiTr("年-"));
    rdb_year_simple->setText(udiTr("年-"));
    rdb_month->setText(udiTr("月-"));
    rdb_day->setText(udiTr("日-"));
    rdb_dayofyear->setText(udiTr("天-"));
    rdb_week->setText(udiTr("星期-"));
    rdb_weekofyear->setText(udiTr("周-"));
    // These "1" placeholders replace the today values the dialog constructor wrote.
    for (QLabel* l : {year_total, year_simple, month_total, day_total, day_of_year, week, week_of_year})
        l->setText(udiTr("1"));
    cbCustomYear->setText(udiTr("自定义"));
    rdb_customdate->setText(udiTr("自定义"));
    // Default custom date format; the dialog replaces it with the edited item's own format when
    // the custom kind is chosen in edit mode.
    le_customdate->setText(udiTr("yyyyMMdd"));
    le_customdate->setPlaceholderText(QString());
    label_4->setText(udiTr("<html><head/><body><p align=\"center\">?</p></body></html>"));
    label_4->setToolTip(udiTr(
        "<html><head/><body><p>d \t天数不带前导零(1至31)</p><p>dd \t天数带前导零(01至31)</p><p>ddd "
        "\t天数用周表示(周一至周日)</p><p>dddd \t天数用星期表示(星期一至星期天)</p><p>M \t月份不带前导零(1至12)"
        "</p><p>MM \t月份带前导零(01至12)</p><p>MMM \t月份名称(1月至12月)</p><p>MMMM \t月份名称(一月至十二月)"
        "</p><p>yy \t年份用两位数表示(00至99)</p><p>yyyy \t年份用四位数表示(如2022)</p><p>例子</p><p>格式 "
        "\t显示</p><p>今天是dd.MM.yyyy \t今天是22.01.2022</p></body></html>"));
    lPageWidth_69->setText(udiTr("日期偏移"));
    // The six offset units fill cb_dateoffset's six entries in order.
    const char* units[] = {"天", "周", "月", "年", "小时", "分钟"};
    for (int i = 0; i < 6; ++i)
        cb_dateoffset->setItemText(i, udiTr(units[i]));
    cb_addzero_2->setText(udiTr("使用[前置零]补位"));

    bgNumber_4->setTitle(QString());
    rb_hour24->setText(udiTr("小时-24"));
    rb_hour12->setText(udiTr("小时-12"));
    rb_minuter->setText(udiTr("分钟"));
    rb_second->setText(udiTr("秒钟"));
    rb_timesection->setText(udiTr("时间段"));
    rb_timet->setText(udiTr("时间戳"));
    rb_customtime->setText(udiTr("自定义"));
    // Two custom time layouts: hours, minutes and seconds, or hours and minutes.
    cBox_customtime->setItemText(0, udiTr("时:分:秒"));
    cBox_customtime->setItemText(1, udiTr("时:分"));
    cb_addzero_3->setText(udiTr("使用[前置零]补位"));
    cb_addzero_4->setText(udiTr("实时刷新标刻时间值"));
    label_5->setText(udiTr("时间段数"));
    tb_addtimesection->setText(udiTr("+"));
    tb_deltimesection->setText(udiTr("-"));

    lPageWidth_70->setText(udiTr("IP地址"));
    // Default address, port and command shown on the network page.
    position_fixedx_30->setText(udiTr("192.168.0.1"));
    lPageWidth_71->setText(udiTr("端口"));
    position_fixedx_32->setText(udiTr("1000"));
    lPageWidth_72->setText(udiTr("命令"));
    position_fixedx_31->setText(udiTr("TCP:gice me string"));
    // The network and serial-port pages share these option texts, so each loop covers both pages'
    // copies.
    for (QCheckBox* c : {cbCurrentAttributes_28, cbCurrentAttributes_30})
        c->setText(udiTr("连接超时报警(ms)"));
    for (QCheckBox* c : {cbCurrentAttributes_29, cbCurrentAttributes_32})
        c->setText(udiTr("接手超时报警(ms)"));
    for (QCheckBox* c : {cbCurrentAttributes_27, cbCurrentAttributes_31})
        c->setText(udiTr("Unicode"));
    // Both timeout-action combos get the same two entries; setupUi selects the second.
    for (QComboBox* c : {comboBox_3, comboBox_4}) {
        c->setItemText(0, udiTr("停止操作"));
        c->setItemText(1, udiTr("继续保持原内容"));
    }
    for (QCheckBox* c : {cbCurrentAttributes_15, cbCurrentAttributes_16})
        c->setText(udiTr("忽略回车符"));

    lPageWidth_73->setText(udiTr("端口号"));
    // Four port names and eleven baud rates match the counts given to comboBox_14 and comboBox_11.
    const char* ports[] = {"COM1", "COM2", "COM3", "COM4"};
    for (int i = 0; i < 4; ++i)
        comboBox_14->setItemText(i, udiTr(ports[i]));
    lPageWidth_78->setText(udiTr("波特率"));
    const char* bauds[] = {"110", "130", "600", "1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};
    for (int i = 0; i < 11; ++i)
        comboBox_11->setItemText(i, udiTr(bauds[i]));
    lPageWidth_75->setText(udiTr("数据位"));
    comboBox_12->setItemText(0, udiTr("7"));
    comboBox_12->setItemText(1, udiTr("8"));
    lPageWidth_77->setText(udiTr("检验位"));
    comboBox_15->setItemText(0, udiTr("无"));
    comboBox_15->setItemText(1, udiTr("奇校验"));
    comboBox_15->setItemText(2, udiTr("偶校验"));
    lPageWidth_76->setText(udiTr("停止位"));
    comboBox_13->setItemText(0, udiTr("1"));
    comboBox_13->setItemText(1, udiTr("1.5"));
    comboBox_13->setItemText(2, udiTr("2"));
    lPageWidth_74->setText(udiTr("命令"));
    position_fixedx_33->setText(QString());
    position_fixedx_33->setPlaceholderText(udiTr("TCP:give me string!"));

    // Each loop sets one role across the four extract blocks, listed as network, serial port,
    // keyboard, then hook.
    for (QCheckBox* c : {checkBox_3, checkBox_4, checkBox_2, cbox_extractenable})
        c->setText(udiTr("启用截取"));
    for (QRadioButton* r : {rb_date_6, rb_date_8, rb_date_4, rb_extractleft})
        r->setText(udiTr("左边"));
    for (QRadioButton* r : {rb_date_7, rb_date_9, rb_date_5, rb_extractkeep})
        r->setText(udiTr("保留"));
    for (QRadioButton* r : {rb_time_6, rb_time_9, rb_time_5, rb_extractright})
        r->setText(udiTr("右边"));
    for (QRadioButton* r : {rb_time_7, rb_time_8, rb_time_4, rb_extractremove})
        r->setText(udiTr("去除"));
    for (QRadioButton* r : {rb_network_4, rb_network_5, rb_network_3, rb_extractmid})
        r->setText(udiTr("中间"));
    // Three length labels per block for four blocks make twelve, and each block has one position
    // label.
    for (QLabel* l : {lPageWidth_105, lPageWidth_103, lPageWidth_104, lPageWidth_110, lPageWidth_107, lPageWidth_108,
                      lPageWidth_100, lPageWidth_101, lPageWidth_99, lPageWidth_95, lPageWidth_96, lPageWidth_98})
        l->setText(udiTr("长度"));
    for (QLabel* l : {lPageWidth_106, lPageWidth_109, lPageWidth_102, lPageWidth_97})
        l->setText(udiTr("位置"));

    lPageWidth_80->setText(udiTr("数据源文件"));
    // Retranslating clears the data-file path too.
    le_fileloadpath->setText(QString());
    pushButton_fileopen->setText(udiTr(">>"));
    lPageWidth_26->setText(udiTr("列指针"));
    lPageWidth_63->setText(udiTr("步进值"));
    lPageWidth_27->setText(udiTr("起始行"));
    lPageWidth_64->setText(udiTr("重复次数"));
    lPageWidth_28->setText(udiTr("结束行"));
    lPageWidth_29->setText(udiTr("当前次数"));
    lPageWidth_65->setText(udiTr("当前行"));
    cb_autorun->setText(udiTr("自动循环"));
    cb_globalDB->setText(udiTr("全局数据库"));
    cb_fillbits->setText(udiTr("使用[前导零]补位"));
    cb_syncrow->setText(udiTr("所有引用此数据文件的对象同步行指针"));

    lPageWidth_82->setText(udiTr("提示"));
    position_fixedx_38->setText(QString());
    position_fixedx_38->setPlaceholderText(udiTr("请输入要标刻的内容!"));
    cbCurrentAttributes_20->setText(udiTr("启用标刻中输入"));
    cbCurrentAttributes_19->setText(udiTr("固定输入字符数"));
    cbCurrentAttributes_26->setText(udiTr("输入超时报警(秒)"));

    lPageWidth_88->setText(udiTr("SQL驱动"));
    comboBox_16->setItemText(0, udiTr("SQL Server"));
    comboBox_16->setItemText(1, udiTr("ODBC Driver"));
    lPageWidth_83->setText(udiTr("文件名称"));
    position_fixedx_45->setText(QString());
    pushButton_4->setText(udiTr(">>"));
    lPageWidth_87->setText(udiTr("用户ID"));
    position_fixedx_40->setText(QString());
    lPageWidth_86->setText(udiTr("密码"));
    position_fixedx_44->setText(QString());
    lPageWidth_85->setText(udiTr("SQL命令"));
    position_fixedx_43->setText(QString());
    lPageWidth_89->setText(udiTr("起始行"));
    lPageWidth_84->setText(udiTr("步进值"));
    cbCurrentAttributes_21->setText(udiTr("自动循环"));
    cbCurrentAttributes_22->setText(udiTr("每次读整个数据库文件"));
    cbCurrentAttributes_25->setText(udiTr("使用[前导零]补位"));

    lPageWidth_90->setText(udiTr("格式"));
    le_randomformat->setText(QString());
    // The placeholder doubles as the default random format: when the field is empty,
    // on_pushButton_confirm_clicked stores this text instead.
    le_randomformat->setPlaceholderText(udiTr("**@@##"));
    plainTextEdit->setPlainText(udiTr("提示: * = 数字\n      @ = 小写字母\n      # = 大写字母"));
    lPageWidth_91->setText(udiTr("过滤字符"));
    le_randomfilter->setText(QString());
    le_randomfilter->setPlaceholderText(udiTr("P,Q"));
    plainTextEdit_2->setPlainText(udiTr("提示: 多个过滤字符之\n      间用逗号分割开"));
    lPageWidth_92->setText(udiTr("当前内容"));
    le_randomstr->setText(QString());
    le_randomstr->setPlaceholderText(udiTr("jf23DF"));
    tb_refresh->setText(udiTr("手动刷新"));
    lPageWidth_93->setText(udiTr("刷新频率"));
    // Seven refresh units fill cbox_randomIndex's seven entries; the chosen index is stored as the
    // item's refresh unit.
    const char* refreshUnits[] = {"次", "天", "周", "月", "年", "小时", "分钟"};
    for (int i = 0; i < 7; ++i)
        cbox_randomIndex->setItemText(i, udiTr(refreshUnits[i]));

    // The label for the hook page's entity list, the last control on the form.
    lPageWidth_94->setText(udiTr("数据源[文本对象]"));
}
