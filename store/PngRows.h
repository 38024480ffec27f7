#pragma once

#include <QtGlobal>
#include <cstddef>

// The row filters of PNG for 8-bit pixels of one, three or four bytes, both ways: the decoder
// undoes them, the encoder chooses and applies them.
namespace PngRows {
// Undoes one row's filter: in holds the filtered bytes, prior the row above unfiltered (null
// for the first row, whose row above counts as zeros), out receives the row and may be in.
// False for a filter that does not exist.
bool Unfilter(int channels, int filter, const uchar *in, const uchar *prior, uchar *out, size_t n);
// Writes the filter type and the filtered bytes of row (n bytes, prior the row above or null)
// to out (n + 1 bytes). The filter is the one whose bytes, read as signed, add up to the least
// in size, as libpng chooses; with independent set, only the filters that do not look at the
// row above (None and Sub), so that the row can be undone without it.
void Filter(int channels, const uchar *row, const uchar *prior, uchar *out, size_t n,
            bool independent);
} // namespace PngRows
