/*
 * Moves a whole zip archive between a file and a list of named in-memory entries, using libzip on
 * memory buffers. vxReadZip reads the file at once, opens it from that buffer and copies each
 * entry's uncompressed bytes in archive order, refusing entries over a size cap. vxWriteZip builds
 * a new archive in a memory source with each entry deflated, reads the finished bytes back and
 * writes them through QSaveFile. Both return false with text in the optional error string, and
 * vxReadZip leaves the list empty on failure.
 */
#include "platform/spreadsheet_zip.h"

#include <QFile>
#include <QSaveFile>

#include <zip.h>

namespace {

// A data table is never near this; a bigger entry is a broken or hostile file.
constexpr zip_uint64_t kMaxEntrySize = 256ull * 1024 * 1024;

// error is optional; callers pass null when they do not need the message.
void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

QString zipErrorText(zip_error_t* err) {
    return QString::fromUtf8(zip_error_strerror(err));
}

}  // namespace

bool vxReadZip(const QString& path, QVector<VX_ZipEntry>& entries, QString* error) {
    entries.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();

    zip_error_t err;
    zip_error_init(&err);
    // With freep 0 libzip neither copies nor frees these bytes, so bytes must outlive za, which is
    // discarded before the function returns.
    zip_source_t* src = zip_source_buffer_create(bytes.constData(), bytes.size(), 0, &err);
    if (!src) {
        setError(error, zipErrorText(&err));
        zip_error_fini(&err);
        return false;
    }
    zip_t* za = zip_open_from_source(src, ZIP_RDONLY, &err);
    if (!za) {
        setError(error, QStringLiteral("%1 is not a zip archive: %2").arg(path, zipErrorText(&err)));
        // The archive did not open, so the source is still owned here and must be freed.
        zip_source_free(src);
        zip_error_fini(&err);
        return false;
    }
    zip_error_fini(&err);

    bool ok = true;
    const zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; ok && i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE)) {
            setError(error, QStringLiteral("broken zip entry %1 in %2").arg(i).arg(path));
            ok = false;
            break;
        }
        // Checked before the buffer is sized, so a header claiming a huge size allocates nothing;
        // the cap also keeps the size within the int that resize takes.
        if (st.size > kMaxEntrySize) {
            setError(error, QStringLiteral("zip entry %1 in %2 is too large")
                                .arg(QString::fromUtf8(st.name), path));
            ok = false;
            break;
        }
        VX_ZipEntry entry;
        entry.name = QString::fromUtf8(st.name);
        entry.data.resize(static_cast<int>(st.size));
        zip_file_t* zf = zip_fopen_index(za, i, 0);
        if (!zf) {
            setError(error, QStringLiteral("cannot read %1 in %2: %3")
                                .arg(entry.name, path, QString::fromUtf8(zip_strerror(za))));
            ok = false;
            break;
        }
        zip_int64_t got = 0;
        while (got < static_cast<zip_int64_t>(st.size)) {
            // zip_fread may return fewer bytes than asked; 0 or -1 ends the loop, and the check
            // below catches a short entry.
            const zip_int64_t n = zip_fread(zf, entry.data.data() + got, st.size - got);
            if (n <= 0) break;
            got += n;
        }
        zip_fclose(zf);
        if (got != static_cast<zip_int64_t>(st.size)) {
            setError(error, QStringLiteral("cannot read %1 in %2").arg(entry.name, path));
            ok = false;
            break;
        }
        entries.push_back(entry);
    }
    zip_discard(za);  // also frees the source
    // Entries read before the failure are discarded.
    if (!ok) entries.clear();
    return ok;
}

// Builds the archive in a memory source, each entry named as UTF-8 and compressed with deflate,
// then copies it out and writes it through QSaveFile, which replaces the file only on commit, so a
// failed write leaves an existing file untouched.
bool vxWriteZip(const QString& path, const QVector<VX_ZipEntry>& entries, QString* error) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* mem = zip_source_buffer_create(nullptr, 0, 0, &err);
    if (!mem) {
        setError(error, zipErrorText(&err));
        zip_error_fini(&err);
        return false;
    }
    // Kept past zip_close so the finished archive can be read back out of it.
    zip_source_keep(mem);
    zip_t* za = zip_open_from_source(mem, ZIP_TRUNCATE, &err);
    if (!za) {
        setError(error, zipErrorText(&err));
        zip_source_free(mem);
        zip_error_fini(&err);
        return false;
    }
    zip_error_fini(&err);

    for (const VX_ZipEntry& e : entries) {
        // libzip reads the buffers at zip_close; `entries` outlives that.
        zip_source_t* s = zip_source_buffer(za, e.data.constData(), e.data.size(), 0);
        const QByteArray name = e.name.toUtf8();
        zip_int64_t idx = s ? zip_file_add(za, name.constData(), s, ZIP_FL_ENC_UTF_8) : -1;
        if (idx < 0) {
            setError(error, QStringLiteral("cannot add %1: %2")
                                .arg(e.name, QString::fromUtf8(zip_strerror(za))));
            // The source was not taken by the archive, so it is freed here along with everything
            // else.
            if (s) zip_source_free(s);
            zip_discard(za);
            zip_source_free(mem);
            return false;
        }
        zip_set_file_compression(za, idx, ZIP_CM_DEFLATE, 0);
    }
    // The archive is assembled into mem only now, so problems with any entry surface here.
    if (zip_close(za) != 0) {
        setError(error, QStringLiteral("cannot build archive: %1")
                            .arg(QString::fromUtf8(zip_strerror(za))));
        zip_discard(za);
        zip_source_free(mem);
        return false;
    }

    QByteArray archive;
    // mem now holds the finished archive; it is opened for reading, sized with zip_source_stat and
    // read in one call.
    bool ok = zip_source_open(mem) == 0;
    if (ok) {
        zip_stat_t st;
        zip_stat_init(&st);
        ok = zip_source_stat(mem, &st) == 0 && (st.valid & ZIP_STAT_SIZE);
        if (ok) {
            archive.resize(static_cast<int>(st.size));
            ok = zip_source_read(mem, archive.data(), st.size) == static_cast<zip_int64_t>(st.size);
        }
        zip_source_close(mem);
    }
    // Drops the reference taken by zip_source_keep.
    zip_source_free(mem);
    if (!ok) {
        setError(error, QStringLiteral("cannot build archive"));
        return false;
    }

    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(archive) != archive.size() || !out.commit()) {
        setError(error, QStringLiteral("cannot write %1: %2").arg(path, out.errorString()));
        return false;
    }
    return true;
}
