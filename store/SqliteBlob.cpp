#include "SqliteBlob.h"

#include <QSqlDriver>
#include <QVariant>
#include <cstring>
#include <sqlite3.h>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

sqlite3 *handleOf(const QSqlDatabase &db)
{
    if (!db.isOpen() || db.driverName() != QLatin1String("QSQLITE") || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || std::strcmp(handle.metaType().name(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// A buffer this large is a mapping of its own (see FreedMemory); its pages are asked for all at
// once, in huge pages where the kernel has them, instead of one fault per page as SQLite fills
// it. Both are wishes: without them the pages come as they are touched.
void makeResident(QByteArray &buffer)
{
#if defined(__linux__)
    const uintptr_t pageSize = uintptr_t(sysconf(_SC_PAGESIZE));
    constexpr uintptr_t Huge = uintptr_t(2) << 20;
    const uintptr_t begin = reinterpret_cast<uintptr_t>(buffer.data());
    const uintptr_t end = begin + uintptr_t(buffer.size());
    const uintptr_t hugeBegin = (begin + Huge - 1) / Huge * Huge;
    const uintptr_t hugeEnd = end / Huge * Huge;
    if (hugeBegin < hugeEnd)
        madvise(reinterpret_cast<void *>(hugeBegin), hugeEnd - hugeBegin, MADV_HUGEPAGE);
#if defined(MADV_POPULATE_WRITE)
    // Only whole pages inside the buffer: the rest of its first and last page belong to the
    // allocator, which has written them already.
    const uintptr_t first = (begin + pageSize - 1) / pageSize * pageSize;
    const uintptr_t last = end / pageSize * pageSize;
    if (first < last)
        madvise(reinterpret_cast<void *>(first), last - first, MADV_POPULATE_WRITE);
#endif
#else
    Q_UNUSED(buffer);
#endif
}

} // namespace

namespace SqliteBlob {

std::optional<QByteArray> Read(const QSqlDatabase &db, const char *table, const char *column,
                               qint64 rowid)
{
    sqlite3 *handle = handleOf(db);
    if (!handle)
        return std::nullopt;
    sqlite3_blob *blob = nullptr;
    if (sqlite3_blob_open(handle, "main", table, column, rowid, 0, &blob) != SQLITE_OK) {
        // On failure SQLite may still hand out a handle, which must be closed.
        sqlite3_blob_close(blob);
        return std::nullopt;
    }
    const int size = sqlite3_blob_bytes(blob);
    std::optional<QByteArray> bytes;
    if (size == 0) {
        bytes.emplace();
    } else if (size > 0) {
        QByteArray buffer(size, Qt::Uninitialized);
        makeResident(buffer);
        if (sqlite3_blob_read(blob, buffer.data(), size, 0) == SQLITE_OK)
            bytes = std::move(buffer);
    }
    if (sqlite3_blob_close(blob) != SQLITE_OK)
        return std::nullopt;
    return bytes;
}

} // namespace SqliteBlob
