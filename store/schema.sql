-- The Overprint database: one file per user, installed by overprint-initdb.
-- Keys are made by the program (highest key + 1, or position in a list), never by SQLite.
-- TemplatePicture stays the last column so that listing templates never walks a picture's
-- overflow pages to reach the columns it needs.

CREATE TABLE Template (
    DocumentID          INTEGER NOT NULL PRIMARY KEY,
    CategoryID          INTEGER NOT NULL DEFAULT 0,
    DocumentName        VARCHAR(255) NOT NULL DEFAULT '',
    DocumentOrder       INTEGER NOT NULL DEFAULT 0,
    Width               DOUBLE NOT NULL DEFAULT 0,
    Height              DOUBLE NOT NULL DEFAULT 0,
    TemplatePictureFile VARCHAR(255) NOT NULL DEFAULT '',
    TemplatePicture     BLOB
);

CREATE TABLE Field (
    FieldID      INTEGER NOT NULL,
    DocumentID   INTEGER NOT NULL,
    FieldName    VARCHAR(255) NOT NULL DEFAULT '',
    "Left"       DOUBLE NOT NULL DEFAULT 0,
    Top          DOUBLE NOT NULL DEFAULT 0,
    Width        DOUBLE NOT NULL DEFAULT 0,
    Height       DOUBLE NOT NULL DEFAULT 0,
    WordWrap     INTEGER NOT NULL DEFAULT 0,
    RowSpacing   DOUBLE NOT NULL DEFAULT 0,
    WordSpacing  DOUBLE NOT NULL DEFAULT 0,
    DefaultValue VARCHAR(255) NOT NULL DEFAULT '',
    EditHidden   INTEGER NOT NULL DEFAULT 0,
    FUWID        INTEGER NOT NULL DEFAULT 0,
    FontName     VARCHAR(255) NOT NULL DEFAULT '',
    FontSize     DOUBLE NOT NULL DEFAULT 0,
    FontItalic   INTEGER NOT NULL DEFAULT 0,
    FontBold     INTEGER NOT NULL DEFAULT 0,
    ForeColor    VARCHAR(16) NOT NULL DEFAULT '',
    BondFieldID  INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (DocumentID, FieldID)
);

CREATE TABLE FUW (
    FUWID   INTEGER NOT NULL PRIMARY KEY,
    FUWName VARCHAR(255) NOT NULL DEFAULT ''
);

CREATE TABLE Word (
    WordID   INTEGER NOT NULL,
    FUWID    INTEGER NOT NULL,
    WordText VARCHAR(255) NOT NULL DEFAULT '',
    PRIMARY KEY (FUWID, WordID)
);

-- How a field prints as a barcode. A field without a row here is a text field; the Field table
-- keeps its columns, so files and programs that know only those read every template as before.
-- Rows follow their fields: written with them, renumbered with them, deleted with them.
CREATE TABLE FieldBarcode (
    DocumentID      INTEGER NOT NULL,
    FieldID         INTEGER NOT NULL,
    Symbology       TEXT NOT NULL DEFAULT '',
    ShowText        INTEGER NOT NULL DEFAULT 1,
    ErrorCorrection INTEGER NOT NULL DEFAULT 0,
    SourceFieldID   INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (DocumentID, FieldID)
);
