#pragma once

#include "DocumentDataFile.h"
#include "Drawing.h"
#include "FieldData.h"
#include "WordData.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <array>

// A template opened for filling, without any widget: its fields, the 100 slot values with
// their labels and hidden flags, and the texts they compose into. The document form shows one
// of these; overprint-print and the tests fill one directly. Slot N (1..100) holds the N-th
// field of the template in FieldID order.
class Document
{
public:
    static constexpr int SlotCount = 100;

    // Loads the fields of template templateID through db, in FieldID order, and starts every
    // used slot at its field's default value; the free slots are empty and unlabelled. Throws
    // StoreError and then keeps what it had.
    void Load(QSqlDatabase db, int templateID);
    // The same from a field list already read (records beyond the slots are left out).
    void SetFields(const FieldDataList &fields);

    const FieldDataList &Fields() const { return fields_; }
    int FieldCount() const { return int(fields_.size()); }
    int TemplateID() const { return templateID_; }

    // Slot access; slot is 1..100, anything else gives nothing and changes nothing.
    QString Label(int slot) const;
    QString Value(int slot) const;
    bool IsUsed(int slot) const;
    // A used slot whose field is hidden from entry, or prints another field's value and so has
    // no slot of its own to fill.
    bool IsHidden(int slot) const;
    // The slot whose value field slot prints: its own, or its barcode's source field's.
    int ValueSlotOf(int slot) const;
    // Sets slot's value; false when slot is out of range or already held value.
    bool SetValue(int slot, const QString &value);

    // The first slot labelled name, or 0 when no label is name.
    int SlotOf(const QString &name) const;
    // Sets the first slot labelled name and returns it; 0 (and nothing changed) when no label
    // is name.
    int DoSetData(const QString &name, const QString &value);

    // Applies the entries of a data file (or any name/value pairs) in order with DoSetData and
    // returns the names that matched no label, each once, in the order first met.
    QStringList Apply(const QList<DocumentDataEntry> &entries);
    // Labels and values of all 100 slots, slot 1 first: what the data file holds.
    QList<DocumentDataEntry> Entries() const;

    // Every used slot's value drawn by the field text rule at its field's place plus the
    // offset (page pixels), placeholders expanded at this moment.
    Drawing Compose(double offsetX = 0, double offsetY = 0) const;
    // The same, placeholders expanded as at the given moment.
    Drawing Compose(const QDateTime &moment, double offsetX = 0, double offsetY = 0) const;

    // For every barcode field whose value it cannot print: "name: reason", in field order,
    // placeholders expanded as at moment. Printing refuses while this is not empty.
    QStringList BarcodeProblems(const QDateTime &moment) const;

private:
    QString textAt(int index, const QDateTime &moment) const;

    int templateID_ = 0;
    FieldDataList fields_;
    std::array<QString, SlotCount> values_;
};
