#pragma once
// The wire forms of the server's messages: framing, the record lists of the
// tree loads and the recycle bin, the online states and the relayed frame.
#include <QList>
#include <QString>
#include <QStringList>
#include "peers/server/ServerDatabase.h"

struct TOnlineItem {
    QString EquipmentCode;
    QString EquipmentType;  // two hex digits
    bool Online = false;
};

namespace ServerForms {

inline const QString FieldSeparator = QStringLiteral(";@");
inline const QString RecordSeparator = QStringLiteral("##@@");

// "*" + code + payload + "*".
QString Message(const QString& code, const QString& payload = QString());
// Fields joined by ";@", records by "##@@".
QString Records(const QList<QStringList>& records);
// User name, folder, code, name, address, time added, type.
QString UserEquipmentRecords(const QList<TEquipmentRow>& rows);
// The top-level items only: user name, use state, folder, name, code, type,
// address.
QString TopLevelRecords(const QList<TEquipmentRow>& rows);
// Name, code, folder, address, time deleted, type.
QString RecycleRecords(const QList<TRecycleRow>& rows);
// Each item code@type&flag followed by ",", then "#" and the package size.
QString OnlineStates(const QList<TOnlineItem>& items, int packageSize);
// Code@address&port^frame#name; the frame is escaped hex text.
QString RelayedFrame(const QString& code, const QString& unitIp, int unitPort, const QString& escapedFrame,
                     const QString& name);

}  // namespace ServerForms
