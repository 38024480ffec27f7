#pragma once

#include <QList>
#include <QString>
#include <stdexcept>

// One input slot of a document as the data file carries it: the slot's label (the field's
// name) and its current text.
struct DocumentDataEntry
{
    QString Name;
    QString Value;

    bool operator==(const DocumentDataEntry &) const = default;
};

// Why a document data file could not be written or read. message() is the reason in the
// user's words; it does not repeat the file's path, which the caller's warning names.
class DataFileError : public std::runtime_error
{
public:
    enum class Kind {
        WriteFailed,         // the file could not be written; any previous file is unchanged
        Unreadable,          // the file cannot be opened, or is too large to be a data file
        Malformed,           // not well-formed XML
        NotDataFile,         // refused: a document type declaration, attributes, the wrong root
        NoTemplateName,      // a data file without its template-name element
        UnsupportedEncoding, // UTF-32, UTF-16 without a mark, or a declared encoding not read
    };

    DataFileError(Kind kind, const QString &message)
        : std::runtime_error(message.toStdString()), kind_(kind), message_(message)
    {
    }

    Kind kind() const { return kind_; }
    const QString &message() const { return message_; }

private:
    Kind kind_;
    QString message_;
};

// The document data file: the values of a document's input slots by field name, in XML.
//
//   <?xml version="1.0" standalone="no"?>
//   <!-- comment -->
//   <OverprintDocument>
//     <Template>Delivery note</Template>
//     <Fields>
//       <Field>
//         <Name>Customer</Name>
//         <Value>Smith &amp; Sons</Value>
//       </Field>
//       ... one <Field> per slot, slot 1 first
//     </Fields>
//   </OverprintDocument>
namespace DocumentDataFile {

// The names the writer writes and the reader looks for.
inline constexpr const char *RootElement = "OverprintDocument";
inline constexpr const char *TemplateElement = "Template";
inline constexpr const char *FieldListElement = "Fields";
inline constexpr const char *FieldElement = "Field";
inline constexpr const char *NameElement = "Name";
inline constexpr const char *ValueElement = "Value";
inline constexpr const char *Comment =
    " Overprint document data: the values of one document's input slots, matched to the "
    "template's fields by name. ";
inline constexpr const char *TemplatePath = "/OverprintDocument/Template";
inline constexpr const char *FieldPath = "/OverprintDocument/Fields/Field";

// Files larger than this are refused before they are parsed. A hundred slots of text are a
// few kilobytes; this leaves room for long values while no file can exhaust memory.
inline constexpr qint64 MaxFileBytes = 8 * 1024 * 1024;

// Writes the file: UTF-8 without byte-order mark, the declaration without encoding, CR LF line
// ends, 2-space indentation, empty texts as empty-element tags, then the comment, the root, the
// template name and one <Field> per entry in the given order (the document form gives its 100
// slots). Characters that XML 1.0 cannot hold at all (control characters other than tab, line
// feed and carriage return, U+FFFE, U+FFFF, unpaired surrogates) are left out, so the file is
// always readable again. The file is written beside the target and moved into place when
// complete: on failure any previous file is untouched. A symbolic link is written through to
// the file it names; a target that is not a regular file (a pipe, a device) is refused and left
// alone. Throws DataFileError (WriteFailed).
void Write(const QString &path, const QString &templateName,
           const QList<DocumentDataEntry> &entries);

struct Contents
{
    QString TemplateName;
    // The complete entries, in document order, up to the first incomplete one, without those
    // whose name and value are both empty: those are the free slots of the form that wrote the
    // file, and they would otherwise all land on the first unnamed field and clear it.
    QList<DocumentDataEntry> Entries;
    // Empty when every entry had its name and value; otherwise why the entry after the last
    // one in Entries could not be taken. Reading stopped there.
    QString EntryError;
};

// Reads a file that may come from anywhere: refused unread when it is not a regular file or is
// larger than MaxFileBytes; looked over before parsing (DataFilePrescan: attributes, encoding)
// so that the time taken grows only with the file's size; parsed without network access,
// without loading or expanding anything a document type declaration could name (a file with
// such a declaration is refused outright), and checked for the root element and the
// template-name element. Throws DataFileError; a file with an incomplete entry is not an error
// here (see Contents::EntryError). Safe to call on any thread.
Contents Read(const QString &path);

// The reason given for a file with a document type declaration.
QString DocumentTypeRefusal();

// Keeps only the characters an XML 1.0 document can hold.
QString XmlSafe(const QString &text);

} // namespace DocumentDataFile
