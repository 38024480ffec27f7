/*
 * Matches a measured size in millimetres against a table of common papers, whichever way round it
 * lies. Name() and Snapped() both go through nearest(), and differ in their default tolerance and
 * in what they return without a match.
 */
#include "PaperSizes.h"

#include <QCoreApplication>
#include <cmath>
#include <optional>

namespace {

// The width must be the smaller side, because nearest() compares sorted sides.
struct Paper
{
    const char *name;
    double width; // the short side, mm
    double height;
};

// Names of sizes are the same in every language; only "portrait" and "landscape" translate.
constexpr Paper kPapers[] = {
    {"A3", 297, 420},
    {"A4", 210, 297},
    {"A5", 148, 210},
    {"A6", 105, 148},
    {"B4", 250, 353},
    {"B5", 176, 250},
    {"JIS B4", 257, 364},
    {"JIS B5", 182, 257},
    {"C4", 229, 324},
    {"C5", 162, 229},
    {"C6", 114, 162},
    {"DL", 110, 220},
    {"US Letter", 215.9, 279.4},
    {"US Legal", 215.9, 355.6},
    {"Tabloid", 279.4, 431.8},
    {"Executive", 184.15, 266.7},
    {"Statement", 139.7, 215.9},
};

struct Match
{
    // Points into the constant table, so it stays valid after nearest() returns.
    const Paper *paper;
    bool landscape;
    double distance;
};

// For 296 x 211 the sorted sides 211 and 296 are each 1 mm off A4, giving A4, landscape, distance
// 1. A square counts as portrait.
std::optional<Match> nearest(const QSizeF &mm, double tolerance)
{
    std::optional<Match> best;
    const bool landscape = mm.width() > mm.height();
    const double shortSide = std::min(mm.width(), mm.height());
    const double longSide = std::max(mm.width(), mm.height());
    for (const Paper &paper : kPapers) {
        const double dw = std::abs(shortSide - paper.width);
        const double dh = std::abs(longSide - paper.height);
        if (dw > tolerance || dh > tolerance)
            continue;
        const double distance = std::max(dw, dh);
        // On a tie the earlier table entry stays.
        if (!best || distance < best->distance)
            best = Match{&paper, landscape, distance};
    }
    return best;
}

} // namespace

QString PaperSizes::Name(const QSizeF &mm, double tolerance)
{
    const std::optional<Match> match = nearest(mm, tolerance);
    if (!match)
        return QString();
    const QString name = QString::fromLatin1(match->paper->name);
    return match->landscape ? QCoreApplication::translate("PaperSizes", "%1 landscape").arg(name)
                            : QCoreApplication::translate("PaperSizes", "%1 portrait").arg(name);
}

// A PDF page of 595 x 842 points measures about 209.90 x 297.04 mm and becomes exactly 210 x 297.
QSizeF PaperSizes::Snapped(const QSizeF &mm, double tolerance)
{
    const std::optional<Match> match = nearest(mm, tolerance);
    if (!match)
        return mm;
    const QSizeF portrait(match->paper->width, match->paper->height);
    return match->landscape ? portrait.transposed() : portrait;
}
