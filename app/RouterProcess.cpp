/*
 * Launches the client's own executable again as a child process and stops it on destruction.
 * Open() passes the command line to m_start, and Running() guards both Open() and the destructor.
 */
#include "app/RouterProcess.h"
#include "app/ClientApp.h"
#include "widgets/DialogService.h"

#include <QCoreApplication>
#include <QGuiApplication>

TRouterProcess::TRouterProcess(QString configDir, QObject* parent)
    : QObject(parent), m_configDir(std::move(configDir)),
      m_start([](QProcess& process, const QString& program, const QStringList& arguments) {
          process.start(program, arguments);
      })
{
    // Its messages go where the client's go.
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Ending the child in the destructor can also arrive here, as Crashed, and must not raise
        // a box.
        if (error != QProcess::FailedToStart) return;
        Dialogs().Error(ClientProductName,
                        QCoreApplication::translate("RouterWindowModule", "The router window cannot be opened: %1")
                            .arg(m_process.errorString()));
    });
}

TRouterProcess::~TRouterProcess()
{
    if (!Running()) return;
    // Asked to end first, so it leaves as it would when closed.
    m_process.terminate();
    if (!m_process.waitForFinished(2000)) m_process.kill();
    // Reaps a killed child and returns at once if it already ended, so destruction waits about 3
    // seconds at most (2000 + 1000 ms).
    m_process.waitForFinished(1000);
}

QString TRouterProcess::Program() const
{
    return QCoreApplication::applicationFilePath();
}

QStringList TRouterProcess::Arguments() const
{
    return {QStringLiteral("--routers"), QStringLiteral("--config-dir"), m_configDir, QStringLiteral("-platform"),
            QGuiApplication::platformName()};
}

void TRouterProcess::Open()
{
    // Also true while the child is still starting, so a quick second request is dropped.
    if (Running()) return;
    m_start(m_process, Program(), Arguments());
}
