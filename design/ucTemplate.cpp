/*
 * Builds the panel that edits one template and carries its values between the editors and
 * TemplateStore. DoGetTemplate fills the editors and sets the starting point of the history; after
 * that a changed editor reports through edited(), which records a step and announces it. A picture
 * is held in three places: its file name in the editor, its full path in chosenPicturePath_, and
 * finished pixels in preparedPicture_. Saving and currentPicture() both let an empty file name win
 * over the rest, then the prepared pixels, then the path. The two picture commands run through
 * asPictureStep, so that all they change can be undone together.
 */
#include "ucTemplate.h"

#include "Deskew.h"
#include "Dialogs.h"
#include "EditorMessage.h"
#include "LengthSpinBox.h"
#include "PaperSizes.h"
#include "PdfPage.h"
#include "PictureResolution.h"
#include "TemplateStore.h"
#include "WaitCursor.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <climits>
#include <cmath>
#include <optional>

namespace {

// "210" or "215.9": a length as the user would write it.
QString millimetres(double mm)
{
    // Rounding comes before the test for a whole number, so the test sees the value that will be
    // shown: 209.97 becomes 210.0 and is written "210", while 215.9 keeps its decimal.
    const double tenths = std::round(mm * 10) / 10;
    return QLocale().toString(tenths, 'f', tenths == std::round(tenths) ? 0 : 1);
}

QString sizeText(const QSizeF &mm)
{
    const QString name = PaperSizes::Name(mm);
    const QString size =
        ucTemplate::tr("%1 x %2 mm").arg(millimetres(mm.width()), millimetres(mm.height()));
    // A size without a name in PaperSizes is given by its measures alone, with no empty brackets
    // after them.
    return name.isEmpty() ? size : ucTemplate::tr("%1 (%2)").arg(size, name);
}

QDoubleSpinBox *lengthSpin(QWidget *parent, const QString &name)
{
    // The stored size is kept as it is: saving a renamed template must not round it.
    auto *spin = new LengthSpinBox(parent);
    spin->setObjectName(name);
    spin->setSingleStep(0.1);
    // Far beyond any paper, so that a value out of range is shown and refused, never cut to
    // the largest the box holds without a word.
    spin->setRange(0.0, 99999.99);
    spin->setSuffix(ucTemplate::tr(" mm"));
    spin->setAlignment(Qt::AlignRight);
    spin->setAccelerated(true);
    return spin;
}

} // namespace

