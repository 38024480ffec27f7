#include "ucDocument.h"

#include "App.h"
#include "SlotLinesPopup.h"
#include "WordStore.h"

#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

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
    // Placed before it is filled: moving a filled tree under the application's style sheet
    // restyles every widget in it once more.
    scrollArea_->setWidget(content);
    rows_ = new QVBoxLayout(content);
    rows_->setContentsMargins(12, 12, 12, 12);
    rows_->setSpacing(10);
}

void ucDocument::ensureSlots() const
{
    // Made on first use rather than in the constructor: by then the form has its place in the
    // window, and a hundred rows are not restyled again when the new form is moved there.
    if (!slotsBuilt_)
        const_cast<ucDocument *>(this)->buildSlots();
}

void ucDocument::buildSlots()
{
    slotsBuilt_ = true;
    QWidget *content = scrollArea_->widget();
    QWidget *previousInput = nullptr;
    for (int pair = 1; pair <= PairCount; ++pair) {
        auto *pairGroup = new QWidget(content);
        pairGroup->setObjectName(QStringLiteral("lgp%1").arg(pair));
        auto *pairLayout = new QHBoxLayout(pairGroup);
        pairLayout->setContentsMargins(0, 0, 0, 0);
        pairLayout->setSpacing(16);
        for (int slot = 2 * pair - 1; slot <= 2 * pair; ++slot) {
            Slot &s = slotList_[slot - 1];
            s.group = new QWidget(pairGroup);
            s.group->setObjectName(QStringLiteral("lg%1").arg(slot));
            auto *slotLayout = new QVBoxLayout(s.group);
            slotLayout->setContentsMargins(0, 0, 0, 0);
            slotLayout->setSpacing(3);

            s.label = new QLabel(s.group);
            s.label->setObjectName(QStringLiteral("tb%1").arg(slot));
            // A long field name is cut rather than widening the whole form; the tooltip tells it.
            s.label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

            s.input = new QComboBox(s.group);
            s.input->setObjectName(QStringLiteral("cbe%1").arg(slot));
            s.input->setEditable(true);
            // Typed values are values, not new choices.
            s.input->setInsertPolicy(QComboBox::NoInsert);
            // Long words in a list must not stretch the form.
            s.input->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            s.input->setMinimumContentsLength(8);
            s.input->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            // Focus by click or Tab only, so that scrolling the form never changes a value.
            s.input->setFocusPolicy(Qt::StrongFocus);
            s.input->installEventFilter(this);
            // Values from the data file or the listener can be long; a line edit would
            // otherwise cut them at 32767 characters.
            s.input->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
            // Suggest matching words in a list under the input instead of completing inline,
            // which would put text the user did not type into the value.
            s.input->completer()->setCompletionMode(QCompleter::PopupCompletion);
            s.input->completer()->setFilterMode(Qt::MatchContains);
            s.input->completer()->setCaseSensitivity(Qt::CaseInsensitive);
            s.label->setBuddy(s.input);
            // A value of several lines (an address) is typed in a small popup editor: the
            // input shows one line only.
            s.input->lineEdit()->installEventFilter(this);
            s.lines = new QToolButton(s.group);
            s.lines->setObjectName(QStringLiteral("cmdLines%1").arg(slot));
            s.lines->setText(QStringLiteral("\u21B5"));
            s.lines->setToolTip(tr("Edit the value on several lines (Shift+Return)"));
            s.lines->setAccessibleName(tr("Several lines"));
            // Kept out of the Tab order, which goes from input to input.
            s.lines->setFocusPolicy(Qt::NoFocus);
            connect(s.lines, &QToolButton::clicked, this,
                    [this, slot] { OpenSlotLines(slot, false); });

            auto *inputRow = new QHBoxLayout;
            inputRow->setContentsMargins(0, 0, 0, 0);
            inputRow->setSpacing(2);
            inputRow->addWidget(s.input, 1);
            inputRow->addWidget(s.lines);
            slotLayout->addWidget(s.label);
            slotLayout->addLayout(inputRow);
            pairLayout->addWidget(s.group, 1);

            connect(s.input, &QComboBox::currentTextChanged, this,
                    [this, slot](const QString &text) { OnSlotValueChanged(slot, text); });
            connect(s.input, &QComboBox::editTextChanged, this,
                    [this, slot](const QString &text) { OnSlotValueChanged(slot, text); });

            if (previousInput)
                QWidget::setTabOrder(previousInput, s.input);
            previousInput = s.input;
        }
        pairList_[pair - 1] = pairGroup;
        setVisibility(pairGroup, Visibility::Collapsed);
        rows_->addWidget(pairGroup);
    }
    rows_->addStretch(1);
}

