#pragma once

#include <QDate>
#include <QHash>
#include <QString>

#include <memory>

class QIODevice;

// What the user said of one proposed change.
enum class PairVerdict : quint8 {
    Accepted,
    Rejected,
};

// What a verdict is about: a synonym put in place of a head word in one part of speech ("dealer",
// "trader", "noun"), all three in lower case; `pos` is empty when the class was not known, and such a
// verdict holds for every class. A rewritten sentence form is judged by its rule: `pos` is
// "sentence", `head` names the rule and `synonym` stays empty.
struct VerdictKey
{
    QString head;
    QString synonym;
    QString pos;

    // One text per key, for the maps.
    QString id() const;
    bool operator==(const VerdictKey&) const = default;
};

struct VerdictRecord
{
    VerdictKey key;
    PairVerdict verdict = PairVerdict::Accepted;
    // How often the user gave this verdict on the pair; it starts again at 1 when the verdict turns.
    int count = 0;
    // The day of the latest one.
    QDate date;
};

// Every verdict by VerdictKey::id().
using VerdictMap = QHash<QString, VerdictRecord>;

// The verdict on `key` in `verdicts`: the one for its part of speech, else one given without a
// part of speech; null when there is none.
const VerdictRecord* findVerdict(const VerdictMap& verdicts, const VerdictKey& key);

// The user's own verdicts laid over a team's: where both judged a pair, the later day wins, the
// user's on a tie.
VerdictMap mergedVerdicts(const VerdictMap& team, const VerdictMap& own);

// The user's verdicts on proposed changes, kept in an SQLite file of their own beside the user's
// synonym database (never in it): upgrading or rebuilding Words.mdb replaces that file whole, and
// the verdicts must outlive it. Every change is written at once.
class VerdictStore
{
public:
    VerdictStore();
    ~VerdictStore();
    VerdictStore(const VerdictStore&) = delete;
    VerdictStore& operator=(const VerdictStore&) = delete;

    // The verdict file that belongs to the synonym database at `databasePath`.
    static QString pathBeside(const QString& databasePath);

    // Opens the file, creating it when missing, and reads every verdict.
    bool open(const QString& filePath, QString* error);
    void close();
    bool isOpen() const;
    QString filePath() const { return m_path; }

    const VerdictMap& verdicts() const { return m_verdicts; }

    // Records one verdict on `key` given on `date`.
    bool record(const VerdictKey& key, PairVerdict verdict, QString* error, QDate date = QDate::currentDate());
    // Takes the verdict on exactly `key` back; true also when there was none.
    bool forget(const VerdictKey& key, QString* error);

    // Every verdict as tab-separated lines under a header: head, synonym, pos, verdict (accept or
    // reject), count, date (ISO).
    bool exportTo(QIODevice& device, QString* error) const;
    // Takes the verdicts of an exported file; where both sides judged a pair the later day wins,
    // and the file on a tie. `taken` counts the verdicts that changed something.
    bool importFrom(QIODevice& device, int* taken, QString* error);

private:
    bool write(const VerdictRecord& record, QString* error);

    QString m_connectionName;
    QString m_path;
    VerdictMap m_verdicts;
};

// The words the verdict files use.
QString verdictName(PairVerdict verdict);
// False when `name` is neither "accept" nor "reject".
bool verdictFromName(const QString& name, PairVerdict* verdict);