ucTemplate::ucTemplate(QWidget *parent) : QWidget(parent)
{
    txtTemplateName_ = new QLineEdit(this);
    txtTemplateName_->setObjectName(QStringLiteral("txtTemplateName"));
    txtTemplateName_->setPlaceholderText(tr("e.g. Delivery note"));
    nameMessage_ = new EditorMessage(txtTemplateName_, this);
    nameMessage_->setObjectName(QStringLiteral("msgTemplateName"));

    sptOrder_ = new QDoubleSpinBox(this);
    sptOrder_->setObjectName(QStringLiteral("sptOrder"));
    // Whole numbers are what is stored; a typed fraction is cut off toward zero on save.
    sptOrder_->setDecimals(1);
    sptOrder_->setSingleStep(1.0);
    // The limits are those of int, so the cast in DoSaveTemplate cannot overflow.
    sptOrder_->setRange(double(INT_MIN), double(INT_MAX));
    sptOrder_->setAlignment(Qt::AlignRight);
    sptOrder_->setToolTip(tr("Templates are listed in ascending order of this number."));

    sptWidth_ = lengthSpin(this, QStringLiteral("sptWidth"));
    sptHeight_ = lengthSpin(this, QStringLiteral("sptHeight"));
    widthMessage_ = new EditorMessage(sptWidth_, this);
    widthMessage_->setObjectName(QStringLiteral("msgWidth"));
    heightMessage_ = new EditorMessage(sptHeight_, this);
    heightMessage_->setObjectName(QStringLiteral("msgHeight"));

    txtTemplateBackPicture_ = new QLineEdit(this);
    txtTemplateBackPicture_->setObjectName(QStringLiteral("txtTemplateBackPicture"));
    txtTemplateBackPicture_->setClearButtonEnabled(true);
    txtTemplateBackPicture_->setPlaceholderText(tr("No picture"));
    txtTemplateBackPicture_->setToolTip(
        tr("The scanned blank form shown under the fields. Clear it to remove the picture."));

    cmdBrowseTemplatePicture_ = new QToolButton(this);
    cmdBrowseTemplatePicture_->setObjectName(QStringLiteral("cmdBrowseTemplatePicture"));
    cmdBrowseTemplatePicture_->setText(tr("Browse…"));
    cmdBrowseTemplatePicture_->setIcon(QIcon::fromTheme(
        QStringLiteral("document-open"), style()->standardIcon(QStyle::SP_DialogOpenButton)));
    cmdBrowseTemplatePicture_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    cmdBrowseTemplatePicture_->setToolTip(
        tr("Choose the scanned picture of the blank form, or a PDF file of it"));

    cmdStraightenPicture_ = new QToolButton(this);
    cmdStraightenPicture_->setObjectName(QStringLiteral("cmdStraightenPicture"));
    cmdStraightenPicture_->setText(tr("Straighten picture…"));
    cmdStraightenPicture_->setIcon(QIcon::fromTheme(QStringLiteral("object-rotate-right")));
    cmdStraightenPicture_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    cmdStraightenPicture_->setToolTip(
        tr("Level a scan that was fed slightly crooked, so its boxes run straight"));

    auto *nameBox = new QVBoxLayout;
    nameBox->setSpacing(2);
    nameBox->addWidget(txtTemplateName_);
    nameBox->addWidget(nameMessage_);

    auto *pictureRow = new QHBoxLayout;
    pictureRow->addWidget(txtTemplateBackPicture_, 1);
    pictureRow->addWidget(cmdBrowseTemplatePicture_);

    auto *form = new QFormLayout;
    // Text editors take the width; number editors keep a size that fits their numbers.
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The label is made by hand because addRow() sets no buddy for a row whose field is a layout;
    // without one the Alt shortcut in "&Name:" would lead nowhere. The size and picture rows need
    // the same.
    auto *nameLabel = new QLabel(tr("&Name:"), this);
    nameLabel->setBuddy(txtTemplateName_);
    form->addRow(nameLabel, nameBox);
    form->addRow(tr("&Order:"), sptOrder_);
    // Puts the message directly under its editor within the same form row, so that it lines up
    // with the editor and not with the labels.
    const auto withMessage = [](QWidget *editor, QWidget *message) {
        auto *box = new QVBoxLayout;
        box->setSpacing(2);
        box->addWidget(editor);
        box->addWidget(message);
        return box;
    };
    auto *widthLabel = new QLabel(tr("Paper &width:"), this);
    widthLabel->setBuddy(sptWidth_);
    form->addRow(widthLabel, withMessage(sptWidth_, widthMessage_));
    auto *heightLabel = new QLabel(tr("Paper &height:"), this);
    heightLabel->setBuddy(sptHeight_);
    form->addRow(heightLabel, withMessage(sptHeight_, heightMessage_));
    auto *pictureLabel = new QLabel(tr("&Picture:"), this);
    pictureLabel->setBuddy(txtTemplateBackPicture_);
    form->addRow(pictureLabel, pictureRow);
    form->addRow(QString(), cmdStraightenPicture_);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addStretch();

    // These numbers tell the history which editor a step came from, so that only edits of the same
    // kind in a row are joined. The picture commands pass -1 instead, which record() turns into a
    // step that is not merged.
    enum { Name, Order, Size, Picture };
    connect(txtTemplateName_, &QLineEdit::textChanged, this, [this](const QString &text) {
        nameMessage_->setMessage(NameMessage(text));
        edited(tr("renaming the template"), Name);
        Q_EMIT NameChanged(text);
    });
    // Connected before the handlers that call edited(). Qt runs slots in the order of connection,
    // so the message already fits the new value when DataChanged goes out.
    connect(sptWidth_, &QDoubleSpinBox::valueChanged, this,
            [this](double value) { widthMessage_->setMessage(PaperSizeMessage(value, true)); });
    connect(sptHeight_, &QDoubleSpinBox::valueChanged, this,
            [this](double value) { heightMessage_->setMessage(PaperSizeMessage(value, false)); });
    connect(sptOrder_, &QDoubleSpinBox::valueChanged, this,
            [this] { edited(tr("changing the order"), Order); });
    // Width and height typed one after the other are one change of the paper size.
    for (QDoubleSpinBox *spin : {sptWidth_, sptHeight_})
        connect(spin, &QDoubleSpinBox::valueChanged, this,
                [this] { edited(tr("changing the paper size"), Size); });
    // No signal has come yet for the values the boxes start with, so their messages are set once
    // by hand.
    widthMessage_->setMessage(PaperSizeMessage(sptWidth_->value(), true));
    heightMessage_->setMessage(PaperSizeMessage(sptHeight_->value(), false));
    connect(txtTemplateBackPicture_, &QLineEdit::textChanged, this,
            [this] { edited(tr("changing the picture"), Picture); });
    connect(cmdBrowseTemplatePicture_, &QToolButton::clicked, this, &ucTemplate::BrowsePicture);
    connect(cmdStraightenPicture_, &QToolButton::clicked, this, &ucTemplate::StraightenPicture);
}

