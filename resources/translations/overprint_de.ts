<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutWindow</name>
    <message>
        <source>INVOICE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prints your data onto pre-printed paper forms.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click to close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>App</name>
    <message>
        <source>Overprint</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>The database reported a problem: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Something went wrong, and what you were doing was not finished. Your open work is still there; save it if you can.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ColorButton</name>
    <message>
        <source>Text colour</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DataFilePrescan</name>
    <message>
        <source>Save it as UTF-8 and import it again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is written in %1, an encoding Overprint does not read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file looks like UTF-16 without a byte-order mark or an XML declaration, which Overprint does not read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is written in UTF-16 but declares the encoding “%1”.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file declares the encoding “%1”, but its bytes are not written in it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file declares the encoding “%1”, which Overprint does not read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The element &lt;%1&gt; on line %2 carries more than %3 attributes; a document data file has none, so the file was not read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file holds a NUL character (line %1), which XML never allows: it is not a text file, or not in the encoding it claims.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DocumentDataFile</name>
    <message>
        <source>The file is not well-formed XML.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be searched for its entries.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file&apos;s outermost element &lt;%1&gt; belongs to the XML namespace “%2”; a document data file uses no namespace.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is XML, but not a document data file: its outermost element is &lt;%1&gt; of the XML namespace “%2”, where &lt;%3&gt; without a namespace was expected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is XML, but not a document data file: its outermost element is &lt;%1&gt; where &lt;%2&gt; was expected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file holds a document type declaration (DTD), which a document data file never has; it was not read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is larger than %1 MB, far too large for a document data file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The XML reader could not be started (out of memory?).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is XML, but holds no element at all.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file does not name its template.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entry %1 (line %2) has no &lt;%3&gt; element.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DocumentDataFile::Writer</name>
    <message>
        <source>The XML writer failed (out of memory?).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FieldStore</name>
    <message>
        <source>The field table holds an empty (NULL) value in a column that needs one.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FieldTableModel</name>
    <message>
        <source>No.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Italic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hidden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Word list</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileCommands</name>
    <message>
        <source>There is not enough memory to read the file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The values are saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import document values</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overprint document values (*.xml);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 does not say which template its values belong to, so they cannot be imported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 could not be read:

%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The values are for the template “%1”, which is not in your list of templates. Import that template first, or rename yours to match.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overprint templates (*.opkg);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exported “%1” to %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The template could not be exported:

%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imported “%1”; it is at the end of the list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The template could not be imported:

%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;Document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Word lists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>T&amp;ools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not a number in the settings, so the default is used: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Correct or remove these lines in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overprint on the web</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Templates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Word lists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tips</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the selected template as a document to fill in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the values you typed on the preview (F5)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the template or word list you are editing (Ctrl+S)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete template…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Design the selected template: size, scan and fields</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New word list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete word list…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print offsets…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xport values…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the values of this document to an XML file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Import values…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill a document with the values of an XML file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xport template…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Import template…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Black</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>B&amp;lue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Silver</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Manual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overprint on the &amp;web</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About Overprint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Theme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>That did not work: the database reported a problem.

%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database file

%1

is read-only. Overprint needs to write to it; allow writing to the file and start Overprint again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no database file at %1. Run overprint-initdb to install one (it adds a sample template to start with).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overprint could not start properly:

%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not connected to a database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ready. Pick a template on the left to fill it in.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type or pick the values, then Apply (F5) to see them on the preview.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill in: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sent to the printer. If the texts miss their boxes, adjust Tools &gt; Print offsets.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On the Fields tab, drag a rectangle on the preview to place the field you are editing; Add or Apply takes it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fields</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add the words this list offers; Save keeps them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have changes that are not saved yet. Save them now?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Added “%1” at the end of the list. Select it and choose Edit template to design it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the template “%1” with all its fields?

This cannot be undone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New word list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the word list “%1” with all its words?

