#pragma once

#include "ucAD.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QRegularExpression>
#include <QString>
#include <QTest>
#include <QVBoxLayout>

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
    // Word wrap breaks between words only: a word wider than its label is cut at the edge.
    for (const QLabel *label : {title, subtitle}) {
        const QFontMetrics metrics(label->font());
        for (const QString &word :
             label->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
            if (metrics.horizontalAdvance(word) > label->contentsRect().width())
                return where + QStringLiteral("the word \"%1\" is wider than its line").arg(word);
        }
    }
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

// Shows every tip in turn in a panel of width, given no more room than it asks for, as in a
// crowded dock; returns the first fault tipLayoutFault finds, or nothing.
inline QString firstTipLayoutFault(int width)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *panel = new ucAD;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    window.show();
    window.resize(width, 1);
    if (!QTest::qWaitForWindowExposed(&window))
        return QStringLiteral("the panel's window never showed");
    for (int i = 0; i < ucAD::EntryCount; ++i) {
        panel->ShowNextAd();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QString fault = tipLayoutFault(*panel);
        if (!fault.isEmpty())
            return fault;
    }
    return QString();
}
