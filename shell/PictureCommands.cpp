#include "PictureCommands.h"

#include "App.h"
#include "Dialogs.h"
#include "PictureCompaction.h"
#include "WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLocale>

void PictureCommands::CompactPictures(QWidget *parent)
{
    PictureCompaction::Result result;
    {
        WaitCursor wait;
        result = PictureCompaction::Run(App::Connection());
    }
    Dialogs::instance().information(
        parent, Report(result.pictures, result.converted, result.bytesBefore, result.saved()));
}

QString PictureCommands::Report(int pictures, int converted, qint64 before, qint64 saved)
{
    if (pictures == 0)
        return tr("No template has a picture yet, so there is nothing to compact.");
    if (converted == 0)
        return pictures == 1 ? tr("The picture is already stored compactly; nothing changed.")
                             : tr("All %1 pictures are already stored compactly; nothing changed.")
                                   .arg(pictures);
    const QLocale locale;
    const QString what =
        converted == 1 ? tr("1 grey picture was stored in colour; it is now stored as grey, with "
                            "the same pixels.")
                       : tr("%1 grey pictures were stored in colour; they are now stored as grey, "
                            "with the same pixels.")
                             .arg(converted);
    return what + QStringLiteral("\n\n") +
           tr("The pictures now take %1 instead of %2: %3 less.")
               .arg(locale.formattedDataSize(before - saved), locale.formattedDataSize(before),
                    locale.formattedDataSize(saved));
}
