#pragma once
// The fleet dock below the main window's tree: made on the window's tree
// and ClientConfig.ini, its items in the window's Tools menu, fed by the
// window's sessions and local unit, and telling the window since when a
// booster is offline. The application and the tests wire it this one way.
class TFleetDock;
class TfrmMain;

// The window keeps the dock as its child and deletes it before its tree.
TFleetDock& AttachFleetDock(TfrmMain& main);
