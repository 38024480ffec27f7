// The template picture decoder on any bytes, as a package or another workstation's database may
// hold. Besides not crashing or reading past the bytes, whatever it decodes must be what Qt's
// reader makes of the same bytes, pixel for pixel; whatever it declines goes to Qt's reader.

#include "FuzzSupport.h"
#include "PngDecoder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>

using FuzzSupport::fail;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    // Far below the program's own limit, so that a header declaring a large picture costs
    // the fuzzer a refusal rather than a gigabyte.
    QImageReader::setAllocationLimit(64);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A copy of exactly the input's length: reading past it is a finding.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QImage ours;
    if (!PngDecoder::Decode(bytes, ours))
        return 0;
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    QImage qts;
    if (!reader.read(&qts))
        fail("a picture Qt's reader refuses was decoded", reader.errorString());
    if (ours.format() != qts.format() || ours.size() != qts.size())
        fail("the decoded picture has another size or format than Qt's");
    if (ours.dotsPerMeterX() != qts.dotsPerMeterX() || ours.dotsPerMeterY() != qts.dotsPerMeterY())
        fail("the decoded picture has another resolution than Qt's");
    if (ours != qts)
        fail("the decoded pixels differ from Qt's");
    return 0;
}
