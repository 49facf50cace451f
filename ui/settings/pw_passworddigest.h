#pragma once
// Role passwords and access codes are kept as salted PBKDF2-SHA256 digests in one text:
// "pbkdf2-sha256$<iterations>$<salt, base64>$<digest, base64>". A stored text of any other
// form is an older password in clear and is compared as text, so existing settings keep
// working until the password is next changed.

#include <QString>

namespace PW_PasswordDigest {

// A new digest of the password with a fresh random salt.
QString make(const QString& password);
// Whether the stored text has the digest form (a clear password never parses as one).
bool isDigest(const QString& stored);
// Whether the typed text is the password the stored text keeps: the digest verifies it, or,
// for a stored text in clear, the two texts are equal.
bool matches(const QString& typed, const QString& stored);

} // namespace PW_PasswordDigest
