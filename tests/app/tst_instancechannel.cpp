#include "InstanceChannel.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

namespace {

// handOver blocks until the running copy answers, and the running copy answers from its event
// loop: the later start runs on a thread of its own, as it runs in a process of its own.
class LaterStart
{
public:
    LaterStart(const QString& lockPath, const QStringList& files, int timeoutMs = 3000)
        : m_thread(QThread::create([=, this] { m_taken = InstanceChannel::handOver(lockPath, files, timeoutMs); }))
    {
        m_thread->start();
    }
    ~LaterStart() { m_thread->wait(); }

    bool finished() const { return m_thread->isFinished(); }
    bool taken() const { return m_taken; }

private:
    std::atomic<bool> m_taken { false };
    std::unique_ptr<QThread> m_thread;
};

} // namespace

class TestInstanceChannel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void filesReachTheRunningCopy_data();
    void filesReachTheRunningCopy();
    void nobodyListening();
    void aSocketLeftByACrashIsReplaced();
    void aCopyThatDoesNotAnswerKeepsTheFiles();
    void aForeignRequestIsIgnored();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_lock;
};

void TestInstanceChannel::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_lock = m_dir->filePath(QStringLiteral("vellumark.lock"));
}

void TestInstanceChannel::filesReachTheRunningCopy_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::newRow("two files in their order") << QStringList { "/home/u/b.txt", "/home/u/a.rtf" };
    QTest::newRow("none: the window only shows itself") << QStringList {};
    QTest::newRow("blanks and letters beyond ASCII")
        << QStringList { QStringLiteral("/home/u/my notes/\u00E9t\u00E9 \u2014 draft.txt") };
}

void TestInstanceChannel::filesReachTheRunningCopy()
{
    QFETCH(QStringList, files);
    InstanceChannel running(m_lock);
    QVERIFY(running.listen());
    QSignalSpy received(&running, &InstanceChannel::filesReceived);
    LaterStart later(m_lock, files);
    QTRY_VERIFY(later.finished());
    QVERIFY(later.taken());
    QCOMPARE(received.size(), 1);
    QCOMPARE(received.first().first().toStringList(), files);
}

void TestInstanceChannel::nobodyListening()
{
    QVERIFY(!InstanceChannel::handOver(m_lock, { "/tmp/a.txt" }, 1000));
}

// The socket file outlives a copy that crashed; the next copy that holds the lock listens there.
void TestInstanceChannel::aSocketLeftByACrashIsReplaced()
{
    {
        InstanceChannel crashed(m_lock);
        QVERIFY(crashed.listen());
    }
    QFile left(InstanceChannel::socketPath(m_lock));
    if (!left.exists()) {
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.close();
    }
    QVERIFY(!InstanceChannel::handOver(m_lock, {}, 1000));
    InstanceChannel running(m_lock);
    QString error;
    QVERIFY2(running.listen(&error), qPrintable(error));
    QSignalSpy received(&running, &InstanceChannel::filesReceived);
    LaterStart later(m_lock, { "/tmp/a.txt" });
    QTRY_VERIFY(later.finished());
    QVERIFY(later.taken());
    QCOMPARE(received.size(), 1);
}

// Something listens but never answers (a copy that hangs): the later start must not count its
// files as taken, or they would be lost.
void TestInstanceChannel::aCopyThatDoesNotAnswerKeepsTheFiles()
{
    QLocalServer silent;
    QVERIFY(silent.listen(InstanceChannel::socketPath(m_lock)));
    LaterStart later(m_lock, { "/tmp/a.txt" }, 300);
    QTRY_VERIFY(later.finished());
    QVERIFY(!later.taken());
}

void TestInstanceChannel::aForeignRequestIsIgnored()
{
    InstanceChannel running(m_lock);
    QVERIFY(running.listen());
    QSignalSpy received(&running, &InstanceChannel::filesReceived);
    QLocalSocket stranger;
    stranger.connectToServer(InstanceChannel::socketPath(m_lock));
    QVERIFY(stranger.waitForConnected(1000));
    stranger.write("GET / HTTP/1.0\r\n\r\n");
    QVERIFY(stranger.waitForBytesWritten(1000));
    QTRY_COMPARE(stranger.state(), QLocalSocket::UnconnectedState);
    QVERIFY(received.isEmpty());
    // The channel still serves a later start.
    LaterStart later(m_lock, {});
    QTRY_VERIFY(later.finished());
    QVERIFY(later.taken());
}

QTEST_GUILESS_MAIN(TestInstanceChannel)
#include "tst_instancechannel.moc"
