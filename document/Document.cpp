#include "Document.h"

#include "App.h"
#include "BarcodeRule.h"
#include "DatePlaceholders.h"
#include "FieldStore.h"
#include "FieldTextRule.h"

#include <QSet>

void Document::Load(QSqlDatabase db, int templateID)
{
    // Read first: a failure leaves the document as it was.
    FieldDataList fields = FieldStore::ReadTemplateFields(db, templateID, SlotCount);
    SetFields(fields);
    templateID_ = templateID;
}

void Document::SetFields(const FieldDataList &fields)
{
    // More fields than slots can only come from a damaged file; they have nowhere to go.
    fields_ = fields.mid(0, SlotCount);
    templateID_ = 0;
    for (int i = 0; i < SlotCount; ++i)
        values_[i] = i < fields_.size() ? fields_.at(i).DefaultValue : QString();
}

QString Document::Label(int slot) const
{
    return IsUsed(slot) ? fields_.at(slot - 1).FieldName : QString();
}

QString Document::Value(int slot) const
{
    return slot >= 1 && slot <= SlotCount ? values_[slot - 1] : QString();
}

bool Document::IsUsed(int slot) const
{
    return slot >= 1 && slot <= fields_.size();
}

bool Document::IsHidden(int slot) const
{
    return IsUsed(slot) && (fields_.at(slot - 1).EditHidden || ValueSlotOf(slot) != slot);
}

int Document::ValueSlotOf(int slot) const
{
    if (!IsUsed(slot))
        return slot;
    // Only a field of this template is a source; a damaged number prints the field's own slot.
    const int source = fields_.at(slot - 1).Barcode.SourceFieldID;
    return source != slot && IsUsed(source) && fields_.at(source - 1).FieldID == source ? source
                                                                                        : slot;
}

bool Document::SetValue(int slot, const QString &value)
{
    if (slot < 1 || slot > SlotCount || values_[slot - 1] == value)
        return false;
    values_[slot - 1] = value;
    return true;
}

int Document::SlotOf(const QString &name) const
{
    // Free slots carry an empty label like a fresh form's, so an empty name finds the first
    // of them when every field has a name.
    for (int slot = 1; slot <= SlotCount; ++slot) {
        if (Label(slot) == name)
            return slot;
    }
    return 0;
}

int Document::DoSetData(const QString &name, const QString &value)
{
    const int slot = SlotOf(name);
    if (slot > 0)
        SetValue(slot, value);
    return slot;
}

QStringList Document::Apply(const QList<DocumentDataEntry> &entries)
{
    QStringList unknown;
    QSet<QString> seen;
    for (const DocumentDataEntry &entry : entries) {
        if (DoSetData(entry.Name, entry.Value) == 0 && !seen.contains(entry.Name)) {
            seen.insert(entry.Name);
            unknown.append(entry.Name);
        }
    }
    return unknown;
}

QList<DocumentDataEntry> Document::Entries() const
{
    QList<DocumentDataEntry> entries;
    entries.reserve(SlotCount);
    for (int slot = 1; slot <= SlotCount; ++slot)
        entries.append({Label(slot), Value(slot)});
    return entries;
}

Drawing Document::Compose(double offsetX, double offsetY) const
{
    return Compose(DatePlaceholders::Now(), offsetX, offsetY);
}

QString Document::textAt(int index, const QDateTime &moment) const
{
    const QString &value = values_[ValueSlotOf(index + 1) - 1];
    // Expanded here, so that every text of one page shows the same moment.
    return App::HasDateMarker(value) ? DatePlaceholders::Expand(value, moment) : value;
}

Drawing Document::Compose(const QDateTime &moment, double offsetX, double offsetY) const
{
    Drawing drawing;
    // The slot of a field is its place in the list, which is its FieldID for every template the
    // field store writes; a damaged set of FieldIDs still draws what each slot holds.
    for (int i = 0; i < fields_.size(); ++i)
        FieldTextRule::Render(drawing, fields_.at(i), textAt(i, moment), offsetX, offsetY);
    return drawing;
}

QStringList Document::BarcodeProblems(const QDateTime &moment) const
{
    QStringList problems;
    for (int i = 0; i < fields_.size(); ++i) {
        const QString reason = BarcodeRule::Problem(fields_.at(i), textAt(i, moment));
        if (!reason.isEmpty())
            problems.append(QStringLiteral("%1: %2").arg(fields_.at(i).FieldName, reason));
    }
    return problems;
}
