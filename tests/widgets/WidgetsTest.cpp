#include "widgets/DialogService.h"
#include "tests/common/QtGTest.h"
#include "widgets/Widgets.h"
#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QLineEdit>
#include <QScrollArea>
#include <gtest/gtest.h>

namespace {
// An unnamed widget gives an empty string, so it still takes its place in the expected list.
QStringList Names(const QList<QWidget*>& l)
{
    QStringList out;
    for (QWidget* w : l) out << w->objectName();
    return out;
}

// With a null parent the widget has no owner until addTab or setWidget takes it over.
QWidget* Named(QWidget* parent, const QString& name)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    return w;
}
}  // namespace

TEST(Widgets, FontColourIsStateAndPalette)
{
    QLineEdit e;
    EXPECT_EQ(FontColor(&e), TColors::clWindowText);
    SetFontColor(&e, TColors::clBlue);
    EXPECT_EQ(FontColor(&e), TColors::clBlue);
    // $BBGGRR: blue is $FF0000, red $0000FF.
    EXPECT_EQ(e.palette().color(QPalette::Text), QColor(0, 0, 255));
    SetFontColor(&e, TColors::clRed);
    EXPECT_EQ(e.palette().color(QPalette::Text), QColor(255, 0, 0));
    // This constant stands for no fixed colour: the text goes back to the application palette's
    // own, while FontColor still reports the constant.
    SetFontColor(&e, TColors::clWindowText);
    EXPECT_EQ(FontColor(&e), TColors::clWindowText);
    EXPECT_EQ(e.palette().color(QPalette::Text), QPalette().color(QPalette::WindowText));
}

TEST(Widgets, ToQColorReadsBgr)
{
    EXPECT_EQ(TColors::ToQColor(TColors::clGreen), QColor(0, 0x80, 0));
    EXPECT_EQ(TColors::ToQColor(TColors::clYellow), QColor(255, 255, 0));
    // Three different bytes prove the order: the low byte 0x56 is red, 0x34 green and 0x12 blue.
    // The green above would read the same either way round.
    EXPECT_EQ(TColors::ToQColor(0x123456), QColor(0x56, 0x34, 0x12));
}

TEST(Widgets, ShapeDrawsItsBrushColour)
{
    TShape s;
    EXPECT_EQ(s.BrushColor(), TColors::clWhite);
    s.SetBrushColor(TColors::clRed);
    s.SetPenColor(TColors::clGreen);
    EXPECT_EQ(s.BrushColor(), TColors::clRed);
    EXPECT_EQ(s.PenColor(), TColors::clGreen);
    s.resize(20, 20);
    // grab paints the shape without showing it. The centre of the 20 by 20 area lies away from the
    // green outline, so the pixel shows the brush.
    const QImage img = s.grab().toImage();
    EXPECT_EQ(img.pixelColor(10, 10), QColor(255, 0, 0));
}

TEST(Widgets, CxPageControlWalksEveryTabPageControlOnlyTheActiveOne)
{
    TcxPageControl cx;
    TPageControl pc;
    // The casts give the list one common type, so both controls get the same three pages.
    for (QTabWidget* tabs : {static_cast<QTabWidget*>(&cx), static_cast<QTabWidget*>(&pc)})
        for (const char* n : {"tab1", "tab2", "tab3"}) tabs->addTab(Named(nullptr, n), n);
    cx.setCurrentIndex(1);
    pc.setCurrentIndex(1);
    EXPECT_EQ(Names(WalkChildren(&cx)), QStringList({"tab1", "tab2", "tab3"}));
    EXPECT_EQ(Names(WalkChildren(&pc)), QStringList({"tab2"}));
    // The second argument lifts the limit to the active tab.
    EXPECT_EQ(Names(WalkChildren(&pc, true)), QStringList({"tab1", "tab2", "tab3"}));
    // A tab left out of the tab row is still a tab of the container.
    cx.setTabVisible(2, false);
    EXPECT_EQ(Names(WalkChildren(&cx)).size(), 3);
}

