#include "widgets/BoundBooster.h"
#include "widgets/DialogService.h"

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
    return ChangedText(booster.OperateEquipmentName, booster.OperateEquipmentCode);
}

QString TBoundBooster::ChangedText(const QString& name, const QString& code)
{
    return QStringLiteral("The selected booster changed; this window is for ") + (name.isEmpty() ? code : name) +
           QLatin1Char('.');
}
