<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutWindow</name>
    <message>
        <source>INVOICE</source>
        <translation>RECHNUNG</translation>
    </message>
    <message>
        <source>Prints your data onto pre-printed paper forms.</source>
        <translation>Druckt Ihre Daten auf vorgedruckte Formulare.</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Click to close</source>
        <translation>Zum Schließen klicken</translation>
    </message>
    <message>
        <source>ACME Ltd.</source>
        <translation>ACME GmbH</translation>
    </message>
    <message>
        <source>40 x Bolts</source>
        <translation>40 x Schrauben</translation>
    </message>
    <message>
        <source>EUR %1</source>
        <translation>%1 EUR</translation>
    </message>
</context>
<context>
    <name>App</name>
    <message>
        <source>Overprint</source>
        <translation>Overprint</translation>
    </message>
    <message>
        <source>The database setting cannot be used: %1</source>
        <translation>Die Datenbank-Einstellung ist nicht verwendbar: %1</translation>
    </message>
    <message>
        <source>Qt&apos;s PostgreSQL driver is not installed (the Debian package is libqt6sql6-psql).</source>
        <translation>Der PostgreSQL-Treiber von Qt ist nicht installiert (das Debian-Paket heißt libqt6sql6-psql).</translation>
    </message>
    <message>
        <source>The database %1 on the server holds no templates yet. Run overprint-initdb --server with its address to set it up.</source>
        <translation>Die Datenbank %1 auf dem Server enthält noch keine Vorlagen. Richten Sie sie mit overprint-initdb --server und ihrer Adresse ein.</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>The database reported a problem: %1</source>
        <translation>Die Datenbank meldet ein Problem: %1</translation>
    </message>
    <message>
        <source>Something went wrong, and what you were doing was not finished. Your open work is still there; save it if you can.</source>
        <translation>Etwas ist schiefgegangen, und Ihr letzter Schritt wurde nicht abgeschlossen. Ihre offene Arbeit ist noch da; speichern Sie sie, wenn möglich.</translation>
    </message>
</context>
<context>
    <name>BarcodeRule</name>
    <message>
        <source>the field&apos;s box has no width or height for the barcode</source>
        <translation>das Feld hat keine Breite oder Höhe für den Strichcode</translation>
    </message>
    <message>
        <source>the value is too long for the box: as %1 it needs a box at least %2 mm wide</source>
        <translation>der Wert ist zu lang für das Feld: als %1 braucht er ein Feld von mindestens %2 mm Breite</translation>
    </message>
    <message>
        <source>the value is too long for the box: as %1 it needs a box at least %2 mm high</source>
        <translation>der Wert ist zu lang für das Feld: als %1 braucht er ein Feld von mindestens %2 mm Höhe</translation>
    </message>
    <message>
        <source>%1 cannot be printed: %2</source>
        <translation>%1 kann nicht gedruckt werden: %2</translation>
    </message>
    <message>
        <source>the box is too low for the bars: it needs to be at least %1 mm high</source>
        <translation>das Feld ist zu niedrig für die Striche: es muss mindestens %1 mm hoch sein</translation>
    </message>
</context>
<context>
    <name>BarcodeSymbol</name>
    <message>
        <source>the field is not a barcode</source>
        <translation>das Feld ist kein Strichcode</translation>
    </message>
    <message>
        <source>%1 cannot hold this value (%2)</source>
        <translation>%1 kann diesen Wert nicht aufnehmen (%2)</translation>
    </message>
    <message>
        <source>the value is too long for %1 (%2)</source>
        <translation>der Wert ist zu lang für %1 (%2)</translation>
    </message>
    <message>
        <source>%1 cannot hold this value</source>
        <translation>%1 kann diesen Wert nicht aufnehmen</translation>
    </message>
    <message>
        <source>Code 128 holds only the letters, digits and signs of plain ASCII; &quot;%1&quot; is not one of them</source>
        <translation>Code 128 enthält nur die Buchstaben, Ziffern und Zeichen von einfachem ASCII; „%1“ gehört nicht dazu</translation>
    </message>
    <message>
        <source>Code 128 holds at most 80 characters</source>
        <translation>Code 128 enthält höchstens 80 Zeichen</translation>
    </message>
    <message>
        <source>Code 39 holds only capital letters, digits, spaces and - . $ / + %; &quot;%1&quot; is not one of them</source>
        <translation>Code 39 enthält nur Großbuchstaben, Ziffern, Leerzeichen und - . $ / + %; „%1“ gehört nicht dazu</translation>
    </message>
    <message>
        <source>Code 39 holds at most 80 characters</source>
        <translation>Code 39 enthält höchstens 80 Zeichen</translation>
    </message>
    <message>
        <source>%1 holds digits only</source>
        <translation>%1 enthält nur Ziffern</translation>
    </message>
    <message>
        <source>%1 needs %2 digits, or %3 without the check digit; this value has %4</source>
        <translation>%1 braucht %2 Ziffern, oder %3 ohne Prüfziffer; dieser Wert hat %4</translation>
    </message>
    <message>
        <source>the check digit is %1, but %2 is right for these digits</source>
        <translation>die Prüfziffer ist %1, für diese Ziffern ist aber %2 richtig</translation>
    </message>
    <message>
        <source>ITF holds digits only</source>
        <translation>ITF enthält nur Ziffern</translation>
    </message>
    <message>
        <source>ITF holds an even number of digits; this value has %1</source>
        <translation>ITF enthält eine gerade Anzahl Ziffern; dieser Wert hat %1</translation>
    </message>
    <message>
        <source>ITF holds at most 80 digits</source>
        <translation>ITF enthält höchstens 80 Ziffern</translation>
    </message>
    <message>
        <source>barcodes cannot be drawn here (%1)</source>
        <translation>Strichcodes können hier nicht gezeichnet werden (%1)</translation>
    </message>
    <message>
        <source>Data Matrix holds only the letters and signs of Western European languages (ISO 8859-1); &quot;%1&quot; is not one of them</source>
        <translation>Data Matrix enthält nur die Buchstaben und Zeichen westeuropäischer Sprachen (ISO 8859-1); „%1“ gehört nicht dazu</translation>
    </message>
</context>
<context>
    <name>CalibrationSheet</name>
    <message>
        <source>Overprint calibration sheet</source>
        <translation>Overprint-Kalibrierblatt</translation>
    </message>
    <message>
        <source>PDF file or unnamed printer</source>
        <translation>PDF-Datei oder Drucker ohne Namen</translation>
    </message>
    <message>
        <source>Printed for: %1. Corrections in force: offset %2 mm across, %3 mm down; scale %4 % across, %5 % down.</source>
        <translation>Gedruckt für: %1. Geltende Korrekturen: Versatz %2 mm waagerecht, %3 mm senkrecht; Maßstab %4 % waagerecht, %5 % senkrecht.</translation>
    </message>
    <message>
        <source>1. Print this sheet on plain paper from the tray you use for your forms.
2. At the top-left crosshair, measure with a ruler from the paper&apos;s left edge the X distance printed beside it, and from the top edge the Y distance; mark that point with a pencil.
3. Read the scale of each arm at your mark: that is the deviation in millimetres (+ means the print went right or down). Write down X and Y.
4. Do the same at the bottom-right crosshair.
5. Enter the four readings in the dialog Overprint shows after printing. The other crosshairs are for checking the result.</source>
        <translation>1. Drucken Sie dieses Blatt auf leeres Papier aus dem Fach, das Sie für Ihre Formulare verwenden.
2. Messen Sie am Fadenkreuz oben links mit einem Lineal von der linken Papierkante den daneben gedruckten X-Abstand und von der oberen Kante den Y-Abstand; markieren Sie diesen Punkt mit einem Bleistift.
3. Lesen Sie an Ihrer Markierung die Skala jedes Arms ab: Das ist die Abweichung in Millimetern (+ heißt, der Druck liegt weiter rechts oder unten). Notieren Sie X und Y.
4. Machen Sie dasselbe am Fadenkreuz unten rechts.
5. Tragen Sie die vier Werte in den Dialog ein, den Overprint nach dem Drucken zeigt. Die übrigen Fadenkreuze dienen zur Kontrolle.</translation>
    </message>
    <message>
        <source>X %1 mm
Y %2 mm</source>
        <translation>X %1 mm
Y %2 mm</translation>
    </message>
</context>
<context>
    <name>ColorButton</name>
    <message>
        <source>Text colour</source>
        <translation>Textfarbe</translation>
    </message>
</context>
<context>
    <name>ConnectionRecovery</name>
    <message>
        <source>The connection to the database server ended during a change; nothing of that change was stored.</source>
        <translation>Die Verbindung zum Datenbankserver endete während einer Änderung; von dieser Änderung wurde nichts gespeichert.</translation>
    </message>
    <message>
        <source>The database server did not answer.</source>
        <translation>Der Datenbankserver hat nicht geantwortet.</translation>
    </message>
</context>
<context>
    <name>CsvTable</name>
    <message>
        <source>The text is not UTF-8. Save the file as UTF-8 (&quot;CSV UTF-8&quot; in most spreadsheets) and try again.</source>
        <translation>Der Text ist nicht in UTF-8. Speichern Sie die Datei als UTF-8 („CSV UTF-8“ in den meisten Tabellenkalkulationen) und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Text follows a closing quote; a cell that starts with a quote must end with one, and a quote inside it is written twice.</source>
        <translation>Nach einem schließenden Anführungszeichen folgt Text; eine Zelle, die mit einem Anführungszeichen beginnt, muss mit einem enden, und ein Anführungszeichen darin wird doppelt geschrieben.</translation>
    </message>
    <message>
        <source>A quoted cell is not closed: its closing quote is missing.</source>
        <translation>Eine Zelle in Anführungszeichen ist nicht geschlossen: das schließende Anführungszeichen fehlt.</translation>
    </message>
    <message>
        <source>There is no header row naming the fields.</source>
        <translation>Es gibt keine Kopfzeile mit den Feldnamen.</translation>
    </message>
    <message>
        <source>The text holds a NUL character, which no CSV table has: the file is UTF-16 or no text at all. Save it as UTF-8 (&quot;CSV UTF-8&quot; in most spreadsheets) and try again.</source>
        <translation>Der Text enthält ein NUL-Zeichen, das keine CSV-Tabelle hat: Die Datei ist UTF-16 oder gar kein Text. Speichern Sie sie als UTF-8 (in den meisten Tabellenprogrammen „CSV UTF-8“) und versuchen Sie es erneut.</translation>
    </message>
</context>
<context>
    <name>CupsLibrary</name>
    <message>
        <source>The printing system&apos;s library could not be loaded: %1</source>
        <translation>Die Bibliothek des Drucksystems konnte nicht geladen werden: %1</translation>
    </message>
    <message>
        <source>The printing system&apos;s library lacks %1: %2</source>
        <translation>Der Bibliothek des Drucksystems fehlt %1: %2</translation>
    </message>
</context>
<context>
    <name>DataFilePrescan</name>
    <message>
        <source>Save it as UTF-8 and import it again.</source>
        <translation>Speichern Sie sie als UTF-8 und importieren Sie sie erneut.</translation>
    </message>
    <message>
        <source>The file is written in %1, an encoding Overprint does not read.</source>
        <translation>Die Datei ist in %1 geschrieben, einer Kodierung, die Overprint nicht liest.</translation>
    </message>
    <message>
        <source>The file looks like UTF-16 without a byte-order mark or an XML declaration, which Overprint does not read.</source>
        <translation>Die Datei sieht nach UTF-16 ohne Byte-Order-Mark oder XML-Deklaration aus; das liest Overprint nicht.</translation>
    </message>
    <message>
        <source>The file is written in UTF-16 but declares the encoding “%1”.</source>
        <translation>Die Datei ist in UTF-16 geschrieben, gibt aber die Kodierung „%1“ an.</translation>
    </message>
    <message>
        <source>The file declares the encoding “%1”, but its bytes are not written in it.</source>
        <translation>Die Datei gibt die Kodierung „%1“ an, ihre Bytes sind aber nicht darin geschrieben.</translation>
    </message>
    <message>
        <source>The file declares the encoding “%1”, which Overprint does not read.</source>
        <translation>Die Datei gibt die Kodierung „%1“ an, die Overprint nicht liest.</translation>
    </message>
    <message>
        <source>The element &lt;%1&gt; on line %2 carries more than %3 attributes; a document data file has none, so the file was not read.</source>
        <translation>Das Element &lt;%1&gt; in Zeile %2 trägt mehr als %3 Attribute; eine Dokumentdatendatei hat keine, daher wurde die Datei nicht gelesen.</translation>
    </message>
    <message>
        <source>The file holds a NUL character (line %1), which XML never allows: it is not a text file, or not in the encoding it claims.</source>
        <translation>Die Datei enthält ein NUL-Zeichen (Zeile %1), das XML nie erlaubt: Sie ist keine Textdatei oder nicht in der angegebenen Kodierung.</translation>
    </message>
</context>
<context>
    <name>DatabaseAddress</name>
    <message>
        <source>A password does not belong in the setting, where anyone who can read the settings file would find it. Put it in ~/.pgpass (or a service file) instead; PostgreSQL reads it from there.</source>
        <translation>Ein Passwort gehört nicht in die Einstellung, wo es jeder findet, der die Einstellungsdatei lesen kann. Legen Sie es stattdessen in ~/.pgpass (oder einer Dienstdatei) ab; PostgreSQL liest es von dort.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a connection keyword PostgreSQL knows.</source>
        <translation>„%1“ ist kein Verbindungsschlüsselwort, das PostgreSQL kennt.</translation>
    </message>
    <message>
        <source>The value of &quot;%1&quot; holds a control character.</source>
        <translation>Der Wert von „%1“ enthält ein Steuerzeichen.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no port number (1 to 65535).</source>
        <translation>„%1“ ist keine Portnummer (1 bis 65535).</translation>
    </message>
    <message>
        <source>The value of &quot;%1&quot; holds a semicolon, which cannot be passed on to the server.</source>
        <translation>Der Wert von „%1“ enthält ein Semikolon, das sich nicht an den Server weitergeben lässt.</translation>
    </message>
    <message>
        <source>This is not a valid address: %1</source>
        <translation>Dies ist keine gültige Adresse: %1</translation>
    </message>
    <message>
        <source>The address may not end in a # part.</source>
        <translation>Die Adresse darf nicht mit einem #-Teil enden.</translation>
    </message>
    <message>
        <source>Write the address as postgresql://user@host/database, or as keyword=value pairs such as host=server dbname=forms.</source>
        <translation>Schreiben Sie die Adresse als postgresql://benutzer@rechner/datenbank oder als Paare schlüsselwort=wert, etwa host=server dbname=formulare.</translation>
    </message>
    <message>
        <source>A quoted value of &quot;%1&quot; has no closing quote.</source>
        <translation>Ein Wert von „%1“ in Anführungszeichen hat kein schließendes Anführungszeichen.</translation>
    </message>
    <message>
        <source>No server is given.</source>
        <translation>Es ist kein Server angegeben.</translation>
    </message>
    <message>
        <source>Only PostgreSQL servers are supported; the address starts with postgresql://.</source>
        <translation>Nur PostgreSQL-Server werden unterstützt; die Adresse beginnt mit postgresql://.</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
