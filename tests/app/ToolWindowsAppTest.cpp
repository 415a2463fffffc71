// Esc closes every tool and help window, from the control that has the
// focus in it; the Help menu is on the application's main window.
#include "tests/app/ClientAppFixture.h"

#include "tools/MapDataResolveF.h"
#include "tools/ResolveF.h"

#include <QMenuBar>
#include <QTest>

namespace {

class ToolWindowsApp : public ClientAppFixture {};

// The first control in the window's tab order that takes the focus, else the window.
QWidget* firstFocus(QWidget* window)
{
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (window->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            return w;
    return window;
}

TEST_F(ToolWindowsApp, EscClosesEveryToolWindow)
{
    ASSERT_NO_FATAL_FAILURE(start("[Set]\nRemoteMode=1\n"));
    TfrmMain& main = app->Main();
    auto* resolve = new TfrmResolve(&main);
    auto* dataUnit = new TfrmMapDataResolve(&main);
    const QList<QPair<const char*, QWidget*>> windows = {
        {"antenna tool", &app->RssiPosition()}, {"frame analyzer", resolve}, {"data-unit analyzer", dataUnit},
        {"history", &app->HistoryWindow()},     {"trend", &app->Trend()},     {"report", &app->Report()},
    };
    for (const auto& [name, window] : windows) {
        window->show();
        ASSERT_TRUE(window->isVisible()) << name;
        QWidget* focus = firstFocus(window);
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible()) << name << ", Esc on " << focus->metaObject()->className();
    }
    const QList<QPair<const char*, const char*>> help = {
        {"miUserGuide", "frmUserGuide"}, {"miKeyboardShortcuts", "frmShortcuts"}, {"miAbout", "frmAbout"}};
    for (const auto& [item, name] : help) {
        QAction* a = main.findChild<QAction*>(item);
        ASSERT_NE(a, nullptr) << item << ": the Help menu is on the application's window";
        a->trigger();
        auto* window = main.findChild<QWidget*>(name);
        ASSERT_NE(window, nullptr) << name;
        ASSERT_TRUE(window->isVisible()) << name;
        QTest::keyClick(firstFocus(window), Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible()) << name;
    }
    EXPECT_EQ(dialogs.Verify(), "");
}

}  // namespace
