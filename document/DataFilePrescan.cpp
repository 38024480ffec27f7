#include "DataFilePrescan.h"

#include "DocumentDataFile.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace DataFilePrescan {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("DataFilePrescan", text);
}

[[noreturn]] void unsupported(const QString &message)
{
    throw DataFileError(DataFileError::Kind::UnsupportedEncoding,
                        message + QLatin1Char(' ') + tr("Save it as UTF-8 and import it again."));
}

[[noreturn]] void unsupportedEncoding(const char *name)
{
    unsupported(tr("The file is written in %1, an encoding Overprint does not read.")
                    .arg(QLatin1String(name)));
}

enum class Family { Bytes, Utf16LE, Utf16BE };

// How the file is encoded, from its first bytes, as the parser itself tells; the encodings
// whose markup the scan cannot see are refused here. Returns the number of bytes of a
// byte-order mark.
qsizetype detectFamily(const QByteArray &bytes, Family &family)
{
    const auto at = [&](qsizetype i) { return i < bytes.size() ? int(uchar(bytes[i])) : -1; };
    const auto starts = [&](std::initializer_list<int> head) {
        qsizetype i = 0;
        for (const int b : head) {
            if (at(i++) != b)
                return false;
        }
        return true;
    };
    family = Family::Bytes;
    if (starts({0x00, 0x00, 0xFE, 0xFF}) || starts({0xFF, 0xFE, 0x00, 0x00}) ||
        starts({0x00, 0x00, 0x00, 0x3C}) || starts({0x3C, 0x00, 0x00, 0x00}))
        unsupportedEncoding("UTF-32");
    if (starts({0x00, 0x00, 0xFF, 0xFE}) || starts({0xFE, 0xFF, 0x00, 0x00}) ||
        starts({0x00, 0x00, 0x3C, 0x00}) || starts({0x00, 0x3C, 0x00, 0x00}))
        unsupportedEncoding("UCS-4");
    if (starts({0x4C, 0x6F, 0xA7, 0x94}))
        unsupportedEncoding("EBCDIC");
    if (starts({0xFE, 0xFF})) {
        family = Family::Utf16BE;
        return 2;
    }
    if (starts({0xFF, 0xFE})) {
        family = Family::Utf16LE;
        return 2;
    }
    // UTF-16 without a mark is told by its declaration, "<?" with a zero byte beside each.
    if (starts({0x00, 0x3C, 0x00, 0x3F})) {
        family = Family::Utf16BE;
        return 0;
    }
    if (starts({0x3C, 0x00, 0x3F, 0x00})) {
        family = Family::Utf16LE;
        return 0;
    }
    if (at(0) == 0x00 || at(1) == 0x00)
        unsupported(tr("The file looks like UTF-16 without a byte-order mark or an XML "
                       "declaration, which Overprint does not read."));
    if (starts({0xEF, 0xBB, 0xBF}))
        return 3;
    return 0;
}

// UTF-16 seen one code unit per byte: the markup characters are all ASCII, anything else
// becomes a byte that is none of them.
QByteArray narrowed(const QByteArray &bytes, qsizetype from, Family family)
{
    QByteArray narrow((bytes.size() - from) / 2, Qt::Uninitialized);
    const bool bigEndian = family == Family::Utf16BE;
    for (qsizetype i = 0; i < narrow.size(); ++i) {
        const uchar first = uchar(bytes[from + 2 * i]);
        const uchar second = uchar(bytes[from + 2 * i + 1]);
        const unsigned unit = bigEndian ? (first << 8 | second) : (second << 8 | first);
        narrow[i] = unit < 0x80 ? char(unit) : char(0x80);
    }
    return narrow;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool endsName(char c)
{
    return isSpace(c) || c == '<' || c == '>' || c == '/' || c == '=' || c == '"' || c == '\'';
}

int lineAt(std::string_view text, size_t position)
{
    return int(std::count(text.begin(), text.begin() + qsizetype(position), '\n')) + 1;
}

// The encoding the XML declaration names, or an empty text.
QString declaredEncoding(std::string_view text)
{
    if (text.size() < 6 || text.substr(0, 5) != "<?xml" || !isSpace(text[5]))
        return QString();
    const size_t end = text.find("?>");
    const std::string_view declaration = text.substr(0, end);
    size_t at = declaration.find("encoding");
    while (at != std::string_view::npos && !isSpace(declaration[at - 1]))
        at = declaration.find("encoding", at + 1);
    if (at == std::string_view::npos)
        return QString();
    size_t i = at + 8;
    while (i < declaration.size() && isSpace(declaration[i]))
        ++i;
    if (i >= declaration.size() || declaration[i] != '=')
        return QString();
    ++i;
    while (i < declaration.size() && isSpace(declaration[i]))
        ++i;
    if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\''))
        return QString();
    const size_t close = declaration.find(declaration[i], i + 1);
    if (close == std::string_view::npos)
        return QString();
    const std::string_view name = declaration.substr(i + 1, close - i - 1);
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// Encodings in which every markup character is its ASCII byte and no byte of a multi-byte
// character can be taken for one, so that the scan sees what the parser sees.
bool asciiBased(const QString &name)
{
    static const QRegularExpression known(
        QStringLiteral("^(UTF-?8|US-ASCII|ASCII|ISO[-_]?8859-[0-9]{1,2}|ISO[-_]LATIN-[0-9]|"
                       "LATIN-?[0-9]{1,2}|WINDOWS-125[0-8]|CP125[0-8]|KOI8-[RU]|SHIFT[-_]JIS|"
                       "EUC-JP|EUC-KR|GB2312|GBK|GB18030|BIG5)$"),
        QRegularExpression::CaseInsensitiveOption);
    return known.match(name).hasMatch();
}

