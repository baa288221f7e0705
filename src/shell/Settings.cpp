#include "Settings.h"

#include <QSettings>

namespace {
const QString Section = QStringLiteral("Vellumark");
}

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

void Settings::sync()
{
    m_store->sync();
}
