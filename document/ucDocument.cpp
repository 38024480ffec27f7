#include "ucDocument.h"

#include "App.h"
#include "SlotInput.h"
#include "SlotLinesPopup.h"
#include "WordStore.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

ucDocument::ucDocument(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ucDocument"));

    scrollArea_ = new QScrollArea(this);
    scrollArea_->setWidgetResizable(true);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scrollArea_);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("documentContent"));
    // Placed before it is filled, so that the rows are made where they stay instead of being
    // moved with it.
    scrollArea_->setWidget(content);
    rows_ = new QVBoxLayout(content);
    rows_->setContentsMargins(12, 12, 12, 12);
    rows_->setSpacing(10);
    // Rows come into view by scrolling and by the panel growing.
    connect(scrollArea_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { buildRowsInView(); });
    scrollArea_->viewport()->installEventFilter(this);
}

FieldDataList &ucDocument::FieldList()
{
    static FieldDataList list;
    return list;
}

void ucDocument::DoGetDocumentField(int templateID)
{
    ensureSlots();
    // No rows are made for the old state while the new one is worked out.
    const QScopedValueRollback<bool> quiet(building_, true);
    // Back to the fresh form, so that nothing of an earlier load survives a second one.
    scrollArea_->verticalScrollBar()->setValue(0);
    // What every slot and pair is to look like is worked out first and set once at the end:
    // hiding all the pairs and showing most of them again would send each of their widgets a
    // hide and a show event.
    std::array<Visibility, SlotCount> slotState;
    slotState.fill(Visibility::Visible);
    std::array<Visibility, PairCount> pairState;
    pairState.fill(Visibility::Collapsed);
    const auto show = [&] {
        for (int slot = 1; slot <= SlotCount; ++slot)
            setSlotVisibility(slot, slotState[slot - 1]);
        for (int pair = 0; pair < PairCount; ++pair)
            setVisibility(pairList_[pair], pairState[pair]);
        building_ = false;
        dropRowsOutOfView();
        buildRowsInView();
        updatePlaceholders();
    };
    for (int slot = 1; slot <= SlotCount; ++slot) {
        Slot &s = slotList_[slot - 1];
        setSlotLabel(slot, QString());
        s.words.clear();
        if (s.input) {
            const QSignalBlocker blocker(s.input);
            s.input->setWords({});
            // A value the next document starts with too is not set again: it shows from its
            // start like every other.
            s.input->lineEdit()->setCursorPosition(0);
        }
    }

    FieldDataList &fields = FieldList();
    fields.clear();
    document_.SetFields({});
    document_.Load(App::Connection(), templateID);
    const FieldDataList loaded = document_.Fields();
    int slot = 1;
    try {
        for (; slot <= loaded.size(); ++slot) {
            const FieldData &field = loaded.at(slot - 1);
            if (field.FUWID > 0)
                FillSlotWords(field.FUWID, slot);
            fields.append(field);
            setSlotLabel(slot, field.FieldName);
            setValue(slot, field.DefaultValue);
            // A barcode that prints another field's value has nothing of its own to fill in.
            if (document_.IsHidden(slot))
                slotState[slot - 1] = Visibility::Collapsed;
            else
                pairState[(slot + 1) / 2 - 1] = Visibility::Visible;
        }
    } catch (...) {
        // The document holds what the form shows: the slots filled before the failure.
        document_.SetFields(fields);
        show();
        throw;
    }
    for (int free = std::max(slot, 2); free <= SlotCount; ++free) {
        setValue(free, QString());
        slotState[free - 1] = Visibility::Hidden;
    }
    show();
}

void ucDocument::FillSlotWords(int fuwID, int slot)
{
    ensureSlots();
    if (slot < 1 || slot > SlotCount)
        return;
    const WordDataList words = WordStore::ReadListWords(fuwID);
    Slot &s = slotList_[slot - 1];
    s.words.clear();
    for (const WordData &word : words)
        s.words << word.WordText;
    if (!s.input)
        return;
    s.input->setWords(s.words);
}