</context>
<context>
    <name>DocumentDataFile</name>
    <message>
        <source>The file is not well-formed XML.</source>
        <translation>Die Datei ist kein wohlgeformtes XML.</translation>
    </message>
    <message>
        <source>Line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>The file could not be searched for its entries.</source>
        <translation>Die Datei konnte nicht nach ihren Einträgen durchsucht werden.</translation>
    </message>
    <message>
        <source>The file&apos;s outermost element &lt;%1&gt; belongs to the XML namespace “%2”; a document data file uses no namespace.</source>
        <translation>Das äußerste Element &lt;%1&gt; der Datei gehört zum XML-Namensraum „%2“; eine Dokumentdatendatei verwendet keinen Namensraum.</translation>
    </message>
    <message>
        <source>The file is XML, but not a document data file: its outermost element is &lt;%1&gt; of the XML namespace “%2”, where &lt;%3&gt; without a namespace was expected.</source>
        <translation>Die Datei ist XML, aber keine Dokumentdatendatei: Ihr äußerstes Element ist &lt;%1&gt; aus dem XML-Namensraum „%2“, erwartet wurde &lt;%3&gt; ohne Namensraum.</translation>
    </message>
    <message>
        <source>The file is XML, but not a document data file: its outermost element is &lt;%1&gt; where &lt;%2&gt; was expected.</source>
        <translation>Die Datei ist XML, aber keine Dokumentdatendatei: Ihr äußerstes Element ist &lt;%1&gt;, erwartet wurde &lt;%2&gt;.</translation>
    </message>
    <message>
        <source>The file holds a document type declaration (DTD), which a document data file never has; it was not read.</source>
        <translation>Die Datei enthält eine Dokumenttyp-Deklaration (DTD), die eine Dokumentdatendatei nie hat; sie wurde nicht gelesen.</translation>
    </message>
    <message>
        <source>The file is larger than %1 MB, far too large for a document data file.</source>
        <translation>Die Datei ist größer als %1 MB, viel zu groß für eine Dokumentdatendatei.</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>Die Datei ist leer.</translation>
    </message>
    <message>
        <source>The XML reader could not be started (out of memory?).</source>
        <translation>Der XML-Leser konnte nicht gestartet werden (zu wenig Speicher?).</translation>
    </message>
    <message>
        <source>The file is XML, but holds no element at all.</source>
        <translation>Die Datei ist XML, enthält aber überhaupt kein Element.</translation>
    </message>
    <message>
        <source>The file does not name its template.</source>
        <translation>Die Datei nennt ihre Vorlage nicht.</translation>
    </message>
    <message>
        <source>Entry %1 (line %2) has no &lt;%3&gt; element.</source>
        <translation>Eintrag %1 (Zeile %2) hat kein Element &lt;%3&gt;.</translation>
    </message>
    <message>
        <source>The XML writer failed (out of memory?).</source>
        <translation>Der XML-Schreiber ist gescheitert (zu wenig Speicher?).</translation>
    </message>
</context>
<context>
    <name>FieldBarcodeStore</name>
    <message>
        <source>The built-in definition of the barcode table is missing.</source>
        <translation>Die eingebaute Definition der Strichcode-Tabelle fehlt.</translation>
    </message>
    <message>
        <source>a barcode row belongs to no field of the template</source>
        <translation>eine Strichcode-Zeile gehört zu keinem Feld der Vorlage</translation>
    </message>
    <message>
        <source>the barcode of field %1</source>
        <translation>der Strichcode von Feld %1</translation>
    </message>
    <message>
        <source>%1 is given twice</source>
        <translation>%1 ist doppelt angegeben</translation>
    </message>
    <message>
        <source>%1 names no symbology</source>
        <translation>%1 nennt keine Symbologie</translation>
    </message>
    <message>
        <source>%1 names the symbology &quot;%2&quot;, which this program does not know</source>
        <translation>%1 nennt die Symbologie „%2“, die dieses Programm nicht kennt</translation>
    </message>
    <message>
        <source>%1 holds a value that is not a whole number</source>
        <translation>%1 enthält einen Wert, der keine ganze Zahl ist</translation>
    </message>
    <message>
        <source>%1 holds %2 where yes (1) or no (0) belongs</source>
        <translation>%1 enthält %2, wo Ja (1) oder Nein (0) hingehört</translation>
    </message>
    <message>
        <source>%1 has error-correction level %2; %3 has levels 0 to %4</source>
        <translation>%1 hat die Fehlerkorrekturstufe %2; %3 hat die Stufen 0 bis %4</translation>
    </message>
    <message>
        <source>%1 takes its value from field %2, which the template does not have</source>
        <translation>%1 übernimmt seinen Wert aus Feld %2, das die Vorlage nicht hat</translation>
    </message>
</context>
<context>
    <name>FieldPlacement</name>
    <message>
        <source>Select a field in the list first, then double-click inside a box of the form to place it there.</source>
        <translation>Wählen Sie zuerst ein Feld in der Liste und doppelklicken Sie dann in ein Kästchen des Formulars, um es dort zu platzieren.</translation>
    </message>
    <message>
        <source>This template has no scan of the form to find boxes on.</source>
        <translation>Diese Vorlage hat keinen Scan des Formulars, auf dem Kästchen gesucht werden könnten.</translation>
    </message>
    <message>
        <source>No printed box was found there. Double-click inside a box of the form, or drag a rectangle for the field.</source>
        <translation>Dort wurde kein gedrucktes Kästchen gefunden. Doppelklicken Sie in ein Kästchen des Formulars oder ziehen Sie ein Rechteck für das Feld auf.</translation>
    </message>
    <message>
        <source>The field now fills the box you double-clicked.</source>
        <translation>Das Feld füllt jetzt das Kästchen, auf das Sie doppelgeklickt haben.</translation>
    </message>
</context>
<context>
    <name>FieldStore</name>
    <message>
        <source>The field table holds an empty (NULL) value in a column that needs one.</source>
        <translation>Die Feldtabelle enthält einen leeren Wert (NULL) in einer Spalte, die einen braucht.</translation>
    </message>
</context>
<context>
    <name>FieldTableModel</name>
    <message>
        <source>No.</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Wrap</source>
        <translation>Umbruch</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Hidden</source>
        <translation>Verborgen</translation>
    </message>
    <message>
        <source>Default value</source>
        <translation>Vorgabewert</translation>
    </message>
    <message>
        <source>Word list</source>
        <translation>Wortliste</translation>
    </message>
    <message>
        <source>The editors below hold changes to this field that are not applied yet.</source>
        <translation>Die Eingabefelder unten enthalten Änderungen an diesem Feld, die noch nicht übernommen sind.</translation>
    </message>
    <message>
        <source>Em size in pixels of 1/96 inch</source>
        <translation>Geviertgröße in Pixeln zu 1/96 Zoll</translation>
    </message>
    <message>
        <source>%1 px (%2 pt)</source>
        <translation>%1 px (%2 pt)</translation>
    </message>
    <message>
        <source>Not bold</source>
        <translation>Nicht fett</translation>
    </message>
    <message>
        <source>Not italic</source>
        <translation>Nicht kursiv</translation>
    </message>
    <message>
        <source>Wraps</source>
        <translation>Bricht um</translation>
    </message>
    <message>
        <source>Does not wrap</source>
        <translation>Bricht nicht um</translation>
    </message>
    <message>
        <source>Shown</source>
        <translation>Angezeigt</translation>
    </message>
    <message>
        <source>Barcode</source>
        <translation>Strichcode</translation>
    </message>
</context>
<context>
    <name>FileCommands</name>
    <message>
        <source>There is not enough memory to read the file.</source>
        <translation>Zum Lesen der Datei reicht der Speicher nicht.</translation>
    </message>
    <message>
        <source>The values are saved.</source>
        <translation>Die Werte sind gespeichert.</translation>
    </message>
    <message>
        <source>Import document values</source>
        <translation>Dokumentwerte importieren</translation>
    </message>
    <message>
        <source>Overprint document values (*.xml);;All files (*)</source>
        <translation>Overprint-Dokumentwerte (*.xml);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>The file %1 does not say which template its values belong to, so they cannot be imported.</source>
        <translation>Die Datei %1 sagt nicht, zu welcher Vorlage ihre Werte gehören; sie können daher nicht importiert werden.</translation>
    </message>
    <message>
        <source>The file %1 could not be read:

%2</source>
        <translation>Die Datei %1 konnte nicht gelesen werden:

%2</translation>
    </message>
    <message>
        <source>The values are for the template “%1”, which is not in your list of templates. Import that template first, or rename yours to match.</source>
        <translation>Die Werte gehören zur Vorlage „%1“, die nicht in Ihrer Vorlagenliste steht. Importieren Sie zuerst diese Vorlage, oder benennen Sie Ihre passend um.</translation>
    </message>
    <message>
        <source>Export template</source>
        <translation>Vorlage exportieren</translation>
    </message>
    <message>
        <source>Overprint templates (*.opkg);;All files (*)</source>
        <translation>Overprint-Vorlagen (*.opkg);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Exported “%1” to %2.</source>
        <translation>„%1“ nach %2 exportiert.</translation>
    </message>
    <message>
        <source>The template could not be exported:

%1</source>
        <translation>Die Vorlage konnte nicht exportiert werden:

%1</translation>
    </message>
    <message>
        <source>Import template</source>
        <translation>Vorlage importieren</translation>
    </message>
    <message>
        <source>Imported “%1”; it is at the end of the list.</source>
        <translation>„%1“ importiert; sie steht am Ende der Liste.</translation>
    </message>
    <message>
        <source>The template could not be imported:

%1</source>
        <translation>Die Vorlage konnte nicht importiert werden:

%1</translation>
    </message>
    <message>
        <source>Filled “%1” with the values from %2.</source>
        <translation>„%1“ mit den Werten aus %2 gefüllt.</translation>
    </message>
    <message>
        <source>The template has changes that are not saved yet, and a package holds the saved template. Save the changes first?</source>
        <translation>Die Vorlage hat noch nicht gespeicherte Änderungen, und ein Paket enthält die gespeicherte Vorlage. Die Änderungen zuerst speichern?</translation>
    </message>
    <message>
        <source>No template was imported from %1.</source>
        <translation>Aus %1 wurde keine Vorlage importiert.</translation>
    </message>
    <message>
        <source>No values were imported from %1.</source>
        <translation>Aus %1 wurden keine Werte importiert.</translation>
    </message>
    <message>
        <source>Filled “%1” with only part of the values from %2.</source>
        <translation>„%1“ nur mit einem Teil der Werte aus %2 gefüllt.</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>The manual is not installed. Overprint looks for it at

%1

Install Overprint again to get it back.</source>
        <translation>Das Handbuch ist nicht installiert. Overprint sucht es unter

%1

Installieren Sie Overprint erneut, um es zurückzubekommen.</translation>
    </message>
    <message>
        <source>No web browser could be opened for this address:

%1

You can copy it into a browser yourself.</source>
        <translation>Für diese Adresse konnte kein Webbrowser geöffnet werden:

%1

Sie können sie selbst in einen Browser kopieren.</translation>
    </message>
    <message>
        <source>The desktop said: %1</source>
        <translation>Die Arbeitsumgebung meldet: %1</translation>
    </message>
</context>
<context>
    <name>HelpViewer</name>
    <message>
        <source>Overprint manual</source>
        <translation>Overprint-Handbuch</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Vor</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
</context>
<context>
    <name>Libpq</name>
    <message>
        <source>The server answered the picture&apos;s query with something other than one binary value.</source>
        <translation>Der Server hat die Abfrage des Bildes nicht mit genau einem Binärwert beantwortet.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;Document</source>
        <translation>&amp;Dokument</translation>
    </message>
    <message>
        <source>&amp;Template</source>
        <translation>&amp;Vorlage</translation>
    </message>
    <message>
        <source>&amp;Word lists</source>
        <translation>&amp;Wortlisten</translation>
    </message>
    <message>
        <source>T&amp;ools</source>
        <translation>E&amp;xtras</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Werkzeuge</translation>
    </message>
    <message>
        <source>Correct or remove these lines in %1</source>
        <translation>Korrigieren oder entfernen Sie diese Zeilen in %1</translation>
    </message>
    <message>
        <source>Overprint on the web</source>
        <translation>Overprint im Web</translation>
    </message>
    <message>
        <source>Templates</source>
        <translation>Vorlagen</translation>
    </message>
    <message>
        <source>Word lists</source>
        <translation>Wortlisten</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tipps</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>&amp;Open document</source>
        <translation>Dokument ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Open the selected template as a document to fill in</source>
        <translation>Die gewählte Vorlage als Dokument zum Ausfüllen öffnen</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>Ü&amp;bernehmen</translation>
    </message>
    <message>
        <source>Show the values you typed on the preview (F5)</source>
        <translation>Die eingegebenen Werte in der Vorschau zeigen (F5)</translation>
    </message>
    <message>
        <source>&amp;Print…</source>
        <translation>&amp;Drucken…</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save the template or word list you are editing (Ctrl+S)</source>
        <translation>Die bearbeitete Vorlage oder Wortliste speichern (Strg+S)</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;New template</source>
        <translation>&amp;Neue Vorlage</translation>
    </message>
    <message>
        <source>&amp;Delete template…</source>
        <translation>Vorlage &amp;löschen…</translation>
    </message>
    <message>
        <source>&amp;Edit template</source>
        <translation>Vorlage &amp;bearbeiten</translation>
    </message>
    <message>
        <source>Design the selected template: size, scan and fields</source>
        <translation>Die gewählte Vorlage gestalten: Größe, Scan und Felder</translation>
    </message>
    <message>
        <source>&amp;New word list</source>
        <translation>&amp;Neue Wortliste</translation>
    </message>
    <message>
        <source>&amp;Delete word list…</source>
        <translation>Wortliste &amp;löschen…</translation>
    </message>
    <message>
        <source>E&amp;xport values…</source>
        <translation>Werte e&amp;xportieren…</translation>
    </message>
    <message>
        <source>Save the values of this document to an XML file</source>
        <translation>Die Werte dieses Dokuments in einer XML-Datei speichern</translation>
    </message>
    <message>
        <source>&amp;Import values…</source>
        <translation>Werte &amp;importieren…</translation>
    </message>
    <message>
        <source>Fill a document with the values of an XML file</source>
        <translation>Ein Dokument mit den Werten einer XML-Datei füllen</translation>
    </message>
    <message>
        <source>E&amp;xport template…</source>
        <translation>Vorlage e&amp;xportieren…</translation>
    </message>
    <message>
        <source>&amp;Import template…</source>
        <translation>Vorlage &amp;importieren…</translation>
    </message>
    <message>
        <source>&amp;Black</source>
        <translation>&amp;Schwarz</translation>
    </message>
    <message>
        <source>B&amp;lue</source>
        <translation>B&amp;lau</translation>
    </message>
    <message>
        <source>&amp;Silver</source>
        <translation>S&amp;ilber</translation>
    </message>
    <message>
        <source>&amp;Manual</source>
        <translation>&amp;Handbuch</translation>
    </message>
    <message>
        <source>Overprint on the &amp;web</source>
        <translation>Overprint im &amp;Web</translation>
    </message>
    <message>
        <source>&amp;About Overprint</source>
        <translation>&amp;Über Overprint</translation>
    </message>
    <message>
        <source>&amp;Theme</source>
        <translation>&amp;Design</translation>
    </message>
    <message>
        <source>That did not work: the database reported a problem.

