#pragma once

#include <QByteArray>

// A look at a document data file's bytes before the XML parser gets them, in one pass and
// without building anything, for the two things the parser handles badly:
//
// - Attributes. libxml2 checks an element's attributes for duplicates pair by pair, so a
//   start tag with 200 000 attributes (a 2 MB file) keeps it busy for minutes. A data file has
//   none; an element with more than MaxAttributesPerElement is refused here.
// - Encodings. The parser reports a UTF-32 file as empty and a UTF-16 file without its
//   byte-order mark as broken markup. Only encodings whose markup characters this scan can see
//   are let through (UTF-8, UTF-16 with a byte-order mark or declaration, and the common
//   ASCII-based code pages); any other is refused with its name.
//
// The scan also refuses a document type declaration (which a data file never has) and a NUL
// character (which XML never allows, and which usually means a binary file or a wrong
// encoding). It follows comments, CDATA sections, processing instructions and quoted values as
// the parser does, and where the parser would find a tag inside broken markup the scan finds
// it too, so it never counts fewer attributes than the parser would parse.
namespace DataFilePrescan {

// Generous: namespace declarations and a schema location that another writer adds fit easily,
// and the parser's pairwise check of this many costs nothing.
inline constexpr int MaxAttributesPerElement = 32;

// Throws DataFileError (NotDataFile or UnsupportedEncoding) when the file must not be parsed.
void check(const QByteArray &bytes);

} // namespace DataFilePrescan
