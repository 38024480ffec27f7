/*
 * Turns a template name and a list of name/value entries into an XML file and back, using libxml2
 * for both directions. Write composes the whole document in memory through Writer, and touches the
 * disk only once that has succeeded. Read narrows its input step by step: size limit, blank test,
 * DataFilePrescan, parser, root element, then XPath queries whose nodes are copied into Contents.
 * Failures leave as DataFileError with a kind and a translated text, except that one incomplete
 * entry ends the list early and is reported in Contents::EntryError.
 */
#include "DocumentDataFile.h"

#include "DataFilePrescan.h"
#include "RegularFile.h"
#include "SafeFileWrite.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlwriter.h>
#include <libxml/xpath.h>

#include <algorithm>
#include <memory>

namespace DocumentDataFile {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("DocumentDataFile", text);
}

// Only a cast: nothing is converted or copied, so text must already be UTF-8 and must outlive the
// call it is passed to.
const xmlChar *xml(const char *text)
{
    return reinterpret_cast<const xmlChar *>(text);
}

// libxml2 holds its strings as UTF-8 whatever encoding the file used, so one conversion fits every
// name and text.
QString fromXml(const xmlChar *text)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(text));
}

void initLibxml()
{
    // A function-local static is initialised once even when threads arrive together, so later
    // calls cost nothing.
    static const bool done = [] {
        xmlInitParser();
        return true;
    }();
    (void)done;
}

// The deleters from here on let unique_ptr release libxml2 objects when an exception is thrown.
// Each kind needs its own free function, and unique_ptr skips the call for a null pointer.
struct FreeDoc
{
    void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};
struct FreeParser
{
    void operator()(xmlParserCtxtPtr ctxt) const { xmlFreeParserCtxt(ctxt); }
};
struct FreeXPathContext
{
    void operator()(xmlXPathContextPtr context) const { xmlXPathFreeContext(context); }
};
struct FreeXPathObject
{
    void operator()(xmlXPathObjectPtr object) const { xmlXPathFreeObject(object); }
};
struct FreeWriter
{
    void operator()(xmlTextWriterPtr writer) const { xmlFreeTextWriter(writer); }
};
struct FreeBuffer
{
    void operator()(xmlBufferPtr buffer) const { xmlBufferFree(buffer); }
};
struct FreeXmlString
{
    void operator()(xmlChar *text) const { xmlFree(text); }
};

// --- writing --------------------------------------------------------------------------------

class Writer
{
public:
    Writer() : buffer_(xmlBufferCreate())
    {
        if (buffer_)
            writer_.reset(xmlNewTextWriterMemory(buffer_.get(), 0));
        // Covers both failures: without a buffer no writer is created, so writer_ is still null
        // here.
        if (!writer_)
            fail();
        check(xmlTextWriterSetIndent(writer_.get(), 1));
        check(xmlTextWriterSetIndentString(writer_.get(), xml("  ")));
    }

    // The xmlTextWriter functions return a negative number on failure and otherwise a byte count
    // or 0, so only negative results throw.
    void check(int result)
    {
        if (result < 0)
            fail();
    }

    [[noreturn]] static void fail()
    {
        throw DataFileError(DataFileError::Kind::WriteFailed,
                            QCoreApplication::translate("DocumentDataFile",
                                                        "The XML writer failed (out of memory?)."));
    }

    void startElement(const char *name)
    {
        check(xmlTextWriterStartElement(writer_.get(), xml(name)));
    }
    // Closes the innermost open element, so calls must mirror the startElement calls in reverse.
    void endElement() { check(xmlTextWriterEndElement(writer_.get())); }

    // An element with no text at all stays an empty-element tag; writing even an empty string
    // would give a start and an end tag.
    void textElement(const char *name, const QString &text)
    {
        startElement(name);
        // Filtered before the emptiness test, so a text made only of forbidden characters also
        // ends up as an empty-element tag.
        const QByteArray utf8 = XmlSafe(text).toUtf8();
        if (!utf8.isEmpty())
            check(xmlTextWriterWriteString(writer_.get(), xml(utf8.constData())));
        endElement();
    }

    // For calls that have no wrapper here; pass their result to check(). Null once finish() has
    // run.
    xmlTextWriterPtr get() { return writer_.get(); }

