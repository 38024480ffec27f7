#pragma once

#include <QString>

// A file name made from a name the user gave something else (a template's name), fit to offer
// in a save dialog: a "/" must not turn into a folder, and a name that file managers or other
// systems refuse would only come back as an error after the user pressed Save. Characters
// that are not allowed become "-", dots and spaces at either end go (a leading dot hides the
// file), a name with nothing left becomes fallback, suffix is added once (not twice when the
// name already ends in it) and the whole stays within MaxFileNameBytes of UTF-8, cut between
// characters as the user sees them.
QString SafeFileName(const QString &name, const QString &suffix, const QString &fallback);

// Most file systems allow 255 bytes; the rest is room for a " (2)" or a ".part" that other
// programs add.
constexpr int MaxFileNameBytes = 200;
