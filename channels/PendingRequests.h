#pragma once
// The requests sent to the server that wait for an answer. A request keeps
// what it was about when it went out (the booster, the node or folder, the
// field values it carried, the window that asked); its reply acts on that
// record, never on what is selected or typed when the reply lands.
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

struct TRequestRecord {
    quint64 Id = 0;              // given by the link when the request went out
    quint64 LinkGeneration = 0;  // the connection it went out on
    int MessageCode = -1;        // the code sent
    int ReplyCode = -1;          // the code of its answer
    QString BoosterCode;         // the booster it concerns, if any
    QString BoosterType;
    QString Node;                // a node's data or a folder's name
    QHash<QString, QString> Fields;  // the values sent, by name
    QVariant Context;            // what only the sender reads (a node's index)
    QPointer<QObject> Owner;     // the window that asked; null once it is gone

    QString Field(const QString& name) const { return Fields.value(name); }
    // Whether `window` asked for it (a window told of an ended request
    // skips the others' requests).
    bool OwnedBy(const QObject* window) const { return window && Owner.data() == window; }

    // A request of `messageCode` answered by `replyCode`.
    static TRequestRecord For(int messageCode, int replyCode, QObject* owner = nullptr)
    {
        TRequestRecord r;
        r.MessageCode = messageCode;
        r.ReplyCode = replyCode;
        r.Owner = owner;
        return r;
    }
    TRequestRecord& With(const QString& name, const QString& value)
    {
        Fields.insert(name, value);
        return *this;
    }
};

class TPendingRequests {
public:
    // Tells whether a pending record is the one a reply answers.
    using TMatch = std::function<bool(const TRequestRecord&)>;

    void Add(TRequestRecord record) { m_records.append(std::move(record)); }
    // The oldest pending request of `replyCode` that `match` accepts (any,
    // without one), taken out of the list.
    std::optional<TRequestRecord> TakeOldest(int replyCode, const TMatch& match = {});
    // The request of this id, taken out of the list (it will not be answered).
    std::optional<TRequestRecord> Take(quint64 id);
    bool HasPending(int replyCode) const;
    bool IsPending(quint64 id) const;
    // Every pending request, oldest first; the list is empty afterwards.
    QList<TRequestRecord> EndAll();
    qsizetype Count() const { return m_records.size(); }

private:
    QList<TRequestRecord> m_records;  // in the order they went out
};
