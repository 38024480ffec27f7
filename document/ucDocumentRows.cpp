// The document form's rows. A row of two slots is a handful of widgets, each styled on its own,
// and a hundred of them were a third of the open window's memory while a panel shows about
// fifteen: so a row is made when it comes near the view, when Tab moves towards it or when a
// caller asks for one of its slots by number, and kept from then on. A slot's input makes its
// word list only when the user opens it (SlotInput).

#include "ucDocument.h"

#include "SlotInput.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Rows are made below the view as far as one more row: a row comes into view only through a
// scroll or a resize, which make it before the next paint, and Tab makes the row it goes to.
constexpr int RowsAhead = 1;

} // namespace

void ucDocument::ensureSlots() const
{
    // Made on first use rather than in the constructor: by then the form has its place in the
    // window, and its rows are not restyled again when the new form is moved there.
    if (!slotsBuilt_)
        const_cast<ucDocument *>(this)->buildPairs();
}

void ucDocument::buildPairs()
{
    slotsBuilt_ = true;
    QWidget *content = scrollArea_->widget();
    for (int pair = 1; pair <= PairCount; ++pair) {
        auto *pairGroup = new QWidget(content);
        pairGroup->setObjectName(QStringLiteral("lgp%1").arg(pair));
        auto *pairLayout = new QHBoxLayout(pairGroup);
        pairLayout->setContentsMargins(0, 0, 0, 0);
        pairLayout->setSpacing(16);
        pairList_[pair - 1] = pairGroup;
        setVisibility(pairGroup, Visibility::Collapsed);
        rows_->addWidget(pairGroup);
    }
    rows_->addStretch(1);
    // The first row is always there: it gives every row not made yet its height.
    buildPair(1);
    orderInputs();
}

void ucDocument::buildPair(int pair)
{
    if (isBuilt(pair))
        return;
    QWidget *pairGroup = pairList_[pair - 1];
    buildSlot(2 * pair - 1, pairGroup);
    buildSlot(2 * pair, pairGroup);
    pairGroup->setMinimumHeight(0);
}

void ucDocument::buildSlot(int slot, QWidget *pairGroup)
{
    Slot &s = slotList_[slot - 1];
    s.group = new QWidget(pairGroup);
    s.group->setObjectName(QStringLiteral("lg%1").arg(slot));
    auto *slotLayout = new QVBoxLayout(s.group);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    slotLayout->setSpacing(3);

    s.label = new QLabel(s.labelText, s.group);
    s.label->setObjectName(QStringLiteral("tb%1").arg(slot));
    // A long field name is cut rather than widening the whole form; the tooltip tells it.
    s.label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    s.label->setToolTip(s.labelText);

    s.input = new SlotInput(s.group);
    s.input->setObjectName(QStringLiteral("cbe%1").arg(slot));
    s.input->installEventFilter(this);
    s.label->setBuddy(s.input);
    // A value of several lines (an address) is typed in a small popup editor: the input shows
    // one line only.
    s.input->lineEdit()->installEventFilter(this);
    {
        // What the slot holds already is no change to report.
        const QSignalBlocker blocker(s.input);
        s.input->setWords(s.words);
        s.input->setText(document_.Value(slot));
        s.input->lineEdit()->setCursorPosition(0);
    }
    s.lines = new QToolButton(s.group);
    s.lines->setObjectName(QStringLiteral("cmdLines%1").arg(slot));
    s.lines->setText(QStringLiteral("\u21B5"));
    s.lines->setToolTip(tr("Edit the value on several lines (Shift+Return)"));
    s.lines->setAccessibleName(tr("Several lines"));
    // Kept out of the Tab order, which goes from input to input.
    s.lines->setFocusPolicy(Qt::NoFocus);
    connect(s.lines, &QToolButton::clicked, this, [this, slot] { OpenSlotLines(slot, false); });

    auto *inputRow = new QHBoxLayout;
    inputRow->setContentsMargins(0, 0, 0, 0);
    inputRow->setSpacing(2);
    inputRow->addWidget(s.input, 1);
    inputRow->addWidget(s.lines);
    slotLayout->addWidget(s.label);
    slotLayout->addLayout(inputRow);
    static_cast<QHBoxLayout *>(pairGroup->layout())->addWidget(s.group, 1);

    connect(s.input, &SlotInput::textChanged, this,
            [this, slot](const QString &text) { OnSlotValueChanged(slot, text); });
    setVisibility(s.group, s.visibility);
}

