#pragma once
// What the tests add to running the simulated peers (PeerProcess.h): waits
// for something that must not happen, a free port, and a connect awaited.
#include "peers/PeerProcess.h"
#include "channels/ServerLink.h"
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>

// Events keep running for a while, for checks that something does NOT happen.
inline void RunEventsFor(int ms)
{
    WaitFor([] { return false; }, ms);
}

// A loopback port nobody listens on right now (for a connection that must
// fail; a peer picks its own port with --port 0).
inline quint16 FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Connects as the login window does and waits for the answer: true when the
// connection came up.
inline bool ConnectAndWait(TServerLink& link, const QString& server, int ms = 8000)
{
    bool answered = false;
    bool up = false;
    link.ConnectToSocketServer(server, nullptr, [&](bool connected) {
        answered = true;
        up = connected;
    });
    return WaitFor([&] { return answered; }, ms) && up;
}