%1</source>
        <translation>Das hat nicht geklappt: Die Datenbank meldet ein Problem.

%1</translation>
    </message>
    <message>
        <source>The database file

%1

is read-only. Overprint needs to write to it; allow writing to the file and start Overprint again.</source>
        <translation>Die Datenbankdatei

%1

ist schreibgeschützt. Overprint muss in sie schreiben; erlauben Sie das Schreiben in die Datei und starten Sie Overprint erneut.</translation>
    </message>
    <message>
        <source>There is no database file at %1. Run overprint-initdb to install one (it adds a sample template to start with).</source>
        <translation>Unter %1 gibt es keine Datenbankdatei. Führen Sie overprint-initdb aus, um eine einzurichten (sie enthält eine Mustervorlage für den Anfang).</translation>
    </message>
    <message>
        <source>Overprint could not start properly:

%1</source>
        <translation>Overprint konnte nicht richtig starten:

%1</translation>
    </message>
    <message>
        <source>Not connected to a database.</source>
        <translation>Mit keiner Datenbank verbunden.</translation>
    </message>
    <message>
        <source>Ready. Pick a template on the left to fill it in.</source>
        <translation>Bereit. Wählen Sie links eine Vorlage, um sie auszufüllen.</translation>
    </message>
    <message>
        <source>Type or pick the values, then Apply (F5) to see them on the preview.</source>
        <translation>Tippen oder wählen Sie die Werte, dann zeigt Übernehmen (F5) sie in der Vorschau.</translation>
    </message>
    <message>
        <source>Fill in: %1</source>
        <translation>Ausfüllen: %1</translation>
    </message>
    <message>
        <source>On the Fields tab, drag a rectangle on the preview to place the field you are editing; Add or Apply takes it.</source>
        <translation>Ziehen Sie unter Felder ein Rechteck in der Vorschau, um das Feld zu platzieren; Hinzufügen oder Übernehmen setzt es.</translation>
    </message>
    <message>
        <source>Template</source>
        <translation>Vorlage</translation>
    </message>
    <message>
        <source>Fields</source>
        <translation>Felder</translation>
    </message>
    <message>
        <source>Add the words this list offers; Save keeps them.</source>
        <translation>Fügen Sie die Wörter hinzu, die diese Liste anbietet; Speichern behält sie.</translation>
    </message>
    <message>
        <source>You have changes that are not saved yet. Save them now?</source>
        <translation>Sie haben Änderungen, die noch nicht gespeichert sind. Jetzt speichern?</translation>
    </message>
    <message>
        <source>New template</source>
        <translation>Neue Vorlage</translation>
    </message>
    <message>
        <source>Delete the template “%1” with all its fields?

This cannot be undone.</source>
        <translation>Soll die Vorlage „%1“ mit allen ihren Feldern gelöscht werden?

Das lässt sich nicht rückgängig machen.</translation>
    </message>
    <message>
        <source>New word list</source>
        <translation>Neue Wortliste</translation>
    </message>
    <message>
        <source>Delete the word list “%1” with all its words?

Fields that use it will offer no choices any more.</source>
        <translation>Soll die Wortliste „%1“ mit allen ihren Wörtern gelöscht werden?

Felder, die sie verwenden, bieten dann keine Auswahl mehr an.</translation>
    </message>
    <message>
        <source>The scan of this template could not be read; the preview shows the texts on an empty page.</source>
        <translation>Der Scan dieser Vorlage konnte nicht gelesen werden; die Vorschau zeigt die Texte auf einer leeren Seite.</translation>
    </message>
    <message>
        <source>&amp;Compact pictures</source>
        <translation>Bilder &amp;verdichten</translation>
    </message>
    <message>
        <source>Store grey scans as grey, in much less space and memory</source>
        <translation>Graue Scans als Graustufen speichern, mit viel weniger Platz- und Speicherbedarf</translation>
    </message>
    <message>
        <source>Settings that cannot be used, so their defaults apply: %1</source>
        <translation>Einstellungen, die nicht verwendbar sind, daher gelten ihre Standardwerte: %1</translation>
    </message>
    <message>
        <source>The template is not saved: %1</source>
        <translation>Die Vorlage ist nicht gespeichert: %1</translation>
    </message>
    <message>
        <source>Not saved: %1</source>
        <translation>Nicht gespeichert: %1</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Zoom &amp;in</source>
        <translation>Ver&amp;größern</translation>
    </message>
    <message>
        <source>Zoom &amp;out</source>
        <translation>Ver&amp;kleinern</translation>
    </message>
    <message>
        <source>&amp;Actual size (100 %)</source>
        <translation>&amp;Originalgröße (100 %)</translation>
    </message>
    <message>
        <source>Fit the &amp;page</source>
        <translation>Ganze &amp;Seite</translation>
    </message>
    <message>
        <source>Zoom so that the whole page shows in the preview</source>
        <translation>So zoomen, dass die ganze Seite in der Vorschau zu sehen ist</translation>
    </message>
    <message>
        <source>Fit the &amp;width</source>
        <translation>Seiten&amp;breite</translation>
    </message>
    <message>
        <source>Zoom so that the page&apos;s width fills the preview</source>
        <translation>So zoomen, dass die Seitenbreite die Vorschau füllt</translation>
    </message>
    <message>
        <source>Saved “%1” as a PDF file: %2</source>
        <translation>„%1“ als PDF-Datei gespeichert: %2</translation>
    </message>
    <message>
        <source>Added “%1” at the end of the list. Give it a name, its paper size and scan, then its fields; Save keeps them.</source>
        <translation>„%1“ am Ende der Liste angelegt. Geben Sie Namen, Papiergröße und Scan ein, dann die Felder; Speichern behält sie.</translation>
    </message>
    <message>
        <source>Deleted the template “%1” with its fields; opened “%2”.</source>
        <translation>Die Vorlage „%1“ mit ihren Feldern gelöscht; „%2“ geöffnet.</translation>
    </message>
    <message>
        <source>Deleted the template “%1” with its fields.</source>
        <translation>Die Vorlage „%1“ mit ihren Feldern gelöscht.</translation>
    </message>
    <message>
        <source>&amp;Test print on plain paper…</source>
        <translation>&amp;Probedruck auf Normalpapier…</translation>
    </message>
    <message>
        <source>Print the document with the form&apos;s scan faintly under the texts, to hold over a real form against the light</source>
        <translation>Das Dokument mit blassem Formular-Scan unter den Texten drucken, um es gegen das Licht über ein echtes Formular zu halten</translation>
    </message>
    <message>
        <source>Print &amp;calibration sheet…</source>
        <translation>&amp;Kalibrierblatt drucken…</translation>
    </message>
    <message>
        <source>Measure how your printer places the page and correct it</source>
        <translation>Messen, wie Ihr Drucker die Seite platziert, und es korrigieren</translation>
    </message>
    <message>
        <source>Show &amp;printable area</source>
        <translation>&amp;Druckbaren Bereich zeigen</translation>
    </message>
    <message>
        <source>Shade the edges of the paper that the default printer cannot print on</source>
        <translation>Die Papierränder schattieren, die der Standarddrucker nicht bedrucken kann</translation>
    </message>
    <message>
        <source>No printer is set up, so the shaded edges show a typical margin of 5 mm.</source>
        <translation>Es ist kein Drucker eingerichtet; die schattierten Ränder zeigen daher einen üblichen Rand von 5 mm.</translation>
    </message>
    <message>
        <source>Sent to the printer. If the texts miss their boxes, print a calibration sheet (Tools menu).</source>
        <translation>An den Drucker gesendet. Treffen die Texte ihre Kästchen nicht, drucken Sie ein Kalibrierblatt (Menü Extras).</translation>
    </message>
    <message>
        <source>Test print sent. Hold it over a form against the light to see where the texts land.</source>
        <translation>Probedruck gesendet. Halten Sie ihn gegen das Licht über ein Formular, um zu sehen, wo die Texte landen.</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>&amp;Rückgängig: %1</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>&amp;Wiederholen: %1</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Snap to grid and printed lines</source>
        <translation>Am &amp;Raster und an gedruckten Linien ausrichten</translation>
    </message>
    <message>
        <source>Moved and resized fields land on whole millimetres, and an edge that comes within a millimetre of a long line of the scan goes onto it</source>
        <translation>Verschobene und in der Größe geänderte Felder landen auf ganzen Millimetern, und eine Kante, die einer langen Linie des Scans bis auf einen Millimeter nahe kommt, wird an sie gelegt</translation>
    </message>
    <message>
        <source>Undone: %1.</source>
        <translation>Rückgängig gemacht: %1.</translation>
    </message>
    <message>
        <source>Done again: %1.</source>
        <translation>Wiederholt: %1.</translation>
    </message>
    <message>
        <source>&amp;Refresh lists</source>
        <translation>Listen &amp;aktualisieren</translation>
    </message>
    <message>
        <source>Read the templates and word lists again, with what other workstations changed</source>
        <translation>Vorlagen und Wortlisten neu lesen, mit den Änderungen anderer Arbeitsplätze</translation>
    </message>
    <message>
        <source>%1

Your changes are not saved. Whatever you still need of them, copy into a new one.</source>
        <translation>%1

Ihre Änderungen sind nicht gespeichert. Was Sie davon noch brauchen, übertragen Sie in ein neues Element.</translation>
    </message>
    <message>
        <source>%1

Your changes are not saved, so that the other workstation&apos;s are not overwritten.

Load the saved version now? Your changes here are then dropped.</source>
        <translation>%1

Ihre Änderungen sind nicht gespeichert, damit die des anderen Arbeitsplatzes nicht überschrieben werden.

Die gespeicherte Fassung jetzt laden? Ihre Änderungen hier gehen dann verloren.</translation>
    </message>
    <message>
        <source>&amp;Options…</source>
        <translation>&amp;Optionen…</translation>
    </message>
    <message>
        <source>Added “%1” at the end of the word lists; select it to give it a name and its words.</source>
        <translation>„%1“ am Ende der Wortlisten angelegt; wählen Sie sie aus, um ihr einen Namen und ihre Wörter zu geben.</translation>
    </message>
    <message>
        <source>The scan of this template could not be read again, so the preview cannot show it sharper at this zoom.</source>
        <translation>Der Scan dieser Vorlage konnte nicht erneut gelesen werden, daher kann die Vorschau ihn bei diesem Zoom nicht schärfer zeigen.</translation>
    </message>
    <message>
        <source>The database gave no reason.</source>
        <translation>Die Datenbank nannte keinen Grund.</translation>
    </message>
    <message>
        <source>The connection to the database server had ended, so this was not done. Overprint has connected to the server again: please try once more.</source>
        <translation>Die Verbindung zum Datenbankserver war beendet, daher wurde dies nicht ausgeführt. Overprint hat sich wieder mit dem Server verbunden: Bitte versuchen Sie es noch einmal.</translation>
    </message>
    <message>
        <source>The connection to the database server has ended, and connecting to it again did not work:
%1

Overprint tries again at your next command.</source>
        <translation>Die Verbindung zum Datenbankserver ist beendet, und eine neue Verbindung kam nicht zustande:
%1

Overprint versucht es beim nächsten Befehl erneut.</translation>
    </message>
    <message>
        <source>The template “%1” was deleted elsewhere. Your values are kept: Print and Export values still work.</source>
        <translation>Die Vorlage „%1“ wurde anderswo gelöscht. Ihre Werte bleiben erhalten: Drucken und „Werte exportieren“ funktionieren weiterhin.</translation>
    </message>
</context>
<context>
    <name>ModuleLoader</name>
    <message>
        <source>The file %1 is missing; installing Overprint again puts it back.</source>
        <translation>Die Datei %1 fehlt; eine erneute Installation von Overprint stellt sie wieder her.</translation>
    </message>
    <message>
        <source>%1 could not be loaded: %2</source>
        <translation>%1 konnte nicht geladen werden: %2</translation>
    </message>
    <message>
        <source>%1 belongs to another version of Overprint.</source>
        <translation>%1 gehört zu einer anderen Version von Overprint.</translation>
    </message>