QString ucTemplate::templateName() const
{
    return txtTemplateName_->text();
}

void ucTemplate::editName()
{
    txtTemplateName_->setFocus(Qt::OtherFocusReason);
    txtTemplateName_->selectAll();
}

QString ucTemplate::NameMessage(const QString &name)
{
    // The null test has to come first: a null QString is also empty, so with the order reversed
    // this text would never be given.
    if (name.isNull())
        return tr("The template needs a name.");
    if (name.isEmpty())
        return tr("The name must not be empty.");
    return QString();
}

QString ucTemplate::PaperSizeMessage(double millimetres, bool width)
{
    // Zero is excluded and the maximum included: 0 is refused, 0.1 and 2000 pass, 2000.1 is
    // refused.
    if (millimetres > 0.0 && millimetres <= MaxPaperMM)
        return QString();
    const QString limit = QLocale().toString(MaxPaperMM, 'f', 0);
    return width ? tr("The paper width must be more than 0 mm and at most %1 mm.").arg(limit)
                 : tr("The paper height must be more than 0 mm and at most %1 mm.").arg(limit);
}

// Names one problem at a time, the width before the height. DoSaveTemplate does not ask this
// itself, so the caller has to do so before saving. The name plays no part here; its message is
// only shown beside the editor.
QString ucTemplate::saveProblem() const
{
    const QString width = PaperSizeMessage(sptWidth_->value(), true);
    return width.isEmpty() ? PaperSizeMessage(sptHeight_->value(), false) : width;
}

QString ucTemplate::PictureFilter()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats()) {
        // Put in lower case before the duplicate test, so that formats differing only in case give
        // one pattern.
        const QString pattern = QStringLiteral("*.") + QString::fromLatin1(format).toLower();
        if (!patterns.contains(pattern))
            patterns << pattern;
    }
    patterns << QStringLiteral("*.pdf");
    // Qt's file dialogs take ";;" as the mark between one filter and the next.
    return tr("Pictures and PDF files (%1)").arg(patterns.join(QLatin1Char(' '))) +
           QStringLiteral(";;") + tr("All files (*)");
}

