/*
 * Paints the start-up picture in one pass on a 520 by 320 pixmap, back to front: a vertical
 * gradient, then a tilted form sheet with its boxes and values, then the upright title, subtitle
 * and version. Later strokes cover earlier ones, so the order of the blocks matters. The sheet is
 * drawn in its own turned coordinates between a save and a restore of the painter. Captions go
 * through the translation lookup at the moment of the call, so a translator has to be installed
 * before it to have an effect.
 */
#include "SplashPicture.h"

#include "Version.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>

QPixmap SplashPicture()
{
    const QSize size(520, 320);
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    // A new pixmap has undefined contents, so this gradient must cover the whole of it before
    // anything else is drawn.
    QLinearGradient background(0, 0, 0, size.height());
    background.setColorAt(0, QColor(0x1f, 0x2a, 0x38));
    background.setColorAt(1, QColor(0x10, 0x16, 0x1e));
    p.fillRect(pixmap.rect(), background);

    // A sheet of a pre-printed form, slightly turned.
    p.save();
    // Moving before turning makes (330, 40) the sheet's top left corner and the pivot of the turn;
    // the coordinates up to the restore are relative to it.
    p.translate(330, 40);
    p.rotate(4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xfb, 0xf8, 0xf0));
    p.drawRect(0, 0, 160, 220);
    p.setPen(QPen(QColor(0xc0, 0x4a, 0x2b), 1.2));
    p.setBrush(Qt::NoBrush);
    // The box tops lie at 40, 74, 108, 142 and 176, so the last box ends at 200, inside the
    // sheet's 220.
    for (int row = 0; row < 5; ++row)
        p.drawRect(12, 40 + row * 34, 136, 24);
    p.setPen(QColor(0xc0, 0x4a, 0x2b));
    QFont heading(QStringLiteral("DejaVu Sans"), 9, QFont::Bold);
    p.setFont(heading);
    p.drawText(QRect(12, 12, 136, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QCoreApplication::translate("Splash", "DELIVERY NOTE"));
    // The overprinted values, in the ink of a printer.
    QFont typed(QStringLiteral("DejaVu Sans Mono"), 8);
    p.setFont(typed);
    p.setPen(QColor(0x1a, 0x3f, 0x9a));
    const char *values[] = {"ACME Ltd.", "12 High Street", "2026-12-20", "Qty 40", "No. 1187"};
    // Uses the same 34 step as the boxes, inset by 6 on the left and right; the row count must
    // match both the boxes and the array.
    for (int row = 0; row < 5; ++row)
        p.drawText(QRect(18, 40 + row * 34, 124, 24), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromLatin1(values[row]));
    // Drops the shift and the tilt; without it the title would be drawn turned and off to the
    // right.
    p.restore();

    p.setPen(Qt::white);
    QFont title(QStringLiteral("DejaVu Sans"), 30, QFont::Bold);
    p.setFont(title);
    p.drawText(QRect(32, 90, 300, 60), Qt::AlignLeft | Qt::AlignVCenter,
               QCoreApplication::translate("App", "Overprint"));
    QFont subtitle(QStringLiteral("DejaVu Sans"), 11);
    p.setFont(subtitle);
    p.setPen(QColor(0xb8, 0xc4, 0xd2));
    p.drawText(QRect(34, 150, 300, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QCoreApplication::translate("Splash", "Print data onto pre-printed forms"));
    QFont small(QStringLiteral("DejaVu Sans"), 9);
    p.setFont(small);
    p.drawText(QRect(34, 270, 300, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QCoreApplication::translate("Splash", "Version %1 · starting…")
                   .arg(QStringLiteral("%1.%2.%3")
                            .arg(OVERPRINT_VERSION_MAJOR)
                            .arg(OVERPRINT_VERSION_MINOR)
                            .arg(OVERPRINT_VERSION_PATCH)));
    return pixmap;
}
