// The template library on a PostgreSQL server against the same library in the SQLite file, in
// one run: listing 200 templates as the navigation reads them, and opening the 100-field A4
// document in the real window as a user switching documents does. The server is a throw-away
// cluster on a loopback port, started here the way the tests start theirs.

#include "BenchWindow.h"
#include "FieldStore.h"
#include "PgServer.h"
#include "PreviewCanvas.h"
#include "SqlDialect.h"
#include "TemplateListing.h"
#include "Transaction.h"
#include "ucDocument.h"

#include <QSqlError>
#include <benchmark/benchmark.h>

namespace {

using namespace BenchWindow;

enum Backend { File = 0, Server = 1 };
constexpr int kTemplates = 200;

// The same library in both: the two A4 forms of 100 fields first in the navigation, each with
// its own 300-dpi scan, then 198 more templates whose pictures the listing must not read.
void fill()
{
    addForm(1, {210, 297}, BenchForm::a4Scan(1));
    addForm(2, {210, 297}, BenchForm::a4Scan(2));
    const QImage small = BenchForm::scan(3, BenchForm::a5Pixels() / 4);
    Transaction transaction(App::Connection());
    for (int id = 3; id <= kTemplates; ++id) {
        TemplateStore form;
        form.IsNew = true;
        form.DocumentID = id;
        form.DocumentName = QStringLiteral("Form %1").arg(id, 3, 10, QLatin1Char('0'));
        form.DocumentOrder = id;
        form.Width = 148;
        form.Height = 210;
        form.TemplatePictureFile = QStringLiteral("scan%1.png").arg(id);
        form.setTemplatePicture(small);
        form.Save();
    }
    transaction.commit();
}

struct Fixture
{
    QString serverAddress;
    QString serverDatabase;
    std::unique_ptr<MainWindow> window;
    Backend windowOn = File;

    bool make(QString *whyNot)
    {
        newDatabase();
        fill();
        App::CloseConnection();

        PgServer *server = PgServer::instance(whyNot);
        if (!server)
            return false;
        serverDatabase = server->createDatabase();
        serverAddress = server->address(serverDatabase);
        const QString setup = QStringLiteral("bench-setup");
        {
            QSqlDatabase db = server->connect(serverDatabase, setup);
            Schema::Apply(db, SqlDialect::postgres().schema());
        }
        QSqlDatabase::removeDatabase(setup);
        App::OpenServerConnection(serverAddress);
        fill();
        App::CloseConnection();
        return true;
    }

    ~Fixture()
    {
        window.reset();
        App::CloseConnection();
        QFile::remove(DatabasePath::FullPath());
        if (PgServer *server = PgServer::instance(); server && !serverDatabase.isEmpty())
            server->dropDatabase(serverDatabase);
    }

    QString setting(Backend backend) const { return backend == Server ? serverAddress : QString(); }

    // App's connection on backend, without a window.
    void connect(Backend backend)
    {
        window.reset();
        App::CloseConnection();
        App::OpenConfigured(setting(backend), DatabasePath::FullPath());
    }

    // The window as start-up opens it with the setting Database naming backend.
    MainWindow &windowFor(Backend backend)
    {
        if (!window || windowOn != backend) {
            window.reset();
            App::CloseConnection();
            Settings::instance().setDatabase(setting(backend));
            window = openWindow();
            windowOn = backend;
        }
        return *window;
    }
};

// Made in main and gone before the application object, which the window needs to the end.
std::unique_ptr<Fixture> theFixture;

// The navigation's listing: every template's row without its picture.
void BM_ListTemplates(benchmark::State &state)
{
    theFixture->connect(Backend(state.range(0)));
    for (auto _ : state) {
        if (TemplateListing::readAll() != kTemplates)
            state.SkipWithError("wrong number of templates");
    }
    App::CloseConnection();
}

// The rows an open reads before the picture: the template's own, its 100 fields and their
// barcodes. On the server these are the statements whose round trips count.
void BM_ReadTemplateRows(benchmark::State &state)
{
    theFixture->connect(Backend(state.range(0)));
    for (auto _ : state) {
        TemplateStore store;
        store.OpenByID(1);
        if (!store.Read())
            state.SkipWithError("the template is missing");
        store.Close();
        if (FieldStore::ReadTemplateFields(App::Connection(), 1).size() != 100)
            state.SkipWithError("wrong number of fields");
    }
    App::CloseConnection();
}

// Selecting the other A4 form in the navigation: its fields read into the form, its scan read
// and decoded, the preview composed and painted.
void BM_OpenDocument(benchmark::State &state)
{
    MainWindow &window = theFixture->windowFor(Backend(state.range(0)));
    if (window.templateGroup()->count() != kTemplates) {
        state.SkipWithError("the window did not list the templates");
        return;
    }
    int n = 0;
    select(window, 0);
    for (auto _ : state)
        select(window, ++n % 2);
    if (!window.documentPanel() || window.preview()->content().texts().size() != 100 ||
        (window.preview()->picture().size() != BenchForm::a4Pixels() &&
         !window.preview()->showsPictureCopyOnly()))
        state.SkipWithError("the document did not open");
}

BENCHMARK(BM_ListTemplates)
    ->ArgName("backend")
    ->Arg(File)
    ->Arg(Server)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadTemplateRows)
    ->ArgName("backend")
    ->Arg(File)
    ->Arg(Server)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenDocument)
    ->ArgName("backend")
    ->Arg(File)
    ->Arg(Server)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    prepareProcess();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    theFixture = std::make_unique<Fixture>();
    QString whyNot;
    if (!theFixture->make(&whyNot)) {
        fprintf(stderr, "bench_server: no PostgreSQL server: %s\n", qPrintable(whyNot));
        theFixture.reset();
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theFixture.reset();
    Settings::instance().setDatabase(QString());
    return 0;
}
