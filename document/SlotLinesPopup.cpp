#include "SlotLinesPopup.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

SlotLinesPopup::SlotLinesPopup(QWidget *parent) : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("slotLinesPopup"));
    setFrameShape(QFrame::StyledPanel);
    editor_ = new QPlainTextEdit(this);
    editor_->setObjectName(QStringLiteral("txtSlotLines"));
    editor_->setAccessibleName(tr("Value on several lines"));
    editor_->setToolTip(tr("Return starts a new line; Ctrl+Return or Tab closes, Escape puts "
                           "the value back."));
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor_->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(editor_);
    connect(editor_, &QPlainTextEdit::textChanged, this, [this] { Q_EMIT textEdited(text()); });
}

QString SlotLinesPopup::plainLines(QString text)
{
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

QString SlotLinesPopup::text() const
{
    // The raw text keeps every character as typed (toPlainText would turn no-break spaces
    // into spaces).
    return plainLines(editor_->document()->toRawText());
}

void SlotLinesPopup::open(QWidget *anchor, const QString &text, int cursor, const QString &original)
{
    original_ = original;
    cancelling_ = false;
    {
        const QSignalBlocker blocker(editor_);
        editor_->setPlainText(text);
    }
    QTextCursor c = editor_->textCursor();
    c.setPosition(std::clamp(cursor, 0, int(editor_->document()->characterCount() - 1)));
    editor_->setTextCursor(c);

    const int lineHeight = editor_->fontMetrics().lineSpacing();
    const QSize size(std::max(anchor->width(), 16 * lineHeight), 6 * lineHeight);
    QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height()));
    if (const QScreen *screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        if (at.y() + size.height() > area.bottom())
            at.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - size.height());
        at.setX(
            std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - size.width())));
    }
    resize(size);
    move(at);
    show();
    editor_->setFocus(Qt::PopupFocusReason);
}

bool SlotLinesPopup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == editor_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && (key->modifiers() & Qt::ControlModifier)) {
            hide();
            return true;
        }
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            hide();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            cancelling_ = true;
            hide();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void SlotLinesPopup::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    if (cancelling_) {
        cancelling_ = false;
        Q_EMIT cancelled(original_);
    } else {
        Q_EMIT closedKeeping();
    }
}
