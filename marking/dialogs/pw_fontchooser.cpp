/*
 * Builds one hidden list widget that serves as both model and drop-down view of the combo box, so
 * every entry added to or cleared from the list shows in the combo. The kind buttons share one
 * exclusive group. Clicking a kind rebuilds the list for that kind and then selects the stored
 * name again; selectEntityFont sets that name first and triggers the same rebuild. Hovering over
 * an entry draws a preview into a pixmap through a drawing, a text and a static view. These are
 * created on the first hover and reused on later ones.
 */
#include "marking/dialogs/pw_fontchooser.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/text/dv_font.h"
#include "engine/text/dv_fontlist.h"
#include "engine/text/dv_mtext.h"
#include "interaction/view/dv_painterqt.h"
#include "interaction/view/dv_staticgraphicview.h"

const char* const PW_FontChooser::entryIcon = ":/extui/T.png";

namespace {

// Symbol families whose names would be unreadable in their own typeface.
bool isSymbolFamily(const QString& name) {
    // The match is exact and case-sensitive, so a family named "wingdings" is still shown in its
    // own face.
    static const char* const symbols[] = {"Webdings", "Wingdings", "Symbol", "MT Extra", "Marlett"};
    for (const char* s : symbols)
        if (name == QLatin1String(s))
            return true;
    return false;
}

// A function-local static, built once on first use and shared by every chooser.
const QString& preferredOutline() {
    static const QString name = QString::fromUtf8("微软雅黑");
    return name;
}

} // namespace

PW_FontChooser::PW_FontChooser(Variant variant, QWidget* owner, QComboBox* combo)
    : QObject(owner), m_variant(variant), m_combo(combo) {
    // The list is parented to the owner, not to the chooser, so its lifetime follows the dialog.
    m_list = new QListWidget(owner);
    m_list->hide();
    if (m_combo) {
        m_combo->setModel(m_list->model());
        m_combo->setView(m_list);
    }
    m_group = new QButtonGroup(owner);
    // Exclusive, so checking one kind unchecks the others and a checked button cannot be clicked
    // off.
    m_group->setExclusive(true);
}

PW_FontChooser::~PW_FontChooser() {
    // The view refers to the preview drawing; it goes first.
    m_previewView.reset();
    m_previewGraphic.reset();
}

void PW_FontChooser::setKindButtons(QAbstractButton* ttf, QAbstractButton* shx, QAbstractButton* pointArray) {
    m_ttf = ttf;
    m_shx = shx;
    m_pointArray = pointArray;
    // Null buttons stay out of the group. A null bitmap button means selectEntityFont finds no
    // button for bitmap fonts.
    for (QAbstractButton* b : {ttf, shx, pointArray})
        if (b)
            m_group->addButton(b);
}

void PW_FontChooser::setPreview(QLabel* label, std::function<QString()> content, int sampleLength,
                                double heightFactor) {
    m_label = label;
    m_content = std::move(content);
    m_sampleLength = sampleLength;
    m_heightFactor = heightFactor;
    // The label stays hidden until the first hover draws into it.
    if (m_label)
        m_label->hide();
}

QString PW_FontChooser::currentFont() const {
    return m_combo ? m_combo->currentText() : QString();
}

QSize PW_FontChooser::entrySize(const QListWidget* list, const QString& text) {
    // An invalid size hint (a width of -1) would be dropped whole; the natural width is the
    // text's plus the icon and the view's padding.
    const int icon = list ? list->iconSize().width() : 16;
    const int width =
        (list ? list->fontMetrics() : QFontMetrics(QFont())).horizontalAdvance(text) + icon + 12;
    return QSize(width, 30);
}

void PW_FontChooser::addFontItem(const QString& name, bool plain) {
    auto* item = new QListWidgetItem(name);
    // Keeps the width the view computes and fixes the row height.
    item->setSizeHint(PW_FontChooser::entrySize(m_list, name));
    // Plain entries and symbol families keep the list's font; every other family is shown in its
    // own typeface.
    if (!plain && !isSymbolFamily(name)) {
        QFont f;
        f.setFamily(name);
        item->setFont(f);
    }
    item->setIcon(QIcon(QString::fromLatin1(entryIcon)));
    m_list->addItem(item);
}

