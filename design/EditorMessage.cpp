#include "EditorMessage.h"

EditorMessage::EditorMessage(QWidget *editor, QWidget *parent) : QLabel(parent), editor_(editor)
{
    setWordWrap(true);
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    setFont(small);
    setStyleSheet(QStringLiteral("color: #c0392b;"));
    setVisible(false);
}

void EditorMessage::setMessage(const QString &text)
{
    setText(text);
    setVisible(!text.isEmpty());
    // The reason also shows when the pointer rests on the editor itself.
    if (editor_)
        editor_->setToolTip(text);
}
