#pragma once

// The navigation's listing as the window reads it at start-up and on refresh: every template's
// row through App's connection, without its picture.

#include "TemplateStore.h"

#include <benchmark/benchmark.h>

namespace TemplateListing {

// Reads the whole listing once; returns how many templates it held.
inline int readAll()
{
    int count = 0;
    TemplateStore store;
    store.OpenAll();
    while (store.Read()) {
        benchmark::DoNotOptimize(store.DocumentName);
        ++count;
    }
    store.Close();
    return count;
}

} // namespace TemplateListing
