// Listing templates must not pay for their pictures: the navigation list of 200 templates
// that each hold a 5 MB scan should cost about as much as 200 templates without one.

#include "App.h"
#include "Schema.h"
#include "TemplateListing.h"
#include "TemplateStore.h"
#include "Transaction.h"

#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Fills two temporary databases with 200 templates each, alike except for the picture and its file
// name, and times the same listing on both. If the listing leaves pictures unread, the two times
// come out close. The application-wide connection serves one file at a time, so filling and
// listing each open it and close it again when done.
QByteArray fiveMegabytePng()
{
    // Noise does not compress, so the PNG stays about as big as the pixels.
    QImage image(1300, 1000, QImage::Format_RGB32);
    // The fixed seed yields the same noise, and so the same picture, on every run.
    QRandomGenerator random(42);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        // Format_RGB32 expects the top byte of each pixel to be 0xff, so only the lower 24 bits
        // are random.
        for (int x = 0; x < image.width(); ++x)
            line[x] = random.generate() | 0xff000000u;
    }
    return TemplateStore::EncodePng(image);
}

struct Fixture
{
    // Declared before the two paths, whose initialisers call it; members are initialised in
    // declaration order.
    QTemporaryDir dir;
    QString withPictures = dir.filePath(QStringLiteral("pictures.db"));
    QString withoutPictures = dir.filePath(QStringLiteral("plain.db"));

    Fixture()
    {
        const QByteArray png = fiveMegabytePng();
        fill(withPictures, png);
        fill(withoutPictures, QByteArray());
    }

    // An empty png selects the variant without pictures: an empty file name and a NULL picture.
    static void fill(const QString &path, const QByteArray &png)
    {
        App::OpenConnection(path);
        Schema::Apply(App::Connection());
        // One transaction spans all the inserts; otherwise SQLite would commit each row
        // separately, which is far slower.
        Transaction transaction(App::Connection());
        QSqlQuery insert(App::Connection());
        insert.prepare(QStringLiteral("INSERT INTO Template (DocumentID, CategoryID, DocumentName, "
                                      "DocumentOrder, Width, Height, TemplatePictureFile, "
                                      "TemplatePicture) VALUES (?, 0, ?, ?, 210, 297, ?, ?)"));
        for (int i = 1; i <= 200; ++i) {
            insert.addBindValue(i);
            insert.addBindValue(QStringLiteral("Form %1").arg(i));
            // Order values run from 0 to 16 and repeat: rows 1 and 18 both get 1, so the listing
            // meets ties.
            insert.addBindValue(i % 17);
            insert.addBindValue(png.isEmpty() ? QStringLiteral("") : QStringLiteral("scan.png"));
            insert.addBindValue(png.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray))
                                              : QVariant(png));
            // A partly filled database would make the comparison meaningless, so the program
            // aborts.
            if (!insert.exec())
                qFatal("cannot fill the benchmark database");
        }
        transaction.commit();
        App::CloseConnection();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void listTemplates(benchmark::State &state, bool pictures)
{
    // Opening happens before the loop and is not timed.
    App::OpenConnection(pictures ? fixture().withPictures : fixture().withoutPictures);
    for (auto _ : state) {
        // The count guards against timing a listing that came back short.
        if (TemplateListing::readAll() != 200)
            state.SkipWithError("wrong number of templates");
    }
    App::CloseConnection();
}

void BM_ListTemplatesWithPictures(benchmark::State &state)
{
    listTemplates(state, true);
}
void BM_ListTemplatesWithoutPictures(benchmark::State &state)
{
    listTemplates(state, false);
}

BENCHMARK(BM_ListTemplatesWithoutPictures)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ListTemplatesWithPictures)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Encoding the picture and filling both files happens here, before the first benchmark starts.
    fixture();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
