#include "Spintax.h"

#include "SpinEngine.h"

namespace {

void appendEscaped(QString& out, QStringView text)
{
    for (const QChar c : text) {
        if (c == u'{' || c == u'}' || c == u'|' || c == u'\\')
            out.append(u'\\');
        out.append(c);
    }
}

} // namespace

QString spintaxText(const QString& text, const WordTokens& tokens, bool useSynonymsForAllWords)
{
    QString out;
    out.reserve(text.size() + text.size() / 4);
    qsizetype copied = 0;
    for (const WordToken& token : tokens) {
        const QList<int> allowed = allowedSynonyms(token, useSynonymsForAllWords);
        const qsizetype at = token.Start - 1;
        if (allowed.isEmpty() || at < copied || at + token.Text.size() > text.size())
            continue;
        appendEscaped(out, QStringView(text).mid(copied, at - copied));
        out.append(u'{');
        appendEscaped(out, token.Text);
        for (const int n : allowed) {
            out.append(u'|');
            appendEscaped(out, token.Synonyms.at(n));
        }
        out.append(u'}');
        copied = at + token.Text.size();
    }
    appendEscaped(out, QStringView(text).mid(copied));
    return out;
}
