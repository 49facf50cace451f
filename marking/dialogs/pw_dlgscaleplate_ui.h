/*
 * Holds a pointer to each widget of the scale plate dialog's form, all null as declared until
 * setupUi builds them inside the dialog passed to it, while retranslateUi sets their captions.
 * PW_DlgScalePlate inherits this class, so its slots reach these widgets directly through the
 * public fields. The straight and circular pages carry their own sets of tick widgets, and one
 * group of label and number settings serves both pages.
 */
#pragma once
// Form of the scale plate dialog, built in code: a straight page and a circular page of tick
// settings over their pictures, a common group of labels and numbers, and the buttons.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>

class Ui_PW_DlgScalePlate {
public:
    QRadioButton* rb_zc = nullptr;
    QRadioButton* rb_yc = nullptr;
    QStackedWidget* sw_pic = nullptr;
    QWidget* pg_zc = nullptr;
    QWidget* pg_yc = nullptr;
    // straight page
    QSpinBox* sb_count = nullptr;
    QDoubleSpinBox* sb_up = nullptr;
    QDoubleSpinBox* sb_height = nullptr;
    QDoubleSpinBox* sb_down = nullptr;
    QDoubleSpinBox* sb_delta = nullptr;
    QSpinBox* sb_mid_bin = nullptr;
    QSpinBox* sb_max_bin = nullptr;
    QCheckBox* cb_min_line = nullptr;
    QSpinBox* sb_min_extern = nullptr;
    QCheckBox* cb_mid_line = nullptr;
    QSpinBox* sb_mid_extern = nullptr;
    QCheckBox* cb_max_line = nullptr;
    QSpinBox* sb_max_extern = nullptr;
    // circular page
    QSpinBox* sb_count_yc = nullptr;
    QDoubleSpinBox* sb_delta_dist_yc = nullptr;
    QSpinBox* sb_mid_bin_yc = nullptr;
    QSpinBox* sb_max_bin_yc = nullptr;
    QCheckBox* cb_max_line_yc = nullptr;
    QSpinBox* sb_max_extern_yc = nullptr;
    QCheckBox* cb_mid_line_yc = nullptr;
    QSpinBox* sb_mid_extern_yc = nullptr;
    QCheckBox* cb_min_line_yc = nullptr;
    QSpinBox* sb_min_extern_yc = nullptr;
    QDoubleSpinBox* sb_up_yc = nullptr;
    QDoubleSpinBox* sb_down_yc = nullptr;
    QDoubleSpinBox* sb_height_yc = nullptr;
    QLabel* lb_radius = nullptr;
    QDoubleSpinBox* sb_radius = nullptr;
    // labels and numbers
    QGroupBox* gb_text = nullptr;
    QDoubleSpinBox* sb_text_hight = nullptr;
    QDoubleSpinBox* sb_text_width = nullptr;
    QDoubleSpinBox* sb_xbias = nullptr;
    QDoubleSpinBox* sb_ybias = nullptr;
    QDoubleSpinBox* sb_text_space = nullptr;
    QRadioButton* rb_ttf = nullptr;
    QRadioButton* rb_shx = nullptr;
    QComboBox* cb_textfont = nullptr;
    QCheckBox* cb_max_text = nullptr;
    QSpinBox* sb_dens = nullptr;
    QCheckBox* cb_mid_text = nullptr;
    QCheckBox* cb_revert = nullptr;
    QCheckBox* cb_min_text = nullptr;
    QCheckBox* cb_double = nullptr;
    QCheckBox* cb_nohead = nullptr;
    QCheckBox* cb_dep = nullptr;
    QCheckBox* cb_notail = nullptr;
    QCheckBox* cb_transverse = nullptr;
    QCheckBox* cb_follow = nullptr;
    QSpinBox* sb_point = nullptr;
    QDoubleSpinBox* sb_start_number = nullptr;
    QDoubleSpinBox* sb_delta_number = nullptr;
    QDoubleSpinBox* sb_width_line = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    // setupUi must run once before any field is read, since every pointer starts out null;
    // retranslateUi can then be run again whenever the captions must change.
    void setupUi(QDialog* form);
    void retranslateUi(QDialog* form);

private:
    // Captioned labels, kept for retranslateUi.
    QList<QPair<QLabel*, const char*>> m_labels;
    QLabel* label(QWidget* parent, const char* text);
};
