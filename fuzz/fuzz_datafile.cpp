// The document data file reader on any bytes, as a user might be handed a file from anywhere.
// Besides not crashing, whatever the reader accepts must survive being written and read again:
// the template name and every complete entry come back as they were (less the characters that
// XML cannot hold, which the writer leaves out).

#include "DocumentDataFile.h"
#include "FuzzSupport.h"

#include <QCoreApplication>

using FuzzSupport::expectEqual;
using FuzzSupport::fail;

namespace {

DocumentDataFile::Contents safeCopy(const DocumentDataFile::Contents &read)
{
    DocumentDataFile::Contents safe;
    safe.TemplateName = DocumentDataFile::XmlSafe(read.TemplateName);
    for (const DocumentDataEntry &entry : read.Entries)
        safe.Entries.append(
            {DocumentDataFile::XmlSafe(entry.Name), DocumentDataFile::XmlSafe(entry.Value)});
    return safe;
}

void checkRoundTrip(const DocumentDataFile::Contents &read)
{
    const QString path = FuzzSupport::scratchDir() + QStringLiteral("/written.xml");
    try {
        DocumentDataFile::Write(path, read.TemplateName, read.Entries);
    } catch (const DataFileError &error) {
        fail("what was read could not be written", error.message());
    }
    DocumentDataFile::Contents again;
    try {
        again = DocumentDataFile::Read(path);
    } catch (const DataFileError &error) {
        fail("a file just written cannot be read", error.message());
    }
    const DocumentDataFile::Contents expected = safeCopy(read);
    expectEqual("template name after writing and reading", expected.TemplateName,
                again.TemplateName);
    if (!again.EntryError.isEmpty())
        fail("a file just written has an incomplete entry", again.EntryError);
    if (again.Entries.size() != expected.Entries.size())
        fail("entries lost or gained by writing and reading",
             QStringLiteral("%1 read, %2 after writing and reading")
                 .arg(expected.Entries.size())
                 .arg(again.Entries.size()));
    for (qsizetype i = 0; i < expected.Entries.size(); ++i) {
        expectEqual("entry name after writing and reading", expected.Entries[i].Name,
                    again.Entries[i].Name);
        expectEqual("entry value after writing and reading", expected.Entries[i].Value,
                    again.Entries[i].Value);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    FuzzSupport::scratchDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = FuzzSupport::writeInput(QStringLiteral("input.xml"), data, size);
    DocumentDataFile::Contents read;
    try {
        read = DocumentDataFile::Read(path);
    } catch (const DataFileError &error) {
        if (error.message().trimmed().isEmpty())
            fail("a refusal without a reason for the user");
        return 0;
    }
    checkRoundTrip(read);
    return 0;
}
