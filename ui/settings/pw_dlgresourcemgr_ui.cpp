// The form of the resource management dialog, built in code.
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
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/settings/pw_dlgresourcemgr.h"

namespace {
// Translation runs in the context "PW_DlgResourceMgr", the same context every QT_TRANSLATE_NOOP
// marker below uses. That is how the marked texts get their translations at runtime. If no
// translation is installed, Qt returns the source text unchanged.
QString resourceTr(const char* text) {
    return QCoreApplication::translate("PW_DlgResourceMgr", text);
}

// Creates a widget of type W with a Qt parent, so the parent owns it and deletes it. The widget
// also gets the given object name, and these names are what connectSlotsByName at the end of
// setupUi matches. For example, the header's on_pb_execcadrun_clicked slot fires only because this
// widget is named "pb_execcadrun", so renaming a widget silently disconnects its slot. W must be a
// QWidget type whose constructor takes a parent pointer.
template <class W> W* resourceWidget(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    // The names are plain ASCII literals, so a Latin-1 conversion reproduces them exactly.
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Entry i is the title of list row i, and list row i selects stack page i, so this order must
// follow the page order built in setupUi. retranslateUi reads exactly 7 entries, one for each list
// item.
const char* const kResourcePageTitles[] = {
    QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "general"),
    QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "interface parameters"),
    QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "backup&restore"),
    QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "menu management"),
    QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "operation permissions"),
    QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "font management"),
    QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "other"),
};

// QT_TRANSLATE_NOOP only marks these texts for extraction; they are translated later in
// retranslateUi. Entry i labels combo item i. The header pairs languageCodes() with cb_language by
// index, so inserting or reordering an entry shifts every code after it. Trailing spaces, as in
// "Chinese ", are part of the lookup key.
const char* const kResourceLanguages[] = {
    QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Chinese "),
    QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "English"),
    QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Korean"),
    QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Chinese(Traditional)"),
    QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Russian"),
    QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Vietnamese"),
    QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "German"),
    QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Spanish"),
    QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Japanese"),
    QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "French"),
    QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Portuguese"),
    QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Arabic"),
};

// Menu table rows: shown text and description.
const char* const kResourceMenuRows[PW_DlgResourceMgr::menuRowCount][2] = {
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Delayer"),
     QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Create Delayer")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Screw"), QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Create Screw")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Vector"),
     QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Create Vector")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Image"), QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Create Image")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Input"), QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Create Input")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Output"),
     QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Create Output")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Axis"), QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Create Axis")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "VIN code"),
     QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Create VIN code")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "ScalePlate"),
     QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Create ScalePlate")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Barcode"),
     QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Create Barcode")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Variable text"),
     QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Create variable text")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Point"), QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Create point")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Line"), QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Create line")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Polygon"),
     QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Create Polygon")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Cicle/Ellipses"),
     QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Create Cicle/Ellipses")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Curve"), QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Create Curve")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Edit"), QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Edit")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "modify"), QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "modify")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Align"), QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Align")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Rotate/Combine"),
     QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Rotate/Combine")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Snap"), QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Snap")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "laser setting"),
     QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "laser setting")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Galvanometer Check"),
     QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Galvanometer Check")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Redlight Setting"),
     QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Redlight Setting")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "MarkRecord"),
     QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "MarkRecord")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Shortcut"), QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Shortcut")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Card Setting"),
     QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Card Setting")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "port setting"),
     QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "port setting")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Axis Setting"),
     QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Axis Setting")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "SerialPort"),
     QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "SerialPort")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Network"), QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Network")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Data Output"),
     QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Data Output")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Command Parse"),
     QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Command Parse")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "AxisDocmentsMark"),
     QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "AxisDocmentsMark")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "AxisStitckMark"),
     QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "AxisStitckMark")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "AxisEntitiesMark"),
     QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "AxisEntitiesMark")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "BigareaMark"),
     QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "BigareaMark")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "BartenderPrint"),
     QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "BartenderPrint")},
    {QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Autofocus"),
     QT_TRANSLATE_NOOP("PW_DlgResourceMgr", "Autofocus")},
};
} // namespace

