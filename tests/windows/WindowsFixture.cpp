#include "WindowsFixture.h"

#include "Form1.h"
#include "Form4.h"
#include "Form5.h"
#include "RichTextBox.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QPushButton>

namespace {

// Building a database costs a disk sync per row; each word list is built once
// per suite and copied for every run.
QString databaseCopy(const QString& folder, const QList<TestWord>& words)
{
    static QTemporaryDir templates;
    static QHash<QString, QString> built;
    QString key;
    for (const TestWord& entry : words)
        key += entry.word + QLatin1Char('=') + entry.synonyms.join(QLatin1Char(',')) + QLatin1Char(';');
    auto it = built.find(key);
    if (it == built.end()) {
        const QString subfolder = templates.filePath(QString::number(built.size()));
        QDir().mkpath(subfolder);
        it = built.insert(key, createTestDatabase(subfolder, words));
    }
    const QString target = QDir(folder).filePath(QStringLiteral("Words.mdb"));
    QFile::copy(it.value(), target);
    return target;
}

}

WindowsFixture::WindowsFixture(const QList<TestWord>& words, Database database)
{
    const QString path = folder.path();
    switch (database) {
    case Database::Fixture:
        databaseCopy(path, words);
        break;
    case Database::Missing:
        break;
    case Database::Folder:
        QDir(path).mkdir(QStringLiteral("Words.mdb"));
        break;
    case Database::Corrupt: {
        QFile file(QDir(path).filePath(QStringLiteral("Words.mdb")));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(4096, 'x'));
        break;
    }
    }
    settings = std::make_unique<Settings>(QDir(path).filePath(QStringLiteral("settings.ini")));
    context.reset(new AppContext{state, dialogs, *settings, db, path, [this] { ++endCount; },
                                 QDir(path).filePath(QStringLiteral("vellumark.lock"))});
    windows = std::make_unique<Windows>(*context);
}

WindowsFixture::~WindowsFixture()
{
    windows.reset();
}

QList<TestWord> WindowsFixture::standardWords()
{
    return {
        {QStringLiteral("the"), {QStringLiteral("this"), QStringLiteral("a")}},
        {QStringLiteral("first"), {QStringLiteral("initial"), QStringLiteral("1st")}},
        {QStringLiteral("smaller"), {QStringLiteral("littler"), QStringLiteral("tinier")}},
        {QStringLiteral("big"), {QStringLiteral("large"), QStringLiteral("huge"), QStringLiteral("great")}},
        {QStringLiteral("day"), {QStringLiteral("daytime")}},
        {QStringLiteral("cat"), {QStringLiteral("feline")}},
        {QStringLiteral("dog"), {}},
    };
}

bool WindowsFixture::start()
{
    return windows->start();
}

Form1* WindowsFixture::form1() const
{
    return windows->form1();
}

Form4* WindowsFixture::form4() const
{
    return windows->form4();
}

Form5* WindowsFixture::form5() const
{
    return windows->form5();
}

void WindowsFixture::analyse(const QString& text)
{
    form1()->editor().setPlainText(text);
    click(form1(), "PushButton3");
}

void WindowsFixture::clickWordAt(qint32 position)
{
    form4()->editor().setSelectionStart(position);
    form4()->SelectWordAtCaret();
}

void WindowsFixture::click(QWidget* window, const char* name)
{
    child<QPushButton>(window, name)->click();
}
