#pragma once

#include "App.h"
#include "DatabasePath.h"
#include "MainWindow.h"
#include "NavGroup.h"
#include "PreviewCanvas.h"
#include "SampleData.h"
#include "Schema.h"
#include "ScriptedDialogs.h"
#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QToolBox>
#include <memory>

// The texts the preview shows now.
inline QStringList previewTexts(MainWindow &window)
{
    QStringList texts;
    for (const Drawing::Text &text : window.preview()->content().texts())
        texts << text.text;
    return texts;
}

// Puts a fresh database file at the path the program reads (inside Qt's test-mode folders),
// with the sample template or empty, and closes it again.
inline QString installDatabase(bool withSample)
{
    const QString path = DatabasePath::FullPath();
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::remove(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    App::OpenConnection(path);
    Schema::Apply(App::Connection());
    if (withSample)
        SampleData::Add();
    App::CloseConnection();
    return path;
}

// The real main window on a fresh database at the path the program reads (inside Qt's test
// folders), started as main() starts it, with every dialog scripted.
struct WindowFixture
{
    explicit WindowFixture(bool withSample = true, const QString &listen = QStringLiteral("No"),
                           const QString &port = QStringLiteral("8086"),
                           double listenIdleSeconds = Settings::DefaultListenIdleSeconds)
    {
        QFile::remove(Settings::FilePath());
        Settings::instance().Reload();
        // Only the listener tests listen, each on a port of its own.
        Settings::instance().setListen(listen);
        Settings::instance().setListenPort(port);
        Settings::instance().setListenIdleSeconds(listenIdleSeconds);
        dialogs = ScriptedDialogs::installNew();
        installDatabase(withSample);
        window = std::make_unique<MainWindow>();
        window->show();
        window->OnMainWindowLoaded();
    }

    ~WindowFixture()
    {
        window.reset();
        App::CloseConnection();
        QFile::remove(DatabasePath::FullPath());
    }

    NavGroup *templates() const { return window->templateGroup(); }
    NavGroup *lists() const { return window->fuwGroup(); }
    void selectTemplate(int row) { templates()->selectItem(templates()->item(row)); }
    void selectList(int row)
    {
        window->navigation()->setCurrentWidget(lists());
        lists()->selectItem(lists()->item(row));
    }
    void trigger(const char *name)
    {
        QAction *a = window->action(QString::fromLatin1(name));
        QVERIFY2(a, name);
        QVERIFY2(a->isEnabled(), name);
        a->trigger();
    }
    bool enabled(const char *name) const
    {
        QAction *a = window->action(QString::fromLatin1(name));
        return a && a->isEnabled();
    }

    ScriptedDialogs *dialogs = nullptr;
    std::unique_ptr<MainWindow> window;
};