</context>
<context>
    <name>OptionsDatabasePage</name>
    <message>
        <source>This computer&apos;s &amp;database file</source>
        <translation>&amp;Datenbankdatei dieses Computers</translation>
    </message>
    <message>
        <source>A PostgreSQL &amp;server, shared by several computers</source>
        <translation>Ein PostgreSQL-&amp;Server, den mehrere Computer gemeinsam nutzen</translation>
    </message>
    <message>
        <source>A URL such as postgresql://forms@db.office:5432/forms?sslmode=require, or key=value pairs such as host=db.office dbname=forms user=forms. Never type a password here: PostgreSQL reads it from ~/.pgpass, PGPASSWORD or a service file.</source>
        <translation>Eine URL wie postgresql://forms@db.office:5432/forms?sslmode=require oder Schlüssel=Wert-Paare wie host=db.office dbname=forms user=forms. Geben Sie hier nie ein Passwort ein: PostgreSQL liest es aus ~/.pgpass, PGPASSWORD oder einer Dienstdatei.</translation>
    </message>
    <message>
        <source>&amp;Test connection</source>
        <translation>Verbindung &amp;testen</translation>
    </message>
    <message>
        <source>Overprint changes to the chosen database the next time it starts.</source>
        <translation>Overprint wechselt beim nächsten Start zur gewählten Datenbank.</translation>
    </message>
    <message>
        <source>Enter the address of the PostgreSQL server, or choose this computer&apos;s database file.</source>
        <translation>Geben Sie die Adresse des PostgreSQL-Servers ein, oder wählen Sie die Datenbankdatei dieses Computers.</translation>
    </message>
    <message>
        <source>Connecting to %1 ...</source>
        <translation>Verbinde mit %1 ...</translation>
    </message>
</context>
<context>
    <name>PackageRowCheck</name>
    <message>
        <source>%1 is empty (NULL), and a value is needed</source>
        <translation>%1 ist leer (NULL), ein Wert wird aber gebraucht</translation>
    </message>
    <message>
        <source>%1 holds binary data where a text belongs</source>
        <translation>%1 enthält Binärdaten, wo ein Text hingehört</translation>
    </message>
    <message>
        <source>%1 holds a text of %2 characters; at most %3 fit</source>
        <translation>%1 enthält einen Text mit %2 Zeichen; höchstens %3 passen</translation>
    </message>
    <message>
        <source>%1 holds text where a number belongs</source>
        <translation>%1 enthält Text, wo eine Zahl hingehört</translation>
    </message>
    <message>
        <source>%1 holds binary data where a number belongs</source>
        <translation>%1 enthält Binärdaten, wo eine Zahl hingehört</translation>
    </message>
    <message>
        <source>%1 holds %2 where a whole number belongs</source>
        <translation>%1 enthält %2, wo eine ganze Zahl hingehört</translation>
    </message>
    <message>
        <source>%1 holds %2, outside the whole numbers from %3 to %4</source>
        <translation>%1 enthält %2, außerhalb der ganzen Zahlen von %3 bis %4</translation>
    </message>
    <message>
        <source>%1 holds %2, which is not a finite number</source>
        <translation>%1 enthält %2, keine endliche Zahl</translation>
    </message>
    <message>
        <source>%1 holds the negative size %2 mm</source>
        <translation>%1 enthält die negative Größe %2 mm</translation>
    </message>
    <message>
        <source>%1 holds %2 mm, more than the %3 mm a form or field may measure</source>
        <translation>%1 enthält %2 mm, mehr als die %3 mm, die ein Formular oder Feld messen darf</translation>
    </message>
    <message>
        <source>%1 holds %2 mm, farther off than the %3 mm a field may be placed</source>
        <translation>%1 enthält %2 mm, weiter entfernt als die %3 mm, in denen ein Feld liegen darf</translation>
    </message>
    <message>
        <source>%1 holds the font size %2; sizes from %3 to %4 can be drawn</source>
        <translation>%1 enthält die Schriftgröße %2; gezeichnet werden können Größen von %3 bis %4</translation>
    </message>
    <message>
        <source>the template&apos;s column &quot;%1&quot;</source>
        <translation>die Spalte „%1“ der Vorlage</translation>
    </message>
    <message>
        <source>the column &quot;%1&quot; of a field</source>
        <translation>die Spalte „%1“ eines Feldes</translation>
    </message>
    <message>
        <source>it holds a field numbered %1, outside 1 to %2</source>
        <translation>sie enthält ein Feld mit der Nummer %1, außerhalb von 1 bis %2</translation>
    </message>
    <message>
        <source>it holds field %1 twice</source>
        <translation>sie enthält Feld %1 zweimal</translation>
    </message>
    <message>
        <source>the column &quot;%1&quot; of field %2</source>
        <translation>die Spalte „%1“ von Feld %2</translation>
    </message>
</context>
<context>
    <name>PaperSizes</name>
    <message>
        <source>%1 landscape</source>
        <translation>%1 quer</translation>
    </message>
    <message>
        <source>%1 portrait</source>
        <translation>%1 hoch</translation>
    </message>
</context>
<context>
    <name>Parser</name>
    <message>
        <source>The template to print, by its name.</source>
        <translation>Die zu druckende Vorlage, nach ihrem Namen.</translation>
    </message>
    <message>
        <source>The template to print, by its key (see --list-templates).</source>
        <translation>Die zu druckende Vorlage, nach ihrem Schlüssel (siehe --list-templates).</translation>
    </message>
    <message>
        <source>Values from a document data file exported by Overprint (- for standard input). Names its template when --template is not given.</source>
        <translation>Werte aus einer von Overprint exportierten Dokumentdatendatei (- für die Standardeingabe). Nennt ihre Vorlage, wenn --template fehlt.</translation>
    </message>
    <message>
        <source>Values from a CSV table: a header row of field names, then one page per row (- for standard input).</source>
        <translation>Werte aus einer CSV-Tabelle: eine Kopfzeile mit Feldnamen, dann eine Seite je Zeile (- für die Standardeingabe).</translation>
    </message>
    <message>
        <source>The CSV cell separator: one character, or &quot;tab&quot; (found from the header row when not given: comma or semicolon).</source>
        <translation>Das CSV-Trennzeichen: ein Zeichen oder &quot;tab&quot; (ohne Angabe aus der Kopfzeile ermittelt: Komma oder Semikolon).</translation>
    </message>
    <message>
        <source>Print on this printer instead of the default one.</source>
        <translation>Auf diesem Drucker statt auf dem Standarddrucker drucken.</translation>
    </message>
    <message>
        <source>Write a PDF instead of printing: every page in one file, or one file per page where the name holds %n (the page number).</source>
        <translation>Ein PDF schreiben statt zu drucken: alle Seiten in einer Datei, oder eine Datei je Seite, wenn der Name %n (die Seitennummer) enthält.</translation>
    </message>
    <message>
        <source>Copies of each page (default 1).</source>
        <translation>Exemplare je Seite (Standard 1).</translation>
    </message>
    <message>
        <source>List the templates, key and name, and exit.</source>
        <translation>Die Vorlagen mit Schlüssel und Namen auflisten und beenden.</translation>
    </message>
    <message>
        <source>Check everything and show what would be printed, without printing.</source>
        <translation>Alles prüfen und zeigen, was gedruckt würde, ohne zu drucken.</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>Diese Hilfe zeigen und beenden.</translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation>Die Version zeigen und beenden.</translation>
    </message>
    <message>
        <source>Prints an Overprint template&apos;s document without opening the window, with the print offsets set in Overprint&apos;s options.</source>
        <translation>Druckt das Dokument einer Overprint-Vorlage, ohne das Fenster zu öffnen, mit dem in Overprints Optionen eingestellten Druckversatz.</translation>
    </message>
    <message>
        <source>A field&apos;s value; given after the files, so it wins.</source>
        <translation>Der Wert eines Feldes; nach den Dateien angegeben, daher gilt er.</translation>
    </message>
    <message>
        <source>Print on plain paper with the form&apos;s scan faintly under the texts, to hold over a real form against the light.</source>
        <translation>Auf Normalpapier drucken, mit blassem Formular-Scan unter den Texten, um es gegen das Licht über ein echtes Formular zu halten.</translation>
    </message>
    <message>
        <source>Print a calibration sheet instead of a document: crosshairs and scales that show how the printer places the page, on the paper the printer is set up with, or with --template on that template&apos;s paper. It shows no values, so it takes no --values, --csv or NAME=VALUE. Enter what you read on it in Overprint (Tools &gt; Print calibration sheet).</source>
        <translation>Statt eines Dokuments ein Kalibrierblatt drucken: Fadenkreuze und Skalen, die zeigen, wie der Drucker die Seite platziert, auf dem Papier, für das der Drucker eingerichtet ist, oder mit --template auf dem Papier dieser Vorlage. Es zeigt keine Werte und nimmt daher kein --values, --csv oder NAME=WERT. Geben Sie die abgelesenen Werte in Overprint ein (Extras &gt; Kalibrierblatt drucken).</translation>
    </message>
    <message>
        <source>Treat a value whose name matches no field, or a text that would not print as written (a font or letters this computer lacks), as an error.</source>
        <translation>Einen Wert, dessen Name zu keinem Feld passt, oder einen Text, der nicht wie geschrieben gedruckt würde (eine Schrift oder Zeichen, die dieser Computer nicht hat), als Fehler behandeln.</translation>
    </message>
</context>
<context>
    <name>PdfPage</name>
    <message>
        <source>The file could not be opened as a PDF document.</source>
        <translation>Die Datei konnte nicht als PDF-Dokument geöffnet werden.</translation>
    </message>
    <message>
        <source>The PDF document is protected by a password.</source>
        <translation>Das PDF-Dokument ist durch ein Passwort geschützt.</translation>
    </message>
    <message>
        <source>The PDF document has no pages.</source>
        <translation>Das PDF-Dokument hat keine Seiten.</translation>
    </message>
    <message>
        <source>PDF files cannot be read here. %1</source>
        <translation>PDF-Dateien können hier nicht gelesen werden. %1</translation>
    </message>
</context>
<context>
    <name>PictureCommands</name>
    <message>
        <source>No template has a picture yet, so there is nothing to compact.</source>
        <translation>Noch keine Vorlage hat ein Bild, es gibt also nichts zu verdichten.</translation>
    </message>
    <message>
        <source>The picture is already stored compactly; nothing changed.</source>
        <translation>Das Bild ist bereits platzsparend gespeichert; nichts wurde geändert.</translation>
    </message>
    <message>
        <source>All %1 pictures are already stored compactly; nothing changed.</source>
        <translation>Alle %1 Bilder sind bereits platzsparend gespeichert; nichts wurde geändert.</translation>
    </message>
    <message>
        <source>1 grey picture was stored in colour; it is now stored as grey, with the same pixels.</source>
        <translation>1 graues Bild war farbig gespeichert; es ist jetzt in Graustufen gespeichert, mit denselben Pixeln.</translation>
    </message>
    <message>
        <source>%1 grey pictures were stored in colour; they are now stored as grey, with the same pixels.</source>
        <translation>%1 graue Bilder waren farbig gespeichert; sie sind jetzt in Graustufen gespeichert, mit denselben Pixeln.</translation>
    </message>
    <message>
        <source>The pictures now take %1 instead of %2: %3 less.</source>
        <translation>Die Bilder belegen jetzt %1 statt %2: %3 weniger.</translation>
    </message>
</context>
<context>
    <name>PrintCommands</name>
    <message>
        <source>The calibration sheet could not be printed. Check that the printer is switched on and connected, then try again.</source>
        <translation>Das Kalibrierblatt konnte nicht gedruckt werden. Prüfen Sie, ob der Drucker eingeschaltet und angeschlossen ist, und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The calibration sheet was printed; the corrections were left as they were.</source>
        <translation>Das Kalibrierblatt wurde gedruckt; die Korrekturen bleiben, wie sie waren.</translation>
    </message>
    <message>
        <source>The new print offsets are kept.</source>
        <translation>Der neue Druckversatz ist gespeichert.</translation>
    </message>
    <message>
        <source>The new corrections are kept for %1.</source>
        <translation>Die neuen Korrekturen sind für %1 gespeichert.</translation>
    </message>
    <message numerus="yes">
        <source>Nothing was printed: %n barcode(s) cannot hold their values.

%1

Correct the values and print again.</source>
        <translation>
            <numerusform>Es wurde nichts gedruckt: %n Strichcode kann seinen Wert nicht aufnehmen.

%1

Korrigieren Sie den Wert und drucken Sie erneut.</numerusform>
            <numerusform>Es wurde nichts gedruckt: %n Strichcodes können ihre Werte nicht aufnehmen.

%1

Korrigieren Sie die Werte und drucken Sie erneut.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PrintOptions</name>
    <message>
        <source>--template-id needs a template&apos;s key, a whole number above 0</source>
        <translation>--template-id braucht den Schlüssel einer Vorlage, eine ganze Zahl über 0</translation>
    </message>
    <message>
        <source>give the template by --template or by --template-id, not both</source>
        <translation>geben Sie die Vorlage mit --template oder mit --template-id an, nicht mit beiden</translation>
    </message>
    <message>
        <source>only one of --values and --csv can read standard input</source>
        <translation>nur eines von --values und --csv kann die Standardeingabe lesen</translation>
    </message>
    <message>
        <source>--delimiter needs one character (not a quote), or &quot;tab&quot;</source>
        <translation>--delimiter braucht ein Zeichen (kein Anführungszeichen) oder &quot;tab&quot;</translation>
    </message>
    <message>
        <source>print on a printer or write a PDF, not both</source>
        <translation>auf einem Drucker drucken oder ein PDF schreiben, nicht beides</translation>
    </message>
    <message>
        <source>--pdf needs a file name</source>
        <translation>--pdf braucht einen Dateinamen</translation>
    </message>
    <message>
        <source>--copies needs a whole number from 1 to 999</source>
        <translation>--copies braucht eine ganze Zahl von 1 bis 999</translation>
    </message>
    <message>
        <source>“%1” is not a value: write it as NAME=VALUE</source>
        <translation>„%1“ ist kein Wert: schreiben Sie ihn als NAME=WERT</translation>
    </message>
    <message>
        <source>say which template to print: --template NAME or --template-id KEY (or --values with a file that names it)</source>
        <translation>sagen Sie, welche Vorlage gedruckt werden soll: --template NAME oder --template-id SCHLÜSSEL (oder --values mit einer Datei, die sie nennt)</translation>
    </message>
    <message>
        <source>print a calibration sheet or a test print, not both</source>
        <translation>ein Kalibrierblatt oder einen Probedruck drucken, nicht beides</translation>
    </message>
    <message>
        <source>--%1 is given more than once, with different values (%2): give it once</source>
        <translation>--%1 ist mehrmals angegeben, mit verschiedenen Werten (%2): geben Sie es einmal an</translation>
    </message>
    <message>
        <source>list the templates or print a calibration sheet, not both</source>
        <translation>die Vorlagen auflisten oder ein Kalibrierblatt drucken, nicht beides</translation>
    </message>
    <message>
        <source>a calibration sheet shows no values: leave out --values, --csv and NAME=VALUE, or print a document instead of the sheet</source>
        <translation>ein Kalibrierblatt zeigt keine Werte: lassen Sie --values, --csv und NAME=WERT weg, oder drucken Sie statt des Blatts ein Dokument</translation>
    </message>
    <message>
        <source>a calibration sheet is printed once; --copies is not used</source>
        <translation>ein Kalibrierblatt wird einmal gedruckt; --copies wird nicht verwendet</translation>
    </message>
    <message>
        <source>--delimiter is for a CSV table; without --csv it is not used</source>
        <translation>--delimiter gilt für eine CSV-Tabelle; ohne --csv wird es nicht verwendet</translation>
    </message>
    <message>
        <source>
