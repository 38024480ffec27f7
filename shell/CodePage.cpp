#include "CodePage.h"

#include <cerrno>
#include <clocale>
#include <cstring>
#include <langinfo.h>

namespace {
const iconv_t kFailed = reinterpret_cast<iconv_t>(-1);

// The UTF-8 form of U+FFFD.
const char kReplacement[] = "\xEF\xBF\xBD";
} // namespace

QString CodePage::localeCodeSet()
{
    // The environment's locale rather than the process-wide one: no global state is touched and
    // the answer does not depend on who called setlocale() first.
    locale_t user = newlocale(LC_CTYPE_MASK, "", locale_t(nullptr));
    if (user == locale_t(nullptr))
        return QStringLiteral("UTF-8");
    QString codeSet = QString::fromLatin1(nl_langinfo_l(CODESET, user));
    freelocale(user);
    if (codeSet.isEmpty() || codeSet == QLatin1String("ANSI_X3.4-1968"))
        return QStringLiteral("UTF-8");
    return codeSet;
}

std::unique_ptr<CodePage> CodePage::open(const QString &name)
{
    const QString effective = name.trimmed().isEmpty() ? localeCodeSet() : name.trimmed();
    const QByteArray code = effective.toLatin1();
    iconv_t toUtf8 = iconv_open("UTF-8", code.constData());
    if (toUtf8 == kFailed)
        return nullptr;
    iconv_t fromUtf8 = iconv_open(code.constData(), "UTF-8");
    if (fromUtf8 == kFailed) {
        iconv_close(toUtf8);
        return nullptr;
    }
    return std::unique_ptr<CodePage>(new CodePage(effective, toUtf8, fromUtf8));
}

CodePage::CodePage(const QString &name, iconv_t toUtf8, iconv_t fromUtf8)
    : name_(name), toUtf8_(toUtf8), fromUtf8_(fromUtf8)
{
}

CodePage::~CodePage()
{
    iconv_close(toUtf8_);
    iconv_close(fromUtf8_);
}

QString CodePage::decode(const char *bytes, size_t size)
{
    // Every message starts from the initial shift state: no framing ties one read to the next.
    iconv(toUtf8_, nullptr, nullptr, nullptr, nullptr);
    // A byte of input rarely gives more than four bytes of UTF-8; E2BIG grows the room anyway.
    if (scratch_.size() < qsizetype(size * 4 + 16))
        scratch_.resize(qsizetype(size * 4 + 16));
    char *in = const_cast<char *>(bytes);
    size_t inLeft = size;
    size_t used = 0;
    auto append = [&](const char *data, size_t length) {
        if (used + length > size_t(scratch_.size()))
            scratch_.resize(qsizetype((used + length) * 2));
        memcpy(scratch_.data() + used, data, length);
        used += length;
    };
    while (inLeft > 0) {
        char *out = scratch_.data() + used;
        size_t outLeft = size_t(scratch_.size()) - used;
        const size_t result = iconv(toUtf8_, &in, &inLeft, &out, &outLeft);
        used = size_t(out - scratch_.data());
        if (result != size_t(-1))
            break;
        if (errno == E2BIG) {
            scratch_.resize(scratch_.size() * 2);
        } else if (errno == EILSEQ) {
            append(kReplacement, 3);
            // glibc's ISO-2022-CN-EXT reports a shift without a designation after it has
            // consumed it, possibly the last byte: skipping one more would run past the input.
            if (inLeft == 0)
                break;
            ++in;
            --inLeft;
            iconv(toUtf8_, nullptr, nullptr, nullptr, nullptr);
        } else {
            // EINVAL: the input ends inside a character.
            append(kReplacement, 3);
            break;
        }
    }
    // Flush a stateful decoder's pending output.
    for (;;) {
        char *out = scratch_.data() + used;
        size_t outLeft = size_t(scratch_.size()) - used;
        const size_t result = iconv(toUtf8_, nullptr, nullptr, &out, &outLeft);
        used = size_t(out - scratch_.data());
        if (result != size_t(-1) || errno != E2BIG)
            break;
        scratch_.resize(scratch_.size() * 2);
    }
    return QString::fromUtf8(scratch_.constData(), qsizetype(used));
}

QByteArray CodePage::encode(const QString &text)
{
    iconv(fromUtf8_, nullptr, nullptr, nullptr, nullptr);
    QByteArray utf8 = text.toUtf8();
    QByteArray result(utf8.size() * 4 + 16, Qt::Uninitialized);
    char *in = utf8.data();
    size_t inLeft = size_t(utf8.size());
    size_t used = 0;
    for (;;) {
        char *out = result.data() + used;
        size_t outLeft = size_t(result.size()) - used;
        const size_t status = in ? iconv(fromUtf8_, &in, &inLeft, &out, &outLeft)
                                 : iconv(fromUtf8_, nullptr, nullptr, &out, &outLeft);
        used = size_t(out - result.data());
        if (status != size_t(-1)) {
            if (!in)
                break;
            in = nullptr; // one more round writes a stateful encoder's closing shift sequence
            continue;
        }
        if (errno == E2BIG) {
            result.resize(result.size() * 2);
        } else if (errno == EILSEQ && in) {
            // Skip the whole UTF-8 character that has no place in the code page.
            int length = 1;
            const auto lead = static_cast<unsigned char>(*in);
            if (lead >= 0xF0)
                length = 4;
            else if (lead >= 0xE0)
                length = 3;
            else if (lead >= 0xC0)
                length = 2;
            length = int(qMin(size_t(length), inLeft));
            in += length;
            inLeft -= size_t(length);
            if (used + 1 > size_t(result.size()))
                result.resize(result.size() * 2);
            result[qsizetype(used++)] = '?';
        } else {
            break;
        }
    }
    result.truncate(qsizetype(used));
    return result;
}