// Builds the whole widget tree with every widget parented, so the dialog owns all of them. Every
// member must be created before retranslateUi runs, because it dereferences each one without
// checks. Signal wiring and name-based slot connection come last, once every child exists and has
// its name.
void Ui::PW_DlgResourceMgr::setupUi(QDialog* dialog) {
    dialog->setObjectName("PW_DlgResourceMgr");
    // The starting size is 637x431 and the dialog cannot shrink below 300x190.
    dialog->resize(637, 431);
    dialog->setMinimumSize(300, 190);
    auto* outer = new QVBoxLayout(dialog);
    auto* row = new QHBoxLayout();
    listWidget = resourceWidget<QListWidget>(dialog, "listWidget");
    // Seven empty rows, one per page; their texts are set in retranslateUi, which calls item(i)
    // for i 0..6. This count must equal the page count and the size of kResourcePageTitles.
    for (int i = 0; i < 7; ++i)
        listWidget->addItem(QString());
    stackedWidget = resourceWidget<QStackedWidget>(dialog, "stackedWidget");
    // Stretch factors 1 and 3 give the list a quarter of any extra width and the pages three
    // quarters.
    row->addWidget(listWidget, 1);
    row->addWidget(stackedWidget, 3);
    outer->addLayout(row);
    // OK and Cancel are wired to accept and reject further down; per the header, the owner stores
    // settings only after an accepted run.
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttonBox->setObjectName("buttonBox");
    outer->addWidget(buttonBox);

    // Pointers to the member pointers, so the loop assigns page_0..page_6 themselves rather than
    // local copies.
    QWidget** pages[] = {&page_0, &page_1, &page_2, &page_3, &page_4, &page_5, &page_6};
    for (int i = 0; i < 7; ++i) {
        *pages[i] = new QWidget(stackedWidget);
        (*pages[i])->setObjectName(QString("page_%1").arg(i));
        // Adding pages in loop order gives page_i stack index i, which is what list row i selects.
        stackedWidget->addWidget(*pages[i]);
    }

    // ---- page 0: general ----
    {
        auto* lay = new QVBoxLayout(page_0);
        bgNumber_6 = resourceWidget<QGroupBox>(page_0, "bgNumber_6");
        auto* g6 = new QGridLayout(bgNumber_6);
        cb_execcadrunenable = resourceWidget<QCheckBox>(bgNumber_6, "cb_execcadrunenable");
        // The check box has no text of its own (its caption is lPageWidth_80 beside it), so its
        // width is capped at 20 to keep that column narrow.
        cb_execcadrunenable->setMaximumWidth(20);
        lPageWidth_80 = resourceWidget<QLabel>(bgNumber_6, "lPageWidth_80");
        le_fileexeccadrun = resourceWidget<QLineEdit>(bgNumber_6, "le_fileexeccadrun");
        pb_execcadrun = resourceWidget<QPushButton>(bgNumber_6, "pb_execcadrun");
        pb_execcadrun->setMaximumWidth(45);
        g6->addWidget(cb_execcadrunenable, 0, 0);
        g6->addWidget(lPageWidth_80, 0, 1);
        g6->addWidget(le_fileexeccadrun, 0, 2);
        g6->addWidget(pb_execcadrun, 0, 3);
        rb_lastopendoc = resourceWidget<QRadioButton>(bgNumber_6, "rb_lastopendoc");
        // Both radio buttons share the parent bgNumber_6, so Qt's auto-exclusivity keeps exactly
        // one checked. "Previous document" is the default until settings are loaded.
        rb_lastopendoc->setChecked(true);
        rb_newdoc = resourceWidget<QRadioButton>(bgNumber_6, "rb_newdoc");
        // The radios span all four grid columns, under the check box, label, path and browse
        // button.
        g6->addWidget(rb_lastopendoc, 1, 0, 1, 4);
        g6->addWidget(rb_newdoc, 2, 0, 1, 4);
        lay->addWidget(bgNumber_6);

        bgNumber_7 = resourceWidget<QGroupBox>(page_0, "bgNumber_7");
        auto* g7 = new QGridLayout(bgNumber_7);
        cb_execcadexitenable = resourceWidget<QCheckBox>(bgNumber_7, "cb_execcadexitenable");
        cb_execcadexitenable->setMaximumWidth(20);
        lPageWidth_81 = resourceWidget<QLabel>(bgNumber_7, "lPageWidth_81");
        le_fileexeccadexit = resourceWidget<QLineEdit>(bgNumber_7, "le_fileexeccadexit");
        pb_execcadexit = resourceWidget<QPushButton>(bgNumber_7, "pb_execcadexit");
        pb_execcadexit->setMaximumWidth(45);
        g7->addWidget(cb_execcadexitenable, 0, 0);
        g7->addWidget(lPageWidth_81, 0, 1);
        g7->addWidget(le_fileexeccadexit, 0, 2);
        g7->addWidget(pb_execcadexit, 0, 3);
        cb_poweroffenable = resourceWidget<QCheckBox>(bgNumber_7, "cb_poweroffenable");
        g7->addWidget(cb_poweroffenable, 1, 0, 1, 4);
        label_4 = resourceWidget<QLabel>(bgNumber_7, "label_4");
        le_poweroffprompt = resourceWidget<QLineEdit>(bgNumber_7, "le_poweroffprompt");
        g7->addWidget(label_4, 2, 1);
        // Column 0 is left empty in the prompt and delay rows, so they sit indented under the
        // power-off check box.
        g7->addWidget(le_poweroffprompt, 2, 2, 1, 2);
        label_5 = resourceWidget<QLabel>(bgNumber_7, "label_5");
        sb_poweroffdelay = resourceWidget<QSpinBox>(bgNumber_7, "sb_poweroffdelay");
        // Delay accepts 0..999 (labelled seconds); the range is set before the value so the
        // default 5 lies inside it.
        sb_poweroffdelay->setRange(0, 999);
        sb_poweroffdelay->setValue(5);
        g7->addWidget(label_5, 3, 1);
        g7->addWidget(sb_poweroffdelay, 3, 2);
        lay->addWidget(bgNumber_7);
        // The autorun check box sits directly on the page, outside both group boxes.
        cb_autoruncad = resourceWidget<QCheckBox>(page_0, "cb_autoruncad");
        lay->addWidget(cb_autoruncad);
        // The stretch pushes the groups to the top instead of spreading them over the page height.
        lay->addStretch();
    }
    // ---- page 1: interface parameters ----
    {
        auto* lay = new QVBoxLayout(page_1);
        bgNumber_8 = resourceWidget<QGroupBox>(page_1, "bgNumber_8");
        auto* g = new QGridLayout(bgNumber_8);
        // The lambda takes the member pointers by reference so it assigns the real members.
        // Because setRange precedes setValue, a default outside the range would be clamped. Row r
        // places the label in column 0 and the spin box in column 1.
        auto spin = [&](QLabel*& l, const char* ln, QDoubleSpinBox*& s, const char* sn, double lo, double hi,
                        int decimals, double value, int r) {
            l = resourceWidget<QLabel>(bgNumber_8, ln);
            s = resourceWidget<QDoubleSpinBox>(bgNumber_8, sn);
            s->setRange(lo, hi);
            s->setDecimals(decimals);
            s->setValue(value);
            g->addWidget(l, r, 0);
            g->addWidget(s, r, 1);
        };
        // Range 0.001..99 with 3 decimals and default 1, so the smallest step the user can enter
        // is 0.001.
        spin(lPageWidth_26, "lPageWidth_26", dsb_mircomove, "dsb_mircomove", 0.001, 99, 3, 1, 0);
        spin(lPageWidth_27, "lPageWidth_27", dsb_hugemove, "dsb_hugemove", 0.001, 99, 3, 1, 1);
        // The angle allows negative values: -9999..9999.99 with 2 decimals, default 10.
        spin(lPageWidth_28, "lPageWidth_28", dsb_anglemove, "dsb_anglemove", -9999, 9999.99, 2, 10, 2);
        lay->addWidget(bgNumber_8);
        auto* lang = new QHBoxLayout();
        lPageWidth_63 = resourceWidget<QLabel>(page_1, "lPageWidth_63");
        cb_language = resourceWidget<QComboBox>(page_1, "cb_language");
        // Twelve placeholder items, the same count retranslateUi fills from kResourceLanguages; a
        // mismatch would make setItemText address a missing index.
        for (int i = 0; i < 12; ++i)
            cb_language->addItem(QString());
        lPageWidth_64 = resourceWidget<QLabel>(page_1, "lPageWidth_64");
        lang->addWidget(lPageWidth_63);
        lang->addWidget(cb_language);
        lang->addWidget(lPageWidth_64);
        lay->addLayout(lang);
        auto* grid = new QHBoxLayout();
        lPageWidth_29 = resourceWidget<QLabel>(page_1, "lPageWidth_29");
        dsb_griddistance = resourceWidget<QSpinBox>(page_1, "dsb_griddistance");
        // The minimum is 1, so grid spacing can never be zero; the default is 10.
        dsb_griddistance->setRange(1, 99999999);
        dsb_griddistance->setValue(10);
        grid->addWidget(lPageWidth_29);
        grid->addWidget(dsb_griddistance);
        lay->addLayout(grid);
        lay->addStretch();
    }
    // ---- page 2: backup&restore ----
    {
        auto* lay = new QVBoxLayout(page_2);
        bgNumber_9 = resourceWidget<QGroupBox>(page_2, "bgNumber_9");
        auto* h = new QHBoxLayout(bgNumber_9);
        tb_backup = resourceWidget<QToolButton>(bgNumber_9, "tb_backup");
        tb_restore = resourceWidget<QToolButton>(bgNumber_9, "tb_restore");
        // Stretches on both sides center the backup and restore buttons in their group.
        h->addStretch();
        h->addWidget(tb_backup);
        h->addWidget(tb_restore);
        h->addStretch();
        lay->addWidget(bgNumber_9);
        bgNumber_10 = resourceWidget<QGroupBox>(page_2, "bgNumber_10");
        auto* v = new QVBoxLayout(bgNumber_10);
        auto* save = new QHBoxLayout();
        cb_autosavedoc = resourceWidget<QCheckBox>(bgNumber_10, "cb_autosavedoc");
        sb_autosavedoctime = resourceWidget<QSpinBox>(bgNumber_10, "sb_autosavedoctime");
        // Zero is allowed here, unlike grid spacing; the default is 5, and the unit "min" appears
        // in the check box text.
        sb_autosavedoctime->setRange(0, 99999999);
        sb_autosavedoctime->setValue(5);
        save->addWidget(cb_autosavedoc);
        save->addWidget(sb_autosavedoctime);
        v->addLayout(save);
        label_6 = resourceWidget<QLabel>(bgNumber_10, "label_6");
        v->addWidget(label_6);
        lay->addWidget(bgNumber_10);
        lay->addStretch();
    }
    // ---- page 3: menu management ----
    {
        auto* lay = new QVBoxLayout(page_3);
        tableWidget = resourceWidget<QTableWidget>(page_3, "tableWidget");
        // Row count comes from menuRowCount, the same constant that sizes kResourceMenuRows.
        // retranslateUi then fills every row by index, so both stay in step when rows are added.
        tableWidget->setRowCount(::PW_DlgResourceMgr::menuRowCount);
        tableWidget->setColumnCount(2);
        tableWidget->horizontalHeader()->setVisible(false);
        tableWidget->verticalHeader()->setVisible(false);
        // Both columns default to 180 pixels, since the headers that would let the user resize
        // them are hidden.
        tableWidget->horizontalHeader()->setDefaultSectionSize(180);
        for (int r = 0; r < ::PW_DlgResourceMgr::menuRowCount; ++r) {
            auto* item = new QTableWidgetItem();
            // The switch column is checkable but neither editable nor selectable, and every row
            // starts checked until settings say otherwise. Row order is what the header's
            // moduleEntryOfRow maps to module entries.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
            tableWidget->setItem(r, 0, item);
            auto* description = new QTableWidgetItem();
            // The description column is enabled only: it cannot be checked, edited or selected.
            description->setFlags(Qt::ItemIsEnabled);
            tableWidget->setItem(r, 1, description);
        }
        lay->addWidget(tableWidget);
    }
    // ---- page 4: operation permissions ----
    {
        auto* lay = new QVBoxLayout(page_4);
        cb_enableusermgr = resourceWidget<QCheckBox>(page_4, "cb_enableusermgr");
        lay->addWidget(cb_enableusermgr);
        groupBox = resourceWidget<QGroupBox>(page_4, "groupBox");
        auto* g = new QGridLayout(groupBox);
        rb_engineer = resourceWidget<QRadioButton>(groupBox, "rb_engineer");
        rb_administrators = resourceWidget<QRadioButton>(groupBox, "rb_administrators");
        g->addWidget(rb_engineer, 0, 0);
        // rb_administrators goes in column 2, leaving column 1 free; the password fields span
        // columns 1..2 below both radios.
        g->addWidget(rb_administrators, 0, 2);
        // Each password row gets a label with a 108-pixel minimum width, so the three fields line
        // up, and a field that masks its input.
        auto pwd = [&](QLabel*& l, const char* ln, QLineEdit*& e, const char* en, int r) {
            l = resourceWidget<QLabel>(groupBox, ln);
            l->setMinimumWidth(108);
            e = resourceWidget<QLineEdit>(groupBox, en);
            e->setEchoMode(QLineEdit::Password);
            g->addWidget(l, r, 0);
            g->addWidget(e, r, 1, 1, 2);
        };
        pwd(label, "label", le_oldpwd, "le_oldpwd", 1);
        pwd(label_2, "label_2", le_newpwd, "le_newpwd", 2);
        pwd(label_3, "label_3", le_newpwd2, "le_newpwd2", 3);
        lay->addWidget(groupBox);
        lay->addStretch();
    }
    // ---- page 5: font management ----
    {
        auto* lay = new QVBoxLayout(page_5);
        auto button = [&](QPushButton*& b, const char* name) {
            b = resourceWidget<QPushButton>(page_5, name);
            b->setMinimumWidth(230);
            lay->addWidget(b);
        };
        button(pb_loadttf, "pb_loadttf");
        button(pb_loadshx, "pb_loadshx");
        button(pb_loaddmf, "pb_loaddmf");
        cb_enabledefaultfont = resourceWidget<QCheckBox>(page_5, "cb_enabledefaultfont");
        lay->addWidget(cb_enabledefaultfont);
        cb_fontlist = resourceWidget<QComboBox>(page_5, "cb_fontlist");
        cb_fontlist->setMinimumWidth(230);
        // The list starts disabled to match the unchecked default of the check box above it.
        cb_fontlist->setEnabled(false);
        lay->addWidget(cb_fontlist);
        lay->addStretch();
        // From here on, the list's enabled state follows every change of the check box, including
        // changes made in code by loading settings.
        QObject::connect(cb_enabledefaultfont, &QCheckBox::toggled, cb_fontlist, &QWidget::setEnabled);
    }
    // ---- page 6: other ----
    {
        auto* lay = new QGridLayout(page_6);
        // Every check box spans both grid columns; the flag gives its default state before
        // settings are loaded.
        auto check = [&](QCheckBox*& c, const char* name, bool on, int r) {
            c = resourceWidget<QCheckBox>(page_6, name);
            c->setChecked(on);
            lay->addWidget(c, r, 0, 1, 2);
        };
        check(cb_boundarycheck, "cb_boundarycheck", true, 0);
        check(cb_ignoreenter_net, "cb_ignoreenter_net", false, 1);
        check(cb_extractenable_net, "cb_extractenable_net", true, 2);
        check(cb_ignoreenter_net_2, "cb_ignoreenter_net_2", false, 3);
        check(cb_extractenable_net_2, "cb_extractenable_net_2", true, 4);
        check(cb_hideminmaxbutton, "cb_hideminmaxbutton", true, 5);
        lPageWidth_70 = resourceWidget<QLabel>(page_6, "lPageWidth_70");
        le_netipaddr = resourceWidget<QLineEdit>(page_6, "le_netipaddr");
        // Both total fields are read-only, so the user can see them but not edit them here.
        le_netipaddr->setReadOnly(true);
        lPageWidth_71 = resourceWidget<QLabel>(page_6, "lPageWidth_71");
        le_netipaddr_2 = resourceWidget<QLineEdit>(page_6, "le_netipaddr_2");
        le_netipaddr_2->setReadOnly(true);
        lay->addWidget(lPageWidth_70, 6, 0);
        lay->addWidget(le_netipaddr, 6, 1);
        lay->addWidget(lPageWidth_71, 7, 0);
        lay->addWidget(le_netipaddr_2, 7, 1);
        // Row 8 takes all spare height, keeping rows 0..7 at the top.
        lay->setRowStretch(8, 1);
    }

    // Runs only after every widget exists, since it sets texts on all of them.
    retranslateUi(dialog);
    // Selecting list row i shows stack page i. showPage in the header changes the page without
    // moving the list row.
    QObject::connect(listWidget, &QListWidget::currentRowChanged, stackedWidget,
                     &QStackedWidget::setCurrentIndex);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Page 0 is shown first, whatever the list's current row is.
    stackedWidget->setCurrentIndex(0);
    // Connects the dialog's on_<objectName>_<signal> slots to the children by object name. It must
    // come after all widgets are created and named, or those slots stay unconnected.
    QMetaObject::connectSlotsByName(dialog);
}

