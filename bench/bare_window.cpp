// The least a Qt main window program pays to show: a central widget and a status bar, up to its
// first paint. With --hold FILE it first decodes that picture and keeps it, as a window showing
// one scan must. Prints the milliseconds since the benchmark started it and its resident KiB.

#include "FirstPaint.h"

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QImage held;
    if (argc == 3 && QByteArray(argv[1]) == "--hold") {
        QImageReader::setAllocationLimit(1024);
        QImageReader reader(QString::fromLocal8Bit(argv[2]));
        reader.setDecideFormatFromContent(true);
        held = reader.read();
        if (held.isNull())
            return 1;
    }
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Ready")));
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.resize(1500, 950);
    FirstPaint paint(&window);
    paint.arm();
    window.show();
    const int reported = FirstPaint::report(paint);
    // For taking the figure apart: the mappings as the kernel counts them at this moment.
    const QString smaps = qEnvironmentVariable("OVERPRINT_BENCH_SMAPS");
    if (!smaps.isEmpty()) {
        QFile in(QStringLiteral("/proc/self/smaps"));
        QFile out(smaps + QStringLiteral("-bare.txt"));
        if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
            out.write(in.readAll());
    }
    return reported;
}
