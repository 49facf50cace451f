/*
 * Loads an SVG Tiny document from a file name, a byte array or an open XML stream reader, each
 * time through a DV_SvgHandler whose document is taken only when the handler reports success and
 * is otherwise deleted. Compressed input is inflated first by inflateGzip, which reads the device
 * in fixed chunks and gives up at a fixed output limit. The file loader sends .svgz and .svg.gz
 * names to the byte loader, which also inflates any bytes that start with the gzip magic.
 */
#include <QBuffer>
#include <QFile>
#include <QXmlStreamReader>

#include <zlib.h>

#include "fileio/svg/dv_svghandler.h"
#include "fileio/svg/dv_svgnode.h"

namespace {

DV_SvgTinyDocument* svgTakeIfOk(DV_SvgHandler& handler) {
    if (!handler.ok())
        return nullptr; // the handler's document, if any, is deleted below
    DV_SvgTinyDocument* doc = handler.takeDocument();
    doc->setAnimationDuration(handler.animationDuration());
    return doc;
}

void svgDropPartial(DV_SvgHandler& handler) {
    delete handler.takeDocument();
}

} // namespace

QByteArray DV_SvgTinyDocument::inflateGzip(QIODevice* device) {
    if (!device)
        return QByteArray();
    if (!device->isOpen())
        device->open(QIODevice::ReadOnly);
    Q_ASSERT(device->isReadable());

    static const int chunk = 4096;
    int zlibResult = Z_OK;
    QByteArray source;
    QByteArray destination;

    z_stream zs;
    zs.next_in = Z_NULL;
    zs.avail_in = 0;
    zs.zalloc = Z_NULL;
    zs.zfree = Z_NULL;
    zs.opaque = Z_NULL;
    zs.avail_out = 0;
    zs.next_out = Z_NULL;
    // 15 window bits plus 16: gzip framing.
    if (inflateInit2(&zs, MAX_WBITS + 16) != Z_OK) {
        qCWarning(dvSvgLog(), "Cannot initialize zlib, because: %s", zs.msg ? zs.msg : "Unknown error");
        return QByteArray();
    }

    bool stillMoreWorkToDo = true;
    while (stillMoreWorkToDo) {
        // Input is refilled only after zlib has used all of the previous chunk, so bytes left in
        // the chunk after a stream end feed the next gzip member.
        if (!zs.avail_in) {
            source = device->read(chunk);
            zs.avail_in = uInt(source.size());
            zs.next_in = reinterpret_cast<Bytef*>(source.data());
        }
        // A read that returns nothing ends the loop; a truncated stream then returns whatever was
        // inflated so far.
        if (!zs.avail_in)
            break;
        do {
            // Output grows a chunk at a time, so it can reach exactly maxInflatedBytes: at
            // 268431360 bytes one more 4096-byte chunk gives 268435456, which is not over the
            // limit, and only the next growth is refused.
            if (destination.size() + chunk > DV_SvgTinyDocument::maxInflatedBytes) {
                inflateEnd(&zs);
                qCWarning(dvSvgLog(), "Error while inflating gzip file: %s", "inflated size over the limit");
                return QByteArray();
            }
            const int oldSize = destination.size();
            destination.resize(oldSize + chunk);
            // next_out points past the last byte written, inside the unused tail of the previous
            // chunk: with 8192 bytes allocated and 100 still free, it points at offset 8092 and
            // avail_out becomes 4196.
            zs.next_out = reinterpret_cast<Bytef*>(destination.data() + oldSize - zs.avail_out);
            zs.avail_out += chunk;
            zlibResult = inflate(&zs, Z_NO_FLUSH);
            switch (zlibResult) {
            case Z_NEED_DICT:
            case Z_DATA_ERROR:
            case Z_STREAM_ERROR:
            case Z_MEM_ERROR:
                inflateEnd(&zs);
                qCWarning(dvSvgLog(), "Error while inflating gzip file: %s",
                          zs.msg ? zs.msg : "Unknown error");
                destination.chop(int(zs.avail_out));
                return destination;
            default:
                break;
            }
        } while (!zs.avail_out);
        if (zlibResult == Z_STREAM_END) {
            // Another gzip member may follow.
            if (!(zs.avail_in && inflateReset(&zs) == Z_OK))
                stillMoreWorkToDo = false;
        }
    }
    destination.chop(int(zs.avail_out));
    inflateEnd(&zs);
    return destination;
}

DV_SvgTinyDocument* DV_SvgTinyDocument::load(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QFile::ReadOnly)) {
        qCWarning(dvSvgLog(), "Cannot open file '%s', because: %s", qPrintable(fileName),
                  qPrintable(file.errorString()));
        return nullptr;
    }
    if (fileName.endsWith(QLatin1String(".svgz"), Qt::CaseInsensitive) ||
        fileName.endsWith(QLatin1String(".svg.gz"), Qt::CaseInsensitive))
        return load(inflateGzip(&file));

    DV_SvgHandler handler(&file);
    if (DV_SvgTinyDocument* doc = svgTakeIfOk(handler))
        return doc;
    qCWarning(dvSvgLog(), "Cannot read file '%s', because: %s (line %d)", qPrintable(fileName),
              qPrintable(handler.xml()->errorString()), int(handler.xml()->lineNumber()));
    svgDropPartial(handler);
    return nullptr;
}

// Bytes compressed more than four times reach the parser still compressed after the fourth pass.
DV_SvgTinyDocument* DV_SvgTinyDocument::load(const QByteArray& contents) {
    QByteArray bytes = contents;
    // Nested compression is inflated a bounded number of times.
    for (int depth = 0; bytes.startsWith("\x1f\x8b") && depth < 4; ++depth) {
        QBuffer buffer(&bytes);
        QByteArray inflated = inflateGzip(&buffer);
        bytes = inflated;
    }
    DV_SvgHandler handler(bytes);
    if (DV_SvgTinyDocument* doc = svgTakeIfOk(handler))
        return doc;
    svgDropPartial(handler);
    return nullptr;
}

DV_SvgTinyDocument* DV_SvgTinyDocument::load(QXmlStreamReader* reader) {
    DV_SvgHandler handler(reader);
    if (DV_SvgTinyDocument* doc = svgTakeIfOk(handler))
        return doc;
    svgDropPartial(handler);
    return nullptr;
}
