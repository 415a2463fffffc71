#include "store/SettingsRow.h"
#include "protocol/OrbelError.h"

namespace {

void openRow(TLocalQuery& q, const QString& item)
{
    QString quoted = item;
    // Doubling the quote keeps an item like a'b inside its literal, as 'a''b'.
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    q.Close();
    q.Open(QStringLiteral("select * from NormalParam where SetItem='%1'").arg(quoted));
}

}  // namespace

std::optional<QString> ReadSettingsRow(TLocalQuery& q, const QString& item)
{
    try {
        openRow(q, item);
        // Stays unset at Eof, so a missing row differs from one holding empty text.
        std::optional<QString> value;
        if (!q.Eof()) value = q.FieldAsString(QStringLiteral("SetValue"));
        q.Close();
        return value;
    } catch (const TAppError&) {
        q.Close();
        throw;
    }
}

void WriteSettingsRow(TLocalQuery& q, const QString& item, const QString& value)
{
    try {
        openRow(q, item);
        if (q.Eof()) {
            q.Append();
            q.SetFieldText(QStringLiteral("SetItem"), item);
        } else {
            q.Edit();
        }
        q.SetFieldText(QStringLiteral("SetValue"), value);
        q.Post();
        q.Close();
    } catch (const TAppError&) {
        q.Close();
        throw;
    }
}
