#pragma once

#include <QSqlDatabase>
#include <QString>

// Getting the window's server connection back after the server ended it (a restart, an
// administrator ending the session, a network that dropped it). Qt's driver marks such a
// connection closed and takes no statement on it any more, so without this every later
// command fails until the program starts again. The workers' connections look after
// themselves (WorkerConnection).
namespace ConnectionRecovery {

// Whether db is a server connection that the server or the network has ended.
bool IsLost(const QSqlDatabase &db);

// Connects db to its server again with the settings it was opened with (address, user,
// password, connect timeout), sets the session up as the first connect did, and listens again
// on the channels it listened on; listeners then hear once on each channel, since whatever was
// announced in between is lost. Refused while a transaction is open on db: what that
// transaction did is gone with the old session, and its remaining statements must fail rather
// than run on their own on the new one. Returns the reason it could not, empty when connected.
QString Reopen(QSqlDatabase db);

// Before a statement or a transaction on db: when db is App's connection and lost, and no
// transaction is open on it, connects again first. Throws StoreError with the reason when
// that fails.
void ReopenIfLost(const QSqlDatabase &db);

// How many times Reopen has tried so far: a command that has tried once need not try again
// on the way out.
int Attempts();

} // namespace ConnectionRecovery
