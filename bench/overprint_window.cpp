// The program's start-up as its main() does it, up to the window's first paint after loading
// (the templates listed, the listener started when the settings ask for it). The splash screen,
// the single-instance handshake and the command line are left out: they cost a bare program
// nothing either. Prints the milliseconds since the benchmark started it and its resident KiB.

#include "Application.h"
#include "FirstPaint.h"
#include "MainWindow.h"
#include "StartupPreload.h"
#include "Translations.h"

#include <QIcon>
#include <QImageReader>
#include <QTimer>

int main(int argc, char **argv)
{
    Application application(argc, argv);
    StartupPreload preload;
    QApplication::setApplicationName(QStringLiteral("Overprint"));
    QApplication::setOrganizationName(QStringLiteral("Overprint"));
    Translations::Install(application);
    QImageReader::setAllocationLimit(1024);
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));

    MainWindow window;
    FirstPaint paint(&window);
    window.show();
    QTimer::singleShot(0, &window, [&window, &paint] {
        window.OnMainWindowLoaded();
        paint.arm();
    });
    return FirstPaint::report(paint);
}
