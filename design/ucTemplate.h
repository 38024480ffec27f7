#pragma once

#include <QImage>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QUndoStack>
#include <QWidget>

class QDoubleSpinBox;
class QLineEdit;
class QToolButton;

class EditorMessage;

// The panel in which the user edits one template's name, order, paper size and background
// picture. It keeps no copy of the record: between load and save the values live in the
// editors.
class ucTemplate : public QWidget
{
    Q_OBJECT
public:
    explicit ucTemplate(QWidget *parent = nullptr);

    // Both let StoreError through; a key that names no template changes nothing.
    void DoGetTemplate(int templateID);
    void DoSaveTemplate(int templateID);

    QString templateName() const;
    // Puts the keyboard in the name editor with the name selected, ready to be typed over.
    void editName();

    // Paper larger than this is no sheet a printer takes; a size of 0 leaves no page at all.
    static constexpr double MaxPaperMM = 2000.0;
    // The message for a paper width or height, empty when the printer can take it.
    static QString PaperSizeMessage(double millimetres, bool width);
    // What keeps the panel from being saved (a paper size out of range), empty when nothing.
    QString saveProblem() const;
    // Where the panel records its steps, so that they can be undone; none keeps no history.
    void setUndoStack(QUndoStack *stack) { undo_ = stack; }
    // Full path of the picture last chosen with the browse button in this panel's life.
    QString chosenPicturePath() const { return chosenPicturePath_; }

    // The message for a name value: the required text for no value (a null string), the empty
    // text for an empty one, nothing otherwise.
    static QString NameMessage(const QString &name);
    // "Pictures and PDF (*.png *.jpg ... *.pdf)" from every format the image readers of this
    // machine know, and PDF documents.
    static QString PictureFilter();
    // The picture the next save stores when it is not read from the chosen file: a PDF page
    // or a straightened picture. Null otherwise.
    QImage preparedPicture() const { return preparedPicture_; }

public Q_SLOTS:
    // Runs the picture chooser, as the browse button does.
    void BrowsePicture();
    // Measures the turn of the picture the template will have and offers to straighten it.
    void StraightenPicture();

Q_SIGNALS:
    void DataChanged();
    // An undo or redo has put back the editors' values: the panel is worth showing.
    void StepRestored();
    // The name in the editor changed, typed or put back by an undo or redo.
    void NameChanged(const QString &name);

private:
    // What a step of the history puts back: every value the editors hold.
    struct State
    {
        QString name;
        double order = 0;
        double width = 0;
        double height = 0;
        QString pictureFile;
        QString chosenPath;
        QImage prepared;
        bool operator==(const State &) const = default;
    };
    State state() const;
    void restore(const State &state);
    // An editor changed: recorded as a step (edits of one editor in a row make one step) and
    // reported. While a picture is being chosen the steps wait for the end of the choice.
    void edited(const QString &step, int editor);
    // Records the change from the last recorded state to now as one step.
    void record(const QString &step, int editor);
    void browsePicture();
    void straightenPicture();
    // Runs a picture command as one step of the history.
    void asPictureStep(void (ucTemplate::*command)());
    // Offers the paper size a picture gives, when it differs from the one set.
    void offerSize(const QSizeF &mm);
    static double measureTurn(const QImage &picture);
    // Offers to straighten picture when it is turned by angle; true with picture straightened.
    bool offerStraighten(QImage &picture, double angle);
    // The picture as the template would have it if saved now.
    QImage currentPicture() const;

    QLineEdit *txtTemplateName_;
    EditorMessage *nameMessage_;
    QDoubleSpinBox *sptOrder_;
    QDoubleSpinBox *sptWidth_;
    QDoubleSpinBox *sptHeight_;
    EditorMessage *widthMessage_;
    EditorMessage *heightMessage_;
    QLineEdit *txtTemplateBackPicture_;
    QToolButton *cmdBrowseTemplatePicture_;
    QToolButton *cmdStraightenPicture_;
    QString chosenPicturePath_;
    QImage preparedPicture_;
    int templateID_ = 0;
    QPointer<QUndoStack> undo_;
    State recorded_;
    bool restoring_ = false;
    bool quiet_ = false;
    bool quietChange_ = false;
};
