/*
 * Turns a content string and a barcode type into geometry text by driving the process-wide QZint
 * wrapper. parse first calls configureSymbol, which resets the wrapper to a fixed baseline,
 * applies the choices for one symbology and refuses content the type cannot hold. Only then does
 * parse ask the same shared instance for outline segments or a rectangle list. Any other call that
 * configures the shared instance between these two steps changes what parse reads.
 */
#include "engine/text/barcodeparse.h"

#include <QCoreApplication>

#include <cstdio>

#include "engine/text/qzint.h"

namespace {

constexpr int kGs1_128 = 16;
constexpr int kCode128 = 20;
constexpr int kPdf417 = 55;
constexpr int kQrCode = 58;
constexpr int kDataMatrix = 71;
constexpr int kMicroPdf417 = 84;
constexpr int kMicroQr = 97;

// Only these three can yield outline segments in parse; Micro QR and MicroPDF417 always take the
// rectangle route.
bool outlined(int symbology) {
    return symbology == kPdf417 || symbology == kQrCode || symbology == kDataMatrix;
}

} // namespace

// Example: "1234" passes, "123" fails on its odd length and "12a4" fails on the letter; only ASCII
// digits count.
bool Barcodeparse::isCode128CContent(const QString& content) {
    if (content.isEmpty() || content.size() % 2 != 0)
        return false;
    for (const QChar c : content)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool Barcodeparse::configureSymbol(const QString& content, double centreBlankRatio, int symbology,
                                   const QString& typeName, int eciIndex, int sizeOption, int eccOption) {
    Zint::QZint& z = Zint::QZint::sharedInstance();
    z.setText(content);

    // A branch that skips an option keeps these baseline values; for example, Micro QR keeps
    // option 1 at -1 when eccOption is 0.
    z.setOption1(-1);
    z.setOption2(0);
    z.setOption3(0);
    z.setInputMode(1);
    z.setGSSep(false);
    z.setNoQuietZones(false);
    z.setDotSize(0.8f);
    z.setGuardDescent(5.0f);
    z.clearStructApp();
    z.setGS1Parens(false);
    z.setCodeSet(0);

    // GS1 is chosen by the type name, not by the symbology passed in, so symbology 16 with the
    // name "Code 128" still encodes as plain Code 128.
    if (symbology == kCode128 || symbology == kGs1_128) {
        const bool gs1 = typeName.contains(QLatin1String("EAN 128"));
        z.setSymbol(gs1 ? kGs1_128 : kCode128);
        if (gs1)
            z.setGS1Parens(true);
        if (typeName == QLatin1String("Code 128A") || typeName == QLatin1String("EAN 128A"))
            z.setCodeSet(1);
        else if (typeName == QLatin1String("Code 128B") || typeName == QLatin1String("EAN 128B"))
            z.setCodeSet(2);
        else if (typeName == QLatin1String("Code 128C") || typeName == QLatin1String("EAN 128C"))
            z.setCodeSet(3);
        // Only the exact name "Code 128C" is checked; "EAN 128C" content goes to zint unchecked. A
        // false return skips every setting below, and parse then returns an empty string.
        if (typeName == QLatin1String("Code 128C") && !isCode128CContent(content))
            return false;
    } else if (symbology == kPdf417) {
        z.setSymbol(kPdf417);
        z.setOption2(sizeOption);
        // toInt gives 0 for a non-numeric name, so only a positive number sets the rows: "10"
        // gives option 3 = 12.
        const int n = typeName.toInt();
        if (n > 0)
            z.setOption3(n + 2);
        // The error-correction level (0..8) comes as 1..9; anything else lets zint choose.
        // It is kept apart from the character set, which eciIndex alone selects.
        z.setOption1(eccOption >= 1 && eccOption <= 9 ? eccOption - 1 : -1);
    } else if (symbology == kQrCode) {
        z.setSymbol(kQrCode);
        z.setOption2(sizeOption);
        z.setOption1(eccOption);
    } else if (symbology == kDataMatrix) {
        z.setSymbol(kDataMatrix);
        if (typeName == QLatin1String("DataMatrix_GS1")) {
            z.setInputMode(2);
            z.setGS1Parens(true);
        }
        z.setOption2(sizeOption);
        z.setOption3(sizeOption == 0 ? 100 : 0);
    } else if (symbology == kMicroPdf417) {
        z.setSymbol(kMicroPdf417);
        z.setOption2(sizeOption);
    } else if (symbology == kMicroQr) {
        z.setSymbol(kMicroQr);
        // A zero here keeps the baseline: option 2 stays 0 and option 1 stays -1.
        if (sizeOption != 0)
            z.setOption2(sizeOption);
        if (eccOption != 0)
            z.setOption1(eccOption);
    } else {
        // Any other symbology number passes straight to zint with the baseline options.
        z.setSymbol(symbology);
    }

    z.setHeight(0.0f);
    z.setCompliantHeight(false);
    // GS1 data carries no character-set designator: zint refuses an ECI in GS1 mode.
    const bool gs1Type = typeName == QLatin1String("DataMatrix_GS1") || typeName == QLatin1String("QRCode_GS1") ||
                         typeName.contains(QLatin1String("EAN 128"));
    z.setECI(gs1Type ? 0 : eciIndex);
    z.setGS1NoCheck(false);
    z.setReaderInit(false);
    z.setShowText(false);
    z.setBorderType(0);
    z.setBorderWidth(0);
    z.setWhitespace(0);
    z.setVWhitespace(0);
    z.setQuietZones(false);
    z.setFontSetting(0);
    z.setRotateAngle(0);
    z.setDotty(false);
    z.setFgColor(QColor(0, 0, 0, 255));
    z.setBgColor(QColor(255, 255, 255, 255));
    z.setScale(0.5f);
    z.setCMYK(false);
    z.setCentreBlankRatio(float(centreBlankRatio));
    return true;
}

QString Barcodeparse::parse(const QString& content, double centreBlankRatio, int symbology,
                            const QString& typeName, int eciIndex, int sizeOption, int eccOption,
                            int fillMode) {
    if (!configureSymbol(content, centreBlankRatio, symbology, typeName, eciIndex, sizeOption, eccOption)) {
        std::printf("update_preview linecode str: %s error", content.toUtf8().constData());
        std::fflush(stdout);
        return QString();
    }
    Zint::QZint& z = Zint::QZint::sharedInstance();
    if (outlined(symbology) && fillMode == 0) {
        std::printf("Barcodeparse::parse\n");
        return z.outlineSegments();
    }
    // Only the extension matters: it picks the rectangle-list writer; nothing is written.
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    const QString name = dir + QStringLiteral("/1.svg");
    // A failed write gives an empty string, the same failure signal as refused content.
    if (!z.writeRectangleText(name))
        return QString();
    return z.rectangleText();
}
