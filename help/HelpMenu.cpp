/*
 * Adds the menu to the menu bar and ties each action to a window looked up by its object name
 * among the main window's direct children. Closing such a window only hides it, so the next
 * request finds the same one. The actions hold a pointer to the main window, which is also the
 * context of their connections, so they end with it.
 */
#include "help/HelpMenu.h"

#include "help/HelpWindows.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

// The window of that name beside `main`, made by `make` the first time.
template <class Window, class Make>
Window* windowOf(QMainWindow& main, const char* name, Make make)
{
    // This relies on the window's constructor setting exactly this object name. With another name
    // nothing would be found and each request would make one more window.
    auto* w = main.findChild<Window*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    if (!w) w = make();
    return w;
}

void open(QDialog* w)
{
    // Showing a window that is already open changes nothing, so it is also raised and activated to
    // come out from behind others.
    w->show();
    w->raise();
    w->activateWindow();
}

}  // namespace

QMenu* AttachHelpMenu(QMainWindow& main)
{
    QMenu* help = main.menuBar()->addMenu(QCoreApplication::translate("HelpMenu", "Help"));
    help->setObjectName(QStringLiteral("miHelp"));
    QMainWindow* window = &main;

    QAction* guide = help->addAction(QCoreApplication::translate("HelpMenu", "User Guide"));
    guide->setObjectName(QStringLiteral("miUserGuide"));
    guide->setShortcut(QKeySequence::HelpContents);
    guide->setShortcutContext(Qt::WindowShortcut);
    // The shortcut works while the menu is closed, too.
    main.addAction(guide);
    QObject::connect(guide, &QAction::triggered, window, [window] {
        open(windowOf<TfrmUserGuide>(*window, "frmUserGuide", [window] {
            return new TfrmUserGuide(TfrmUserGuide::DefaultPictureDirs(), window);
        }));
    });

    QAction* keys = help->addAction(QCoreApplication::translate("HelpMenu", "Keyboard Shortcuts"));
    keys->setObjectName(QStringLiteral("miKeyboardShortcuts"));
    QObject::connect(keys, &QAction::triggered, window, [window] {
        open(windowOf<TfrmShortcuts>(*window, "frmShortcuts", [window] { return new TfrmShortcuts(window); }));
    });

    help->addSeparator();
    QAction* about = help->addAction(QCoreApplication::translate("HelpMenu", "About"));
    about->setObjectName(QStringLiteral("miAbout"));
    QObject::connect(about, &QAction::triggered, window, [window] {
        TfrmAbout* w = windowOf<TfrmAbout>(*window, "frmAbout", [window] { return new TfrmAbout(window); });
        // A window just made has filled its labels in its constructor; this call matters for one
        // that was found again.
        w->Refresh();
        open(w);
    });
    return help;
}
