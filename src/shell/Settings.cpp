/*
 * Keeps the program's options in one QSettings store, every key under the Section group, with
 * typed getters and setters layered on value and setValue. Ticked options go through flag and
 * setFlag as "1" or "0". The team-server choice is spread over five keys that teamServer and
 * setTeamServer read and write together.
 */
#include "Settings.h"

#include "Paths.h"

#include <QSettings>

namespace {
const QString Section = QStringLiteral("Vellumark");
const QString Ticked = QStringLiteral("1");
const QString Cleared = QStringLiteral("0");
const QString ServerChoice = QStringLiteral("server");
const QString LocalChoice = QStringLiteral("local");
}

// An empty path selects the platform's native per-user store under fixed organisation and
// application names; any other path opens an INI file there, which keeps tests apart from the
// user's store.
Settings::Settings(const QString& iniPath)
    : m_store(iniPath.isEmpty() ? std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                  QStringLiteral("Corvantis"), QStringLiteral("Corvantis"))
                                : std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
}

Settings::~Settings() = default;

QString Settings::value(const QString& key, const QString& defaultValue) const
{
    return m_store->value(Section + QLatin1Char('/') + key, defaultValue).toString();
}

void Settings::setValue(const QString& key, const QString& value)
{
    const QString fullKey = Section + QLatin1Char('/') + key;
    // Every keystroke writes; skip writes that would change nothing.
    if (m_store->contains(fullKey) && m_store->value(fullKey).toString() == value)
        return;
    m_store->setValue(fullKey, value);
}

void Settings::remove(const QString& key)
{
    m_store->remove(Section + QLatin1Char('/') + key);
}

void Settings::sync()
{
    m_store->sync();
}

bool Settings::flag(const QString& key, bool defaultValue) const
{
    const QString stored = value(key, defaultValue ? Ticked : Cleared);
    // Anything but the other value keeps the default.
    return defaultValue ? stored != Cleared : stored == Ticked;
}

void Settings::setFlag(const QString& key, bool on)
{
    setValue(key, on ? Ticked : Cleared);
}

QString Settings::articleCountText() const
{
    return value(ArticlesKey, ArticlesDefault);
}

void Settings::setArticleCountText(const QString& text)
{
    setValue(ArticlesKey, text);
}

bool Settings::spreadChanges() const
{
    return flag(SpreadKey, false);
}

void Settings::setSpreadChanges(bool on)
{
    setFlag(SpreadKey, on);
}

bool Settings::matchLetterCase() const
{
    return flag(MatchCaseKey, false);
}

void Settings::setMatchLetterCase(bool on)
{
    setFlag(MatchCaseKey, on);
}

bool Settings::automaticProtection() const
{
    return flag(AutoProtectKey, true);
}

void Settings::setAutomaticProtection(bool on)
{
    setFlag(AutoProtectKey, on);
}

bool Settings::approvedOnly() const
{
    return flag(ApprovedOnlyKey, false);
}

void Settings::setApprovedOnly(bool on)
{
    setFlag(ApprovedOnlyKey, on);
}

QString Settings::strengthName() const
{
    return value(StrengthKey);
}

void Settings::setStrengthName(const QString& name)
{
    setValue(StrengthKey, name);
}

bool Settings::rewriteSentences() const
{
    return flag(RewriteKey, true);
}

void Settings::setRewriteSentences(bool on)
{
    setFlag(RewriteKey, on);
}

namespace {
QString familyKey(const QString& name)
{
    // The first letter is upper-cased and the rest lower-cased, so "phrases" and "PHRASES" both
    // map to "RewritePhrases".
    return Settings::RewriteFamilyKeyPrefix + name.left(1).toUpper() + name.mid(1).toLower();
}
}

bool Settings::rewriteFamily(const QString& name, bool defaultOn) const
{
    return flag(familyKey(name), defaultOn);
}

void Settings::setRewriteFamily(const QString& name, bool on)
{
    setFlag(familyKey(name), on);
}

QString Settings::protectedWords() const
{
    return value(ProtectedWordsKey);
}

void Settings::setProtectedWords(const QString& lines)
{
    setValue(ProtectedWordsKey, lines);
}

QString Settings::saveFolder() const
{
    // The default is worked out again on each read, so it follows the desktop folder appearing or
    // vanishing.
    return value(SaveFolderKey, DefaultSaveFolder());
}

void Settings::setSaveFolder(const QString& folder)
{
    setValue(SaveFolderKey, folder);
}

QString Settings::lastFolder() const
{
    return value(LastFolderKey);
}

TeamServerSetting Settings::teamServer() const
{
    TeamServerSetting setting;
    setting.useServer = value(SynonymDatabaseKey, LocalChoice) == ServerChoice;
    setting.host = value(ServerHostKey);
    bool number = false;
    // Text that is not a number, or lies outside 1 to 65535, such as "0" or "70000", leaves the
    // 5432 from TeamServerSetting.
    const int port = value(ServerPortKey).toInt(&number);
    if (number && port > 0 && port <= 65535)
        setting.port = port;
    setting.database = value(ServerDatabaseKey);
    setting.user = value(ServerUserKey);
    return setting;
}

void Settings::setTeamServer(const TeamServerSetting& setting)
{
    // All five keys are written even when useServer is false, so the server fields survive a
    // switch back to local.
    setValue(SynonymDatabaseKey, setting.useServer ? ServerChoice : LocalChoice);
    setValue(ServerHostKey, setting.host);
    setValue(ServerPortKey, QString::number(setting.port));
    setValue(ServerDatabaseKey, setting.database);
    setValue(ServerUserKey, setting.user);
}
