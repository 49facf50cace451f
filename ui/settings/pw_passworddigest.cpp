/*
 * Makes and checks password digests in the form "scheme$iterations$salt$digest". make() draws a
 * 16-byte salt from the system random generator, derives 32 bytes with PBKDF2-SHA256 at 100000
 * iterations and joins the four fields with '$'. matches() parses the stored text. If it doesn't
 * parse, the typed text is compared with it as plain text; if it does, the key is derived again
 * from the stored salt and iteration count and the two byte arrays are compared.
 */
#include "ui/settings/pw_passworddigest.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {

const char* const kDigestScheme = "pbkdf2-sha256";
constexpr int kDigestIterations = 100000;
constexpr int kDigestSaltBytes = 16;
constexpr int kDigestBytes = 32;

// The password is turned into UTF-8 bytes first, so non-ASCII passwords derive the same key
// whatever the system locale.
QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              kDigestBytes);
}

struct ParsedDigest {
    int iterations = 0;
    QByteArray salt;
    QByteArray digest;
};

// Every field must pass for the text to count as a digest; out may be null when the caller, as
// isDigest does, only wants the answer.
bool parseDigest(const QString& stored, ParsedDigest* out) {
    const QStringList parts = stored.split('$');
    if (parts.size() != 4 || parts[0] != QLatin1String(kDigestScheme))
        return false;
    bool ok = false;
    // toInt rejects anything that isn't a plain integer, such as "100k" or an empty field.
    const int iterations = parts[1].toInt(&ok);
    // The upper bound keeps a tampered setting from stalling the logon.
    if (!ok || iterations < 1 || iterations > 10000000)
        return false;
    // fromBase64 reports no errors, so the emptiness and length checks below are what reject a
    // damaged salt or digest.
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray digest = QByteArray::fromBase64(parts[3].toLatin1());
    // A digest that doesn't decode to exactly 32 bytes makes the whole text fail to parse, and
    // matches() then compares it as clear text.
    if (salt.isEmpty() || digest.size() != kDigestBytes)
        return false;
    if (out)
        *out = {iterations, salt, digest};
    return true;
}

// Compares without stopping at the first difference.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    // Every byte pair is XORed and the results ORed together, so the loop always runs the full
    // length and any difference leaves diff non-zero.
    for (int i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

namespace PW_PasswordDigest {

QString make(const QString& password) {
    QByteArray salt(kDigestSaltBytes, '\0');
    QRandomGenerator* rng = QRandomGenerator::system();
    // bounded(256) gives 0 to 255, one full byte for each of the 16 salt positions.
    for (int i = 0; i < salt.size(); ++i)
        salt[i] = static_cast<char>(rng->bounded(256));
    return QString("%1$%2$%3$%4")
        .arg(QLatin1String(kDigestScheme))
        .arg(kDigestIterations)
        .arg(QString::fromLatin1(salt.toBase64()))
        .arg(QString::fromLatin1(derive(password, salt, kDigestIterations).toBase64()));
}

bool isDigest(const QString& stored) {
    return parseDigest(stored, nullptr);
}

bool matches(const QString& typed, const QString& stored) {
    ParsedDigest d;
    if (!parseDigest(stored, &d))
        return typed == stored;
    // Uses the iteration count stored in the text, not kDigestIterations, so digests made with
    // another count still verify.
    return sameBytes(derive(typed, d.salt, d.iterations), d.digest);
}

} // namespace PW_PasswordDigest
