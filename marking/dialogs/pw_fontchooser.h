#pragma once
// The font chooser built into the text, barcode, UDI and scale plate dialogs: kind buttons
// (outline, single line, bitmap), a combo box whose drop-down is a list widget of font
// entries, a stored font name selected again after every rebuild of the list, and, in the
// text and barcode dialogs, a hover preview that draws the start of the dialog's content in
// the font under the mouse through the drawing engine's own text layout.

#include <QObject>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class DV_Graphic;
class DV_MText;
class DV_StaticGraphicView;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QWidget;

class PW_FontChooser : public QObject {
    Q_OBJECT
public:
    // Which dialog the chooser serves: the lists and the selection rules differ a little.
    enum Variant { TextDialog, BarcodeDialog, UdiDialog, ScalePlateDialog };

    static const char* const entryIcon; // ":/extui/T.png"
    // An entry's size: its natural width in the list and a height of 30 pixels.
    static QSize entrySize(const QListWidget* list, const QString& text);

    // Makes the font list (child of `owner`) the model and view of `combo`.
    PW_FontChooser(Variant variant, QWidget* owner, QComboBox* combo);
    ~PW_FontChooser() override;

    // The kind buttons in the order outline, single line, bitmap (bitmap may be null); they
    // go into one exclusive group whose clicks rebuild the list.
    void setKindButtons(QAbstractButton* ttf, QAbstractButton* shx, QAbstractButton* pointArray);
    QButtonGroup* kindGroup() const { return m_group; }
    QListWidget* fontList() const { return m_list; }
    QComboBox* comboBox() const { return m_combo; }

    // The hover preview: drawn into `label`, with the first `sampleLength` characters that
    // `content` gives; `heightFactor` scales the label height (the text dialog draws at 95 %).
    void setPreview(QLabel* label, std::function<QString()> content, int sampleLength, double heightFactor);

    // ---- the chooser's operations (the dialogs forward their own members here) ----
    void initTTFFontComboBox(QComboBox* combo);
    void initSHXFontComboBox(QComboBox* combo);
    void initPointArrayFontComboBox(QComboBox* combo);
    // One entry; `plain` keeps the list's normal font (single-line and bitmap entries).
    void addFontItem(const QString& name, bool plain = false);
    void onFontTypeButtonClicked(QAbstractButton* button);
    void slotFontitemEntered(QListWidgetItem* item);
    void slotHidePopup();

    // Shows an entity's font: when the font list knows the name it becomes the stored name and
    // the button of its kind is checked and clicked (the list is rebuilt with the name chosen).
    // False, with nothing changed, when the font list does not know the name.
    bool selectEntityFont(const QString& name);

    QString storedFontName() const { return m_stored; }
    void setStoredFontName(const QString& name) { m_stored = name; }
    QString currentFont() const;

    // The preview's objects, for tests; null until the first hover.
    DV_MText* previewText() const { return m_previewText; }
    DV_StaticGraphicView* previewView() const { return m_previewView.get(); }

private:
    void selectStored();

    Variant m_variant;
    QComboBox* m_combo = nullptr;
    QListWidget* m_list = nullptr;
    QButtonGroup* m_group = nullptr;
    QAbstractButton* m_ttf = nullptr;
    QAbstractButton* m_shx = nullptr;
    QAbstractButton* m_pointArray = nullptr;
    QString m_stored;

    QLabel* m_label = nullptr;
    std::function<QString()> m_content;
    int m_sampleLength = 6;
    double m_heightFactor = 1.0;
    std::unique_ptr<DV_Graphic> m_previewGraphic;
    DV_MText* m_previewText = nullptr; // owned by the preview drawing
    std::unique_ptr<DV_StaticGraphicView> m_previewView;
};
