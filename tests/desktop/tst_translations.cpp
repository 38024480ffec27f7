#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMultiMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

struct Message
{
    QString context;
    QString source;
    QString type;             // "", "unfinished", "vanished" or "obsolete"
    QStringList translations; // one, or one per plural form
    QStringList files;        // where the code has it, when lupdate was asked to say
};

QList<Message> readTs(const QString &path)
{
    QList<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            current = Message{context, QString(), QString(), {}};
        } else if (xml.name() == QLatin1String("location")) {
            const QString file = xml.attributes().value(QLatin1String("filename")).toString();
            current.files << QDir::cleanPath(QFileInfo(path).dir().filePath(file));
        } else if (xml.name() == QLatin1String("source")) {
            current.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            current.type = xml.attributes().value(QLatin1String("type")).toString();
            bool plural = false;
            QString text;
            while (!(xml.isEndElement() && xml.name() == QLatin1String("translation")) &&
                   !xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == QLatin1String("numerusform")) {
                    plural = true;
                    current.translations << xml.readElementText();
                } else if (xml.isCharacters() && !plural) {
                    text += xml.text();
                }
            }
            if (!plural)
                current.translations << text;
            messages << current;
        }
    }
    return messages;
}

QStringList tsFiles()
{
    return QString::fromUtf8(OVERPRINT_TS_FILES).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// The English file holds only the texts with plural forms; the code's texts are English.
bool pluralOnly(const QString &ts)
{
    return QFileInfo(ts).fileName().endsWith(QLatin1String("_en.ts"));
}

QString describe(const Message &m)
{
    return QStringLiteral("  [%1] %2").arg(m.context, m.source.left(160));
}

// The placeholders %1, %2 ... of a text, sorted, each once.
QStringList placeholders(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("%L?(\\d+)"));
    QStringList found;
    for (const QRegularExpressionMatch &m : pattern.globalMatch(text))
        found << m.captured(1);
    found.sort();
    found.removeDuplicates();
    return found;
}

// Runs lupdate over the code into a copy of ts in folder, as the overprint_lupdate target does
// but keeping the texts that went (marked vanished); returns the copy, or an empty text with
// lupdate's output in problem. said, where given, gets what lupdate said on the way.
QString updatedCopy(const QString &ts, const QString &folder, const QString &locations,
                    QString *problem, QString *said = nullptr)
{
    const QString copy = QDir(folder).filePath(QFileInfo(ts).fileName());
    QFile::remove(copy);
    if (!QFile::copy(ts, copy)) {
        *problem = QStringLiteral("cannot copy ") + ts;
        return QString();
    }
    QStringList arguments{QStringLiteral("-locations"), locations, QStringLiteral("-extensions"),
                          QStringLiteral("cpp,h")};
    // The English file holds only the texts with plural forms, as the overprint_lupdate target
    // keeps it.
    if (pluralOnly(ts))
        arguments << QStringLiteral("-pluralonly");
    arguments << QString::fromUtf8(OVERPRINT_TRANSLATED_DIRS).split(QLatin1Char(','));
    arguments << QStringLiteral("-ts") << copy;
    QProcess process;
    process.setWorkingDirectory(QString::fromUtf8(OVERPRINT_SOURCE_DIR));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QString::fromUtf8(OVERPRINT_LUPDATE), arguments);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        *problem = QStringLiteral("lupdate did not finish in two minutes; a count it cannot read "
                                  "makes it loop (translateCountsSuitLupdate names the call)");
        return QString();
    }
    const QString output = QString::fromLocal8Bit(process.readAll());
    if (process.exitCode() != 0) {
        *problem = output;
        return QString();
    }
    if (said)
        *said = output;
    return copy;
}

void tsRows()
{
    QTest::addColumn<QString>("ts");
    for (const QString &ts : tsFiles())
        QTest::newRow(qPrintable(QFileInfo(ts).fileName())) << ts;
}

