#pragma once
// The demo data of `--seed demo`: three accounts, folders, and boosters of
// every equipment type, some offline and some in alarm.
#include <QList>
#include <QString>

class TServerDatabase;

struct TDemoAccount {
    QString UserName;
    QString Password;  // demo data, printed for the README by --print-accounts
    QString Role;      // "user" or "super"
};

// The one place the demo accounts are written down.
QList<TDemoAccount> DemoAccounts();

// Fills an empty database; false (and nothing written) when it holds
// accounts, equipment or units already, or a write fails.
bool SeedDemo(TServerDatabase& db, QString* error = nullptr);
