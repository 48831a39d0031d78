#pragma once

#include <memory>
#include <string>
#include <vector>

#include "keel/Export.h"

namespace Keel {

/// Replaces secrets in texts: the values of secret keys of JSON, and user and password of addresses.
///
/// A key is a quoted text followed by a colon, at any place of the text and at any level of escaping (JSON carried as
/// a text inside JSON). Keys match whatever their case and spelling ("\u0070in" is "pin"), with or without `_` and `-`
/// between words, and also with `s`, `List` or `Lists` at their end: `access_token` is `accessToken`, `cardNoList` is
/// `cardNo`. Secret are the built-in keys, those that end with password, pwd, passphrase, token, secret, ticket and the
/// like, and texts under a key with password or pwd anywhere, unless it says something about one (`passwordLevel`).
///
/// The value becomes "***", quoted as the key is: texts, numbers, objects; an array becomes ["***"]; true, false and
/// null stay. Under the personal keys only texts and lists of texts are replaced, and numbers stay what they are. A
/// value that is cut off is replaced as far as it goes. What was JSON stays JSON.
///
/// Base64 under `inBuffer`, `outBuffer`, `condBuffer` and `statusBuffer` is opened, and closed again when it held
/// something secret. In an address, "scheme://user:password@host", what stands before the "@" becomes "***".
///
/// Time is linear in the length of the text; a text without a quote character and "@" costs two searches.
/// Immutable after construction, so one object serves any number of threads.
class KEEL_API CRedactor {
public:
    /// The built-in keys and `extraKeys`; empty ones are ignored.
    explicit CRedactor(const std::vector<std::string>& extraKeys = {});
    ~CRedactor();
    CRedactor(const CRedactor&) = delete;
    CRedactor& operator=(const CRedactor&) = delete;

    /// The text with its secrets replaced.
    std::string Redact(const std::string& text) const;

    /// True when something was replaced: `redacted` is the new text. False leaves `redacted` as it was.
    bool Redact(const std::string& text, std::string& redacted) const;

    /// Whether a value under that name is a secret: of a header field (also with "X-" before it), an entry of a map, an
    /// argument.
    bool IsSecret(const std::string& name) const;

    /// The built-in keys beside the words above: codes, session identifiers, card numbers, key material, plain texts
    /// handed to encryption, biometric templates.
    static const std::vector<std::string>& BuiltInKeys();

    /// Keys of what is personal: numbers of identity papers and telephones.
    static const std::vector<std::string>& PersonalKeys();

private:
    struct Keys;
    std::unique_ptr<const Keys> keys_;
};

} // namespace Keel
