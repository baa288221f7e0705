// tag_words FILE: one line per word token, "start<TAB>word<TAB>class<TAB>form<TAB>confidence<TAB>never spins (0/1)",
// tagged with the lexicon read from /usr/share/wordnet.
#include "FunctionWords.h"
#include "PosTagger.h"
#include "WordNetLexicon.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

// Short labels for the output's form column; "?" for any value the switch does not list.
const char* formName(WordForm f)
{
    switch (f) {
    case WordForm::Base:
        return "base";
    case WordForm::Plural:
        return "plural";
    case WordForm::ThirdPerson:
        return "3sg";
    case WordForm::Past:
        return "past";
    case WordForm::PastParticiple:
        return "pp";
    case WordForm::Gerund:
        return "ger";
    case WordForm::Comparative:
        return "comp";
    case WordForm::Superlative:
        return "sup";
    }
    return "?";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tag_words FILE\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    const QString text = QString::fromUtf8(file.readAll());
    WordNetLexicon lexicon;
    QString error;
    if (!lexicon.load(QStringLiteral("/usr/share/wordnet"), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    // Each word is asked of the lexicon directly, with no cache in front.
    PosTagger tagger([&lexicon](const QString& w) { return lexicon.counts(w); });
    const QVector<TokenSpan> tokens = wordSpans(text);
    const QVector<TaggedWord> tags = tagger.tag(text, tokens);
    QTextStream out(stdout);
    // The tags are read by the token's index, so tags[i] describes tokens[i].
    for (int i = 0; i < tokens.size(); ++i) {
        out << tokens[i].start << '\t' << text.mid(tokens[i].start, tokens[i].length) << '\t'
            << wordClassName(tags[i].wordClass).replace(QLatin1Char(' '), QLatin1Char('_')) << '\t'
            << formName(tags[i].form) << '\t' << tags[i].confidence << '\t'
            << (neverSpins(text, tokens[i].start, tokens[i].length) ? 1 : 0) << '\n';
    }
    return 0;
}
