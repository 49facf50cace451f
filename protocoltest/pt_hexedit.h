#pragma once
// A small hex view and editor of a byte array: an optional address column, the bytes as hex
// pairs and an optional ASCII column. Typing hex digits edits at the cursor (inserting a byte
// or overwriting a nibble), Backspace and Delete remove bytes. Enough for the protocol test
// tool's send and receive views; no undo, no selection.

#include <QAbstractScrollArea>
#include <QByteArray>

class PT_HexEdit : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PT_HexEdit(QWidget* parent = nullptr);

    QByteArray data() const { return bytes; }
    void setData(const QByteArray& data);

    // Byte index of the cursor, 0 .. size (size: behind the last byte).
    qint64 cursorPosition() const { return cursor; }
    void setCursorPosition(qint64 position);

    bool isReadOnly() const { return readOnly; }
    void setReadOnly(bool on);
    // Overwrite (true) replaces the nibble under the cursor; insert (false) adds a byte.
    bool overwriteMode() const { return overwrite; }
    void setOverwriteMode(bool on) { overwrite = on; }
    bool asciiArea() const { return showAscii; }
    void setAsciiArea(bool on);
    bool addressArea() const { return showAddress; }
    void setAddressArea(bool on);
    int bytesPerLine() const { return perLine; }
    void setBytesPerLine(int count);
    bool hexCaps() const { return caps; }
    void setHexCaps(bool on);

    // The text of one line as painted (address, hex pairs, ASCII), for checks and copying.
    QString lineText(qint64 line) const;
    qint64 lineCount() const;

signals:
    void dataChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void changed();
    void relayout();
    void ensureCursorVisible();
    int charWidth() const;
    int lineHeight() const;
    int hexColumn() const;
    int asciiColumn() const;

    QByteArray bytes;
    qint64 cursor = 0;
    bool lowNibble = false; // the next digit typed in overwrite mode goes to the low nibble
    bool readOnly = false;
    bool overwrite = true;
    bool showAscii = true;
    bool showAddress = true;
    bool caps = true;
    int perLine = 16;
};
