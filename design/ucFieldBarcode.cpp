/*
 * Builds the barcode group box and translates between a FieldBarcode and the controls in it. load
 * fills the controls and keeps the resulting value() as the baseline that isEdited compares with;
 * value reads the controls back. A new kind refills the level list and the enabled states before
 * edited goes out, while the other inputs emit it directly. loading_ holds edited back while the
 * controls are being filled.
 */
#include "ucFieldBarcode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QScopedValueRollback>

ucFieldBarcode::ucFieldBarcode(QWidget *parent) : QGroupBox(tr("Barcode"), parent)
{
    setObjectName(QStringLiteral("grpBarcode"));
    cmbBarcodeKind_ = new QComboBox(this);
    cmbBarcodeKind_->setObjectName(QStringLiteral("cmbBarcodeKind"));
    cmbBarcodeKind_->addItem(tr("None: print the value as text"), int(BarcodeKind::None));
    for (BarcodeKind kind : BarcodeKinds::All)
        cmbBarcodeKind_->addItem(BarcodeKinds::DisplayName(kind), int(kind));
    cmbBarcodeKind_->setToolTip(tr("The field prints its value as this barcode, fitted into its "
                                   "box. The text settings apply to the line under the bars."));

    chkBarcodeText_ = new QCheckBox(tr("Print the te&xt under the bars"), this);
    chkBarcodeText_->setObjectName(QStringLiteral("chkBarcodeText"));

    cmbErrorCorrection_ = new QComboBox(this);
    cmbErrorCorrection_->setObjectName(QStringLiteral("cmbErrorCorrection"));
    cmbErrorCorrection_->setToolTip(
        tr("More correction reads through more dirt and damage, and makes the symbol larger."));

    cmbValueSource_ = new QComboBox(this);
    cmbValueSource_->setObjectName(QStringLiteral("cmbValueSource"));
    cmbValueSource_->setToolTip(tr("A barcode can print the value typed for another field, so "
                                   "that one entry prints as text and as a barcode. It then has "
                                   "no entry of its own in the document."));

    auto *layout = new QFormLayout(this);
    layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    layout->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *kindLabel = new QLabel(tr("&Kind:"), this);
    kindLabel->setBuddy(cmbBarcodeKind_);
    layout->addRow(kindLabel, cmbBarcodeKind_);
    auto *sourceLabel = new QLabel(tr("&Value from:"), this);
    sourceLabel->setBuddy(cmbValueSource_);
    layout->addRow(sourceLabel, cmbValueSource_);
    levelLabel_ = new QLabel(tr("Error co&rrection:"), this);
    levelLabel_->setBuddy(cmbErrorCorrection_);
    layout->addRow(levelLabel_, cmbErrorCorrection_);
    layout->addRow(QString(), chkBarcodeText_);

    // A level of the old kind means nothing for the new one, so the new kind's default replaces
    // it. Levels and enabled states are settled first, so that a slot on edited which calls
    // value() reads a consistent set, and one choice emits edited once.
    connect(cmbBarcodeKind_, &QComboBox::currentIndexChanged, this, [this] {
        if (loading_)
            return;
        const auto kind = BarcodeKind(cmbBarcodeKind_->currentData().toInt());
        fillLevels(kind, BarcodeKinds::DefaultErrorCorrection(kind));
        updateControls();
        Q_EMIT edited();
    });
    const auto changed = [this] {
        if (!loading_)
            Q_EMIT edited();
    };
    connect(chkBarcodeText_, &QCheckBox::toggled, this, changed);
    connect(cmbErrorCorrection_, &QComboBox::currentIndexChanged, this, changed);
    connect(cmbValueSource_, &QComboBox::currentIndexChanged, this, changed);

    // Sets the baseline, so isEdited is false even before a field has been loaded.
    load(FieldBarcode(), {}, 0);
}