void ucTemplate::DoGetTemplate(int templateID)
{
    // Kept because currentPicture() later reads the stored picture by this key. It is set even
    // when no record is found.
    templateID_ = templateID;
    TemplateStore store;
    store.OpenByID(templateID);
    if (store.Read()) {
        // The values are reported as changes, as ever, but loading is no step of the history.
        const QScopedValueRollback loading(restoring_, true);
        txtTemplateName_->setText(store.DocumentName);
        sptOrder_->setValue(store.DocumentOrder);
        sptWidth_->setValue(store.Width);
        sptHeight_->setValue(store.Height);
        txtTemplateBackPicture_->setText(store.TemplatePictureFile);
    }
    store.Close();
    // Taken after the editors are filled, since record() stores each step as the change from
    // recorded_ to the present. Without this line, undoing the first edit would also take back the
    // loading.
    recorded_ = state();
}

void ucTemplate::DoSaveTemplate(int templateID)
{
    TemplateStore store;
    store.OpenByID(templateID);
    // Nothing is written unless the record is found. Its values are read first and then
    // overwritten by those of the editors.
    if (store.Read()) {
        store.DocumentName = txtTemplateName_->text();
        // Whatever category the record was read with, a save from this panel sets it to 0.
        store.CategoryID = 0;
        // Cuts toward zero and does not round: 2.9 is stored as 2 and -2.9 as -2. The editor
        // itself is left as typed.
        store.DocumentOrder = int(std::trunc(sptOrder_->value()));
        store.TemplatePictureFile = txtTemplateBackPicture_->text();
        // A rendered or straightened picture is stored as it is, not read again from its file.
        store.PictureSourcePath = preparedPicture_.isNull() ? chosenPicturePath_ : QString();
        store.Width = sptWidth_->value();
        store.Height = sptHeight_->value();
        // The file name is tested as well because clearing it leaves preparedPicture_ filled; an
        // empty name means that the template is to have no picture.
        if (!preparedPicture_.isNull() && !store.TemplatePictureFile.isEmpty())
            store.setTemplatePicture(preparedPicture_);
        store.Save();
    }
    store.Close();
}

void ucTemplate::BrowsePicture()
{
    asPictureStep(&ucTemplate::browsePicture);
}

