#pragma once
#include <QStringList>

// orbelsim unit ARGS: runs until killed; returns the exit status (0 after
// SIGTERM or SIGINT, 1 when it cannot start, 2 for a usage error).
int RunUnitCommand(const QStringList& args);
