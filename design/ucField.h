#pragma once

#include "Drawing.h"
#include "FieldData.h"

#include <QIcon>
#include <QLocale>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QUndoStack>
#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QTableView;

class ColorButton;
class EditorMessage;
class FieldTableModel;
class ucFieldBarcode;

// The panel in which the user builds a template's list of fields: a list of every field and
// one set of editors that shows the focused field. Editing the editors changes nothing until
// Apply or Add.
class ucField : public QWidget
{
    Q_OBJECT
public:
    explicit ucField(QWidget *parent = nullptr);

    // The fields of the template being designed: one list in the whole program, shared by every
    // field editor and read by the design rendering.
    static FieldDataList &FieldList();
    // The most fields a template holds: the document form has this many entry slots.
    static constexpr int MaxFields = 100;

    // Replaces FieldList by the stored fields of the template; raises nothing.
    void DoGetTemplateField(int templateID);
    // Replaces the stored fields by FieldList in one transaction, numbered 1..n in list order.
    void DoSaveTemplateField(int templateID);
    // The default values of every field (an earlier field over a later one) and a frame over
    // the focused field.
    Drawing DoDrawField() const;

    // The drag selection of the preview writes the four position editors (millimetres); the
    // field editor does not act on them until the user runs Apply or Add.
    void setPlacement(double leftMM, double topMM, double widthMM, double heightMM);
    int focusedRow() const;
    // Makes row the focused one, as a click on it in the list does.
    void selectRow(int row);

    // Where the panel records its steps, so that they can be undone; none keeps no history.
    void setUndoStack(QUndoStack *stack) { undo_ = stack; }
    // What the user did to a field on the preview, for the name of the step.
    enum class Placement { Move, Resize, Nudge, Box };
    // Moves or resizes the field at row to the rectangle (millimetres) as one step, and shows
    // the new position in the editors. Other changes waiting in the editors keep waiting.
    void placeField(int row, const QRectF &mm, Placement how);

    // True while the editors hold values that the field they show does not have yet.
    bool hasUnappliedChanges() const;
    // The user is leaving the field the editors show (another row, another tab, Save, closing
    // the design): when the editors hold changes, asks whether to apply them to that field.
    // Yes applies them as Apply does; No puts the field's own values back into the editors.
    void AskToApply();

    // The font size rule of cmbFontSize.
    struct SizeCheck
    {
        enum Result { Empty, Valid, TooSmall, TooLarge, NotANumber } result;
        double value = 0; // when Valid
    };
    static SizeCheck CheckFontSize(const QString &text, const QLocale &locale = QLocale());
    static QString SizeMessage(SizeCheck::Result result);
    static QString FormatFontSize(double size, const QLocale &locale = QLocale());
    // The message for a width or height the field cannot take (none for one above 0 mm).
    static QString BoxSizeMessage(double millimetres, bool width);
    // The message for a name value: required for no value (a null string), empty for an empty
    // text, nothing otherwise.
    static QString NameMessage(const QString &name);
    // The message for a font family this computer does not have (a template made elsewhere):
    // which family the preview and the print use instead. Nothing for an installed family.
    static QString FontMessage(const QString &family);
    // What a colour is written as: #AARRGGBB in upper case.
    static QString ColorText(const QColor &color);

public Q_SLOTS:
    // The six commands, as their buttons run them.
    void Add();
    void Delete();
    void MoveUp();
    void MoveDown();
    void Copy();
    void Apply();

Q_SIGNALS:
    void DataChanged();
    void FocusedRowChanged();
    // An undo or redo has put back a state of the list: the panel is worth showing.
    void StepRestored();

private:
    // What a step of the history puts back: the whole list and the row the editors showed.
    struct State
    {
        FieldDataList fields;
        int row = -1;
        bool operator==(const State &) const = default;
    };
    State state() const;
    void restore(const State &state);
    // Records a change just made, from before to now; called before DataChanged is raised.
    void record(const QString &text, const State &before, int mergeKind = -1, int mergeKey = 0);
    static QString nameOf(const FieldData &field);
    void buildWordListChoice();
    void onFocusedRowChanged();
    void loadEditors(const FieldData &field);
    // Writes the editors into field as Add and Apply do; false when the size text breaks the
    // size rule or the box has no inside, leaving field as it was. refusal, with %1 for the
    // reason, is what the user is told about a box that cannot be taken.
    bool readEditors(FieldData &field, bool keepSizeWhenEmpty, const QString &refusal);
    bool fillFromEditors(FieldData &field, bool keepSizeWhenEmpty) const;
    void updatePending();
    void updateSizeUnit();
    void refresh(int keepRow);
    void renumber();
    void updateCommands();
    void validateSize();
    void validateBox();
    void validateFont();
    // What is wrong with the width or height the editors show; empty when both can be taken.
    QString boxProblem() const;
    QIcon fallbackIcon(const QString &themeName) const;
    QAction *command(const QString &name, const QString &text, const QString &icon,
                     const QString &tip);

    FieldTableModel *model_;
    QTableView *gridField_;
    QLineEdit *txtFieldName_;
    EditorMessage *nameMessage_;
    QPlainTextEdit *txtDefaultValue_; // several lines: an address is one value
    QComboBox *cmbFontName_;
    EditorMessage *fontMessage_;
    QComboBox *cmbFontSize_;
    class QLabel *sizeUnit_;
    EditorMessage *sizeMessage_;
    ColorButton *pupForeColor_;
    QComboBox *cmbFUW_;
    QCheckBox *chkBold_;
    QCheckBox *chkItalic_;
    QCheckBox *chkWordWrap_;
    QCheckBox *chkEditHidden_;
    QDoubleSpinBox *sptLeft_;
    QDoubleSpinBox *sptTop_;
    QDoubleSpinBox *sptWidth_;
    QDoubleSpinBox *sptHeight_;
    EditorMessage *widthMessage_;
    EditorMessage *heightMessage_;
    ucFieldBarcode *barcode_;
    QAction *AddCmd_;
    QAction *DeleteCmd_;
    QAction *MoveUpCmd_;
    QAction *MoveDownCmd_;
    QAction *CopyCmd_;
    QAction *ApplyCmd_;
    class QToolButton *cmdApply_ = nullptr;
    // The row whose values the editors were last loaded from; -1 when they show no field.
    int shownRow_ = -1;
    bool loading_ = false;
    QPointer<QUndoStack> undo_;
    bool asking_ = false;
    // The size a new field gets while the size text is empty: the last one shown.
    double lastSize_ = 14.0;
};
