#include "channels/PendingRequests.h"

std::optional<TRequestRecord> TPendingRequests::TakeOldest(int replyCode, const TMatch& match)
{
    for (qsizetype i = 0; i < m_records.size(); ++i) {
        const TRequestRecord& r = m_records[i];
        if (r.ReplyCode == replyCode && (!match || match(r))) return m_records.takeAt(i);
    }
    return std::nullopt;
}

std::optional<TRequestRecord> TPendingRequests::Take(quint64 id)
{
    for (qsizetype i = 0; i < m_records.size(); ++i)
        if (m_records[i].Id == id) return m_records.takeAt(i);
    return std::nullopt;
}

bool TPendingRequests::HasPending(int replyCode) const
{
    for (const TRequestRecord& r : m_records)
        if (r.ReplyCode == replyCode) return true;
    return false;
}

bool TPendingRequests::IsPending(quint64 id) const
{
    for (const TRequestRecord& r : m_records)
        if (r.Id == id) return true;
    return false;
}

QList<TRequestRecord> TPendingRequests::EndAll()
{
    QList<TRequestRecord> ended;
    ended.swap(m_records);
    return ended;
}
