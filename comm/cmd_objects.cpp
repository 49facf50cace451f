/*
 * Commands on named objects of the active drawing, each run as parse then execute. Most parse
 * methods split the comma-separated parameters and set a valid flag or clear their fields,
 * returning 0 even for bad input, so that execute answers 9 when the flag or the name is missing.
 * Commands on one object check it through objectState before asking the installed RemoteObjectHost
 * to change it. Geometry changes end with changed(true), and OMOD's text change ends with
 * changed(false). Every reply writes the code first, and numbers go out with six significant
 * digits.
 */
#include "comm/cmd_objects.h"

#include <QtMath>
#include <cmath>

namespace {

// Set by install. While it is null, each command gives its no-drawing answer.
RemoteObjectHost* installedObjectHost = nullptr;

// Accepts only text that parses as a finite double, so an infinite or NaN value fails and makes
// the command invalid. out is written only on success.
bool finiteNumber(const QByteArray& text, double& out) {
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

// out is written only on success, so a caller's starting value survives a bad field.
bool integerField(const QByteArray& text, qint64& out) {
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (ok)
        out = v;
    return ok;
}

// The object is there to work on: 0, or the code for a missing drawing or object.
int objectState(const RemoteObjectHost* h, const QString& name, int noDrawing) {
    if (!h || !h->hasActiveDrawing())
        return noDrawing;
    return h->findObject(name) ? 0 : 2;
}

// Values within 1e-10 of zero are sent as exactly 0, so a middle that cancels to something like
// 3e-17 is not sent in exponent form.
double tidy(double v) {
    return std::fabs(v) < 1e-10 ? 0.0 : v;
}

} // namespace

void RemoteObjectHost::install(RemoteObjectHost* host) {
    installedObjectHost = host;
}

RemoteObjectHost* RemoteObjectHost::host() {
    return installedObjectHost;
}

// ---- texts ----

int CommandOMOD::parse() {
    name.clear();
    text.clear();
    const QByteArray p = params();
    // Everything before the first comma is the name and all the rest is the text, so the text may
    // itself hold commas. With no comma both stay empty and execute answers 9.
    const int comma = p.indexOf(',');
    if (comma >= 0) {
        name = QString::fromUtf8(decodeParams(p.left(comma)));
        text = QString::fromUtf8(decodeParams(p.mid(comma + 1)));
    }
    return 0;
}

int CommandOMOD::execute() {
    if (name.isEmpty())
        return 9;
    RemoteObjectHost* h = RemoteObjectHost::host();
    if (const int state = objectState(h, name, 2))
        return state;
    // Only a successful set counts as a change, and changed(false) redraws without marking the
    // drawing modified.
    const int code = h->setObjectText(name, text);
    if (code == 0)
        h->changed(false);
    return code;
}

int CommandORED::parse() {
    text.clear();
    name = QString::fromUtf8(decodeParams(params()));
    return 0;
}

int CommandORED::execute() {
    text.clear();
    // The reply reuses text, so it is cleared first. An existing object with empty text then
    // answers 2, the same as a missing one.
    if (name.isEmpty())
        return 9;
    RemoteObjectHost* h = RemoteObjectHost::host();
    if (objectState(h, name, 2) == 0)
        text = h->objectText(name);
    return text.isEmpty() ? 2 : 0;
}

bool CommandORED::sendReply() {
    return writeBack(formatReply({code(), encodeText(name), encodeText(text)}));
}

// ---- placement ----

int CommandOMOV::parse() {
    valid = false;
    const QList<QByteArray> parts = params().split(',');
    if (parts.size() != 4)
        return 0;
    qint64 mode = 0;
    if (!integerField(parts.at(0), mode))
        return 0;
    // Any mode other than 1, for example 0 or 2, means absolute placement.
    relative = mode == 1;
    name = QString::fromUtf8(decodeParams(parts.at(1)));
    valid = finiteNumber(parts.at(2), x) && finiteNumber(parts.at(3), y);
    return 0;
}

int CommandOMOV::execute() {
    if (!valid || name.isEmpty())
        return 9;
    RemoteObjectHost* h = RemoteObjectHost::host();
    if (const int state = objectState(h, name, 2))
        return state;
    if (relative) {
        h->moveObject(name, x, y);
    } else {
        // Absolute placement moves by the difference from the current centre. A centre at (10, 5)
        // sent to (30, 5) moves by (20, 0).
        double cx = 0, cy = 0;
        h->objectCentre(name, cx, cy);
        h->moveObject(name, x - cx, y - cy);
    }
    h->changed(true);
    return 0;
}

int CommandOMSZ::parse() {
    name.clear();
    valid = false;
    const QList<QByteArray> parts = params().split(',');
    if (parts.size() == 3) {
        name = QString::fromUtf8(decodeParams(parts.at(0)));
        valid = finiteNumber(parts.at(1), width) && finiteNumber(parts.at(2), height);
    }
    return 0;
}

int CommandOMSZ::execute() {
    if (name.isEmpty() || !valid)
        return 9;
    RemoteObjectHost* h = RemoteObjectHost::host();
    if (const int state = objectState(h, name, 2))
        return state;
    const RemoteBox box = h->objectBox(name);
    // A flat object has no size to scale from, and a size of zero or less is no size.
    if (!(box.width() > 1e-10) || !(box.height() > 1e-10) || !(width > 0) || !(height > 0))
        return 9;
    // Scaling about the centre keeps the centre in place. A box 20 wide asked to become 40 gives a
    // factor of 2.
    double cx = 0, cy = 0;
    h->objectCentre(name, cx, cy);
    h->scaleObject(name, cx, cy, width / box.width(), height / box.height());
    h->changed(true);
    return 0;
}

int CommandORSZ::parse() {
    name = QString::fromUtf8(decodeParams(params()));
    return 0;
}

int CommandORSZ::execute() {
    if (name.isEmpty())
        return 9;
    RemoteObjectHost* h = RemoteObjectHost::host();
    if (const int state = objectState(h, name, 2))
        return state;
    const RemoteBox box = h->objectBox(name);
    // The reported size is the extent of the bounding box.
    width = box.width();
    height = box.height();
    return 0;
}

bool CommandORSZ::sendReply() {
    return writeBack(formatReply(
        {code(), encodeText(name), QByteArray::number(width, 'g', 6), QByteArray::number(height, 'g', 6)}));
}

int CommandOROT::parse() {
    valid = false;
    const QList<QByteArray> parts = params().split(',');
    if (parts.size() == 2) {
        name = QString::fromUtf8(decodeParams(parts.at(0)));
        valid = finiteNumber(parts.at(1), angle);
    }
    return 0;
}

int CommandOROT::execute() {
    if (!valid || name.isEmpty())
        return 9;
    RemoteObjectHost* h = RemoteObjectHost::host();
    // A missing drawing answers 8 here, where the other single-object commands answer 2.
    if (const int state = objectState(h, name, 8))
        return state;
    const RemoteBox box = h->objectBox(name);
    // Positive angles on the wire turn clockwise.
    h->rotateObject(name, box.midX(), box.midY(), -qDegreesToRadians(angle));
    h->changed(true);
    return 0;
}

int CommandOMRR::parse() {
    valid = false;
    const QList<QByteArray> parts = params().split(',');
    if (parts.size() == 2) {
        qint64 mode = 0;
        if (integerField(parts.at(0), mode)) {
            leftRight = mode == 1;
            name = QString::fromUtf8(decodeParams(parts.at(1)));
            valid = true;
        }
    }
    return 0;
}

int CommandOMRR::execute() {
    if (!valid || name.isEmpty())
        return 9;
    RemoteObjectHost* h = RemoteObjectHost::host();
    if (const int state = objectState(h, name, 2))
        return state;
    const RemoteBox b = h->objectBox(name);
    // leftRight mirrors across the vertical line through the box middle, swapping left and right.
    // Otherwise the mirror line is the horizontal middle line, swapping top and bottom.
    if (leftRight)
        h->mirrorObject(name, b.midX(), b.minY, b.midX(), b.maxY);
    else
        h->mirrorObject(name, b.minX, b.midY(), b.maxX, b.midY());
    h->changed(true);
    return 0;
}

// ---- reading ----

int CommandROCD::parse() {
    index = -1;
    valid = false;
    const QList<QByteArray> parts = params().split(',');
    if (parts.size() == 2) {
        qint64 v = -1;
        valid = integerField(parts.at(0), v);
        // Clamping to -1..9 stops a huge number from wrapping into 0..8 when cast to int. Any
        // value that was clamped lands outside 0..8, and execute refuses it.
        index = valid ? int(qBound<qint64>(-1, v, 9)) : -1;
        name = QString::fromUtf8(decodeParams(parts.at(1)));
    }
    return 0;
}

int CommandROCD::execute() {
    // Each pair scales the box size from its middle. Index 1 gives midX - width/2 and midY +
    // height/2, which are minX and maxY. Indices 0 and 5 both give the middle.
    static const double k[9][2] = {{0, 0},     {-0.5, 0.5}, {0.5, 0.5}, {-0.5, -0.5}, {0.5, -0.5},
                                   {0, 0},     {0, -0.5},   {-0.5, 0},  {0.5, 0}};
    if (!valid || name.isEmpty() || index < 0 || index > 8)
        return 9;
    RemoteObjectHost* h = RemoteObjectHost::host();
    if (const int state = objectState(h, name, 2))
        return state;
    const RemoteBox b = h->objectBox(name);
    x = tidy(b.midX() + b.width() * k[index][0]);
    y = tidy(b.midY() + b.height() * k[index][1]);
    return 0;
}

bool CommandROCD::sendReply() {
    return writeBack(
        formatReply({code(), encodeText(name), QByteArray::number(x, 'g', 6), QByteArray::number(y, 'g', 6)}));
}

int CommandROLT::parse() {
    names.clear();
    return 0;
}

int CommandROLT::execute() {
    names.clear();
    RemoteObjectHost* h = RemoteObjectHost::host();
    // Without a host or a drawing the list stays empty, so the reply carries only code 8.
    if (!h || !h->hasActiveDrawing())
        return 8;
    names = h->objectNames();
    return 0;
}

bool CommandROLT::sendReply() {
    QList<QByteArray> items{code()};
    for (const QString& n : names)
        items << encodeText(n);
    return writeBack(formatReply(items));
}

// ---- picture ----

int CommandIMOD::parse() {
    data.clear();
    name.clear();
    pw = ph = 0;
    const QByteArray p = params();
    int at = 0;
    // Field i ends at the next comma; a missing comma ends the reading.
    auto next = [&](QByteArray& field) {
        const int comma = p.indexOf(',', at);
        if (comma < 0 || comma == 0)
            return false;
        field = p.mid(at, comma - at);
        at = comma + 1;
        return true;
    };
    QByteArray f;
    // Counts are clamped to -1..2^20 and unparsable ones become 0. The largest product, 2^20 ×
    // 2^20 = 2^40, therefore fits in qint64.
    auto toInt = [](const QByteArray& t) {
        bool ok = false;
        const qint64 v = t.toLongLong(&ok);
        return ok ? int(qBound<qint64>(-1, v, 1 << 20)) : 0;
    };
    // Fields are read in order and reading stops at the first missing comma. pw must be positive
    // to read further, and everything after the seventh comma is pixel data, commas included.
    if (next(f)) {
        name = QString::fromUtf8(f);
        if (next(f)) {
            width = f.toDouble();
            if (next(f)) {
                height = f.toDouble();
                if (next(f)) {
                    pw = toInt(f);
                    if (pw > 0 && next(f)) {
                        ph = toInt(f);
                        if (next(f)) {
                            dw = toInt(f);
                            if (next(f)) {
                                dh = toInt(f);
                                data = p.mid(at);
                            }
                        }
                    }
                }
            }
        }
    }
    // A pixel count of zero or less is malformed, and that includes a parse that stopped before
    // ph.
    if (qint64(pw) * ph <= 0)
        return -1;
    // A negative dw or dh counts as 0 here. A size above maxDataBytes is refused before anything
    // else.
    const qint64 want = qint64(qMax(0, dw)) * qMax(0, dh);
    if (want > maxDataBytes)
        return -1;
    // A positive result is the number of data bytes still short of dw × dh. For example, dw 100
    // and dh 50 with 4000 bytes gives 1000.
    const qint64 missing = want - data.size();
    return missing > 0 ? int(missing) : 0;
}

int CommandIMOD::execute() {
    RemoteObjectHost* h = RemoteObjectHost::host();
    if (objectState(h, name, 2) != 0)
        return 2;
    // The data must fill dw × dh exactly, one byte per pixel.
    if (dw <= 0 || dh <= 0 || data.size() != qint64(dw) * dh)
        return 9;
    // width and height are passed by reference, so the reply carries whatever values the host
    // leaves in them.
    return h->replacePicture(name, data, dw, dh, pw, ph, width, height);
}

bool CommandIMOD::sendReply() {
    return writeBack(formatReply({code(), QByteArray::number(width, 'g', 6), QByteArray::number(height, 'g', 6),
                                  QByteArray::number(pw), QByteArray::number(ph), QByteArray::number(dw),
                                  QByteArray::number(dh)}));
}

// ---- whole drawing ----

int CommandFMAR::parse() {
    valid = false;
    const QList<QByteArray> parts = params().split(',');
    if (parts.size() == 3)
        valid = finiteNumber(parts.at(0), x) && finiteNumber(parts.at(1), y) && finiteNumber(parts.at(2), angle);
    return 0;
}

int CommandFMAR::execute() {
    if (!valid)
        return 9;
    RemoteObjectHost* h = RemoteObjectHost::host();
    if (!h || !h->hasActiveDrawing())
        return 8;
    // The angle is negated in the same way as OROT's before it goes to the host.
    h->moveDrawing(x, y, -qDegreesToRadians(angle));
    h->changed(true);
    return 0;
}
