#pragma once

#include <QString>

// Tries the server that a value of the setting Database names, connecting as the program does
// at start, and says what came of it in words for the user: where it got to, the server's
// version and whether Overprint's tables are there, or what went wrong in the server's own
// words. It blocks until the server answers or the wait runs out, so callers with a window run
// it on a worker thread. Every call makes, uses and removes a connection of its own on the
// calling thread.
namespace ServerProbe {

enum class Outcome {
    Unusable,  // the text cannot be used as an address (the message says why); nothing was tried
    Failed,    // the server could not be reached or refused us
    Connected, // connected, and the database holds Overprint's tables
    NoTables,  // connected, but the database has not been set up yet
};

struct Result
{
    Outcome outcome = Outcome::Unusable;
    QString message;
};

// Seconds the connection test and the program's own connection wait for a server that does not
// answer, unless the address sets connect_timeout itself.
constexpr int DefaultTimeout = 10;

Result Run(const QString &address);

} // namespace ServerProbe
