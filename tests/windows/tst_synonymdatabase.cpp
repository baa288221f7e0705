/*
 * Checks how the windows choose between the local synonym database and a team server. It covers
 * what the setting dialog shows and enables for a stored setting and the Yes/No offer of local
 * work when a server cannot be reached, at start or on switching. It also checks that a typed
 * password reaches the server but never the settings file. For that last check
 * PasswordAskingServer listens on loopback, and its own thread accepts each connection, asks for a
 * password, records it under a mutex and refuses it. Dialog answers and passwords are queued on
 * the fake dialog service before the click that shows the dialog.
 */
#include "WindowsFixture.h"

#include "DatabaseChoice.h"
#include "Form4.h"
#include "SynonymDatabaseDialog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QtEndian>

#include <atomic>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// Lets TeamServerSetting be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(TeamServerSetting)

namespace {

// A team server where nothing listens: connecting is refused at once.
TeamServerSetting closedPort()
{
    return { true, QStringLiteral("127.0.0.1"), 1, QStringLiteral("team"), QStringLiteral("editor") };
}

// Loops because read may return fewer bytes than asked. It gives false at end of stream (0) or on
// error, and true at once when size is 0.
bool readAll(int socket, char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t got = ::read(socket, data, size_t(size));
        if (got <= 0)
            return false;
        data += got;
        size -= got;
    }
    return true;
}

// Speaks just enough of PostgreSQL's protocol to ask for a password and refuse it, as a server
// with password authentication does when ~/.pgpass has nothing for it. Its own thread answers,
// since the windows connect without letting events through.
class PasswordAskingServer
{
public:
    // Binds port 0 on loopback so the system picks a free port, then reads it back with
    // getsockname. If any step fails, m_port stays 0, which the test checks. The serving thread
    // starts either way.
    PasswordAskingServer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(m_listener, 4) == 0
            && ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    // Shutting down and closing the listener makes the accept blocked in serve fail, so the thread
    // returns and join can finish.
    ~PasswordAskingServer()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_thread.join();
    }

    int port() const { return m_port; }
    // Copies under the lock, since the serving thread appends.
    QStringList passwords() const
    {
        QMutexLocker lock(&m_mutex);
        return m_passwords;
    }

private:
    // Serves one client at a time, closing each after its answer, until accept fails.
    void serve()
    {
        for (;;) {
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client < 0)
                return;
            answer(client);
            ::close(client);
        }
    }

    // Each start-up exchange begins with 8 bytes: a big-endian length that counts itself, then a
    // code. The start-up message has no type byte.
    void answer(int client)
    {
        // No encryption offered; then the start-up message, whatever it says.
        for (;;) {
            char head[8];
            if (!readAll(client, head, 8))
                return;
            const quint32 length = qFromBigEndian<quint32>(head);
            const quint32 code = qFromBigEndian<quint32>(head + 4);
            // The two encryption requests are answered with a single 'N', after which the client
            // sends its start-up message on the same connection.
            if (code == 80877103 || code == 80877104) {
                ::write(client, "N", 1);
                continue;
            }
            // The rest of the start-up message, length minus the 8 bytes already read, is read and
            // ignored.
            QByteArray rest(qsizetype(length) - 8, '\0');
            if (!readAll(client, rest.data(), rest.size()))
                return;
            break;
        }
        // Asks for the password. The reply must be a 'p' message: type byte, a big-endian length
        // counting itself, then the password ending in a zero byte.
        const char cleartextPassword[] = { 'R', 0, 0, 0, 8, 0, 0, 0, 3 };
        ::write(client, cleartextPassword, sizeof cleartextPassword);
        char head[5];
        if (!readAll(client, head, 5) || head[0] != 'p')
            return;
        // The body is the length minus its own four bytes.
        QByteArray password(qsizetype(qFromBigEndian<quint32>(head + 1)) - 4, '\0');
        if (!readAll(client, password.data(), password.size()))
            return;
        {
            QMutexLocker lock(&m_mutex);
            // chopped(1) drops the terminating zero byte.
            m_passwords.append(QString::fromUtf8(password.chopped(1)));
        }
        // Each field is a tag letter and zero-terminated text; one more zero ends the list.
        const QByteArray fields = QByteArrayLiteral("SFATAL\0VFATAL\0C28P01\0Mpassword authentication failed for "
                                                    "user \"editor\"\0\0");
        QByteArray refusal(5, '\0');
        refusal[0] = 'E';
        // The length counts its own four bytes plus the fields, not the type byte.
        qToBigEndian<quint32>(quint32(fields.size() + 4), refusal.data() + 1);
        refusal += fields;
        ::write(client, refusal.constData(), size_t(refusal.size()));
    }

    // -1 until the socket is made; m_port stays 0 unless binding succeeds.
    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
    mutable QMutex m_mutex;
    QStringList m_passwords;
};

