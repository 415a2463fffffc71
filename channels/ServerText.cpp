#include "channels/ServerText.h"

namespace ServerText {

QStringList Separators()
{
    // "*" first: its refusal is the one the windows have always shown.
    return {MessageEnd, FieldSep, RecordSep, RecoverySep};
}

QString Refusal(const QString& fieldName, const QString& text)
{
    for (const QString& separator : Separators()) {
        if (!text.contains(separator)) continue;
        if (separator == MessageEnd) return fieldName + QStringLiteral(" cannot contain '*' char.");
        return fieldName + QStringLiteral(" cannot contain '") + separator + QStringLiteral("'.");
    }
    return QString();
}

QString Quoted(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

}  // namespace ServerText
