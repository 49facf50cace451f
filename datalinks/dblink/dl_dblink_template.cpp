/*
 * Keeps a database-link set-up in a ".vxws" INI file without writing its password there in clear.
 * load reads every key as text, splits the two mapping lists at ";" and passes the password
 * through DL_DbLinkSecret::reveal. save writes into a temporary file beside the target, renames it
 * over the target and protects the password on the way. protect and reveal share one per-user key
 * from secretKey, a SHA-256 counter key stream for the bytes and a truncated HMAC-SHA256 tag,
 * which reveal checks before it decrypts.
 */
#include "datalinks/dblink/dl_dblink.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cstdio>

#include <sys/stat.h>

namespace {

// A stored password that starts with this text is treated as protected; any other text is taken as
// a clear password.
const QString protectedPrefix = QStringLiteral("vxp1:");
// The blob is laid out as nonce, cipher bytes, tag: an 8-byte password gives 16 + 8 + 16 = 40
// bytes, which base64 writes as 56 characters after the prefix.
constexpr int keyBytes = 32;
constexpr int nonceBytes = 16;
constexpr int tagBytes = 16;

// A missing key reads as an invalid value and so gives an empty text.
QString tplString(const QSettings& s, const char* key) {
    const QVariant v = s.value(QLatin1String(key));
    // An unquoted value with commas reads as a list; it was one text.
    if (v.type() == QVariant::StringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

// Empty items are dropped, so "a->b;;c->d" gives two items and an empty text gives none.
QStringList tplItems(const QString& joined) {
    return joined.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

QByteArray randomBytes(int n) {
    QByteArray out(n, '\0');
    for (int i = 0; i < n; ++i)
        out[i] = char(QRandomGenerator::system()->bounded(256));
    return out;
}

// The key of this user, made on first use; the file is readable by its owner only.
QByteArray secretKey() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/.config/vxcad");
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/dblink.key");
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray key = f.readAll();
        // Only a file of exactly keyBytes bytes is used as the key. Any other size falls through,
        // and a new key is written over it, so values protected with the old key no longer reveal.
        if (key.size() == keyBytes)
            return key;
        f.close();
    }
    const QByteArray key = randomBytes(keyBytes);
    // The new key goes to a temporary file beside the key file, narrowed to owner read and write
    // before the key is written, then renamed over the key path. Auto-remove is turned off only
    // when the rename succeeded; otherwise the temporary file is deleted when tmp goes out of
    // scope.
    QTemporaryFile tmp(path + QStringLiteral(".XXXXXX"));
    if (!tmp.open())
        return key;
    ::fchmod(tmp.handle(), S_IRUSR | S_IWUSR);
    tmp.write(key);
    tmp.flush();
    if (std::rename(QFile::encodeName(tmp.fileName()).constData(), QFile::encodeName(path).constData()) == 0)
        tmp.setAutoRemove(false);
    return key;
}

// Each 32-byte block is SHA-256 of key, nonce and a big-endian 32-bit block counter. For 40 bytes,
// blocks 0 and 1 give 64 bytes, which are truncated to 40.
QByteArray keyStream(const QByteArray& key, const QByteArray& nonce, int length) {
    QByteArray out;
    for (quint32 block = 0; out.size() < length; ++block) {
        QCryptographicHash h(QCryptographicHash::Sha256);
        h.addData(key);
        h.addData(nonce);
        const char counter[4] = {char(block >> 24), char(block >> 16), char(block >> 8), char(block)};
        h.addData(counter, 4);
        out += h.result();
    }
    out.truncate(length);
    return out;
}

// The tag covers the nonce and the cipher bytes, not the clear text, so reveal can reject a
// changed value before decrypting it.
QByteArray secretTag(const QByteArray& key, const QByteArray& nonce, const QByteArray& cipher) {
    return QMessageAuthenticationCode::hash(nonce + cipher, key, QCryptographicHash::Sha256).left(tagBytes);
}

} // namespace

bool DL_DbLinkSecret::isProtected(const QString& stored) {
    return stored.startsWith(protectedPrefix);
}

QString DL_DbLinkSecret::protect(const QString& clear) {
    // An empty password is stored as an empty text, which reveal returns unchanged because it
    // lacks the prefix.
    if (clear.isEmpty())
        return QString();
    const QByteArray key = secretKey();
    const QByteArray nonce = randomBytes(nonceBytes);
    QByteArray data = clear.toUtf8();
    const QByteArray stream = keyStream(key, nonce, data.size());
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(data[i] ^ stream[i]);
    const QByteArray blob = nonce + data + secretTag(key, nonce, data);
    return protectedPrefix + QString::fromLatin1(blob.toBase64());
}

QString DL_DbLinkSecret::reveal(const QString& stored, bool* ok) {
    if (ok)
        *ok = true;
    // Unprefixed text is a clear password and comes back as it is, with ok left true.
    if (!isProtected(stored))
        return stored;
    const QByteArray blob = QByteArray::fromBase64(stored.mid(protectedPrefix.size()).toLatin1());
    const QByteArray key = secretKey();
    // A blob shorter than nonce plus tag, or one whose tag does not match under this user's key,
    // ends with an empty text and ok false.
    if (blob.size() >= nonceBytes + tagBytes) {
        const QByteArray nonce = blob.left(nonceBytes);
        QByteArray data = blob.mid(nonceBytes, blob.size() - nonceBytes - tagBytes);
        if (secretTag(key, nonce, data) == blob.right(tagBytes)) {
            const QByteArray stream = keyStream(key, nonce, data.size());
            for (int i = 0; i < data.size(); ++i)
                data[i] = char(data[i] ^ stream[i]);
            return QString::fromUtf8(data);
        }
    }
    if (ok)
        *ok = false;
    return QString();
}

bool DL_DbLinkTemplate::isTemplatePath(const QString& path) {
    return !path.isEmpty() && path.endsWith(QLatin1String(".vxws"), Qt::CaseInsensitive);
}

bool DL_DbLinkTemplate::load(const QString& path, DL_DbLinkSettings* settings) {
    if (!isTemplatePath(path))
        return false;
    QSettings s(path, QSettings::IniFormat);
    s.setIniCodec("UTF-8");
    DL_DbLinkSettings out;
    out.vxqFile = tplString(s, "vxqFile");
    out.dbType = tplString(s, "dbType");
    out.dbIP = tplString(s, "dbIP");
    out.dbPort = tplString(s, "dbPort");
    out.dbName = tplString(s, "dbName");
    out.dbUsername = tplString(s, "dbUsername");
    // A password this key cannot open loads as empty; the ok flag is not consulted.
    out.dbPassword = DL_DbLinkSecret::reveal(tplString(s, "dbPassword"));
    out.sql = tplString(s, "sql");
    out.sqlCondition = tplString(s, "sqlCondition");
    out.tableName = tplString(s, "tableName");
    out.recvParam = tplItems(tplString(s, "recvParam"));
    out.sendParam = tplItems(tplString(s, "sendParam"));
    *settings = out;
    return true;
}

bool DL_DbLinkTemplate::save(const QString& path, const DL_DbLinkSettings& settings, QString* error) {
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!isTemplatePath(path))
        return fail(QStringLiteral("not a template path: %1").arg(path));
    QString tmpPath;
    {
        // The temporary file sits beside the absolute target path, so the final rename stays on
        // the same file system.
        QTemporaryFile tmp(QFileInfo(path).absoluteFilePath() + QStringLiteral(".XXXXXX"));
        if (!tmp.open())
            return fail(QStringLiteral("cannot write beside %1").arg(path));
        // The file is kept after this block ends, because QSettings reopens it by name below.
        tmp.setAutoRemove(false);
        tmpPath = tmp.fileName();
    }
    {
        QSettings s(tmpPath, QSettings::IniFormat);
        s.setIniCodec("UTF-8");
        s.clear();
        s.setValue(QStringLiteral("vxqFile"), settings.vxqFile);
        s.setValue(QStringLiteral("dbType"), settings.dbType);
        s.setValue(QStringLiteral("dbIP"), settings.dbIP);
        s.setValue(QStringLiteral("dbPort"), settings.dbPort);
        s.setValue(QStringLiteral("dbName"), settings.dbName);
        s.setValue(QStringLiteral("dbUsername"), settings.dbUsername);
        s.setValue(QStringLiteral("dbPassword"), DL_DbLinkSecret::protect(settings.dbPassword));
        s.setValue(QStringLiteral("sql"), settings.sql);
        s.setValue(QStringLiteral("sqlCondition"), settings.sqlCondition);
        s.setValue(QStringLiteral("tableName"), settings.tableName);
        s.setValue(QStringLiteral("recvParam"), settings.recvParam.join(QLatin1Char(';')));
        s.setValue(QStringLiteral("sendParam"), settings.sendParam.join(QLatin1Char(';')));
        // sync writes the file now, so status reports a write error before the rename happens.
        s.sync();
        if (s.status() != QSettings::NoError) {
            QFile::remove(tmpPath);
            return fail(QStringLiteral("cannot write %1").arg(path));
        }
    }
    // The rename replaces an existing template in one step. On failure the temporary file is
    // removed and the old template stays.
    if (std::rename(QFile::encodeName(tmpPath).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(tmpPath);
        return fail(QStringLiteral("cannot replace %1").arg(path));
    }
    return true;
}
