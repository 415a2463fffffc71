#pragma once
// One row of the settings table NormalParam, found by its item: read its
// value, or store one at once (the row edited, or appended when missing).
#include "protocol/LocalQuery.h"
#include <QString>
#include <optional>

// The value of the first row with that item; none when there is no row.
// Throws TDataError.
std::optional<QString> ReadSettingsRow(TLocalQuery& q, const QString& item);
// Throws TDataError; the query is closed either way.
void WriteSettingsRow(TLocalQuery& q, const QString& item, const QString& value);
