/*
 * Lets the user choose between the local database file and a PostgreSQL server, and tries the
 * server without blocking the dialog. The constructor builds and wires the widgets and ends with
 * Load, which fills them from the settings; Store writes back what Chosen reads from them.
 * TestConnection takes a number from test_, runs the probe on a pool thread and gets the answer
 * through showResult on the page's own thread. Edits and a switch of the choice go through
 * forgetResult, which moves test_ on, so an answer counts only while its number is still the
 * current one.
 */
#include "OptionsDatabasePage.h"

#include "DatabaseAddress.h"
#include "DatabasePath.h"
#include "ServerProbe.h"
#include "Settings.h"

#include <QButtonGroup>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QThreadPool>
#include <QVBoxLayout>

namespace {

QLabel *hint(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    // Disabled only for its look: the text takes the palette's greyed colour and so reads as a
    // remark beside the controls.
    label->setEnabled(false);
    return label;
}

} // namespace

OptionsDatabasePage::OptionsDatabasePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pgDatabase"));

    optDatabaseFile = new QRadioButton(tr("This computer's &database file"), this);
    optDatabaseFile->setObjectName(QStringLiteral("optDatabaseFile"));
    auto *filePath = hint(QDir::toNativeSeparators(DatabasePath::FullPath()), this);
    filePath->setTextInteractionFlags(Qt::TextSelectableByMouse);

    optDatabaseServer =
        new QRadioButton(tr("A PostgreSQL &server, shared by several computers"), this);
    optDatabaseServer->setObjectName(QStringLiteral("optDatabaseServer"));
    // A button group is exclusive by default, so checking one button unchecks the other, and the
    // toggled signal of the server button alone tells of a switch in either direction.
    auto *choice = new QButtonGroup(this);
    choice->addButton(optDatabaseFile);
    choice->addButton(optDatabaseServer);

    txtDatabaseAddress = new QLineEdit(this);
    txtDatabaseAddress->setObjectName(QStringLiteral("txtDatabaseAddress"));
    txtDatabaseAddress->setPlaceholderText(
        QStringLiteral("postgresql://forms@db.office:5432/forms"));
    txtDatabaseAddress->setClearButtonEnabled(true);
    auto *addressHint =
        hint(tr("A URL such as postgresql://forms@db.office:5432/forms?sslmode=require, or "
                "key=value pairs such as host=db.office dbname=forms user=forms. Never type a "
                "password here: PostgreSQL reads it from ~/.pgpass, PGPASSWORD or a service file."),
             this);

    cmdTestConnection = new QPushButton(tr("&Test connection"), this);
    cmdTestConnection->setObjectName(QStringLiteral("cmdTestConnection"));
    tbConnectionResult = new QLabel(this);
    tbConnectionResult->setObjectName(QStringLiteral("tbConnectionResult"));
    tbConnectionResult->setWordWrap(true);
    // The probe's message is shown literally; with the label's automatic format detection, angle
    // brackets in it could be taken for markup.
    tbConnectionResult->setTextFormat(Qt::PlainText);
    tbConnectionResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    tbConnectionResult->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for an answer of a few lines, so that the dialog does not jump when one comes.
    tbConnectionResult->setMinimumHeight(fontMetrics().lineSpacing() * 3);

    auto *note = new QLabel(tr("Overprint changes to the chosen database the next time it "
                               "starts."),
                            this);
    note->setWordWrap(true);

    // The width of a radio button's indicator and the gap after it, so the lines below each choice
    // start under its label rather than under its circle.
    const int indent = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                       style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
    auto indented = [indent](QWidget *widget) {
        auto *line = new QHBoxLayout;
        line->setContentsMargins(indent, 0, 0, 0);
        line->addWidget(widget);
        return line;
    };
    auto *testLine = new QHBoxLayout;
    testLine->setContentsMargins(indent, 0, 0, 0);
    testLine->addWidget(cmdTestConnection);
    testLine->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(optDatabaseFile);
    layout->addLayout(indented(filePath));
    layout->addSpacing(6);
    layout->addWidget(optDatabaseServer);
    layout->addLayout(indented(txtDatabaseAddress));
    layout->addLayout(indented(addressHint));
    layout->addLayout(testLine);
    layout->addLayout(indented(tbConnectionResult));
    layout->addStretch(1);
    layout->addWidget(note);

    connect(optDatabaseServer, &QRadioButton::toggled, this, [this] {
        forgetResult();
        updateEnabled();
    });
    // textEdited comes from the user's typing and not from setText, so filling the box in Load
    // does not pass through here.
    connect(txtDatabaseAddress, &QLineEdit::textEdited, this, &OptionsDatabasePage::forgetResult);
    connect(cmdTestConnection, &QPushButton::clicked, this, &OptionsDatabasePage::TestConnection);

    Load();
}

