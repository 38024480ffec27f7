// The window's start-up and closing, and the commands that only open another window.

#include "MainWindow.h"
#include "PreviewCanvas.h"
#include "WindowPlacement.h"
#include "ZoomControl.h"
#include <cmath>

#include "AboutWindow.h"
#include "App.h"
#include "CommandTable.h"
#include "DatabasePath.h"
#include "Dialogs.h"
#include "Help.h"
#include "ListenerMessage.h"
#include "NavGroup.h"
#include "PreviewCanvas.h"
#include "Settings.h"
#include "SocketListener.h"
#include "StoreError.h"
#include "ThemeService.h"
#include "WaitCursor.h"
#include "ZoomControl.h"
#include "ucAD.h"
#include "ucDocument.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

void MainWindow::OnMainWindowLoaded()
{
    navGroupTemplate->setGroupTag(0);
    WaitCursor wait;

    const QString path = DatabasePath::FullPath();
    const QString server = Settings::instance().Database();
    if (server.isEmpty() && DatabasePath::IsReadOnly(path)) {
        wait.Release();
        Dialogs::instance().warning(
            this, tr("The database file\n\n%1\n\nis read-only. Overprint needs to write to it; "
                     "allow writing to the file and start Overprint again.")
                      .arg(QDir::toNativeSeparators(path)));
        close();
        return;
    }

    try {
        if (server.isEmpty() && !QFileInfo::exists(path))
            throw StoreError(tr("There is no database file at %1. Run overprint-initdb to "
                                "install one (it adds a sample template to start with).")
                                 .arg(QDir::toNativeSeparators(path)));
        App::OpenConfigured(server, path);
        subscribeToNavigationChanges();
        zoom_->setValue(ZoomControl::InitialValue);
        LoadTemplateNav();
        LoadFUWNav();
        cvPreview->DrawHorizontalRuler();
        cvPreview->DrawVerticalRuler();
        if (Settings::instance().Listen() == QLatin1String("Yes")) {
            auto listener = std::make_unique<SocketListener>(
                this, [this](const QStringList &messages) { ApplyListenerMessage(messages); });
            const QString problem = listener->start(Settings::instance().ListenPort(),
                                                    Settings::instance().ListenCodePage(),
                                                    Settings::instance().ListenIdleSeconds());
            if (problem.isEmpty())
                listenerThread = std::move(listener);
            else
                listenerProblem = problem;
        }
    } catch (const StoreError &error) {
        wait.Release();
        updateCommands();
        Dialogs::instance().warning(
            this, tr("Overprint could not start properly:\n\n%1").arg(error.message()));
        setStatusText(tr("Not connected to a database."));
        return;
    }
    wait.Release();
    updateCommands();
    // A listener that could not start is not worth stopping the program for; the status bar
    // says why other programs cannot send values.
    setStatusText(listenerProblem.isEmpty()
                      ? tr("Ready. Pick a template on the left to fill it in.")
                      : listenerProblem);

    adTimer = new QTimer(this);
    adTimer->setObjectName(QStringLiteral("adTimer"));
    adTimer->setInterval(ucAD::IntervalMs);
    adTimer->setTimerType(Qt::CoarseTimer);
    connect(adTimer, &QTimer::timeout, this, &MainWindow::ShowNextAd);
    TransferControalAD->attachTimer(adTimer);
    adTimer->start();
    // The first tip comes right after the window's first frame.
    TransferControalAD->ShowNextAdAfterFrame();
}

void MainWindow::ShowNextAd()
{
    TransferControalAD->ShowNextAd();
}

bool MainWindow::ApplyTheme(const QString &name)
{
    WaitCursor wait;
    if (!ThemeService::Apply(name))
        return false;
    commands_->MarkTheme(name);
    Settings::instance().setAppTheme(name);
    Settings::instance().Save();
    return true;
}

void MainWindow::ZoomIn()
{
    zoom_->setValue(ZoomControl::NextStep(zoom_->value(), +1));
}

void MainWindow::ZoomOut()
{
    zoom_->setValue(ZoomControl::NextStep(zoom_->value(), -1));
}

void MainWindow::ZoomActual()
{
    zoom_->setValue(1.0);
}

void MainWindow::FitPage()
{
    // Whole percent, rounded down, or the page would need scrolling by a pixel.
    if (const double z = cvPreview->fitPageZoom(); z > 0.0)
        zoom_->setValue(std::floor(z * ZoomControl::StepsPerUnit) / ZoomControl::StepsPerUnit);
    cvPreview->scrollToPageStart(true);
}

void MainWindow::FitWidth()
{
    if (const double z = cvPreview->fitWidthZoom(); z > 0.0)
        zoom_->setValue(std::floor(z * ZoomControl::StepsPerUnit) / ZoomControl::StepsPerUnit);
    cvPreview->scrollToPageStart(false);
}

void MainWindow::ShowHelpContents()
{
    Help::ShowHelpContents(this);
}

void MainWindow::OpenWebSite()
{
    Help::OpenWebSite(this);
}

void MainWindow::ShowAboutBox()
{
    AboutWindow box(this);
    box.exec();
}

void MainWindow::ExitApplication()
{
    // Closing the connection lets SQLite refresh its statistics on the way out.
    close();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!AskToSave()) {
        // The save failed: closing now would lose the edits the user asked to keep.
        event->ignore();
        return;
    }
    event->accept();
    WindowPlacement::Save(*this);
    OnMainWindowClosed();
}

void MainWindow::OnMainWindowClosed()
{
    if (closedHandled_)
        return;
    closedHandled_ = true;
    // Wakes and joins the listener thread; a message it still holds is dropped, so nothing is
    // left waiting on a window that is going away.
    listenerThread.reset();
    App::CloseConnection();
}

void MainWindow::ApplyListenerMessage(const QStringList &messages)
{
    guarded([&] {
        ucDocument *document = documentPanel();
        if (activeWindow != ActiveWindow::Document || !document)
            return;
        for (const QString &strData : messages)
            for (const auto &[name, value] : ParseListenerMessage(strData))
                document->DoSetData(name, value);
        ApplyDocument();
    });
}
