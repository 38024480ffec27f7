#include "CupsLibrary.h"

#include <QCoreApplication>
#include <QLibrary>

namespace {

struct Loaded
{
    QLibrary library{QStringLiteral("cups"), 2};
    CupsLibrary functions;
    bool complete = false;
    QString error;

    Loaded()
    {
        if (!library.load()) {
            error = QCoreApplication::translate("CupsLibrary",
                                                "The printing system's library could not be "
                                                "loaded: %1")
                        .arg(library.errorString());
            return;
        }
        complete = resolve(functions.cupsGetPPD, "cupsGetPPD") &&
                   resolve(functions.ppdOpenFile, "ppdOpenFile") &&
                   resolve(functions.ppdPageSize, "ppdPageSize") &&
                   resolve(functions.ppdClose, "ppdClose") &&
                   resolve(functions.cupsAddOption, "cupsAddOption") &&
                   resolve(functions.cupsPrintFile, "cupsPrintFile") &&
                   resolve(functions.cupsFreeOptions, "cupsFreeOptions") &&
                   resolve(functions.cupsLastErrorString, "cupsLastErrorString");
    }

    template <class Function> bool resolve(Function &function, const char *name)
    {
        function = reinterpret_cast<Function>(library.resolve(name));
        if (!function)
            error = QCoreApplication::translate("CupsLibrary",
                                                "The printing system's library lacks %1: %2")
                        .arg(QLatin1String(name), library.errorString());
        return function != nullptr;
    }
};

} // namespace

const CupsLibrary *CupsLibrary::Get(QString *error)
{
    // Loaded and resolved once, by whichever thread asks first.
    static const Loaded loaded;
    if (!loaded.complete && error)
        *error = loaded.error;
    return loaded.complete ? &loaded.functions : nullptr;
}