FieldDataList &ucDocument::FieldList()
{
    static FieldDataList list;
    return list;
}

void ucDocument::DoGetDocumentField(int templateID)
{
    ensureSlots();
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
            setVisibility(slotList_[slot - 1].group, slotState[slot - 1]);
        for (int pair = 0; pair < PairCount; ++pair)
            setVisibility(pairList_[pair], pairState[pair]);
    };
    for (int slot = 1; slot <= SlotCount; ++slot) {
        Slot &s = slotList_[slot - 1];
        s.label->clear();
        s.label->setToolTip(QString());
        {
            const QSignalBlocker blocker(s.input);
            const QString value = s.input->currentText();
            s.input->clear();
            s.input->setEditText(value);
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
            Slot &s = slotList_[slot - 1];
            if (field.FUWID > 0)
                FillSlotWords(field.FUWID, slot);
            fields.append(field);
            s.label->setText(field.FieldName);
            s.label->setToolTip(field.FieldName);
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
    QComboBox *input = slotList_[slot - 1].input;
    const QSignalBlocker blocker(input);
    // Adding the first choice would make it the value; the value stays what it was.
    const QString value = input->currentText();
    input->clear();
    for (const WordData &word : words)
        input->addItem(word.WordText);
    input->setCurrentIndex(-1);
    input->setEditText(value);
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
                self->slotList_[self->linesSlot_ - 1].input->setEditText(text);
        });
        const auto back = [self] {
            if (self->linesSlot_ > 0) {
                QComboBox *input = self->slotList_[self->linesSlot_ - 1].input;
                input->setFocus(Qt::PopupFocusReason);
                input->lineEdit()->setCursorPosition(0);
            }
            self->linesSlot_ = 0;
        };
        connect(linesPopup_, &SlotLinesPopup::cancelled, self, [self, back](const QString &text) {
            if (self->linesSlot_ > 0)
                self->slotList_[self->linesSlot_ - 1].input->setEditText(text);
            back();
        });
        connect(linesPopup_, &SlotLinesPopup::closedKeeping, self, back);
    }
    return linesPopup_;
}

void ucDocument::OpenSlotLines(int slot, bool insertBreak)
{
    ensureSlots();
    if (slot < 1 || slot > SlotCount)
        return;
    QComboBox *input = slotList_[slot - 1].input;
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
        input->setEditText(text);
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
    QComboBox *input = slotList_[slot - 1].input;
    if (input->currentText() == value)
        return;
    input->setEditText(value);
    // Show a long value from its start, unless the user is working in it.
    if (!input->hasFocus())
        input->lineEdit()->setCursorPosition(0);
}

void ucDocument::OnSlotValueChanged(int slot, const QString &text)
{
    Slot &s = slotList_[slot - 1];
    document_.SetValue(slot, text);
    // The combo box reports one edit through more than one signal.
    if (text == s.value)
        return;
    s.value = text;
    Q_EMIT DataChanged();
}

void ucDocument::showEvent(QShowEvent *event)
{
    ensureSlots();
    QWidget::showEvent(event);
}

bool ucDocument::eventFilter(QObject *watched, QEvent *event)
{
    // Shift+Return or Ctrl+Return in an input starts a new line of its value. They are taken
    // before any shortcut of the window sees them. A keyboard's keys reach the combo box (its
    // line edit has the box as focus proxy, and the box hands keys on without passing the line
    // edit's filters), while keys sent to the line edit itself arrive there: watch both.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool broken = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
        if (enter && broken) {
            for (int slot = 1; slot <= SlotCount; ++slot) {
                QComboBox *input = slotList_[slot - 1].input;
                if (!input || (watched != input && watched != input->lineEdit()))
                    continue;
                event->accept();
                if (event->type() == QEvent::KeyPress)
                    OpenSlotLines(slot, true);
                return true;
            }
        }
    }
    // The wheel over an input that the user is not working in scrolls the form.
    if (event->type() == QEvent::Wheel) {
        auto *input = qobject_cast<QComboBox *>(watched);
        if (input && !input->hasFocus()) {
            QCoreApplication::sendEvent(scrollArea_->verticalScrollBar(), event);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

const ucDocument::Slot *ucDocument::slotAt(int slot) const
{
    ensureSlots();
    return slot >= 1 && slot <= SlotCount ? &slotList_[slot - 1] : nullptr;
}

QString ucDocument::slotLabel(int slot) const
{
    const Slot *s = slotAt(slot);
    return s ? s->label->text() : QString();
}

QString ucDocument::slotValue(int slot) const
{
    const Slot *s = slotAt(slot);
    return s ? s->input->currentText() : QString();
}

QComboBox *ucDocument::slotInput(int slot) const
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
