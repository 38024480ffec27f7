#pragma once

#include <QString>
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
    // Full path of the picture last chosen with the browse button in this panel's life.
    QString chosenPicturePath() const { return chosenPicturePath_; }

    // The message for a name value: the required text for no value (a null string), the empty
    // text for an empty one, nothing otherwise.
    static QString NameMessage(const QString &name);
    // "Pictures (*.png *.jpg ...)" from every format the image readers of this machine know.
    static QString PictureFilter();

public Q_SLOTS:
    // Runs the picture chooser, as the browse button does.
    void BrowsePicture();

Q_SIGNALS:
    void DataChanged();

private:
    QLineEdit *txtTemplateName_;
    EditorMessage *nameMessage_;
    QDoubleSpinBox *sptOrder_;
    QDoubleSpinBox *sptWidth_;
    QDoubleSpinBox *sptHeight_;
    QLineEdit *txtTemplateBackPicture_;
    QToolButton *cmdBrowseTemplatePicture_;
    QString chosenPicturePath_;
};
