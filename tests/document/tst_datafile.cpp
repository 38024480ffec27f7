#include "DocumentDataFile.h"
#include "FileSizeLimit.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>


namespace {

using Kind = DataFileError::Kind;

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A document form's 100 entries: the named fields first, then free entries as a fresh form has
// them (no label, no value).
QList<DocumentDataEntry> hundredSlots(const QList<DocumentDataEntry> &used)
{
    QList<DocumentDataEntry> entries = used;
    while (entries.size() < 100)
        entries.append({QString(), QString()});
    return entries;
}

// A data file as someone else might write it: LF line ends, no comment, free layout.
QByteArray handWritten(const QByteArray &fields)
{
    return "<?xml version=\"1.0\"?>\n<OverprintDocument>\n<Template>Form</Template>\n<Fields>\n" +
           fields + "\n</Fields>\n</OverprintDocument>\n";
}

} // namespace

class DocumentDataFileTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString path(const QString &name) const { return dir_.filePath(name); }

private Q_SLOTS:
    void writesTheExactLayout()
    {
        const QString file = path(QStringLiteral("layout.xml"));
        DocumentDataFile::Write(file, QStringLiteral("Delivery note"),
                                {{QStringLiteral("Customer"), QStringLiteral("Smith & Sons")},
                                 {QStringLiteral("Note"), QString()},
                                 {QString(), QString()}});
        const QByteArray expected = "<?xml version=\"1.0\" standalone=\"no\"?>\r\n"
                                    "<!--" +
                                    QByteArray(DocumentDataFile::Comment) +
                                    "-->\r\n"
                                    "<OverprintDocument>\r\n"
                                    "  <Template>Delivery note</Template>\r\n"
                                    "  <Fields>\r\n"
                                    "    <Field>\r\n"
                                    "      <Name>Customer</Name>\r\n"
                                    "      <Value>Smith &amp; Sons</Value>\r\n"
                                    "    </Field>\r\n"
                                    "    <Field>\r\n"
                                    "      <Name>Note</Name>\r\n"
                                    "      <Value/>\r\n"
                                    "    </Field>\r\n"
                                    "    <Field>\r\n"
                                    "      <Name/>\r\n"
                                    "      <Value/>\r\n"
                                    "    </Field>\r\n"
                                    "  </Fields>\r\n"
                                    "</OverprintDocument>\r\n";
        QCOMPARE(readAll(file), expected);
    }

    void bytesHaveNoBomAndOnlyCrLf()
    {
        const QString file = path(QStringLiteral("bytes.xml"));
        DocumentDataFile::Write(
            file, QStringLiteral("Lieferschein \u00fc"),
            hundredSlots({{QStringLiteral("A"), QStringLiteral("one\ntwo\r\nthree")}}));
        const QByteArray bytes = readAll(file);
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" standalone=\"no\"?>\r\n"));
        QVERIFY(!bytes.contains("encoding="));
        QVERIFY(!bytes.contains("xmlns"));
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (bytes.at(i) == '\n')
                QVERIFY2(i > 0 && bytes.at(i - 1) == '\r', qPrintable(QString::number(i)));
        }
        QVERIFY(bytes.contains("\r\n    <Field>\r\n      <Name>A</Name>\r\n"));
        QCOMPARE(bytes.count("<Field>"), 100);
        QVERIFY(bytes.contains("Lieferschein \xC3\xBC")); // UTF-8, not a character reference
    }

    void xmllintReadsTheFile()
    {
        const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
        if (xmllint.isEmpty())
            QFAIL("xmllint is missing: install libxml2-utils (setup.sh does)");
        const QString file = path(QStringLiteral("lint.xml"));
        DocumentDataFile::Write(
            file, QStringLiteral("Form"),
            hundredSlots({{QStringLiteral("A"), QStringLiteral("<&\"'>\t\r\n\u6f22\U0001F600")}}));
        QProcess lint;
        lint.start(xmllint, {QStringLiteral("--nonet"), QStringLiteral("--xpath"),
                             QStringLiteral("count(/OverprintDocument/Fields/Field)"), file});
        QVERIFY(lint.waitForFinished());
        QCOMPARE(lint.exitCode(), 0);
        QCOMPARE(lint.readAllStandardOutput().trimmed(), QByteArray("100"));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("markup characters") << QStringLiteral("a < b && c > \"d\" 'e' ]]>");
        QTest::newRow("CR LF inside") << QStringLiteral("line one\r\nline two");
        QTest::newRow("LF inside") << QStringLiteral("line one\nline two\n");
        QTest::newRow("lone CR") << QStringLiteral("a\rb");
        QTest::newRow("tabs") << QStringLiteral("\tcol1\tcol2\t");
        QTest::newRow("emoji and CJK")
            << QStringLiteral("\U0001F600 \u4e2d\u6587 \ud55c\uad6d\uc5b4");
        QTest::newRow("empty") << QString();
        QTest::newRow("only spaces") << QStringLiteral("   ");
        QTest::newRow("date placeholder") << QStringLiteral("Berlin, {dd.MM.yyyy}");
        QTest::newRow("character reference text") << QStringLiteral("&#13; &amp;");
    }

    void roundTrip()
    {
        QFETCH(QString, value);
        const QString file = path(QStringLiteral("round.xml"));
        const QList<DocumentDataEntry> entries =
            hundredSlots({{QStringLiteral("First"), QStringLiteral("1")},
                          {QStringLiteral("Second <&>"), value},
                          {QStringLiteral("\u540d\u524d"), value + value}});
        DocumentDataFile::Write(file, QStringLiteral("Form \"A&B\" <1>"), entries);
        const DocumentDataFile::Contents read = DocumentDataFile::Read(file);
        QCOMPARE(read.TemplateName, QStringLiteral("Form \"A&B\" <1>"));
        QCOMPARE(read.EntryError, QString());
        QCOMPARE(read.Entries.size(), 100);
        QCOMPARE(read.Entries, entries);
        // An empty value comes back as an empty text, not as a missing one.
        QVERIFY(!read.Entries.at(99).Value.isNull());
    }

    void charactersXmlCannotHoldAreLeftOut()
    {
        const QString file = path(QStringLiteral("control.xml"));
        const QString value = QStringLiteral("a") + QChar(0x01) + QStringLiteral("b") +
                              QChar(0xFFFE) + QStringLiteral("c") + QChar(0xD800) +
                              QStringLiteral("d\U0001F600");
        DocumentDataFile::Write(file, QStringLiteral("Form"), {{QStringLiteral("A"), value}});
        const DocumentDataFile::Contents read = DocumentDataFile::Read(file);
        QCOMPARE(read.Entries.value(0).Value, QStringLiteral("abcd\U0001F600"));
    }

    void readsWhatOthersWrite()
    {
        const QString file = path(QStringLiteral("other.xml"));
        writeBytes(file, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                         "<OverprintDocument><Extra>ignored</Extra>"
                         "<Template>Fo<!-- inside -->rm \xE4</Template><Fields>"
                         "<Field><Value>2</Value><Name>Second</Name><Note>x</Note></Field>"
                         "<Field><Name>First</Name><Value><![CDATA[<1>]]> &amp; more</Value>"
                         "</Field><Other/></Fields></OverprintDocument>");
        const DocumentDataFile::Contents read = DocumentDataFile::Read(file);
        QCOMPARE(read.TemplateName, QStringLiteral("Form \u00e4"));
        const QList<DocumentDataEntry> expected = {
            {QStringLiteral("Second"), QStringLiteral("2")},
            {QStringLiteral("First"), QStringLiteral("<1> & more")}};
        QCOMPARE(read.Entries, expected);
        QCOMPARE(read.EntryError, QString());
    }

    void incompleteEntryStopsTheReading_data()
    {
        QTest::addColumn<QByteArray>("third");
        QTest::addColumn<QString>("missing");
        QTest::newRow("no value") << QByteArray("<Field><Name>C</Name></Field>")
                                  << QStringLiteral("<Value>");
        QTest::newRow("no name") << QByteArray("<Field><Value>3</Value></Field>")
                                 << QStringLiteral("<Name>");
        QTest::newRow("name in a namespace")
            << QByteArray("<Field><Name xmlns=\"urn:x\">C</Name><Value>3</Value></Field>")
            << QStringLiteral("<Name>");
    }

    void incompleteEntryStopsTheReading()
    {
        QFETCH(QByteArray, third);
        QFETCH(QString, missing);
        const QString file = path(QStringLiteral("incomplete.xml"));
        writeBytes(file, handWritten("<Field><Name>A</Name><Value>1</Value></Field>\n"
                                     "<Field><Name>B</Name><Value>2</Value></Field>\n" +
                                     third + "\n<Field><Name>D</Name><Value>4</Value></Field>"));
        const DocumentDataFile::Contents read = DocumentDataFile::Read(file);
        const QList<DocumentDataEntry> applied = {{QStringLiteral("A"), QStringLiteral("1")},
                                                  {QStringLiteral("B"), QStringLiteral("2")}};
        QCOMPARE(read.Entries, applied);
        QVERIFY2(read.EntryError.contains(QLatin1String("3")), qPrintable(read.EntryError));
        QVERIFY2(read.EntryError.contains(missing), qPrintable(read.EntryError));
    }

    void duplicateNamesAreKeptInOrder()
    {
        const QString file = path(QStringLiteral("duplicates.xml"));
        writeBytes(file, handWritten("<Field><Name>A</Name><Value>1</Value></Field>"
                                     "<Field><Name>A</Name><Value>2</Value></Field>"));
        const DocumentDataFile::Contents read = DocumentDataFile::Read(file);
        const QList<DocumentDataEntry> both = {{QStringLiteral("A"), QStringLiteral("1")},
                                               {QStringLiteral("A"), QStringLiteral("2")}};
        QCOMPARE(read.Entries, both);
    }

    void hostileFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("reason");
        const QByteArray secret = QFile::encodeName(path(QStringLiteral("secret.txt")));
        QTest::newRow("external entity")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE OverprintDocument [<!ENTITY x "
                          "SYSTEM \"file://" +
                          secret +
                          "\">]><OverprintDocument><Template>&x;"
                          "</Template></OverprintDocument>")
            << Kind::NotDataFile << QStringLiteral("DTD");
        QTest::newRow("external DTD")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE OverprintDocument SYSTEM "
                          "\"http://127.0.0.1:9/x.dtd\"><OverprintDocument><Template>x"
                          "</Template></OverprintDocument>")
            << Kind::NotDataFile << QStringLiteral("DTD");
        QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE OverprintDocument [<!ENTITY l0 "
                            "\"lol\">";
        for (int i = 1; i <= 9; ++i) {
            laughs += "<!ENTITY l" + QByteArray::number(i) + " \"";
            for (int j = 0; j < 10; ++j)
                laughs += "&l" + QByteArray::number(i - 1) + ";";
            laughs += "\">";
        }
        laughs += "]><OverprintDocument><Template>&l9;</Template></OverprintDocument>";
        QTest::newRow("billion laughs") << laughs << Kind::NotDataFile << QStringLiteral("DTD");
        QTest::newRow("parameter entity")
            << QByteArray("<!DOCTYPE r [<!ENTITY % p SYSTEM \"file://" + secret +
                          "\"> %p;]><OverprintDocument/>")
            << Kind::NotDataFile << QStringLiteral("DTD");
        QTest::newRow("not XML") << QByteArray("Customer\tSmith\r\n") << Kind::Malformed
                                 << QStringLiteral("Line 1");
        QTest::newRow("empty file") << QByteArray() << Kind::Malformed << QString();
        QTest::newRow("truncated")
            << QByteArray("<?xml version=\"1.0\"?>\n<OverprintDocument>\n<Template>Form")
            << Kind::Malformed << QStringLiteral("Line 3");
        QTest::newRow("undefined entity")
            << QByteArray("<OverprintDocument><Template>&nbsp;</Template></OverprintDocument>")
            << Kind::Malformed << QStringLiteral("nbsp");
        QTest::newRow("wrong root") << QByteArray("<Invoice><Template>Form</Template></Invoice>")
                                    << Kind::NotDataFile << QStringLiteral("<Invoice>");
        QTest::newRow("root in a namespace")
            << QByteArray("<OverprintDocument xmlns=\"urn:other\"><Template>Form</Template>"
                          "</OverprintDocument>")
            << Kind::NotDataFile << QStringLiteral("<OverprintDocument>");
        QTest::newRow("no template name")
            << QByteArray("<OverprintDocument><Fields><Field><Name>A</Name><Value>1</Value>"
                          "</Field></Fields></OverprintDocument>")
            << Kind::NoTemplateName << QStringLiteral("template");
        QTest::newRow("template name one level too deep")
            << QByteArray("<OverprintDocument><Fields><Template>Form</Template></Fields>"
                          "</OverprintDocument>")
            << Kind::NoTemplateName << QStringLiteral("template");
    }

    void hostileFilesAreRefused()
    {
        QFETCH(QByteArray, content);
        QFETCH(Kind, kind);
        QFETCH(QString, reason);
        writeBytes(path(QStringLiteral("secret.txt")), "top secret");
        const QString file = path(QStringLiteral("hostile.xml"));
        writeBytes(file, content);
        try {
            DocumentDataFile::Read(file);
            QFAIL("the file was accepted");
        } catch (const DataFileError &error) {
            QCOMPARE(error.kind(), kind);
            QVERIFY(!error.message().isEmpty());
            QVERIFY2(error.message().contains(reason, Qt::CaseInsensitive),
                     qPrintable(error.message()));
            QVERIFY(!error.message().contains(QLatin1String("top secret")));
        }
    }

    void sizeLimitIsCheckedBeforeParsing()
    {
        const QString file = path(QStringLiteral("big.xml"));
        const QByteArray head = "<OverprintDocument><Template>Form</Template><!--";
        const QByteArray tail = "--></OverprintDocument>";
        const qint64 padding = DocumentDataFile::MaxFileBytes - head.size() - tail.size();
        writeBytes(file, head + QByteArray(padding, 'x') + tail);
        QCOMPARE(DocumentDataFile::Read(file).TemplateName, QStringLiteral("Form"));

        writeBytes(file, head + QByteArray(padding + 1, 'x') + tail);
        try {
            DocumentDataFile::Read(file);
            QFAIL("a file over the limit was read");
        } catch (const DataFileError &error) {
            QCOMPARE(error.kind(), Kind::Unreadable);
            QVERIFY2(error.message().contains(QLatin1String("large")), qPrintable(error.message()));
        }
    }

    void missingFileIsUnreadable()
    {
        try {
            DocumentDataFile::Read(path(QStringLiteral("nowhere.xml")));
            QFAIL("a missing file was read");
        } catch (const DataFileError &error) {
            QCOMPARE(error.kind(), Kind::Unreadable);
        }
    }

    void failedWriteKeepsTheOldFile()
    {
        const QString file = path(QStringLiteral("keep.xml"));
        DocumentDataFile::Write(file, QStringLiteral("Old"), {{QStringLiteral("A"), QString()}});
        const QByteArray old = readAll(file);
        {
            // The new file is larger than a full disk lets us write.
            FileSizeLimit limit(old.size() + 100);
            QVERIFY_THROWS_EXCEPTION(
                DataFileError,
                DocumentDataFile::Write(file, QStringLiteral("New"), hundredSlots({})));
        }
        QCOMPARE(readAll(file), old);
        QCOMPARE(
            QDir(dir_.path()).entryList({QStringLiteral("*keep*")}, QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("keep.xml")});
    }

    void unwritableTargetGivesAReason()
    {
        const QString notAFolder = path(QStringLiteral("plain-file"));
        writeBytes(notAFolder, "I am a file");
        try {
            DocumentDataFile::Write(notAFolder + QStringLiteral("/data.xml"),
                                    QStringLiteral("Form"), {});
            QFAIL("writing below a regular file succeeded");
        } catch (const DataFileError &error) {
            QCOMPARE(error.kind(), Kind::WriteFailed);
            QVERIFY(!error.message().isEmpty());
        }
        QCOMPARE(readAll(notAFolder), QByteArray("I am a file"));
    }

    void writingReplacesTheWholeFile()
    {
        const QString file = path(QStringLiteral("replace.xml"));
        writeBytes(file, QByteArray(100000, 'z'));
        DocumentDataFile::Write(file, QStringLiteral("Form"),
                                {{QStringLiteral("A"), QStringLiteral("1")}});
        const QByteArray bytes = readAll(file);
        QVERIFY(!bytes.contains('z'));
        QCOMPARE(DocumentDataFile::Read(file).Entries.size(), 1);
    }
};

OVERPRINT_TEST(DocumentDataFileTest);
#include "tst_datafile.moc"
