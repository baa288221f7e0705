#include "Spintax.h"

#include "ReplacedSpan.h"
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
    QList<QList<int>> allowed;
    allowed.reserve(tokens.size());
    for (const WordToken& token : tokens)
        allowed.append(allowedSynonyms(token, useSynonymsForAllWords));

    QString out;
    out.reserve(text.size() + text.size() / 4);
    qsizetype copied = 0;
    for (qint32 i = 0; i < tokens.size(); ++i) {
        const WordToken& token = tokens.at(i);
        if (allowed.at(i).isEmpty())
            continue;
        // An "a"/"an" whose sound some alternative changes goes inside the braces with the word,
        // so every alternative reads right on its own ("{a device|an appliance}").
        ReplacedSpan span = replacedSpan(text, tokens, allowed, i);
        QStringList alternatives;
        bool articleChanges = false;
        for (const int n : allowed.at(i)) {
            alternatives.append(span.replacement(token.Synonyms.at(n)));
            articleChanges = articleChanges || span.changesArticle(token.Synonyms.at(n));
        }
        if (!articleChanges && !span.article.isEmpty()) {
            alternatives.clear();
            for (const int n : allowed.at(i))
                alternatives.append(token.Synonyms.at(n));
            span = ReplacedSpan { token.Start, token.Text, QString(), token.Text.size() };
        }
        const qsizetype at = span.start - 1;
        if (at < copied || at + span.text.size() > text.size())
            continue;
        appendEscaped(out, QStringView(text).mid(copied, at - copied));
        out.append(u'{');
        appendEscaped(out, span.text);
        for (const QString& alternative : std::as_const(alternatives)) {
            out.append(u'|');
            appendEscaped(out, alternative);
        }
        out.append(u'}');
        copied = at + span.text.size();
    }
    appendEscaped(out, QStringView(text).mid(copied));
    return out;
}
