#include "SafeFileName.h"

#include <QTextBoundaryFinder>

namespace {

bool refused(char16_t c)
{
    // Control characters, and the directional controls that can make "fdp.exe" read as
    // "exe.pdf" in a file manager.
    if (c < 0x20 || (c >= 0x7f && c < 0xa0) || (c >= 0x202a && c <= 0x202e) ||
        (c >= 0x2066 && c <= 0x2069))
        return true;
    return QStringView(u"/\\:*?\"<>|").contains(QChar(c));
}

bool trimmed(QChar c)
{
    return c == QLatin1Char('.') || c.isSpace();
}

QString trimEnds(const QString &text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && trimmed(text.at(begin)))
        ++begin;
    while (end > begin && trimmed(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// The longest start of text that is at most maxBytes of UTF-8 and ends between two characters
// as the user sees them (an accent stays with its letter, a flag with its other half).
QString cutToBytes(const QString &text, qsizetype maxBytes)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype bytes = 0, kept = 0;
    for (qsizetype at = finder.toNextBoundary(); at != -1; at = finder.toNextBoundary()) {
        bytes += QStringView(text).mid(kept, at - kept).toUtf8().size();
        if (bytes > maxBytes)
            break;
        kept = at;
    }
    return text.left(kept);
}

} // namespace

QString SafeFileName(const QString &name, const QString &suffix, const QString &fallback)
{
    QString stem;
    stem.reserve(name.size());
    for (const QChar c : name)
        stem += refused(c.unicode()) ? QLatin1Char('-') : c;

    const QString dotSuffix = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    if (!dotSuffix.isEmpty() && stem.endsWith(dotSuffix, Qt::CaseInsensitive))
        stem.chop(dotSuffix.size());
    stem = trimEnds(stem);

    const qsizetype room = MaxFileNameBytes - dotSuffix.toUtf8().size();
    if (stem.toUtf8().size() > room)
        stem = trimEnds(cutToBytes(stem, room));
    if (stem.isEmpty())
        stem = fallback;
    return stem + dotSuffix;
}