Fields that use it will offer no choices any more.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The scan of this template could not be read; the preview shows the texts on an empty page.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PackageRowCheck</name>
    <message>
        <source>%1 is empty (NULL), and a value is needed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 holds binary data where a text belongs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 holds a text of %2 characters; at most %3 fit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 holds text where a number belongs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 holds binary data where a number belongs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 holds %2 where a whole number belongs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 holds %2, outside the whole numbers from %3 to %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 holds %2, which is not a finite number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 holds the negative size %2 mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 holds %2 mm, more than the %3 mm a form or field may measure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 holds %2 mm, farther off than the %3 mm a field may be placed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 holds the font size %2; sizes from %3 to %4 can be drawn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the template&apos;s column &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the column &quot;%1&quot; of a field</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it holds a field numbered %1, outside 1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it holds field %1 twice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the column &quot;%1&quot; of field %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PaperSizes</name>
    <message>
        <source>%1 landscape</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 portrait</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PdfPage</name>
    <message>
        <source>The file could not be opened as a PDF document.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The PDF document is protected by a password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The PDF document has no pages.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Printing</name>
    <message>
        <source>The page could not be printed. Check that the printer is switched on and connected, then try again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RegularFile</name>
    <message>
        <source>The file does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is %1, not a file, so it was not read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a named pipe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a socket</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a special file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is larger than %1 bytes.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SafeFileWrite</name>
    <message>
        <source>&quot;%1&quot; is a symbolic link that leads round in circles.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is %2, not a file; nothing was written to it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No file can be written in the folder &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be replaced: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SampleData</name>
    <message>
        <source>Delivery note no.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deliver to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Carrier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Packages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remarks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DELIVERY NOTE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Northwind Supplies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4 Harbour Road · Portsmouth PO1 3AB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quantity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Received in good order (signature)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thank you for your business.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Carriers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Collected by customer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delivery note (sample)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Harbour View Hotel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attn. Mrs J. Fairweather