int ucDocument::rowHeight() const
{
    // The layout's answer does not depend on whether the first row is shown.
    return slotList_[0].group->layout()->sizeHint().height();
}

void ucDocument::updatePlaceholders()
{
    const int height = rowHeight();
    for (int pair = 1; pair <= PairCount; ++pair)
        if (!isBuilt(pair))
            pairList_[pair - 1]->setMinimumHeight(height);
}

std::array<bool, ucDocument::PairCount> ucDocument::pairsInView() const
{
    std::array<bool, PairCount> inView{};
    const QWidget *viewport = scrollArea_->viewport();
    // A form not laid out yet has the viewport's first small size; the window's height is what
    // it gets.
    int shown = viewport->height();
    const int row = rowHeight();
    if (!viewport->testAttribute(Qt::WA_Resized) || shown < row)
        shown = std::max(shown, window()->height());
    const int limit = scrollArea_->verticalScrollBar()->value() + shown + RowsAhead * row;
    int y = rows_->contentsMargins().top();
    for (int pair = 1; pair <= PairCount && y < limit; ++pair) {
        const QWidget *group = pairList_[pair - 1];
        if (visibilityOf(group) == Visibility::Collapsed)
            continue;
        inView[pair - 1] = true;
        y += std::max(group->sizeHint().height(), row) + rows_->spacing();
    }
    return inView;
}

void ucDocument::buildRowsInView()
{
    if (!slotsBuilt_ || building_)
        return;
    const QScopedValueRollback<bool> guard(building_, true);
    const std::array<bool, PairCount> inView = pairsInView();
    bool built = false;
    for (int pair = 1; pair <= PairCount; ++pair) {
        if (inView[pair - 1] && !isBuilt(pair)) {
            buildPair(pair);
            built = true;
        }
    }
    if (built)
        orderInputs();
}

void ucDocument::dropRowsOutOfView()
{
    const std::array<bool, PairCount> inView = pairsInView();
    // The first row stays: it gives the others their height.
    for (int pair = 2; pair <= PairCount; ++pair)
        if (isBuilt(pair) && !inView[pair - 1])
            dropPair(pair);
}

void ucDocument::dropPair(int pair)
{
    for (int slot = 2 * pair - 1; slot <= 2 * pair; ++slot) {
        Slot &s = slotList_[slot - 1];
        s.input->disconnect(this);
        s.lines->disconnect(this);
        s.input->removeEventFilter(this);
        s.input->lineEdit()->removeEventFilter(this);
        if (linesSlot_ == slot)
            linesSlot_ = 0;
        // Out of the form at once, so that nothing finds it by name, and deleted when the event
        // loop next runs, as the panel that may have started this is still on the stack.
        s.group->hide();
        s.group->setParent(nullptr);
        s.group->deleteLater();
        s.group = nullptr;
        s.label = nullptr;
        s.input = nullptr;
        s.lines = nullptr;
    }
}

void ucDocument::buildNeighbour(int slot, bool forward)
{
    const int step = forward ? 1 : -1;
    for (int next = slot + step; next >= 1 && next <= SlotCount; next += step) {
        const int pair = (next + 1) / 2;
        if (visibilityOf(pairList_[pair - 1]) == Visibility::Collapsed)
            continue;
        if (!isBuilt(pair)) {
            buildPair(pair);
            orderInputs();
        }
        if (slotList_[next - 1].visibility == Visibility::Visible)
            return;
    }
}

void ucDocument::orderInputs()
{
    QWidget *previous = nullptr;
    for (const Slot &s : slotList_) {
        if (!s.input)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, s.input);
        previous = s.input;
    }
}
