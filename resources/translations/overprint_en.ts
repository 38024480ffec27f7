<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>PrintCommands</name>
    <message numerus="yes">
        <source>Nothing was printed: %n barcode(s) cannot hold their values.

%1

Correct the values and print again.</source>
        <translation>
            <numerusform>Nothing was printed: %n barcode cannot hold its value.

%1

Correct the value and print again.</numerusform>
            <numerusform>Nothing was printed: %n barcodes cannot hold their values.

%1

Correct the values and print again.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PrintTool</name>
    <message numerus="yes">
        <source>%1: %n row(s) do not match the header row; nothing was printed</source>
        <translation>
            <numerusform>%1: %n row does not match the header row; nothing was printed</numerusform>
            <numerusform>%1: %n rows do not match the header row; nothing was printed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cop(ies) each</source>
        <translation>
            <numerusform>%n copy each</numerusform>
            <numerusform>%n copies each</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Would print %n page(s) of “%1” to %2, %3, %4.</source>
        <translation>
            <numerusform>Would print %n page of “%1” to %2, %3, %4.</numerusform>
            <numerusform>Would print %n pages of “%1” to %2, %3, %4.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n barcode(s) cannot hold their values, nothing was printed: %1</source>
        <translation>
            <numerusform>%n barcode cannot hold its value, nothing was printed: %1</numerusform>
            <numerusform>%n barcodes cannot hold their values, nothing was printed: %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cell(s)</source>
        <translation>
            <numerusform>%n cell</numerusform>
            <numerusform>%n cells</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n field(s)</source>
        <translation>
            <numerusform>%n field</numerusform>
            <numerusform>%n fields</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ServerProbe</name>
    <message numerus="yes">
        <source>Overprint&apos;s tables are there, with %n template(s).</source>
        <translation>
            <numerusform>Overprint&apos;s tables are there, with %n template.</numerusform>
            <numerusform>Overprint&apos;s tables are there, with %n templates.</numerusform>
        </translation>
    </message>
</context>
</TS>