22 Esplanade
Southsea PO4 0SW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bath towels, white, 70 x 140 cm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DPD Classic</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>The folder %1 cannot hold the lock that keeps Overprint from running twice.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overprint is already running, but it did not answer. Close it and try again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SocketListener</name>
    <message>
        <source>No listener: the port &quot;%1&quot; is not a number from 1 to 65535.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No listener on port %1: the code page &quot;%2&quot; is unknown.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No listener on port %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No listener on port %1: the address %2 is not valid.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No listener: port %1 is already in use.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Splash</name>
    <message>
        <source>DELIVERY NOTE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print data onto pre-printed forms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1 · starting…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TemplatePackage</name>
    <message>
        <source>The SQLite connection cannot be given its safety settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it holds a %1 (&quot;%2&quot;), which a template package never has</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its table &quot;%1&quot; is a virtual table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it has no table &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the column &quot;%1&quot; of table &quot;%2&quot; is computed, not stored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the table &quot;%1&quot; has no column &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the template&apos;s picture is too large: %1 x %2 pixels, more than the %3 MB a picture may take once decoded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the template&apos;s picture is not a picture that can be read (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is %1, not a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it holds no template (no template row with DocumentID 0)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the template no longer exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the built-in table definitions are missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The template package &quot;%1&quot; could not be written: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be imported as a template package: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The template from &quot;%1&quot; could not be added to the database: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TemplateStore</name>
    <message>
        <source>The template table holds an empty (NULL) value in a column that needs one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture could not be stored as PNG: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture &quot;%1&quot; could not be read: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The template %1 no longer exists.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WordListStore</name>
    <message>
        <source>The word list %1 no longer exists.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WordTableModel</name>
    <message>
        <source>No.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Word</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ZoomControl</name>
    <message>
        <source>Zoom (Ctrl+mouse wheel over the preview)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>frmLoadingIndicator</name>
    <message>
        <source>Loading, please wait…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>frmOptions</name>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print offsets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move every printed text to make up for where your printer puts the page. Positive values move the print right and down. One unit is 1/96 inch.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Horizontal:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Vertical:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>= %1 mm</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Prints data onto pre-printed paper forms.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Template packages to import and document value files to fill in.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ucAD</name>
    <message>
        <source>Dates that fill themselves</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date placeholders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type {dd}.{mm}.{yyyy} into a field and the form shows and prints today&apos;s date. Twelve placeholders cover the date and the time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hit the boxes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print offsets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Texts land a little off on paper? Measure the gap on one test print and set it once under Tools &gt; Print offsets. 10 mm are 37.8 units.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pick instead of typing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Word lists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Give a field a word list and its input offers those words: customers, units, terms of payment.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filled in by your programs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data listener</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your own programs can send field values over TCP, for example overprint-send Customer=&quot;ACME Ltd&quot;. You check and print.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share a template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Template packages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export a template with its fields and scan to one file; import it on another computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep what you typed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Document data files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export the values of a form to an XML file and import them again when the same form needs printing once more.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Draw where a field goes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drag placement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>While designing, drag a rectangle on the preview: the selected field takes its position and size.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Look closer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The slider in the status bar zooms the preview, so you can check small print against the scan before you print.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fields nobody types</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hidden fields</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A field hidden from entry prints its default value without a slot on the form: a fixed text, or today&apos;s date.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dark, blue or silver</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Themes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tools &gt; Theme changes the look of every window at once; your choice is kept for the next start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click to read more in the manual</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ucDocument</name>
    <message>
        <source>Export document values</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overprint document values (*.xml);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The values could not be saved to

%1

%2
Any file that was there before is unchanged.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The values could not be read:

%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only part of the values could be imported:

%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ucFUW</name>
    <message>
        <source>e.g. Carriers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A choice offered by the linked fields</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add the word as the last of the list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the selected word</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move the selected word up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do&amp;wn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move the selected word down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a copy of the selected word</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A&amp;pply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write the text into the selected word</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List &amp;name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Word:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The word list needs a name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The name must not be empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please type the word to add.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the word to delete first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the word &quot;%1&quot;?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the word to move up first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This word is already the first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the word to move down first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This word is already the last.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ucField</name>
    <message>
        <source> mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Label in the data-entry form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text the field starts with</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Em size in pixels of 1/96 inch (12 px = 9 pt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Bold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Italic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Wrap text at the field&apos;s width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hidden in &amp;data entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The field gets no entry row in the document; it still prints its default value.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drag a rectangle on the preview to set the position and size.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a field made from the editors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the selected field</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move the selected field up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do&amp;wn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move the selected field down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a copy of the selected field</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A&amp;pply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write the editors into the selected field</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>De&amp;fault value:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Word &amp;list:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F&amp;ont:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Co&amp;lour:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L&amp;eft:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Top:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wi&amp;dth:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Height:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Field</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position on the form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(no word list)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The field needs a name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The name must not be empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The size must be at least 1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the size as a number, for example 12.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A template holds at most %1 fields; this one is full.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please give the new field a name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the field to delete first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the field &quot;%1&quot;?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the field to move up first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This field is already the first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the field to move down first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This field is already the last.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ucTemplate</name>
    <message>
        <source>%1 x %2 mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>e.g. Delivery note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Templates are listed in ascending order of this number.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The scanned blank form shown under the fields. Clear it to remove the picture.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the scanned picture of the blank form, or a PDF file of it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Straighten picture…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level a scan that was fed slightly crooked, so its boxes run straight</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Order:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paper &amp;width:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paper &amp;height:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Picture:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The template needs a name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The name must not be empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pictures and PDF files (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the form&apos;s picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be used as the form&apos;s picture: %2

The template keeps its current picture.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; has %2 pages. Which one is the blank form?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page %1 of &quot;%2&quot; could not be rendered.

The template keeps its current picture.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be read as a picture (%2).

The template keeps its current picture.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set the paper size to %1 from the picture?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture is turned %1° clockwise. Straighten it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture is turned %1° anticlockwise. Straighten it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This template has no picture to straighten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture is straight: it is turned by less than %1°.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
