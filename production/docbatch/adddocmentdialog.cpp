/*
 * Builds the dialog for one batch row: a drawing path, eight input boxes whose check states make
 * the row's trigger code, and eight tristate output boxes plus an output mode and hold time that
 * make its output code. The encoding and decoding live in DocBatchCodes; this dialog only maps
 * check states to and from the vectors those functions take. Only the first DocBatchIO::ioCount()
 * boxes of each row are enabled and encoded. Confirm passes through validate, which refuses an
 * empty path and a pulse hold time above DocBatchCodes::maxHoldMs.
 */
#include "production/docbatch/adddocmentdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "engine/base/dv_settingsstore.h"
#include "production/docbatch/docbatchfiles.h"
#include "marking/control/dw_markinghost.h"
#include "production/core/docbatchtemplate.h"
#include "production/docbatch/docbatchio.h"

namespace {

// Sets the object name and hands back the same pointer, so a widget is created and named in one
// expression.
template <typename W> W* addDocNamed(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A row of eight boxes with their numbers above them.
void addDocBoxRow(QGroupBox* group, QCheckBox** boxes, const char* prefix, bool tristate) {
    // The boxes are spaced 45 pixels apart. Box n sits at x = 14 + 45n, so box 7 lands at 329
    // inside the 371-wide group, with its number label centred just above it.
    for (int n = 0; n < 8; ++n) {
        auto* label = new QLabel(QString::number(n), group);
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(12 + n * 45, 18, 20, 16);
        // Each name is the prefix plus the index, such as cb_io3. The temporary Latin-1 bytes live
        // to the end of the full expression, so the pointer stays valid while addDocNamed copies
        // it into a QString.
        boxes[n] = addDocNamed(new QCheckBox(group),
                               QStringLiteral("%1%2").arg(prefix).arg(n).toLatin1().constData());
        // Only the output row is tristate. Partially checked there means the output is left
        // untouched, as outputCode and setOutputCode map it.
        boxes[n]->setTristate(tristate);
        boxes[n]->setGeometry(14 + n * 45, 36, 20, 20);
    }
}

} // namespace

AddDocmentDialog::AddDocmentDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AddDocmentDialog"));
    resize(391, 290);
    setWindowTitle(tr("file"));
    setWindowFlags(windowFlags() & ~(Qt::WindowContextHelpButtonHint | Qt::WindowMinimizeButtonHint |
                                     Qt::WindowMaximizeButtonHint));

    auto* label3 = addDocNamed(new QLabel(tr("filepath:"), this), "label_3");
    label3->setGeometry(10, 10, 60, 25);
    le_cadfile = addDocNamed(new QLineEdit(this), "le_cadfile");
    le_cadfile->setReadOnly(true);
    le_cadfile->setGeometry(72, 10, 245, 25);
    pb_openfile = addDocNamed(new QPushButton(QStringLiteral("..."), this), "pb_openfile");
    pb_openfile->setGeometry(322, 10, 59, 25);

    auto* inputs = addDocNamed(new QGroupBox(tr("I/O Input"), this), "groupBox_4");
    inputs->setGeometry(10, 45, 371, 65);
    addDocBoxRow(inputs, cb_io, "cb_io", false);
    auto* outputs = addDocNamed(new QGroupBox(tr("I/O Output"), this), "groupBox_5");
    outputs->setGeometry(10, 115, 371, 65);
    addDocBoxRow(outputs, cb_iooutput, "cb_iooutput", true);

    auto* label19 = addDocNamed(new QLabel(tr("Output Mode"), this), "label_19");
    label19->setGeometry(20, 190, 100, 22);
    cb_outputmode = addDocNamed(new QComboBox(this), "cb_outputmode");
    cb_outputmode->setGeometry(130, 190, 150, 22);
    auto* label20 = addDocNamed(new QLabel(tr("Hold time"), this), "label_20");
    label20->setGeometry(20, 220, 100, 22);
    sb_keeptime = addDocNamed(new QSpinBox(this), "sb_keeptime");
    sb_keeptime->setGeometry(130, 220, 150, 22);
    // Entry is capped at maxEnteredHoldMs; the stricter maxHoldMs is checked only on confirm and
    // only in pulse mode. The default is 1000 ms, stepped in 100s.
    sb_keeptime->setRange(0, DocBatchCodes::maxEnteredHoldMs);
    sb_keeptime->setSingleStep(100);
    sb_keeptime->setValue(1000);

    buttonBox =
        addDocNamed(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this), "buttonBox");
    buttonBox->setGeometry(200, 255, 181, 25);
    buttonBox->button(QDialogButtonBox::Ok)->setText(tr("Confirm"));
    buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    connect(buttonBox, &QDialogButtonBox::accepted, this, &AddDocmentDialog::validate);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &AddDocmentDialog::cancel);
    connect(pb_openfile, &QPushButton::clicked, this, &AddDocmentDialog::on_pb_openfile_clicked);
    // Runs last because it fills and connects the combo box and sets the boxes' starting states,
    // all of which must exist by then.
    initControls();
}

