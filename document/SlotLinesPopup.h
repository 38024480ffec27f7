#pragma once

#include <QFrame>
#include <QString>

class QPlainTextEdit;

// A few lines to edit one slot's value in: a slot's input holds one line, an address needs
// several. Opened under the slot by its button or by Shift+Return (or Ctrl+Return) in it, it
// hands every change back at once, so that the preview follows the typing. Return and
// Shift+Return start a new line; Ctrl+Return, Tab or a click elsewhere close it keeping the
// text; Escape closes it putting back the text it was opened with.
class SlotLinesPopup : public QFrame
{
    Q_OBJECT
public:
    explicit SlotLinesPopup(QWidget *parent = nullptr);

    // Shows the popup under anchor with text in it and the cursor at cursor; Escape gives back
    // original.
    void open(QWidget *anchor, const QString &text, int cursor, const QString &original);
    QString text() const;
    QPlainTextEdit *editor() const { return editor_; }

    // Line breaks as the values hold them: the text editor keeps a typed Shift+Return as
    // U+2028 and paragraph ends as U+2029; both become '\n'.
    static QString plainLines(QString text);

Q_SIGNALS:
    void textEdited(const QString &text);
    // The popup closed keeping the text, or cancelled giving back the original.
    void closedKeeping();
    void cancelled(const QString &original);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QPlainTextEdit *editor_;
    QString original_;
    bool cancelling_ = false;
};
