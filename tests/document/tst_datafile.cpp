/*
 * Writes and reads document data files with DocumentDataFile and compares bytes, entries and
 * errors. The writing tests fix the exact layout, since the form's 100 slots must appear in the
 * file even when unused, while reading drops entries that have neither name nor value. The reading
 * tests feed foreign, broken and oversized input and expect either the contents or a DataFileError
 * with the right kind and a message that names the cause. The last group covers the file system:
 * links, pipes and devices, size limits and writes that fail, where the old file must survive.
 * Nearly all tests share one temporary folder and keep apart by file name.
 */
#include "DataFilePrescan.h"
#include "DocumentDataFile.h"
#include "FileSizeLimit.h"
#include "PipesAndDevices.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>

namespace {

using Kind = DataFileError::Kind;

// A file that cannot be opened gives the same empty array as an empty file, so a comparison with
// the result proves something only when the expected bytes are not empty.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// The checks return from this function only: after a failure the test is marked as failed, but its
// caller runs on. Truncating matters because data rows reuse one file name, and a shorter text
// must not keep the tail of a longer one. The file is closed on return, so it can be read straight
// afterwards.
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
    // Three used entries give 97 free ones. A list that already has 100 or more entries comes back
    // unchanged.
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
    // One folder serves the whole run and is removed with this object. Files left by one test are
    // still there for the next, so a new test needs a file name of its own, and none may create
    // nowhere.xml, which missingFileIsUnreadable expects to be absent.
    QTemporaryDir dir_;
    QString path(const QString &name) const { return dir_.filePath(name); }

private Q_SLOTS:
    // Compares the file byte for byte, so a change in indent, line end or element order fails
    // here. The three entries cover an ampersand that needs escaping, a named entry without a
    // value, and a free slot, which is written with two empty elements instead of being left out.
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

