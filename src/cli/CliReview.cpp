/*
 * Review either prints an article's proposed changes as a tab-separated table, or, with --apply,
 * reads that table back with a filled-in verdict column and records each verdict through a
 * ReviewSession into the verdict store beside the database. The verdicts command exports, imports
 * or forgets stored verdicts. openVerdicts is shared by these commands, by push and by the spin
 * commands. A row's id is the 1-based index of a session item, and its word column must match that
 * item's changed text, so a verdict file fits only an article analysed into the same proposals.
 */
#include "CliCommands.h"

#include "DatabaseAddress.h"
#include "ReviewSession.h"
#include "SynonymDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>

namespace {

// The columns review prints; a verdict file repeats them and adds VerdictColumn, so each of its
// rows has one field more than this list, six in all.
const QStringList ReviewHeader { QStringLiteral("id"), QStringLiteral("line"), QStringLiteral("word"),
    QStringLiteral("alternatives"), QStringLiteral("sentence") };
const QString VerdictColumn = QStringLiteral("verdict");

// A field of a TSV line: tabs and line breaks inside it would cut it.
QString field(QString text)
{
    // Each tab, CR or LF becomes a space, so "a\tb" prints as "a b" and the row keeps its column
    // count. parseVerdictRow maps the session's texts the same way before comparing them with a
    // row.
    for (QChar& c : text)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return text;
}

// Gives the 1-based line of the character at 1-based position `start` by counting '\n' before it.
// For "ab\ncd" with start 4 (the 'c'), it counts one break in "ab\n" and gives 2; start 0 or 1
// gives 1.
qsizetype lineOf(const QString& text, qint32 start)
{
    return QStringView(text).left(qMax(0, start - 1)).count(u'\n') + 1;
}

void printProposals(CliContext& cli, const AnalysedArticle& article, ReviewSession& session)
{
    cli.out << ReviewHeader.join(u'\t') << '\n';
    for (qsizetype i = 0; i < session.size(); ++i) {
        // view() describes only the selected item, so each item is selected before its row is
        // built; the session ends on the last item.
        session.select(i);
        const ReviewView view = session.view();
        // Puts view.original back over the span of changeLength at changeStart, so the sentence
        // column shows the word as the article has it.
        const QString sentence = view.sentence.left(view.changeStart) + view.original
            + view.sentence.mid(view.changeStart + view.changeLength);
        // The id is the 0-based index plus one, and parseVerdictRow subtracts the one again; the
        // item's 0-based start is shifted to the 1-based position lineOf expects.
        cli.out << QStringList { QString::number(i + 1),
            QString::number(lineOf(article.text, session.item(i).start + 1)), field(session.changedText(i)),
            field(session.alternativeTexts(i).join(u'|')), field(sentence) }
                       .join(u'\t')
                << '\n';
    }
    cli.out.flush();
}

// One row of a verdict file, checked against the proposals.
struct VerdictRow
{
    // A 0-based session index, and -1 until a row is parsed.
    qsizetype item = -1;
    // One flag per offered alternative, in the order alternativeTexts gives them.
    QList<bool> ticked;
    PairVerdict verdict = PairVerdict::Accepted;
};

// Returns false with "line N: ..." in `error` for a malformed row. It returns true with `row` left
// empty when the verdict column is blank (not judged), and true with `row` set otherwise.
bool parseVerdictRow(
    const QString& line, int number, const ReviewSession& session, std::optional<VerdictRow>* row, QString* error)
{
    const QStringList fields = line.split(u'\t');
    const auto refuse = [&](const QString& why) {
        *error = QStringLiteral("line %1: %2").arg(number).arg(why);
        return false;
    };
    // A row missing its verdict column, or with a stray tab inside a field, fails here.
    if (fields.size() != ReviewHeader.size() + 1)
        return refuse(QStringLiteral("%1 columns, expected %2").arg(fields.size()).arg(ReviewHeader.size() + 1));
    const QString verdictText = fields.last().trimmed();
    if (verdictText.isEmpty())
        return true; // not judged
    VerdictRow parsed;
    if (!verdictFromName(verdictText, &parsed.verdict))
        return refuse(QStringLiteral("verdict must be accept or reject, got '%1'").arg(verdictText));
    bool isNumber = false;
    // A non-number clears isNumber, and "0" gives -1; the range check below refuses both.
    parsed.item = fields.at(0).toLongLong(&isNumber) - 1;
    if (!isNumber || parsed.item < 0 || parsed.item >= session.size())
        return refuse(QStringLiteral("no proposed change %1 in this article").arg(fields.at(0)));
    const QString changed = field(session.changedText(parsed.item)).trimmed();
    // Compared without regard to case against the same tab-free, trimmed text that was printed, so
    // a file made for another article, with a different word under the same id, is refused.
    if (fields.at(2).trimmed().compare(changed, Qt::CaseInsensitive) != 0)
        return refuse(QStringLiteral("change %1 is '%2' in this article, not '%3'")
                          .arg(fields.at(0), changed, fields.at(2).trimmed()));
    QStringList offered = session.alternativeTexts(parsed.item);
    for (QString& text : offered)
        text = field(text).trimmed();
    parsed.ticked = QList<bool>(offered.size(), false);
    // Alternatives are "|"-separated, as printProposals joined them; empty parts are skipped and
    // names are matched trimmed and without regard to case. With offered ["large","huge"], "Huge|"
    // gives ticked [false,true]; naming one twice ticks the same slot.
    for (const QString& name : fields.at(3).split(u'|', Qt::SkipEmptyParts)) {
        qsizetype n = -1;
        for (qsizetype k = 0; k < offered.size() && n < 0; ++k)
            if (offered.at(k).compare(name.trimmed(), Qt::CaseInsensitive) == 0)
                n = k;
        if (n < 0)
            return refuse(QStringLiteral("'%1' is not proposed for '%2'").arg(name.trimmed(), changed));
        parsed.ticked[n] = true;
    }
    // A row that is judged must tick at least one alternative for the verdict to apply to.
    if (!parsed.ticked.contains(true))
        return refuse(QStringLiteral("change %1 names no alternative").arg(fields.at(0)));
    *row = parsed;
    return true;
}

// Every row is checked before any verdict is written, so a bad file changes nothing.
int applyVerdictFile(CliContext& cli, const QString& path, AnalysedArticle& article, ReviewSession& session)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return cli.fail(QStringLiteral("%1: %2").arg(path, file.errorString()));
    // Dropping the byte order mark and every CR lets a file saved with CR LF split into the same
    // lines and fields.
    const QStringList lines = QString::fromUtf8(file.readAll()).remove(QChar(0xFEFF)).remove(u'\r').split(u'\n');
    // Splitting empty text still gives one element, so lines.first() exists even for an empty
    // file, which fails here.
    if (lines.first().split(u'\t') != ReviewHeader + QStringList { VerdictColumn })
        return cli.fail(QStringLiteral("%1: the first line must be the columns %2")
                            .arg(path, (ReviewHeader + QStringList { VerdictColumn }).join(u' ')));
    QList<VerdictRow> rows;
    for (qsizetype n = 1; n < lines.size(); ++n) {
        if (lines.at(n).trimmed().isEmpty())
            continue;
        std::optional<VerdictRow> row;
        QString error;
        // n + 1 turns the 0-based list index into the file's 1-based line number for the message.
        if (!parseVerdictRow(lines.at(n), int(n + 1), session, &row, &error))
            return cli.fail(QStringLiteral("%1: %2").arg(path, error));
        if (row)
            rows.append(*row);
    }
    int accepted = 0;
    for (const VerdictRow& row : std::as_const(rows)) {
        session.select(row.item);
        // A tick is toggled only where the session differs from the row, so the item ends with
        // exactly the row's alternatives ticked before the verdict is stored.
        for (qsizetype n = 0; n < row.ticked.size(); ++n)
            if (session.currentItem().ticked.at(n) != row.ticked.at(n))
                session.toggle(int(n));
        QString error;
        const bool stored = row.verdict == PairVerdict::Accepted ? session.accept(&error) : session.reject(&error);
        // A failure stops at this row; rows before it have already gone through accept or reject.
        if (!stored)
            return cli.failMidway(error);
        accepted += row.verdict == PairVerdict::Accepted ? 1 : 0;
    }
    cli.out << QStringLiteral("Recorded the verdicts of %1 changes: %2 accepted, %3 rejected")
                   .arg(rows.size())
                   .arg(accepted)
                   .arg(rows.size() - accepted)
            << Qt::endl;
    return ExitOk;
}

