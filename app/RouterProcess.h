#pragma once
// The router window runs in a process of its own (FM_Client --routers): Qt
// WebEngine and the OpenGL stack its web view needs then never load into the
// client. The client owns that process: one request while it runs brings
// nothing up twice, and it ends with the client.
#include <QObject>
#include <QProcess>
#include <QStringList>

#include <functional>

class TRouterProcess : public QObject {
    Q_OBJECT
public:
    // `configDir` is the folder of ClientConfig.ini and RouterFile.txt.
    explicit TRouterProcess(QString configDir, QObject* parent = nullptr);
    ~TRouterProcess() override;

    // What the router process is started with: this program, the settings
    // folder and the platform the client runs on.
    QString Program() const;
    QStringList Arguments() const;

    // Starts the router process unless it already runs; a process that
    // cannot start is said in an error box.
    void Open();
    bool Running() const { return m_process.state() != QProcess::NotRunning; }

    // Tests start something else in the same process object.
    using TStart = std::function<void(QProcess& process, const QString& program, const QStringList& arguments)>;
    void SetStart(TStart start) { m_start = std::move(start); }

private:
    QString m_configDir;
    QProcess m_process;
    TStart m_start;
};
