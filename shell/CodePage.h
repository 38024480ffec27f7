#pragma once

#include <QByteArray>
#include <QString>
#include <iconv.h>
#include <memory>

// Converts between the bytes of the listener's wire and text, in a code page known by name to
// glibc's iconv (CP1252, GBK, SHIFT_JIS, UTF-8, ...). Decoding never fails: a byte that does not
// decode, such as half of a double-byte character cut off at a read boundary, becomes U+FFFD.
// One object belongs to one thread at a time (iconv keeps state between calls).
class CodePage
{
public:
    // Null when iconv does not know `name` in both directions. An empty name means the code set
    // of the user's locale; the plain C locale counts as UTF-8, of which its ASCII is a subset.
    static std::unique_ptr<CodePage> open(const QString &name);
    ~CodePage();
    CodePage(const CodePage &) = delete;
    CodePage &operator=(const CodePage &) = delete;

    // The name iconv was opened with (the locale's code set when opened with an empty name).
    QString name() const { return name_; }

    QString decode(const char *bytes, size_t size);
    // Characters the code page cannot hold become '?'.
    QByteArray encode(const QString &text);

    static QString localeCodeSet();

private:
    CodePage(const QString &name, iconv_t toUtf8, iconv_t fromUtf8);

    QString name_;
    iconv_t toUtf8_;
    iconv_t fromUtf8_;
    QByteArray scratch_;
};
