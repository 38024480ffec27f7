#pragma once

#include <QDateTime>
#include <QString>
#include <array>
#include <functional>

// The date and time placeholders a field text may hold. This table is the only place they
// are defined: the expansion, the manual's table and the tests all read it.
namespace DatePlaceholders {

enum class Part { Year, Month, Day, Hour, Minute, Second };

struct Rule
{
    const char *text; // what the user types; always contains Marker
    int minDigits;    // zero-padded to at least this many digits, never cut
    Part part;
    const char *what;    // short description for the manual
    const char *example; // what it gives at 2026-03-03 00:05:09
};

// Every placeholder contains this; a text without it is drawn as it is.
inline constexpr const char *Marker = "{";

// Applied in this order. No placeholder is part of another, so the order never matters to the
// result, but it is kept fixed anyway.
inline constexpr std::array<Rule, 12> Rules{{
    {"{yyyy}", 4, Part::Year, "year, four digits", "2026"},
    {"{y}", 1, Part::Year, "year, as many digits as it has", "2026"},
    {"{mm}", 2, Part::Month, "month, two digits", "03"},
    {"{m}", 1, Part::Month, "month, no leading zero", "3"},
    {"{dd}", 2, Part::Day, "day of the month, two digits", "03"},
    {"{d}", 1, Part::Day, "day of the month, no leading zero", "3"},
    {"{hh}", 2, Part::Hour, "hour, 24-hour clock, two digits", "00"},
    {"{h}", 1, Part::Hour, "hour, 24-hour clock, no leading zero", "0"},
    {"{nn}", 2, Part::Minute, "minute, two digits (n as in miNute; m is the month)", "05"},
    {"{n}", 1, Part::Minute, "minute, no leading zero", "5"},
    {"{ss}", 2, Part::Second, "second, two digits", "09"},
    {"{s}", 1, Part::Second, "second, no leading zero", "9"},
}};

// The local clock that expansion reads. Tests pin it; an empty function restores the real one.
QDateTime Now();
// text with every placeholder replaced from the one moment given.
QString Expand(const QString &text, const QDateTime &moment);
void PinClock(std::function<QDateTime()> clock);

} // namespace DatePlaceholders