Exit codes:
  0  printed (or listed, or checked with --dry-run)
  1  the command line is wrong
  2  no such template, or no database to find it in
  3  bad input: a values file or CSV table that cannot be used; the message
     names the file and the line
  4  printing failed: no such printer, or the printer or PDF file refused

Examples:
  overprint-print --list-templates
  overprint-print --template &quot;Delivery note&quot; Customer=&quot;Smith &amp; Sons&quot; 
  overprint-print --template &quot;Delivery note&quot; --csv orders.csv --pdf notes.pdf
  overprint-print --values saved.xml --printer Office --copies 2
  overprint-print --calibration-sheet --printer Office

An option that takes a value is given once; given again, it must have the same
value. What is not printed is said on standard error: a value whose name no
field has, a CSV column without a name in the header row, and a field the
header row names twice (each page then takes the last of those columns).

A printer with a profile (made with Overprint&apos;s calibration sheet) prints with
its own offsets and scale; every other printer, and a PDF, with the print
offsets of Overprint&apos;s options.
</source>
        <translation>
Rückgabewerte:
  0  gedruckt (oder aufgelistet, oder mit --dry-run geprüft)
  1  die Befehlszeile ist falsch
  2  keine solche Vorlage, oder keine Datenbank, um sie zu finden
  3  ungültige Eingabe: eine Wertedatei oder CSV-Tabelle, die nicht verwendbar ist; die Meldung
     nennt die Datei und die Zeile
  4  Drucken gescheitert: kein solcher Drucker, oder Drucker oder PDF-Datei verweigerten

Beispiele:
  overprint-print --list-templates
  overprint-print --template &quot;Lieferschein&quot; Kunde=&quot;Schmidt &amp; Söhne&quot; 
  overprint-print --template &quot;Lieferschein&quot; --csv auftraege.csv --pdf scheine.pdf
  overprint-print --values gespeichert.xml --printer Buero --copies 2
  overprint-print --calibration-sheet --printer Buero

Eine Option mit Wert wird einmal angegeben; ein zweites Mal nur mit demselben Wert.
Was nicht gedruckt wird, steht auf der Standardfehlerausgabe: ein Wert, dessen Namen
kein Feld trägt, eine CSV-Spalte ohne Namen in der Kopfzeile, und ein Feld, das die
Kopfzeile zweimal nennt (jede Seite nimmt dann die letzte dieser Spalten).

Ein Drucker mit Profil (erstellt mit dem Kalibrierblatt von Overprint) druckt mit
eigenem Versatz und Maßstab; jeder andere Drucker, und ein PDF, mit dem Druckversatz
aus den Optionen von Overprint.
</translation>
    </message>
</context>
<context>
    <name>PrintTool</name>
    <message>
        <source>standard input</source>
        <translation>Standardeingabe</translation>
    </message>
    <message>
        <source>standard input cannot be read</source>
        <translation>die Standardeingabe kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>%1: cannot be read (no such file, or not a file)</source>
        <translation>%1: kann nicht gelesen werden (keine solche Datei, oder keine Datei)</translation>
    </message>
    <message>
        <source>%1: larger than %2 MB, too large to be read</source>
        <translation>%1: größer als %2 MB, zu groß zum Lesen</translation>
    </message>
    <message>
        <source>there is no template with the key %1 (--list-templates shows them)</source>
        <translation>es gibt keine Vorlage mit dem Schlüssel %1 (--list-templates zeigt sie)</translation>
    </message>
    <message>
        <source>there is no template named “%1” (--list-templates shows them; names must match exactly)</source>
        <translation>es gibt keine Vorlage namens „%1“ (--list-templates zeigt sie; Namen müssen genau übereinstimmen)</translation>
    </message>
    <message>
        <source>%1: no field of the template is named “%2”; its value is not printed</source>
        <translation>%1: kein Feld der Vorlage heißt „%2“; sein Wert wird nicht gedruckt</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n row(s) do not match the header row; nothing was printed</source>
        <translation>
            <numerusform>%1: %n Zeile passt nicht zur Kopfzeile; nichts wurde gedruckt</numerusform>
            <numerusform>%1: %n Zeilen passen nicht zur Kopfzeile; nichts wurde gedruckt</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: there are no rows below the header row, so there is nothing to print</source>
        <translation>%1: unter der Kopfzeile stehen keine Zeilen, es gibt also nichts zu drucken</translation>
    </message>
    <message>
        <source>argument</source>
        <translation>Argument</translation>
    </message>
    <message>
        <source>the printer %1</source>
        <translation>den Drucker %1</translation>
    </message>
    <message>
        <source>the default printer</source>
        <translation>den Standarddrucker</translation>
    </message>
    <message>
        <source>offsets %1, %2 px</source>
        <translation>Versatz %1, %2 px</translation>
    </message>
    <message>
        <source>, scale %1 %, %2 %</source>
        <translation>, Maßstab %1 %, %2 %</translation>
    </message>
    <message>
        <source>Page %1</source>
        <translation>Seite %1</translation>
    </message>
    <message>
        <source> (line %1)</source>
        <translation> (Zeile %1)</translation>
    </message>
    <message>
        <source>page %1</source>
        <translation>Seite %1</translation>
    </message>
    <message>
        <source>line %1</source>
        <translation>Zeile %1</translation>
    </message>
    <message numerus="yes">
        <source>%n barcode(s) cannot hold their values, nothing was printed: %1</source>
        <translation>
            <numerusform>%n Strichcode kann seinen Wert nicht aufnehmen, nichts wurde gedruckt: %1</numerusform>
            <numerusform>%n Strichcodes können ihre Werte nicht aufnehmen, nichts wurde gedruckt: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>overprint-print: page %1 of %2</source>
        <translation>overprint-print: Seite %1 von %2</translation>
    </message>
    <message>
        <source>%1 refused the job or failed part-way</source>
        <translation>%1 hat den Auftrag abgelehnt oder ist mittendrin gescheitert</translation>
    </message>
    <message>
        <source>%1: the PDF cannot be written there</source>
        <translation>%1: das PDF kann dort nicht geschrieben werden</translation>
    </message>
    <message>
        <source>no default printer is set up; name one with --printer or write a PDF with --pdf</source>
        <translation>kein Standarddrucker eingerichtet; nennen Sie einen mit --printer oder schreiben Sie mit --pdf ein PDF</translation>
    </message>
    <message>
        <source>there is no printer named “%1”</source>
        <translation>es gibt keinen Drucker namens „%1“</translation>
    </message>
    <message>
        <source>Would print a calibration sheet to %1, %2.</source>
        <translation>Würde ein Kalibrierblatt auf %1 drucken, %2.</translation>
    </message>
    <message>
        <source>there is no Overprint database at %1 (overprint-initdb installs one)</source>
        <translation>unter %1 liegt keine Overprint-Datenbank (overprint-initdb richtet eine ein)</translation>
    </message>
    <message>
        <source>the database %1 cannot be opened: %2</source>
        <translation>die Datenbank %1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>values name fields that “%1” does not have; nothing was printed (--strict)</source>
        <translation>Werte nennen Felder, die „%1“ nicht hat; nichts wurde gedruckt (--strict)</translation>
    </message>
    <message>
        <source>“%1” has no scan that can be read; the test print shows only the texts</source>
        <translation>„%1“ hat keinen lesbaren Scan; der Probedruck zeigt nur die Texte</translation>
    </message>
    <message>
        <source>Try overprint-print --help.</source>
        <translation>Siehe overprint-print --help.</translation>
    </message>
    <message>
        <source>the database could not be read: %1</source>
        <translation>die Datenbank konnte nicht gelesen werden: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n cop(ies) each</source>
        <translation>
            <numerusform>je %n Exemplar</numerusform>
            <numerusform>je %n Exemplare</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Would print %n page(s) of “%1” to %2, %3, %4.</source>
        <translation>
            <numerusform>Würde %n Seite von „%1“ auf %2 drucken, %3, %4.</numerusform>
            <numerusform>Würde %n Seiten von „%1“ auf %2 drucken, %3, %4.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1:%2: the row has %3, the header row names %4</source>
        <translation>%1:%2: die Zeile hat %3, die Kopfzeile nennt %4</translation>
    </message>
    <message numerus="yes">
        <source>%n cell(s)</source>
        <translation>
            <numerusform>%n Zelle</numerusform>
            <numerusform>%n Zellen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n field(s)</source>
        <translation>
            <numerusform>%n Feld</numerusform>
            <numerusform>%n Felder</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: the PDF cannot be written there (%2)</source>
        <translation>%1: das PDF kann dort nicht geschrieben werden (%2)</translation>
    </message>
    <message>
        <source>%1: column %2 has no name in the header row; its values are not printed</source>
        <translation>%1: Spalte %2 hat in der Kopfzeile keinen Namen; ihre Werte werden nicht gedruckt</translation>
    </message>
    <message>
        <source>%1: the header row names “%2” more than once (columns %3); each page takes the value of column %4</source>
        <translation>%1: die Kopfzeile nennt „%2“ mehrmals (Spalten %3); jede Seite nimmt den Wert aus Spalte %4</translation>
    </message>
    <message>
        <source>some texts would not print as they are written; nothing was printed (--strict)</source>
        <translation>einige Texte würden nicht so gedruckt, wie sie geschrieben sind; nichts wurde gedruckt (--strict)</translation>
    </message>
    <message>
        <source>field “%1”: the font “%2” is not installed on this computer; “%3” prints instead, with other widths</source>
        <translation>Feld „%1“: die Schrift „%2“ ist auf diesem Computer nicht installiert; stattdessen druckt „%3“, mit anderen Breiten</translation>
    </message>
    <message>
        <source>field “%1”: no font on this computer can draw “%2” (U+%3), so it prints as an empty box in “%4”</source>
        <translation>Feld „%1“: keine Schrift auf diesem Computer kann „%2“ (U+%3) darstellen, es wird daher in „%4“ als leeres Kästchen gedruckt</translation>
    </message>
</context>
<context>
    <name>PrintableArea</name>
    <message>
        <source>field %1</source>
        <translation>Feld %1</translation>
    </message>
</context>
<context>
    <name>Printing</name>
    <message>
        <source>The page could not be printed. Check that the printer is switched on and connected, then try again.</source>
        <translation>Die Seite konnte nicht gedruckt werden. Prüfen Sie, ob der Drucker eingeschaltet und angeschlossen ist, und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>These fields reach into the edge of the paper that the printer cannot print on, or beyond the paper, so some of their text may be missing:

%1

Print anyway?</source>
        <translation>Diese Felder reichen in den Papierrand, den der Drucker nicht bedrucken kann, oder über das Papier hinaus; ein Teil ihres Textes kann daher fehlen:

%1

Trotzdem drucken?</translation>
    </message>
</context>
<context>
    <name>RegularFile</name>
    <message>
        <source>The file does not exist.</source>
        <translation>Die Datei existiert nicht.</translation>
    </message>
    <message>
        <source>It is %1, not a file, so it was not read.</source>
        <translation>Es ist %1, keine Datei, und wurde daher nicht gelesen.</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>fehlt</translation>
    </message>
    <message>
        <source>a file</source>
        <translation>eine Datei</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>ein Ordner</translation>
    </message>
    <message>
        <source>a named pipe</source>
        <translation>eine benannte Pipe</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>ein Gerät</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>ein Socket</translation>
    </message>
    <message>
        <source>a special file</source>
        <translation>eine Spezialdatei</translation>
    </message>
    <message>
        <source>The file is larger than %1 bytes.</source>
        <translation>Die Datei ist größer als %1 Bytes.</translation>
    </message>
</context>
<context>
    <name>RowVersion</name>
    <message>
        <source>The template was deleted on another workstation while you edited it here.</source>
        <translation>Die Vorlage wurde an einem anderen Arbeitsplatz gelöscht, während Sie sie hier bearbeitet haben.</translation>
    </message>
    <message>
        <source>The template was saved on another workstation after you opened it here.</source>
        <translation>Die Vorlage wurde an einem anderen Arbeitsplatz gespeichert, nachdem Sie sie hier geöffnet hatten.</translation>
    </message>
    <message>
        <source>The word list was deleted on another workstation while you edited it here.</source>
        <translation>Die Wortliste wurde an einem anderen Arbeitsplatz gelöscht, während Sie sie hier bearbeitet haben.</translation>
    </message>
    <message>
        <source>The word list was saved on another workstation after you opened it here.</source>
        <translation>Die Wortliste wurde an einem anderen Arbeitsplatz gespeichert, nachdem Sie sie hier geöffnet hatten.</translation>
    </message>
</context>
<context>
    <name>SafeFileWrite</name>
    <message>
        <source>&quot;%1&quot; is a symbolic link that leads round in circles.</source>
        <translation>„%1“ ist eine symbolische Verknüpfung, die im Kreis führt.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is %2, not a file; nothing was written to it.</source>
        <translation>„%1“ ist %2, keine Datei; es wurde nichts hineingeschrieben.</translation>
    </message>
    <message>
        <source>No file can be written in the folder &quot;%1&quot;: %2</source>
        <translation>Im Ordner „%1“ kann keine Datei geschrieben werden: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be replaced: %2</source>
        <translation>„%1“ konnte nicht ersetzt werden: %2</translation>
    </message>
