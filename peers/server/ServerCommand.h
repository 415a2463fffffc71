#pragma once
#include <QStringList>

// orbelsim server ARGS: runs until killed; returns the exit status.
int RunServerCommand(const QStringList& args);
