#include "SlotInput.h"

#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QStringListModel>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Words the list shows before it scrolls.
constexpr int ShownWords = 10;
// The width an input asks for, in characters: long values or words must not stretch the form.
constexpr int MinimumCharacters = 8;

} // namespace

SlotInput::SlotInput(QWidget *parent) : QWidget(parent), edit_(new QLineEdit(this))
{
    setAttribute(Qt::WA_Hover);
    // Focus by click or Tab only, so that scrolling the form never lands in an input.
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(edit_);
    // Values from the data file or the listener can be long; a line edit would otherwise cut
    // them at 32767 characters.
    edit_->setMaxLength(std::numeric_limits<int>::max());
    // The frame shows whether the input has the focus.
    edit_->installEventFilter(this);
    connect(edit_, &QLineEdit::textChanged, this, &SlotInput::textChanged);
    layoutEdit();
}

QString SlotInput::text() const
{
    return edit_->text();
}

void SlotInput::setText(const QString &text)
{
    if (edit_->text() != text)
        edit_->setText(text);
}

void SlotInput::setWords(const QStringList &words)
{
    if (words == words_)
        return;
    const bool hadWords = !words_.isEmpty();
    words_ = words;
    if (!words_.isEmpty() && !completer_) {
        // Suggest matching words in a list under the input instead of completing inline, which
        // would put text the user did not type into the value.
        completions_ = new QStringListModel(this);
        completer_ = new QCompleter(completions_, this);
        completer_->setCompletionMode(QCompleter::PopupCompletion);
        completer_->setFilterMode(Qt::MatchContains);
        completer_->setCaseSensitivity(Qt::CaseInsensitive);
        edit_->setCompleter(completer_);
    }
    if (completions_)
        completions_->setStringList(words_);
    if (words_.isEmpty())
        hidePopup();
    if (hadWords != !words_.isEmpty()) {
        layoutEdit();
        update();
    }
}

void SlotInput::makePopup()
{
    if (popup_)
        return;
    popup_ = new QListWidget(this);
    popup_->setWindowFlags(Qt::Popup);
    popup_->setObjectName(QStringLiteral("wordList"));
    popup_->setUniformItemSizes(true);
    popup_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    popup_->setTextElideMode(Qt::ElideRight);
    // The word under the pointer is the one a click takes, as in a combo box's list.
    popup_->setMouseTracking(true);
    popup_->installEventFilter(this);
    connect(popup_, &QListWidget::itemEntered, popup_,
            [this](QListWidgetItem *item) { popup_->setCurrentItem(item); });
    connect(popup_, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        choose(popup_->row(item));
        hidePopup();
    });
}

void SlotInput::showPopup()
{
    if (words_.isEmpty())
        return;
    makePopup();
    popup_->clear();
    popup_->addItems(words_);
    popup_->setCurrentRow(std::max(int(words_.indexOf(text())), 0));

    const int rows = std::min(int(words_.size()), ShownWords);
    const int frame = 2 * popup_->frameWidth();
    // As wide as the input, or as its longest word.
    int wide = popup_->sizeHintForColumn(0) + frame;
    if (words_.size() > ShownWords)
        wide += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, popup_);
    QSize size(std::max(width(), wide), rows * popup_->sizeHintForRow(0) + frame);
    const QPoint top = mapToGlobal(QPoint(0, 0));
    QPoint at = mapToGlobal(QPoint(0, height()));
    // Above the input when there is no room under it.
    if (const QScreen *shown = screen()) {
        const QRect room = shown->availableGeometry();
        size.setWidth(std::min(size.width(), room.width()));
        at.setX(std::clamp(at.x(), room.left(), room.right() - size.width() + 1));
        if (at.y() + size.height() > room.bottom() && top.y() - size.height() >= room.top())
            at.setY(top.y() - size.height());
    }
    popup_->setGeometry(QRect(at, size));
    popup_->show();
    popup_->setFocus(Qt::PopupFocusReason);
    popup_->scrollToItem(popup_->currentItem());
    update();
}

void SlotInput::hidePopup()
{
    if (popup_ && popup_->isVisible())
        popup_->hide();
    update();
}

bool SlotInput::isPopupVisible() const
{
    return popup_ && popup_->isVisible();
}

void SlotInput::choose(int index)
{
    if (index >= 0 && index < words_.size())
        setText(words_.at(index));
}

void SlotInput::initStyleOption(QStyleOptionComboBox *option) const
{
    option->initFrom(this);
    option->editable = true;
    option->frame = true;
    option->subControls = QStyle::SC_All;
    if (isPopupVisible())
        option->state |= QStyle::State_On;
}

QRect SlotInput::arrowRect() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
}

void SlotInput::layoutEdit()
{
    // Without words the input is a plain line edit with its own frame; with words it is drawn
    // as an editable combo box, the line edit in its field.
    if (words_.isEmpty()) {
        edit_->setFrame(true);
        edit_->setGeometry(rect());
        return;
    }
    edit_->setFrame(false);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    edit_->setGeometry(
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this));
}

QSize SlotInput::sizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    const QSize contents(MinimumCharacters * metrics.horizontalAdvance(QLatin1Char('X')),
                         std::max(int(std::ceil(QFontMetricsF(font()).height())), 14) + 2);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this);
}

QSize SlotInput::minimumSizeHint() const
{
    return sizeHint();
}

void SlotInput::paintEvent(QPaintEvent *)
{
    if (words_.isEmpty())
        return;
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
}

void SlotInput::resizeEvent(QResizeEvent *event)
{
    layoutEdit();
    QWidget::resizeEvent(event);
}

void SlotInput::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !words_.isEmpty() &&
        arrowRect().contains(event->position().toPoint())) {
        if (isPopupVisible())
            hidePopup();
        else
            showPopup();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void SlotInput::keyPressEvent(QKeyEvent *event)
{
    // The keys the line edit leaves: the list's keys of a combo box.
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    switch (event->key()) {
    case Qt::Key_F4:
        if (modifiers == Qt::NoModifier && !words_.isEmpty()) {
            showPopup();
            return;
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (words_.isEmpty() || (modifiers & Qt::ControlModifier))
            break;
        if (modifiers & Qt::AltModifier) {
            showPopup();
        } else {
            // From a value that is none of the words, Down takes the first one.
            const int at = int(words_.indexOf(text()));
            choose(event->key() == Qt::Key_Down ? at + 1 : (at < 0 ? -1 : at - 1));
        }
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void SlotInput::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
        layoutEdit();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

bool SlotInput::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
        update();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool SlotInput::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edit_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    if (popup_ && watched == popup_) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                choose(popup_->currentRow());
                hidePopup();
                return true;
            case Qt::Key_Escape:
            case Qt::Key_F4:
                hidePopup();
                return true;
            case Qt::Key_Up:
            case Qt::Key_Down:
                if (key->modifiers() & Qt::AltModifier) {
                    hidePopup();
                    return true;
                }
                break;
            default:
                break;
            }
        } else if (event->type() == QEvent::MouseButtonPress) {
            // A click outside closes the list (a list view leaves such clicks to its viewport,
            // which never gets them). A click on another widget goes on to it; on this input it
            // does not, so that its button closes the list instead of opening it again.
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (!popup_->rect().contains(mouse->position().toPoint())) {
                popup_->setAttribute(
                    Qt::WA_NoMouseReplay,
                    rect().contains(mapFromGlobal(mouse->globalPosition()).toPoint()));
                hidePopup();
                return true;
            }
        } else if (event->type() == QEvent::Hide) {
            update();
        }
    }
    return QWidget::eventFilter(watched, event);
}