</context>
<context>
    <name>SampleData</name>
    <message>
        <source>Delivery note no.</source>
        <translation>Lieferschein Nr.</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Deliver to</source>
        <translation>Lieferung an</translation>
    </message>
    <message>
        <source>Carrier</source>
        <translation>Spediteur</translation>
    </message>
    <message>
        <source>Packages</source>
        <translation>Packstücke</translation>
    </message>
    <message>
        <source>Remarks</source>
        <translation>Bemerkungen</translation>
    </message>
    <message>
        <source>DELIVERY NOTE</source>
        <translation>LIEFERSCHEIN</translation>
    </message>
    <message>
        <source>Northwind Supplies</source>
        <translation>Northwind Supplies</translation>
    </message>
    <message>
        <source>4 Harbour Road · Portsmouth PO1 3AB</source>
        <translation>4 Harbour Road · Portsmouth PO1 3AB</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>Pos.</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Quantity</source>
        <translation>Menge</translation>
    </message>
    <message>
        <source>Received in good order (signature)</source>
        <translation>Ware in gutem Zustand erhalten (Unterschrift)</translation>
    </message>
    <message>
        <source>Thank you for your business.</source>
        <translation>Vielen Dank für Ihren Auftrag.</translation>
    </message>
    <message>
        <source>Carriers</source>
        <translation>Spediteure</translation>
    </message>
    <message>
        <source>Collected by customer</source>
        <translation>Vom Kunden abgeholt</translation>
    </message>
    <message>
        <source>Delivery note (sample)</source>
        <translation>Lieferschein (Muster)</translation>
    </message>
    <message>
        <source>Note number</source>
        <translation>Lieferscheinnummer</translation>
    </message>
    <message>
        <source>Customer</source>
        <translation>Kunde</translation>
    </message>
    <message>
        <source>Harbour View Hotel</source>
        <translation>Harbour View Hotel</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Anschrift</translation>
    </message>
    <message>
        <source>Attn. Mrs J. Fairweather
22 Esplanade
Southsea PO4 0SW</source>
        <translation>z. Hd. Frau J. Fairweather
22 Esplanade
Southsea PO4 0SW</translation>
    </message>
    <message>
        <source>Bath towels, white, 70 x 140 cm</source>
        <translation>Badetücher, weiß, 70 x 140 cm</translation>
    </message>
    <message>
        <source>DPD Classic</source>
        <translation>DPD Classic</translation>
    </message>
    <message>
        <source>Note barcode</source>
        <translation>Strichcode Lieferschein</translation>
    </message>
</context>
<context>
    <name>ServerProbe</name>
    <message>
        <source>Connected to %1 as %2 (PostgreSQL %3).</source>
        <translation>Verbunden mit %1 als %2 (PostgreSQL %3).</translation>
    </message>
    <message>
        <source>The database has no Overprint tables yet. Set it up once with:
overprint-initdb --server %1</source>
        <translation>Die Datenbank enthält noch keine Tabellen von Overprint. Richten Sie sie einmal ein mit:
overprint-initdb --server %1</translation>
    </message>
    <message>
        <source>Overprint&apos;s tables are there, but cannot be read:
%1</source>
        <translation>Die Tabellen von Overprint sind da, lassen sich aber nicht lesen:
%1</translation>
    </message>
    <message numerus="yes">
        <source>Overprint&apos;s tables are there, with %n template(s).</source>
        <translation>
            <numerusform>Die Tabellen von Overprint sind da, mit %n Vorlage.</numerusform>
            <numerusform>Die Tabellen von Overprint sind da, mit %n Vorlagen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Overprint could not connect:
%1</source>
        <translation>Overprint konnte keine Verbindung herstellen:
%1</translation>
    </message>
</context>
<context>
    <name>ServerSetup</name>
    <message>
        <source>The database already holds Overprint&apos;s tables (%1 among them); it is left as it is. Give an empty database.</source>
        <translation>Die Datenbank enthält bereits die Tabellen von Overprint (darunter %1); sie bleibt, wie sie ist. Geben Sie eine leere Datenbank an.</translation>
    </message>
    <message>
        <source>There is no database file at %1.</source>
        <translation>Unter %1 gibt es keine Datenbankdatei.</translation>
    </message>
    <message>
        <source>The file holds a table &quot;%1&quot; that Overprint does not know; nothing was copied.</source>
        <translation>Die Datei enthält eine Tabelle „%1“, die Overprint nicht kennt; es wurde nichts kopiert.</translation>
    </message>
    <message>
        <source>The column &quot;%1&quot; of the table &quot;%2&quot; in the file has no place on the server; nothing was copied.</source>
        <translation>Die Spalte „%1“ der Tabelle „%2“ in der Datei hat auf dem Server keinen Platz; es wurde nichts kopiert.</translation>
    </message>
    <message>
        <source>Row %1 of the table &quot;%2&quot; could not be copied: %3</source>
        <translation>Zeile %1 der Tabelle „%2“ ließ sich nicht kopieren: %3</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>The folder %1 cannot hold the lock that keeps Overprint from running twice.</source>
        <translation>Im Ordner %1 kann die Sperre nicht angelegt werden, die verhindert, dass Overprint zweimal läuft.</translation>
    </message>
    <message>
        <source>Overprint is already running, but it did not answer. Close it and try again.</source>
        <translation>Overprint läuft bereits, hat aber nicht geantwortet. Schließen Sie es und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Files cannot be handed to this window from a later start.</source>
        <translation>Dateien aus einem späteren Start können nicht an dieses Fenster übergeben werden.</translation>
    </message>
</context>
<context>
    <name>SlotLinesPopup</name>
    <message>
        <source>Value on several lines</source>
        <translation>Wert über mehrere Zeilen</translation>
    </message>
    <message>
        <source>Return starts a new line; Ctrl+Return or Tab closes, Escape puts the value back.</source>
        <translation>Eingabetaste beginnt eine neue Zeile; Strg+Eingabe oder Tab schließt, Escape stellt den Wert wieder her.</translation>
    </message>
</context>
<context>
    <name>SocketListener</name>
    <message>
        <source>No listener: the port &quot;%1&quot; is not a number from 1 to 65535.</source>
        <translation>Kein Empfang: Der Port „%1“ ist keine Zahl von 1 bis 65535.</translation>
    </message>
    <message>
        <source>No listener on port %1: the code page &quot;%2&quot; is unknown.</source>
        <translation>Kein Empfang auf Port %1: Die Codepage „%2“ ist unbekannt.</translation>
    </message>
    <message>
        <source>No listener on port %1: %2</source>
        <translation>Kein Empfang auf Port %1: %2</translation>
    </message>
    <message>
        <source>No listener on port %1: the address %2 is not valid.</source>
        <translation>Kein Empfang auf Port %1: Die Adresse %2 ist ungültig.</translation>
    </message>
    <message>
        <source>No listener: port %1 is already in use.</source>
        <translation>Kein Empfang: Port %1 ist bereits belegt.</translation>
    </message>
</context>
<context>
    <name>Splash</name>
    <message>
        <source>DELIVERY NOTE</source>
        <translation>LIEFERSCHEIN</translation>
    </message>
    <message>
        <source>Print data onto pre-printed forms</source>
        <translation>Daten auf vorgedruckte Formulare drucken</translation>
    </message>
    <message>
        <source>Version %1 · starting…</source>
        <translation>Version %1 · startet…</translation>
    </message>
</context>
<context>
    <name>TemplatePackage</name>
    <message>
        <source>The SQLite connection cannot be given its safety settings.</source>
        <translation>Der SQLite-Verbindung können ihre Sicherheitseinstellungen nicht gegeben werden.</translation>
    </message>
    <message>
        <source>it holds a %1 (&quot;%2&quot;), which a template package never has</source>
        <translation>sie enthält ein %1 („%2“), das ein Vorlagenpaket nie hat</translation>
    </message>
    <message>
        <source>its table &quot;%1&quot; is a virtual table</source>
        <translation>ihre Tabelle „%1“ ist eine virtuelle Tabelle</translation>
    </message>
    <message>
        <source>it has no table &quot;%1&quot;</source>
        <translation>sie hat keine Tabelle „%1“</translation>
    </message>
    <message>
        <source>the column &quot;%1&quot; of table &quot;%2&quot; is computed, not stored</source>
        <translation>die Spalte „%1“ der Tabelle „%2“ wird berechnet, nicht gespeichert</translation>
    </message>
    <message>
        <source>the table &quot;%1&quot; has no column &quot;%2&quot;</source>
        <translation>die Tabelle „%1“ hat keine Spalte „%2“</translation>
    </message>
    <message>
        <source>the template&apos;s picture is too large: %1 x %2 pixels, more than the %3 MB a picture may take once decoded</source>
        <translation>das Bild der Vorlage ist zu groß: %1 x %2 Pixel, mehr als die %3 MB, die ein Bild entpackt belegen darf</translation>
    </message>
    <message>
        <source>the template&apos;s picture is not a picture that can be read (%1)</source>
        <translation>das Bild der Vorlage ist kein lesbares Bild (%1)</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>die Datei existiert nicht</translation>
    </message>
    <message>
        <source>it is %1, not a file</source>
        <translation>sie ist %1, keine Datei</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>die Datei ist leer</translation>
    </message>
    <message>
        <source>it holds no template (no template row with DocumentID 0)</source>
        <translation>sie enthält keine Vorlage (keine Vorlagenzeile mit DocumentID 0)</translation>
    </message>
    <message>
        <source>the template no longer exists</source>
        <translation>die Vorlage existiert nicht mehr</translation>
    </message>
    <message>
        <source>the built-in table definitions are missing</source>
        <translation>die eingebauten Tabellendefinitionen fehlen</translation>
    </message>
    <message>
        <source>The template package &quot;%1&quot; could not be written: %2</source>
        <translation>Das Vorlagenpaket „%1“ konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be imported as a template package: %2</source>
        <translation>„%1“ kann nicht als Vorlagenpaket importiert werden: %2</translation>
    </message>
    <message>
        <source>The template from &quot;%1&quot; could not be added to the database: %2</source>
        <translation>Die Vorlage aus „%1“ konnte nicht in die Datenbank aufgenommen werden: %2</translation>
    </message>
</context>
<context>
    <name>TemplateStore</name>
    <message>
        <source>The template table holds an empty (NULL) value in a column that needs one.</source>
        <translation>Die Vorlagentabelle enthält einen leeren Wert (NULL) in einer Spalte, die einen braucht.</translation>
    </message>
    <message>
        <source>The picture could not be stored as PNG: %1</source>
        <translation>Das Bild konnte nicht als PNG gespeichert werden: %1</translation>
    </message>
    <message>
        <source>The picture &quot;%1&quot; could not be read: %2</source>
        <translation>Das Bild „%1“ konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The template %1 no longer exists.</source>
        <translation>Die Vorlage %1 existiert nicht mehr.</translation>
    </message>
</context>
<context>
    <name>Transaction</name>
    <message>
        <source>The server refused a step of this change and so undid all of it; nothing of it was stored.</source>
        <translation>Der Server hat einen Schritt dieser Änderung abgelehnt und daher die ganze Änderung zurückgenommen; nichts davon wurde gespeichert.</translation>
    </message>
</context>
<context>
    <name>WordListStore</name>
    <message>
        <source>The word list %1 no longer exists.</source>
        <translation>Die Wortliste %1 existiert nicht mehr.</translation>
    </message>
</context>
<context>
    <name>WordTableModel</name>
    <message>
        <source>No.</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Word</source>
        <translation>Wort</translation>
    </message>
</context>
<context>
    <name>WorkerConnection</name>
    <message>
        <source>The database server ended the connection.</source>
        <translation>Der Datenbankserver hat die Verbindung beendet.</translation>
    </message>
</context>
<context>
    <name>ZoomControl</name>
    <message>
        <source>Zoom (Ctrl+mouse wheel over the preview, Ctrl++ and Ctrl+- anywhere, Ctrl+0 for 100 %)</source>
        <translation>Zoom (Strg+Mausrad über der Vorschau, Strg++ und Strg+- überall, Strg+0 für 100 %)</translation>
    </message>
</context>
<context>
    <name>frmCalibration</name>
    <message>
        <source>Calibrate the printer</source>
        <translation>Drucker kalibrieren</translation>
    </message>
    <message>
        <source>printing without a named printer (PDF files)</source>
        <translation>eine PDF-Datei, an keinen benannten Drucker</translation>
    </message>
    <message>
        <source>the printer %1</source>
        <translation>den Drucker %1</translation>
    </message>
    <message>
        <source>&lt;p&gt;The calibration sheet went to %1.&lt;/p&gt;&lt;p&gt;At the top-left crosshair, measure from the paper&apos;s left and top edges the distances printed beside it and mark that point. The scale on each arm, read at your mark, is the deviation in millimetres: + means the print landed to the right or lower. Do the same at the bottom-right crosshair and enter the four readings.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Das Kalibrierblatt ging an %1.&lt;/p&gt;&lt;p&gt;Messen Sie am Fadenkreuz oben links von der linken und der oberen Papierkante die daneben gedruckten Abstände und markieren Sie diesen Punkt. Die Skala jedes Arms, an Ihrer Markierung abgelesen, ist die Abweichung in Millimetern: + heißt, der Druck liegt weiter rechts oder tiefer. Machen Sie dasselbe am Fadenkreuz unten rechts und tragen Sie die vier Werte ein.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Across (X)</source>
        <translation>Waagerecht (X)</translation>
    </message>
    <message>
        <source>Down (Y)</source>
        <translation>Senkrecht (Y)</translation>
    </message>
    <message>
        <source>&amp;Top-left crosshair:</source>
        <translation>Fadenkreuz &amp;oben links:</translation>
    </message>
    <message>
        <source>&amp;Bottom-right crosshair:</source>
        <translation>Fadenkreuz &amp;unten rechts:</translation>
    </message>
    <message>
        <source> mm</source>
        <translation> mm</translation>
    </message>
    <message>
        <source>%1 (%2 mm)</source>
        <translation>%1 (%2 mm)</translation>
    </message>
    <message>
        <source>Offsets: %1 across, %2 down, in units of 1/96 inch.
Scale: %3 % across, %4 % down.</source>
        <translation>Versatz: %1 waagerecht, %2 senkrecht, in Einheiten von 1/96 Zoll.
Maßstab: %3 % waagerecht, %4 % senkrecht.</translation>
    </message>
    <message>
        <source>A scale this far from 100 % is unusual: check that the readings belong to the right crosshairs.</source>
        <translation>Ein Maßstab so weit von 100 % ist ungewöhnlich: Prüfen Sie, ob die Werte zu den richtigen Fadenkreuzen gehören.</translation>
    </message>
    <message>
        <source>Without a named printer only the offsets are kept.</source>
        <translation>Ohne benannten Drucker wird nur der Versatz behalten.</translation>
    </message>
</context>
<context>
    <name>frmLoadingIndicator</name>
    <message>
        <source>Loading, please wait…</source>
        <translation>Wird geladen, bitte warten…</translation>
    </message>
