/*
 * Builds the panel that edits a list of fields: the list on top, one set of editors below it and a
 * row of command buttons at the bottom. Each command is one QAction that its shortcut and its
 * button share, and triggering it runs the slot of that command. A change in an editor travels
 * through its signal to updatePending, and for the name, font, size, width and height also to a
 * check that has a message under the editor. Moving to another row of the list goes to
 * onFocusedRowChanged. The list itself is one static object, so every panel works on the same
 * fields.
 */
#include "ucField.h"
#include "ucFieldBarcode.h"

#include "App.h"
#include "ColorButton.h"
#include "CommandIcons.h"
#include "Dialogs.h"
#include "EditorMessage.h"
#include "FieldStore.h"
#include "FieldTableModel.h"
#include "FieldTextRule.h"
#include "FontFamilies.h"
#include "LengthSpinBox.h"
#include "ListCommands.h"
#include "SafeFontFamilyConverter.h"
#include "ScrollWheelGuard.h"
#include "WordListStore.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Return starts a new line of the default value; Ctrl+Return stays the Apply key there too
// (the text editor would otherwise take it for one more line).
class ApplyKeyFilter : public QObject
{
public:
    ApplyKeyFilter(QAction *apply, QObject *parent) : QObject(parent), apply_(apply) {}
    // Handles the key in two passes. Qt first sends ShortcutOverride; accepting it keeps the
    // shortcut system from taking the key, which then arrives as an ordinary KeyPress, and that
    // pass triggers the action. Return without Ctrl falls through to the text editor and breaks
    // the line.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            if (enter && (key->modifiers() & Qt::ControlModifier)) {
                event->accept();
                // Triggers on the KeyPress only, otherwise one stroke would apply twice. With the
                // action disabled the key is still swallowed by the return below, so it never ends
                // up as a line break in the text.
                if (event->type() == QEvent::KeyPress && apply_->isEnabled())
                    apply_->trigger();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Not owned: the action belongs to the panel, and this filter is a child of the text editor it
    // watches.
    QAction *apply_;
};

// Makes one of the four millimetre editors. All four share one range, so a width or height of 0 or
// less can be entered too; it is validateBox that deals with it, not the spin box.
QDoubleSpinBox *lengthSpin(QWidget *parent, const QString &name)
{
    // A rectangle dragged on the preview gives millimetres such as 26.4583333333333; the
    // editor keeps them in full, also when Return reads back the shown hundredths.
    auto *spin = new LengthSpinBox(parent);
    spin->setObjectName(name);
    spin->setSingleStep(0.1);
    // A drag that leaves the page may give negative positions; they are kept as dragged.
    spin->setRange(-10000.0, 10000.0);
    // A free function has no tr() of its own, so the text is looked up in the translation context
    // of ucField.
    spin->setSuffix(ucField::tr(" mm"));
    spin->setAlignment(Qt::AlignRight);
    spin->setAccelerated(true);
    return spin;
}

// A label whose mnemonic moves the focus to editor, also when the row holds more than it.
QLabel *labelFor(const QString &text, QWidget *editor)
{
    // The parent given here is provisional: once the row's layout is set on a group box, the label
    // moves into that box together with the editor.
    auto *label = new QLabel(text, editor->parentWidget());
    label->setBuddy(editor);
    return label;
}

// Stacks an editor and its message closely, so that they fill one row of a form. The box has no
// parent yet; the caller must add it to another layout, which then owns it.
QLayout *withMessage(QWidget *editor, QWidget *message)
{
    auto *box = new QVBoxLayout;
    box->setSpacing(2);
    box->addWidget(editor);
    box->addWidget(message);
    return box;
}

// Returns a form layout without a parent, owned by nobody until it is set on a group box. Editors
// grow with the column, except those whose size policy is fixed.
QFormLayout *form()
{
    auto *layout = new QFormLayout;
    layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    layout->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return layout;
}

