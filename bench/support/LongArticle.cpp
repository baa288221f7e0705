#include "LongArticle.h"

#include "SynonymDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include <random>

QString bundledDatabasePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Words.mdb"));
}

QString longArticle(unsigned seed, bool oneParagraph, QString* error)
{
    constexpr int DatabaseWords = 2700;
    SynonymDatabase db;
    Recordset rows;
    if (!db.open(bundledDatabasePath(), error)
        || !db.openRecordset(&rows,
            QStringLiteral("SELECT word FROM pat_Words WHERE word_id % 20 = 0 LIMIT %1").arg(DatabaseWords), {}, error))
        return QString();
    if (rows.rows().size() < DatabaseWords) {
        *error = QStringLiteral("%1 holds %2 words for the article, not %3")
                     .arg(bundledDatabasePath())
                     .arg(rows.rows().size())
                     .arg(DatabaseWords);
        return QString();
    }
    QStringList vocabulary;
    for (const QVariantList& row : rows.rows())
        vocabulary.append(row.at(0).toString());
    for (const char* common : { "the", "a", "of", "and", "to", "in", "is", "it", "that", "was", "for", "on", "with",
             "as", "by", "good", "time", "people", "way", "day" })
        vocabulary.append(QString::fromLatin1(common));
    std::mt19937 random(seed);
    QString text;
    for (int i = 0; i < 20000; ++i) {
        // Common words a third of the time, as in real prose.
        const bool common = random() % 3 == 0;
        QString word = common ? vocabulary.at(vocabulary.size() - 1 - int(random() % 20))
                              : vocabulary.at(int(random() % vocabulary.size()));
        if (i % 12 == 0 && !word.isEmpty())
            word[0] = word[0].toUpper();
        text += word;
        if (i % 12 != 11)
            text += QLatin1Char(' ');
        else if (i % 96 == 95 && !oneParagraph)
            text += QStringLiteral(".\r\n");
        else
            text += QStringLiteral(". ");
    }
    return text;
}

QStringList protectedEntries(const QString& article, int count)
{
    QStringList words;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("[A-Za-z0-9]+")).globalMatch(article);
    while (it.hasNext())
        words.append(it.next().captured());
    QStringList distinct;
    QSet<QString> seen;
    for (const QString& word : std::as_const(words))
        if (!seen.contains(word.toLower())) {
            seen.insert(word.toLower());
            distinct.append(word.toLower());
        }
    const int phrases = count / 10;
    const int single = count - phrases;
    QStringList entries;
    if (distinct.size() < single || words.size() < 2 * phrases)
        return entries;
    for (int k = 0; k < single; ++k)
        entries.append(distinct.at(qsizetype(k) * distinct.size() / single));
    for (int k = 0; k < phrases; ++k) {
        const qsizetype at = qsizetype(k) * (words.size() - 1) / phrases;
        entries.append(words.at(at) + u' ' + words.at(at + 1));
    }
    return entries;
}
