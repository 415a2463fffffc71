#pragma once
// The Help menu at the end of a main window's menu bar, the same in remote
// and local mode: "User Guide" (F1), "Keyboard Shortcuts" and "About". Each
// opens its window beside the main window (its child, made when first asked
// for, shown again after that).
class QMainWindow;
class QMenu;

QMenu* AttachHelpMenu(QMainWindow& main);