</context>
<context>
    <name>frmOptions</name>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Print offsets</source>
        <translation>Druckversatz</translation>
    </message>
    <message>
        <source>Move every printed text to make up for where your printer puts the page. Positive values move the print right and down. One unit is 1/96 inch.</source>
        <translation>Verschiebt jeden gedruckten Text, um auszugleichen, wo Ihr Drucker die Seite ansetzt. Positive Werte verschieben den Druck nach rechts und unten. Eine Einheit ist 1/96 Zoll.</translation>
    </message>
    <message>
        <source>&amp;Horizontal:</source>
        <translation>&amp;Waagerecht:</translation>
    </message>
    <message>
        <source>&amp;Vertical:</source>
        <translation>&amp;Senkrecht:</translation>
    </message>
    <message>
        <source> px</source>
        <translation> px</translation>
    </message>
    <message>
        <source>= %1 mm</source>
        <translation>= %1 mm</translation>
    </message>
    <message>
        <source>&amp;Printing</source>
        <translation>Dr&amp;ucken</translation>
    </message>
    <message>
        <source>D&amp;atabase</source>
        <translation>D&amp;atenbank</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Prints data onto pre-printed paper forms.</source>
        <translation>Druckt Daten auf vorgedruckte Formulare.</translation>
    </message>
    <message>
        <source>Template packages to import and document value files to fill in.</source>
        <translation>Vorlagenpakete zum Importieren und Dokumentwerte-Dateien zum Ausfüllen.</translation>
    </message>
</context>
<context>
    <name>ucAD</name>
    <message>
        <source>Dates that fill themselves</source>
        <translation>Daten, die sich selbst eintragen</translation>
    </message>
    <message>
        <source>Date placeholders</source>
        <translation>Datumsplatzhalter</translation>
    </message>
    <message>
        <source>Type {dd}.{mm}.{yyyy} into a field and the form shows and prints today&apos;s date. Twelve placeholders cover the date and the time.</source>
        <translation>Tippen Sie {dd}.{mm}.{yyyy} in ein Feld, und das Formular zeigt und druckt das heutige Datum. Zwölf Platzhalter decken Datum und Uhrzeit ab.</translation>
    </message>
    <message>
        <source>Hit the boxes</source>
        <translation>Die Kästchen treffen</translation>
    </message>
    <message>
        <source>Print offsets</source>
        <translation>Druckversatz</translation>
    </message>
    <message>
        <source>Pick instead of typing</source>
        <translation>Wählen statt tippen</translation>
    </message>
    <message>
        <source>Word lists</source>
        <translation>Wortlisten</translation>
    </message>
    <message>
        <source>Give a field a word list and its input offers those words: customers, units, terms of payment.</source>
        <translation>Geben Sie einem Feld eine Wortliste, und seine Eingabe bietet diese Wörter an: Kunden, Einheiten, Zahlungsbedingungen.</translation>
    </message>
    <message>
        <source>Filled in by your programs</source>
        <translation>Ihre Programme füllen aus</translation>
    </message>
    <message>
        <source>The data listener</source>
        <translation>Der Datenempfang</translation>
    </message>
    <message>
        <source>Your own programs can send field values over TCP, for example overprint-send Customer=&quot;ACME Ltd&quot;. You check and print.</source>
        <translation>Ihre eigenen Programme können Feldwerte über TCP senden, zum Beispiel overprint-send Customer=&quot;ACME Ltd&quot;. Sie prüfen und drucken.</translation>
    </message>
    <message>
        <source>Share a template</source>
        <translation>Eine Vorlage teilen</translation>
    </message>
    <message>
        <source>Template packages</source>
        <translation>Vorlagenpakete</translation>
    </message>
    <message>
        <source>Export a template with its fields and scan to one file; import it on another computer.</source>
        <translation>Exportieren Sie eine Vorlage mit ihren Feldern und ihrem Scan in eine Datei; importieren Sie sie auf einem anderen Rechner.</translation>
    </message>
    <message>
        <source>Keep what you typed</source>
        <translation>Behalten, was Sie getippt haben</translation>
    </message>
    <message>
        <source>Document data files</source>
        <translation>Wertedateien</translation>
    </message>
    <message>
        <source>Export the values of a form to an XML file and import them again when the same form needs printing once more.</source>
        <translation>Exportieren Sie die Werte eines Formulars in eine XML-Datei und importieren Sie sie wieder, wenn dasselbe Formular noch einmal gedruckt werden muss.</translation>
    </message>
    <message>
        <source>Draw where a field goes</source>
        <translation>Zeichnen, wo ein Feld hingehört</translation>
    </message>
    <message>
        <source>Drag placement</source>
        <translation>Platzieren durch Ziehen</translation>
    </message>
    <message>
        <source>While designing, drag a rectangle on the preview: the selected field takes its position and size.</source>
        <translation>Ziehen Sie beim Gestalten ein Rechteck in der Vorschau: Das gewählte Feld übernimmt seine Lage und Größe.</translation>
    </message>
    <message>
        <source>Look closer</source>
        <translation>Genauer hinsehen</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>The slider in the status bar zooms the preview, so you can check small print against the scan before you print.</source>
        <translation>Der Schieberegler in der Statusleiste zoomt die Vorschau, damit Sie Kleingedrucktes vor dem Drucken mit dem Scan vergleichen können.</translation>
    </message>
    <message>
        <source>Fields nobody types</source>
        <translation>Felder, die niemand tippt</translation>
    </message>
    <message>
        <source>Hidden fields</source>
        <translation>Verborgene Felder</translation>
    </message>
    <message>
        <source>A field hidden from entry prints its default value without a slot on the form: a fixed text, or today&apos;s date.</source>
        <translation>Ein für die Eingabe verborgenes Feld druckt seinen Vorgabewert ohne Eingabezeile im Formular: einen festen Text oder das heutige Datum.</translation>
    </message>
    <message>
        <source>Dark, blue or silver</source>
        <translation>Dunkel, blau oder silbern</translation>
    </message>
    <message>
        <source>Themes</source>
        <translation>Designs</translation>
    </message>
    <message>
        <source>Tools &gt; Theme changes the look of every window at once; your choice is kept for the next start.</source>
        <translation>Extras &gt; Design ändert das Aussehen aller Fenster auf einmal; Ihre Wahl bleibt für den nächsten Start erhalten.</translation>
    </message>
    <message>
        <source>Click to read more in the manual</source>
        <translation>Mehr dazu im Handbuch</translation>
    </message>
    <message>
        <source>Texts land a little off on paper? Measure the gap on one test print and set it once under Tools &gt; Options. 10 mm are 37.8 units.</source>
        <translation>Texte landen auf dem Papier etwas daneben? Messen Sie den Abstand auf einem Probedruck und stellen Sie ihn einmal unter Extras &gt; Optionen ein. 10 mm sind 37,8 Einheiten.</translation>
    </message>
</context>
<context>
    <name>ucDocument</name>
    <message>
        <source>Export document values</source>
        <translation>Dokumentwerte exportieren</translation>
    </message>
    <message>
        <source>Overprint document values (*.xml);;All files (*)</source>
        <translation>Overprint-Dokumentwerte (*.xml);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>The values could not be saved to

%1

%2
Any file that was there before is unchanged.</source>
        <translation>Die Werte konnten nicht gespeichert werden in

%1

%2
Eine Datei, die vorher dort war, ist unverändert.</translation>
    </message>
    <message>
        <source>The values could not be read:

%1</source>
        <translation>Die Werte konnten nicht gelesen werden:

%1</translation>
    </message>
    <message>
        <source>Only part of the values could be imported:

%1</source>
        <translation>Nur ein Teil der Werte konnte importiert werden:

%1</translation>
    </message>
    <message>
        <source>Edit the value on several lines (Shift+Return)</source>
        <translation>Den Wert über mehrere Zeilen bearbeiten (Umschalt+Eingabe)</translation>
    </message>
    <message>
        <source>Several lines</source>
        <translation>Mehrere Zeilen</translation>
    </message>
</context>
<context>
    <name>ucFUW</name>
    <message>
        <source>e.g. Carriers</source>
        <translation>z. B. Spediteure</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>Add the word as the last of the list</source>
        <translation>Das Wort als letztes der Liste hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Delete the selected word</source>
        <translation>Das gewählte Wort löschen</translation>
    </message>
    <message>
        <source>&amp;Up</source>
        <translation>Nach &amp;oben</translation>
    </message>
    <message>
        <source>Move the selected word up</source>
        <translation>Das gewählte Wort nach oben schieben</translation>
    </message>
    <message>
        <source>Do&amp;wn</source>
        <translation>Nach &amp;unten</translation>
    </message>
    <message>
        <source>Move the selected word down</source>
        <translation>Das gewählte Wort nach unten schieben</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Add a copy of the selected word</source>
        <translation>Eine Kopie des gewählten Wortes hinzufügen</translation>
    </message>
    <message>
        <source>A&amp;pply</source>
        <translation>Ü&amp;bernehmen</translation>
    </message>
    <message>
        <source>Write the text into the selected word</source>
        <translation>Den Text in das gewählte Wort schreiben</translation>
    </message>
    <message>
        <source>List &amp;name:</source>
        <translation>Listen&amp;name:</translation>
    </message>
    <message>
        <source>&amp;Word:</source>
        <translation>&amp;Wort:</translation>
    </message>
    <message>
        <source>Words</source>
        <translation>Wörter</translation>
    </message>
    <message>
        <source>The word list needs a name.</source>
        <translation>Die Wortliste braucht einen Namen.</translation>
    </message>
    <message>
        <source>The name must not be empty.</source>
        <translation>Der Name darf nicht leer sein.</translation>
    </message>
    <message>
        <source>Please type the word to add.</source>
        <translation>Bitte tippen Sie das Wort, das hinzugefügt werden soll.</translation>
    </message>
    <message>
        <source>Select the word to delete first.</source>
        <translation>Wählen Sie zuerst das Wort, das gelöscht werden soll.</translation>
    </message>
    <message>
        <source>Delete the word &quot;%1&quot;?</source>
        <translation>Das Wort „%1“ löschen?</translation>
    </message>
    <message>
        <source>Select the word to move up first.</source>
        <translation>Wählen Sie zuerst das Wort, das nach oben soll.</translation>
    </message>
    <message>
        <source>This word is already the first.</source>
        <translation>Dieses Wort ist bereits das erste.</translation>
    </message>
    <message>
        <source>Select the word to move down first.</source>
        <translation>Wählen Sie zuerst das Wort, das nach unten soll.</translation>
    </message>
    <message>
        <source>This word is already the last.</source>
        <translation>Dieses Wort ist bereits das letzte.</translation>
    </message>
    <message>
        <source>Type a word and press Return to add it</source>
        <translation>Wort eingeben und mit der Eingabetaste hinzufügen</translation>
    </message>
    <message>
        <source>Return adds the word to the list; when you picked a word in the list, Return writes your changes into that word.</source>
        <translation>Die Eingabetaste fügt das Wort der Liste hinzu; ist ein Wort der Liste gewählt, schreibt sie Ihre Änderungen in dieses Wort.</translation>
    </message>
    <message>
        <source>A word list offers at most %1 words; this one is full.</source>
        <translation>Eine Wortliste bietet höchstens %1 Wörter; diese ist voll.</translation>
    </message>
    <message>
        <source>adding the word “%1”</source>
        <translation>Hinzufügen des Worts „%1“</translation>
    </message>
    <message>
        <source>deleting the word “%1”</source>
        <translation>Löschen des Worts „%1“</translation>
    </message>
    <message>
        <source>moving the word “%1” up</source>
        <translation>Verschieben des Worts „%1“ nach oben</translation>
    </message>
    <message>
        <source>moving the word “%1” down</source>
        <translation>Verschieben des Worts „%1“ nach unten</translation>
    </message>
    <message>
        <source>copying the word “%1”</source>
        <translation>Kopieren des Worts „%1“</translation>
    </message>
    <message>
        <source>changing the word to “%1”</source>
        <translation>Ändern des Worts in „%1“</translation>
    </message>
    <message>
        <source>renaming the list</source>
        <translation>Umbenennen der Liste</translation>
    </message>
