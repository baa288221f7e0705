#include "DatabaseAddress.h"

#include <QTest>

class TestDatabaseAddress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void displayNeverShowsAPassword();
};

void TestDatabaseAddress::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("where"); // path, or user@host:port/name
    QTest::addColumn<QString>("refusal"); // part of the error

    QTest::newRow("a file") << "/data/Words.mdb" << true << false << "/data/Words.mdb"
                            << "";
    QTest::newRow("a relative file") << "Words.mdb" << true << false << "Words.mdb"
                                     << "";
    QTest::newRow("a file named like a scheme") << "postgresql/Words.mdb" << true << false << "postgresql/Words.mdb"
                                                << "";
    QTest::newRow("a full URL") << "postgresql://editor@db.example:6543/team" << true << true
                                << "editor@db.example:6543/team"
                                << "";
    QTest::newRow("the short scheme, default port")
        << "postgres://editor@10.0.0.5/team" << true << true << "editor@10.0.0.5:5432/team"
        << "";
    QTest::newRow("scheme in capitals") << "PostgreSQL://editor@host/team" << true << true << "editor@host:5432/team"
                                        << "";
    QTest::newRow("no user: the login name") << "postgresql://host/team" << true << true << "@host:5432/team"
                                             << "";
    QTest::newRow("a password") << "postgresql://editor:secret@host/team" << false << false << ""
                                << "~/.pgpass";
    QTest::newRow("no host") << "postgresql:///team" << false << false << ""
                             << "no host";
    QTest::newRow("no database") << "postgresql://editor@host/" << false << false << ""
                                 << "no database";
    QTest::newRow("a nested path") << "postgresql://editor@host/team/x" << false << false << ""
                                   << "no database";
    QTest::newRow("options") << "postgresql://editor@host/team?sslmode=disable" << false << false << ""
                             << "no options";
}

void TestDatabaseAddress::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(bool, server);
    QFETCH(QString, where);
    QFETCH(QString, refusal);
    DatabaseAddress address;
    QString error;
    QCOMPARE(DatabaseAddress::parse(text, &address, &error), ok);
    if (!ok) {
        QVERIFY2(error.contains(refusal), qPrintable(error));
        return;
    }
    QCOMPARE(address.isServer(), server);
    if (server)
        QCOMPARE(
            QStringLiteral("%1@%2:%3/%4").arg(address.user, address.host).arg(address.port).arg(address.name), where);
    else
        QCOMPARE(address.path, where);
}

void TestDatabaseAddress::displayNeverShowsAPassword()
{
    DatabaseAddress address;
    QVERIFY(DatabaseAddress::parse(QStringLiteral("postgres://editor@host:6000/team"), &address, nullptr));
    QCOMPARE(address.display(), QStringLiteral("postgresql://editor@host:6000/team"));
}

QTEST_APPLESS_MAIN(TestDatabaseAddress)
#include "tst_databaseaddress.moc"
