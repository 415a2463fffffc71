#include "BoundBooster.h"
#include "DialogService.h"

bool TBoundBooster::StillCurrent() const
{
    const TCurrentBooster& current = Public().Booster;
    return current.OperateEquipmentCode == m_booster.OperateEquipmentCode &&
           current.OperateEquipmentType == m_booster.OperateEquipmentType;
}

bool TBoundBooster::MayAct() const
{
    if (StillCurrent()) return true;
    Dialogs().Information(QString(), ChangedText(m_booster));
    return false;
}

QString TBoundBooster::ChangedText(const TCurrentBooster& booster)
{
    const QString name =
        booster.OperateEquipmentName.isEmpty() ? booster.OperateEquipmentCode : booster.OperateEquipmentName;
    return QStringLiteral("The selected booster changed; this window is for ") + name + QLatin1Char('.');
}
