#include "Application.h"
#include "Dialogs.h"
#include "MainWindow.h"
#include "SplashPicture.h"
#include "Version.h"

#include <QIcon>
#include <QImageReader>
#include <QSplashScreen>
#include <QTimer>

int main(int argc, char *argv[])
{
    Application application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Overprint"));
    QApplication::setOrganizationName(QStringLiteral("Overprint"));
    QApplication::setApplicationVersion(QStringLiteral(OVERPRINT_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("overprint"));
    // Scans of whole forms at 600 dpi are larger than Qt's default decoding limit.
    QImageReader::setAllocationLimit(1024);

    // Outside a full desktop Qt finds no icon theme; Adwaita (installed with the program) gives
    // the commands their usual pictures there.
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));

    Dialogs::install(std::make_unique<DesktopDialogs>());

    QSplashScreen splash(SplashPicture());
    splash.show();
    application.processEvents();

    MainWindow window;
    window.show();
    splash.finish(&window);
    QTimer::singleShot(0, &window, &MainWindow::OnMainWindowLoaded);
    return application.exec();
}
