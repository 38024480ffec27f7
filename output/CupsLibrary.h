#pragma once

#include <QString>

#include <cups/cups.h>
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>
#pragma GCC diagnostic pop

// libcups, loaded the first time a job is handed to a queue or a driver is asked about its
// paper. Linked into the program it would come with GnuTLS, Avahi and the rest at every start,
// although most starts print nothing.
struct CupsLibrary
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    decltype(&::cupsGetPPD) cupsGetPPD = nullptr;
    decltype(&::ppdOpenFile) ppdOpenFile = nullptr;
    decltype(&::ppdPageSize) ppdPageSize = nullptr;
    decltype(&::ppdClose) ppdClose = nullptr;
#pragma GCC diagnostic pop
    decltype(&::cupsAddOption) cupsAddOption = nullptr;
    decltype(&::cupsPrintFile) cupsPrintFile = nullptr;
    decltype(&::cupsFreeOptions) cupsFreeOptions = nullptr;
    decltype(&::cupsLastErrorString) cupsLastErrorString = nullptr;

    // The library with every function above, loaded once per process; null when it cannot be
    // loaded, and then error (when given) says why in words for the user.
    static const CupsLibrary *Get(QString *error = nullptr);
};
