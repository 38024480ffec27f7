// The listener's side of a message, without a socket: the bytes of each read decoded in the
// configured code page, then split into name and value pairs. The first two bytes of an input
// choose the code page among all that iconv offers here; the third how the network cuts the
// rest into reads (at most 1024 bytes each, as the listener reads them).

#include "CodePage.h"
#include "FuzzSupport.h"
#include "ListenerMessage.h"
#include "SocketListener.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <memory>

using FuzzSupport::expectEqual;
using FuzzSupport::fail;

namespace {

const size_t kReadSize = 1024;

// Every code set glibc converts from and to: the ones built into it, then every module that
// the gconv configuration names.
QStringList allCodePages()
{
    // The ones the manual names come first, so that seeds can pick them by a fixed number:
    // 0 UTF-8, 1 CP1252, 2 GBK, 3 SHIFT_JIS, 4 UTF-16, 5 ISO-2022-JP, 6 UTF-7.
    QStringList names = {QStringLiteral("UTF-8"),    QStringLiteral("CP1252"),
                         QStringLiteral("GBK"),      QStringLiteral("SHIFT_JIS"),
                         QStringLiteral("UTF-16"),   QStringLiteral("ISO-2022-JP"),
                         QStringLiteral("UTF-7"),    QStringLiteral("ANSI_X3.4-1968"),
                         QStringLiteral("UTF-16LE"), QStringLiteral("UTF-16BE"),
                         QStringLiteral("UTF-32"),   QStringLiteral("UTF-32LE"),
                         QStringLiteral("UTF-32BE"), QStringLiteral("UCS-2"),
                         QStringLiteral("UCS-2LE"),  QStringLiteral("UCS-4"),
                         QStringLiteral("UCS-4LE"),  QStringLiteral("UTF-7-IMAP")};
    QSet<QString> seen(names.begin(), names.end());
    QStringList files;
    for (const char *folder : {"/usr/lib/x86_64-linux-gnu/gconv", "/usr/lib64/gconv",
                               "/usr/lib/gconv", "/usr/lib/aarch64-linux-gnu/gconv"}) {
        const QDir dir(QString::fromLatin1(folder));
        if (!dir.exists())
            continue;
        files << dir.filePath(QStringLiteral("gconv-modules"));
        const QDir extra(dir.filePath(QStringLiteral("gconv-modules.d")));
        for (const QString &conf : extra.entryList({QStringLiteral("*.conf")}, QDir::Files))
            files << extra.filePath(conf);
        break;
    }
    for (const QString &path : std::as_const(files)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        while (!file.atEnd()) {
            const QStringList words = QString::fromLatin1(file.readLine())
                                          .simplified()
                                          .split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // "module FROM// INTERNAL FILE COST": a code set that decodes.
            if (words.size() < 3 || words[0] != QLatin1String("module") ||
                words[2] != QLatin1String("INTERNAL"))
                continue;
            QString name = words[1];
            while (name.endsWith(QLatin1Char('/')))
                name.chop(1);
            if (!seen.contains(name)) {
                seen.insert(name);
                names << name;
            }
        }
    }
    return names;
}

struct Pages
{
    QStringList names;
    QMap<int, std::shared_ptr<CodePage>> open;

