#include "PrinterDriver.h"

#include "CupsLibrary.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QPageSize>
#include <QPrintEngine>
#include <QPrinter>

#include <chrono>
#include <memory>

// The driver descriptions are CUPS's deprecated PPD interface, which is still what every queue
// with a driver has and what Qt itself reads its paper list from.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace PrinterDriver {

namespace {

// Qt's print engine key for the CUPS options of a job (name, value, name, value, ...).
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The queue's name without an instance ("Office/duplex" prints on "Office").
QByteArray queueName(const QString &printer)
{
    return printer.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
}

struct PpdFile
{
    const CupsLibrary *cups = CupsLibrary::Get();
    ppd_file_t *ppd = nullptr;

    explicit PpdFile(const QByteArray &queue)
    {
        if (!cups)
            return;
        if (const char *file = cups->cupsGetPPD(queue.constData())) {
            // The scheduler's copy is read whole; it need not wait in the temporary folder.
            const QByteArray path = file;
            ppd = cups->ppdOpenFile(path.constData());
            QFile::remove(QString::fromLocal8Bit(path));
        }
    }
    ~PpdFile()
    {
        if (ppd)
            cups->ppdClose(ppd);
    }
    PpdFile(const PpdFile &) = delete;
    PpdFile &operator=(const PpdFile &) = delete;
};

// A driver description costs the scheduler a round trip and a file written, read and parsed
// (3-4 ms on a local scheduler), and the preview asks for one at every change while it shades
// the printable area, each print two more times. Each queue's is kept for a few seconds, long
// enough for a run of edits and short enough that a queue set up anew is soon seen.
constexpr auto kKeptFor = std::chrono::seconds(5);

struct KeptDriver
{
    std::chrono::steady_clock::time_point read;
    std::shared_ptr<PpdFile> file;
};

QMutex keptLock;
QHash<QByteArray, KeptDriver> kept; // guarded by keptLock

} // namespace

void Forget(const QString &printer)
{
    const QMutexLocker lock(&keptLock);
    if (printer.isEmpty())
        kept.clear();
    else
        kept.remove(queueName(printer));
}

std::optional<QPageLayout> PaperLayout(const QString &printer, const QString &key,
                                       QPageLayout::Orientation orientation)
{
    if (printer.isEmpty() || key.isEmpty())
        return std::nullopt;
    const QByteArray queue = queueName(printer);
    const auto now = std::chrono::steady_clock::now();
    // Held while the size is looked up too: a custom size is worked out inside the description.
    const QMutexLocker lock(&keptLock);
    auto found = kept.find(queue);
    if (found == kept.end() || now - found->read >= kKeptFor)
        found = kept.insert(queue, {now, std::make_shared<PpdFile>(queue)});
    const PpdFile &file = *found->file;
    if (!file.ppd)
        return std::nullopt;
    const ppd_size_t *size = file.cups->ppdPageSize(file.ppd, key.toUtf8().constData());
    if (!size || size->width <= 0 || size->length <= 0)
        return std::nullopt;
    // A PPD measures the imageable area from the paper's lower-left corner. The margins stay as
    // the driver gives them whatever the orientation, as they do in Qt's own page layouts.
    const QMarginsF margins(size->left, size->length - size->top, size->width - size->right,
                            size->bottom);
    QPageLayout layout(QPageSize(QSizeF(size->width, size->length), QPageSize::Point,
                                 QString::fromUtf8(size->name), QPageSize::ExactMatch),
                       orientation, QMarginsF(), QPageLayout::Point, margins);
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

std::optional<QPageLayout> PaperLayout(const QPrinter &printer)
{
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.outputFileName().isEmpty())
        return std::nullopt;
    const QPageLayout chosen = printer.pageLayout();
    return PaperLayout(printer.printerName(), chosen.pageSize().key(), chosen.orientation());
}

QPageLayout JobPaper(const QPrinter &printer)
{
    return PaperLayout(printer).value_or(printer.pageLayout());
}

Options JobOptions(const QPrinter &printer)
{
    const QPageLayout layout = printer.pageLayout();
    Options options{{"media", layout.pageSize().key().toLocal8Bit()}};
    if (printer.copyCount() > 1) {
        options.emplaceBack("copies", QByteArray::number(printer.copyCount()));
        if (printer.collateCopies())
            options.emplaceBack("Collate", "True");
    }
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        options.emplaceBack("sides", "one-sided");
        break;
    case QPrinter::DuplexAuto:
        options.emplaceBack("sides", layout.orientation() == QPageLayout::Portrait
                                         ? QByteArray("two-sided-long-edge")
                                         : QByteArray("two-sided-short-edge"));
        break;
    case QPrinter::DuplexLongSide:
        options.emplaceBack("sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        options.emplaceBack("sides", "two-sided-short-edge");
        break;
    }
    if (layout.orientation() == QPageLayout::Landscape)
        options.emplaceBack("landscape", "");
    const QStringList added = printer.printEngine()->property(kCupsOptions).toStringList();
    for (qsizetype i = 0; i + 1 < added.size(); i += 2)
        options.emplaceBack(added.at(i).toLocal8Bit(), added.at(i + 1).toLocal8Bit());
    return options;
}

QString Submit(const QString &printer, const QString &pdfPath, const QString &title,
               const Options &options)
{
    QString missing;
    const CupsLibrary *cups = CupsLibrary::Get(&missing);
    if (!cups)
        return missing;
    cups_option_t *list = nullptr;
    int count = 0;
    for (const auto &[name, value] : options)
        count = cups->cupsAddOption(name.constData(), value.constData(), count, &list);
    const int job =
        cups->cupsPrintFile(queueName(printer).constData(), pdfPath.toLocal8Bit().constData(),
                            title.toLocal8Bit().constData(), count, list);
    cups->cupsFreeOptions(count, list);
    return job > 0 ? QString() : QString::fromUtf8(cups->cupsLastErrorString());
}

} // namespace PrinterDriver

#pragma GCC diagnostic pop
