#pragma once
// Group readers of vxq files. The binary one reads every integer group in 4 bytes and applies the
// old files' rule for group 90 only where it cannot misread a sound file; the text one notes every
// number line that does not hold a number instead of passing it on silently as 0.

#include <string>
#include <vector>

#include "exchange/dxfreader.h"

class vxqReaderBinary : public dxfReader {
public:
    /// The stream stands just after the 22-byte sentinel.
    explicit vxqReaderBinary(std::istream& stream) : dxfReader(stream, false) {}

    bool readGroupCode(int& code) override;
    bool readStringValue() override;
    bool readStringTo(std::string& text) override;
    bool readInt16Value() override;
    bool readInt32Value() override;
    bool readInt64Value() override;
    bool readDoubleValue() override;
    bool readBoolValue() override;

private:
    bool readBytes(void* dst, std::size_t n);
    int m_lastCode = -1;
};

class vxqReaderAscii : public dxfReaderAscii {
public:
    struct BadNumber {
        int code;
        long line;
        std::string text;
    };

    explicit vxqReaderAscii(std::istream& stream) : dxfReaderAscii(stream) {}

    bool readGroupCode(int& code) override;
    bool readDoubleValue() override;
    bool readInt32Value() override;

    /// Number lines that held no number, in file order.
    const std::vector<BadNumber>& badNumbers() const { return m_bad; }
    /// While set, a real line without a number reads as NaN rather than 0, so that the caller
    /// can tell it from a real 0.
    void setMarkBadReals(bool on) { m_markBad = on; }

private:
    void noteBad();
    int m_code = 0;
    long m_line = 0; // line of the last group code
    bool m_markBad = false;
    std::vector<BadNumber> m_bad;
};