</context>
<context>
    <name>ucField</name>
    <message>
        <source> mm</source>
        <translation> mm</translation>
    </message>
    <message>
        <source>Label in the data-entry form</source>
        <translation>Beschriftung im Eingabeformular</translation>
    </message>
    <message>
        <source>&amp;Bold</source>
        <translation>&amp;Fett</translation>
    </message>
    <message>
        <source>&amp;Italic</source>
        <translation>&amp;Kursiv</translation>
    </message>
    <message>
        <source>&amp;Wrap text at the field&apos;s width</source>
        <translation>Text an der Feldbreite &amp;umbrechen</translation>
    </message>
    <message>
        <source>Hidden in &amp;data entry</source>
        <translation>Bei der &amp;Dateneingabe verborgen</translation>
    </message>
    <message>
        <source>The field gets no entry row in the document; it still prints its default value.</source>
        <translation>Das Feld bekommt keine Eingabezeile im Dokument; es druckt trotzdem seinen Vorgabewert.</translation>
    </message>
    <message>
        <source>Drag a rectangle on the preview to set the position and size.</source>
        <translation>Ziehen Sie ein Rechteck in der Vorschau, um Lage und Größe festzulegen.</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>Add a field made from the editors</source>
        <translation>Ein Feld aus den Eingaben hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Delete the selected field</source>
        <translation>Das gewählte Feld löschen</translation>
    </message>
    <message>
        <source>&amp;Up</source>
        <translation>Nach &amp;oben</translation>
    </message>
    <message>
        <source>Move the selected field up</source>
        <translation>Das gewählte Feld nach oben schieben</translation>
    </message>
    <message>
        <source>Do&amp;wn</source>
        <translation>Nach &amp;unten</translation>
    </message>
    <message>
        <source>Move the selected field down</source>
        <translation>Das gewählte Feld nach unten schieben</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Add a copy of the selected field</source>
        <translation>Eine Kopie des gewählten Feldes hinzufügen</translation>
    </message>
    <message>
        <source>A&amp;pply</source>
        <translation>Ü&amp;bernehmen</translation>
    </message>
    <message>
        <source>Write the editors into the selected field</source>
        <translation>Die Eingaben in das gewählte Feld schreiben</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>De&amp;fault value:</source>
        <translation>&amp;Vorgabewert:</translation>
    </message>
    <message>
        <source>Word &amp;list:</source>
        <translation>Wort&amp;liste:</translation>
    </message>
    <message>
        <source>F&amp;ont:</source>
        <translation>Sch&amp;rift:</translation>
    </message>
    <message>
        <source>&amp;Size:</source>
        <translation>&amp;Größe:</translation>
    </message>
    <message>
        <source>Co&amp;lour:</source>
        <translation>F&amp;arbe:</translation>
    </message>
    <message>
        <source>L&amp;eft:</source>
        <translation>L&amp;inks:</translation>
    </message>
    <message>
        <source>&amp;Top:</source>
        <translation>&amp;Oben:</translation>
    </message>
    <message>
        <source>Wi&amp;dth:</source>
        <translation>B&amp;reite:</translation>
    </message>
    <message>
        <source>&amp;Height:</source>
        <translation>&amp;Höhe:</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Feld</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Position on the form</source>
        <translation>Lage auf dem Formular</translation>
    </message>
    <message>
        <source>(no word list)</source>
        <translation>(keine Wortliste)</translation>
    </message>
    <message>
        <source>The field needs a name.</source>
        <translation>Das Feld braucht einen Namen.</translation>
    </message>
    <message>
        <source>The name must not be empty.</source>
        <translation>Der Name darf nicht leer sein.</translation>
    </message>
    <message>
        <source>The size must be at least 1.</source>
        <translation>Die Größe muss mindestens 1 sein.</translation>
    </message>
    <message>
        <source>Enter the size as a number, for example 12.</source>
        <translation>Geben Sie die Größe als Zahl ein, zum Beispiel 12.</translation>
    </message>
    <message>
        <source>A template holds at most %1 fields; this one is full.</source>
        <translation>Eine Vorlage fasst höchstens %1 Felder; diese ist voll.</translation>
    </message>
    <message>
        <source>Please give the new field a name.</source>
        <translation>Bitte geben Sie dem neuen Feld einen Namen.</translation>
    </message>
    <message>
        <source>Select the field to delete first.</source>
        <translation>Wählen Sie zuerst das Feld, das gelöscht werden soll.</translation>
    </message>
    <message>
        <source>Delete the field &quot;%1&quot;?</source>
        <translation>Das Feld „%1“ löschen?</translation>
    </message>
    <message>
        <source>Select the field to move up first.</source>
        <translation>Wählen Sie zuerst das Feld, das nach oben soll.</translation>
    </message>
    <message>
        <source>This field is already the first.</source>
        <translation>Dieses Feld ist bereits das erste.</translation>
    </message>
    <message>
        <source>Select the field to move down first.</source>
        <translation>Wählen Sie zuerst das Feld, das nach unten soll.</translation>
    </message>
    <message>
        <source>This field is already the last.</source>
        <translation>Dieses Feld ist bereits das letzte.</translation>
    </message>
    <message>
        <source>Em size in pixels of 1/96 inch (16 px = 12 pt)</source>
        <translation>Geviertgröße in Pixeln zu 1/96 Zoll (16 px = 12 pt)</translation>
    </message>
    <message>
        <source>number %1</source>
        <translation>Nummer %1</translation>
    </message>
    <message>
        <source>You changed the field %1 in the editors but did not apply the changes. Apply them to the field %1 now?</source>
        <translation>Sie haben das Feld %1 geändert, die Änderungen aber nicht übernommen. Jetzt in das Feld %1 übernehmen?</translation>
    </message>
    <message>
        <source>The size “%1” is not one a field can take, so the changes to the field %2 were not applied.</source>
        <translation>Die Größe „%1“ ist für ein Feld nicht möglich; die Änderungen am Feld %2 wurden nicht übernommen.</translation>
    </message>
    <message>
        <source>A&amp;pply changes</source>
        <translation>Änderungen ü&amp;bernehmen</translation>
    </message>
    <message>
        <source>The editors hold changes that the selected field does not have yet: write them into it</source>
        <translation>Die Eingabefelder enthalten Änderungen, die das gewählte Feld noch nicht hat: in das Feld schreiben</translation>
    </message>
    <message>
        <source>px (%1 pt)</source>
        <translation>px (%1 pt)</translation>
    </message>
    <message>
        <source>px</source>
        <translation>px</translation>
    </message>
    <message>
        <source>Text the field starts with; Return starts a new line</source>
        <translation>Text, mit dem das Feld beginnt; die Eingabetaste beginnt eine neue Zeile</translation>
    </message>
    <message>
        <source>changes to %1</source>
        <translation>Änderungen an %1</translation>
    </message>
    <message>
        <source>move of %1</source>
        <translation>Verschieben von %1</translation>
    </message>
    <message>
        <source>resize of %1</source>
        <translation>Größenänderung von %1</translation>
    </message>
    <message>
        <source>nudge of %1</source>
        <translation>Schieben von %1 mit den Pfeiltasten</translation>
    </message>
    <message>
        <source>placing %1 on a box</source>
        <translation>Platzieren von %1 in einem Kästchen</translation>
    </message>
    <message>
        <source>adding %1</source>
        <translation>Hinzufügen von %1</translation>
    </message>
    <message>
        <source>deleting %1</source>
        <translation>Löschen von %1</translation>
    </message>
    <message>
        <source>moving %1 up</source>
        <translation>Verschieben von %1 nach oben</translation>
    </message>
    <message>
        <source>moving %1 down</source>
        <translation>Verschieben von %1 nach unten</translation>
    </message>
    <message>
        <source>copying %1</source>
        <translation>Kopieren von %1</translation>
    </message>
    <message>
        <source>The size must be at most %1.</source>
        <translation>Die Größe darf höchstens %1 betragen.</translation>
    </message>
    <message>
        <source>The width must be more than 0 mm.</source>
        <translation>Die Breite muss größer als 0 mm sein.</translation>
    </message>
    <message>
        <source>The height must be more than 0 mm.</source>
        <translation>Die Höhe muss größer als 0 mm sein.</translation>
    </message>
    <message>
        <source>The changes to the field %1 were not applied: %2</source>
        <translation>Die Änderungen am Feld %1 wurden nicht übernommen: %2</translation>
    </message>
    <message>
        <source>The field was not added: %1</source>
        <translation>Das Feld wurde nicht hinzugefügt: %1</translation>
    </message>
    <message>
        <source>The changes were not applied: %1</source>
        <translation>Die Änderungen wurden nicht übernommen: %1</translation>
    </message>
    <message>
        <source>“%1” is not installed on this computer: the preview and the print use “%2” instead.</source>
        <translation>„%1“ ist auf diesem Computer nicht installiert: Vorschau und Druck verwenden stattdessen „%2“.</translation>
    </message>
</context>
<context>
    <name>ucFieldBarcode</name>
    <message>
        <source>Barcode</source>
        <translation>Strichcode</translation>
    </message>
    <message>
        <source>None: print the value as text</source>
        <translation>Keiner: den Wert als Text drucken</translation>
    </message>
    <message>
        <source>The field prints its value as this barcode, fitted into its box. The text settings apply to the line under the bars.</source>
        <translation>Das Feld druckt seinen Wert als diesen Strichcode, eingepasst in sein Feld. Die Texteinstellungen gelten für die Zeile unter den Strichen.</translation>
    </message>
    <message>
        <source>Print the te&amp;xt under the bars</source>
        <translation>Den Te&amp;xt unter die Striche drucken</translation>
    </message>
    <message>
        <source>More correction reads through more dirt and damage, and makes the symbol larger.</source>
        <translation>Mehr Korrektur liest auch durch Schmutz und Beschädigungen, macht das Symbol aber größer.</translation>
    </message>
    <message>
        <source>A barcode can print the value typed for another field, so that one entry prints as text and as a barcode. It then has no entry of its own in the document.</source>
        <translation>Ein Strichcode kann den Wert drucken, der für ein anderes Feld eingegeben wird, so dass eine Eingabe als Text und als Strichcode gedruckt wird. Er hat dann im Dokument keine eigene Eingabe.</translation>
    </message>
    <message>
        <source>&amp;Kind:</source>
        <translation>&amp;Kodierung:</translation>
    </message>
    <message>
        <source>&amp;Value from:</source>
        <translation>&amp;Wert aus:</translation>
    </message>
    <message>
        <source>Error co&amp;rrection:</source>
        <translation>Fehlerko&amp;rrektur:</translation>
    </message>
    <message>
        <source>L: about 7 % can be restored</source>
        <translation>L: etwa 7 % können wiederhergestellt werden</translation>
    </message>
    <message>
        <source>M: about 15 % can be restored</source>
        <translation>M: etwa 15 % können wiederhergestellt werden</translation>
    </message>
    <message>
        <source>Q: about 25 % can be restored</source>
        <translation>Q: etwa 25 % können wiederhergestellt werden</translation>
    </message>
    <message>
        <source>H: about 30 % can be restored</source>
        <translation>H: etwa 30 % können wiederhergestellt werden</translation>
    </message>
    <message>
        <source>Level %1</source>
        <translation>Stufe %1</translation>
    </message>
    <message>
        <source>This field&apos;s own value</source>
        <translation>Der eigene Wert dieses Feldes</translation>
    </message>
    <message>
        <source>%1 (field %2)</source>
        <translation>%1 (Feld %2)</translation>
    </message>
</context>
<context>
    <name>ucTemplate</name>
    <message>
        <source>%1 x %2 mm</source>
        <translation>%1 x %2 mm</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source> mm</source>
        <translation> mm</translation>
    </message>
    <message>
        <source>e.g. Delivery note</source>
        <translation>z. B. Lieferschein</translation>
    </message>
    <message>
        <source>Templates are listed in ascending order of this number.</source>
        <translation>Vorlagen werden aufsteigend nach dieser Zahl aufgelistet.</translation>
    </message>
    <message>
        <source>No picture</source>
        <translation>Kein Bild</translation>
    </message>
    <message>
        <source>The scanned blank form shown under the fields. Clear it to remove the picture.</source>
        <translation>Das gescannte leere Formular unter den Feldern. Leeren Sie es, um das Bild zu entfernen.</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>Durchsuchen…</translation>
    </message>
    <message>
        <source>Choose the scanned picture of the blank form, or a PDF file of it</source>
        <translation>Das gescannte Bild des leeren Formulars wählen, oder eine PDF-Datei davon</translation>
    </message>
    <message>
        <source>Straighten picture…</source>
        <translation>Bild begradigen…</translation>
    </message>
    <message>
        <source>Level a scan that was fed slightly crooked, so its boxes run straight</source>
        <translation>Einen leicht schief eingezogenen Scan ausrichten, damit seine Kästchen gerade verlaufen</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>&amp;Order:</source>
        <translation>&amp;Reihenfolge:</translation>
    </message>
    <message>
        <source>Paper &amp;width:</source>
        <translation>Papier&amp;breite:</translation>
    </message>
    <message>
        <source>Paper &amp;height:</source>
        <translation>Papier&amp;höhe:</translation>
    </message>
    <message>
        <source>&amp;Picture:</source>
        <translation>&amp;Bild:</translation>
    </message>
    <message>
        <source>The template needs a name.</source>
        <translation>Die Vorlage braucht einen Namen.</translation>
    </message>
    <message>
        <source>The name must not be empty.</source>
        <translation>Der Name darf nicht leer sein.</translation>
    </message>
    <message>
        <source>Pictures and PDF files (%1)</source>
        <translation>Bilder und PDF-Dateien (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Choose the form&apos;s picture</source>
        <translation>Das Bild des Formulars wählen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be used as the form&apos;s picture: %2

The template keeps its current picture.</source>
        <translation>„%1“ konnte nicht als Bild des Formulars verwendet werden: %2

Die Vorlage behält ihr bisheriges Bild.</translation>
    </message>
    <message>
        <source>Page %1 (%2)</source>
        <translation>Seite %1 (%2)</translation>
    </message>
    <message>
        <source>Choose the page</source>
        <translation>Seite wählen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has %2 pages. Which one is the blank form?</source>
        <translation>„%1“ hat %2 Seiten. Welche ist das leere Formular?</translation>
    </message>
    <message>
        <source>Page %1 of &quot;%2&quot; could not be rendered.

The template keeps its current picture.</source>
        <translation>Seite %1 von „%2“ konnte nicht gezeichnet werden.

Die Vorlage behält ihr bisheriges Bild.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be read as a picture (%2).

The template keeps its current picture.</source>
        <translation>„%1“ konnte nicht als Bild gelesen werden (%2).

Die Vorlage behält ihr bisheriges Bild.</translation>
    </message>
    <message>
        <source>Set the paper size to %1 from the picture?</source>
        <translation>Die Papiergröße aus dem Bild auf %1 setzen?</translation>
    </message>
    <message>
        <source>The picture is turned %1° clockwise. Straighten it?</source>
        <translation>Das Bild ist um %1° im Uhrzeigersinn gedreht. Begradigen?</translation>
    </message>
    <message>
        <source>The picture is turned %1° anticlockwise. Straighten it?</source>
        <translation>Das Bild ist um %1° gegen den Uhrzeigersinn gedreht. Begradigen?</translation>
    </message>
    <message>
        <source>This template has no picture to straighten.</source>
        <translation>Diese Vorlage hat kein Bild zum Begradigen.</translation>
    </message>
    <message>
        <source>The picture is straight: it is turned by less than %1°.</source>
        <translation>Das Bild ist gerade: Es ist um weniger als %1° gedreht.</translation>
    </message>
    <message>
        <source>The paper width must be more than 0 mm and at most %1 mm.</source>
        <translation>Die Papierbreite muss größer als 0 mm und höchstens %1 mm sein.</translation>
    </message>
    <message>
        <source>The paper height must be more than 0 mm and at most %1 mm.</source>
        <translation>Die Papierhöhe muss größer als 0 mm und höchstens %1 mm sein.</translation>
    </message>
    <message>
        <source>renaming the template</source>
        <translation>Umbenennen der Vorlage</translation>
    </message>
    <message>
        <source>changing the order</source>
        <translation>Ändern der Reihenfolge</translation>
    </message>
    <message>
        <source>changing the paper size</source>
        <translation>Ändern des Papierformats</translation>
    </message>
    <message>
        <source>changing the picture</source>
        <translation>Ändern des Bildes</translation>
    </message>
    <message>
        <source>Page %1 of &quot;%2&quot; is damaged: parts of the form may be missing from the picture (%3).

Use it anyway?</source>
        <translation>Seite %1 von „%2“ ist beschädigt: Teile des Formulars können im Bild fehlen (%3).

Trotzdem verwenden?</translation>
    </message>
</context>
</TS>
