#pragma once

#include "Document.h"
#include "DocumentDataFile.h"
#include "Drawing.h"
#include "FieldData.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>

class QLabel;
class QScrollArea;
class QToolButton;
class SlotInput;
class SlotLinesPopup;
class QVBoxLayout;
namespace DocumentDataFile {
struct Contents;
}

// The document form: a template opened for data entry, the view of one Document. It has 100 input
// slots, two to a row; slot N holds the field whose FieldID is N, labelled with the field's name,
// starting with its default value and offering the words of its word list. The values live only
// here: they are drawn, printed and exported, never stored. A row's widgets are made when it
// comes near the view; every slot is there by number all the same.
class ucDocument : public QWidget
{
    Q_OBJECT
public:
    explicit ucDocument(QWidget *parent = nullptr);

    static constexpr int SlotCount = 100;
    static constexpr int PairCount = SlotCount / 2;

    // The fields of the open document, in slot order; one list for the whole process.
    static FieldDataList &FieldList();

    // Loads the fields of template templateID and fills the slots. Throws StoreError; the slots
    // filled before the error keep what they got.
    void DoGetDocumentField(int templateID);
    // Sets the value of the first slot labelled strKey; does nothing when no label is.
    void DoSetData(const QString &strKey, const QString &strValue);
    // Every field's current value, drawn by the field text rule, shifted by the offset in
    // page pixels.
    Drawing DoDrawField(double offsetX, double offsetY) const;
    // Replaces the choices of slot by the words of list fuwID, in WordID order; the slot's value
    // stays as it is. Throws StoreError.
    void FillSlotWords(int fuwID, int slot);

    // The document data file: asks where to save the labels and values of all slots under
    // strTemplateName; true when written. Warnings go through Dialogs.
    bool DoExportData(const QString &strTemplateName);
    // Sets the slots named in the file; entries before a bad one stay applied.
    void DoImportData(const QString &strFile);
    // The same for a file already read (the shell reads it off the window's thread).
    void DoImportData(const DocumentDataFile::Contents &contents);

    // What the form shows: the fields, the labels and the values of its slots.
    const Document &document() const { return document_; }

    // Slot access for the shell, the data file and tests (slot is 1..100, pair 1..50; out of
    // range gives nothing).
    QString slotLabel(int slot) const;            // text of tbN
    QString slotValue(int slot) const;            // text of cbeN
    SlotInput *slotInput(int slot) const;         // cbeN
    QWidget *slotGroup(int slot) const;           // lgN
    QWidget *pairGroup(int pair) const;           // lgpK, K = 1..50
    QToolButton *slotLinesButton(int slot) const; // cmdLinesN: the value on several lines
    // The popup editor for several lines (made on first use).
    SlotLinesPopup *linesPopup() const;
    // Opens the popup for slot; with a break, first puts a line break at the input's cursor.
    void OpenSlotLines(int slot, bool insertBreak);

    // Hidden keeps its place in the layout; collapsed takes none.
    enum class Visibility { Visible, Hidden, Collapsed };
    Visibility slotVisibility(int slot) const;
    Visibility pairVisibility(int pair) const;
    static Visibility visibilityOf(const QWidget *group);

Q_SIGNALS:
    // Once for every change of a slot's value, whoever made it; never for an equal value.
    void DataChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // A slot's widgets are made when its row comes near the view (or is asked for by number);
    // until then the slot is only this state, which its widgets take over when made.
    struct Slot
    {
        QWidget *group = nullptr;
        QLabel *label = nullptr;
        SlotInput *input = nullptr;
        QToolButton *lines = nullptr;
        QString value; // last value reported, to tell real changes from repeated ones
        QString labelText;
        QStringList words;
        Visibility visibility = Visibility::Visible;
    };

    void OnSlotValueChanged(int slot, const QString &text);
    void setValue(int slot, const QString &value);
    void setSlotLabel(int slot, const QString &text);
    void setSlotVisibility(int slot, Visibility visibility);
    static void setVisibility(QWidget *group, Visibility visibility);
    // The slot with its widgets made (nullptr out of range).
    const Slot *slotAt(int slot) const;
    // The pair groups; every use of a slot makes them first.
    void ensureSlots() const;
    void buildPairs();
    // Rows: ucDocumentRows.cpp.
    bool isBuilt(int pair) const { return slotList_[2 * pair - 2].group != nullptr; }
    void buildPair(int pair);
    void buildSlot(int slot, QWidget *pairGroup);
    // The pairs from the top of the form to a little below the bottom of the view.
    std::array<bool, PairCount> pairsInView() const;
    void buildRowsInView();
    // A form refilled for another document lets go of the rows it made for the last one.
    void dropRowsOutOfView();
    void dropPair(int pair);
    // Makes the next row that can take the focus after (or before) slot, so that Tab finds it.
    void buildNeighbour(int slot, bool forward);
    // Tab goes from input to input in slot order, however the rows came to be made.
    void orderInputs();
    // A row not made yet holds the place of one that is.
    void updatePlaceholders();
    int rowHeight() const;

    Document document_;
    std::array<Slot, SlotCount> slotList_;
    std::array<QWidget *, PairCount> pairList_{};
    QScrollArea *scrollArea_ = nullptr;
    QVBoxLayout *rows_ = nullptr;
    bool slotsBuilt_ = false;
    bool building_ = false;
    mutable SlotLinesPopup *linesPopup_ = nullptr;
    int linesSlot_ = 0; // the slot the popup edits
};
