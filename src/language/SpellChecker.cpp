/*
 * Wraps a hunspell handle that owns the loaded dictionary and is freed through Closer when it is
 * replaced or destroyed. open must succeed before isWord can answer true. The dictionary encoding
 * read at open decides how each word is turned into bytes for hunspell.
 */
#include "SpellChecker.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <hunspell.h>

SpellChecker::SpellChecker() = default;
SpellChecker::~SpellChecker() = default;

void SpellChecker::Closer::operator()(Hunhandle* h) const
{
    Hunspell_destroy(h);
}

QString SpellChecker::defaultDictionary()
{
    return QStringLiteral("/usr/share/hunspell/en_US");
}

bool SpellChecker::open(const QString& dictionaryPathWithoutExtension, QString* error)
{
    // Dropping the old handle first means a failed open leaves the checker closed.
    m_handle.reset();
    const QString aff = dictionaryPathWithoutExtension + QStringLiteral(".aff");
    const QString dic = dictionaryPathWithoutExtension + QStringLiteral(".dic");
    for (const QString& path : { aff, dic }) {
        // Both files are checked before hunspell is called, so a missing file gives its own path
        // in the error.
        if (!QFileInfo(path).isReadable()) {
            if (error)
                *error = QCoreApplication::translate("SpellChecker", "Cannot read the dictionary file %1").arg(path);
            return false;
        }
    }
    // hunspell takes file names in the system's encoding.
    m_handle.reset(Hunspell_create(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData()));
    if (!m_handle) {
        if (error)
            *error = QCoreApplication::translate("SpellChecker", "Cannot open the dictionary %1")
                         .arg(dictionaryPathWithoutExtension);
        return false;
    }
    // Dictionaries that are not in UTF-8 are sent Latin-1 bytes.
    m_utf8 = qstrcmp(Hunspell_get_dic_encoding(m_handle.get()), "UTF-8") == 0;
    return true;
}

bool SpellChecker::isWord(const QString& word) const
{
    if (!m_handle)
        return false;
    // Example: "ice cream" passes only when "ice" and "cream" both pass. A text of blanks alone
    // gives no words and so gives false.
    const QStringList words = word.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return false;
    for (const QString& w : words) {
        const QByteArray bytes = m_utf8 ? w.toUtf8() : w.toLatin1();
        if (Hunspell_spell(m_handle.get(), bytes.constData()) == 0)
            return false;
    }
    return true;
}
