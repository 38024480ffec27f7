#pragma once

#include <QStringList>
#include <QWidget>

class QCompleter;
class QLineEdit;
class QListWidget;
class QStringListModel;
class QStyleOptionComboBox;

// A slot's input: one line of text and, for a field with a word list, a button that drops the
// list down, drawn like an editable combo box. A combo box makes its drop-down list, the list's
// viewport, scroll bars and scrollers as soon as it is editable, a dozen widgets per slot, each
// styled on its own; here the list is made when the user first opens it. Up and Down step
// through the words as in a combo box, F4 or Alt+Down opens the list, typing suggests the words
// that contain what was typed.
class SlotInput : public QWidget
{
    Q_OBJECT
public:
    explicit SlotInput(QWidget *parent = nullptr);

    QString text() const;
    // Sets the value as it is, also when it is none of the words.
    void setText(const QString &text);
    QLineEdit *lineEdit() const { return edit_; }

    // The words to choose from, in their order; the value stays as it is.
    QStringList words() const { return words_; }
    void setWords(const QStringList &words);

    // The drop-down list of the words under the input (nothing without words).
    void showPopup();
    void hidePopup();
    bool isPopupVisible() const;
    // The list, or nullptr while it has never been opened.
    QListWidget *popup() const { return popup_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // Every change of the value: typed, chosen from the words or set.
    void textChanged(const QString &text);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void initStyleOption(QStyleOptionComboBox *option) const;
    QRect arrowRect() const;
    void layoutEdit();
    void makePopup();
    void choose(int index);

    QLineEdit *edit_;
    QStringList words_;
    QListWidget *popup_ = nullptr;
    QCompleter *completer_ = nullptr;
    QStringListModel *completions_ = nullptr;
};