    // The finished document with CR LF line ends. libxml2 writes LF only; every LF in its
    // output is either layout or a line feed inside a text, and a reader turns CR LF back into
    // LF, so changing them all keeps the texts. A CR inside a text is already written as a
    // character reference and is not touched.
    QByteArray finish()
    {
        // Also closes any element still open. This must come before the reset, which destroys the
        // writer.
        check(xmlTextWriterEndDocument(writer_.get()));
        writer_.reset(); // flushes into the buffer
        // Copied with its explicit length, after the flush; read any earlier, the buffer could
        // lack the end of the document.
        const QByteArray lf(reinterpret_cast<const char *>(xmlBufferContent(buffer_.get())),
                            xmlBufferLength(buffer_.get()));
        QByteArray crlf;
        // Each LF grows by one byte, so the size is known up front: "a\nb\n" has 4 bytes and 2
        // line feeds and becomes 6 bytes.
        crlf.reserve(lf.size() + lf.count('\n'));
        for (const char c : lf) {
            if (c == '\n')
                crlf.append('\r');
            crlf.append(c);
        }
        return crlf;
    }

private:
    // The writer flushes into this buffer when freed but does not own it. Members are destroyed in
    // reverse order, so buffer_ must stay declared before writer_.
    std::unique_ptr<xmlBuffer, FreeBuffer> buffer_;
    std::unique_ptr<xmlTextWriter, FreeWriter> writer_;
};

// --- reading --------------------------------------------------------------------------------

// A document data file never declares a document type. Stopping at the declaration means no
// entity of it is ever declared, loaded or expanded, whatever the libxml2 version does with
// them by default.
void refuseDocumentType(void *context, const xmlChar *, const xmlChar *, const xmlChar *)
{
    // Read points _private at its own flag before parsing. The flag tells this deliberate stop
    // apart from broken markup, since both leave the parse unfinished.
    auto *ctxt = static_cast<xmlParserCtxtPtr>(context);
    *static_cast<bool *>(ctxt->_private) = true;
    xmlStopParser(ctxt);
}

QString parseErrorText(xmlParserCtxtPtr ctxt)
{
    const xmlError *error = xmlCtxtGetLastError(ctxt);
    if (!error || !error->message)
        return tr("The file is not well-formed XML.");
    // libxml2 ends its messages with a line feed, which trimmed() removes. The message is filled
    // in last, so a percent sign in it is not taken for a placeholder.
    const QString message = QString::fromUtf8(error->message).trimmed();
    return error->line > 0 ? tr("Line %1: %2").arg(error->line).arg(message) : message;
}

QString textOf(xmlNodePtr node)
{
    // xmlNodeGetContent returns a new string, joined from the text of all descendants, which the
    // caller must free with xmlFree.
    std::unique_ptr<xmlChar, FreeXmlString> content(xmlNodeGetContent(node));
    return content ? fromXml(content.get()) : QString(QLatin1String(""));
}

// Matches only elements without a namespace, and is case-sensitive. The type is tested first
// because other node kinds do not use the remaining fields in the same way.
bool isElement(xmlNodePtr node, const char *name)
{
    return node->type == XML_ELEMENT_NODE && node->ns == nullptr &&
           xmlStrEqual(node->name, xml(name));
}

// Looks at direct children only, stepping over white space and comments. When a name occurs twice
// the first one counts; null means there is none.
xmlNodePtr firstChildElement(xmlNodePtr parent, const char *name)
{
    for (xmlNodePtr child = parent->children; child; child = child->next) {
        if (isElement(child, name))
            return child;
    }
    return nullptr;
}

std::unique_ptr<xmlXPathObject, FreeXPathObject> select(xmlXPathContextPtr context,
                                                        const char *path)
{
    std::unique_ptr<xmlXPathObject, FreeXPathObject> result(
        xmlXPathEvalExpression(xml(path), context));
    // Null means the evaluation itself failed. A path that matches nothing still gives a result,
    // which count() reports as 0.
    if (!result)
        throw DataFileError(DataFileError::Kind::Malformed,
                            tr("The file could not be searched for its entries."));
    return result;
}