void OptionsDatabasePage::Load()
{
    const QString stored = Settings::instance().Database();
    txtDatabaseAddress->setText(stored);
    (DatabaseAddress::IsServer(stored) ? optDatabaseServer : optDatabaseFile)->setChecked(true);
    // Called outright because toggled is emitted only when the checked state changes: reloading
    // the same choice would otherwise leave an old result on show.
    forgetResult();
    updateEnabled();
}

// An address typed earlier stays in its box while the file is chosen, but it is not part of the
// value, so Store then writes an empty setting.
QString OptionsDatabasePage::Chosen() const
{
    return optDatabaseServer->isChecked() ? txtDatabaseAddress->text().trimmed() : QString();
}

QString OptionsDatabasePage::Problem() const
{
    if (!optDatabaseServer->isChecked())
        return QString();
    // Text that is no server address at all gets a plain request for one; only what passes here is
    // parsed, and then the parser's own message is returned.
    if (!DatabaseAddress::IsServer(txtDatabaseAddress->text()))
        return tr("Enter the address of the PostgreSQL server, or choose this computer's "
                  "database file.");
    const DatabaseAddress address = DatabaseAddress::Parse(txtDatabaseAddress->text());
    return address.Valid ? QString() : address.Problem;
}

// Problem() is not asked here, so a caller that must not store a faulty address has to ask it
// first.
void OptionsDatabasePage::Store()
{
    Settings::instance().setDatabase(Chosen());
}

void OptionsDatabasePage::TestConnection()
{
    // Taking a new number first makes the answer of a test still under way stale.
    const int test = ++test_;
    if (const QString problem = Problem(); !problem.isEmpty()) {
        // A problem found without connecting takes the same path as a real answer, so
        // ConnectionTested is emitted here too, before this call returns.
        showResult(test, {ServerProbe::Outcome::Unusable, problem});
        return;
    }
    const QString address = Chosen();
    testing_ = true;
    updateEnabled();
    tbConnectionResult->setText(
        tr("Connecting to %1 ...").arg(DatabaseAddress::Parse(address).Description()));

    // The answer comes back through a relay that lives until it arrives: the page may be gone
    // by then (the dialog closed while the server was slow), and the answer is dropped.
    auto *relay = new QObject;
    // The worker only carries this pointer along. It is tested in the relay's thread, where the
    // page lives too, so the page cannot vanish between the test and the call.
    QPointer<OptionsDatabasePage> page(this);
    QThreadPool::globalInstance()->start([relay, page, test, address] {
        const ServerProbe::Result result = ServerProbe::Run(address);
        QMetaObject::invokeMethod(
            relay,
            [relay, page, test, result] {
                if (page)
                    page->showResult(test, result);
                relay->deleteLater();
            },
            Qt::QueuedConnection);
    });
}

void OptionsDatabasePage::showResult(int test, const ServerProbe::Result &result)
{
    // If test 3 is running and the user edits the address, test_ becomes 4 and the answer numbered
    // 3 ends here; forgetResult has already cleared testing_.
    if (test != test_)
        return;
    testing_ = false;
    tbConnectionResult->setText(result.message);
    updateEnabled();
    // Emitted last, so a listener finds the message in place and Testing() false.
    Q_EMIT ConnectionTested();
}

// The probe on the worker thread is not stopped; it runs to its end and its answer is ignored.
void OptionsDatabasePage::forgetResult()
{
    ++test_;
    testing_ = false;
    tbConnectionResult->clear();
    updateEnabled();
}

// The address stays editable during a test, since an edit simply gives up the pending answer; only
// the button waits for it.
void OptionsDatabasePage::updateEnabled()
{
    const bool server = optDatabaseServer->isChecked();
    txtDatabaseAddress->setEnabled(server);
    cmdTestConnection->setEnabled(server && !testing_);
}