// Works in two halves: first the file is chosen and decoded into local variables, then the panel
// takes it over. Every early return lies in the first half, so a cancelled choice or a broken file
// leaves the panel untouched. It has to run inside asPictureStep, because it may change the file
// name, both sizes and the prepared picture, which would otherwise be recorded one by one.
void ucTemplate::browsePicture()
{
    const QString path = Dialogs::instance().openFileName(
        this, Dialogs::FileKind::Pictures, tr("Choose the form's picture"), PictureFilter());
    if (path.isEmpty())
        return;
    QImage picture;
    QSizeF size;
    bool prepared = false;
    if (PdfPage::IsPdf(path)) {
        // Decoding now, not at save time, lets the user hear about a broken file while
        // choosing, and keeps the picture that was there.
        std::optional<WaitCursor> busy(std::in_place);
        const PdfPage pdf(path);
        if (!pdf.isOpen()) {
            // The wait cursor is ended before a dialog opens. Holding it in std::optional allows
            // that before the end of its scope, and emplace() brings it back once the page is
            // chosen.
            busy.reset();
            Dialogs::instance().warning(
                this, tr("\"%1\" could not be used as the form's picture: %2\n\nThe template "
                         "keeps its current picture.")
                          .arg(QDir::toNativeSeparators(path), pdf.error()));
            return;
        }
        int page = 0;
        // A document of one page is taken without asking. In the list below, the position is the
        // page index, counted from 0, and only the labels count from 1.
        if (pdf.pageCount() > 1) {
            QStringList pages;
            for (int i = 0; i < pdf.pageCount(); ++i)
                pages << tr("Page %1 (%2)").arg(i + 1).arg(sizeText(pdf.pageSizeMM(i)));
            busy.reset();
            page = Dialogs::instance().chooseItem(
                this, tr("Choose the page"),
                tr("\"%1\" has %2 pages. Which one is the blank form?")
                    .arg(QFileInfo(path).fileName())
                    .arg(pdf.pageCount()),
                pages);
            // An answer outside the list, such as a negative one, ends the choice with nothing
            // changed.
            if (page < 0 || page >= pdf.pageCount())
                return;
            busy.emplace();
        }
        QString damage;
        picture = pdf.render(page, &damage);
        size = pdf.pageSizeMM(page);
        busy.reset();
        if (picture.isNull()) {
            Dialogs::instance().warning(
                this, tr("Page %1 of \"%2\" could not be rendered.\n\nThe template keeps its "
                         "current picture.")
                          .arg(page + 1)
                          .arg(QDir::toNativeSeparators(path)));
            return;
        }
        // A damaged page renders without the parts that could not be read, often as white
        // paper; a form's boxes missing from the picture would be missed when placing fields.
        if (!damage.isEmpty() &&
            !Dialogs::instance().question(
                this,
                tr("Page %1 of \"%2\" is damaged: parts of the form may be missing from the "
                   "picture (%3).\n\nUse it anyway?")
                    .arg(page + 1)
                    .arg(QDir::toNativeSeparators(path), damage),
                Dialogs::Answer::No))
            return;
        // The rendered pixels themselves have to be stored, because the path alone does not tell
        // which page was chosen.
        prepared = true;
    } else {
        std::optional<WaitCursor> busy(std::in_place);
        QImageReader reader(path);
        // Applies the orientation noted in the file, as cameras write it. currentPicture() reads
        // with the same setting, so both work on the picture the same way up.
        reader.setAutoTransform(true);
        picture = reader.read();
        busy.reset();
        if (picture.isNull()) {
            Dialogs::instance().warning(
                this, tr("\"%1\" could not be read as a picture (%2).\n\nThe template keeps "
                         "its current picture.")
                          .arg(QDir::toNativeSeparators(path), reader.errorString()));
            return;
        }
        // A file that states no resolution leaves size invalid, and then no paper size is offered.
        if (std::optional<QPointF> dpi = PictureResolution::FromFile(path)) {
            // The pixels have been turned by the reader, but the resolution still belongs to the
            // file's own axes. Qt sets this bit for quarter turns in either direction. For
            // example, 1000 x 2000 pixels at 200 x 100 dpi are 5 x 20 inches; turned, they are
            // 2000 x 1000 pixels and need 100 x 200 dpi to give 20 x 5 inches.
            if (reader.transformation() & QImageIOHandler::TransformationRotate90)
                dpi = QPointF(dpi->y(), dpi->x());
            size = PaperSizes::Snapped(PictureResolution::SizeMM(picture.size(), *dpi));
        }
    }

    // From here on the panel changes. The full path is kept apart because the editor shows only
    // the file name.
    chosenPicturePath_ = QFileInfo(path).absoluteFilePath();
    // The pixels of an earlier choice have to go, since they take precedence over the path both on
    // saving and in currentPicture().
    preparedPicture_ = QImage();
    txtTemplateBackPicture_->setText(QFileInfo(path).fileName());
    if (size.isValid())
        offerSize(size);
    // On success picture itself is replaced by the straightened copy. An image file that is not
    // straightened stays unprepared, so that saving goes by its path.
    if (offerStraighten(picture, measureTurn(picture)))
        prepared = true;
    if (prepared) {
        preparedPicture_ = picture;
        // The file name may be the one already shown, yet the picture is new.
        edited(QString(), -1);
    }
}

