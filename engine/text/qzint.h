#pragma once
// The barcode wrapper around one zint symbol record: barcode settings as Qt values,
// copied into the record before every encode. On top of zint it adds a forced Code 128
// code set, a blank centre window for QR Code and Data Matrix, and the two geometry
// texts of an encoded symbol (rectangle list and outline segments). One instance serves
// the whole process (sharedInstance); it takes no lock, so only one thread may configure
// and encode at a time.

#include <QColor>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include "engine/text/dv_barcodegrid.h"

struct zint_symbol;
class QPainter;
class QRectF;

namespace Zint {

class QZint : public QObject {
    Q_OBJECT

public:
    QZint();
    ~QZint() override;
    QZint(const QZint&) = delete;
    QZint& operator=(const QZint&) = delete;

    // The process-wide wrapper, made on first use.
    static QZint& sharedInstance();

    int symbol() const { return m_symbology; }
    void setSymbol(int symbology) { m_symbology = symbology; }
    // 0 automatic, 1 set A, 2 set B, 3 set C; read for Code 128 and GS1-128 only.
    int codeSet() const { return m_codeSet; }
    void setCodeSet(int codeSet) { m_codeSet = codeSet; }
    int inputMode() const { return m_inputMode; }
    void setInputMode(int mode) { m_inputMode = mode; }
    QString text() const { return m_text; }
    // Also empties the segment list.
    void setText(const QString& text);
    QString primaryMessage() const { return m_primary; }
    void setPrimaryMessage(const QString& primary) { m_primary = primary; }
    // Kept for callers that build segments; encoding uses the content alone.
    QList<QPair<QString, int>> segments() const { return m_segments; }
    void setSegments(const QList<QPair<QString, int>>& segments) { m_segments = segments; }

    float height() const { return m_height; }
    void setHeight(float height) { m_height = height; }
    int option1() const { return m_option1; }
    void setOption1(int v) { m_option1 = v; }
    int option2() const { return m_option2; }
    void setOption2(int v) { m_option2 = v; }
    int option3() const { return m_option3; }
    void setOption3(int v) { m_option3 = v; }
    float scale() const { return m_scale; }
    void setScale(float scale) { m_scale = scale; }
    bool dotty() const { return m_dotty; }
    void setDotty(bool on) { m_dotty = on; }
    float dotSize() const { return m_dotSize; }
    void setDotSize(float size) { m_dotSize = size; }
    float guardDescent() const { return m_guardDescent; }
    void setGuardDescent(float descent) { m_guardDescent = descent; }
    int structAppCount() const { return m_structAppCount; }
    int structAppIndex() const { return m_structAppIndex; }
    QByteArray structAppID() const { return m_structAppId; }
    // The identifier keeps at most 32 bytes.
    void setStructApp(int count, int index, const QByteArray& id = QByteArray());
    void clearStructApp() { setStructApp(0, 0); }

    QColor fgColor() const { return m_fgColor; }
    void setFgColor(const QColor& c) { m_fgColor = c; }
    QColor bgColor() const { return m_bgColor; }
    void setBgColor(const QColor& c) { m_bgColor = c; }
    // The record's colour text: six hex digits, then two for alpha when it is not 255.
    static QByteArray colourString(const QColor& c);
    bool cmyk() const { return m_cmyk; }
    void setCMYK(bool on) { m_cmyk = on; }

