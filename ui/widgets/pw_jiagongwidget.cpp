/*
 * Builds the marking strip: a red-light button and a Mark button at either end, with the red-light
 * options, production counters and mark-mode controls between them in a sideways scroll area.
 * Edits to the counters, the mode and three check boxes are written as one MarkPanelState into the
 * document returned by the provider from setDocumentProvider. The applying flag holds those writes
 * back while applyState or languageChange fills the controls, so loading a document does not write
 * its state back mid-load. Key shortcuts come from the system's laser parameters, with built-in
 * defaults.
 */
#include "ui/widgets/pw_jiagongwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "engine/base/dv_system.h"
#include "interaction/handler/nq_shellhooks.h"
#include "marking/lasercore/dw_laserdevice.h"
#include "ui/widgets/pw_jiagongadvanced.h"

namespace {

// Creates a child of parent and sets its object name; connectSlotsByName later matches
// on_<name>_<signal> slots by these names, so renaming a widget unhooks its slot.
template <class W> W* stripWidget(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QFrame* stripLine(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Big end buttons use 11 pt text, stay between 60 and 275 pixels wide and take any spare space.
QToolButton* bigStripButton(QWidget* parent, const char* name) {
    auto* b = stripWidget<QToolButton>(parent, name);
    QFont f = b->font();
    f.setPointSize(11);
    b->setFont(f);
    b->setMinimumWidth(60);
    b->setMaximumWidth(275);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return b;
}

// Asks for the whole width of its controls, yet can be squeezed down to a scroll bar; its
// height always leaves room for that bar.
class StripScroll : public QScrollArea {
public:
    StripScroll(QWidget* content, QWidget* parent) : QScrollArea(parent) {
        setObjectName(QStringLiteral("strip_scroll"));
        setFrameShape(QFrame::NoFrame);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setWidgetResizable(true);
        setWidget(content);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    }
    // Reports the content's full preferred width, so the strip gets all of it when the window has
    // room and scrolls only when it does not.
    QSize sizeHint() const override { return widget()->sizeHint(); }
    // The controls' texts come after the strip is laid out: pass their new size on.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }
    QSize minimumSizeHint() const override {
        // Minimum is three scroll-bar heights wide; the height adds one bar height so a shown bar
        // never covers the controls.
        const int bar = horizontalScrollBar()->sizeHint().height();
        return {bar * 3, widget()->minimumSizeHint().height() + bar};
    }
};

} // namespace

PW_JiagongWidget::PW_JiagongWidget(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("PW_JiagongWidget"));
    resize(795, 61);

    redlight_toolButton = bigStripButton(this, "redlight_toolButton");
    cb_redlightcontour = stripWidget<QCheckBox>(this, "cb_redlightcontour");
    cb_redlightkeepshow = stripWidget<QCheckBox>(this, "cb_redlightkeepshow");
    // Continuous red light starts on; the target field shows noTargetShown and stays disabled
    // until the target check box is ticked.
    cb_redlightkeepshow->setChecked(true);
    cbox_makrtargetenable = stripWidget<QCheckBox>(this, "cbox_makrtargetenable");
    le_marktarget = stripWidget<QLineEdit>(this, "le_marktarget");
    le_marktarget->setText(QString::number(noTargetShown));
    le_marktarget->setEnabled(false);
    pb_totalreset = stripWidget<QToolButton>(this, "pb_totalreset");
    label_3 = stripWidget<QLabel>(this, "label_3");
    le_marktotal = stripWidget<QLineEdit>(this, "le_marktotal");
    le_marktotal->setReadOnly(true);
    le_marktotal->setText(QStringLiteral("0"));
    canshu_toolButton = stripWidget<QToolButton>(this, "canshu_toolButton");
    pb_currentreset = stripWidget<QToolButton>(this, "pb_currentreset");
    label_6 = stripWidget<QLabel>(this, "label_6");
    le_markcurrent = stripWidget<QLineEdit>(this, "le_markcurrent");
    le_markcurrent->setReadOnly(true);
    le_markcurrent->setText(QStringLiteral("0"));
    cb_checkmark = stripWidget<QCheckBox>(this, "cb_checkmark");
    cbox_markmode = stripWidget<QComboBox>(this, "cbox_markmode");
    checkBox_6 = stripWidget<QCheckBox>(this, "checkBox_6");
    checkBox_6->setChecked(true);
    lineEdit_8 = stripWidget<QLineEdit>(this, "lineEdit_8");
    lineEdit_8->setReadOnly(true);
    lineEdit_8->setText(QStringLiteral("00:00:00"));
    marking_toolButton = bigStripButton(this, "marking_toolButton");

    // The two big buttons stay on screen; the controls between them scroll sideways when the
    // window is too narrow for all of them (a small screen), instead of widening the window.
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->addWidget(redlight_toolButton);
    auto* middle = new QWidget(this);
    middle->setObjectName(QStringLiteral("strip_controls"));
    auto* row = new QHBoxLayout(middle);
    row->setContentsMargins(0, 0, 0, 0);
    auto* red = new QVBoxLayout;
    red->addWidget(cb_redlightcontour);
    red->addWidget(cb_redlightkeepshow);
    row->addLayout(red);
    // Separators are created with this as parent, but adding them to the row's layout moves them
    // into the middle widget.
    row->addWidget(stripLine(this));
    auto* counters = new QGridLayout;
    counters->addWidget(cbox_makrtargetenable, 0, 0, 1, 2);
    counters->addWidget(le_marktarget, 0, 2);
    counters->addWidget(pb_totalreset, 1, 0);
    counters->addWidget(label_3, 1, 1);
    counters->addWidget(le_marktotal, 1, 2);
    counters->addWidget(canshu_toolButton, 0, 3, 1, 3);
    counters->addWidget(pb_currentreset, 1, 3);
    counters->addWidget(label_6, 1, 4);
    counters->addWidget(le_markcurrent, 1, 5);
    row->addLayout(counters);
    row->addWidget(stripLine(this));
    auto* mode = new QGridLayout;
    mode->addWidget(cb_checkmark, 0, 0);
    mode->addWidget(cbox_markmode, 0, 1);
    mode->addWidget(checkBox_6, 1, 0);
    mode->addWidget(lineEdit_8, 1, 1);
    row->addLayout(mode);
    outer->addWidget(new StripScroll(middle, this));
    outer->addWidget(marking_toolButton);

    // Runs before any storeToDocument connection exists, so the first fill of the texts and the
    // mode list stores nothing.
    languageChange();

    // Wires the on_ slots below by object name, so it must follow the stripWidget calls that set
    // those names.
    QMetaObject::connectSlotsByName(this);
    connect(canshu_toolButton, &QToolButton::clicked, this, &PW_JiagongWidget::slotShowGaojiGongneng);
    connect(cbox_markmode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PW_JiagongWidget::storeToDocument);
    // Any text change in the three counter fields stores the whole state, including resets and
    // edits of the target field.
    for (QLineEdit* e : {le_markcurrent, le_marktarget, le_marktotal})
        connect(e, &QLineEdit::textChanged, this, &PW_JiagongWidget::storeToDocument);
    for (QCheckBox* b : {cb_checkmark, cb_redlightcontour, cb_redlightkeepshow})
        connect(b, &QCheckBox::toggled, this, &PW_JiagongWidget::storeToDocument);
    // Runs after languageChange, so configured keys replace the fixed F1 and F2 set there.
    applyShortcuts();
}

void PW_JiagongWidget::languageChange() {
    setWindowTitle(tr("Frame"));
    redlight_toolButton->setText(tr("Light"));
    cb_redlightcontour->setText(tr("show contour"));
    cb_redlightkeepshow->setText(tr("continuous mode"));
    cbox_makrtargetenable->setText(tr("production targets"));
    pb_totalreset->setText(tr("R"));
    label_3->setText(tr("completion accumulation"));
    canshu_toolButton->setText(tr("advanced"));
    pb_currentreset->setText(tr("R"));
    label_6->setText(tr("Achievements"));
    cb_checkmark->setText(tr("selected mark"));
    checkBox_6->setText(tr("preparsing"));
    marking_toolButton->setText(tr("Mark"));
    {
        // Re-filling the modes keeps the chosen one and stores nothing.
        const bool was = applying;
        // clear() drops the index to -1 and the refill changes it again; with applying set,
        // neither change reaches the document.
        applying = true;
        const int index = cbox_markmode->currentIndex();
        cbox_markmode->clear();
        cbox_markmode->addItems(
            {tr("single mode"), tr("trigger mode"), tr("intermittent mode"), tr("continuous mode")});
        // On the first fill the saved index is -1, so the first mode is chosen.
        cbox_markmode->setCurrentIndex(index < 0 ? 0 : index);
        // The office style sizes a combo box without room for its arrow: keep every name whole.
        int widest = 0;
        for (int i = 0; i < cbox_markmode->count(); ++i)
            widest = qMax(widest, cbox_markmode->fontMetrics().horizontalAdvance(cbox_markmode->itemText(i)));
        // Example: widest name 90 px and a font line height of 16 px give a minimum width of 90 +
        // 48 = 138 px.
        cbox_markmode->setMinimumWidth(widest + 3 * cbox_markmode->fontMetrics().height());
        applying = was;
    }
    marking_toolButton->setShortcut(QKeySequence(QStringLiteral("F2")));
    redlight_toolButton->setShortcut(QKeySequence(QStringLiteral("F1")));
}

void PW_JiagongWidget::setDocumentProvider(std::function<DV_Document*()> provider) {
    // The provider is called on every document() use, so the strip follows whichever document it
    // returns at that moment.
    activeDocument = std::move(provider);
}

DV_Document* PW_JiagongWidget::document() const {
    return activeDocument ? activeDocument() : nullptr;
}

void PW_JiagongWidget::readState(MarkPanelState& s) const {
    // Starts from a default state so that every field not set below has a known value.
    s = MarkPanelState();
    // -1 means no target; a target text that is not a number converts to 0.
    s.productionTarget = cbox_makrtargetenable->isChecked() ? le_marktarget->text().toInt() : -1;
    s.achievedCount = le_markcurrent->text().toInt();
    s.completedTotal = le_marktotal->text().toInt();
    s.markMode = cbox_markmode->currentIndex();
    s.redLightContinuous = cb_redlightkeepshow->isChecked() ? 1 : 0;
    s.redLightContour = cb_redlightcontour->isChecked() ? 1 : 0;
    s.selectedMarkOnly = cb_checkmark->isChecked() ? 1 : 0;
    const DV_Document* doc = document();
    // Copies the document's own sync row pointer so that storing the panel state leaves it
    // unchanged; 0 when there is no document.
    s.syncRowPointer = doc ? doc->getMarkSettings().syncRowPointer : 0;
    s.reserved = 0;
}

void PW_JiagongWidget::applyState(const MarkPanelState& s) {
    // Saves and restores the flag instead of clearing it, so a call made while the flag is already
    // set keeps it set.
    const bool was = applying;
    applying = true;
    // -1 disables the target and shows the placeholder; a positive value enables and shows it; 0
    // or any other negative value leaves the target controls as they are.
    if (s.productionTarget == -1) {
        cbox_makrtargetenable->setChecked(false);
        le_marktarget->setText(QString::number(noTargetShown));
    } else if (s.productionTarget > 0) {
        cbox_makrtargetenable->setChecked(true);
        le_marktarget->setText(QString::number(s.productionTarget));
    }
    le_markcurrent->setText(QString::number(s.achievedCount));
    le_marktotal->setText(QString::number(s.completedTotal));
    cbox_markmode->setCurrentIndex(s.markMode);
    // Only the value 1 turns a switch on; any other value turns it off.
    cb_redlightkeepshow->setChecked(s.redLightContinuous == 1);
    cb_redlightcontour->setChecked(s.redLightContour == 1);
    cb_checkmark->setChecked(s.selectedMarkOnly == 1);
    applying = was;
}

int PW_JiagongWidget::markModeIndex() const {
    return cbox_markmode->currentIndex();
}

void PW_JiagongWidget::storeToDocument() {
    // Skips writes while the controls are being filled, and when no provider is set or it returns
    // null.
    if (applying)
        return;
    DV_Document* doc = document();
    if (!doc)
        return;
    MarkPanelState s;
    readState(s);
    // The whole state is rewritten each time, even when only one control changed.
    doc->setMarkSettings(s);
}

void PW_JiagongWidget::on_cbox_makrtargetenable_toggled(bool checked) {
    le_marktarget->setEnabled(checked);
}

void PW_JiagongWidget::on_le_marktarget_editingFinished() {
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    // The text must be digits only after trimming: "120" passes, while "12a", "" and "-5" bring up
    // the warning box below.
    if (digits.match(le_marktarget->text().trimmed()).hasMatch())
        return;
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8("错误"),
                    QString::fromUtf8("生产目标输入有误,请检查"), QMessageBox::Ok, this);
    // The text is not corrected; textChanged has already stored it, and readState converts it to
    // 0.
    NQ_DialogRunner::run(&box);
}

