#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

// How a later start of the program hands its files to the copy that runs: that
// copy holds the single-instance lock and listens on a local socket beside it,
// so only the lock holder ever listens and a socket left by a crash is replaced
// by the next holder. A start that finds nobody listening goes on as before.
class InstanceChannel : public QObject
{
    Q_OBJECT

public:
    // The channel of the instance lock at `lockPath`.
    explicit InstanceChannel(const QString& lockPath, QObject* parent = nullptr);
    ~InstanceChannel() override;

    // The socket's path: the lock's, with ".socket" added.
    static QString socketPath(const QString& lockPath);

    // A later start: sends `files` (absolute paths; none only raises the running
    // window) to the copy that runs. True when that copy took them within
    // `timeoutMs`; false at once when nobody listens, and after `timeoutMs` when
    // the copy does not answer. The copy answers from its event loop, which may be
    // busy for some seconds (reading the meaning data at start, a long analysis).
    static bool handOver(const QString& lockPath, const QStringList& files, int timeoutMs = 20000);

    // The running copy, holding the lock: listens for later starts. False, with
    // `error`, when it cannot; the program then runs without the channel.
    bool listen(QString* error = nullptr);

Q_SIGNALS:
    // A later start handed these files over (possibly none).
    void filesReceived(const QStringList& files);

private:
    void readFrom(class QLocalSocket* socket);

    QString m_socketPath;
    QLocalServer* m_server = nullptr;
};
