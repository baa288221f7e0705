#include "SynonymMaintenance.h"

#include "ErrorReport.h"
#include "Recordset.h"
#include "SynonymDatabase.h"

#include <limits>

namespace {

// The statements in the order they run. The left outer join of the change look-ups behaves as an
// inner join (the WHERE tests a pat_Synonyms column); it is kept as the program has always sent it.
// Synonyms are compared here, not in SQL: the columns' collation folds ASCII letters only.
const QString ChangeFindSynonym = QStringLiteral(
    "SELECT pat_Synonyms.syn_id, pat_Synonyms.synonym FROM pat_Words INNER JOIN pat_Synonyms ON pat_Words.word_id = "
    "pat_Synonyms.word_id WHERE pat_Words.word = ? ORDER BY pat_Synonyms.syn_id");
const QString ChangeUpdate = QStringLiteral("UPDATE pat_Synonyms SET synonym = ? WHERE syn_id = ?");

const QString AddFindWord = QStringLiteral("SELECT word_id FROM pat_Words WHERE word = ?");
const QString AddNextWordId = QStringLiteral("SELECT MAX(word_id) + 1 FROM pat_Words");
const QString AddInsertWord = QStringLiteral("INSERT INTO pat_Words VALUES (?, ?)");
const QString AddFindSynonym
    = QStringLiteral("SELECT syn_id, synonym FROM pat_Synonyms WHERE word_id = ? ORDER BY syn_id");
const QString AddNextSynId = QStringLiteral("SELECT MAX(syn_id) + 1 FROM pat_Synonyms");
const QString AddInsertSynonym = QStringLiteral("INSERT INTO pat_Synonyms VALUES (?, ?, ?)");

const QString DeleteRow = QStringLiteral("DELETE FROM pat_Synonyms WHERE syn_id = ?");

// The first row of `rows` (syn_id, synonym) whose synonym equals `text` apart from letter case,
// every letter counted; the result is empty when there is none.
Recordset matching(const Recordset& rows, const QString& text)
{
    for (const QVariantList& row : rows.rows())
        if (row.value(1).toString().compare(text, Qt::CaseInsensitive) == 0)
            return Recordset({ row });
    return Recordset();
}

// Step numbers of the error report: the "OK" handler (add, change) and the release over the synonym list (delete).
enum Step {
    ChangeFindNewStep = 106,
    ChangeFindOldStep = 110,
    ChangeUpdateStep = 114,
    AddFindWordStep = 124,
    AddNextWordIdStep = 128,
    AddInsertWordStep = 130,
    AddFindWordAgainStep = 132,
    AddReadWordIdStep = 134,
    AddFindSynonymStep = 136,
    AddNextSynIdStep = 140,
    AddInsertSynonymStep = 142,
    DeleteFindStep = 120,
    DeleteRowStep = 124,
};

MaintenanceResult outcome(MaintenanceOutcome kind, const QString& message = QString(), const QString& title = QString())
{
    MaintenanceResult result;
    result.outcome = kind;
    result.message = message;
    result.title = title;
    return result;
}

MaintenanceResult failed(int step, const QString& error)
{
    MaintenanceResult result;
    result.outcome = MaintenanceOutcome::Failed;
    result.step = step;
    result.error = error;
    return result;
}

bool sameValue(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

MaintenanceResult refused(const QString& what, const QString& reason)
{
    return outcome(MaintenanceOutcome::Refused, QStringLiteral("The %1 %2. Nothing was stored.").arg(what, reason),
        MaintenanceText::ErrorTitle);
}

// Said before any statement runs, so the user learns why the input was not taken.
const QString IsTheWord = QStringLiteral("is the word itself: the articles would not change");

// MAX()+1 of an empty table is NULL: its first row gets the identity 1.
bool nextIdentity(const Recordset& result, qint64* id, QString* error)
{
    const QVariant value = result.value();
    if (value.isNull()) {
        *id = 1;
        return true;
    }
    bool ok = false;
    *id = value.toLongLong(&ok);
    if (!ok)
        *error = QStringLiteral("The largest identity is not a number: %1").arg(value.toString());
    return ok;
}

// The identity in the first row of a look-up that found one.
bool foundIdentity(const Recordset& result, qint64* id, QString* error)
{
    const QVariant value = result.value();
    bool ok = false;
    if (!value.isNull())
        *id = value.toLongLong(&ok);
    if (!ok)
        *error = QStringLiteral("The row has no valid identity: '%1'").arg(value.toString());
    return ok;
}

} // namespace

QString refusedValueReason(const QString& value)
{
    if (value.isEmpty())
        return QStringLiteral("is empty: the word would be replaced by nothing");
    if (value.size() > MaxSynonymLength)
        return QStringLiteral("is longer than %1 characters").arg(MaxSynonymLength);
    for (const QChar c : value) {
        if (c == u'\u00A7')
            return QStringLiteral("contains \"\u00A7\"");
        if (c == u'{' || c == u'|' || c == u'}')
            return QStringLiteral("contains \"%1\", which marks the alternatives in spintax ({a|b})").arg(c);
        if (c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return QStringLiteral("contains a line break");
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("contains a control character");
    }
    return QString();
}

SynonymMaintenance::SynonymMaintenance(SynonymDatabase& db)
    : m_db(db)
{
}

MaintenanceResult SynonymMaintenance::addSynonym(const QString& word, const QString& synonym)
{
    const QString oldValue = foldedWord(word);
    const QString newValue = synonym.trimmed();
    // A blank head word would never be found by the analysis; the window cannot get here without a word.
    if (oldValue.trimmed().isEmpty())
        return refused(QStringLiteral("word"), QStringLiteral("is empty"));
    if (const QString reason = refusedValueReason(oldValue.trimmed()); !reason.isEmpty())
        return refused(QStringLiteral("word"), reason);
    if (const QString reason = refusedValueReason(newValue); !reason.isEmpty())
        return refused(QStringLiteral("synonym"), reason);
    if (sameValue(oldValue, newValue))
        return refused(QStringLiteral("synonym"), IsTheWord);

    QString error;
    Transaction transaction(m_db);
    if (!transaction.begin(&error))
        return failed(AddFindWordStep, error);
    Recordset found;
    if (!m_db.openRecordset(&found, AddFindWord, { oldValue }, &error))
        return failed(AddFindWordStep, error);
    if (found.atEnd()) {
        Recordset next;
        qint64 newWordId = 0;
        if (!m_db.openRecordset(&next, AddNextWordId, {}, &error) || !nextIdentity(next, &newWordId, &error))
            return failed(AddNextWordIdStep, error);
        if (!m_db.execute(AddInsertWord, { newWordId, oldValue }, &error))
            return failed(AddInsertWordStep, error);
    }

    // Read back rather than trusting the insert, as the word's row is what the synonym must point at.
    if (!m_db.openRecordset(&found, AddFindWord, { oldValue }, &error))
        return failed(AddFindWordAgainStep, error);
    qint64 wordId = 0;
    if (!foundIdentity(found, &wordId, &error))
        return failed(AddReadWordIdStep, error);
    if (wordId < std::numeric_limits<qint32>::min() || wordId > std::numeric_limits<qint32>::max())
        return failed(AddReadWordIdStep, QStringLiteral("The word's identity %1 is out of range").arg(wordId));

    if (!m_db.openRecordset(&found, AddFindSynonym, { wordId }, &error))
        return failed(AddFindSynonymStep, error);
    if (!matching(found, newValue).atEnd())
        return outcome(MaintenanceOutcome::AlreadyExisting, MaintenanceText::AlreadyExisting, AppText::Title);

    Recordset next;
    qint64 newSynId = 0;
    if (!m_db.openRecordset(&next, AddNextSynId, {}, &error) || !nextIdentity(next, &newSynId, &error))
        return failed(AddNextSynIdStep, error);
    if (!m_db.execute(AddInsertSynonym, { newSynId, wordId, newValue }, &error))
        return failed(AddInsertSynonymStep, error);
    if (!transaction.commit(&error))
        return failed(AddInsertSynonymStep, error);
    return outcome(MaintenanceOutcome::Done, MaintenanceText::Added, MaintenanceText::AddedTitle);
}

MaintenanceResult SynonymMaintenance::changeSynonym(
    const QString& selectedWord, const QString& oldValue, const QString& newValue)
{
    const QString typed = newValue.trimmed();
    if (const QString reason = refusedValueReason(typed); !reason.isEmpty())
        return refused(QStringLiteral("new value"), reason);
    if (sameValue(oldValue, typed))
        return refused(QStringLiteral("new value"), QStringLiteral("is the old one: there is nothing to change"));
    if (sameValue(selectedWord, typed))
        return refused(QStringLiteral("new value"), IsTheWord);

    QString error;
    Transaction transaction(m_db);
    if (!transaction.begin(&error))
        return failed(ChangeFindNewStep, error);
    Recordset synonyms;
    if (!m_db.openRecordset(&synonyms, ChangeFindSynonym, { foldedWord(selectedWord) }, &error))
        return failed(ChangeFindNewStep, error);
    if (!matching(synonyms, typed).atEnd())
        return outcome(
            MaintenanceOutcome::AlreadyExisting, MaintenanceText::AlreadyExisting, MaintenanceText::ErrorTitle);

    const Recordset found = matching(synonyms, oldValue);
    // The old synonym went away meanwhile (changed or deleted elsewhere): nothing to update.
    if (found.atEnd())
        return outcome(MaintenanceOutcome::NotFound);

    qint64 synId = 0;
    if (!foundIdentity(found, &synId, &error) || !m_db.execute(ChangeUpdate, { typed, synId }, &error))
        return failed(ChangeUpdateStep, error);
    if (!transaction.commit(&error))
        return failed(ChangeUpdateStep, error);
    return outcome(MaintenanceOutcome::Done, MaintenanceText::Updated, MaintenanceText::UpdatedTitle);
}

MaintenanceResult SynonymMaintenance::deleteSynonym(const QString& selectedWord, const QString& rowText)
{
    QString error;
    Transaction transaction(m_db);
    if (!transaction.begin(&error))
        return failed(DeleteFindStep, error);
    Recordset synonyms;
    if (!m_db.openRecordset(&synonyms, ChangeFindSynonym, { foldedWord(selectedWord) }, &error))
        return failed(DeleteFindStep, error);
    const Recordset found = matching(synonyms, rowText);
    if (found.atEnd())
        return outcome(MaintenanceOutcome::NotFound);

    qint64 synId = 0;
    if (!foundIdentity(found, &synId, &error) || !m_db.execute(DeleteRow, { synId }, &error))
        return failed(DeleteRowStep, error);
    if (!transaction.commit(&error))
        return failed(DeleteRowStep, error);
    return outcome(MaintenanceOutcome::Done, MaintenanceText::Deleted, MaintenanceText::DeletedTitle);
}