void AddDocmentDialog::initControls() {
    cb_outputmode->addItem(tr("lever mode"));
    cb_outputmode->addItem(tr("pulse mode"));
    // activated fires only on a user choice, not on setCurrentIndex, which is why setOutputCode
    // calls slotOutputmodeChanged itself.
    connect(cb_outputmode, QOverload<int>::of(&QComboBox::activated), this,
            &AddDocmentDialog::slotOutputmodeChanged);
    cb_outputmode->setCurrentIndex(0);
    // Index 0 is level mode, which does not use the hold time, so the spin box starts disabled to
    // match.
    sb_keeptime->setEnabled(false);
    // On a four-input card, boxes 4 to 7 stay visible but disabled. They still get the starting
    // states, but triggleCode and outputCode never read them because both stop at ioCount().
    const bool eight = DocBatchIO::ioCount() == 8;
    for (int n = 0; n < 8; ++n) {
        cb_io[n]->setChecked(true);
        cb_iooutput[n]->setCheckState(Qt::PartiallyChecked);
        cb_io[n]->setEnabled(n < 4 || eight);
        cb_iooutput[n]->setEnabled(n < 4 || eight);
    }
}

QString AddDocmentDialog::cadFile() const {
    return le_cadfile->text();
}

void AddDocmentDialog::setCadFile(const QString& path) {
    le_cadfile->setText(path);
}

QString AddDocmentDialog::triggleCode() const {
    // Only the first ioCount() boxes are encoded, so a four-input card yields a four-element
    // vector even though eight boxes exist.
    QVector<bool> inputs;
    for (int n = 0; n < DocBatchIO::ioCount(); ++n)
        inputs << cb_io[n]->isChecked();
    return DocBatchCodes::triggleCode(inputs);
}

void AddDocmentDialog::setTriggleCode(const QString& code) {
    QVector<bool> inputs;
    // All eight current states seed the vector. Any element that applyTriggleCode leaves unchanged
    // therefore keeps what its box already showed, and all eight are written back afterwards.
    for (QCheckBox* box : cb_io)
        inputs << box->isChecked();
    DocBatchCodes::applyTriggleCode(code, inputs);
    for (int n = 0; n < 8; ++n)
        cb_io[n]->setChecked(inputs[n]);
}

QString AddDocmentDialog::outputCode() const {
    QVector<DocBatchCodes::OutputState> outputs;
    for (int n = 0; n < DocBatchIO::ioCount(); ++n) {
        const Qt::CheckState s = cb_iooutput[n]->checkState();
        // Partially checked maps to untouched, checked to set, and unchecked to reset;
        // setOutputCode uses the reverse mapping.
        outputs << (s == Qt::PartiallyChecked ? DocBatchCodes::OutputUntouched
                    : s == Qt::Checked        ? DocBatchCodes::OutputSet
                                              : DocBatchCodes::OutputReset);
    }
    // The combo index is passed as the mode, 0 for level and 1 for pulse, in the order
    // initControls added the items.
    return DocBatchCodes::outputCode(outputs, cb_outputmode->currentIndex(), sb_keeptime->value());
}

void AddDocmentDialog::setOutputCode(const QString& code) {
    // Outputs default to untouched, and mode and hold start from the current controls, so anything
    // the code does not set keeps those values.
    QVector<DocBatchCodes::OutputState> outputs(8, DocBatchCodes::OutputUntouched);
    int mode = cb_outputmode->currentIndex();
    int hold = sb_keeptime->value();
    DocBatchCodes::applyOutputCode(code, outputs, mode, hold);
    for (int n = 0; n < 8; ++n)
        cb_iooutput[n]->setCheckState(outputs[n] == DocBatchCodes::OutputUntouched ? Qt::PartiallyChecked
                                      : outputs[n] == DocBatchCodes::OutputSet     ? Qt::Checked
                                                                                   : Qt::Unchecked);
    cb_outputmode->setCurrentIndex(mode);
    sb_keeptime->setValue(hold);
    // Setting the index programmatically does not emit activated, so the hold-time enable state is
    // brought into line here.
    slotOutputmodeChanged(cb_outputmode->currentIndex());
}

void AddDocmentDialog::slotOutputmodeChanged(int index) {
    // The hold time only matters in pulse mode, index 1.
    sb_keeptime->setEnabled(index == 1);
}

void AddDocmentDialog::on_pb_openfile_clicked() {
    const QString path = docbatch::chooseDrawing(this, tr("open file.."), QStringLiteral("/OpenRecord4AddDocment"));
    if (!path.isEmpty())
        le_cadfile->setText(path);
}

void AddDocmentDialog::validate() {
    DW_MarkingHost* host = DW_MarkingHost::installed();
    if (le_cadfile->text().isEmpty()) {
        host->notice(DW_MarkingHost::Icon::Information, tr("Notice"), tr("target file is empty!"));
        return;
    }
    // The outputs take a 16-bit time: a longer pulse would be cut short, so it is refused here.
    if (cb_outputmode->currentIndex() == 1 && sb_keeptime->value() > DocBatchCodes::maxHoldMs) {
        // Returning here keeps the dialog open with everything as entered, so only the time needs
        // shortening.
        host->notice(DW_MarkingHost::Icon::Information, tr("Notice"),
                     tr("The hold time %1 ms is beyond the %2 ms the outputs can hold.")
                         .arg(sb_keeptime->value())
                         .arg(DocBatchCodes::maxHoldMs));
        return;
    }
    accept();
}

void AddDocmentDialog::cancel() {
    reject();
}
