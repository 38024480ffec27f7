#pragma once

// What the benchmarks of the real window share: a database of their own at the program's usual
// place, templates with the bench form's hundred fields, the window opened as at start-up, a
// template picked in the navigation as a user picks it, and the resident memory of the process.

#include "App.h"
#include "BenchForm.h"
#include "DatabasePath.h"
#include "FieldStore.h"
#include "FirstPaint.h"
#include "MainWindow.h"
#include "NavGroup.h"
#include "Schema.h"
#include "Settings.h"
#include "TemplateStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

namespace BenchWindow {

// Before the application object: the offscreen platform, and settings and data kept away from
// the user's own and from those of any other benchmark running at the same time (a database
// removed under a running benchmark fails its opens with a message box). A process the
// benchmark starts to measure in takes the same folder, where its database is; the folder goes
// when the benchmark ends.
inline void prepareProcess()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("OVERPRINT_BENCH_HOME")) {
        static QTemporaryDir home;
        if (home.isValid()) {
            qputenv("OVERPRINT_BENCH_HOME", QFile::encodeName(home.path()));
            qputenv("HOME", QFile::encodeName(home.path()));
            for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
                qunsetenv(name);
        }
    }
    QStandardPaths::setTestModeEnabled(true);
}

// Runs what is queued: an old panel's deletion, layout and the repaint the user waits for.
inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Fresh settings (the listener off) and an empty database at path, left connected.
inline void newDatabase(const QString &path = DatabasePath::FullPath())
{
    QFile::remove(Settings::FilePath());
    Settings::instance().Reload();
    Settings::instance().setListen(QStringLiteral("No"));
    App::CloseConnection();
    QFile::remove(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    App::OpenConnection(path);
    Schema::Apply(App::Connection());
}

// Template id on paper of that size in millimetres, with the hundred fields and, unless it is
// null, the scan as its picture (kept grey when it is grey, as the template store keeps it).
inline void addForm(int id, QSizeF paper, const QImage &scan)
{
    TemplateStore form;
    form.IsNew = true;
    form.DocumentID = id;
    form.DocumentName = QStringLiteral("Form %1").arg(id, 3, 10, QLatin1Char('0'));
    form.DocumentOrder = id;
    form.Width = paper.width();
    form.Height = paper.height();
    if (!scan.isNull()) {
        form.TemplatePictureFile = QStringLiteral("scan%1.png").arg(id);
        form.setTemplatePicture(scan);
    }
    form.Save();
    FieldStore::ReplaceTemplateFields(App::Connection(), id, BenchForm::hundredFields());
}

// The picture of template id as it is stored, read through a connection of its own.
inline QByteArray storedPicture(int id)
{
    App::OpenConnection(DatabasePath::FullPath());
    QByteArray bytes;
    {
        QSqlQuery q(App::Connection());
        q.prepare(QStringLiteral("SELECT TemplatePicture FROM Template WHERE DocumentID = ?"));
        q.addBindValue(id);
        q.exec();
        if (q.next())
            bytes = q.value(0).toByteArray();
    }
    App::CloseConnection();
    return bytes;
}

// The window as the program opens it at start-up, on the database made before.
inline std::unique_ptr<MainWindow> openWindow()
{
    auto window = std::make_unique<MainWindow>();
    window->resize(1500, 950);
    window->show();
    window->OnMainWindowLoaded();
    settle();
    return window;
}

// Picks the template in that row of the navigation, as a click does, and waits for the open.
inline void select(MainWindow &window, int row)
{
    NavGroup *group = window.templateGroup();
    group->selectItem(group->item(row));
    settle();
}

inline long residentKiB()
{
    return FirstPaint::residentKiB();
}

} // namespace BenchWindow
