#pragma once

#include <QString>

#include <memory>

class QSettings;

// "Synonym Database": the local Words.mdb, or a team's database on a PostgreSQL server. The
// password is never part of it: it comes from ~/.pgpass or is asked for, and kept in memory only.
struct TeamServerSetting
{
    bool useServer = false;
    QString host;
    int port = 5432;
    QString database;
    QString user;

    bool operator==(const TeamServerSetting&) const = default;
};

// The per-user settings store (application "Corvantis", section "Vellumark").
// Tests give a file of their own so they never touch the user's settings.
class Settings
{
public:
    // Keys and defaults of every setting the program keeps.
    static inline const QString ArticlesKey = QStringLiteral("Articles");
    static inline const QString SaveFolderKey = QStringLiteral("Text1");
    static inline const QString LastFolderKey = QStringLiteral("LastFolderDot");
    static inline const QString SpreadKey = QStringLiteral("SpreadChanges");
    static inline const QString MatchCaseKey = QStringLiteral("MatchLetterCase");
    // The trigram model that judges synonyms in context; the Debian model when unset.
    static inline const QString LanguageModelKey = QStringLiteral("LanguageModel");
    // "Protect names and numbers", ticked ("1") unless stored cleared ("0").
    static inline const QString AutoProtectKey = QStringLiteral("ProtectNamesAndNumbers");
    // The user's protected words and phrases, one a line.
    static inline const QString ProtectedWordsKey = QStringLiteral("ProtectedWords");
    // "Spin only with changes I accepted" ("1"); off unless stored.
    static inline const QString ApprovedOnlyKey = QStringLiteral("ApprovedOnly");
    // How freely words are spun: "careful", "balanced" or "bold"; the analysis's default unless stored.
    static inline const QString StrengthKey = QStringLiteral("Strength");
    // "Rewrite sentences", ticked unless stored cleared.
    static inline const QString RewriteKey = QStringLiteral("RewriteSentences");
    // Each rule family's own box is stored under this prefix and the family's name ("RewritePhrases").
    static inline const QString RewriteFamilyKeyPrefix = QStringLiteral("Rewrite");
    // "local" or "server"; the local database unless stored "server".
    static inline const QString SynonymDatabaseKey = QStringLiteral("SynonymDatabase");
    static inline const QString ServerHostKey = QStringLiteral("ServerHost");
    static inline const QString ServerPortKey = QStringLiteral("ServerPort");
    static inline const QString ServerDatabaseKey = QStringLiteral("ServerDatabase");
    static inline const QString ServerUserKey = QStringLiteral("ServerUser");
    static inline const QString ArticlesDefault = QStringLiteral("100");

    // The user's own store; or, with a path, an INI file at that path.
    explicit Settings(const QString& iniPath = QString());
    ~Settings();

    // The settings the program keeps, each with its default. A ticked option is stored as "1",
    // a cleared one as "0"; only this class knows that.
    //
    // "How Many Articles You Want To Create?" as typed, checked only when a spin reads it.
    QString articleCountText() const;
    void setArticleCountText(const QString& text);
    // "Spread changes over the whole article" and "Match the letter case of the replaced word":
    // off unless stored ticked.
    bool spreadChanges() const;
    void setSpreadChanges(bool on);
    bool matchLetterCase() const;
    void setMatchLetterCase(bool on);
    // "Protect names and numbers": on unless stored cleared.
    bool automaticProtection() const;
    void setAutomaticProtection(bool on);
    // "Spin only with changes I accepted": off unless stored ticked. The review window and the spin
    // editor show the same setting.
    bool approvedOnly() const;
    void setApprovedOnly(bool on);
    // The strength's name as stored; empty when none is, and the analysis's default holds.
    QString strengthName() const;
    void setStrengthName(const QString& name);
    // "Rewrite sentences": on unless stored cleared.
    bool rewriteSentences() const;
    void setRewriteSentences(bool on);
    // The box of the rule family `name` ("phrases"): `defaultOn` unless stored.
    bool rewriteFamily(const QString& name, bool defaultOn) const;
    void setRewriteFamily(const QString& name, bool on);
    // The user's protected words and phrases as stored, one a line.
    QString protectedWords() const;
    void setProtectedWords(const QString& lines);
    // The synonym database chosen; a port that is not a number from 1 to 65535 reads as 5432.
    TeamServerSetting teamServer() const;
    void setTeamServer(const TeamServerSetting& setting);
    // The save folder: the stored one, else the desktop or, without one, the home folder.
    QString saveFolder() const;
    void setSaveFolder(const QString& folder);
    // Where the folder picker starts; this program never stores one.
    QString lastFolder() const;

    // The raw store, for what the typed accessors do not cover.
    QString value(const QString& key, const QString& defaultValue = QString()) const;
    void setValue(const QString& key, const QString& value);
    // The setting goes back to its default.
    void remove(const QString& key);
    void sync();

private:
    bool flag(const QString& key, bool defaultValue) const;
    void setFlag(const QString& key, bool on);

    std::unique_ptr<QSettings> m_store;
};
