#!/usr/bin/env bash
# Writes the seed packages of fuzz_package into corpus/package/: small valid packages and a few
# that are nearly valid. Page size 512 keeps each file to a few pages, so the fuzzer's
# mutations reach the schema and the rows rather than empty space. Needs the sqlite3 shell.
set -euo pipefail
cd "$(dirname "$0")"
out=corpus/package
mkdir -p "$out"
schema=$(sed -n '/^CREATE TABLE Template/,/^);/p;/^CREATE TABLE Field/,/^);/p' ../store/schema.sql)
png="X'89504e470d0a1a0a0000000d494844520000000400000004080200000026930929000000104944415478da63f8cfc000470cc47100ae930ff1385e8c110000000049454e44ae426082'"
bmp="X'424d460000000000000036000000280000000200000002000000010018000000000010000000130b0000130b000000000000000000000000ff0000ff00000000ff0000ff0000'"

field() { # id name left top wrap value
    echo "INSERT INTO Field VALUES ($1, 0, '$2', $3, $4, 50.5, 7.25, $5, 1.5, 0.25, '$6', 0, 0,
        'Liberation Sans', 10.5, 0, 1, '#FF102030', 0);"
}

make() { # name, then SQL after the schema
    local file="$out/$1"
    rm -f "$file"
    { echo "PRAGMA page_size = 512;"; echo "$schema"; echo "$2"; } | sqlite3 "$file"
    sqlite3 "$file" "VACUUM;"
}

make valid-three-fields "
INSERT INTO Template VALUES (0, 0, 'Delivery note', 10, 148, 210, 'form.png', $png);
$(field 1 Customer 12 58 0 'Harbour View')
$(field 2 Address 12 65 1 'Attn. J. Fair\n22 Esplanade')
$(field 3 Date 90 43 0 '{dd}.{mm}.{yyyy}')"

make valid-no-picture "
INSERT INTO Template VALUES (0, 0, 'Cheque', 0, 210, 99, '', NULL);
$(field 1 Amount 150 20 0 '0.00')"

make valid-bmp-picture "
INSERT INTO Template VALUES (0, 0, 'Certificate', 0, 297, 210, 'scan.bmp', $bmp);"

make near-field-out-of-range "
INSERT INTO Template VALUES (0, 0, 'Form', 0, 100, 100, '', NULL);
$(field 101 Late 1 1 0 x)"

make near-no-template-row "
INSERT INTO Template VALUES (7, 0, 'Other', 0, 100, 100, '', NULL);
$(field 1 Name 1 1 0 x)"

make near-picture-not-a-picture "
INSERT INTO Template VALUES (0, 0, 'Form', 0, 100, 100, 'broken.png', X'89504e470d0a1a0a00');"

make near-text-in-numbers "
INSERT INTO Template VALUES (0, 0, 'Form', 0, 'wide', X'00', 'x', NULL);
INSERT INTO Field VALUES ('one', 0, X'ff00', 'a', X'00', 1e308, -1e308, 2, 0, 0, '', 7, 99,
    '', -5, 1, 1, 'not a colour', 42);"

make near-with-view "
INSERT INTO Template VALUES (0, 0, 'Form', 0, 100, 100, '', NULL);
CREATE VIEW Everything AS SELECT * FROM Field;"
ls -l "$out"
