/*
 * Checks the booster a window was opened for against the one held in Public() at the moment of the
 * call, and words the refusal shown when they differ.
 */
#include "widgets/BoundBooster.h"
#include "widgets/DialogService.h"

#include <QCoreApplication>

bool TBoundBooster::StillCurrent() const
{
    const TCurrentBooster& current = Public().Booster;
    // Code and type must both match; a new name alone does not count as another booster.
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
    return QCoreApplication::translate("TBoundBooster", "The selected booster changed; this window is for %1.")
        .arg(name.isEmpty() ? code : name);
}