// True for no bytes at all, for a lone UTF-8 byte-order mark, and for a mark followed only by XML
// white space.
bool isBlank(const QByteArray &bytes)
{
    const QByteArray content = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    return std::all_of(content.begin(), content.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// Why the outermost element is not ours, in terms of what it is.
QString wrongRoot(xmlNodePtr root)
{
    const QString local = fromXml(root->name);
    const QString expected = QLatin1String(RootElement);
    if (root->ns && root->ns->href) {
        const QString uri = fromXml(root->ns->href);
        // Right name, wrong namespace: naming only the element would be confusing here, as it
        // looks like the expected one. Both values go into one arg() call, so a "%2" inside a name
        // or URI is not replaced again.
        if (local == expected)
            return tr("The file's outermost element <%1> belongs to the XML namespace “%2”; a "
                      "document data file uses no namespace.")
                .arg(local, uri);
        return tr("The file is XML, but not a document data file: its outermost element is "
                  "<%1> of the XML namespace “%2”, where <%3> without a namespace was expected.")
            .arg(local, uri, expected);
    }
    return tr("The file is XML, but not a document data file: its outermost element is <%1> "
              "where <%2> was expected.")
        .arg(local, expected);
}

// libxml2 may leave the node set null when nothing matched, so it is tested before its size is
// read.
int count(const xmlXPathObject &result)
{
    return result.nodesetval ? result.nodesetval->nodeNr : 0;
}

} // namespace

// Drops the characters XML 1.0 forbids, so that the written file can be read back. "A", U+0001,
// "B" becomes "AB"; tab, LF and CR stay.
QString XmlSafe(const QString &text)
{
    QString safe;
    safe.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A complete surrogate pair is one character above U+FFFF and is kept whole, with ++i
        // stepping over its second half. A lone half falls through to the range test, which
        // excludes D800 to DFFF, and is dropped.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            safe.append(c);
            safe.append(text.at(++i));
            continue;
        }
        const char16_t u = c.unicode();
        const bool allowed = u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF) ||
                             (u >= 0xE000 && u <= 0xFFFD);
        if (allowed)
            safe.append(c);
    }
    return safe;
}

void Write(const QString &path, const QString &templateName,
           const QList<DocumentDataEntry> &entries)
{
    initLibxml();
    Writer writer;
    writer.check(xmlTextWriterStartDocument(writer.get(), "1.0", nullptr, "no"));
    writer.check(xmlTextWriterWriteComment(writer.get(), xml(Comment)));
    writer.startElement(RootElement);
    writer.textElement(TemplateElement, templateName);
    writer.startElement(FieldListElement);
    for (const DocumentDataEntry &entry : entries) {
        writer.startElement(FieldElement);
        writer.textElement(NameElement, entry.Name);
        writer.textElement(ValueElement, entry.Value);
        writer.endElement();
    }
    writer.endElement();
    writer.endElement();
    const QByteArray bytes = writer.finish();

    QString target;
    try {
        // A FileWriteError is turned into a DataFileError, so callers have one type to catch.
        target = SafeFileWrite::resolveTarget(path);
    } catch (const FileWriteError &error) {
        throw DataFileError(DataFileError::Kind::WriteFailed, error.message());
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so an earlier
    // failure leaves an existing file as it was.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        throw DataFileError(DataFileError::Kind::WriteFailed, file.errorString());
    // Flushed here because QSaveFile::commit() does not notice a failure of the final flush
    // of its buffer (Qt 6.4) and would move a truncated file into place.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        // Copied before cancelWriting(), so the text reported is that of the failed write.
        const QString reason = file.errorString();
        file.cancelWriting();
        throw DataFileError(DataFileError::Kind::WriteFailed, reason);
    }
    if (!file.commit())
        throw DataFileError(DataFileError::Kind::WriteFailed, file.errorString());
}

QString DocumentTypeRefusal()
{
    return tr("The file holds a document type declaration (DTD), which a document data file "
              "never has; it was not read.");
}