    // Output option bits: 0, 2 (bind) or 4 (box). The setter takes the choice index 0..2.
    int borderType() const { return m_borderType; }
    void setBorderType(int index);
    int borderWidth() const { return m_borderWidth; }
    // 0..16; anything else 0.
    void setBorderWidth(int width);
    int whitespace() const { return m_whitespace; }
    void setWhitespace(int w) { m_whitespace = w; }
    int vWhitespace() const { return m_vWhitespace; }
    void setVWhitespace(int w) { m_vWhitespace = w; }
    // Output option bits 32/64. The setter takes the choice index (1 bold, 2 small, 3 both).
    int fontSetting() const { return m_fontSetting; }
    void setFontSetting(int index);
    bool showText() const { return m_showText; }
    void setShowText(bool on) { m_showText = on; }
    bool gsSep() const { return m_gsSep; }
    void setGSSep(bool on) { m_gsSep = on; }
    bool quietZones() const { return m_quietZones; }
    void setQuietZones(bool on) { m_quietZones = on; }
    bool noQuietZones() const { return m_noQuietZones; }
    void setNoQuietZones(bool on) { m_noQuietZones = on; }
    bool compliantHeight() const { return m_compliantHeight; }
    void setCompliantHeight(bool on) { m_compliantHeight = on; }
    // Degrees. The setter takes the choice index (1 90, 2 180, 3 270).
    int rotateAngle() const { return m_rotateAngle; }
    void setRotateAngle(int index);
    int eci() const { return m_eci; }
    // From the character-set index of the settings dialogs.
    void setECI(int index);
    static int eciFromIndex(int index);
    bool gs1Parens() const { return m_gs1Parens; }
    void setGS1Parens(bool on) { m_gs1Parens = on; }
    bool gs1NoCheck() const { return m_gs1NoCheck; }
    void setGS1NoCheck(bool on) { m_gs1NoCheck = on; }
    bool readerInit() const { return m_readerInit; }
    void setReaderInit(bool on) { m_readerInit = on; }
    int warnLevel() const { return m_warnLevel; }
    void setWarnLevel(int level) { m_warnLevel = level; }
    bool debug() const { return m_debug; }
    void setDebug(bool on) { m_debug = on; }
    float centreBlankRatio() const { return m_centreBlankRatio; }
    void setCentreBlankRatio(float ratio) { m_centreBlankRatio = ratio; }

    int encodedWidth() const { return m_encodedWidth; }
    int encodedRows() const { return m_encodedRows; }
    QString lastError() const { return m_lastError; }
    int error() const { return m_errorCode; }
    QString rectangleText() const { return m_rectangleText; }
    // The module matrix of the last encode, with the code set and centre window applied.
    const DV_BarcodeGrid& grid() const { return m_grid; }

    // Copies the settings into the record; false when no record can be had.
    bool applySettings();
    // Applies the settings, encodes and reads the results back; emits encoded or errored.
    bool encodeSymbol();
    // Encodes and writes the rectangle list into rectangleText. The output name only
    // chooses the writer by its extension ("svg"); no file is written.
    bool writeRectangleText(const QString& outputName);
    // Encodes, then the outline segments of a PDF417, QR Code or Data Matrix symbol.
    QString outlineSegments();
    // Paints the encoded symbol into the rectangle (nothing in the marking path uses it).
    void paintPreview(QPainter& painter, const QRectF& rect);

signals:
    void encoded();
    void errored();

private:
    int encodeInternal();
    void fail(int code, const QString& message);

    zint_symbol* m_symbol = nullptr;
    DV_BarcodeGrid m_grid;

    int m_symbology = 20;
    int m_codeSet = 0;
    int m_inputMode = 1;
    QString m_text;
    QString m_primary;
    QList<QPair<QString, int>> m_segments;
    float m_height = 0.0f;
    int m_option1 = -1;
    int m_option2 = 0;
    int m_option3 = 0;
    float m_scale = 1.0f;
    bool m_dotty = false;
    float m_dotSize = 0.8f;
    float m_guardDescent = 5.0f;
    int m_structAppCount = 0;
    int m_structAppIndex = 0;
    QByteArray m_structAppId;
    QColor m_fgColor = Qt::black;
    QColor m_bgColor = Qt::white;
    bool m_cmyk = false;
    int m_borderType = 0;
    int m_borderWidth = 0;
    int m_whitespace = 0;
    int m_vWhitespace = 0;
    int m_fontSetting = 0;
    bool m_showText = true;
    bool m_gsSep = false;
    bool m_quietZones = false;
    bool m_noQuietZones = false;
    bool m_compliantHeight = false;
    int m_rotateAngle = 0;
    int m_eci = 0;
    bool m_gs1Parens = false;
    bool m_gs1NoCheck = false;
    bool m_readerInit = false;
    int m_warnLevel = 0;
    bool m_debug = false;
    float m_centreBlankRatio = 0.0f;
    int m_encodedWidth = 0;
    int m_encodedRows = 0;
    QString m_lastError;
    int m_errorCode = 0;
    QString m_rectangleText;
};

} // namespace Zint
