#pragma once

#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>

#include <optional>

class QPrinterInfo;

// Which of a printer's papers a page goes on. The print dialog, the tool's --printer and the
// printable-area shading all choose alike, so what the user sees offered is what prints.
namespace PaperChoice {

struct Paper
{
    QPageSize size;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

// The paper of offered that a page of paperMM (millimetres, either way round) goes on, and
// whether it lies on its side; nothing when none is that size.
std::optional<Paper> Matching(const QList<QPageSize> &offered, const QSizeF &paperMM);

// The page's own paper: paperMM itself, upright or on its side as it is drawn. What a PDF,
// which has no tray, is written on. Nothing for an empty size.
std::optional<Paper> Own(const QSizeF &paperMM);

// The paper printer takes a page of paperMM on: the matching one when it offers it, else the
// paper its queue is set up with (what is in its tray), upright. Nothing for no printer.
std::optional<Paper> For(const QPrinterInfo &printer, const QSizeF &paperMM);

} // namespace PaperChoice
