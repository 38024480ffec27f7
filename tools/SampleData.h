#pragma once

#include <QImage>
#include <QSqlDatabase>

// The worked example a new user finds in a fresh database: a delivery note with its scan,
// fields placed in its boxes and a word list of carriers.
namespace SampleData {

constexpr double PageWidthMM = 148.0; // A5
constexpr double PageHeightMM = 210.0;

// The "scan" of the blank form, drawn at dpi dots per inch.
QImage DrawBlankForm(int dpi = 150);

// Adds the sample template, its fields and the word list through App's connection.
void Add();

} // namespace SampleData
