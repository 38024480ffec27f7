#pragma once

#include <QObject>
#include <QString>

// The parts of the program that need large libraries (poppler for PDF files, zxing for
// barcodes) are modules of their own, loaded the first time a user needs them, so that the
// program does not map and bind those libraries at every start. The modules lie in
// lib/overprint beside the program's bin folder, in the build tree as in an installation.
namespace ModuleLoader {

// The modules' folder of the running program, e.g. /usr/lib/overprint for /usr/bin/overprint.
QString ModulesDir();

// The file module name is loaded from.
QString FilePath(const QString &name);

// The module's root object, loaded when first asked for and kept for the rest of the process;
// null when it cannot be loaded, and then error says why, in words for the user. Safe to call
// from any thread.
QObject *Instance(const QString &name, QString *error);

// Why a module that loaded is of no use: it does not offer what this program asks of it.
QString OfAnotherVersion(const QString &name);

// The module's root object as Interface; null with error set when it cannot be loaded or does
// not offer Interface.
template <class Interface> Interface *Load(const QString &name, QString *error)
{
    QObject *root = Instance(name, error);
    auto *loaded = qobject_cast<Interface *>(root);
    if (root && !loaded)
        *error = OfAnotherVersion(name);
    return loaded;
}

} // namespace ModuleLoader