void ucTemplate::offerSize(const QSizeF &mm)
{
    // Differences below 0.05 mm would hardly show in sizes written to a tenth, so they raise no
    // question: 210.04 x 297 counts as 210 x 297. Both sides have to be that close; one differing
    // side is enough to ask.
    if (mm.isEmpty() || (std::abs(mm.width() - sptWidth_->value()) < 0.05 &&
                         std::abs(mm.height() - sptHeight_->value()) < 0.05))
        return;
    if (!Dialogs::instance().question(
            this, tr("Set the paper size to %1 from the picture?").arg(sizeText(mm)),
            Dialogs::Answer::Yes))
        return;
    sptWidth_->setValue(mm.width());
    sptHeight_->setValue(mm.height());
}

double ucTemplate::measureTurn(const QImage &picture)
{
    WaitCursor busy;
    return Deskew::MeasureAngle(picture);
}

// The angle is in degrees, positive for clockwise. False covers three cases: the turn is within
// the threshold, the user declines, or Straighten gives no picture. In all three the caller's
// picture is left as it was, because it is assigned only at the end.
bool ucTemplate::offerStraighten(QImage &picture, double angle)
{
    if (std::abs(angle) <= Deskew::Threshold)
        return false;
    // The sign is told by the word in the question, so the number is shown without it: -1.25 reads
    // as 1.25° anticlockwise.
    const QString turn = QLocale().toString(std::abs(angle), 'f', 2);
    const QString text =
        angle > 0 ? tr("The picture is turned %1° clockwise. Straighten it?").arg(turn)
                  : tr("The picture is turned %1° anticlockwise. Straighten it?").arg(turn);
    if (!Dialogs::instance().question(this, text, Dialogs::Answer::Yes))
        return false;
    WaitCursor busy;
    const QImage straight = Deskew::Straighten(picture, angle);
    if (straight.isNull())
        return false;
    picture = straight;
    return true;
}

// Tries the sources in order of precedence and returns the first that yields a picture. The result
// is null when the file name is empty or when no source has one.
QImage ucTemplate::currentPicture() const
{
    if (txtTemplateBackPicture_->text().isEmpty())
        return QImage();
    if (!preparedPicture_.isNull())
        return preparedPicture_;
    // A chosen file that has since disappeared, or can no longer be read, is passed over in favour
    // of the picture stored with the template.
    if (!chosenPicturePath_.isEmpty() && QFileInfo::exists(chosenPicturePath_)) {
        QImageReader reader(chosenPicturePath_);
        reader.setAutoTransform(true);
        const QImage chosen = reader.read();
        if (!chosen.isNull())
            return chosen;
    }
    TemplateStore store;
    store.OpenByID(templateID_);
    QImage stored;
    if (store.Read())
        stored = store.TemplatePicture();
    store.Close();
    return stored;
}

void ucTemplate::StraightenPicture()
{
    asPictureStep(&ucTemplate::straightenPicture);
}

void ucTemplate::straightenPicture()
{
    QImage picture;
    {
        // The inner block ends the wait cursor before the dialogs below can open.
        WaitCursor busy;
        picture = currentPicture();
    }
    if (picture.isNull()) {
        Dialogs::instance().information(this, tr("This template has no picture to straighten."));
        return;
    }
    const double angle = measureTurn(picture);
    if (!offerStraighten(picture, angle)) {
        // offerStraighten also returns false when the user declines or the straightening fails;
        // calling the picture straight would be wrong then, so the angle is tested again.
        if (std::abs(angle) <= Deskew::Threshold)
            Dialogs::instance().information(
                this, tr("The picture is straight: it is turned by less than %1°.")
                          .arg(QLocale().toString(Deskew::Threshold, 'f', 1)));
        return;
    }
    preparedPicture_ = picture;
    // The file name stays the same, so no editor signals this change and it has to be reported by
    // hand. Inside asPictureStep this only marks that something changed; the step and its text are
    // made there, which is why the text here is empty.
    edited(QString(), -1);
}
