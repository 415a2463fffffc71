#include "mainwindow/PageDataState.h"
#include "tests/common/KnownTextTranslator.h"
#include "tests/common/QtGTest.h"
#include <gtest/gtest.h>

namespace {
const QTime T1(9, 0, 1), T2(9, 0, 2), T3(9, 0, 3);
}

// The state through the requests and replies that are easy to get wrong:
// several chunks, a set's own reply racing its read-back, late replies.
TEST(PageDataState, RepliesCountPerChunkAndPerRequest)
{
    TPageDataState state;
    QStringList shown;
    QObject::connect(&state, &TPageDataState::Changed, [&](const QString& t) { shown << t; });

    // Three chunks: values only once the last has answered.
    state.Sent("02", 3);
    state.Reply("02", T1);
    state.Reply("02", T2);
    EXPECT_EQ(state.Text(), "Querying\u2026");
    state.Reply("02", T3);
    EXPECT_EQ(state.Text(), "Values of 09:00:03");
    EXPECT_FALSE(state.Deadline().isActive());

    // Part of a request answered when the deadline passes: those values.
    state.Sent("02", 2);
    state.Reply("02", T1);
    state.DeadlinePassed();
    EXPECT_EQ(state.Text(), "Values of 09:00:01");

    // A set: its read-back query keeps the set's text; the set's own
    // reply, handled after the read-back went out, does not end it.
    state.Sent("03", 1);
    EXPECT_EQ(state.Text(), "Settings sent, reading back\u2026");
    state.Sent("02", 1);
    state.Reply("03", T1);
    EXPECT_EQ(state.Text(), "Settings sent, reading back\u2026");
    state.Reply("02", T2);
    EXPECT_EQ(state.Text(), "Values of 09:00:02");
    // The next query is an ordinary one again.
    state.Sent("02", 1);
    EXPECT_EQ(state.Text(), "Querying\u2026");

    // A reply after "No reply" still brings values; a set's late reply does not.
    state.DeadlinePassed();
    EXPECT_EQ(state.Text(), "No reply");
    state.Reply("03", T1);
    EXPECT_EQ(state.Text(), "No reply");
    state.Reply("", T3);  // local mode: the channel gives no flag
    EXPECT_EQ(state.Text(), "Values of 09:00:03");

    // Busy lasts until the spacing ends, then the state before shows again.
    state.Busy();
    EXPECT_EQ(state.Text(), "Busy, try again in a moment");
    state.SpacingEnded();
    EXPECT_EQ(state.Text(), "Values of 09:00:03");
    state.Clear();
    EXPECT_EQ(state.Text(), "");
    EXPECT_EQ(shown.last(), "");
    EXPECT_TRUE(shown.contains("Busy, try again in a moment"));

    // Offline: said with the time it went; a late reply does not say
    // otherwise; the next request does.
    state.Sent("02", 1);
    state.Offline(T1);
    EXPECT_EQ(state.Text(), "Offline since 09:00:01");
    EXPECT_FALSE(state.Waiting());
    state.Offline(T3);
    state.Reply("02", T2);
    EXPECT_EQ(state.Text(), "Offline since 09:00:01");
    state.Sent("02", 1);
    EXPECT_EQ(state.Text(), "Querying\u2026");
}

// Whether the page's values answer the last request (a save queries first
// when they do not).
TEST(PageDataState, CurrentOnlyOnceTheLastRequestIsAnswered)
{
    TPageDataState state;
    EXPECT_FALSE(state.Current());
    state.Replayed(T1);
    EXPECT_TRUE(state.Current()) << "the cached query reply";
    state.Sent("02", 2);
    EXPECT_FALSE(state.Current());
    state.Reply("02", T2);
    state.DeadlinePassed();
    EXPECT_FALSE(state.Current()) << "half a reply is older than the request";
    state.Sent("02", 1);
    state.DeadlinePassed();
    EXPECT_FALSE(state.Current()) << "no reply";
    state.Reply("02", T3);
    EXPECT_TRUE(state.Current()) << "a late query reply";
    state.Clear();
    EXPECT_FALSE(state.Current());
}

// The states read through the translator, the time inside its text.
TEST(PageDataState, TextsGoThroughTheTranslator)
{
    TKnownTextTranslator translator({{"TPageDataState", {"Querying\u2026", "Values of %1", "Offline since %1"}}});
    TPageDataState state;
    state.Sent("02", 1);
    EXPECT_EQ(state.Text(), "[Querying\u2026]");
    state.Reply("02", T1);
    EXPECT_EQ(state.Text(), "[Values of 09:00:01]");
    state.Offline(T2);
    EXPECT_EQ(state.Text(), "[Offline since 09:00:02]");
}
