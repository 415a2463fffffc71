// A settings command's request moved on by the spacing's end and the data
// state's signals, each delivered from the event loop.
#include "mainwindow/PageDataState.h"
#include "mainwindow/PageEngine.h"
#include "tests/common/QtGTest.h"
#include "mainwindow/SettingsTransfer.h"
#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

using TEnd = TSettingsRequest::TEnd;
using TStep = TSettingsRequest::TStep;

class SettingsRequestTest : public ::testing::Test {
protected:
    // The queued calls for the request, and only those.
    void deliver() { QCoreApplication::sendPostedEvents(&request, QEvent::MetaCall); }
    TSettingsRequest::TSend sendSet(bool sent = true)
    {
        return [this, sent] {
            ++sends;
            TPageEngine::TSetOutcome out;
            out.Sent = sent;
            if (sent) {
                engine.timIntervalClick().start();
                state.Sent("03", 1);
            } else {
                out.Refusal = "Gain: a check box takes 0 or 1";
                out.Code = "0170";
            }
            return out;
        };
    }
    TSettingsRequest::TDone record()
    {
        return [this](TEnd end, const TPageEngine::TSetOutcome& out) { ends << std::make_pair(end, out.Refusal); };
    }

    TPageEngine engine{nullptr};
    TPageDataState state;
    TSettingsRequest request{engine, state};
    int sends = 0;
    QList<std::pair<TEnd, QString>> ends;
};

TEST_F(SettingsRequestTest, SendsOnceTheSpacingEndsAndEndsWhenTheValuesAreCurrent)
{
    engine.timIntervalClick().start();
    request.Start(sendSet(), record());
    EXPECT_EQ(request.Step(), TStep::Spacing);
    EXPECT_EQ(sends, 0);
    engine.timIntervalClickTimer();
    EXPECT_EQ(sends, 0) << "not inside the tick";
    deliver();
    EXPECT_EQ(sends, 1);
    EXPECT_EQ(request.Step(), TStep::Sent);
    // A tick or a signal left over from an earlier request does nothing.
    engine.timIntervalClickTimer();
    emit state.valuesCurrent();
    deliver();
    EXPECT_EQ(sends, 1);
    EXPECT_EQ(request.Step(), TStep::Sent);
    state.Reply("03", QTime(9, 0, 1));
    EXPECT_TRUE(ends.isEmpty());
    deliver();
    ASSERT_EQ(ends.size(), 1);
    EXPECT_EQ(ends[0].first, TEnd::Current);
    EXPECT_FALSE(request.Busy());
}

TEST_F(SettingsRequestTest, EndsOnARefusalOrWithoutAReply)
{
    // Refused: at once, nothing waited for.
    request.Start(sendSet(false), record());
    ASSERT_EQ(ends.size(), 1);
    EXPECT_EQ(ends[0], std::make_pair(TEnd::Refused, QString("Gain: a check box takes 0 or 1")));
    EXPECT_FALSE(request.Busy());

    // The deadline passes, or the state is cleared (another booster) while
    // the set is out.
    for (const bool cleared : {false, true}) {
        SCOPED_TRACE(cleared ? "cleared" : "deadline");
        ends.clear();
        engine.timIntervalClickTimer();
        deliver();
        request.Start(sendSet(), record());
        ASSERT_EQ(request.Step(), TStep::Sent);
        if (cleared) state.Clear();
        else state.DeadlinePassed();
        deliver();
        ASSERT_EQ(ends.size(), 1);
        EXPECT_EQ(ends[0].first, TEnd::NoReply);
    }

    // The spacing stopped without its tick: the guard sends.
    ends.clear();
    engine.timIntervalClick().start();
    request.Start(sendSet(), record());
    engine.timIntervalClick().stop();
    request.GuardPassed();
    EXPECT_EQ(request.Step(), TStep::Sent);
    // Neither signal comes: the guard ends it.
    state.Deadline().stop();
    request.GuardPassed();
    ASSERT_EQ(ends.size(), 1);
    EXPECT_EQ(ends[0].first, TEnd::NoReply);
}

// Local mode: the reply comes during the send; the request ends at once.
TEST_F(SettingsRequestTest, AnAnswerDuringTheSendEndsItAtOnce)
{
    request.Start(
        [this] {
            state.Sent("03", 1);
            state.Reply(QString(), QTime(9, 0, 2));
            TPageEngine::TSetOutcome out;
            out.Sent = true;
            return out;
        },
        record());
    ASSERT_EQ(ends.size(), 1);
    EXPECT_EQ(ends[0].first, TEnd::Current);
    deliver();  // its queued signal finds nothing to do
    EXPECT_EQ(ends.size(), 1);
}

TEST(PageDataStateSignals, CurrentOnceAnsweredInFullNoReplyWhenTheRequestEndsWithout)
{
    TPageDataState state;
    int current = 0, none = 0;
    QObject::connect(&state, &TPageDataState::valuesCurrent, [&] { ++current; });
    QObject::connect(&state, &TPageDataState::noReply, [&] { ++none; });
    state.Sent("02", 2);
    state.Reply("02", QTime(9, 0, 1));
    EXPECT_EQ(current, 0) << "half a reply";
    state.Reply("02", QTime(9, 0, 2));
    EXPECT_EQ(current, 1);
    state.Reply("02", QTime(9, 0, 3));
    EXPECT_EQ(current, 1) << "a late reply answers no request";
    state.Clear();
    EXPECT_EQ(none, 0) << "nothing was out";
    state.Sent("02", 1);
    state.Offline(QTime(9, 1, 0));
    EXPECT_EQ(none, 1);
    state.Sent("02", 1);
    state.DeadlinePassed();
    EXPECT_EQ(none, 2);
    EXPECT_EQ(current, 1);
}

}  // namespace
