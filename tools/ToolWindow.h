#pragma once
// What the field tools' windows share: shown modally, centred on the main
// window (the top of their parents), and closed on Esc.
#include <QDialog>
#include <QKeyEvent>

inline void ShowCentredModal(QDialog* window)
{
    QWidget* main = window->parentWidget();
    while (main && main->parentWidget()) main = main->parentWidget();
    if (main) window->move(main->geometry().center() - window->rect().center());
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->raise();
    window->activateWindow();
}

// True when the key closed the window. QDialog's own Esc only hides it; a
// close runs the window's close handling too.
inline bool CloseOnEsc(QDialog* window, const QKeyEvent* e)
{
    if (e->key() != Qt::Key_Escape) return false;
    window->close();
    return true;
}
