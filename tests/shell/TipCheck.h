#pragma once

#include "ucAD.h"

#include <QFrame>
#include <QLabel>
#include <QString>

// What is wrong with how the tips panel shows its tip now, or nothing: the band tall enough for
// the wrapped title and subtitle, the text and the link whole below it, nothing on another.
inline QString tipLayoutFault(const ucAD &panel)
{
    const auto *band = panel.findChild<QFrame *>(QStringLiteral("lgTitle"));
    const auto *title = panel.findChild<QLabel *>(QStringLiteral("txtTitle"));
    const auto *subtitle = panel.findChild<QLabel *>(QStringLiteral("txtSubtitle"));
    const auto *body = panel.findChild<QLabel *>(QStringLiteral("txtContent"));
    const auto *link = panel.findChild<QLabel *>(QStringLiteral("txtWeb"));
    if (!band || !title || !subtitle || !body || !link)
        return QStringLiteral("a part of the panel is missing");
    const QString where =
        QStringLiteral("tip %1 at %2 px: ").arg(panel.currentEntry()).arg(panel.width());
    if (title->height() < title->heightForWidth(title->width()))
        return where + QStringLiteral("title %1 px of %2")
                           .arg(title->height())
                           .arg(title->heightForWidth(title->width()));
    if (subtitle->geometry().top() < title->geometry().bottom())
        return where + QStringLiteral("subtitle on the title");
    if (subtitle->geometry().bottom() > band->contentsRect().bottom())
        return where + QStringLiteral("subtitle leaves the band");
    if (body->height() < body->heightForWidth(body->width()))
        return where + QStringLiteral("text cut");
    if (body->geometry().top() < band->geometry().bottom() ||
        link->geometry().top() < body->geometry().bottom())
        return where + QStringLiteral("text or link on what is above it");
    if (link->mapTo(&panel, QPoint(0, link->height())).y() > panel.height())
        return where + QStringLiteral("link cut");
    return QString();
}