// May return null, which callers check with QVERIFY.
SynonymDatabaseDialog* openSettingDialog(WindowsFixture& run)
{
    WindowsFixture::click(run.form4(), "btnSynonymDatabase");
    return run.windows->databaseDialog();
}

// Fills the controls as a user would; the radio button picks server or local.
void typeSetting(SynonymDatabaseDialog* dialog, const TeamServerSetting& setting)
{
    WindowsFixture::child<QRadioButton>(dialog, setting.useServer ? "optTeamServer" : "optLocalDatabase")
        ->setChecked(true);
    WindowsFixture::child<QLineEdit>(dialog, "txtServerHost")->setText(setting.host);
    WindowsFixture::child<QSpinBox>(dialog, "spnServerPort")->setValue(setting.port);
    WindowsFixture::child<QLineEdit>(dialog, "txtServerDatabase")->setText(setting.database);
    WindowsFixture::child<QLineEdit>(dialog, "txtServerUser")->setText(setting.user);
}

QPushButton* okButton(SynonymDatabaseDialog* dialog)
{
    return dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
}

} // namespace

class TestSynonymDatabase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void settingDialogShowsTheStoredChoice_data();
    void settingDialogShowsTheStoredChoice();
    void unreachableServerAtStartOffersTheLocalDatabase_data();
    void unreachableServerAtStartOffersTheLocalDatabase();
    void switchingToAnUnreachableServer_data();
    void switchingToAnUnreachableServer();
    void passwordIsAskedForAndNeverStored();
};

void TestSynonymDatabase::settingDialogShowsTheStoredChoice_data()
{
    QTest::addColumn<TeamServerSetting>("stored");
    // OK is disabled only when the server is chosen and its host or database is empty; a local
    // choice with server fields typed stays valid.
    QTest::addColumn<bool>("okEnabled");

    const TeamServerSetting server { true, QStringLiteral("db.example"), 6543, QStringLiteral("team"),
        QStringLiteral("editor") };
    TeamServerSetting local = server;
    local.useServer = false;
    TeamServerSetting noHost = server;
    noHost.host.clear();
    TeamServerSetting noDatabase = server;
    noDatabase.database.clear();
    QTest::newRow("nothing stored") << TeamServerSetting() << true;
    QTest::newRow("team server") << server << true;
    QTest::newRow("local, a server typed before") << local << true;
    QTest::newRow("team server without a host") << noHost << false;
    QTest::newRow("team server without a database") << noDatabase << false;
}

void TestSynonymDatabase::settingDialogShowsTheStoredChoice()
{
    QFETCH(TeamServerSetting, stored);
    QFETCH(bool, okEnabled);
    WindowsFixture run;
    QVERIFY(run.start());
    // Stored after the start, which would try the server.
    run.settings->setTeamServer(stored);
    SynonymDatabaseDialog* dialog = openSettingDialog(run);
    QVERIFY(dialog);
    // The dialog shows the stored setting field for field.
    QCOMPARE(dialog->setting(), stored);
    // Server fields are enabled only while the server is chosen.
    QCOMPARE(WindowsFixture::child<QLineEdit>(dialog, "txtServerHost")->isEnabled(), stored.useServer);
    QCOMPARE(WindowsFixture::child<QSpinBox>(dialog, "spnServerPort")->isEnabled(), stored.useServer);
    QCOMPARE(okButton(dialog)->isEnabled(), okEnabled);
    // Cancelled: nothing changes.
    dialog->reject();
    QCOMPARE(run.settings->teamServer(), stored);
    // Still on the local database the start opened.
    QVERIFY(run.db.isOpen() && !run.db.isServer());
    QVERIFY(run.dialogs.messages.isEmpty());
}

void TestSynonymDatabase::unreachableServerAtStartOffersTheLocalDatabase_data()
{
    QTest::addColumn<DialogService::Answer>("answer");
    QTest::addColumn<bool>("started");

    QTest::newRow("yes: the local database for this run") << DialogService::Answer::Yes << true;
    QTest::newRow("no: the start ends") << DialogService::Answer::No << false;
}

void TestSynonymDatabase::unreachableServerAtStartOffersTheLocalDatabase()
{
    QFETCH(DialogService::Answer, answer);
    QFETCH(bool, started);
    WindowsFixture run;
    // Stored before the start, so the start tries the server.
    run.settings->setTeamServer(closedPort());
    run.dialogs.answers.enqueue(answer);
    QCOMPARE(run.start(), started);
    QCOMPARE(run.dialogs.messages.size(), 1);
    const FakeDialogService::Shown shown = run.dialogs.messages.first();
    QVERIFY2(
        shown.text.startsWith(QStringLiteral("Cannot connect to the team database ") + teamServerUrl(closedPort())),
        qPrintable(shown.text));
    QVERIFY2(shown.text.contains(QLatin1String("Work on the local synonym database")), qPrintable(shown.text));
    QCOMPARE(shown.buttons, DialogService::Buttons::YesNo);
    // The connection is refused before any password is asked.
    QVERIFY(run.dialogs.passwordPrompts.isEmpty());
    // Answering No ends the run once and opens no database.
    QCOMPARE(run.endCount, started ? 0 : 1);
    QCOMPARE(run.db.isOpen(), started);
    if (started)
        QCOMPARE(run.db.filePath(), localDatabasePath(*run.context));
    // The setting stays: the next start tries the server again.
    QCOMPARE(run.settings->teamServer(), closedPort());
}

