#pragma once
// The router window lives in a module of its own beside FM_Client
// (liborbel_router_window.so), loaded only by FM_Client --routers: the
// client starts that as a process of its own, so Qt WebEngine's libraries
// and the OpenGL stack never load into the client.
#include <QString>

class QWidget;

// The module's one entry point: shows the router window on the router file
// of `programDir` modally over `parent` and returns when it closes.
extern "C" using TShowRouterWindow = void(const QString& programDir, QWidget* parent);
inline constexpr char ShowRouterWindowSymbol[] = "OrbelShowRouterWindow";

// Loads the module from `moduleDir` and shows the window; false (with the
// reason in `error`) when the module cannot be loaded.
bool ShowRouterWindow(const QString& moduleDir, const QString& programDir, QWidget* parent, QString& error);

// Chromium refuses to start its sandbox as root; the flag goes only there.
// Call before the application object is made.
void PrepareWebEngine();
