#include "FreedMemory.h"
#include "GlibcHeap.h"
#include "TestMain.h"

#include <cstdlib>
#include <cstring>

#include <memory>

class FreedMemoryTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A scan-sized block freed goes back to the system at once, also after a larger one was
    // freed before (which makes glibc keep later blocks of up to that size in its heap).
    void aFreedScanLeavesTheHeap_data()
    {
        QTest::addColumn<int>("largerFreedBeforeMiB");
        QTest::addColumn<int>("scanMiB");
        QTest::newRow("A4 grey, nothing larger before") << 0 << 9;
        QTest::newRow("A4 grey after an A4 RGB scan") << 34 << 9;
        QTest::newRow("A5 grey after an A3 grey scan") << 17 << 5;
    }
    void aFreedScanLeavesTheHeap()
    {
#if !defined(__GLIBC__)
        QSKIP("glibc's allocator only");
#elif defined(OVERPRINT_ASAN)
        QSKIP("the address sanitizer replaces glibc's allocator");
#else
        QFETCH(int, largerFreedBeforeMiB);
        QFETCH(int, scanMiB);
        FreedMemory::KeepLargeBlocksApart();
        if (largerFreedBeforeMiB > 0) {
            void *larger = std::malloc(size_t(largerFreedBeforeMiB) << 20);
            QVERIFY(larger);
            std::memset(larger, 1, 4096);
            std::free(larger);
        }
        const size_t mappedBefore = mallinfo2().hblkhd;
        std::unique_ptr<void, decltype(&std::free)> scan(std::malloc(size_t(scanMiB) << 20),
                                                         &std::free);
        QVERIFY(scan);
        // A mapping of its own: the block's pages leave with it.
        QVERIFY(mallinfo2().hblkhd >= mappedBefore + (size_t(scanMiB) << 20));
        scan.reset();
        QCOMPARE(mallinfo2().hblkhd, mappedBefore);
#endif
    }
};

OVERPRINT_TEST(FreedMemoryTest);
#include "tst_freedmemory.moc"
