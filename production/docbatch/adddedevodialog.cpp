/*
 * Builds a fixed-layout dialog for one drawing and three counts: a read-only path field and three
 * double spin boxes that the getters read back as truncated ints. The owner fills it through the
 * setters, runs it, and reads the values once it is accepted. Confirm goes through validate, which
 * shows a notice and keeps the dialog open while the path is empty; Cancel rejects. The file
 * chooser remembers its folder under this dialog's own settings key.
 */
#include "production/docbatch/adddedevodialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "engine/base/dv_settingsstore.h"
#include "production/docbatch/docbatchfiles.h"
#include "marking/control/dw_markinghost.h"

namespace {

// Sets the object name and returns the same pointer, so a widget can be created, named and placed
// in one expression.
template <typename W> W* dedevoNamed(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Places the box at a fixed x inside the group, at height y, with a range of 0 to 99999.
// QDoubleSpinBox clamps any value outside that range, whether it comes from here or from a setter.
QDoubleSpinBox* dedevoSpin(QGroupBox* group, const char* name, int y, double value) {
    auto* box = dedevoNamed(new QDoubleSpinBox(group), name);
    box->setMinimumWidth(122);
    box->setGeometry(157, y, 141, 20);
    box->setRange(0, 99999);
    box->setValue(value);
    return box;
}

} // namespace

AddDedevoDialog::AddDedevoDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AddDedevoDialog"));
    resize(391, 222);
    setWindowTitle(tr("文件"));
    // Only the close button stays in the title bar; help, minimise and maximise are cleared from
    // the inherited flags.
    setWindowFlags(windowFlags() & ~(Qt::WindowContextHelpButtonHint | Qt::WindowMinimizeButtonHint |
                                     Qt::WindowMaximizeButtonHint));

    auto* row = dedevoNamed(new QWidget(this), "layoutWidget");
    row->setGeometry(10, 10, 371, 25);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addWidget(dedevoNamed(new QLabel(tr("filepath:"), row), "label_3"), 1);
    le_cadfile = dedevoNamed(new QLineEdit(row), "le_cadfile");
    // Read-only, so the path can only come from the chooser or from setFilePath.
    le_cadfile->setReadOnly(true);
    rowLayout->addWidget(le_cadfile, 8);
    auto* open = dedevoNamed(new QPushButton(QStringLiteral("..."), row), "pb_openfile");
    open->setMaximumWidth(60);
    rowLayout->addWidget(open);

    auto* group = dedevoNamed(new QGroupBox(tr("Parameter Setting"), this), "groupBox_4");
    group->setGeometry(10, 50, 371, 131);
    dedevoNamed(new QLabel(tr("production targets"), group), "label_6")->setGeometry(40, 20, 111, 22);
    // Starting values: a target of 100, none finished and a delay of 1 second.
    dsb_targetnum = dedevoSpin(group, "dsb_targetnum", 21, 100);
    dedevoNamed(new QLabel(tr("actual performance"), group), "label_7")->setGeometry(40, 50, 111, 22);
    dsb_finishednum = dedevoSpin(group, "dsb_finishednum", 51, 0);
    dedevoNamed(new QLabel(tr("delay(s)"), group), "label_8")->setGeometry(40, 80, 111, 22);
    dsb_rowdelay = dedevoSpin(group, "dsb_rowdelay", 81, 1);

    auto* buttons =
        dedevoNamed(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this), "buttonBox");
    buttons->setGeometry(230, 190, 151, 23);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Confirm"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &AddDedevoDialog::validate);
    connect(buttons, &QDialogButtonBox::rejected, this, &AddDedevoDialog::cancel);
    connect(open, &QPushButton::clicked, this, &AddDedevoDialog::on_pb_openfile_clicked);
}

QString AddDedevoDialog::filePath() const {
    return le_cadfile->text();
}
void AddDedevoDialog::setFilePath(const QString& path) {
    le_cadfile->setText(path);
}
int AddDedevoDialog::targetCount() const {
    // int() truncates toward zero, and the range has no negatives, so a displayed 12.75 reads back
    // as 12.
    return int(dsb_targetnum->value());
}
void AddDedevoDialog::setTargetCount(int n) {
    dsb_targetnum->setValue(n);
}
int AddDedevoDialog::finishedCount() const {
    return int(dsb_finishednum->value());
}
void AddDedevoDialog::setFinishedCount(int n) {
    dsb_finishednum->setValue(n);
}
int AddDedevoDialog::rowDelay() const {
    return int(dsb_rowdelay->value());
}
void AddDedevoDialog::setRowDelay(int seconds) {
    dsb_rowdelay->setValue(seconds);
}

void AddDedevoDialog::on_pb_openfile_clicked() {
    const QString path = docbatch::chooseDrawing(this, tr("open file.."), QStringLiteral("/OpenVxq4AddDedevo"));
    // The chooser returns an empty path on cancel, and the path already shown is then kept.
    if (!path.isEmpty())
        le_cadfile->setText(path);
}

void AddDedevoDialog::validate() {
    // Returning without accept() leaves the dialog open, so the user can still pick a file.
    if (le_cadfile->text().isEmpty()) {
        DW_MarkingHost::installed()->notice(DW_MarkingHost::Icon::Information, tr("Notice"),
                                            tr("target file is empty!"));
        return;
    }
    accept();
}

void AddDedevoDialog::cancel() {
    reject();
}