void ucDocument::DoSetData(const QString &strKey, const QString &strValue)
{
    ensureSlots();
    if (const int slot = document_.SlotOf(strKey); slot > 0)
        setValue(slot, strValue);
}

Drawing ucDocument::DoDrawField(double offsetX, double offsetY) const
{
    return document_.Compose(offsetX, offsetY);
}

SlotLinesPopup *ucDocument::linesPopup() const
{
    if (!linesPopup_) {
        auto *self = const_cast<ucDocument *>(this);
        linesPopup_ = new SlotLinesPopup(self);
        connect(linesPopup_, &SlotLinesPopup::textEdited, self, [self](const QString &text) {
            if (self->linesSlot_ > 0)
                self->slotList_[self->linesSlot_ - 1].input->setText(text);
        });
        const auto back = [self] {
            if (self->linesSlot_ > 0) {
                SlotInput *input = self->slotList_[self->linesSlot_ - 1].input;
                input->setFocus(Qt::PopupFocusReason);
                input->lineEdit()->setCursorPosition(0);
            }
            self->linesSlot_ = 0;
        };
        connect(linesPopup_, &SlotLinesPopup::cancelled, self, [self, back](const QString &text) {
            if (self->linesSlot_ > 0)
                self->slotList_[self->linesSlot_ - 1].input->setText(text);
            back();
        });
        connect(linesPopup_, &SlotLinesPopup::closedKeeping, self, back);
    }
    return linesPopup_;
}

void ucDocument::OpenSlotLines(int slot, bool insertBreak)
{
    SlotInput *input = slotInput(slot);
    if (!input)
        return;
    QLineEdit *line = input->lineEdit();
    const QString original = line->text();
    QString text = original;
    int cursor = line->cursorPosition();
    if (insertBreak) {
        int from = cursor;
        int length = 0;
        if (line->hasSelectedText()) {
            from = line->selectionStart();
            length = line->selectedText().size();
        }
        text.replace(from, length, QStringLiteral("\n"));
        cursor = from + 1;
        input->setText(text);
    }
    SlotLinesPopup *popup = linesPopup();
    linesSlot_ = slot;
    popup->open(input, text, cursor, original);
}

QToolButton *ucDocument::slotLinesButton(int slot) const
{
    const Slot *s = slotAt(slot);
    return s ? s->lines : nullptr;
}

void ucDocument::setValue(int slot, const QString &value)
{
    document_.SetValue(slot, value);
    Slot &s = slotList_[slot - 1];
    SlotInput *input = s.input;
    if (!input) {
        // The row is not made yet: its input starts with the value when it is.
        if (value != s.value) {
            s.value = value;
            Q_EMIT DataChanged();
        }
        return;
    }
    if (input->text() == value)
        return;
    input->setText(value);
    // Show a long value from its start, unless the user is working in it.
    if (!input->hasFocus())
        input->lineEdit()->setCursorPosition(0);
}

void ucDocument::OnSlotValueChanged(int slot, const QString &text)
{
    Slot &s = slotList_[slot - 1];
    document_.SetValue(slot, text);
    // A value set again to what it was is no change.
    if (text == s.value)
        return;
    s.value = text;
    Q_EMIT DataChanged();
}

void ucDocument::showEvent(QShowEvent *event)
{
    ensureSlots();
    buildRowsInView();
    QWidget::showEvent(event);
}

