/*
 * Converts rows of 8-bit pixels to and from PNG's filtered form, one row per call. The two public
 * functions turn the channel count into a template argument, so the byte loops know the distance
 * to the left neighbour at compile time. No state is kept between calls: the caller passes the row
 * above, which must already be unfiltered, so a decoder goes from top to bottom.
 */
#include "PngRows.h"

#include <cstdlib>
#include <cstring>

namespace {

// Picks whichever of left (a), above (b) and upper left (c) is nearest to a + b - c. With 10, 20
// and 12 the target is 18, the distances are 8, 2 and 6, and b wins. Ties go to a, then b; both
// directions need that same order.
uchar paeth(uchar a, uchar b, uchar c)
{
    const int pa = std::abs(int(b) - int(c));
    const int pb = std::abs(int(a) - int(c));
    const int pc = std::abs(int(a) + int(b) - 2 * int(c));
    return pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
}

// Restores bytes from left to right, because out[i - Bpp] must already hold the finished left
// neighbour. Each step reads in[i] before writing out[i], which lets both be the same buffer.
template <int Bpp>
bool unfilterRow(int filter, const uchar *in, const uchar *prior, uchar *out, size_t n)
{
    switch (filter) {
    case 0:
        // memcpy must not be given overlapping buffers, and a row undone in place needs no copy.
        if (out != in)
            std::memcpy(out, in, n);
        return true;
    case 1:
        for (size_t i = 0; i < n; ++i)
            out[i] = uchar(in[i] + (i >= Bpp ? out[i - Bpp] : 0));
        return true;
    case 2:
        // Zeros above add nothing, so the row is a plain copy.
        if (!prior)
            return unfilterRow<Bpp>(0, in, prior, out, n);
        for (size_t i = 0; i < n; ++i)
            out[i] = uchar(in[i] + prior[i]);
        return true;
    case 3:
        if (!prior) {
            for (size_t i = 0; i < n; ++i)
                out[i] = uchar(in[i] + (i >= Bpp ? out[i - Bpp] >> 1 : 0));
            return true;
        }
        for (size_t i = 0; i < Bpp && i < n; ++i)
            out[i] = uchar(in[i] + (prior[i] >> 1));
        // The sum can need nine bits: 200 and 100 average to 150, but would give 22 if the sum
        // wrapped at 256.
        for (size_t i = Bpp; i < n; ++i)
            out[i] = uchar(in[i] + ((int(out[i - Bpp]) + int(prior[i])) >> 1));
        return true;
    case 4:
        // With zeros above, Paeth always picks the left byte: the Sub filter.
        if (!prior)
            return unfilterRow<Bpp>(1, in, prior, out, n);
        // The first pixel has zeros to the left and upper left, for which Paeth yields the byte
        // above.
        for (size_t i = 0; i < Bpp && i < n; ++i)
            out[i] = uchar(in[i] + prior[i]);
        for (size_t i = Bpp; i < n; ++i)
            out[i] = uchar(in[i] + paeth(out[i - Bpp], prior[i], prior[i - Bpp]));
        return true;
    default:
        return false; // libpng refuses an unknown filter; Qt's reader will say so
    }
}

// The filtered byte for filter f at i; the row above counts as zeros when there is none.
template <int Bpp> uchar filtered(int f, const uchar *row, const uchar *prior, size_t i)
{
    const int a = i >= Bpp ? row[i - Bpp] : 0;
    const int b = prior ? prior[i] : 0;
    const int c = prior && i >= Bpp ? prior[i - Bpp] : 0;
    switch (f) {
    case 1:
        return uchar(row[i] - a);
    case 2:
        return uchar(row[i] - b);
    case 3:
        return uchar(row[i] - ((a + b) >> 1));
    case 4:
        return uchar(row[i] - paeth(uchar(a), uchar(b), uchar(c)));
    default:
        return row[i];
    }
}

// Tries each allowed filter for its sum alone, then runs the winner again to write it. The
// neighbours come from the unfiltered row, so out must not overlap it.
template <int Bpp>
void filterRow(const uchar *row, const uchar *prior, uchar *out, size_t n, bool independent)
{
    const int filters = independent ? 2 : 5;
    int best = 0;
    quint64 bestSum = ~quint64(0);
    for (int f = 0; f < filters; ++f) {
        quint64 sum = 0;
        // Giving up once the sum reaches the best so far saves work and cannot change the choice,
        // as a tie keeps the lower filter number.
        for (size_t i = 0; i < n && sum < bestSum; ++i) {
            const uchar v = filtered<Bpp>(f, row, prior, i);
            // Size as a signed byte: 255 stands for -1 and counts 1.
            sum += v < 128 ? v : 256 - v;
        }
        if (sum < bestSum) {
            bestSum = sum;
            best = f;
        }
    }
    out[0] = uchar(best);
    for (size_t i = 0; i < n; ++i)
        out[i + 1] = filtered<Bpp>(best, row, prior, i);
}

} // namespace

bool PngRows::Unfilter(int channels, int filter, const uchar *in, const uchar *prior, uchar *out,
                       size_t n)
{
    switch (channels) {
    case 1:
        return unfilterRow<1>(filter, in, prior, out, n);
    case 3:
        return unfilterRow<3>(filter, in, prior, out, n);
    default:
        return unfilterRow<4>(filter, in, prior, out, n);
    }
}

void PngRows::Filter(int channels, const uchar *row, const uchar *prior, uchar *out, size_t n,
                     bool independent)
{
    switch (channels) {
    case 1:
        return filterRow<1>(row, prior, out, n, independent);
    case 3:
        return filterRow<3>(row, prior, out, n, independent);
    default:
        return filterRow<4>(row, prior, out, n, independent);
    }
}
