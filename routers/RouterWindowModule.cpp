/*
 * Loads the router window's library on first use and calls its entry point by symbol name, and
 * adjusts Chromium's flags for a process run as root.
 */
#include "routers/RouterWindowModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <unistd.h>

bool ShowRouterWindow(const QString& moduleDir, const QString& programDir, QWidget* parent, QString& error)
{
    // Kept loaded for the rest of the run: WebEngine cannot be unloaded.
    static QLibrary module;
    if (!module.isLoaded()) {
        // A bare name is enough: QLibrary tries the platform's prefix and suffix itself, here
        // "lib" and ".so".
        module.setFileName(QDir(moduleDir).filePath(QStringLiteral("orbel_router_window")));
        module.setLoadHints(QLibrary::PreventUnloadHint);
    }
    // resolve loads the library if needed, so a failed load and a missing symbol both end in the
    // null check below.
    auto* show = reinterpret_cast<TShowRouterWindow*>(module.resolve(ShowRouterWindowSymbol));
    if (!show) {
        error = QCoreApplication::translate("RouterWindowModule", "The router window cannot be opened: %1").arg(module.errorString());
        return false;
    }
    show(programDir, parent);
    return true;
}

void PrepareWebEngine()
{
    if (geteuid() != 0) return;
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.contains("--no-sandbox")) return;
    // Flags the user has set are kept; the space separates them from the added one.
    if (!flags.isEmpty()) flags += ' ';
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + "--no-sandbox");
}