// The code files of the translated folders whose names match patterns, as clean paths.
QStringList translatedSources(const QStringList &patterns)
{
    const QDir source(QString::fromUtf8(OVERPRINT_SOURCE_DIR));
    QStringList paths;
    for (const QString &dir : QString::fromUtf8(OVERPRINT_TRANSLATED_DIRS).split(',')) {
        const QDir folder(source.filePath(dir));
        for (const QString &name : folder.entryList(patterns, QDir::Files))
            paths << QDir::cleanPath(folder.filePath(name));
    }
    return paths;
}

// The arguments of the call whose opening parenthesis is at open, split at its own commas, or
// nothing when the call does not close. Strings, characters and comments are skipped whole.
QStringList callArguments(const QString &code, qsizetype open)
{
    QStringList arguments;
    QString current;
    int depth = 0;
    for (qsizetype i = open; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == u'"' || (c == u'\'' && !(i > 0 && code.at(i - 1).isLetterOrNumber()))) {
            const qsizetype start = i;
            for (++i; i < code.size() && code.at(i) != c; ++i) {
                if (code.at(i) == u'\\')
                    ++i;
            }
            current += code.mid(start, i - start + 1);
            continue;
        }
        if (c == u'/' && i + 1 < code.size() && code.at(i + 1) == u'/') {
            i = code.indexOf(u'\n', i);
            if (i < 0)
                return {};
            continue;
        }
        if (c == u'/' && i + 1 < code.size() && code.at(i + 1) == u'*') {
            i = code.indexOf(QLatin1String("*/"), i + 2);
            if (i < 0)
                return {};
            ++i;
            continue;
        }
        if (c == u'(' && depth++ == 0)
            continue;
        if (c == u')' && --depth == 0) {
            arguments << current.trimmed();
            return arguments;
        }
        if (c == u',' && depth == 1) {
            arguments << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    return {};
}

// Whether Qt 6.4's lupdate reads count, the fourth argument of QCoreApplication::translate():
// a number, or names joined by . and -> with calls whose parentheses hold names only. Given
// anything else in parentheses (a number, a comma, an operator) it never returns; given an
// operator, :: or a template outside them it drops the text without a word.
bool lupdateReadsCount(const QString &count)
{
    static const QRegularExpression number(QStringLiteral("^\\d+$"));
    if (number.match(count).hasMatch())
        return true;
    static const QRegularExpression token(QStringLiteral("[A-Za-z_]\\w*|->|\\S"));
    static const QStringList allowed{QStringLiteral("->"), QStringLiteral("."), QStringLiteral("("),
                                     QStringLiteral(")")};
    for (const QRegularExpressionMatch &m : token.globalMatch(count)) {
        const QString t = m.captured();
        if (!t.at(0).isLetter() && t.at(0) != u'_' && !allowed.contains(t))
            return false;
    }
    return !count.isEmpty();
}

// Runs lupdate on a file with one QCoreApplication::translate() call counting with count;
// true when it ended within a few seconds and found the text.
bool lupdateFindsCountedText(const QString &count)
{
    QTemporaryDir work;
    QFile source(work.filePath(QStringLiteral("counted.cpp")));
    if (!source.open(QIODevice::WriteOnly))
        return false;
    source.write(
        QStringLiteral("#include <QCoreApplication>\n"
                       "QString counted(int n)\n{\n"
                       "    return QCoreApplication::translate(\"Counted\", \"%n row(s)\", "
                       "nullptr, %1);\n}\n")
            .arg(count)
            .toUtf8());
    source.close();
    QProcess process;
    process.setWorkingDirectory(work.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QString::fromUtf8(OVERPRINT_LUPDATE),
                  {QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral("counted.cpp"), QStringLiteral("-ts"),
                   QStringLiteral("counted_de.ts")});
    // It takes a few hundredths of a second; a loop never ends.
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    QFile ts(work.filePath(QStringLiteral("counted_de.ts")));
    return ts.open(QIODevice::ReadOnly) && ts.readAll().contains("%n row(s)");
}

} // namespace

class TranslationsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every text of the code has a translation, and the translation file holds no text that
    // the code no longer has. lupdate works on a copy, so the file in the repository is
    // only read.
    void everyTextIsTranslated_data() { tsRows(); }
    void everyTextIsTranslated()
    {
        QFETCH(QString, ts);
        QVERIFY2(!tsFiles().isEmpty(), "no translation files are listed");
        const QString lupdate = QString::fromUtf8(OVERPRINT_LUPDATE);
        if (!QFileInfo(lupdate).isExecutable())
            QSKIP("lupdate (qt6-l10n-tools) is not installed");
        QTemporaryDir work;
        QString problem, said;
        const QString copy = updatedCopy(ts, work.path(), QStringLiteral("none"), &problem, &said);
        QVERIFY2(!copy.isEmpty(), qPrintable(problem));
        // A tr() that lupdate finds outside any class is left out of the file, so its text
        // never shows translated however complete the file looks.
        QStringList lost;
        for (const QString &line : said.split(QLatin1Char('\n'))) {
            if (line.contains(QLatin1String("cannot be called without context")))
                lost << QStringLiteral("  ") + line.trimmed();
        }
        QVERIFY2(lost.isEmpty(),
                 qPrintable(QStringLiteral("Texts lupdate cannot file under a context (call "
                                           "QCoreApplication::translate() with one):\n") +
                            lost.join('\n')));

        QStringList untranslated, gone;
        for (const Message &m : readTs(copy)) {
            if (m.type == QLatin1String("vanished") || m.type == QLatin1String("obsolete"))
                gone << describe(m);
            else if (m.type == QLatin1String("unfinished") ||
                     std::any_of(m.translations.begin(), m.translations.end(),
                                 [](const QString &t) { return t.isEmpty(); }))
                untranslated << describe(m);
        }
        const QString how =
            QStringLiteral(
                "Run `cmake --build build --target overprint_lupdate`, translate the texts in %1 "
                "(Qt Linguist, or by hand: fill in <translation> and drop type=\"unfinished\") and "
                "build again.")
                .arg(QDir(QString::fromUtf8(OVERPRINT_SOURCE_DIR)).relativeFilePath(ts));
        QVERIFY2(
            untranslated.isEmpty(),
            qPrintable(QStringLiteral("%1 text(s) of the code have no translation in %2. %3\n%4")
                           .arg(untranslated.size())
                           .arg(QFileInfo(ts).fileName(), how, untranslated.join('\n'))));
        QVERIFY2(gone.isEmpty(),
                 qPrintable(QStringLiteral("%1 text(s) in %2 are no longer in the code. %3\n%4")
                                .arg(gone.size())
                                .arg(QFileInfo(ts).fileName(), how, gone.join('\n'))));
    }

    // A file that translates through a helper of its own, QCoreApplication::translate("Ctx",
    // text), gets its texts looked up under Ctx; lupdate files them under the class or
    // namespace it sees around each call. Where the two differ the texts never show
    // translated, although the translation file has them all.
    void helperContextsMatch()
    {
        const QString lupdate = QString::fromUtf8(OVERPRINT_LUPDATE);
        if (!QFileInfo(lupdate).isExecutable())
            QSKIP("lupdate (qt6-l10n-tools) is not installed");
        const QStringList files = tsFiles();
        const auto full = std::find_if_not(files.begin(), files.end(), pluralOnly);
        QVERIFY(full != files.end());
        QTemporaryDir work;
        QString problem;
        const QString copy = updatedCopy(*full, work.path(), QStringLiteral("absolute"), &problem);
        QVERIFY2(!copy.isEmpty(), qPrintable(problem));
        QMultiMap<QString, QString> contextsByFile;
        for (const Message &m : readTs(copy)) {
            for (const QString &file : m.files)
                contextsByFile.insert(file, m.context);
        }
        static const QRegularExpression helper(
            QStringLiteral("translate\\(\"([\\w:]+)\",\\s*[A-Za-z_]\\w*\\s*\\)"));
        const QDir source(QString::fromUtf8(OVERPRINT_SOURCE_DIR));
        QStringList wrong;
        int helpers = 0;
        for (const QString &path : translatedSources({QStringLiteral("*.cpp")})) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QRegularExpressionMatch match = helper.match(QString::fromUtf8(file.readAll()));
            if (!match.hasMatch())
                continue;
            ++helpers;
            QStringList found = contextsByFile.values(path);
            found.removeDuplicates();
            for (const QString &context : found) {
                if (context != match.captured(1))
                    wrong << QStringLiteral("  %1 looks its texts up under \"%2\", but "
                                            "lupdate files some under \"%3\"")
                                 .arg(source.relativeFilePath(path), match.captured(1), context);
            }
        }
        QVERIFY2(helpers > 0, "no file with a translate() helper found; is the pattern stale?");
        QVERIFY2(wrong.isEmpty(),
                 qPrintable(QStringLiteral("Texts that would never show translated (name the "
                                           "helper's context after the enclosing namespace):\n") +
                            wrong.join('\n')));
    }

    // A count lupdate cannot read makes the overprint_lupdate target and this test hang, or
    // drops the text from the translation without a word. Each counting translate() call of
    // the code passes a count lupdate reads.
    void translateCountsSuitLupdate()
    {
        static const QRegularExpression call(QStringLiteral("\\btranslate\\s*\\("));
        const QDir source(QString::fromUtf8(OVERPRINT_SOURCE_DIR));
        QStringList wrong;
        int counted = 0;
        for (const QString &path :
             translatedSources({QStringLiteral("*.cpp"), QStringLiteral("*.h")})) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString code = QString::fromUtf8(file.readAll());
            for (const QRegularExpressionMatch &m : call.globalMatch(code)) {
                const QStringList arguments = callArguments(code, m.capturedEnd() - 1);
                if (arguments.size() < 4)
                    continue;
                ++counted;
                if (!lupdateReadsCount(arguments.at(3)))
                    wrong << QStringLiteral("  %1:%2: count %3")
                                 .arg(source.relativeFilePath(file.fileName()))
                                 .arg(code.left(m.capturedStart()).count(u'\n') + 1)
                                 .arg(arguments.at(3));
            }
        }
        QVERIFY2(counted > 0, "no counting translate() call found; is the pattern stale?");
        QVERIFY2(wrong.isEmpty(),
                 qPrintable(QStringLiteral("Counts Qt 6.4's lupdate cannot read (it hangs or "
                                           "drops the text); put each in a variable first:\n") +
                            wrong.join('\n')));
    }

    // The rule above, held against the real lupdate: what it lets through, lupdate reads;
    // what it refuses, lupdate hangs on or drops.
    void countRuleMatchesLupdate_data()
    {
        QTest::addColumn<QString>("count");
        for (const char *count : {"n", "3", "list.size()", "int(list.size())", "rows->count()",
                                  "qMax(n, 1)", "query.value(0).toInt()", "int(n - 1)", "n - 1",
                                  "static_cast<int>(n)", "App::count(n)"})
            QTest::newRow(count) << QString::fromLatin1(count);
    }
    void countRuleMatchesLupdate()
    {
        QFETCH(QString, count);
        if (!QFileInfo(QString::fromUtf8(OVERPRINT_LUPDATE)).isExecutable())
            QSKIP("lupdate (qt6-l10n-tools) is not installed");
        QCOMPARE(lupdateFindsCountedText(count), lupdateReadsCount(count));
    }

    // A translation that drops or adds a placeholder shows the wrong value, or a bare "%2",
    // to the user; one that loses the & of a menu text loses its keyboard shortcut.
    void translationsKeepPlaceholdersAndShortcuts_data() { tsRows(); }
    void translationsKeepPlaceholdersAndShortcuts()
    {
        QFETCH(QString, ts);
        const QList<Message> messages = readTs(ts);
        QVERIFY(!messages.isEmpty());
        static const QRegularExpression shortcut(QStringLiteral("&[^&\\s]"));
        QStringList wrong;
        for (const Message &m : messages) {
            for (const QString &t : m.translations) {
                if (t.isEmpty())
                    continue;
                if (placeholders(t) != placeholders(m.source))
                    wrong << describe(m) + QStringLiteral("\n    placeholders differ: ") + t;
                if (m.source.contains(shortcut) != t.contains(shortcut))
                    wrong << describe(m) + QStringLiteral("\n    shortcut & differs: ") + t;
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
    }
};

OVERPRINT_TEST(TranslationsTest);
#include "tst_translations.moc"
