/*
 * Checks how placeholders such as {dd} in a text are replaced by parts of the current time.
 * App::DoReplaceDate() gets the time from the clock that DatePlaceholders::PinClock() installs, so
 * the tests pin either a fixed moment or a clock they move themselves. The pinned clock is shared
 * state, and cleanup() gives it back after each test. The last test goes through the Rules table
 * itself, to keep its examples in step with the expansion.
 */
#include "App.h"
#include "DatePlaceholders.h"
#include "TestMain.h"

#include <QSet>

namespace {

// The moment is captured by value, so the pinned clock stays valid after the caller's variable is
// gone.
void pinAt(const QDateTime &moment)
{
    DatePlaceholders::PinClock([moment] { return moment; });
}

// Single-digit parts and hour 0 make the padded and plain forms differ, as in "03" and "3". Month
// and day are equal here, so mixing them up would show only in the rows with other dates.
const QDateTime kMarch3(QDate(2026, 3, 3), QTime(0, 5, 9));

} // namespace

class DatePlaceholdersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { DatePlaceholders::PinClock({}); }

    void expands_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no placeholder") << kMarch3 << "Harbour View Hotel"
                                        << "Harbour View Hotel";
        QTest::newRow("empty") << kMarch3 << ""
                               << "";
        QTest::newRow("marker alone") << kMarch3 << "{ and }"
                                      << "{ and }";
        // Names are matched whole and by case: {MM} is not {mm}, and "{ddd" without its closing
        // brace does not count as {dd}.
        QTest::newRow("unknown placeholder") << kMarch3 << "{x} {Y} {MM} {ddd"
                                             << "{x} {Y} {MM} {ddd";
        // 00:05:09 on 3 March: hour 0, minute 5, second 9, month and day both 3.
        QTest::newRow("year four digits") << kMarch3 << "{yyyy}"
                                          << "2026";
        QTest::newRow("year as it is") << kMarch3 << "{y}"
                                       << "2026";
        QTest::newRow("month two digits") << kMarch3 << "{mm}"
                                          << "03";
        QTest::newRow("month") << kMarch3 << "{m}"
                               << "3";
        QTest::newRow("day two digits") << kMarch3 << "{dd}"
                                        << "03";
        QTest::newRow("day") << kMarch3 << "{d}"
                             << "3";
        QTest::newRow("hour two digits") << kMarch3 << "{hh}"
                                         << "00";
        QTest::newRow("hour") << kMarch3 << "{h}"
                              << "0";
        QTest::newRow("minute two digits") << kMarch3 << "{nn}"
                                           << "05";
        QTest::newRow("minute") << kMarch3 << "{n}"
                                << "5";
        QTest::newRow("second two digits") << kMarch3 << "{ss}"
                                           << "09";
        QTest::newRow("second") << kMarch3 << "{s}"
                                << "9";
        QTest::newRow("three occurrences") << kMarch3 << "{d}/{d}-{d}"
                                           << "3/3-3";
        QTest::newRow("both month patterns") << kMarch3 << "{mm} {m} {mm}"
                                             << "03 3 03";
        QTest::newRow("adjacent") << kMarch3 << "{yyyy}{mm}{dd}{hh}{nn}{ss}"
                                  << "20260303000509";
        QTest::newRow("full date and time") << kMarch3 << "Printed {d}.{m}.{y} at {h}:{nn}:{ss}"
                                            << "Printed 3.3.2026 at 0:05:09";
        QTest::newRow("case matters") << kMarch3 << "{D} {d}"
                                      << "{D} 3";
        // Only the inner {d} is a placeholder; the outer braces are ordinary text and stay.
        QTest::newRow("nested braces") << kMarch3 << "{{d}}"
                                       << "{3}";
        // Month 12 and day 31 cannot be confused, and hour 23 shows that hours run to 23 rather
        // than 12.
        QTest::newRow("largest values")
            << QDateTime(QDate(2031, 12, 31), QTime(23, 59, 58)) << "{mm}/{dd} {hh}:{nn}:{ss}"
            << "12/31 23:59:58";
        // {yyyy} fills up to four digits with zeros, while {y} writes the year as a plain number,
        // so year 7 gives "0007" and "7".
        QTest::newRow("early year padded")
            << QDateTime(QDate(7, 1, 2), QTime(4, 0, 0)) << "{yyyy} {y} {h}"
            << "0007 7 4";
        QTest::newRow("other scripts kept") << kMarch3 << "日付 {dd}.{mm}. — {yyyy} ✓"
                                            << "日付 03.03. — 2026 ✓";
    }
    void expands()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        pinAt(now);
        // Kept to show that the call returns a new string and leaves its argument alone.
        const QString input = text;
        QCOMPARE(App::DoReplaceDate(text), expected);
        QCOMPARE(text, input);
        // Callers only expand texts that hold the marker; no text with a placeholder lacks it.
        if (expected != text)
            QVERIFY(App::HasDateMarker(text));
    }

    void oneReadingOfTheClockPerCall()
    {
        // A clock that ticks a second at every reading: all parts must come from one reading.
        QDateTime now(QDate(2026, 12, 31), QTime(23, 59, 59));
        int readings = 0;
        // The first reading returns 23:59:59 on 31 December and moves the clock to midnight. A
        // second reading within the same call would mix the old year with the new day's time.
        DatePlaceholders::PinClock([&] {
            ++readings;
            const QDateTime result = now;
            now = now.addSecs(1);
            return result;
        });
        QCOMPARE(App::DoReplaceDate(QStringLiteral("{yyyy}-{mm}-{dd} {hh}:{nn}:{ss}")),
                 QStringLiteral("2026-12-31 23:59:59"));
        // Has to come before the next call, which reads the clock again and would raise the count
        // to 2.
        QCOMPARE(readings, 1);
        QCOMPARE(App::DoReplaceDate(QStringLiteral("{yyyy}-{mm}-{dd} {hh}:{nn}:{ss}")),
                 QStringLiteral("2027-01-01 00:00:00"));
    }

    void aMinuteLaterShowsTheLaterMinute()
    {
        QDateTime now = kMarch3;
        DatePlaceholders::PinClock([&now] { return now; });
        const QString value = QStringLiteral("{hh}:{nn}");
        QCOMPARE(App::DoReplaceDate(value), QStringLiteral("00:05"));
        now = now.addSecs(60);
        QCOMPARE(App::DoReplaceDate(value), QStringLiteral("00:06"));
        // The field's text must keep its placeholders, or the next expansion would have nothing
        // left to replace and the time would stand still.
        QCOMPARE(value, QStringLiteral("{hh}:{nn}"));
    }

    void unpinnedClockIsTheRealOne()
    {
        const QDateTime before = QDateTime::currentDateTime();
        const QDateTime read = DatePlaceholders::Now();
        // Some time passes between the two readings, so a difference of up to two seconds is
        // accepted. The test relies on cleanup() having unpinned the clock after the test before
        // it.
        QVERIFY(std::abs(before.secsTo(read)) <= 2);
    }

    // The table is what the manual shows; it must hold what the expansion does.
    void tableIsConsistent()
    {
        using namespace DatePlaceholders;
        // The examples in the table are written for this very moment, so the two have to be
        // changed together.
        pinAt(kMarch3);
        QSet<QString> texts;
        // One counter for each of year, month, day, hour, minute and second, indexed by the rule's
        // part. Another kind of part needs a larger array.
        int perPart[6] = {};
        for (const Rule &rule : Rules) {
            const QString text = QString::fromLatin1(rule.text);
            QVERIFY2(text.contains(QLatin1String(Marker)), rule.text);
            QCOMPARE(App::DoReplaceDate(text), QString::fromUtf8(rule.example));
            texts.insert(text);
            ++perPart[int(rule.part)];
            // No placeholder is part of another, so the order of the rules cannot matter.
            for (const Rule &other : Rules) {
                // Compares addresses, to skip only the rule itself. {d} is not contained in {dd}
                // because the closing brace belongs to the text.
                if (&other != &rule)
                    QVERIFY2(!QString::fromLatin1(other.text).contains(text), rule.text);
            }
        }
        // The set drops duplicates, so 12 means twelve different placeholders: six parts, each in
        // a padded and a plain form.
        QCOMPARE(texts.size(), 12);
        for (int count : perPart)
            QCOMPARE(count, 2);
    }
};

OVERPRINT_TEST(DatePlaceholdersTest);
#include "tst_placeholders.moc"
