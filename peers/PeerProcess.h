#pragma once
// Running orbelsim as a child process of another program (the tests, the
// screenshot tool) and waiting on events with a deadline instead of fixed
// sleeps. Qt Core only. The program defines ORBELSIM_PATH (the orbelsim
// binary) and ORBEL_LOCALDATA_PATH (the dictionary the server reads).
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <functional>

inline bool WaitFor(const std::function<bool()>& done, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

class TPeerProcess {
public:
    TPeerProcess() { m_process.setProcessChannelMode(QProcess::SeparateChannels); }
    ~TPeerProcess() { Stop(); }

    bool Start(const QStringList& args)
    {
        m_process.start(QStringLiteral(ORBELSIM_PATH), args);
        return m_process.waitForStarted(5000);
    }
    void Stop()
    {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    QString Stderr()
    {
        m_err += QString::fromUtf8(m_process.readAllStandardError());
        return m_err;
    }
    QString Stdout()
    {
        m_out += QString::fromUtf8(m_process.readAllStandardOutput());
        return m_out;
    }
    QProcess& Process() { return m_process; }

private:
    QProcess m_process;
    QString m_err;
    QString m_out;
};

// Starts `orbelsim server --seed demo` with its database at dbPath and quiet
// timers, and waits until it listens. On `port`, or with port 0 on one the
// server picks, which is then set from the first line it prints.
inline bool StartDemoServer(TPeerProcess& server, quint16& port, const QString& dbPath,
                            const QStringList& extra = {})
{
    QStringList args{"server", "--port", QString::number(port), "--db", dbPath, "--seed", "demo", "--dict",
                     ORBEL_LOCALDATA_PATH, "--online-ms", "60000", "--notice-ms", "60000"};
    args << extra;
    if (!server.Start(args)) return false;
    const bool printed = WaitFor([&] {
        return server.Stdout().contains(QLatin1Char('\n')) || server.Process().state() == QProcess::NotRunning;
    });
    bool ok = false;
    const uint bound = server.Stdout().section(QLatin1Char('\n'), 0, 0).trimmed().toUInt(&ok);
    if (!printed || !ok || bound == 0 || bound > 65535 || (port != 0 && bound != port)) return false;
    port = quint16(bound);
    return true;
}
