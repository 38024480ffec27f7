#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ServerProbe {
struct Result;
}

// The options dialog's page for where the templates are kept: this computer's database file
// or a PostgreSQL server given by its address. "Test connection" tries the server on a worker
// thread, so the dialog stays usable however long the server takes to answer. The choice is
// stored by the dialog's OK and takes effect at the next start: the open templates, the
// navigation and the listener all work on the connection the program started with.
class OptionsDatabasePage : public QWidget
{
    Q_OBJECT
public:
    explicit OptionsDatabasePage(QWidget *parent = nullptr);

    QRadioButton *optDatabaseFile = nullptr;
    QRadioButton *optDatabaseServer = nullptr;
    QLineEdit *txtDatabaseAddress = nullptr;
    QPushButton *cmdTestConnection = nullptr;
    QLabel *tbConnectionResult = nullptr;

    // Shows the stored setting.
    void Load();
    // The value of the setting as the page stands: empty for the database file.
    QString Chosen() const;
    // Why Chosen() cannot be stored (a password in it, an address that cannot be read);
    // empty when it can.
    QString Problem() const;
    // Puts Chosen() into the settings; the caller saves them.
    void Store();

    // Whether a connection test is still waiting for the server.
    bool Testing() const { return testing_; }

public Q_SLOTS:
    void TestConnection();

Q_SIGNALS:
    // A connection test has finished; its outcome is in tbConnectionResult.
    void ConnectionTested();

private:
    void showResult(int test, const ServerProbe::Result &result);
    void updateEnabled();
    void forgetResult();

    // Counts tests and edits, so that a slow answer about an address since changed is dropped.
    int test_ = 0;
    bool testing_ = false;
};