    CodePage *at(int index)
    {
        auto found = open.find(index);
        if (found == open.end())
            found = open.insert(index, std::shared_ptr<CodePage>(CodePage::open(names[index])));
        return found.value().get();
    }
};

Pages &pages()
{
    static Pages all{allCodePages(), {}};
    return all;
}

// What a listener message means, checked against the text itself: element 0 is the header,
// then names and values alternate, a last name without its value is ignored, nothing is
// trimmed and empty elements count.
void checkPairs(const QString &text)
{
    const QList<QPair<QString, QString>> pairs = ParseListenerMessage(text);
    const qsizetype tabs = text.count(QLatin1Char('\t'));
    if (pairs.size() != tabs / 2)
        fail("wrong number of name and value pairs", QStringLiteral("%1 tabs, %2 pairs in %3")
                                                         .arg(tabs)
                                                         .arg(pairs.size())
                                                         .arg(FuzzSupport::quoted(text)));
    QString rebuilt = text.left(
        text.indexOf(QLatin1Char('\t')) < 0 ? text.size() : text.indexOf(QLatin1Char('\t')));
    for (const auto &[name, value] : pairs) {
        if (name.contains(QLatin1Char('\t')) || value.contains(QLatin1Char('\t')))
            fail("a name or value holds a tab", FuzzSupport::quoted(name + value));
        rebuilt += QLatin1Char('\t') + name + QLatin1Char('\t') + value;
    }
    if (tabs % 2 == 1)
        rebuilt += text.mid(text.lastIndexOf(QLatin1Char('\t')));
    expectEqual("the pairs do not give back the message", text, rebuilt);
}

// The trace line of a message: one line of UTF-8 that no character of the message can end
// early or turn into a terminal command, and from which the message reads back exactly.
void checkTrace(const QString &text)
{
    const QByteArray trace = SocketListener::ReceivedTrace(text);
    const QByteArray prefix("Received: ");
    if (!trace.startsWith(prefix) || !trace.endsWith('\n'))
        fail("the trace is not one line after its prefix", QString::fromUtf8(trace));
    const QString line =
        QString::fromUtf8(trace.mid(prefix.size(), trace.size() - prefix.size() - 1));
    if (line.toUtf8() != trace.mid(prefix.size(), trace.size() - prefix.size() - 1))
        fail("the trace is not valid UTF-8", FuzzSupport::quoted(text));
    QList<char32_t> read;
    const QList<uint> chars = line.toUcs4();
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        const QChar::Category category = QChar::category(c);
        if (c < 0x20 || (c >= 0x7f && c < 0xa0) || category == QChar::Other_Format ||
            category == QChar::Separator_Line || category == QChar::Separator_Paragraph)
            fail("the trace holds a control or format character",
                 FuzzSupport::quoted(QString::fromUcs4(&c, 1)) + QStringLiteral(" from ") +
                     FuzzSupport::quoted(text));
        if (c != U'\\') {
            read << c;
            continue;
        }
        if (++i >= chars.size())
            fail("the trace ends in half an escape", FuzzSupport::quoted(text));
        const char32_t kind = chars[i];
        int digits = 0;
        switch (kind) {
        case U't':
            read << U'\t';
            continue;
        case U'r':
            read << U'\r';
            continue;
        case U'n':
            read << U'\n';
            continue;
        case U'\\':
            read << U'\\';
            continue;
        case U'x':
            digits = 2;
            break;
        case U'u':
            digits = 4;
            break;
        case U'U':
            digits = 8;
            break;
        default:
            fail("the trace holds an unknown escape", FuzzSupport::quoted(text));
        }
        if (i + digits >= chars.size())
            fail("the trace ends in half an escape", FuzzSupport::quoted(text));
        bool ok = false;
        const uint value =
            QString::fromUcs4(reinterpret_cast<const char32_t *>(chars.constData()) + i + 1, digits)
                .toUInt(&ok, 16);
        if (!ok)
            fail("the trace holds an escape that is no number", FuzzSupport::quoted(text));
        read << char32_t(value);
        i += digits;
    }
    // Built by hand: QString::fromUcs4 would drop a leading U+FEFF as a byte-order mark.
    QString readBack;
    for (const char32_t c : std::as_const(read)) {
        if (QChar::requiresSurrogates(c)) {
            readBack += QChar(QChar::highSurrogate(c));
            readBack += QChar(QChar::lowSurrogate(c));
        } else
            readBack += QChar(char16_t(c));
    }
    expectEqual("the trace does not read back as the message", text, readBack);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    Pages &all = pages();
    // Every code page the listener may be configured with must be able to send its reply.
    for (int i = 0; i < all.names.size(); ++i) {
        CodePage *page = all.at(i);
        if (!page)
            continue;
        const QByteArray reply = page->encode(QStringLiteral("OK"));
        if (reply.isEmpty())
            fail("the reply encodes to nothing", all.names[i]);
    }
    fprintf(stderr, "fuzz_listener: %lld code pages\n", static_cast<long long>(all.names.size()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    Pages &all = pages();
    const int index = int((unsigned(data[0]) << 8 | data[1]) % unsigned(all.names.size()));
    CodePage *page = all.at(index);
    if (!page)
        return 0;
    // Replaying a finding tells which code page it was.
    static const bool verbose = qEnvironmentVariableIsSet("FUZZ_VERBOSE");
    if (verbose)
        fprintf(stderr, "code page %s\n", qPrintable(all.names[index]));
    const size_t piece = data[2] == 0 ? kReadSize : qMin(kReadSize, size_t(data[2]) * 5);
    const char *bytes = reinterpret_cast<const char *>(data + 3);
    size_t left = size - 3;
    do {
        const size_t n = qMin(piece, left);
        const QString text = page->decode(bytes, n);
        checkPairs(text);
        checkTrace(text);
        // The reply's encoder on any text in this code page: a character it cannot hold becomes
        // '?', so no text vanishes.
        if (!text.isEmpty() && page->encode(text).isEmpty())
            fail("a text encodes to nothing",
                 all.names[index] + QLatin1Char(' ') + FuzzSupport::quoted(text));
        bytes += n;
        left -= n;
    } while (left > 0);
    return 0;
}