TEST(Widgets, WalkVisitsScrollContentAndPlainChildrenInCreationOrder)
{
    QWidget panel;
    Named(&panel, "b");
    Named(&panel, "a");
    new QLabel(&panel);
    Named(&panel, "c");
    EXPECT_EQ(Names(WalkChildren(&panel)), QStringList({"b", "a", "", "c"}));

    QScrollArea scroll;
    EXPECT_TRUE(WalkChildren(&scroll).isEmpty());
    QWidget* content = Named(nullptr, "content");
    // Sits one level deeper and is missing from the list below: the walk returns direct children
    // and does not descend.
    Named(content, "x");
    scroll.setWidget(content);
    // Only the content, never the viewport or the scroll bars.
    EXPECT_EQ(Names(WalkChildren(&scroll)), QStringList({"content"}));
}

// A notice is a box that does not wait: the call returns with the box
// showing, non-modal, and the box goes away for good when OK is pressed.
TEST(DialogNotice, ShowsWithoutWaitingAndIsDeletedWhenClosed)
{
    // Called directly and not installed, so Dialogs() stays with the recorder of the test main.
    TQtDialogService qt;
    auto boxes = [] {
        QList<QMessageBox*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) out << box;
        return out;
    };
    // A box left open by an earlier test would spoil the count of two below.
    ASSERT_TRUE(boxes().isEmpty());
    qt.ErrorNotice("hint", "Add folder failed.");
    qt.InformationNotice("", "Restart the computer successed");
    const QList<QMessageBox*> shown = boxes();
    ASSERT_EQ(shown.size(), 2);
    // topLevelWidgets promises no order, so the boxes are told apart by their icons. A QPointer
    // turns null when its object is deleted, which the checks after the clicks rely on.
    QPointer<QMessageBox> error = shown[0]->icon() == QMessageBox::Critical ? shown[0] : shown[1];
    QPointer<QMessageBox> info = error == shown[0] ? shown[1] : shown[0];
    EXPECT_EQ(error->windowTitle(), "hint");
    EXPECT_EQ(error->text(), "Add folder failed.");
    EXPECT_EQ(info->icon(), QMessageBox::Information);
    EXPECT_EQ(info->text(), "Restart the computer successed");
    for (QMessageBox* box : shown) {
        EXPECT_EQ(box->windowModality(), Qt::NonModal);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    error->button(QMessageBox::Ok)->click();
    info->button(QMessageBox::Ok)->click();
    // The deletion is posted as an event and no event loop runs here, so it has to be delivered by
    // hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(error.isNull());
    EXPECT_TRUE(info.isNull());

    // The recorder keeps notices as the boxes they are.
    TDialogRecorder rec;
    rec.Expect(TDialogKind::Error, "Add folder failed.");
    rec.Expect(TDialogKind::Information, "Restart the computer successed");
    Dialogs().ErrorNotice("", "Add folder failed.");
    Dialogs().InformationNotice("hint", "Restart the computer successed");
    EXPECT_EQ(rec.Verify(), "");
    // value returns a default entry for a missing index, where [] would be out of range.
    EXPECT_EQ(rec.Shown().value(1).Caption, "hint");
}

// A server's or a file's text in any box is shown as the characters it is:
// markup would lay the box out (a picture from the local disk, a box taller
// than the screen with its OK button off it).
TEST(QtDialogs, TextFromAPeerIsShownAsPlainText)
{
    const QString hostile = "<b>bold</b><img src='/local/file.png'>";
    TQtDialogService qt;
    qt.ErrorNotice("FM_Client", hostile);
    QPointer<QMessageBox> notice;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) notice = box;
    ASSERT_TRUE(notice);
    // The modal boxes are prepared the same way before they run.
    QMessageBox confirm;
    PrepareMessageBox(confirm, TDialogKind::Confirm, "Delete", hostile);
    for (QMessageBox* box : {notice.data(), &confirm}) {
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        ASSERT_TRUE(label);
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(label->text(), hostile);
    }
    EXPECT_EQ(confirm.icon(), QMessageBox::Question);
    notice->button(QMessageBox::Ok)->click();

    QInputDialog input;
    PrepareInputDialog(input, "New Folder", hostile, false, QString());
    auto* prompt = input.findChild<QLabel*>();
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->textFormat(), Qt::PlainText);
}