Contents Read(const QString &path)
{
    initLibxml();
    QByteArray bytes;
    try {
        bytes = RegularFile::read(path, MaxFileBytes);
    } catch (const RegularFile::ReadError &error) {
        if (error.reason() == RegularFile::ReadError::Reason::TooLarge)
            throw DataFileError(
                DataFileError::Kind::Unreadable,
                tr("The file is larger than %1 MB, far too large for a document data file.")
                    .arg(MaxFileBytes / (1024 * 1024)));
        throw DataFileError(DataFileError::Kind::Unreadable, error.message());
    }
    // Tested before the scan and the parser, so that a blank file is called empty and not broken
    // markup.
    if (isBlank(bytes))
        throw DataFileError(DataFileError::Kind::Malformed, tr("The file is empty."));
    DataFilePrescan::check(bytes);

    std::unique_ptr<xmlParserCtxt, FreeParser> ctxt(xmlNewParserCtxt());
    if (!ctxt || !ctxt->sax)
        throw DataFileError(DataFileError::Kind::Unreadable,
                            tr("The XML reader could not be started (out of memory?)."));
    // Must outlive the parse, because the callback writes to it through _private.
    bool hasDocumentType = false;
    ctxt->_private = &hasDocumentType;
    ctxt->sax->internalSubset = refuseDocumentType;

    // No XML_PARSE_NOENT (entities would be expanded), no DTDLOAD/DTDATTR/DTDVALID (external
    // subsets would be fetched), no HUGE (libxml2 keeps its own size limits).
    int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
#if LIBXML_VERSION >= 21300
    options |= XML_PARSE_NO_XXE;
#endif
    std::unique_ptr<xmlDoc, FreeDoc> doc(xmlCtxtReadMemory(
        ctxt.get(), bytes.constData(), int(bytes.size()), nullptr, nullptr, options));
    // Comes before the well-formedness test: stopping at the declaration also leaves the document
    // unfinished, and would otherwise be reported as a syntax error.
    if (hasDocumentType || (doc && (doc->intSubset || doc->extSubset)))
        throw DataFileError(DataFileError::Kind::NotDataFile, DocumentTypeRefusal());
    if (!doc || !ctxt->wellFormed)
        throw DataFileError(DataFileError::Kind::Malformed, parseErrorText(ctxt.get()));

    const xmlNodePtr root = xmlDocGetRootElement(doc.get());
    if (!root)
        throw DataFileError(DataFileError::Kind::NotDataFile,
                            tr("The file is XML, but holds no element at all."));
    if (!isElement(root, RootElement))
        throw DataFileError(DataFileError::Kind::NotDataFile, wrongRoot(root));

    // Declared after doc so that it is destroyed first; the context and the node sets found
    // through it point into the document's tree.
    std::unique_ptr<xmlXPathContext, FreeXPathContext> xpath(xmlXPathNewContext(doc.get()));
    if (!xpath)
        throw DataFileError(DataFileError::Kind::Unreadable,
                            tr("The XML reader could not be started (out of memory?)."));

    Contents contents;
    const auto templates = select(xpath.get(), TemplatePath);
    // Only a missing element is refused. One that is present but empty gives an empty template
    // name, and of several the first is used.
    if (count(*templates) == 0)
        throw DataFileError(DataFileError::Kind::NoTemplateName,
                            tr("The file does not name its template."));
    contents.TemplateName = textOf(templates->nodesetval->nodeTab[0]);

    const auto fields = select(xpath.get(), FieldPath);
    for (int i = 0; i < count(*fields); ++i) {
        const xmlNodePtr field = fields->nodesetval->nodeTab[i];
        const xmlNodePtr name = firstChildElement(field, NameElement);
        const xmlNodePtr value = firstChildElement(field, ValueElement);
        if (!name || !value) {
            // Entries read so far are kept and reading stops here. With i at 2 the text names
            // entry 3; when both elements are missing, the name is the one reported.
            contents.EntryError = tr("Entry %1 (line %2) has no <%3> element.")
                                      .arg(i + 1)
                                      .arg(xmlGetLineNo(field))
                                      .arg(QLatin1String(name ? ValueElement : NameElement));
            break;
        }
        DocumentDataEntry entry{textOf(name), textOf(value)};
        // Document::Entries lists all 100 slots, so a file written from it holds empty pairs for
        // unused ones; those are skipped. An entry with only a name or only a value is kept.
        if (!entry.Name.isEmpty() || !entry.Value.isEmpty())
            contents.Entries.append(std::move(entry));
    }
    return contents;
}

} // namespace DocumentDataFile