int exportVerdicts(CliContext& cli, VerdictStore& store, const QString& path)
{
    // QSaveFile replaces `path` only on commit, so a failed export leaves an existing file as it
    // was. The store's own error is preferred, and file.errorString covers open and commit
    // failures.
    QSaveFile file(path);
    QString error;
    if (!file.open(QIODevice::WriteOnly) || !store.exportTo(file, &error) || !file.commit())
        return cli.failMidway(QStringLiteral("%1: %2").arg(path, error.isEmpty() ? file.errorString() : error));
    cli.out << QStringLiteral("Wrote %1 verdicts to %2").arg(store.verdicts().size()).arg(path) << Qt::endl;
    return ExitOk;
}

int importVerdicts(CliContext& cli, VerdictStore& store, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return cli.fail(QStringLiteral("%1: %2").arg(path, file.errorString()));
    int taken = 0;
    QString error;
    // A file the store cannot take is counted as bad input, not as a failure of the environment.
    if (!store.importFrom(file, &taken, &error))
        return cli.fail(QStringLiteral("%1: %2").arg(path, error));
    cli.out << QStringLiteral("Took %1 verdicts from %2").arg(taken).arg(path) << Qt::endl;
    return ExitOk;
}

}

// Without --db, the user's default database is prepared first, so the verdict file has a place
// beside it. A server URL gives true with the store closed, or false with a message when `create`
// asks to record. A missing file without `create` also gives true with the store left closed.
bool openVerdicts(CliContext& cli, VerdictStore& store, bool create)
{
    if (!cli.dbGiven) {
        QString error;
        if (!prepareUserDatabase(cli.location, &error)) {
            cli.failMidway(error);
            return false;
        }
    }
    // A team database keeps the verdicts pushed to it on the server; this tool reads and writes only
    // a local file's. Spinning through a server goes on without verdicts.
    if (DatabaseAddress::looksLikeUrl(cli.dbPath)) {
        if (create)
            cli.fail(QStringLiteral("verdicts are kept beside a database file; give --db a file to record them"));
        // fail has set cli.failure to ExitBadInput, which callers return when this gives false.
        return !create;
    }
    const QString path = VerdictStore::pathBeside(cli.dbPath);
    // Only commands that record create the verdict file; readers do without it.
    if (!create && !QFileInfo::exists(path))
        return true;
    QString error;
    if (!store.open(path, &error)) {
        cli.failMidway(QStringLiteral("cannot open the verdicts %1").arg(error));
        return false;
    }
    return true;
}