    // The value holds a lone LF and a CR LF. Neither may reach the file as a bare LF byte,
    // although roundTrip demands that both come back as they were.
    void bytesHaveNoBomAndOnlyCrLf()
    {
        const QString file = path(QStringLiteral("bytes.xml"));
        DocumentDataFile::Write(
            file, QStringLiteral("Lieferschein \u00fc"),
            hundredSlots({{QStringLiteral("A"), QStringLiteral("one\ntwo\r\nthree")}}));
        const QByteArray bytes = readAll(file);
        // XML with neither a byte-order mark nor a declared encoding is UTF-8, so the writer can
        // leave out both as long as it writes UTF-8.
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" standalone=\"no\"?>\r\n"));
        QVERIFY(!bytes.contains("encoding="));
        QVERIFY(!bytes.contains("xmlns"));
        // Looks at the byte before each LF; the test for i > 0 keeps an LF at the very start from
        // reading index -1 and reports it as a failure instead.
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (bytes.at(i) == '\n')
                QVERIFY2(i > 0 && bytes.at(i - 1) == '\r', qPrintable(QString::number(i)));
        }
        QVERIFY(bytes.contains("\r\n    <Field>\r\n      <Name>A</Name>\r\n"));
        QCOMPARE(bytes.count("<Field>"), 100);
        QVERIFY(bytes.contains("Lieferschein \xC3\xBC")); // UTF-8, not a character reference
    }

    // Has a separate program parse the file, so that a mistake shared by Write and Read does not
    // go unnoticed. A missing xmllint fails the test rather than skipping it.
    void xmllintReadsTheFile()
    {
        const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
        if (xmllint.isEmpty())
            QFAIL("xmllint is missing: install libxml2-utils (setup.sh does)");
        const QString file = path(QStringLiteral("lint.xml"));
        // One value combines markup characters, both kinds of quotes, a tab, a CR LF, a CJK
        // character and one beyond the 16-bit range, which QString stores as a surrogate pair.
        DocumentDataFile::Write(
            file, QStringLiteral("Form"),
            hundredSlots({{QStringLiteral("A"), QStringLiteral("<&\"'>\t\r\n\u6f22\U0001F600")}}));
        QProcess lint;
        lint.start(xmllint, {QStringLiteral("--nonet"), QStringLiteral("--xpath"),
                             QStringLiteral("count(/OverprintDocument/Fields/Field)"), file});
        // The exit code and the output are complete only once the process has ended. The output
        // ends in a line break, hence the trimming before it is compared with 100.
        QVERIFY(lint.waitForFinished());
        QCOMPARE(lint.exitCode(), 0);
        QCOMPARE(lint.readAllStandardOutput().trimmed(), QByteArray("100"));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("value");
        // The sequence "]]>" may not appear literally in XML text, so its greater-than sign has to
        // be escaped as well.
        QTest::newRow("markup characters") << QStringLiteral("a < b && c > \"d\" 'e' ]]>");
        // An XML parser turns a literal CR LF or lone CR into LF. The rows with CR therefore pass
        // only if the writer stores the CR in a form that this step leaves alone.
        QTest::newRow("CR LF inside") << QStringLiteral("line one\r\nline two");
        QTest::newRow("LF inside") << QStringLiteral("line one\nline two\n");
        QTest::newRow("lone CR") << QStringLiteral("a\rb");
        QTest::newRow("tabs") << QStringLiteral("\tcol1\tcol2\t");
        QTest::newRow("emoji and CJK")
            << QStringLiteral("\U0001F600 \u4e2d\u6587 \ud55c\uad6d\uc5b4");
        QTest::newRow("empty") << QString();
        QTest::newRow("only spaces") << QStringLiteral("   ");
        QTest::newRow("date placeholder") << QStringLiteral("Berlin, {dd.MM.yyyy}");
        // Text that looks like a reference must come back as typed. If its ampersands were not
        // escaped, "&#13; &amp;" would be read as a CR, a space and an ampersand.
        QTest::newRow("character reference text") << QStringLiteral("&#13; &amp;");
    }

    void roundTrip()
    {
        QFETCH(QString, value);
        const QString file = path(QStringLiteral("round.xml"));
        // The value is tried once alone and once doubled, so that its end also meets its own
        // beginning: the tabs row then has two tabs side by side. Names pass through the same
        // escaping, hence the markup and the CJK characters in them.
        const QList<DocumentDataEntry> entries =
            hundredSlots({{QStringLiteral("First"), QStringLiteral("1")},
                          {QStringLiteral("Second <&>"), value},
                          {QStringLiteral("\u540d\u524d"), value + value}});
        DocumentDataFile::Write(file, QStringLiteral("Form \"A&B\" <1>"), entries);
        const DocumentDataFile::Contents read = DocumentDataFile::Read(file);
        QCOMPARE(read.TemplateName, QStringLiteral("Form \"A&B\" <1>"));
        QCOMPARE(read.EntryError, QString());
        // The 97 free slots set nothing and are not read back; the used ones are, in order.
        QCOMPARE(read.Entries, entries.mid(0, 3));
        // An empty value comes back as an empty text, not as a missing one.
        if (value.isEmpty())
            QVERIFY(!read.Entries.at(1).Value.isNull());
    }

    // The free slots of a form are written as entries without name and value. Read back, each
    // would match the first slot without a label, an unnamed field, and clear it.
    void entriesWithoutNameAndValueSetNothing()
    {
        const QString file = path(QStringLiteral("unnamed.xml"));
        // Only entries that lack both parts may vanish. The second lacks a name and the third a
        // value, and both must survive along with their order.
        const QList<DocumentDataEntry> used = {{QStringLiteral("A"), QStringLiteral("1")},
                                               {QString(), QStringLiteral("unnamed field")},
                                               {QStringLiteral("C"), QString()}};
        DocumentDataFile::Write(file, QStringLiteral("Form"), hundredSlots(used));
        QCOMPARE(readAll(file).count("<Field>"), 100); // the file format stays
        QCOMPARE(DocumentDataFile::Read(file).Entries, used);

        // An empty element can be written self-closed, as a pair of tags or with an empty CDATA
        // section, and all count as no text. Of the three entries only the last, with the value
        // "x", is left.
        writeBytes(file, handWritten("<Field><Name/><Value/></Field>"
                                     "<Field><Name></Name><Value><![CDATA[]]></Value></Field>"
                                     "<Field><Name/><Value>x</Value></Field>"));
        const QList<DocumentDataEntry> valueOnly = {{QString(), QStringLiteral("x")}};
        QCOMPARE(DocumentDataFile::Read(file).Entries, valueOnly);
    }

    void charactersXmlCannotHoldAreLeftOut()
    {
        const QString file = path(QStringLiteral("control.xml"));
        // Holds a control character, the noncharacter U+FFFE and half a surrogate pair, none of
        // which XML 1.0 allows. The emoji at the end is a complete pair and must stay, so
        // surrogates have to be judged in pairs and not one by one.
        const QString value = QStringLiteral("a") + QChar(0x01) + QStringLiteral("b") +
                              QChar(0xFFFE) + QStringLiteral("c") + QChar(0xD800) +
                              QStringLiteral("d\U0001F600");
        DocumentDataFile::Write(file, QStringLiteral("Form"), {{QStringLiteral("A"), value}});
        const DocumentDataFile::Contents read = DocumentDataFile::Read(file);
        // If no entry was read, value(0) yields an empty entry and the comparison fails; at(0)
        // would be out of range.
        QCOMPARE(read.Entries.value(0).Value, QStringLiteral("abcd\U0001F600"));
    }

    void readsWhatOthersWrite()
    {
        const QString file = path(QStringLiteral("other.xml"));
        // The mark says UTF-8 but the declaration says ISO-8859-1, and the declaration has to win:
        // the byte E4 followed by a tag is not valid UTF-8, while in ISO-8859-1 it is the expected
        // "ä".
        writeBytes(file, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                         "<OverprintDocument><Extra>ignored</Extra>"
                         "<Template>Fo<!-- inside -->rm \xE4</Template><Fields>"
                         "<Field><Value>2</Value><Name>Second</Name><Note>x</Note></Field>"
                         "<Field><Name>First</Name><Value><![CDATA[<1>]]> &amp; more</Value>"
                         "</Field><Other/></Fields></OverprintDocument>");
        const DocumentDataFile::Contents read = DocumentDataFile::Read(file);
        QCOMPARE(read.TemplateName, QStringLiteral("Form \u00e4"));
        // The order of Value and Name inside a Field does not matter, and unknown elements are
        // passed over at every level. Text in pieces is joined: a comment splits the template
        // name, and the second value is a CDATA section followed by ordinary text.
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
        // The element is called Name but belongs to the namespace urn:x, so it does not count and
        // the name is reported as missing.
        QTest::newRow("name in a namespace")
            << QByteArray("<Field><Name xmlns=\"urn:x\">C</Name><Value>3</Value></Field>")
            << QStringLiteral("<Name>");
    }

    void incompleteEntryStopsTheReading()
    {
        QFETCH(QByteArray, third);
        QFETCH(QString, missing);
        const QString file = path(QStringLiteral("incomplete.xml"));
        // The faulty entry stands third, between good ones. A and B must be returned; D must not,
        // although it is complete, because reading ends at the fault.
        writeBytes(file, handWritten("<Field><Name>A</Name><Value>1</Value></Field>\n"
                                     "<Field><Name>B</Name><Value>2</Value></Field>\n" +
                                     third + "\n<Field><Name>D</Name><Value>4</Value></Field>"));
        // Read does not throw for this. It returns the entries before the fault and describes the
        // fault in EntryError, which the caller has to look at separately.
        const DocumentDataFile::Contents read = DocumentDataFile::Read(file);
        const QList<DocumentDataEntry> applied = {{QStringLiteral("A"), QStringLiteral("1")},
                                                  {QStringLiteral("B"), QStringLiteral("2")}};
        QCOMPARE(read.Entries, applied);
        // Entries are counted from 1 in the message, so the faulty one is number 3.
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
        // Read neither merges nor drops entries with the same name; what a repeated name means is
        // left to whoever applies the entries.
        QCOMPARE(read.Entries, both);
    }

    void hostileFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("reason");
        // Only the path is needed here. The file itself is written by the test function, under the
        // same name in the shared folder.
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
        // Builds nested entities: l0 is "lol" and each further one names its predecessor ten
        // times. Expanded, l9 would be 10 to the power of 9 copies, or three billion characters,
        // from a file of less than a kilobyte.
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
        // A parameter entity is expanded inside the DTD itself, before any element is reached, so
        // a check of the elements alone would come too late.
        QTest::newRow("parameter entity")
            << QByteArray("<!DOCTYPE r [<!ENTITY % p SYSTEM \"file://" + secret +
                          "\"> %p;]><OverprintDocument/>")
            << Kind::NotDataFile << QStringLiteral("DTD");
        QTest::newRow("not XML") << QByteArray("Customer\tSmith\r\n") << Kind::Malformed
                                 << QStringLiteral("Line 1");
        // The reason is empty, and every text contains an empty one. For this row only the kind
        // and the presence of a message are checked.
        QTest::newRow("empty file") << QByteArray() << Kind::Malformed << QString();
        QTest::newRow("truncated")
            << QByteArray("<?xml version=\"1.0\"?>\n<OverprintDocument>\n<Template>Form")
            << Kind::Malformed << QStringLiteral("Line 3");
        // The name nbsp is predefined in HTML but not in XML, where only lt, gt, amp, quot and
        // apos are.
        QTest::newRow("undefined entity")
            << QByteArray("<OverprintDocument><Template>&nbsp;</Template></OverprintDocument>")
            << Kind::Malformed << QStringLiteral("nbsp");
        QTest::newRow("wrong root") << QByteArray("<Invoice><Template>Form</Template></Invoice>")
                                    << Kind::NotDataFile << QStringLiteral("<Invoice>");
        QTest::newRow("root in a namespace")
            << QByteArray("<OverprintDocument xmlns=\"urn:other\"><Template>Form</Template>"
                          "</OverprintDocument>")
            << Kind::NotDataFile << QStringLiteral("namespace “urn:other”");
        QTest::newRow("no template name")
            << QByteArray("<OverprintDocument><Fields><Field><Name>A</Name><Value>1</Value>"
                          "</Field></Fields></OverprintDocument>")
            << Kind::NoTemplateName << QStringLiteral("template");
        // Template counts only as a direct child of the root. A reader that took any element of
        // that name would accept this file.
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
        // The file must really exist with this content; otherwise the last check, that the message
        // does not quote it, would pass without proving anything.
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

    // Each refusal names what is wrong with the file, not what the parser stumbled on next.
    void refusalsSayWhatIsWrong_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QStringList>("reasons");
        const QByteArray declared = "<?xml version=\"1.0\"?><OverprintDocument><Template>Form"
                                    "</Template></OverprintDocument>";
        const QByteArray undeclared = "<OverprintDocument><Template>Form</Template>"
                                      "</OverprintDocument>";
        // Widens ASCII text to 2 or 4 bytes a character by putting the byte last for big-endian
        // and first for little-endian. With width 4, "<" becomes 3C 00 00 00 in little-endian and
        // 00 00 00 3C in big-endian.
        const auto utf = [](const QByteArray &ascii, int width, bool bigEndian) {
            QByteArray wide;
            for (const char c : ascii) {
                QByteArray unit(width, '\0');
                unit[bigEndian ? width - 1 : 0] = c;
                wide += unit;
            }
            return wide;
        };
        QTest::newRow("root in the default namespace")
            << QByteArray("<OverprintDocument xmlns=\"urn:other\"><Template>Form</Template>"
                          "</OverprintDocument>")
            << Kind::NotDataFile << QStringList{"<OverprintDocument>", "urn:other", "namespace"};
        QTest::newRow("root with a namespace prefix")
            << QByteArray("<x:OverprintDocument xmlns:x=\"urn:a\"><Template>Form</Template>"
                          "</x:OverprintDocument>")
            << Kind::NotDataFile << QStringList{"urn:a", "namespace"};
        QTest::newRow("foreign root in a namespace")
            << QByteArray("<i:Invoice xmlns:i=\"urn:invoice\"/>") << Kind::NotDataFile
            << QStringList{"<Invoice>", "urn:invoice"};
        // The UTF-32 LE mark begins with FF FE, which is the whole UTF-16 LE mark, so the longer
        // one has to be tried first. The explicit length keeps the two zero bytes of the literal.
        QTest::newRow("UTF-32 LE with mark")
            << QByteArray("\xFF\xFE\0\0", 4) + utf(declared, 4, false) << Kind::UnsupportedEncoding
            << QStringList{"UTF-32", "UTF-8"};
        QTest::newRow("UTF-32 BE with mark")
            << QByteArray("\0\0\xFE\xFF", 4) + utf(declared, 4, true) << Kind::UnsupportedEncoding
            << QStringList{"UTF-32"};
        // Without a mark the zero bytes decide: "<O" starts with 3C 00 00 00 in UTF-32 LE and with
        // 3C 00 4F 00 in UTF-16 LE.
        QTest::newRow("UTF-32 LE without mark")
            << utf(undeclared, 4, false) << Kind::UnsupportedEncoding << QStringList{"UTF-32"};
        QTest::newRow("UTF-16 LE without mark or declaration")
            << utf(undeclared, 2, false) << Kind::UnsupportedEncoding
            << QStringList{"UTF-16", "byte-order mark"};
        QTest::newRow("UTF-16 BE without mark or declaration")
            << utf(undeclared, 2, true) << Kind::UnsupportedEncoding
            << QStringList{"UTF-16", "byte-order mark"};
        // Here mark and declaration contradict each other and the file is refused, with both
        // encodings named in the message.
        QTest::newRow("UTF-16 declaring another encoding")
            << QByteArray("\xFF\xFE") +
                   utf("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + undeclared, 2, false)
            << Kind::UnsupportedEncoding << QStringList{"UTF-16", "ISO-8859-1"};
        QTest::newRow("declared UTF-7")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-7\"?>" + undeclared)
            << Kind::UnsupportedEncoding << QStringList{"“UTF-7”"};
        // That the declaration can be read byte by byte already disproves it. The single quotes
        // and the blanks around the equals sign are valid XML, so the search for the encoding has
        // to cope with them.
        QTest::newRow("declared UTF-16 in single bytes")
            << QByteArray("<?xml version='1.0' encoding = 'UTF-16'?>" + undeclared)
            << Kind::UnsupportedEncoding << QStringList{"“UTF-16”", "not written in"};
        QTest::newRow("EBCDIC") << QByteArray(
                                       "\x4C\x6F\xA7\x94\x93\x40\xA5\x85\x99\xA2\x89\x96\x95\x7E") +
                                       undeclared
                                << Kind::UnsupportedEncoding << QStringList{"EBCDIC"};
        // A single zero byte in otherwise plain text is not a matter of encoding, hence the other
        // kind. It is added as an array of its own because a plain literal would be cut off at the
        // zero.
        QTest::newRow("NUL byte") << QByteArray("<OverprintDocument>\n<Template>F") +
                                         QByteArray(1, '\0') + "orm</Template></OverprintDocument>"
                                  << Kind::NotDataFile << QStringList{"NUL", "line 2"};
        QTest::newRow("empty") << QByteArray() << Kind::Malformed << QStringList{"empty"};
        QTest::newRow("only blanks and a mark")
            << QByteArray("\xEF\xBB\xBF  \r\n\t") << Kind::Malformed << QStringList{"empty"};
        QTest::newRow("no element") << QByteArray("<?xml version=\"1.0\"?><!-- nothing -->")
                                    << Kind::Malformed << QStringList{"Line 1"};
    }

    void refusalsSayWhatIsWrong()
    {
        QFETCH(QByteArray, content);
        QFETCH(Kind, kind);
        QFETCH(QStringList, reasons);
        const QString file = path(QStringLiteral("refused.xml"));
        writeBytes(file, content);
        try {
            DocumentDataFile::Read(file);
            QFAIL("the file was accepted");
        } catch (const DataFileError &error) {
            QCOMPARE(error.kind(), kind);
            for (const QString &reason : reasons)
                QVERIFY2(error.message().contains(reason), qPrintable(error.message()));
            // This is libxml2's own wording, misleading for a file full of text in another
            // encoding. The message for a file that really is empty also has to be phrased
            // differently.
            QVERIFY2(!error.message().contains(QLatin1String("Document is empty")),
                     qPrintable(error.message()));
        }
    }

    // Encodings the parser reads and the check before it can follow stay readable.
    void encodingsThatAreRead_data()
    {
        QTest::addColumn<QByteArray>("content");
        // The two texts differ only in the declaration. The character U+4E2D has a high byte other
        // than zero, so a reader that merely dropped every second byte would not get the name
        // right.
        const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"
                                            "<OverprintDocument><Template>Form \u00e4\u4e2d"
                                            "</Template></OverprintDocument>");
        const QString plain = QStringLiteral("<OverprintDocument><Template>Form \u00e4\u4e2d"
                                             "</Template></OverprintDocument>");
        // Splits each 16-bit unit into its two bytes: U+4E2D becomes 4E 2D in big-endian and 2D 4E
        // in little-endian.
        const auto utf16 = [](const QString &s, bool bigEndian) {
            QByteArray bytes;
            for (const QChar c : s) {
                const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
                bytes += bigEndian ? QByteArray{&high, 1} + QByteArray{&low, 1}
                                   : QByteArray{&low, 1} + QByteArray{&high, 1};
            }
            return bytes;
        };
        QTest::newRow("UTF-8") << plain.toUtf8();
        QTest::newRow("UTF-8 with mark") << "\xEF\xBB\xBF" + plain.toUtf8();
        // For UTF-16 either the mark or the declaration is enough. This row has only the mark, the
        // last row only the declaration; a file with neither is refused.
        QTest::newRow("UTF-16 LE with mark") << "\xFF\xFE" + utf16(plain, false);
        QTest::newRow("UTF-16 BE with mark, declared") << "\xFE\xFF" + utf16(text, true);
        QTest::newRow("UTF-16 LE declared, no mark") << utf16(text, false);
    }

    void encodingsThatAreRead()
    {
        QFETCH(QByteArray, content);
        const QString file = path(QStringLiteral("encoded.xml"));
        writeBytes(file, content);
        QCOMPARE(DocumentDataFile::Read(file).TemplateName, QStringLiteral("Form \u00e4\u4e2d"));
    }

    // libxml2 compares an element's attributes pair by pair; a data file has none, so an
    // element with many is refused before the parser sees it. Attribute-like text where the
    // parser reads no attributes is let through.
    void attributesBeyondTheLimit_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("refusedOnLine"); // 0: read

        // Yields a list such as ' a0="v" a1="v"' with a leading blank, ready to follow an element
        // name. The numbers keep the names distinct, so a repeated attribute cannot be the cause
        // of a refusal.
        const auto attributes = [](int count, const char *prefix = "a") {
            QByteArray list;
            for (int i = 0; i < count; ++i)
                list += ' ' + QByteArray(prefix) + QByteArray::number(i) + "=\"v\"";
            return list;
        };
        const int limit = DataFilePrescan::MaxAttributesPerElement;
        const QByteArray many = attributes(limit + 1);
        const QByteArray body = "<Template>Form</Template>";
        const auto document = [&](const QByteArray &rootAttributes, const QByteArray &inside) {
            return "<?xml version=\"1.0\"?>\n<OverprintDocument" + rootAttributes + ">\n" + body +
                   inside + "</OverprintDocument>";
        };
        QTest::newRow("on the root") << document(many, "") << 2;
        QTest::newRow("on an inner element")
            << document("", "\n<Fields>\n<Field" + many + "/></Fields>") << 5;
        QTest::newRow("namespace declarations")
            << document(attributes(limit + 1, "xmlns:p"), "") << 2;
        // These are 34 bare names, so the row holds only while MaxAttributesPerElement is below
        // 34. They are not valid attributes, but are counted all the same.
        QTest::newRow("names without values") << document(" a b c d e f g h i j k l m n o p q "
                                                          "r s t u v w x y z A B C D E F G H",
                                                          "")
                                              << 2;
        // XML allows no less-than sign in an attribute value. The quote left open must not hide
        // the attributes that come after it.
        QTest::newRow("after a quote left open")
            << document("", "<Extra note=\"unclosed <Fields" + many + "></Fields>\"/>") << 3;
        QTest::newRow("after a broken end tag")
            << document("", "<Extra></Extra <Fields" + many + "/>") << 3;
        // Widens the document to UTF-16 LE on the spot. Attributes and line ends must be found in
        // two-byte units too, with the same line number as for the plain text.
        QTest::newRow("UTF-16") << [&] {
            QByteArray wide("\xFF\xFE");
            for (const char c : document(many, ""))
                wide += QByteArray(1, c) + QByteArray(1, '\0');
            return wide;
        }() << 2;
        // The limit itself is still allowed; the rows above exceed it by one at the least.
        QTest::newRow("at the limit") << document(attributes(limit), "") << 0;
        QTest::newRow("in a comment") << document("", "<!-- <Fields" + many + "/> -->") << 0;
        QTest::newRow("in a CDATA section")
            << document("", "<Extra><![CDATA[ <Fields" + many + "/> ]]></Extra>") << 0;
        QTest::newRow("in a processing instruction")
            << document("", "<?note <Fields" + many + "/> ?>") << 0;
        // The quotes in the list become &quot; so that the whole list stays one value of one
        // attribute, however many attributes it appears to hold.
        QTest::newRow("in a quoted value")
            << document("",
                        "<Extra note='" + QByteArray(many).replace('"', "&quot;") + " &gt; x'/>")
            << 0;
        QTest::newRow("in text") << document("", "<Extra>" + attributes(limit * 3) + "</Extra>")
                                 << 0;
    }

    void attributesBeyondTheLimit()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, refusedOnLine);
        const QString file = path(QStringLiteral("attributes.xml"));
        writeBytes(file, content);
        // Rows that are let through must also parse to the end, so the template name is compared
        // and not just the absence of an error.
        if (refusedOnLine == 0) {
            QCOMPARE(DocumentDataFile::Read(file).TemplateName, QStringLiteral("Form"));
            return;
        }
        try {
            DocumentDataFile::Read(file);
            QFAIL("the file was accepted");
        } catch (const DataFileError &error) {
            QCOMPARE(error.kind(), Kind::NotDataFile);
            QVERIFY2(error.message().contains(QLatin1String("attributes")),
                     qPrintable(error.message()));
            QVERIFY2(error.message().contains(QStringLiteral("line %1").arg(refusedOnLine)),
                     qPrintable(error.message()));
        }
    }

    // A pipe or a device picked as the file to read is refused without being opened: reading
    // a pipe would wait for a writer that never comes.
    void readingRefusesWhatIsNotAFile_data() { PipesAndDevices::addRefusalRows(); }

    void readingRefusesWhatIsNotAFile()
    {
        // Two types called Kind meet here: the fetched one belongs to PipesAndDevices, while the
        // one in the last function passed on is DataFileError::Kind.
        QFETCH(PipesAndDevices::Kind, kind);
        QFETCH(QString, reason);
        PipesAndDevices::checkRefused<DataFileError>(
            kind, PipesAndDevices::Use::Read, QStringLiteral("special.xml"), reason,
            [](const QString &special) { DocumentDataFile::Read(special); },
            [](const DataFileError &error) { return error.kind() == Kind::Unreadable; });
    }

    // Moving the new file over a pipe or a device would destroy it and report success.
    void writingRefusesWhatIsNotAFile_data() { PipesAndDevices::addRefusalRows(); }

    void writingRefusesWhatIsNotAFile()
    {
        QFETCH(PipesAndDevices::Kind, kind);
        QFETCH(QString, reason);
        // The same helper as for reading, but the refusal has to arrive as WriteFailed instead of
        // Unreadable.
        PipesAndDevices::checkRefused<DataFileError>(
            kind, PipesAndDevices::Use::Write, QStringLiteral("special.xml"), reason,
            [](const QString &special) {
                DocumentDataFile::Write(special, QStringLiteral("Form"), hundredSlots({}));
            },
            [](const DataFileError &error) { return error.kind() == Kind::WriteFailed; });
    }

    // Through a link the file it names is replaced, also one that does not exist yet; the link
    // stays a link.
    void writingFollowsALinkToAFile_data()
    {
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("existing file") << true;
        QTest::newRow("file not there yet") << false;
    }

    void writingFollowsALinkToAFile()
    {
        QFETCH(bool, targetExists);
        // A folder of its own for each row, because the listing at the end must show exactly what
        // this test made.
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
        const QString target = dir.filePath(QStringLiteral("real/values.xml"));
        const QString link = dir.filePath(QStringLiteral("link.xml"));
        if (targetExists)
            writeBytes(target, "old contents");
        // The link's target is relative and counts from the folder of the link, not from the
        // current directory of the process. Write has to resolve it that way, or it would miss the
        // file.
        QVERIFY(QFile::link(QStringLiteral("real/values.xml"), link));
        DocumentDataFile::Write(link, QStringLiteral("Through a link"),
                                {{QStringLiteral("A"), QStringLiteral("1")}});
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(DocumentDataFile::Read(target).TemplateName, QStringLiteral("Through a link"));
        // The listing includes hidden files, so a temporary file left beside the link would show
        // up here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({"link.xml", "real"}));
    }

    void sizeLimitIsCheckedBeforeParsing()
    {
        const QString file = path(QStringLiteral("big.xml"));
        const QByteArray head = "<OverprintDocument><Template>Form</Template><!--";
        const QByteArray tail = "--></OverprintDocument>";
        // The comment is filled so that head, padding and tail together are exactly MaxFileBytes,
        // the largest size that may be read. One more "x" takes the file over the limit while its
        // XML stays valid, so only the size can be the reason for the refusal.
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
        // Searches by name because other tests leave files in this folder. Hidden files are
        // included, so a half-written file with "keep" in its name would be found.
        QCOMPARE(
            QDir(dir_.path()).entryList({QStringLiteral("*keep*")}, QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("keep.xml")});
    }

    void unwritableTargetGivesAReason()
    {
        // A regular file stands where the path needs a folder, so no file can be created below it,
        // whatever rights the user running the test has.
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
        // The old content is far longer than the new, so writing over it without truncating would
        // leave "z" bytes behind. The check relies on the new file having no "z" of its own,
        // DocumentDataFile::Comment included.
        writeBytes(file, QByteArray(100000, 'z'));
        DocumentDataFile::Write(file, QStringLiteral("Form"),
                                {{QStringLiteral("A"), QStringLiteral("1")}});
        const QByteArray bytes = readAll(file);
        QVERIFY(!bytes.contains('z'));
        QCOMPARE(DocumentDataFile::Read(file).Entries.size(), 1);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included here,
// after the class is complete.
OVERPRINT_TEST(DocumentDataFileTest);
#include "tst_datafile.moc"
