#include "Application.h"
#include "Dialogs.h"
#include "FileOpener.h"
#include "MainWindow.h"
#include "SingleInstance.h"
#include "SplashPicture.h"
#include "StartupPreload.h"
#include "Translations.h"
#include "Version.h"

#include <QCommandLineParser>
#include <QIcon>
#include <QImageReader>
#include <QSplashScreen>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    Application application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Overprint"));
    QApplication::setOrganizationName(QStringLiteral("Overprint"));
    QApplication::setApplicationVersion(QStringLiteral(OVERPRINT_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.example.overprint"));
    Translations::Install(application);
    // Scans of whole forms at 600 dpi are larger than Qt's default decoding limit.
    QImageReader::setAllocationLimit(1024);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("main", "Prints data onto pre-printed paper forms."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("files"),
        QCoreApplication::translate("main", "Template packages to import and document value "
                                            "files to fill in."),
        QStringLiteral("[FILE...]"));
    // --help and --version end the process right here, which the preload's threads must not
    // outlive.
    parser.process(application);
    StartupPreload preload;
    const QStringList files = SingleInstance::AbsolutePaths(parser.positionalArguments());

    // Outside a full desktop Qt finds no icon theme; Adwaita (installed with the program) gives
    // the commands their usual pictures there.
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));

    Dialogs::install(std::make_unique<DesktopDialogs>());

    SingleInstance instance;
    QString problem;
    switch (instance.Start(files, &problem)) {
    case SingleInstance::Role::HandedOver:
        return 0;
    case SingleInstance::Role::Failed:
        Dialogs::instance().warning(nullptr, problem);
        return 1;
    case SingleInstance::Role::First:
        if (!problem.isEmpty())
            std::fprintf(stderr, "overprint: %s\n", qPrintable(problem));
        break;
    }

    QSplashScreen splash(SplashPicture());
    splash.show();
    application.processEvents();

    MainWindow window;
    FileOpener opener(window);
    QObject::connect(&instance, &SingleInstance::filesReceived, &opener, &FileOpener::open);
    opener.open(files);
    window.show();
    splash.finish(&window);
    QTimer::singleShot(0, &window, [&window, &opener] {
        window.OnMainWindowLoaded();
        // A refused start closes the window; the files then have nowhere to go.
        if (window.isVisible())
            opener.start();
    });
    return application.exec();
}