// The four groups of editors: two columns while the panel is wide enough for them, one column
// below that, so that the panel can be made narrow and leave the preview beside it the room.
// The one column scrolls in the scroll area around it.
class GroupColumns : public QWidget
{
public:
    // The order of the groups is their place: 0 and 2 form the left column, 1 and 3 the right one.
    // There must be four, since twoColumnWidth reads the indexes 0 to 3 without a check. Adding
    // them to the grid makes them children of this widget.
    GroupColumns(const QList<QWidget *> &groups, QWidget *parent)
        : QWidget(parent), groups_(groups), grid_(new QGridLayout(this))
    {
        grid_->setContentsMargins(0, 0, 0, 0);
        // The two columns' width is no lower bound: narrower, the groups go under each other.
        grid_->setSizeConstraint(QLayout::SetNoConstraint);
        arrange(2);
    }

    // Asks for the width of the widest single group, not of the current columns; otherwise the
    // scroll area would hold the widget at its two-column width and it could never get narrow
    // enough to switch. The height is that of the present arrangement, which is what the scroll
    // area scrolls.
    QSize minimumSizeHint() const override
    {
        int width = 0;
        for (const QWidget *group : groups_)
            width = std::max(width, group->minimumSizeHint().width());
        return {width, grid_->minimumSize().height()};
    }

protected:
    // Chooses the number of columns anew on each resize. A width exactly equal to twoColumnWidth
    // still gets two columns.
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        arrange(event->size().width() >= twoColumnWidth() ? 2 : 1);
    }

private:
    // Each column is as wide as its wider group. With minimum widths of 200, 180, 220 and 150 and
    // a spacing of 6 this gives 220 + 6 + 180 = 406, so a width of 405 shows one column, while
    // minimumSizeHint asks for only 220.
    int twoColumnWidth() const
    {
        const auto width = [this](int i) { return groups_[i]->minimumSizeHint().width(); };
        return std::max(width(0), width(2)) + grid_->horizontalSpacing() +
               std::max(width(1), width(3));
    }

    void arrange(int columns)
    {
        // Most resizes keep the number of columns; leaving early spares a new layout, and with it
        // another round of geometry updates from inside resizeEvent.
        if (columns == columns_)
            return;
        columns_ = columns;
        // Takes the groups out of the grid only; they stay alive and remain children of this
        // widget.
        for (QWidget *group : groups_)
            grid_->removeWidget(group);
        // The third group (i = 2) goes to row 1, column 0 with two columns and to row 2, column 0
        // with one.
        for (int i = 0; i < int(groups_.size()); ++i)
            grid_->addWidget(groups_[i], columns == 2 ? i / 2 : i, columns == 2 ? i % 2 : 0);
        grid_->setColumnStretch(0, 5);
        // The grid remembers a stretch even for a column without widgets. Left at 4, the empty
        // second column would keep taking its share of the width from the single one.
        grid_->setColumnStretch(1, columns == 2 ? 4 : 0);
        // The minimum height differs between the two arrangements, so the scroll area has to ask
        // for the size hint again.
        updateGeometry();
    }

    QList<QWidget *> groups_;
    QGridLayout *grid_;
    // 0 means not arranged yet; it makes the first arrange(2) differ from the current value and do
    // its work.
    int columns_ = 0;
};

} // namespace

FieldDataList &ucField::FieldList()
{
    // Made on the first call and kept until the program ends, so the fields outlive any panel that
    // shows them.
    static FieldDataList list;
    return list;
}