void PW_FontChooser::initTTFFontComboBox(QComboBox* combo) {
    // Works on the list built in the constructor. It does not clear first, so a direct call
    // appends to the entries already there; the kind handler clears before calling.
    Q_UNUSED(combo);
    addFontItem(QStringLiteral("standard"));
    const QStringList families = QFontDatabase().families();
    for (const QString& f : families)
        addFontItem(f);
    // Only the text and barcode dialogs add the base names of .ttf and then .ttc files. A file
    // whose base name equals a system family appears twice.
    const bool withFiles = m_variant == TextDialog || m_variant == BarcodeDialog;
    if (withFiles) {
        DV_System* sys = DV_System::instance();
        for (const QString& base : sys->getFileBaseNames("fonts/ttf", "ttf"))
            addFontItem(base);
        for (const QString& base : sys->getFileBaseNames("fonts/ttf", "ttc"))
            addFontItem(base);
        if (m_combo) {
            // The preferred family is chosen only on an exact, case-sensitive match; otherwise the
            // combo keeps its current selection.
            const int i = m_combo->findText(preferredOutline(), Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (i >= 0)
                m_combo->setCurrentIndex(i);
        }
    } else if (m_combo && m_combo->count() > 1) {
        // Index 1 is the first system family, because "standard" always sits at index 0.
        m_combo->setCurrentIndex(1);
    }
}

void PW_FontChooser::initSHXFontComboBox(QComboBox* combo) {
    Q_UNUSED(combo);
    if (m_combo)
        m_combo->clear();
    m_list->clear();
    // Every variant except the scale plate dialog logs each path and base name.
    const bool log = m_variant != ScalePlateDialog;
    DV_DEBUG* debug = DV_DEBUG::instance();
    for (const QString& path : DV_System::instance()->getFileList("fonts", "shx")) {
        if (log)
            debug->printDebug("initSHXFontComboBox:font: %s:", path.toLatin1().constData());
        const QFileInfo info(path);
        // Paths that are not regular files are skipped. baseName drops everything from the first
        // dot, so "a.b.shx" is listed as "a".
        if (!info.isFile())
            continue;
        if (log)
            debug->printDebug("initSHXFontComboBox:base: %s", info.baseName().toLatin1().constData());
        addFontItem(info.baseName(), true);
    }
    if (m_combo && m_combo->count() > 0)
        m_combo->setCurrentIndex(0);
}

void PW_FontChooser::initPointArrayFontComboBox(QComboBox* combo) {
    Q_UNUSED(combo);
    if (m_combo)
        m_combo->clear();
    m_list->clear();
    DV_System* sys = DV_System::instance();
    const QStringList paths =
        sys->getFileList("fonts/dotmatrixfonts", "ttf") + sys->getFileList("fonts/dotmatrixfonts", "otf");
    const bool log = m_variant == BarcodeDialog;
    DV_DEBUG* debug = DV_DEBUG::instance();
    for (const QString& path : paths) {
        if (log)
            debug->printDebug("initPointArrayFontComboBox:font: %s:", path.toLatin1().constData());
        const QFileInfo info(path);
        if (!info.isFile())
            continue;
        if (log)
            debug->printDebug("initPointArrayFontComboBox:base: %s", info.baseName().toLatin1().constData());
        addFontItem(info.baseName(), true);
    }
    if (m_combo && m_combo->count() > 0)
        m_combo->setCurrentIndex(0);
}

void PW_FontChooser::onFontTypeButtonClicked(QAbstractButton* button) {
    if (!button || !button->isChecked())
        return;
    // Dispatch is by object name, so the buttons must be named rb_ttf, rb_shx and rb_pointarray.
    // Any other name returns before selectStored.
    const QString name = button->objectName();
    if (name == QLatin1String("rb_ttf")) {
        // The TTF builder does not clear, so the clearing happens here; the other two builders
        // clear for themselves.
        if (m_combo)
            m_combo->clear();
        m_list->clear();
        initTTFFontComboBox(m_combo);
    } else if (name == QLatin1String("rb_shx")) {
        initSHXFontComboBox(m_combo);
    } else if (name == QLatin1String("rb_pointarray")) {
        initPointArrayFontComboBox(m_combo);
    } else {
        return;
    }
    selectStored();
}

void PW_FontChooser::selectStored() {
    // If the stored name is missing from the rebuilt list, the selection the builder made stays.
    if (m_stored.isEmpty() || !m_combo)
        return;
    const int i = m_combo->findText(m_stored, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0)
        m_combo->setCurrentIndex(i);
}

bool PW_FontChooser::selectEntityFont(const QString& name) {
    // "standard" is the engine's standard outline font, listed first in every outline list,
    // also on a machine whose font list has no file to answer for it.
    const bool standard = name == QLatin1String("standard");
    DV_Font* font = DV_FontList::instance()->findFont(name);
    // For "standard" with no font behind it, font is null. The short-circuit on standard below
    // keeps it from being dereferenced.
    if (!font && !standard)
        return false;
    m_stored = name;
    QAbstractButton* kind = nullptr;
    if (standard || font->isTrueType())
        kind = m_ttf;
    else if (font->isShx())
        kind = m_shx;
    else if (font->isDotMatrix())
        kind = m_pointArray;
    // A font of none of the three kinds, or a kind whose button is null, keeps the stored name but
    // leaves the list as it is.
    if (!kind)
        return true;
    // setChecked does not emit the group's click signal, so the handler is called directly.
    // m_stored is already set at this point, so the handler's selectStored picks the name.
    kind->setChecked(true);
    // What the button's click would do, also while its group is disabled.
    onFontTypeButtonClicked(kind);
    return true;
}

void PW_FontChooser::slotFontitemEntered(QListWidgetItem* item) {
    if (!item || !m_label)
        return;
    const QString font = item->text();
    // Without a content function the sample is empty. For example, a sample length of 6 on
    // "ABCDEFGH" gives "ABCDEF".
    const QString sample = m_content ? m_content().left(m_sampleLength) : QString();
    const int w = m_label->width();
    const int labelH = m_label->height();
    // The view's height is the label height scaled and truncated: a 40-pixel label at 0.95 gives
    // 38. The pixmap keeps the full label height.
    const int h = int(labelH * m_heightFactor);
    // Clamping to 1 keeps a zero-sized label from producing a null pixmap.
    QPixmap pixmap(qMax(1, w), qMax(1, labelH));
    pixmap.fill(Qt::white);
    {
        DV_PainterQt painter(&pixmap);
        painter.setBackground(QBrush(Qt::white));
        painter.eraseRect(QRect(0, 0, w, labelH));
        if (!m_previewGraphic) {
            m_previewGraphic = std::make_unique<DV_Graphic>(nullptr);
            m_previewGraphic->newDocument();
        }
        // One text entity is reused: only its style and text change on later hovers.
        if (m_previewText) {
            m_previewText->setStyle(font);
            m_previewText->setText(sample);
            m_previewText->update();
        } else {
            DV_MTextData data(3.0, 0.3, 0, 0, 0, 1, 1.0, sample, font);
            m_previewText = new DV_MText(m_previewGraphic.get(), data);
            m_previewText->setLetterSpacing(0.9);
            m_previewText->update();
            m_previewGraphic->addEntity(m_previewText);
        }
        // The view is rebuilt only when the label's width or the scaled height changes.
        if (!m_previewView || m_previewView->getWidth() != w || m_previewView->getHeight() != h)
            m_previewView = std::make_unique<DV_StaticGraphicView>(w, h, &painter);
        // Rulers are switched off only while drawing and switched back on afterwards.
        m_previewGraphic->setRulersFlag(false);
        m_previewView->setBorders(1, 1, 1, 1);
        m_previewView->setBackground(DV_Color(Qt::white));
        m_previewView->setContainer(m_previewGraphic.get());
        m_previewView->zoomAuto(true, true);
        m_previewView->drawEntity(&painter, m_previewGraphic.get());
        m_previewGraphic->setRulersFlag(true);
    }
    // The painter's block has ended here, so painting into the pixmap is finished before the label
    // takes it.
    m_label->setPixmap(pixmap);
    m_label->raise();
    m_label->show();
}

void PW_FontChooser::slotHidePopup() {
    if (m_label)
        m_label->hide();
}
