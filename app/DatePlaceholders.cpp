/*
 * Replaces date and time placeholders in a text with numbers. App::DoReplaceDate reads Now once
 * and hands that moment to Expand, which goes through the Rules table, so a text expanded across
 * midnight cannot mix two days.
 */
#include "DatePlaceholders.h"

#include "App.h"

namespace DatePlaceholders {

namespace {
std::function<QDateTime()> &clock()
{
    // Empty until PinClock fills it, and Now takes an empty function to mean the system clock.
    static std::function<QDateTime()> pinned;
    return pinned;
}

int valueOf(Part part, const QDateTime &now)
{
    switch (part) {
    case Part::Year:
        return now.date().year();
    case Part::Month:
        return now.date().month();
    case Part::Day:
        return now.date().day();
    case Part::Hour:
        return now.time().hour();
    case Part::Minute:
        return now.time().minute();
    case Part::Second:
        return now.time().second();
    }
    return 0;
}
} // namespace

QDateTime Now()
{
    return clock() ? clock()() : QDateTime::currentDateTime();
}

void PinClock(std::function<QDateTime()> pinned)
{
    clock() = std::move(pinned);
}

QString Expand(const QString &text, const QDateTime &moment)
{
    QString result = text;
    for (const Rule &rule : Rules) {
        const QLatin1String placeholder(rule.text);
        if (!result.contains(placeholder))
            continue;
        // The rule's digits are the minimum width: March gives 03 for {mm} with 2 and 3 for {m}
        // with 1.
        result.replace(placeholder, QStringLiteral("%1").arg(valueOf(rule.part, moment),
                                                             rule.minDigits, 10, QLatin1Char('0')));
    }
    return result;
}

} // namespace DatePlaceholders

bool App::HasDateMarker(const QString &text)
{
    return text.contains(QLatin1String(DatePlaceholders::Marker));
}

QString App::DoReplaceDate(const QString &text)
{
    return DatePlaceholders::Expand(text, DatePlaceholders::Now()); // one reading for every rule
}
