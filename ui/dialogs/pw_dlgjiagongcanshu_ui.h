/*
 * Builds the processing-parameter dialog's widgets in code and connects them to the dialog by
 * object name. setupUi lays out four group boxes in a row (field, coordinate, end position, test
 * pattern). Below them sit the outer tab widget, holding the general correction tab and the
 * multi-point tab, and then the Reset, Close and Apply buttons. Every text is left empty at
 * creation and filled by retranslateUi, which can run again when the language changes. The names
 * set through named are what connectSlotsByName matches against the dialog's on_<name>_<signal>
 * slots, so renaming a widget stops its slot from being called.
 */
#pragma once
// Form of the processing-parameter dialog, built in code: the field, coordinate, end-position
// and test-pattern groups above the general and multi-point correction tabs and the buttons.

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace Ui {

// Every pointer stays uninitialized until setupUi runs. After that, each widget is owned through
// the Qt parent chain that ends at the dialog passed in.
class PW_DlgJiagongCanshu {
public:
    QGroupBox* groupBox_canvas;
    QLabel* label_scope;
    // Range 1 to 800 with two decimals and a start value of 100. The same 1 to 800 range is used
    // for sp_localcorrectionsize.
    QDoubleSpinBox* laserScope;
    QLabel* label_offsetx;
    QDoubleSpinBox* laseroffsetx;
    QLabel* label_offsety;
    QDoubleSpinBox* laseroffsety;
    QLabel* label_angle;
    QDoubleSpinBox* laserangel;
    QGroupBox* groupBox_coordinate;
    QCheckBox* xyswap_checkBox;
    QCheckBox* xreverse_checkBox;
    QCheckBox* yreverse_checkBox;
    QGroupBox* groupBox_position;
    QRadioButton* position_nomove;
    QRadioButton* position_center;
    QRadioButton* position_fixed;
    QLabel* label_fixedx;
    QDoubleSpinBox* position_fixedx;
    QLabel* label_fixedy;
    QDoubleSpinBox* position_fixedy;
    QGroupBox* groupBox_test;
    QRadioButton* rb_drawrect;
    QSpinBox* sp_rectsize;
    QLabel* label_matrix;
    QComboBox* cb_rowcol_hatch;
    QRadioButton* rb_drawcirlehatch;
    QLabel* label_diameter;
    QDoubleSpinBox* sp_circlediameter;
    QLabel* label_density;
    QDoubleSpinBox* sp_circlespacing;
    QRadioButton* rb_drawcross;
    QDoubleSpinBox* sp_crosssize;
    QLabel* label_speed;
    QSpinBox* lasertest_speed;
    QLabel* label_power;
    QSpinBox* lasertest_power;
    QPushButton* pushButton_redlight_test;
    QPushButton* pushButton_dazivezur_test;
    QTabWidget* tabWidget;
    QWidget* tab_general;
    QGroupBox* groupBox_x;
    QGroupBox* groupBox_y;
    // Indexed as [axis][row], with axis 0 for X and 1 for Y. Rows 0 to 3 are scale, doliform, bias
    // and trapezium, in the order retranslateUi labels them.
    QLabel* axisLabels[2][4];
    // Same [axis][row] indexing as axisLabels. Each label holds the resource picture for its row.
    QLabel* axisPictures[2][4];
    // These eight members point into the local boxes array built in the axis loop; they are not
    // separate widgets.
    QDoubleSpinBox* xaxis_scale;
    QDoubleSpinBox* xaxis_tong;
    QDoubleSpinBox* xaxis_qingxie;
    QDoubleSpinBox* xaxis_ti;
    QDoubleSpinBox* yaxis_scale;
    QDoubleSpinBox* yaxis_tong;
    QDoubleSpinBox* yaxis_qingxie;
    QDoubleSpinBox* yaxis_ti;
    QPushButton* pushButton_scalex;
    QPushButton* pushButton_scaley;
    QWidget* tab_multipoint;
    QCheckBox* zazuzivizpoints_enable;
    QCheckBox* cb_localcorrection;
    QDoubleSpinBox* sp_localcorrectionsize;
    // All five table switches come from tableSwitch and start disabled. Nothing in setupUi enables
    // them.
    QCheckBox* cb_9pointenable;
    QCheckBox* cb_25pointenable;
    QCheckBox* cb_pointsenable;
    QCheckBox* cb_points2enable;
    QCheckBox* cb_points3enable;
    QTabWidget* tabWidget_2;
    // The five tables are created in this order, so in tabWidget_2 they sit at tabs 0 to 4 (9p,
    // 25p, multiplep, multiplep2, multiplep3).
    QTableWidget* tableWidget_9point;
    QTableWidget* tableWidget_25point;
    QTableWidget* tableWidget_points;
    QTableWidget* tableWidget_points2;
    QTableWidget* tableWidget_points3;
    QToolButton* tb_resetdata;
    // Holds four entries, named 7 X 7, 9 X 9, 11 X 11 and 33 X 33 by retranslateUi.
    QComboBox* cb_rowcol;
    QToolButton* tb_visionimport;
    QToolButton* tb_fileimport;
    QToolButton* tb_pointszazuziviz;
    QPushButton* pushButton_reset;
    QPushButton* pushButton_close;
    QPushButton* pushButton_save;

    void setupUi(QDialog* dlg) {
        // The name is set only when it is empty, so a name the caller set beforehand is kept.
        if (dlg->objectName().isEmpty())
            dlg->setObjectName(QStringLiteral("PW_DlgJiagongCanshu"));
        dlg->setWindowModality(Qt::WindowModal);
        dlg->resize(839, 532);
        dlg->setSizeGripEnabled(false);
        // The top layout stacks three parts: the row of group boxes, the outer tab widget, and the
        // button row.
        auto* top = new QVBoxLayout(dlg);

        auto* groups = new QHBoxLayout;
        groupBox_canvas = new QGroupBox(dlg);
        auto* canvas = new QGridLayout(groupBox_canvas);
        label_scope = new QLabel(groupBox_canvas);
        // dspin takes its arguments as parent, object name, minimum, maximum, decimals and start
        // value.
        laserScope = dspin(groupBox_canvas, "laserScope", 1, 800, 2, 100);
        label_offsetx = new QLabel(groupBox_canvas);
        laseroffsetx = dspin(groupBox_canvas, "laseroffsetx", -1000, 1000, 2, 0);
        label_offsety = new QLabel(groupBox_canvas);
        laseroffsety = dspin(groupBox_canvas, "laseroffsety", -1000, 1000, 2, 0);
        label_angle = new QLabel(groupBox_canvas);
        laserangel = dspin(groupBox_canvas, "laserangel", -99999, 99999, 2, 0);
        QLabel* canvasLabels[] = {label_scope, label_offsetx, label_offsety, label_angle};
        QDoubleSpinBox* canvasBoxes[] = {laserScope, laseroffsetx, laseroffsety, laserangel};
        // Row i pairs canvasLabels[i] with canvasBoxes[i], so both arrays must list their widgets
        // in the same order.
        for (int i = 0; i < 4; ++i) {
            canvas->addWidget(canvasLabels[i], i, 0);
            canvas->addWidget(canvasBoxes[i], i, 1);
        }
        groups->addWidget(groupBox_canvas);

        groupBox_coordinate = new QGroupBox(dlg);
        auto* coordinate = new QVBoxLayout(groupBox_coordinate);
        xyswap_checkBox = named(new QCheckBox(groupBox_coordinate), "xyswap_checkBox");
        xreverse_checkBox = named(new QCheckBox(groupBox_coordinate), "xreverse_checkBox");
        yreverse_checkBox = named(new QCheckBox(groupBox_coordinate), "yreverse_checkBox");
        coordinate->addWidget(xyswap_checkBox);
        coordinate->addWidget(xreverse_checkBox);
        coordinate->addWidget(yreverse_checkBox);
        groups->addWidget(groupBox_coordinate);

        groupBox_position = new QGroupBox(dlg);
        auto* position = new QGridLayout(groupBox_position);
        position_nomove = named(new QRadioButton(groupBox_position), "position_nomove");
        position_center = named(new QRadioButton(groupBox_position), "position_center");
        position_fixed = named(new QRadioButton(groupBox_position), "position_fixed");
        label_fixedx = new QLabel(groupBox_position);
        position_fixedx = dspin(groupBox_position, "position_fixedx", -999.99, 999.99, 2, 0);
        label_fixedy = new QLabel(groupBox_position);
        position_fixedy = dspin(groupBox_position, "position_fixedy", -999.99, 999.99, 2, 0);
        position->addWidget(position_nomove, 0, 0, 1, 2);
        position->addWidget(position_center, 1, 0, 1, 2);
        position->addWidget(position_fixed, 2, 0, 1, 2);
        position->addWidget(label_fixedx, 3, 0);
        position->addWidget(position_fixedx, 3, 1);
        position->addWidget(label_fixedy, 4, 0);
        position->addWidget(position_fixedy, 4, 1);
        groups->addWidget(groupBox_position);

        groupBox_test = new QGroupBox(dlg);
        auto* test = new QGridLayout(groupBox_test);
        rb_drawrect = named(new QRadioButton(groupBox_test), "rb_drawrect");
        // The rectangle pattern starts checked. The circle-hatch and cross buttons are created
        // disabled, so only the rectangle can be chosen in the built form.
        rb_drawrect->setChecked(true);
        sp_rectsize = ispin(groupBox_test, "sp_rectsize", 1, 500, 100);
        auto* line = new QFrame(groupBox_test);
        line->setFrameShape(QFrame::HLine);
        label_matrix = new QLabel(groupBox_test);
        cb_rowcol_hatch = named(new QComboBox(groupBox_test), "cb_rowcol_hatch");
        // Six empty items are added here so that retranslateUi can name them by index 0 to 5 from
        // its matrix array.
        for (int i = 0; i < 6; ++i)
            cb_rowcol_hatch->addItem(QString());
        rb_drawcirlehatch = named(new QRadioButton(groupBox_test), "rb_drawcirlehatch");
        rb_drawcirlehatch->setEnabled(false);
        label_diameter = new QLabel(groupBox_test);
        // Four decimals let the 0.001 minimum survive. With two decimals that bound would round to
        // 0.
        sp_circlediameter = dspin(groupBox_test, "sp_circlediameter", 0.001, 99.99, 4, 2);
        label_density = new QLabel(groupBox_test);
        sp_circlespacing = dspin(groupBox_test, "sp_circlespacing", 0.001, 99.99, 4, 0.05);
        sp_circlespacing->setSingleStep(0.1);
        rb_drawcross = named(new QRadioButton(groupBox_test), "rb_drawcross");
        rb_drawcross->setEnabled(false);
        sp_crosssize = dspin(groupBox_test, "sp_crosssize", 1, 9.99, 2, 2);
        label_speed = new QLabel(groupBox_test);
        lasertest_speed = ispin(groupBox_test, "lasertest_speed", 1, 99999, 3000);
        label_power = new QLabel(groupBox_test);
        // Power runs from 1 to 200 with a start value of 30.
        lasertest_power = ispin(groupBox_test, "lasertest_power", 1, 200, 30);
        pushButton_redlight_test = named(new QPushButton(groupBox_test), "pushButton_redlight_test");
        pushButton_dazivezur_test = named(new QPushButton(groupBox_test), "pushButton_dazivezur_test");
        test->addWidget(rb_drawrect, 0, 0);
        test->addWidget(sp_rectsize, 0, 1);
        test->addWidget(line, 1, 0, 1, 2);
        test->addWidget(label_matrix, 2, 0);
        test->addWidget(cb_rowcol_hatch, 2, 1);
        test->addWidget(rb_drawcirlehatch, 3, 0, 1, 2);
        test->addWidget(label_diameter, 4, 0);
        test->addWidget(sp_circlediameter, 4, 1);
        test->addWidget(label_density, 5, 0);
        test->addWidget(sp_circlespacing, 5, 1);
        test->addWidget(rb_drawcross, 6, 0);
        test->addWidget(sp_crosssize, 6, 1);
        test->addWidget(label_speed, 0, 2);
        test->addWidget(lasertest_speed, 0, 3);
        test->addWidget(label_power, 1, 2);
        test->addWidget(lasertest_power, 1, 3);
        test->addWidget(pushButton_redlight_test, 2, 2, 1, 2);
        test->addWidget(pushButton_dazivezur_test, 3, 2, 1, 2);
        groups->addWidget(groupBox_test);
        top->addLayout(groups);

        tabWidget = named(new QTabWidget(dlg), "tabWidget");
        // The page is created without a parent; addTab reparents it into tabWidget.
        tab_general = new QWidget;
        auto* general = new QHBoxLayout(tab_general);
        groupBox_x = new QGroupBox(tab_general);
        groupBox_y = new QGroupBox(tab_general);
        // Indexed by row r, so the pictures follow the same scale, doliform, bias, trapezium order
        // as the labels.
        static const char* const pictures[] = {":/main/bili.png", ":/main/tongxing.png", ":/main/qinxie.png",
                                               ":/main/tixing.png"};
        static const char* const names[2][4] = {{"xaxis_scale", "xaxis_tong", "xaxis_qingxie", "xaxis_ti"},
                                                {"yaxis_scale", "yaxis_tong", "yaxis_qingxie", "yaxis_ti"}};
        QDoubleSpinBox* boxes[2][4];
        QGroupBox* axes[] = {groupBox_x, groupBox_y};
        for (int a = 0; a < 2; ++a) {
            auto* grid = new QGridLayout(axes[a]);
            for (int r = 0; r < 4; ++r) {
                axisLabels[a][r] = new QLabel(axes[a]);
                axisPictures[a][r] = new QLabel(axes[a]);
                axisPictures[a][r]->setPixmap(QPixmap(QString::fromLatin1(pictures[r])));
                // Row 0 (scale) starts at 100 and the other rows start at 1, all within 0.01 to
                // 9999 with four decimals. For example, xaxis_tong starts at 1 and moves 0.02 per
                // step.
                boxes[a][r] = dspin(axes[a], names[a][r], 0.01, 9999, 4, r == 0 ? 100 : 1);
                if (r > 0)
                    boxes[a][r]->setSingleStep(0.02);
                grid->addWidget(axisLabels[a][r], r, 0);
                grid->addWidget(axisPictures[a][r], r, 1);
                grid->addWidget(boxes[a][r], r, 2);
            }
        }
        xaxis_scale = boxes[0][0];
        xaxis_tong = boxes[0][1];
        xaxis_qingxie = boxes[0][2];
        xaxis_ti = boxes[0][3];
        yaxis_scale = boxes[1][0];
        yaxis_tong = boxes[1][1];
        yaxis_qingxie = boxes[1][2];
        yaxis_ti = boxes[1][3];
        pushButton_scalex = named(new QPushButton(groupBox_x), "pushButton_scalex");
        pushButton_scaley = named(new QPushButton(groupBox_y), "pushButton_scaley");
        // The static_cast relies on the group box's layout being the QGridLayout made for it in
        // the axis loop. The button goes to row 0, column 3, beside the scale box.
        static_cast<QGridLayout*>(groupBox_x->layout())->addWidget(pushButton_scalex, 0, 3);
        static_cast<QGridLayout*>(groupBox_y->layout())->addWidget(pushButton_scaley, 0, 3);
        general->addWidget(groupBox_x);
        general->addWidget(groupBox_y);
        tabWidget->addTab(tab_general, QString());

        tab_multipoint = new QWidget;
        auto* multi = new QVBoxLayout(tab_multipoint);
        auto* enableRow = new QHBoxLayout;
        zazuzivizpoints_enable = named(new QCheckBox(tab_multipoint), "zazuzivizpoints_enable");
        cb_localcorrection = named(new QCheckBox(tab_multipoint), "cb_localcorrection");
        // The size box sits on the same row as the two checkboxes, and a stretch after it keeps
        // the row packed to the left.
        sp_localcorrectionsize = dspin(tab_multipoint, "sp_localcorrectionsize", 1, 800, 2, 1);
        enableRow->addWidget(zazuzivizpoints_enable);
        enableRow->addWidget(cb_localcorrection);
        enableRow->addWidget(sp_localcorrectionsize);
        enableRow->addStretch();
        multi->addLayout(enableRow);
        auto* boxRow = new QHBoxLayout;
        boxRow->setSpacing(75);
        boxRow->setContentsMargins(40, 0, 0, 0);
        // Five switches are added in the same order as the five tables below them.
        cb_9pointenable = tableSwitch(tab_multipoint, "cb_9pointenable");
        cb_25pointenable = tableSwitch(tab_multipoint, "cb_25pointenable");
        cb_pointsenable = tableSwitch(tab_multipoint, "cb_pointsenable");
        cb_points2enable = tableSwitch(tab_multipoint, "cb_points2enable");
        cb_points3enable = tableSwitch(tab_multipoint, "cb_points3enable");
        for (QCheckBox* b :
             {cb_9pointenable, cb_25pointenable, cb_pointsenable, cb_points2enable, cb_points3enable})
            boxRow->addWidget(b);
        boxRow->addStretch();
        multi->addLayout(boxRow);
        tabWidget_2 = named(new QTabWidget(tab_multipoint), "tabWidget_2");
        // The style sheet fixes each tab of tabWidget_2 to a width of 90.
        tabWidget_2->setStyleSheet(QStringLiteral("QTabBar::tab{width:90};"));
        // Each pointTable call appends one page, so the call order fixes the tab index. It must
        // match the tabs array in retranslateUi.
        tableWidget_9point = pointTable(tabWidget_2, "tableWidget_9point");
        tableWidget_25point = pointTable(tabWidget_2, "tableWidget_25point");
        tableWidget_points = pointTable(tabWidget_2, "tableWidget_points");
        tableWidget_points2 = pointTable(tabWidget_2, "tableWidget_points2");
        tableWidget_points3 = pointTable(tabWidget_2, "tableWidget_points3");
        multi->addWidget(tabWidget_2);
        auto* tools = new QHBoxLayout;
        tb_resetdata = named(new QToolButton(tab_multipoint), "tb_resetdata");
        cb_rowcol = named(new QComboBox(tab_multipoint), "cb_rowcol");
        // Four empty items are added for retranslateUi to name by index from its sizes array.
        for (int i = 0; i < 4; ++i)
            cb_rowcol->addItem(QString());
        tb_visionimport = named(new QToolButton(tab_multipoint), "tb_visionimport");
        tb_fileimport = named(new QToolButton(tab_multipoint), "tb_fileimport");
        tb_pointszazuziviz = named(new QToolButton(tab_multipoint), "tb_pointszazuziviz");
        tools->addWidget(tb_resetdata);
        tools->addWidget(cb_rowcol);
        tools->addWidget(tb_visionimport);
        tools->addWidget(tb_fileimport);
        tools->addWidget(tb_pointszazuziviz);
        tools->addStretch();
        multi->addLayout(tools);
        tabWidget->addTab(tab_multipoint, QString());
        top->addWidget(tabWidget);

        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        pushButton_reset = named(new QPushButton(dlg), "pushButton_reset");
        pushButton_close = named(new QPushButton(dlg), "pushButton_close");
        pushButton_save = named(new QPushButton(dlg), "pushButton_save");
        buttons->addWidget(pushButton_reset);
        buttons->addWidget(pushButton_close);
        buttons->addWidget(pushButton_save);
        top->addLayout(buttons);

        retranslateUi(dlg);
        // Both calls run before connectSlotsByName. Any currentChanged signals raised while tabs
        // are added or selected here are therefore not delivered to the dialog's slots.
        tabWidget->setCurrentIndex(0);
        // The inner tab widget opens on index 2, the multiplep table.
        tabWidget_2->setCurrentIndex(2);
        // Links each child's signals to the dialog's slots named on_<objectName>_<signal>. Widgets
        // whose names match no slot are left unconnected.
        QMetaObject::connectSlotsByName(dlg);
    }

    // All strings are looked up in the translation context "PW_DlgJiagongCanshu". A translation
    // file must use that context for them to change.
    void retranslateUi(QDialog* dlg) {
        auto tr = [](const char* s) { return QCoreApplication::translate("PW_DlgJiagongCanshu", s); };
        dlg->setWindowTitle(tr("Galvanometer correction  "));
        groupBox_canvas->setTitle(tr("Canvas Appearance"));
        label_scope->setText(tr("Size(mm)"));
        label_offsetx->setText(tr("offsetX(mm)"));
        label_offsety->setText(tr("offsetY(mm)"));
        label_angle->setText(tr("angle(°)"));
        groupBox_coordinate->setTitle(tr("Coordinate"));
        xyswap_checkBox->setText(tr("XYswap"));
        xreverse_checkBox->setText(tr("Xreverse"));
        yreverse_checkBox->setText(tr("Yreverse"));
        groupBox_position->setTitle(tr("Position after marking"));
        position_nomove->setText(tr("do not move"));
        position_center->setText(tr("zero point"));
        position_fixed->setText(tr("specify point"));
        label_fixedx->setText(tr("X:"));
        label_fixedy->setText(tr("Y:"));
        groupBox_test->setTitle(tr("Test Param"));
        rb_drawrect->setText(tr("Rectangle(mm)"));
        label_matrix->setText(tr("Matrix"));
        // There are six texts for the six items added to cb_rowcol_hatch, and they are matched by
        // position.
        const char* const matrix[] = {"3 X 3", "5 X 5", "7 X 7", "9 X 9", "11 X 11", "33 X 33"};
        for (int i = 0; i < 6; ++i)
            cb_rowcol_hatch->setItemText(i, tr(matrix[i]));
        rb_drawcirlehatch->setText(tr("hatch circle"));
        label_diameter->setText(tr("diameter(mm)"));
        label_density->setText(tr("density(mm)"));
        rb_drawcross->setText(tr("cross curve(mm)"));
        label_speed->setText(tr("speed mm/s"));
        label_power->setText(tr("power(%)"));
        pushButton_redlight_test->setText(tr("Redlight"));
        pushButton_dazivezur_test->setText(tr("Marking"));
        tabWidget->setTabText(0, tr("General correction"));
        tabWidget->setTabText(1, tr("Multipoint correction"));
        groupBox_x->setTitle(tr("X"));
        groupBox_y->setTitle(tr("Y"));
        // Applied to both axes, so the X and Y groups show the same four row names.
        const char* const rows[] = {"scale", "doliform", "bias", "trapezium"};
        for (int a = 0; a < 2; ++a)
            for (int r = 0; r < 4; ++r)
                axisLabels[a][r]->setText(tr(rows[r]));
        pushButton_scalex->setText(tr(">>"));
        pushButton_scaley->setText(tr(">>"));
        zazuzivizpoints_enable->setText(tr("Enable"));
        cb_localcorrection->setText(tr("Local correction mm"));
        // The order must follow the order the tables were created in setupUi, since the tab text
        // is set by index.
        const char* const tabs[] = {"9p", "25p", "multiplep", "multiplep2", "multiplep3"};
        for (int i = 0; i < 5; ++i)
            tabWidget_2->setTabText(i, tr(tabs[i]));
        tb_resetdata->setText(tr("resetting current table"));
        // There are four texts for the four items added to cb_rowcol, in index order 0 to 3.
        const char* const sizes[] = {"7 X 7", "9 X 9", "11 X 11", "33 X 33"};
        for (int i = 0; i < 4; ++i)
            cb_rowcol->setItemText(i, tr(sizes[i]));
        tb_visionimport->setText(tr("vision import"));
        tb_fileimport->setText(tr("import"));
        tb_pointszazuziviz->setText(tr("correction"));
        pushButton_reset->setText(tr("Resetting"));
        pushButton_close->setText(tr("&Close"));
        pushButton_save->setText(tr("Apply"));
    }

private:
    // Sets the object name that connectSlotsByName matches. It returns the same pointer so
    // creation and naming fit in one expression.
    template <class W> static W* named(W* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    }
    // Decimals are set first because QDoubleSpinBox rounds its range and value to the current
    // decimals. Range is set before value so the value is not clamped to the default 0 to 99.99.
    // For example, laserScope's start value of 100 would otherwise become 99.99.
    static QDoubleSpinBox* dspin(QWidget* parent, const char* name, double lo, double hi, int decimals,
                                 double v) {
        auto* b = named(new QDoubleSpinBox(parent), name);
        b->setDecimals(decimals);
        b->setRange(lo, hi);
        b->setValue(v);
        return b;
    }
    // Range is set before value for the same reason. lasertest_speed's 3000 would otherwise be
    // clamped to the default maximum of 99.
    static QSpinBox* ispin(QWidget* parent, const char* name, int lo, int hi, int v) {
        auto* b = named(new QSpinBox(parent), name);
        b->setRange(lo, hi);
        b->setValue(v);
        return b;
    }
    // The box is returned disabled.
    static QCheckBox* tableSwitch(QWidget* parent, const char* name) {
        auto* b = named(new QCheckBox(parent), name);
        b->setEnabled(false);
        return b;
    }
    // Wraps the table in its own page with a zero-margin layout and appends that page to tabs with
    // an empty title, which retranslateUi fills in. It returns the table, not the page.
    static QTableWidget* pointTable(QTabWidget* tabs, const char* name) {
        auto* page = new QWidget;
        auto* lay = new QVBoxLayout(page);
        lay->setContentsMargins(0, 0, 0, 0);
        auto* t = named(new QTableWidget(page), name);
        lay->addWidget(t);
        tabs->addTab(page, QString());
        return t;
    }
};

} // namespace Ui
