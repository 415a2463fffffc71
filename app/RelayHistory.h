#pragma once
// The relay's requests, replies and alarm reports into the history. Direct
// connections: the recorder takes each as the relay hands it on, in the
// relay's order, before the relay goes on.
#include "history/HistoryRecorder.h"
#include "history/HistorySchema.h"
#include "mainwindow/Relay.h"

inline void ConnectRelayHistory(TRelay& relay, History::THistoryRecorder& history)
{
    QObject::connect(&relay, &TRelay::chunkSent, &history, [&history](const TSentChunk& c) {
        history.RequestSent(c.Key, c.Site, c.EquipmentType, c.DataUnit, c.Frame, c.Serial,
                            QString::fromLatin1(c.Poll ? History::ModePoll : History::ModeGeneral), c.Sent);
    }, Qt::DirectConnection);
    QObject::connect(&relay, &TRelay::replyReceived, &history, &History::THistoryRecorder::ReplyReceived,
                     Qt::DirectConnection);
    QObject::connect(&relay, &TRelay::alarmReported, &history, &History::THistoryRecorder::AlarmReported,
                     Qt::DirectConnection);
}
