#pragma once

#include "FieldData.h"

#include <QString>

// Whether a field's text prints as written on this computer: a template made elsewhere may
// name a font that is not installed here, and a value may hold letters that no installed
// font has (they print as empty boxes).
namespace FontCoverage {

// The installed family that prints instead of family; empty when family is installed or
// names nothing.
QString StandInFamily(const QString &family);

// The first character of text (placeholders already expanded) that field's font, with every
// font that stands in for letters it lacks, cannot draw; empty when all of them can. Spaces
// and line breaks draw nothing and never count. What it found is kept per face and thread.
QString FirstUndrawable(const FieldData &field, const QString &text);

} // namespace FontCoverage
