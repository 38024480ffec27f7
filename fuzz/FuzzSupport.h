#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// Shared by the fuzz targets: a scratch folder of their own, input written to a file there, and
// a way to report a broken promise that libFuzzer records as a finding.
namespace FuzzSupport {

// A folder that lives as long as the process, in memory when /dev/shm is there, so that
// writing each input to a file does not cost a disk write.
QString scratchDir();

// Writes the input to name inside scratchDir() and returns the full path.
QString writeInput(const QString &name, const uint8_t *data, size_t size);

// Prints what went wrong and aborts: libFuzzer keeps the input as a crash.
[[noreturn]] void fail(const char *what, const QString &detail = QString());

// Compares two values and fails with both printed when they differ.
void expectEqual(const char *what, const QString &expected, const QString &actual);

// A quoted, escaped form of text for messages: control characters and non-ASCII as \uXXXX.
QString quoted(const QString &text);

} // namespace FuzzSupport
