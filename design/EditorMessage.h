#pragma once

#include <QLabel>

// The small red text under an editor that says what is wrong with its value. Hidden while the
// value is fine, so a valid form shows no noise.
class EditorMessage : public QLabel
{
    Q_OBJECT
public:
    explicit EditorMessage(QWidget *editor, QWidget *parent = nullptr);

    // An empty text clears the message.
    void setMessage(const QString &text);
    QString message() const { return text(); }

private:
    QWidget *editor_;
};
