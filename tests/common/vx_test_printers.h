#pragma once
// How GoogleTest prints the Qt value types in a failing check: as text, not as raw bytes or as
// a list of characters. Found by argument-dependent lookup, so every test file sees them
// through the shared test header; engine types print through their own operator<<.

#include <QByteArray>
#include <QChar>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QChar& c, std::ostream* os) {
    *os << "'" << QString(c).toStdString() << "' (U+" << QString::number(c.unicode(), 16).toUpper().toStdString()
        << ")";
}

inline void PrintTo(const QByteArray& b, std::ostream* os) {
    // Printable bytes as they are, the rest escaped, so binary records stay readable.
    *os << '"';
    for (char c : b) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            *os << '\\' << c;
        else if (u >= 0x20 && u < 0x7f)
            *os << c;
        else
            *os << "\\x" << "0123456789abcdef"[u >> 4] << "0123456789abcdef"[u & 15];
    }
    *os << "\" (" << b.size() << " bytes)";
}

inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{';
    for (int i = 0; i < l.size(); ++i) {
        if (i)
            *os << ", ";
        PrintTo(l.at(i), os);
    }
    *os << '}';
}

inline void PrintTo(const QVariant& v, std::ostream* os) {
    *os << "QVariant(" << (v.isValid() ? v.typeName() : "invalid") << ", ";
    PrintTo(v.toString(), os);
    *os << ')';
}

inline void PrintTo(const QPoint& p, std::ostream* os) {
    *os << '(' << p.x() << ", " << p.y() << ')';
}

inline void PrintTo(const QPointF& p, std::ostream* os) {
    *os << '(' << p.x() << ", " << p.y() << ')';
}

inline void PrintTo(const QSize& s, std::ostream* os) {
    *os << s.width() << 'x' << s.height();
}

inline void PrintTo(const QSizeF& s, std::ostream* os) {
    *os << s.width() << 'x' << s.height();
}

inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << '(' << r.x() << ", " << r.y() << ' ' << r.width() << 'x' << r.height() << ')';
}

inline void PrintTo(const QRectF& r, std::ostream* os) {
    *os << '(' << r.x() << ", " << r.y() << ' ' << r.width() << 'x' << r.height() << ')';
}
