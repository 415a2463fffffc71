/*
 * Builds the texts the server sends, as pure functions that turn database rows and unit states
 * into one QString. Row lists become lists of fields first and pass through Records, which alone
 * places the separators. Message then puts the asterisks and the code around a finished payload.
 */
#include "peers/server/ServerForms.h"

namespace ServerForms {

// Nothing is escaped here: the payload must hold no "*", as the receiver would take it for the end
// of the message.
QString Message(const QString& code, const QString& payload)
{
    return QLatin1Char('*') + code + payload + QLatin1Char('*');
}

QString Records(const QList<QStringList>& records)
{
    // {{a, b}, {c}} gives "a;@b##@@c"; no records give an empty text.
    QStringList joined;
    joined.reserve(records.size());
    for (const QStringList& r : records) joined << r.join(FieldSeparator);
    return joined.join(RecordSeparator);
}

QString UserEquipmentRecords(const QList<TEquipmentRow>& rows)
{
    QList<QStringList> records;
    for (const TEquipmentRow& r : rows)
        records << QStringList{r.UserName,       r.FolderClassify, r.EquipmentCode, r.EquipmentName,
                               r.InstallAddress, r.AddTime,        r.EquipmentType};
    return Records(records);
}

QString TopLevelRecords(const QList<TEquipmentRow>& rows)
{
    QList<QStringList> records;
    for (const TEquipmentRow& r : rows) {
        // Boosters inside a folder are skipped. Folders pass although FolderClassify is filled,
        // since it holds their own name.
        if (!r.IsFolder() && !r.FolderClassify.isEmpty()) continue;
        records << QStringList{r.UserName,       QString::number(r.UseState),
                               r.FolderClassify, r.EquipmentName,
                               r.EquipmentCode,  r.EquipmentType,
                               r.InstallAddress};
    }
    return Records(records);
}

QString RecycleRecords(const QList<TRecycleRow>& rows)
{
    QList<QStringList> records;
    for (const TRecycleRow& r : rows)
        records << QStringList{r.EquipmentName,  r.EquipmentCode, r.FolderClassify,
                               r.InstallAddress, r.DelTime,       r.EquipmentType};
    return Records(records);
}

QString OnlineStates(const QList<TOnlineItem>& items, int packageSize)
{
    QString s;
    // The comma follows the last item too: one online item gives "A1@01&01,#500", an empty list
    // "#500".
    for (const TOnlineItem& i : items)
        s += i.EquipmentCode + QLatin1Char('@') + i.EquipmentType + QLatin1Char('&') +
             (i.Online ? QStringLiteral("01") : QStringLiteral("00")) + QLatin1Char(',');
    return s + QLatin1Char('#') + QString::number(packageSize);
}

QString RelayedFrame(const QString& code, const QString& unitIp, int unitPort, const QString& escapedFrame,
                     const QString& name)
{
    return code + QLatin1Char('@') + unitIp + QLatin1Char('&') + QString::number(unitPort) + QLatin1Char('^') +
           escapedFrame + QLatin1Char('#') + name;
}

}  // namespace ServerForms