void TestSynonymDatabase::switchingToAnUnreachableServer_data()
{
    QTest::addColumn<DialogService::Answer>("answer");
    QTest::addColumn<bool>("kept");

    QTest::newRow("yes: the setting is kept, the local database used") << DialogService::Answer::Yes << true;
    QTest::newRow("no: nothing changes") << DialogService::Answer::No << false;
}

void TestSynonymDatabase::switchingToAnUnreachableServer()
{
    QFETCH(DialogService::Answer, answer);
    QFETCH(bool, kept);
    WindowsFixture run;
    QVERIFY(run.start());
    // Analysed first so the test can check the analysis survives the switch.
    run.analyse(QStringLiteral("The big cat"));
    QVERIFY(run.windows->textAnalysed());
    SynonymDatabaseDialog* dialog = openSettingDialog(run);
    QVERIFY(dialog);
    typeSetting(dialog, closedPort());
    run.dialogs.answers.enqueue(answer);
    okButton(dialog)->click();

    QCOMPARE(run.dialogs.messages.size(), 1);
    QVERIFY2(run.dialogs.messages.first().text.startsWith(QLatin1String("Cannot connect to the team database")),
        qPrintable(run.dialogs.messages.first().text));
    // Yes keeps the server setting stored while the local database is used; No leaves the setting
    // as before, the default.
    QCOMPARE(run.settings->teamServer(), kept ? closedPort() : TeamServerSetting());
    QVERIFY(run.db.isOpen());
    QCOMPARE(run.db.filePath(), localDatabasePath(*run.context));
    // The editor still shows an analysis of the local database's synonyms.
    QVERIFY(run.windows->textAnalysed());
    // Token 1, "big", has the local database's synonyms.
    QCOMPARE(run.state.WordTokens.at(1).Synonyms, QStringList({ "great", "huge", "large" }));
}

// The password goes to the server and nowhere else: not into the settings file, whatever the
// server says of it.
void TestSynonymDatabase::passwordIsAskedForAndNeverStored()
{
    PasswordAskingServer server;
    // A port of 0 means the fake server could not bind.
    QVERIFY(server.port() > 0);
    WindowsFixture run;
    QVERIFY(run.start());
    SynonymDatabaseDialog* dialog = openSettingDialog(run);
    QVERIFY(dialog);
    // The closed-port setting, pointed at the fake server instead.
    TeamServerSetting chosen = closedPort();
    chosen.port = server.port();
    typeSetting(dialog, chosen);
    const QString password = QStringLiteral("Pa55-typed-by-the-user");
    // One password is queued, for the first prompt; the second prompt finds the queue empty.
    run.dialogs.passwords.enqueue(password);
    // Answers the offer of local work after the refusal.
    run.dialogs.answers.enqueue(DialogService::Answer::Yes);
    okButton(dialog)->click();

    // Asked once, refused by the server, asked again and cancelled: then local work is offered.
    QCOMPARE(run.dialogs.passwordPrompts.size(), 2);
    QVERIFY2(run.dialogs.passwordPrompts.at(0).contains(QLatin1String("password of editor")),
        qPrintable(run.dialogs.passwordPrompts.at(0)));
    QVERIFY2(run.dialogs.passwordPrompts.at(1).contains(QLatin1String("refused the password")),
        qPrintable(run.dialogs.passwordPrompts.at(1)));
    // The server received exactly the typed password, once.
    QCOMPARE(server.passwords(), QStringList { password });
    QCOMPARE(run.dialogs.messages.size(), 1);
    // The chosen setting, including the fake's port, is kept.
    QCOMPARE(run.settings->teamServer(), chosen);
    // Flushed so settings.ini holds what is stored before it is read.
    run.settings->sync();
    QFile file(QDir(run.context->applicationFolder).filePath(QStringLiteral("settings.ini")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    // Finding the port shows the file holds the setting, so the password's absence below means it
    // was not written.
    QVERIFY2(stored.contains(QByteArray::number(server.port())), stored.constData());
    QVERIFY2(!stored.contains(password.toUtf8()), stored.constData());
}

QTEST_MAIN(TestSynonymDatabase)
#include "tst_synonymdatabase.moc"