void checkDeclaration(std::string_view text, Family family)
{
    const QString name = declaredEncoding(text);
    if (name.isEmpty())
        return;
    const bool utf16Name = name.startsWith(QLatin1String("UTF-16"), Qt::CaseInsensitive) ||
                           name.startsWith(QLatin1String("UTF16"), Qt::CaseInsensitive);
    if (family != Family::Bytes) {
        // The parser switches to a declared encoding even when the bytes are UTF-16.
        if (!utf16Name)
            unsupported(
                tr("The file is written in UTF-16 but declares the encoding “%1”.").arg(name));
        return;
    }
    if (utf16Name || name.startsWith(QLatin1String("UTF-32"), Qt::CaseInsensitive) ||
        name.startsWith(QLatin1String("UCS"), Qt::CaseInsensitive))
        unsupported(tr("The file declares the encoding “%1”, but its bytes are not written in "
                       "it.")
                        .arg(name));
    if (!asciiBased(name))
        unsupported(
            tr("The file declares the encoding “%1”, which Overprint does not read.").arg(name));
}

[[noreturn]] void tooManyAttributes(std::string_view text, size_t tag, std::string_view name)
{
    QString shown = QString::fromUtf8(name.data(), qsizetype(std::min<size_t>(name.size(), 40)));
    if (name.size() > 40)
        shown += QStringLiteral("…");
    throw DataFileError(DataFileError::Kind::NotDataFile,
                        tr("The element <%1> on line %2 carries more than %3 attributes; a "
                           "document data file has none, so the file was not read.")
                            .arg(shown)
                            .arg(lineAt(text, tag))
                            .arg(MaxAttributesPerElement));
}

void scanMarkup(std::string_view text)
{
    const size_t n = text.size();
    const auto startsAt = [&](size_t i, std::string_view head) {
        return text.substr(i, head.size()) == head;
    };
    // Skips a construct that ends only at its terminator, as the parser reads it.
    const auto skipTo = [&](size_t from, std::string_view terminator) {
        const size_t end = text.find(terminator, from);
        return end == std::string_view::npos ? n : end + terminator.size();
    };
    size_t i = 0;
    while ((i = text.find('<', i)) != std::string_view::npos) {
        if (startsAt(i, "<!--")) {
            i = skipTo(i + 4, "-->");
            continue;
        }
        if (startsAt(i, "<![CDATA[")) {
            i = skipTo(i + 9, "]]>");
            continue;
        }
        if (startsAt(i, "<?")) {
            i = skipTo(i + 2, "?>");
            continue;
        }
        if (startsAt(i, "<!DOCTYPE"))
            throw DataFileError(DataFileError::Kind::NotDataFile,
                                DocumentDataFile::DocumentTypeRefusal());
        if (startsAt(i, "<!") || startsAt(i, "</")) {
            // No attributes there; what follows is scanned like text, so a tag the parser
            // finds after broken markup is found here too.
            i += 2;
            continue;
        }

        // A start tag: its name, then every name-like word up to its end counts as an
        // attribute, quoted values skipped. A quote left open ends at the next "<", where the
        // parser gives up on the value too.
        size_t j = i + 1;
        while (j < n && !endsName(text[j]))
            ++j;
        const std::string_view name = text.substr(i + 1, j - i - 1);
        int attributes = 0;
        while (j < n) {
            const char c = text[j];
            if (isSpace(c) || c == '/' || c == '=') {
                ++j;
            } else if (c == '>') {
                ++j;
                break;
            } else if (c == '<') {
                break;
            } else if (c == '"' || c == '\'') {
                ++j;
                while (j < n && text[j] != c && text[j] != '<')
                    ++j;
                if (j < n && text[j] == c)
                    ++j;
            } else {
                if (++attributes > MaxAttributesPerElement)
                    tooManyAttributes(text, i, name);
                while (j < n && !endsName(text[j]))
                    ++j;
            }
        }
        i = j;
    }
}

} // namespace

void check(const QByteArray &bytes)
{
    Family family;
    const qsizetype mark = detectFamily(bytes, family);
    QByteArray narrow;
    if (family != Family::Bytes)
        narrow = narrowed(bytes, mark, family);
    const QByteArray &view = family == Family::Bytes ? bytes : narrow;
    const qsizetype start = family == Family::Bytes ? mark : 0;
    const std::string_view text(view.constData() + start, size_t(view.size() - start));

    if (const void *nul = std::memchr(text.data(), 0, text.size()))
        throw DataFileError(
            DataFileError::Kind::NotDataFile,
            tr("The file holds a NUL character (line %1), which XML never allows: it is not a "
               "text file, or not in the encoding it claims.")
                .arg(lineAt(text, size_t(static_cast<const char *>(nul) - text.data()))));
    checkDeclaration(text, family);
    scanMarkup(text);
}

} // namespace DataFilePrescan
