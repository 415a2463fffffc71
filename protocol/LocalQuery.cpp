/*
 * Puts the place of a failure in front of its message and raises it again as the same kind of
 * error.
 */
#include "protocol/LocalQuery.h"
#include "protocol/OrbelError.h"

namespace {

QString place(const TLocalQuery& q, const QString& table, int row, const QString& keyColumn, const QString& key)
{
    const QString file = q.DatabaseName();
    QString text = file.isEmpty() ? QString() : file + QLatin1String(": ");
    text += QStringLiteral("table %1").arg(table);
    if (row > 0) {
        text += QStringLiteral(", row %1").arg(row);
        // A null key means the key itself could not be read, so it is left out.
        if (!keyColumn.isEmpty() && !key.isNull()) {
            // A key is a short code; a long one is cut so the message stays readable.
            const QString shown = key.size() > 40 ? key.left(40) + QStringLiteral("...") : key;
            text += QStringLiteral(" (%1 '%2')").arg(keyColumn, shown);
        }
    }
    return text;
}

}  // namespace

void RethrowAtRow(const TLocalQuery& q, const QString& table, int row, const QString& keyColumn, const QString& key)
{
    const QString where = place(q, table, row, keyColumn, key);
    try {
        // The bare throw needs an error being handled; without one the program ends. The derived
        // kinds are caught before TAppError, which would otherwise take them and lose their kind.
        throw;
    } catch (const TConvertError& e) {
        throw TConvertError(where + QLatin1String(": ") + e.Message());
    } catch (const TDataError& e) {
        throw TDataError(where + QLatin1String(": ") + e.Message());
    } catch (const TAppError& e) {
        throw TAppError(where + QLatin1String(": ") + e.Message());
    }
}
