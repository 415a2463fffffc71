/*
 * Creates the dock on the main window, connects three of the window's signals to it and gives the
 * window a lookup that reads offline times back from the dock's state.
 */
#include "fleet/FleetWiring.h"

#include "fleet/FleetDock.h"
#include "mainwindow/MainF.h"

#include <QDateTime>
#include <QPointer>

TFleetDock& AttachFleetDock(TfrmMain& main)
{
    auto* dock = new TFleetDock(main.Tree(), [&main] { return main.Config().FParamIni.get(); }, &main);
    main.AddTreeDock(dock, {dock->miFleet(), dock->miDesktopNotices()});
    QObject::connect(&main, &TfrmMain::sessionStarted, dock, &TFleetDock::StartSession);
    QObject::connect(&main, &TfrmMain::localUnitShown, dock, &TFleetDock::LocalUnit);
    QObject::connect(&main, &TfrmMain::localReplied, dock, &TFleetDock::LocalReply);
    // Known only for a booster the online states turned offline in this session.
    main.SetOfflineSince([fleet = QPointer<TFleetDock>(dock)](const QString& code) -> QTime {
        // Once the dock is deleted the guarded pointer is null, and the lookup answers with a null
        // time.
        const TFleetBooster* b = fleet ? fleet->State().Find(code) : nullptr;
        if (!b || b->Line != TFleetLine::Offline || b->LineSince == TFleetBooster::BeforeLogin) return {};
        return QDateTime::fromMSecsSinceEpoch(b->LineSince).time();
    });
    return *dock;
}