// The position in the list is the level number: for QR codes L is 0 and H is 3. The order must
// therefore stay ascending.
QStringList ucFieldBarcode::LevelNames(BarcodeKind kind)
{
    if (kind == BarcodeKind::QRCode)
        return {tr("L: about 7 % can be restored"), tr("M: about 15 % can be restored"),
                tr("Q: about 25 % can be restored"), tr("H: about 30 % can be restored")};
    QStringList names;
    // A negative highest level skips the loop and gives an empty list; a highest level of 2 gives
    // three names, Level 0 to Level 2.
    for (int level = 0; level <= BarcodeKinds::HighestErrorCorrection(kind); ++level)
        names << tr("Level %1").arg(level);
    return names;
}

void ucFieldBarcode::fillLevels(BarcodeKind kind, int level)
{
    // Clearing and refilling moves the current index, and each move would otherwise emit edited.
    // The rollback restores the earlier value, so a caller that is itself loading stays so.
    const QScopedValueRollback loading(loading_, true);
    cmbErrorCorrection_->clear();
    const QStringList names = LevelNames(kind);
    for (int i = 0; i < names.size(); ++i)
        cmbErrorCorrection_->addItem(names.at(i), i);
    // std::clamp needs an upper bound not below the lower one, so an empty list is handled apart.
    // With four levels, 7 becomes 3 and -1 becomes 0.
    cmbErrorCorrection_->setCurrentIndex(
        names.isEmpty() ? -1 : std::clamp(level, 0, int(names.size()) - 1));
}

void ucFieldBarcode::load(const FieldBarcode &barcode, const FieldDataList &fields, int ownFieldID)
{
    {
        const QScopedValueRollback loading(loading_, true);
        const int kind = cmbBarcodeKind_->findData(int(barcode.Kind));
        // An unknown kind is not found and falls back to row 0, the None entry.
        cmbBarcodeKind_->setCurrentIndex(kind >= 0 ? kind : 0);
        chkBarcodeText_->setChecked(barcode.ShowText);
        cmbValueSource_->clear();
        cmbValueSource_->addItem(tr("This field's own value"), 0);
        for (const FieldData &field : fields) {
            if (field.FieldID != ownFieldID)
                cmbValueSource_->addItem(
                    tr("%1 (field %2)").arg(field.FieldName).arg(field.FieldID), field.FieldID);
        }
        // A source that is no longer a field of the template shows as the field's own value,
        // which is what prints.
        const int source = cmbValueSource_->findData(barcode.SourceFieldID);
        cmbValueSource_->setCurrentIndex(source >= 0 ? source : 0);
    }
    fillLevels(barcode.Kind, barcode.ErrorCorrection);
    updateControls();
    // Taken from the controls and not from barcode: a vanished source or a clamped level would
    // otherwise count as an edit right after loading.
    loaded_ = value();
}

FieldBarcode ucFieldBarcode::value() const
{
    FieldBarcode barcode;
    // For None the defaults are returned whatever the disabled controls still hold, so leftovers
    // in them never make two plain text fields differ.
    barcode.Kind = BarcodeKind(cmbBarcodeKind_->currentData().toInt());
    if (!barcode.IsBarcode())
        return barcode;
    barcode.ShowText = chkBarcodeText_->isChecked();
    // The index serves as the level because fillLevels adds them in order from 0. Without levels
    // the index is -1, which is stored as 0.
    barcode.ErrorCorrection = std::max(0, cmbErrorCorrection_->currentIndex());
    barcode.SourceFieldID = cmbValueSource_->currentData().toInt();
    return barcode;
}

void ucFieldBarcode::updateControls()
{
    const auto kind = BarcodeKind(cmbBarcodeKind_->currentData().toInt());
    const bool barcode = kind != BarcodeKind::None;
    chkBarcodeText_->setEnabled(BarcodeKinds::IsLinear(kind));
    // A highest level of 0 is still one level to show; only a negative one means the kind has
    // none.
    const bool levels = BarcodeKinds::HighestErrorCorrection(kind) >= 0;
    cmbErrorCorrection_->setEnabled(levels);
    levelLabel_->setEnabled(levels);
    cmbValueSource_->setEnabled(barcode);
}
