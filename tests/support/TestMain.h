#pragma once

#include <QApplication>
#include <QStandardPaths>
#include <QTest>
#include <type_traits>

// Runs several test classes in one executable (one executable per folder), with Qt's test
// mode on so that settings and data paths never touch the user's real files.
template <typename... Tests>
int runTests(int argc, char *argv[])
{
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    int status = 0;
    auto run = [&](auto tag) {
        typename decltype(tag)::type test;
        status |= QTest::qExec(&test, argc, argv);
    };
    (run(std::type_identity<Tests>{}), ...);
    return status;
}

#define OVERPRINT_TEST_MAIN(...)                                                                   \
    int main(int argc, char *argv[]) { return runTests<__VA_ARGS__>(argc, argv); }
