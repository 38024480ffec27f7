#pragma once

#include <QObject>
#include <QTest>
#include <functional>
#include <memory>

// Each test folder builds one executable from all its tst_*.cpp files. A file registers its
// test classes with OVERPRINT_TEST(Class); the shared main() (TestMain.cpp) runs them all in
// name order, with Qt's test mode on so that settings and data paths never touch the user's
// real files.
namespace TestRegistry {
using Factory = std::function<std::unique_ptr<QObject>()>;
bool add(const char *name, Factory factory);
// Registers a class whose tests run twice: on a fresh SQLite file, then on a fresh database
// of the throw-away PostgreSQL server (see TestDatabase::backend()).
bool addOnBothBackends(const char *name, Factory factory);
} // namespace TestRegistry

#define OVERPRINT_TEST(Class)                                                                      \
    static const bool registered_##Class =                                                         \
        TestRegistry::add(#Class, [] { return std::unique_ptr<QObject>(new Class); })

#define OVERPRINT_BACKEND_TEST(Class)                                                              \
    static const bool registered_##Class = TestRegistry::addOnBothBackends(                        \
        #Class, [] { return std::unique_ptr<QObject>(new Class); })