bool ucDocument::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == scrollArea_->viewport()) {
        buildRowsInView();
        return false;
    }
    // Tab may go to a row that is not made yet: it is made before the focus moves.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const bool back =
                key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            for (int slot = 1; slot <= SlotCount; ++slot) {
                const SlotInput *input = slotList_[slot - 1].input;
                if (input && (watched == input || watched == input->lineEdit())) {
                    buildNeighbour(slot, !back);
                    break;
                }
            }
        }
    }
    // Shift+Return or Ctrl+Return in an input starts a new line of its value. They are taken
    // before any shortcut of the window sees them. A keyboard's keys reach the input's line
    // edit (the input's focus proxy); keys the line edit leaves go on to the input: watch both.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool broken = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
        if (enter && broken) {
            for (int slot = 1; slot <= SlotCount; ++slot) {
                SlotInput *input = slotList_[slot - 1].input;
                if (!input || (watched != input && watched != input->lineEdit()))
                    continue;
                event->accept();
                if (event->type() == QEvent::KeyPress)
                    OpenSlotLines(slot, true);
                return true;
            }
        }
    }
    // The wheel over an input scrolls the form; a value never changes under it. Handed on here
    // as the application's own wheel events do not travel to the parents.
    if (event->type() == QEvent::Wheel && qobject_cast<SlotInput *>(watched)) {
        QCoreApplication::sendEvent(scrollArea_->verticalScrollBar(), event);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

const ucDocument::Slot *ucDocument::slotAt(int slot) const
{
    ensureSlots();
    if (slot < 1 || slot > SlotCount)
        return nullptr;
    const int pair = (slot + 1) / 2;
    if (!isBuilt(pair)) {
        auto *self = const_cast<ucDocument *>(this);
        self->buildPair(pair);
        self->orderInputs();
    }
    return &slotList_[slot - 1];
}

QString ucDocument::slotLabel(int slot) const
{
    return slot >= 1 && slot <= SlotCount ? slotList_[slot - 1].labelText : QString();
}

QString ucDocument::slotValue(int slot) const
{
    if (slot < 1 || slot > SlotCount)
        return QString();
    const Slot &s = slotList_[slot - 1];
    return s.input ? s.input->text() : document_.Value(slot);
}

void ucDocument::setSlotLabel(int slot, const QString &text)
{
    Slot &s = slotList_[slot - 1];
    s.labelText = text;
    if (s.label) {
        s.label->setText(text);
        s.label->setToolTip(text);
    }
}

void ucDocument::setSlotVisibility(int slot, Visibility visibility)
{
    Slot &s = slotList_[slot - 1];
    s.visibility = visibility;
    if (s.group)
        setVisibility(s.group, visibility);
}

SlotInput *ucDocument::slotInput(int slot) const
{
    const Slot *s = slotAt(slot);
    return s ? s->input : nullptr;
}

QWidget *ucDocument::slotGroup(int slot) const
{
    const Slot *s = slotAt(slot);
    return s ? s->group : nullptr;
}

QWidget *ucDocument::pairGroup(int pair) const
{
    ensureSlots();
    return pair >= 1 && pair <= PairCount ? pairList_[pair - 1] : nullptr;
}

ucDocument::Visibility ucDocument::visibilityOf(const QWidget *group)
{
    if (!group->isHidden())
        return Visibility::Visible;
    return group->sizePolicy().retainSizeWhenHidden() ? Visibility::Hidden : Visibility::Collapsed;
}

ucDocument::Visibility ucDocument::slotVisibility(int slot) const
{
    const QWidget *group = slotGroup(slot);
    return group ? visibilityOf(group) : Visibility::Collapsed;
}

ucDocument::Visibility ucDocument::pairVisibility(int pair) const
{
    const QWidget *group = pairGroup(pair);
    return group ? visibilityOf(group) : Visibility::Collapsed;
}

void ucDocument::setVisibility(QWidget *group, Visibility visibility)
{
    // Set once already: a widget told again what it is still gets the events.
    if (group->testAttribute(Qt::WA_WState_ExplicitShowHide) && visibilityOf(group) == visibility)
        return;
    QSizePolicy policy = group->sizePolicy();
    policy.setRetainSizeWhenHidden(visibility == Visibility::Hidden);
    group->setSizePolicy(policy);
    group->setVisible(visibility == Visibility::Visible);
}
