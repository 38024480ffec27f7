/*
 * Shows a picture painted in code above the version text and closes on a click on either.
 * aboutPicture() draws once, while the dialog is being constructed, and takes its sample entries
 * from FormValues(). Both labels send their events through eventFilter(), which accepts the dialog
 * on a mouse press.
 */
#include "AboutWindow.h"

#include "App.h"
#include "Version.h"

#include <QDate>
#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A blank form with values landing in its boxes: what the program is for, at a glance.
QPixmap aboutPicture()
{
    const QSize size(440, 220);
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient background(0, 0, 0, size.height());
    background.setColorAt(0, QColor(0x22, 0x33, 0x4a));
    background.setColorAt(1, QColor(0x10, 0x18, 0x24));
    // A new QPixmap has undefined contents, so the background has to cover all of it before
    // anything else is drawn.
    p.fillRect(pixmap.rect(), background);

    p.save();
    // From here to restore(), coordinates count from the sheet's top-left corner. Moving before
    // rotating turns the sheet 5 degrees clockwise about that corner and not about the picture's.
    p.translate(286, 26);
    p.rotate(5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xfb, 0xf8, 0xf0));
    p.drawRect(0, 0, 122, 164);
    const QColor formInk(0xc0, 0x4a, 0x2b);
    p.setPen(QPen(formInk, 1.0));
    p.setBrush(Qt::NoBrush);
    // The boxes start at 34, 65, 96 and 127 and are 21 high, so the last ends at 148, inside the
    // sheet's 164.
    for (int row = 0; row < 4; ++row)
        p.drawRect(10, 34 + row * 31, 102, 21);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 7, QFont::Bold));
    p.drawText(QRect(10, 8, 102, 20), Qt::AlignLeft | Qt::AlignVCenter, AboutWindow::tr("INVOICE"));
    p.setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 7));
    p.setPen(QColor(0x1a, 0x3f, 0x9a));
    const QStringList values = AboutWindow::FormValues();
    // Uses the same row spacing as the boxes, with the text 5 pixels in from their left edge, so
    // the two loops must be changed together. value() gives an empty string for a missing entry,
    // where indexing would be out of range.
    for (int row = 0; row < 4; ++row)
        p.drawText(QRect(15, 34 + row * 31, 94, 21), Qt::AlignLeft | Qt::AlignVCenter,
                   values.value(row));
    // Without this the title and the line below it would be shifted and tilted along with the
    // sheet.
    p.restore();

    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 26, QFont::Bold));
    p.drawText(QRect(28, 58, 260, 50), Qt::AlignLeft | Qt::AlignVCenter, App::Title());
    p.setPen(QColor(0xb8, 0xc6, 0xd8));
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    p.drawText(QRect(30, 108, 250, 44), Qt::AlignLeft | Qt::TextWordWrap,
               AboutWindow::tr("Prints your data onto pre-printed paper forms."));
    return pixmap;
}

} // namespace

// One entry for each box of the picture, from top to bottom. Date and amount follow the user's
// locale: US English shows 12/20/26 and EUR 118.00.
QStringList AboutWindow::FormValues()
{
    const QLocale locale;
    return {tr("ACME Ltd."), locale.toString(QDate(2026, 12, 20), QLocale::ShortFormat),
            tr("40 x Bolts"), tr("EUR %1").arg(locale.toString(118.0, 'f', 2))};
}

AboutWindow::AboutWindow(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("AboutWindow"));
    setWindowTitle(tr("About %1").arg(App::Title()));
    setModal(true);

    imgAbout = new QLabel(this);
    imgAbout->setObjectName(QStringLiteral("imgAbout"));
    imgAbout->setPixmap(aboutPicture());

    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setText(tr("Version %1").arg(VersionText()));
    lblVersion->setAlignment(Qt::AlignCenter);
    lblVersion->setMargin(8);

    const QString hint = tr("Click to close");
    imgAbout->setToolTip(hint);
    lblVersion->setToolTip(hint);
    // QLabel has no clicked signal, so the dialog watches the events of both labels.
    imgAbout->installEventFilter(this);
    lblVersion->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    // With no margins or spacing the two labels cover the whole dialog, leaving no bare strip
    // where a click would do nothing.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(imgAbout);
    layout->addWidget(lblVersion);
    // Ties the dialog to its layout's size hint, so the user cannot resize it and open gaps around
    // the picture.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString AboutWindow::VersionText()
{
    // Built from the parts rather than by cutting characters off the four-part text, so that a
    // build number of two or more digits is dropped whole.
    return QStringLiteral("%1.%2.%3")
        .arg(OVERPRINT_VERSION_MAJOR)
        .arg(OVERPRINT_VERSION_MINOR)
        .arg(OVERPRINT_VERSION_PATCH);
}

bool AboutWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Any mouse button counts, and the press is consumed so that the label does not handle it as
    // well. Other events take the normal path, which tooltips depend on.
    if ((watched == imgAbout || watched == lblVersion) &&
        event->type() == QEvent::MouseButtonPress) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