// The order matters. Widgets, starting values and actions come first and the connections last, so
// no slot runs while a member pointer is still unset. The sequence in which the editors are
// created is also the one in which Tab visits them.
ucField::ucField(QWidget *parent) : QWidget(parent)
{
    model_ = new FieldTableModel(FieldList(), this);
    gridField_ = new QTableView(this);
    gridField_->setObjectName(QStringLiteral("gridField"));
    gridField_->setModel(model_);
    gridField_->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridField_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list only displays and selects; values are changed through the editors below it.
    gridField_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridField_->setAlternatingRowColors(true);
    gridField_->verticalHeader()->hide();
    // The hidden vertical header still decides the height of the rows: the font's height plus 8
    // pixels.
    gridField_->verticalHeader()->setDefaultSectionSize(gridField_->fontMetrics().height() + 8);
    gridField_->horizontalHeader()->setHighlightSections(false);
    gridField_->horizontalHeader()->setStretchLastSection(true);
    gridField_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    gridField_->setWordWrap(false);

    // Editors.
    txtFieldName_ = new QLineEdit(this);
    txtFieldName_->setObjectName(QStringLiteral("txtFieldName"));
    txtFieldName_->setPlaceholderText(tr("Label in the data-entry form"));
    nameMessage_ = new EditorMessage(txtFieldName_, this);
    nameMessage_->setObjectName(QStringLiteral("msgFieldName"));

    txtDefaultValue_ = new QPlainTextEdit(this);
    txtDefaultValue_->setObjectName(QStringLiteral("txtDefaultValue"));
    txtDefaultValue_->setPlaceholderText(
        tr("Text the field starts with; Return starts a new line"));
    // Tab goes on to the next editor; three lines show an address without taking the panel.
    txtDefaultValue_->setTabChangesFocus(true);
    // Without wrapping, each line seen in the box is a real line of the value.
    txtDefaultValue_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Three lines, the frame on both sides and 8 pixels of slack: with a line spacing of 17 and a
    // frame of 1 this is 51 + 2 + 8 = 61 pixels.
    txtDefaultValue_->setFixedHeight(txtDefaultValue_->fontMetrics().lineSpacing() * 3 +
                                     2 * txtDefaultValue_->frameWidth() + 8);

    cmbFontName_ = new QComboBox(this);
    cmbFontName_->setObjectName(QStringLiteral("cmbFontName"));
    cmbFontName_->setEditable(true);
    // Otherwise Return would add the typed text to the list of families as a new entry.
    cmbFontName_->setInsertPolicy(QComboBox::NoInsert);
    {
        // The combo box does not take over a model it is given; having the box as its parent is
        // what deletes the model with it.
        auto *families = new QStandardItemModel(cmbFontName_);
        for (const QString &family : FontFamilies().Items()) {
            auto *item = new QStandardItem(family);
            // The font role makes the drop-down list draw each family name in the font returned
            // for it.
            item->setData(SafeFontFamilyConverter::FontFor(family), Qt::FontRole);
            families->appendRow(item);
        }
        cmbFontName_->setModel(families);
        // This completer exists because the box was made editable above; without that completer()
        // returns null. The popup mode offers matches without completing the text being typed.
        cmbFontName_->completer()->setCaseSensitivity(Qt::CaseInsensitive);
        cmbFontName_->completer()->setCompletionMode(QCompleter::PopupCompletion);
    }
    // Has to follow setModel, which selects the first family and puts its name into the text. The
    // size box below is in the same position: its first item, 8, would otherwise remain as the
    // text.
    cmbFontName_->setEditText(FieldStore::DefaultFontName());
    fontMessage_ = new EditorMessage(cmbFontName_, this);
    fontMessage_->setObjectName(QStringLiteral("msgFontName"));

    cmbFontSize_ = new QComboBox(this);
    cmbFontSize_->setObjectName(QStringLiteral("cmbFontSize"));
    cmbFontSize_->setEditable(true);
    cmbFontSize_->setInsertPolicy(QComboBox::NoInsert);
    for (int size : {8, 9, 10, 11, 12, 13, 14, 16, 18, 20, 24, 28, 32, 36, 48, 72})
        cmbFontSize_->addItem(FormatFontSize(size));
    cmbFontSize_->setEditText(FormatFontSize(lastSize_));
    cmbFontSize_->setToolTip(tr("Em size in pixels of 1/96 inch (16 px = 12 pt)"));
    sizeUnit_ = new QLabel(this);
    sizeUnit_->setObjectName(QStringLiteral("lblFontSizeUnit"));
    sizeMessage_ = new EditorMessage(cmbFontSize_, this);
    sizeMessage_->setObjectName(QStringLiteral("msgFontSize"));

    pupForeColor_ = new ColorButton(this);
    pupForeColor_->setObjectName(QStringLiteral("pupForeColor"));
    pupForeColor_->setColor(Qt::black);

    cmbFUW_ = new QComboBox(this);
    cmbFUW_->setObjectName(QStringLiteral("cmbFUW"));
    buildWordListChoice();

    chkBold_ = new QCheckBox(tr("&Bold"), this);
    chkBold_->setObjectName(QStringLiteral("chkBold"));
    chkItalic_ = new QCheckBox(tr("&Italic"), this);
    chkItalic_->setObjectName(QStringLiteral("chkItalic"));
    chkWordWrap_ = new QCheckBox(tr("&Wrap text at the field's width"), this);
    chkWordWrap_->setObjectName(QStringLiteral("chkWordWrap"));
    chkEditHidden_ = new QCheckBox(tr("Hidden in &data entry"), this);
    chkEditHidden_->setObjectName(QStringLiteral("chkEditHidden"));
    chkEditHidden_->setToolTip(
        tr("The field gets no entry row in the document; it still prints its default value."));

    sptLeft_ = lengthSpin(this, QStringLiteral("sptLeft"));
    sptTop_ = lengthSpin(this, QStringLiteral("sptTop"));
    sptWidth_ = lengthSpin(this, QStringLiteral("sptWidth"));
    sptHeight_ = lengthSpin(this, QStringLiteral("sptHeight"));
    // The spin boxes start at 0, which is no usable width or height; with these values a field can
    // be added before any rectangle is drawn.
    sptWidth_->setValue(50.0);
    sptHeight_->setValue(8.0);
    const QString dragTip = tr("Drag a rectangle on the preview to set the position and size.");
    for (QDoubleSpinBox *spin : {sptLeft_, sptTop_, sptWidth_, sptHeight_})
        spin->setToolTip(dragTip);
    widthMessage_ = new EditorMessage(sptWidth_, this);
    widthMessage_->setObjectName(QStringLiteral("msgWidth"));
    heightMessage_ = new EditorMessage(sptHeight_, this);
    heightMessage_->setObjectName(QStringLiteral("msgHeight"));

    // Commands.
    AddCmd_ = command(QStringLiteral("AddCmd"), tr("&Add"), QStringLiteral("list-add"),
                      tr("Add a field made from the editors"));
    // The first shortcut is the primary one, the one that the tooltip built below shows.
    AddCmd_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return), QKeySequence(Qt::Key_Insert)});
    DeleteCmd_ = command(QStringLiteral("DeleteCmd"), tr("&Delete"), QStringLiteral("list-remove"),
                         tr("Delete the selected field"));
    DeleteCmd_->setShortcut(QKeySequence::Delete);
    MoveUpCmd_ = command(QStringLiteral("MoveUpCmd"), tr("&Up"), QStringLiteral("go-up"),
                         tr("Move the selected field up"));
    MoveUpCmd_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Up));
    MoveDownCmd_ = command(QStringLiteral("MoveDownCmd"), tr("Do&wn"), QStringLiteral("go-down"),
                           tr("Move the selected field down"));
    MoveDownCmd_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));
    CopyCmd_ = command(QStringLiteral("CopyCmd"), tr("&Copy"), QStringLiteral("edit-copy"),
                       tr("Add a copy of the selected field"));
    ApplyCmd_ = command(QStringLiteral("ApplyCmd"), tr("A&pply"), QStringLiteral("dialog-ok-apply"),
                        tr("Write the editors into the selected field"));
    ApplyCmd_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    // Delete in a text editor deletes characters; the command only listens on the list.
    DeleteCmd_->setShortcutContext(Qt::WidgetShortcut);
    // A widget shortcut works where the action has been added, so this one goes to the list and is
    // left out of the loop that adds the others to the panel.
    gridField_->addAction(DeleteCmd_);
    // Their context covers the children of the widget they are added to; on the panel itself, the
    // shortcuts work from whichever editor has the focus.
    for (QAction *action : {AddCmd_, MoveUpCmd_, MoveDownCmd_, CopyCmd_, ApplyCmd_})
        addAction(action);
    for (QAction *action : {AddCmd_, DeleteCmd_, MoveUpCmd_, MoveDownCmd_, CopyCmd_, ApplyCmd_}) {
        // Copy has no shortcut and keeps its plain tip. For Add, shortcut() returns just the first
        // of its two keys.
        if (!action->shortcut().isEmpty())
            action->setToolTip(QStringLiteral("%1 (%2)").arg(
                action->toolTip(), action->shortcut().toString(QKeySequence::NativeText)));
    }

    // Layout: the list on top, the editors below it, the commands underneath.
    auto *textBox = form();
    textBox->addRow(labelFor(tr("&Name:"), txtFieldName_),
                    withMessage(txtFieldName_, nameMessage_));
    textBox->addRow(tr("De&fault value:"), txtDefaultValue_);
    textBox->addRow(tr("Word &list:"), cmbFUW_);
    auto *options = new QVBoxLayout;
    options->setSpacing(4);
    options->addWidget(chkWordWrap_);
    options->addWidget(chkEditHidden_);
    // The empty label keeps the check boxes in the column of the editors.
    textBox->addRow(QString(), options);

    auto *fontBox = form();
    auto *fontNameBox = new QVBoxLayout;
    fontNameBox->setSpacing(2);
    fontNameBox->addWidget(cmbFontName_);
    fontNameBox->addWidget(fontMessage_);
    fontBox->addRow(labelFor(tr("F&ont:"), cmbFontName_), fontNameBox);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(cmbFontSize_, 1);
    sizeRow->addWidget(sizeUnit_);
    auto *sizeBox = new QVBoxLayout;
    sizeBox->setSpacing(2);
    sizeBox->addLayout(sizeRow);
    sizeBox->addWidget(sizeMessage_);
    // The row holds a layout, and QFormLayout ties the mnemonic of a label it makes itself only to
    // a widget; labelFor sets the buddy explicitly.
    fontBox->addRow(labelFor(tr("&Size:"), cmbFontSize_), sizeBox);
    fontBox->addRow(tr("Co&lour:"), pupForeColor_);
    auto *style = new QHBoxLayout;
    style->addWidget(chkBold_);
    style->addWidget(chkItalic_);
    style->addStretch();
    fontBox->addRow(QString(), style);

    // The four lengths in two short rows: a narrow editor leaves the preview beside it room
    // to show the page.
    auto *placeBox = new QGridLayout;
    placeBox->setHorizontalSpacing(6);
    const std::pair<QString, QDoubleSpinBox *> lengths[] = {{tr("L&eft:"), sptLeft_},
                                                            {tr("&Top:"), sptTop_},
                                                            {tr("Wi&dth:"), sptWidth_},
                                                            {tr("&Height:"), sptHeight_}};
    for (int i = 0; i < 4; ++i) {
        QLabel *label = labelFor(lengths[i].first, lengths[i].second);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Two editors per row, each pair starting three columns after the previous one. The height
        // (i = 3) gets its label in row 1, column 3 and its spin box in column 4.
        placeBox->addWidget(label, i / 2, (i % 2) * 3);
        placeBox->addWidget(lengths[i].second, i / 2, (i % 2) * 3 + 1);
    }
    // A box without an inside is marked under the two sizes, not put right behind the user.
    placeBox->addWidget(widthMessage_, 2, 0, 1, 6);
    placeBox->addWidget(heightMessage_, 3, 0, 1, 6);
    // Column 2 is the gap between the pairs. Column 5 holds no editor and takes the spare width,
    // so the pairs stay together on the left.
    placeBox->setColumnMinimumWidth(2, 12);
    placeBox->setColumnStretch(5, 1);

    auto group = [this](const QString &title, QLayout *content) {
        auto *box = new QGroupBox(title, this);
        // The box takes over the layout and becomes the parent of the widgets in it, which until
        // now were children of the panel.
        box->setLayout(content);
        return box;
    };
    QWidget *fieldGroup = group(tr("Field"), textBox);
    QWidget *textGroup = group(tr("Text"), fontBox);
    QWidget *placeGroup = group(tr("Position on the form"), placeBox);
    barcode_ = new ucFieldBarcode(this);
    // Made before the buttons, so that Tab still reaches the editors before them.
    auto *editors = new QScrollArea(this);
    editors->setObjectName(QStringLiteral("scrEditors"));
    editors->setFrameShape(QFrame::NoFrame);
    editors->setFocusPolicy(Qt::NoFocus);
    // The scroll area resizes its widget along with the viewport; those resizes are what lets
    // GroupColumns switch between one and two columns.
    editors->setWidgetResizable(true);
    editors->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editors->setWidget(
        new GroupColumns({fieldGroup, textGroup, placeGroup, barcode_}, editors->viewport()));
    ScrollWheelGuard::Install(editors);

    auto *buttons = new QHBoxLayout;
    auto button = [this](QAction *action, const QString &name) {
        auto *b = new QToolButton(this);
        b->setObjectName(name);
        // The button takes text, icon, tip and enabled state from the action and follows later
        // changes, so enabling or disabling the action is enough.
        b->setDefaultAction(action);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(false);
        return b;
    };
    buttons->addWidget(button(AddCmd_, QStringLiteral("cmdAdd")));
    buttons->addWidget(button(DeleteCmd_, QStringLiteral("cmdDelete")));
    buttons->addWidget(button(MoveUpCmd_, QStringLiteral("cmdUp")));
    buttons->addWidget(button(MoveDownCmd_, QStringLiteral("cmdDown")));
    buttons->addWidget(button(CopyCmd_, QStringLiteral("cmdCopy")));
    buttons->addStretch();
    cmdApply_ = button(ApplyCmd_, QStringLiteral("cmdApply"));
    buttons->addWidget(cmdApply_);

    // The buttons share the lower pane with the scroll area but stand outside it, so they stay in
    // view while the editors scroll.
    auto *lower = new QWidget(this);
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(editors);
    lowerLayout->addLayout(buttons);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(gridField_);
    splitter->addWidget(lower);
    // Extra height of the panel goes to the list; the editors keep theirs. Neither can be dragged
    // shut.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(splitter);

    // The view gets its selection model from setModel, and a later setModel would bring a new one
    // without this connection.
    connect(gridField_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ucField::onFocusedRowChanged);
    // textChanged also fires when code sets the text, so the message follows a value loaded from a
    // field as well as one typed.
    connect(txtFieldName_, &QLineEdit::textChanged, this,
            [this](const QString &text) { nameMessage_->setMessage(NameMessage(text)); });
    connect(cmbFontSize_, &QComboBox::editTextChanged, this, &ucField::validateSize);
    connect(cmbFontName_, &QComboBox::editTextChanged, this, &ucField::validateFont);
    connect(cmbFontSize_, &QComboBox::editTextChanged, this, &ucField::updateSizeUnit);
    // Every editor tells when it no longer shows what its field holds.
    const auto edited = [this] { updatePending(); };
    connect(txtFieldName_, &QLineEdit::textChanged, this, edited);
    connect(txtDefaultValue_, &QPlainTextEdit::textChanged, this, edited);
    // As a child of the text editor the filter is deleted with it.
    txtDefaultValue_->installEventFilter(new ApplyKeyFilter(ApplyCmd_, txtDefaultValue_));
    for (QComboBox *choice : {cmbFontName_, cmbFontSize_})
        connect(choice, &QComboBox::editTextChanged, this, edited);
    connect(cmbFUW_, &QComboBox::currentIndexChanged, this, edited);
    connect(pupForeColor_, &ColorButton::colorChanged, this, edited);
    for (QCheckBox *check : {chkBold_, chkItalic_, chkWordWrap_, chkEditHidden_})
        connect(check, &QCheckBox::toggled, this, edited);
    for (QDoubleSpinBox *length : {sptLeft_, sptTop_, sptWidth_, sptHeight_})
        connect(length, &QDoubleSpinBox::valueChanged, this, edited);
    for (QDoubleSpinBox *length : {sptWidth_, sptHeight_})
        connect(length, &QDoubleSpinBox::valueChanged, this, &ucField::validateBox);
    connect(barcode_, &ucFieldBarcode::edited, this, edited);
    connect(AddCmd_, &QAction::triggered, this, &ucField::Add);
    connect(DeleteCmd_, &QAction::triggered, this, &ucField::Delete);
    connect(MoveUpCmd_, &QAction::triggered, this, &ucField::MoveUp);
    connect(MoveDownCmd_, &QAction::triggered, this, &ucField::MoveDown);
    connect(CopyCmd_, &QAction::triggered, this, &ucField::Copy);
    connect(ApplyCmd_, &QAction::triggered, this, &ucField::Apply);

    // The shared list may already hold fields when a panel is made, so the rows are brought up to
    // date before the columns are fitted to them.
    model_->refresh();
    gridField_->resizeColumnsToContents();
    // The starting values were set before anything was connected, so no signal has brought the
    // unit, the commands and the pending state in line with them; these calls do it once.
    updateSizeUnit();
    updateCommands();
    updatePending();
}

