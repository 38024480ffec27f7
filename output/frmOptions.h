#pragma once

#include <QDialog>

class OptionsDatabasePage;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QTabWidget;

// The options dialog: the two print offsets, in pixels of 1/96 inch like every drawing
// coordinate, with their millimetre equivalents beside them, and on a page of its own where
// the templates are kept. OK saves them; Cancel and every other way of closing leave the
// settings as they were.
class frmOptions : public QDialog
{
    Q_OBJECT
public:
    explicit frmOptions(QWidget *parent = nullptr);

    QDoubleSpinBox *sptX = nullptr;
    QDoubleSpinBox *sptY = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QTabWidget *tabOptions = nullptr;
    OptionsDatabasePage *pgDatabase = nullptr;

    // Largest offset either way: 960 px is 10 inches, more than any paper feed is off.
    static constexpr double OffsetLimit = 960.0;

    // The millimetre text shown beside a spin editor.
    static QString MillimetreText(double pixels);

public Q_SLOTS:
    void OnOptionsLoaded();
    void OnOptionsOK();
    void OnOptionsCancel();

private:
    QDoubleSpinBox *makeSpin(const QString &name, QLabel *millimetres);
};
