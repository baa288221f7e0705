#include "LanguageModel.h"
#include "Settings.h"
#include "SharedLanguageModel.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestSharedLanguageModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unusableSettingIsClearedOnce_data();
    void unusableSettingIsClearedOnce();
};

namespace {

const QByteArray SmallArpa = "\\data\\\n"
                             "ngram 1=3\n"
                             "\n"
                             "\\1-grams:\n"
                             "-0.6 </s>\n"
                             "-99 <s> -0.3\n"
                             "-0.6 fire -0.3\n"
                             "\n"
                             "\\end\\\n";

} // namespace

void TestSharedLanguageModel::unusableSettingIsClearedOnce_data()
{
    QTest::addColumn<QString>("setting"); // "default", "none", or a file name in the test folder
    QTest::addColumn<QByteArray>("content"); // of that file; empty: the file is missing
    QTest::addColumn<bool>("cleared");
    QTest::newRow("no setting") << "none" << QByteArray() << false;
    QTest::newRow("the default model named") << "default" << QByteArray() << false;
    QTest::newRow("a readable model") << "small.lm" << SmallArpa << false;
    QTest::newRow("a missing file") << "gone.lm" << QByteArray() << true;
    QTest::newRow("a model cut short") << "cut.lm" << SmallArpa.left(SmallArpa.indexOf("fire")) << true;
    // Every word the header counts is there; only the closing "\end\" is missing.
    QTest::newRow("a model cut after its last word")
        << "cut-whole.lm" << SmallArpa.left(SmallArpa.indexOf("fire") + 4) << true;
    QTest::newRow("no model at all") << "noise.lm" << QByteArray(4096, '\x9c') << true;
}

void TestSharedLanguageModel::unusableSettingIsClearedOnce()
{
    QFETCH(QString, setting);
    QFETCH(QByteArray, content);
    QFETCH(bool, cleared);
    QTemporaryDir dir;
    Settings settings(dir.filePath(QStringLiteral("settings.ini")));
    QString path;
    if (setting == QLatin1String("default")) {
        path = LanguageModel::defaultPath();
    } else if (setting != QLatin1String("none")) {
        path = dir.filePath(setting);
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
    }
    if (!path.isEmpty())
        settings.setValue(Settings::LanguageModelKey, path);

    QString error;
    QString notice;
    const LanguageModel* model = settingsLanguageModel(settings, &error, &notice);
    QCOMPARE(!notice.isEmpty(), cleared);
    if (cleared) {
        // The message names the file and the reason, and the setting is gone from the store itself.
        QVERIFY2(notice.contains(path) && notice.contains(QStringLiteral("cleared")), qPrintable(notice));
        QCOMPARE(settings.value(Settings::LanguageModelKey), QString());
        QCOMPARE(Settings(dir.filePath(QStringLiteral("settings.ini"))).value(Settings::LanguageModelKey), QString());
        // The default model took its place.
        QCOMPARE(model, sharedLanguageModel(LanguageModel::defaultPath()));
        // Said once: the next read finds nothing to clear.
        QString again;
        settingsLanguageModel(settings, &error, &again);
        QVERIFY(again.isEmpty());
    } else {
        QCOMPARE(settings.value(Settings::LanguageModelKey), path);
        if (setting == QLatin1String("small.lm")) {
            QVERIFY(model);
            QCOMPARE(model->vocabularySize(), 3);
        }
    }
}

QTEST_GUILESS_MAIN(TestSharedLanguageModel)
#include "tst_sharedlanguagemodel.moc"