QIcon ucField::fallbackIcon(const QString &themeName) const
{
    // For desktops without an icon theme: the nearest of the style's own icons.
    static const QHash<QString, QStyle::StandardPixmap> nearest{
        {QStringLiteral("list-remove"), QStyle::SP_TrashIcon},
        {QStringLiteral("go-up"), QStyle::SP_ArrowUp},
        {QStringLiteral("go-down"), QStyle::SP_ArrowDown},
        {QStringLiteral("dialog-ok-apply"), QStyle::SP_DialogApplyButton},
    };
    const auto it = nearest.constFind(themeName);
    // A name without an entry, such as "list-add" or "edit-copy", gives a null icon, so on a
    // desktop without a matching theme icon that button shows its text alone.
    return it == nearest.constEnd() ? QIcon() : style()->standardIcon(*it);
}

// Makes an action with what the commands have in common. The caller still sets the shortcut, adds
// the action to a widget and connects it; Delete also replaces the context set here.
QAction *ucField::command(const QString &name, const QString &text, const QString &icon,
                          const QString &tip)
{
    // Apply always gets its picture from CommandIcons. The others use the icon theme and take the
    // fallback only when the theme lacks the name.
    const QIcon picture = icon == QLatin1String("dialog-ok-apply")
                              ? CommandIcons::Apply()
                              : QIcon::fromTheme(icon, fallbackIcon(icon));
    auto *action = new QAction(picture, text, this);
    action->setObjectName(name);
    action->setToolTip(tip);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    return action;
}

// Fills the choice with the stored word lists, each item showing the name and carrying the ID as
// its data. Nothing is cleared first, so a second call would list everything twice.
void ucField::buildWordListChoice()
{
    // ID 0 stands for no list. As the first item added it becomes the current one, so the editors
    // start without a word list.
    cmbFUW_->addItem(tr("(no word list)"), 0);
    // Without a connection the panel still works, offering just the entry above.
    if (!App::HasConnection())
        return;
    WordListStore lists;
    lists.OpenAll();
    // Each successful Read puts the next list into FUWName and FUWID; the loop ends when there is
    // none left.
    while (lists.Read())
        cmbFUW_->addItem(lists.FUWName, lists.FUWID);
    lists.Close();
}
