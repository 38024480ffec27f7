#include "ucTemplate.h"

#include "Dialogs.h"
#include "EditorMessage.h"
#include "TemplateStore.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <climits>
#include <cmath>

namespace {

QDoubleSpinBox *lengthSpin(QWidget *parent, const QString &name)
{
    auto *spin = new QDoubleSpinBox(parent);
    spin->setObjectName(name);
    spin->setDecimals(2);
    spin->setSingleStep(0.1);
    spin->setRange(0.0, 10000.0);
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
    sptOrder_->setRange(double(INT_MIN), double(INT_MAX));
    sptOrder_->setAlignment(Qt::AlignRight);
    sptOrder_->setToolTip(tr("Templates are listed in ascending order of this number."));

    sptWidth_ = lengthSpin(this, QStringLiteral("sptWidth"));
    sptHeight_ = lengthSpin(this, QStringLiteral("sptHeight"));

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
    cmdBrowseTemplatePicture_->setToolTip(tr("Choose the scanned picture of the blank form"));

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
    auto *nameLabel = new QLabel(tr("&Name:"), this);
    nameLabel->setBuddy(txtTemplateName_);
    form->addRow(nameLabel, nameBox);
    form->addRow(tr("&Order:"), sptOrder_);
    form->addRow(tr("Paper &width:"), sptWidth_);
    form->addRow(tr("Paper &height:"), sptHeight_);
    auto *pictureLabel = new QLabel(tr("&Picture:"), this);
    pictureLabel->setBuddy(txtTemplateBackPicture_);
    form->addRow(pictureLabel, pictureRow);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addStretch();

    connect(txtTemplateName_, &QLineEdit::textChanged, this, [this](const QString &text) {
        nameMessage_->setMessage(NameMessage(text));
        Q_EMIT DataChanged();
    });
    for (QDoubleSpinBox *spin : {sptOrder_, sptWidth_, sptHeight_})
        connect(spin, &QDoubleSpinBox::valueChanged, this, &ucTemplate::DataChanged);
    connect(txtTemplateBackPicture_, &QLineEdit::textChanged, this, &ucTemplate::DataChanged);
    connect(cmdBrowseTemplatePicture_, &QToolButton::clicked, this, &ucTemplate::BrowsePicture);
}

QString ucTemplate::templateName() const
{
    return txtTemplateName_->text();
}

QString ucTemplate::NameMessage(const QString &name)
{
    if (name.isNull())
        return tr("The template needs a name.");
    if (name.isEmpty())
        return tr("The name must not be empty.");
    return QString();
}

QString ucTemplate::PictureFilter()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats()) {
        const QString pattern = QStringLiteral("*.") + QString::fromLatin1(format).toLower();
        if (!patterns.contains(pattern))
            patterns << pattern;
    }
    return tr("Pictures (%1)").arg(patterns.join(QLatin1Char(' '))) + QStringLiteral(";;") +
           tr("All files (*)");
}

void ucTemplate::DoGetTemplate(int templateID)
{
    TemplateStore store;
    store.OpenByID(templateID);
    if (store.Read()) {
        txtTemplateName_->setText(store.DocumentName);
        sptOrder_->setValue(store.DocumentOrder);
        sptWidth_->setValue(store.Width);
        sptHeight_->setValue(store.Height);
        txtTemplateBackPicture_->setText(store.TemplatePictureFile);
    }
    store.Close();
}

void ucTemplate::DoSaveTemplate(int templateID)
{
    TemplateStore store;
    store.OpenByID(templateID);
    if (store.Read()) {
        store.DocumentName = txtTemplateName_->text();
        store.CategoryID = 0;
        store.DocumentOrder = int(std::trunc(sptOrder_->value()));
        store.TemplatePictureFile = txtTemplateBackPicture_->text();
        store.PictureSourcePath = chosenPicturePath_;
        store.Width = sptWidth_->value();
        store.Height = sptHeight_->value();
        store.Save();
    }
    store.Close();
}

void ucTemplate::BrowsePicture()
{
    const QString path =
        Dialogs::instance().openFileName(this, tr("Choose the form's picture"), PictureFilter());
    if (path.isEmpty())
        return;
    // Decoding now, not at save time, lets the user hear about a broken file while choosing,
    // and keeps the picture that was there.
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (reader.read().isNull()) {
        Dialogs::instance().warning(
            this, tr("\"%1\" could not be read as a picture (%2).\n\nThe template keeps its "
                     "current picture.")
                      .arg(QDir::toNativeSeparators(path), reader.errorString()));
        return;
    }
    chosenPicturePath_ = QFileInfo(path).absoluteFilePath();
    txtTemplateBackPicture_->setText(QFileInfo(path).fileName());
}
