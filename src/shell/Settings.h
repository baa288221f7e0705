#pragma once

#include <QString>

#include <memory>

class QSettings;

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
    static inline const QString ArticlesDefault = QStringLiteral("100");

    // The user's own store; or, with a path, an INI file at that path.
    explicit Settings(const QString& iniPath = QString());
    ~Settings();

    QString value(const QString& key, const QString& defaultValue = QString()) const;
    void setValue(const QString& key, const QString& value);
    void sync();

private:
    std::unique_ptr<QSettings> m_store;
};