int cmdReview(CliContext& cli, const QStringList& args)
{
    QStringList rest = args;
    QString applyPath;
    // --apply FILE may appear anywhere; it and its value are removed so the rest parses as the
    // spintax options and FILE.
    const qsizetype apply = rest.indexOf(QStringLiteral("--apply"));
    if (apply >= 0) {
        if (apply + 1 >= rest.size())
            return cli.fail(QStringLiteral("--apply needs a value"));
        applyPath = rest.at(apply + 1);
        rest.remove(apply, 2);
    }
    VerdictStore store;
    // The store file is created only when applying, since printing the proposals records nothing.
    if (!openVerdicts(cli, store, !applyPath.isEmpty()))
        return cli.failure;
    AnalysedArticle article;
    // The stored verdicts are laid over the offer, so the proposals reflect earlier reviews.
    if (!analyseArticleFile(cli, QStringLiteral("review"), rest, store.verdicts(), &article))
        return cli.failure;
    ReviewSession session(article.text, article.state, &store);
    if (applyPath.isEmpty()) {
        printProposals(cli, article, session);
        return ExitOk;
    }
    return applyVerdictFile(cli, applyPath, article, session);
}

int cmdVerdicts(CliContext& cli, const QStringList& args)
{
    const QString action = args.value(0);
    const bool forget = action == QLatin1String("forget");
    if (!(action == QLatin1String("export") || action == QLatin1String("import")) && !forget)
        return cli.fail(QStringLiteral("verdicts takes export FILE, import FILE or forget WORD SYNONYM [POS]"));
    if ((!forget && args.size() != 2) || (forget && (args.size() < 3 || args.size() > 4)))
        return cli.fail(QStringLiteral("verdicts %1: wrong number of arguments").arg(action));
    VerdictStore store;
    // Only export reads without creating; import and forget make the file when it is missing, and
    // forget then finds no verdict.
    if (!openVerdicts(cli, store, action != QLatin1String("export")))
        return cli.failure;
    if (action == QLatin1String("export"))
        return exportVerdicts(cli, store, args.at(1));
    if (action == QLatin1String("import"))
        return importVerdicts(cli, store, args.at(1));
    // Without a part of speech the pair's verdicts in every class go.
    QList<VerdictKey> keys;
    // The arguments are lowered before comparing, so "Big" matches a stored "big". Keys are
    // gathered first and forgotten afterwards, so the store is not changed while its verdicts are
    // being iterated.
    for (const VerdictRecord& record : store.verdicts())
        if (record.key.head == args.at(1).toLower() && record.key.synonym == args.at(2).toLower()
            && (args.size() < 4 || record.key.pos == args.at(3).toLower()))
            keys.append(record.key);
    if (keys.isEmpty())
        return cli.fail(QStringLiteral("no verdict on %1 -> %2").arg(args.at(1), args.at(2)));
    QString error;
    // A failure partway leaves the keys before it already forgotten.
    for (const VerdictKey& key : std::as_const(keys))
        if (!store.forget(key, &error))
            return cli.failMidway(error);
    cli.out << QStringLiteral("Forgot the verdict on %1 -> %2").arg(args.at(1), args.at(2)) << Qt::endl;
    return ExitOk;
}
