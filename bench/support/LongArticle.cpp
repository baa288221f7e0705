/*
 * Supplies benchmark inputs: the path of a word database beside the executable, prose read from a
 * file whose path is fixed at build time, that prose repeated up to a word count, and protected
 * entries drawn from any article. realProseOfWords builds on realProse, while protectedEntries
 * works on whatever text it is given.
 */
#include "LongArticle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

QString bundledDatabasePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Words.mdb"));
}

QString realProse(bool oneParagraph, QString* error)
{
    QFile file(QStringLiteral(VM_REAL_PROSE_PATH));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(file.fileName(), file.errorString());
        return QString();
    }
    QString text = QString::fromUtf8(file.readAll());
    if (oneParagraph)
        text.replace(u'\n', u' ');
    return text;
}

QString realProseOfWords(int words, QString* error)
{
    const QString prose = realProse(false, error);
    // An unreadable file gives empty prose, returned as is with `error` already set by realProse.
    if (prose.isEmpty())
        return prose;
    const QStringList paragraphs = prose.split(u'\n', Qt::SkipEmptyParts);
    static const QRegularExpression word(QStringLiteral("[A-Za-z0-9]+"));
    QString text;
    int count = 0;
    // The paragraph index wraps round, so short prose repeats from its start; words are counted
    // only after a whole paragraph is added, so the text can run past `words`.
    for (qsizetype p = 0; count < words; p = (p + 1) % paragraphs.size()) {
        text += paragraphs.at(p) + u'\n';
        for (auto it = word.globalMatch(paragraphs.at(p)); it.hasNext(); it.next())
            ++count;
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
    // For example, count 25 gives 2 phrases and 23 single words.
    const int phrases = count / 10;
    const int single = count - phrases;
    QStringList entries;
    // When there are too few words, the result is the empty list, not a shorter one.
    if (distinct.size() < single || words.size() < 2 * phrases)
        return entries;
    for (int k = 0; k < single; ++k)
        entries.append(distinct.at(qsizetype(k) * distinct.size() / single));
    for (int k = 0; k < phrases; ++k) {
        // Because k is below phrases, at stays below words.size() - 1, so at + 1 is a valid index.
        const qsizetype at = qsizetype(k) * (words.size() - 1) / phrases;
        entries.append(words.at(at) + u' ' + words.at(at + 1));
    }
    return entries;
}