void PW_JiagongWidget::on_pb_currentreset_clicked() {
    // A user level of 0 or below ignores the reset.
    if (DV_System::instance()->userLevel <= 0)
        return;
    // The new text triggers textChanged and so stores the zeroed count in the document.
    le_markcurrent->setText(QStringLiteral("0"));
    if (DW_LaserDeviceInterface* device = DW_LaserDeviceInterface::installed())
        device->outputCounterSignal(1);
}

void PW_JiagongWidget::on_pb_totalreset_clicked() {
    if (DV_System::instance()->userLevel <= 0)
        return;
    // Same level check as the current reset, but no device signal is sent.
    le_marktotal->setText(QStringLiteral("0"));
}

void PW_JiagongWidget::slotShowGaojiGongneng() {
    PW_JiagongAdvanced dialog(this, true);
    // The dialog lives on the stack and is destroyed as soon as the runner returns.
    NQ_DialogRunner::run(&dialog);
}

void PW_JiagongWidget::applyShortcuts() {
    DV_System* sys = DV_System::instance();
    auto sequence = [sys](const char* key, const char* def) {
        // Reads key from the "shortcut" group with def as its fallback; before the system is
        // initialised, def is used directly.
        const QString text = sys->isInitialised() ? sys->getLaserParam(QStringLiteral("shortcut"),
                                                                       QString::fromLatin1(key), def)
                                                  : QString::fromLatin1(def);
        // PortableText parses the English key names used by the defaults, such as "Ctrl+Alt+R".
        return QKeySequence::fromString(text, QKeySequence::PortableText);
    };
    marking_toolButton->setShortcut(sequence("marking", "F2"));
    redlight_toolButton->setShortcut(sequence("redlight", "F1"));
    pb_currentreset->setShortcut(sequence("currentReset", "Ctrl+R"));
    pb_totalreset->setShortcut(sequence("totalReset", "Ctrl+Alt+R"));
}
