#pragma once

// The "db" command's cases, shared by the suite on a database file and the one on a team's
// server, so both back ends answer the same table. Each row starts from the fixture
// happy 1 (glad 1, cheerful 2), fast 2 (quick 3); `removed` and `added` are dumpRows() lines.

#include <QStringList>
#include <QTest>

inline void addDatabaseCases()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QStringList>("added");

    const QStringList none;
    const QString already = QStringLiteral("This synonym already exists.\n");

    QTest::newRow("add to a known word") << QStringList { "add", "happy", "joyful" } << 0
                                         << "Synonym entry successfully added.\n"
                                         << none << QStringList { "S|4|1|joyful" };
    QTest::newRow("add creates the word in lower case")
        << QStringList { "add", "The", " Big " } << 0 << "Synonym entry successfully added.\n"
        << none << QStringList { "W|3|the", "S|4|3|Big" };
    QTest::newRow("add with quotes") << QStringList { "add", "fast", "rock 'n' roll" } << 0
                                     << "Synonym entry successfully added.\n"
                                     << none << QStringList { "S|4|2|rock 'n' roll" };
    QTest::newRow("add a duplicate in another case")
        << QStringList { "add", "Happy", "GLAD" } << 1 << already << none << none;
    QTest::newRow("add a blank synonym") << QStringList { "add", "happy", "  " } << 2 << "" << none << none;
    QTest::newRow("add the word itself") << QStringList { "add", "happy", "Happy" } << 2 << "" << none << none;
    QTest::newRow("add spintax alternatives") << QStringList { "add", "soil", "{top|soil}" } << 2 << "" << none << none;
    QTest::newRow("change") << QStringList { "change", "happy", "glad", "joyful" } << 0
                            << "Synonym entry successfully updated.\n"
                            << QStringList { "S|1|1|glad" } << QStringList { "S|1|1|joyful" };
    QTest::newRow("change into an existing synonym")
        << QStringList { "change", "happy", "glad", "Cheerful" } << 1 << already << none << none;
    QTest::newRow("change a missing synonym")
        << QStringList { "change", "happy", "sad", "blue" } << 1 << "'sad' is not a synonym of 'happy'.\n"
        << none << none;
    QTest::newRow("change to the same text")
        << QStringList { "change", "happy", "glad", "GLAD" } << 2 << "" << none << none;
    QTest::newRow("change into a bar") << QStringList { "change", "happy", "glad", "glad|merry" } << 2 << "" << none
                                       << none;
    QTest::newRow("delete") << QStringList { "delete", "Happy", "glad" } << 0 << "Synonym entry successfully deleted.\n"
                            << QStringList { "S|1|1|glad" } << none;
    QTest::newRow("delete another word's synonym")
        << QStringList { "delete", "happy", "quick" } << 1 << "'quick' is not a synonym of 'happy'.\n"
        << none << none;
    QTest::newRow("no action") << QStringList {} << 2 << "" << none << none;
    QTest::newRow("unknown action") << QStringList { "rename", "happy", "glad" } << 2 << "" << none << none;
    QTest::newRow("add missing its synonym") << QStringList { "add", "happy" } << 2 << "" << none << none;
    QTest::newRow("delete with one argument too many")
        << QStringList { "delete", "happy", "glad", "cheerful" } << 2 << "" << none << none;
    QTest::newRow("change missing its new value")
        << QStringList { "change", "happy", "glad" } << 2 << "" << none << none;
    QTest::newRow("blank word") << QStringList { "add", " ", "big" } << 2 << "" << none << none;
    QTest::newRow("synonym holding the row delimiter")
        << QStringList { "add", "happy", "a\u00A7b" } << 2 << "" << none << none;
    QTest::newRow("the row delimiter alone") << QStringList { "add", "happy", "\u00A7" } << 2 << "" << none << none;
    QTest::newRow("synonym with a line break") << QStringList { "add", "happy", "a\nb" } << 2 << "" << none << none;
    QTest::newRow("synonym over 100 characters")
        << QStringList { "add", "happy", QString(101, u'y') } << 2 << "" << none << none;
    QTest::newRow("word with a control character")
        << QStringList { "add", "ha\x1bppy", "glad" } << 2 << "" << none << none;
    QTest::newRow("change into a value with the delimiter")
        << QStringList { "change", "happy", "glad", "gl\u00A7d" } << 2 << "" << none << none;
}
