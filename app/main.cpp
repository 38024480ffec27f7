#include "Dialogs.h"
#include "MainWindow.h"
#include "SplashPicture.h"
#include "Version.h"

#include <QApplication>
#include <QImageReader>
#include <QSplashScreen>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Overprint"));
    QApplication::setOrganizationName(QStringLiteral("Overprint"));
    QApplication::setApplicationVersion(QStringLiteral(OVERPRINT_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("overprint"));
    // Scans of whole forms at 600 dpi are larger than Qt's default decoding limit.
    QImageReader::setAllocationLimit(1024);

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
