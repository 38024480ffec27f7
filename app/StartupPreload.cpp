#include "StartupPreload.h"

#include <QBuffer>
#include <QByteArray>
#include <QFontDatabase>
#include <QImageReader>

namespace {

void readFontList()
{
    (void)QFontDatabase::families();
}

void loadImagePlugins()
{
    // A reader that has neither a format nor a file suffix to go by asks every image-format
    // plugin, which loads them all; a PNG signature is enough for them to answer.
    QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    QBuffer buffer(&signature);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    (void)reader.canRead();
}

} // namespace

StartupPreload::StartupPreload() : fonts_(readFontList), plugins_(loadImagePlugins) {}

StartupPreload::~StartupPreload()
{
    wait();
}

void StartupPreload::wait()
{
    for (std::thread *thread : {&fonts_, &plugins_})
        if (thread->joinable())
            thread->join();
}