// Every visible text is set here, so it can run again to switch language, and any text set
// elsewhere on these widgets is overwritten each time. Untranslated fallbacks are the source
// strings themselves.
void Ui::PW_DlgResourceMgr::retranslateUi(QDialog* dialog) {
    dialog->setWindowTitle(resourceTr("Resource management"));
    for (int i = 0; i < 7; ++i)
        listWidget->item(i)->setText(resourceTr(kResourcePageTitles[i]));
    bgNumber_6->setTitle(resourceTr("At program startup"));
    lPageWidth_80->setText(resourceTr("run program"));
    // The ">>" browse captions are set literally and never translated.
    pb_execcadrun->setText(">>");
    rb_lastopendoc->setText(resourceTr("Open the previous document before exit"));
    rb_newdoc->setText(resourceTr("create a new blank document"));
    bgNumber_7->setTitle(resourceTr("When the program exits"));
    lPageWidth_81->setText(resourceTr("run program"));
    pb_execcadexit->setText(">>");
    cb_poweroffenable->setText(resourceTr("Shutdown on software shutdown"));
    label_4->setText(resourceTr("prompt"));
    le_poweroffprompt->setToolTip(resourceTr("Please enter the prompt you want to display"));
    label_5->setText(resourceTr("delay(s)"));
    cb_autoruncad->setText(resourceTr("Software starts with system startup"));
    bgNumber_8->setTitle(resourceTr("Keyboard&"));
    lPageWidth_26->setText(resourceTr("macro movement(direction keys)mm"));
    lPageWidth_27->setText(resourceTr("widerange movement(shift+direction keys)mm"));
    lPageWidth_28->setText(resourceTr("rotation angle(ctrl+direction keys)°"));
    lPageWidth_63->setText(resourceTr("language "));
    for (int i = 0; i < 12; ++i)
        cb_language->setItemText(i, resourceTr(kResourceLanguages[i]));
    lPageWidth_64->setText(resourceTr("Next launch takes effect!"));
    lPageWidth_29->setText(resourceTr("grid spacing"));
    bgNumber_9->setTitle(resourceTr("System parameter"));
    tb_backup->setText(resourceTr("backup&"));
    tb_restore->setText(resourceTr("restore&"));
    bgNumber_10->setTitle(resourceTr("Document parameters"));
    cb_autosavedoc->setText(resourceTr("automatic document saving min"));
    const QString autoSaveNote =
        resourceTr("current document is saved to the software installation\ndirectory autoSave.vxq");
    // The same note serves as label text and tooltip, so the full text stays readable if the label
    // is cut off.
    label_6->setText(autoSaveNote);
    label_6->setToolTip(autoSaveNote);
    // Both columns of every row are retitled; setupUi created an item in each cell, which these
    // calls assume.
    for (int r = 0; r < ::PW_DlgResourceMgr::menuRowCount; ++r) {
        tableWidget->item(r, 0)->setText(resourceTr(kResourceMenuRows[r][0]));
        tableWidget->item(r, 1)->setText(resourceTr(kResourceMenuRows[r][1]));
    }
    cb_enableusermgr->setText(resourceTr("enable operation permissions"));
    rb_engineer->setText(resourceTr("engineer"));
    rb_administrators->setText(resourceTr("administrators"));
    label->setText(resourceTr("original password"));
    label_2->setText(resourceTr("new password"));
    label_3->setText(resourceTr("confirmed password"));
    pb_loadttf->setText(resourceTr("load ttf/ttc font"));
    pb_loadshx->setText(resourceTr("load shx font"));
    pb_loaddmf->setText(resourceTr("load dot matrix font"));
    // The literal is split across lines only in the source; it is one key whose embedded line
    // breaks wrap the check box text.
    const QString fallbackNote = resourceTr(
        "When the current font does not support the specified \nlanguage, use the following default fonts to "
        "display\n the language");
    cb_enabledefaultfont->setText(fallbackNote);
    cb_enabledefaultfont->setToolTip(fallbackNote);
    cb_boundarycheck->setText(resourceTr("enable boundary detection"));
    cb_ignoreenter_net->setText(resourceTr("disable marking and F2 buttons"));
    cb_extractenable_net->setText(resourceTr("enable refreshing content during marking"));
    cb_ignoreenter_net_2->setText(resourceTr("enable document saving before/after marking"));
    cb_extractenable_net_2->setText(resourceTr("enable the display of marking dialog boxes"));
    cb_hideminmaxbutton->setText(resourceTr("hide maximize minimize button"));
    // These captions label the two read-only total fields set up on page 6.
    lPageWidth_70->setText(resourceTr("total processing time ms"));
    lPageWidth_71->setText(resourceTr("total processing quantity mm"));
}
