/*
 * Builds inflected forms of English words and phrases (noun plurals, verb third person, past,
 * participle and gerund, adjective comparative and superlative) and recovers candidate base forms
 * from inflected words. Exception lists passed to addExceptions fill two maps per word class:
 * m_bases maps an inflected form to its bases, and m_forms maps a base to its classified irregular
 * forms. The built-in verb table and the be/have forms take precedence over those lists. inflect
 * picks the head word of a phrase and passes it to inflectWord, which handles case and then tries
 * irregularForm before the spelling rules in regularForm. baseForms combines exception lookups, a
 * reverse scan of the verb table and suffix stripping; exceptions only take effect for calls made
 * after they are added.
 */
#include "Morphology.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// Only lowercase a, e, i, o and u match. Callers lowercase their input first, because an uppercase
// vowel would fail this test.
bool isVowel(QChar c)
{
    return c == u'a' || c == u'e' || c == u'i' || c == u'o' || c == u'u';
}

// Any letter isVowel rejects counts, so y, uppercase vowels and non-ASCII letters are all
// consonants here.
bool isConsonant(QChar c)
{
    return c.isLetter() && !isVowel(c);
}

// The common irregular verbs: base, past, past participle, in the forms an American editor expects.
// It wins over the exception lists, which do not say which form is the past and which the participle
// and which also carry British and archaic forms (learnt, blest, wrought): the verbs listed here with
// regular forms are there to overrule those. "-" marks a form that depends on the
// meaning (lay or lied), which is left out.
const char* const IrregularVerbs = "abide abided abided\n"
                                   "address addressed addressed\n"
                                   "arc arced arced\n"
                                   "arise arose arisen\n"
                                   "awake awoke awoken\n"
                                   "be was been\n"
                                   "bear bore borne\n"
                                   "beat beat beaten\n"
                                   "become became become\n"
                                   "begin began begun\n"
                                   "bend bent bent\n"
                                   "bet bet bet\n"
                                   "bid bid bid\n"
                                   "bind bound bound\n"
                                   "bite bit bitten\n"
                                   "bleed bled bled\n"
                                   "bless blessed blessed\n"
                                   "blow blew blown\n"
                                   "break broke broken\n"
                                   "breed bred bred\n"
                                   "bring brought brought\n"
                                   "broadcast broadcast broadcast\n"
                                   "build built built\n"
                                   "burn burned burned\n"
                                   "burst burst burst\n"
                                   "buy bought bought\n"
                                   "bypass bypassed bypassed\n"
                                   "cast cast cast\n"
                                   "catch caught caught\n"
                                   "chide chided chided\n"
                                   "choose chose chosen\n"
                                   "cling clung clung\n"
                                   "clothe clothed clothed\n"
                                   "come came come\n"
                                   "cost cost cost\n"
                                   "creep crept crept\n"
                                   "curse cursed cursed\n"
                                   "cut cut cut\n"
                                   "deal dealt dealt\n"
                                   "dig dug dug\n"
                                   "dive dived dived\n"
                                   "do did done\n"
                                   "draw drew drawn\n"
                                   "dream dreamed dreamed\n"
                                   "drink drank drunk\n"
                                   "drive drove driven\n"
                                   "dwell dwelt dwelt\n"
                                   "eat ate eaten\n"
                                   "fall fell fallen\n"
                                   "feed fed fed\n"
                                   "feel felt felt\n"
                                   "fight fought fought\n"
                                   "find found found\n"
                                   "flee fled fled\n"
                                   "fling flung flung\n"
                                   "fly flew flown\n"
                                   "forbid forbade forbidden\n"
                                   "forecast forecast forecast\n"
                                   "foresee foresaw foreseen\n"
                                   "foretell foretold foretold\n"
                                   "forget forgot forgotten\n"
                                   "forgive forgave forgiven\n"
                                   "forsake forsook forsaken\n"
                                   "freeze froze frozen\n"
                                   "geld gelded gelded\n"
                                   "get got gotten\n"
                                   "gild gilded gilded\n"
                                   "gird girded girded\n"
                                   "give gave given\n"
                                   "go went gone\n"
                                   "grind ground ground\n"
                                   "grow grew grown\n"
                                   "hang hung hung\n"
                                   "have had had\n"
                                   "hear heard heard\n"
                                   "heave heaved heaved\n"
                                   "hide hid hidden\n"
                                   "hit hit hit\n"
                                   "hold held held\n"
                                   "hurt hurt hurt\n"
                                   "keep kept kept\n"
                                   "kneel knelt knelt\n"
                                   "know knew known\n"
                                   "lay laid laid\n"
                                   "lead led led\n"
                                   "lean leaned leaned\n"
                                   "leap leaped leaped\n"
                                   "learn learned learned\n"
                                   "leave left left\n"
                                   "lend lent lent\n"
                                   "let let let\n"
                                   "lie - -\n"
                                   "light lit lit\n"
                                   "lose lost lost\n"
                                   "make made made\n"
                                   "mean meant meant\n"
                                   "meet met met\n"
                                   "mislead misled misled\n"
                                   "mistake mistook mistaken\n"
                                   "misunderstand misunderstood misunderstood\n"
                                   "mow mowed mown\n"
                                   "outdo outdid outdone\n"
                                   "outgrow outgrew outgrown\n"
                                   "overcome overcame overcome\n"
                                   "overdo overdid overdone\n"
                                   "overhear overheard overheard\n"
                                   "override overrode overridden\n"
                                   "oversee oversaw overseen\n"
                                   "overtake overtook overtaken\n"
                                   "overthrow overthrew overthrown\n"
                                   "pay paid paid\n"
                                   "plead pleaded pleaded\n"
                                   "prove proved proven\n"
                                   "put put put\n"
                                   "quit quit quit\n"
                                   "read read read\n"
                                   "rebuild rebuilt rebuilt\n"
                                   "redo redid redone\n"
                                   "rewrite rewrote rewritten\n"
                                   "rid rid rid\n"
                                   "ride rode ridden\n"
                                   "ring rang rung\n"
                                   "rise rose risen\n"
                                   "run ran run\n"
                                   "say said said\n"
                                   "see saw seen\n"
                                   "seek sought sought\n"
                                   "sell sold sold\n"
                                   "send sent sent\n"
                                   "set set set\n"
                                   "sew sewed sewn\n"
                                   "shake shook shaken\n"
                                   "shed shed shed\n"
                                   "shine shone shone\n"
                                   "shoot shot shot\n"
                                   "show showed shown\n"
                                   "shrink shrank shrunk\n"
                                   "shut shut shut\n"
                                   "sing sang sung\n"
                                   "sink sank sunk\n"
                                   "sit sat sat\n"
                                   "ski skied skied\n"
                                   "slay slew slain\n"
                                   "sleep slept slept\n"
                                   "slide slid slid\n"
                                   "sling slung slung\n"
                                   "slit slit slit\n"
                                   "smell smelled smelled\n"
                                   "sneak sneaked sneaked\n"
                                   "sow sowed sown\n"
                                   "speak spoke spoken\n"
                                   "speed sped sped\n"
                                   "spell spelled spelled\n"
                                   "spend spent spent\n"
                                   "spill spilled spilled\n"
                                   "spin spun spun\n"
                                   "spit spat spat\n"
                                   "split split split\n"
                                   "spoil spoiled spoiled\n"
                                   "spread spread spread\n"
                                   "spring sprang sprung\n"
                                   "squeegee squeegeed squeegeed\n"
                                   "stand stood stood\n"
                                   "stave staved staved\n"
                                   "steal stole stolen\n"
                                   "stick stuck stuck\n"
                                   "sting stung stung\n"
                                   "stink stank stunk\n"
                                   "stride strode stridden\n"
                                   "strike struck struck\n"
                                   "string strung strung\n"
                                   "strive strove striven\n"
                                   "swear swore sworn\n"
                                   "sweep swept swept\n"
                                   "swell swelled swollen\n"
                                   "swim swam swum\n"
                                   "swing swung swung\n"
                                   "take took taken\n"
                                   "teach taught taught\n"
                                   "tear tore torn\n"
                                   "tell told told\n"
                                   "think thought thought\n"
                                   "thrive thrived thrived\n"
                                   "throw threw thrown\n"
                                   "thrust thrust thrust\n"
                                   "transfix transfixed transfixed\n"
                                   "tread trod trodden\n"
                                   "undergo underwent undergone\n"
                                   "understand understood understood\n"
                                   "undertake undertook undertaken\n"
                                   "undo undid undone\n"
                                   "uphold upheld upheld\n"
                                   "upset upset upset\n"
                                   "wake woke woken\n"
                                   "wear wore worn\n"
                                   "weave wove woven\n"
                                   "weep wept wept\n"
                                   "win won won\n"
                                   "wind wound wound\n"
                                   "withdraw withdrew withdrawn\n"
                                   "withhold withheld withheld\n"
                                   "withstand withstood withstood\n"
                                   "work worked worked\n"
                                   "wring wrung wrung\n"
                                   "write wrote written\n";

// One row of the verb table. An empty string stands for a "-" field, so every user checks isEmpty
// before building a form from it.
struct VerbParts
{
    QString past;
    QString participle;
};

const QHash<QString, VerbParts>& irregularVerbs()
{
    // The text is parsed once, on first use, into a static hash keyed by base. Each line must hold
    // exactly three space-separated fields (base, past, participle), because parts[1] and parts[2]
    // are read without a size check.
    static const QHash<QString, VerbParts> table = [] {
        QHash<QString, VerbParts> t;
        const QStringList lines = QString::fromLatin1(IrregularVerbs).split(u'\n', Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            const QStringList parts = line.split(u' ');
            // A "-" field becomes an empty QString, which irregularForm returns as a known but
            // empty answer, so no regular form such as "lied" is built.
            auto part = [](const QString& s) { return s == QLatin1String("-") ? QString() : s; };
            t.insert(parts[0], VerbParts { part(parts[1]), part(parts[2]) });
        }
        return t;
    }();
    return table;
}

// The table's entry for a verb or for one made from it with a prefix (outrun, misspell, undergird).
const VerbParts* irregularVerb(const QString& base, QString* prefix)
{
    // The prefix is cleared first, so it stays empty on a direct hit or when nothing matches.
    // Example: "outrun" misses the direct lookup, "out" leaves "run", whose row gives ran/run, so
    // the result is that row with prefix "out" and callers build "outran". The returned pointer
    // refers into the static table and stays valid.
    prefix->clear();
    const auto& table = irregularVerbs();
    const auto it = table.constFind(base);
    if (it != table.cend())
        return &*it;
    // Prefixes are tried in this order and the first whose remainder is in the table wins. Since a
    // match needs the whole remainder in the table, "under" and "un" cannot both match "undergo".
    static const char* const prefixes[] = { "out", "over", "under", "re", "mis", "fore", "with", "up", "un", "inter",
        "in", "off", "back", "sky", "sight", "ghost", "by" };
    // relay, behave: not made of lay and have.
    if (base == QLatin1String("relay"))
        return nullptr;
    for (const char* p : prefixes) {
        const QLatin1String pre(p);
        // The remainder must keep at least two letters, so a prefix plus a single letter is never
        // taken as a compound.
        if (!base.startsWith(pre) || base.size() - pre.size() < 2)
            continue;
        const QString rest = base.mid(pre.size());
        const auto entry = table.constFind(rest);
        // A remainder of "be" or "have" is refused, so words that merely end in those letters do
        // not get was/been or had forms.
        if (entry != table.cend() && rest != QLatin1String("be") && rest != QLatin1String("have")) {
            *prefix = pre;
            return &*entry;
        }
    }
    return nullptr;
}

// Present and gerund forms the rules cannot build.
QString specialVerbForm(const QString& base, WordForm form)
{
    // Returns empty for every other word and form, which callers read as "no special form".
    // baseForms also uses it in reverse to recognise is, has and being.
    if (form == WordForm::ThirdPerson) {
        if (base == QLatin1String("be"))
            return QStringLiteral("is");
        if (base == QLatin1String("have"))
            return QStringLiteral("has");
    }
    if (form == WordForm::Gerund && base == QLatin1String("be"))
        return QStringLiteral("being");
    return {};
}

// Rough syllable count by vowel groups, enough to tell short adjectives and single-syllable verbs.
int syllables(const QString& w)
{
    // Counts runs of vowels. Example: "happy" gives a (1), then y after p (2), so 2. "make" gives
    // a and e (2), then the silent-e rule drops it to 1. "simple" keeps 2, because its -le follows
    // the consonant p.
    int count = 0;
    bool inVowel = false;
    for (int i = 0; i < w.size(); ++i) {
        const QChar c = w[i];
        // y is a vowel after a consonant (happy, style), a consonant after a vowel (player).
        const bool vowel = isVowel(c) || (c == u'y' && i > 0 && !isVowel(w[i - 1]));
        if (vowel && !inVowel)
            ++count;
        inVowel = vowel;
    }
    // A silent final e (make, stone), but not in -le after a consonant (simple) nor alone (be).
    if (count > 1 && w.endsWith(u'e') && !isVowel(w[w.size() - 2])
        && !(w.endsWith(QLatin1String("le")) && w.size() > 2 && isConsonant(w[w.size() - 3])))
        --count;
    // A word with no vowel group at all (hmm) still counts as one syllable, so callers never see
    // 0.
    return qMax(count, 1);
}

// consonant-vowel-consonant at the end (stop, quiz, begin), the shape whose last letter may double.
bool endsConsonantVowelConsonant(const QString& w)
{
    // Example: "stop" passes (p consonant, o vowel, t consonant). "quit" passes through the qu
    // case. "rain" fails because a precedes i. A final w, x, y or h never doubles, so "bow",
    // "fix", "play" and "bah" all fail.
    const int n = w.size();
    if (n < 3)
        return false;
    const QChar last = w[n - 1];
    if (!isConsonant(last) || last == u'w' || last == u'x' || last == u'y' || last == u'h')
        return false;
    if (!isVowel(w[n - 2]))
        return false;
    // Expects lowercase input, since an uppercase vowel before the last vowel would be taken as a
    // consonant.
    const QChar before = w[n - 3];
    if (isConsonant(before))
        return true;
    // "qu" sounds as a consonant: quit, quiz.
    return before == u'u' && n >= 4 && w[n - 4] == u'q';
}

// Doubtful means the rules cannot choose between spellings. addVowelSuffix then returns an empty
// string rather than guessing.
enum class Doubling { No, Yes, Doubtful };

// Verbs of more than one syllable that double their last letter because the stress falls on it.
const QSet<QString>& doublingVerbs()
{
    // Built once. doubling consults it only for words that already have the
    // consonant-vowel-consonant shape and more than one syllable.
    static const QSet<QString> words = [] {
        QSet<QString> s;
        const char* const list[] = { "abet", "acquit", "admit", "allot", "annul", "aver", "befit", "begin", "beset",
            "commit", "compel", "concur", "confer", "control", "debar", "defer", "demur", "deter", "disbar", "dispel",
            "embed", "emit", "enrol", "equip", "excel", "expel", "extol", "forbid", "forget", "incur", "infer", "inter",
            "occur", "offset", "omit", "outwit", "patrol", "permit", "prefer", "propel", "rebel", "recur", "refer",
            "refit", "regret", "remit", "repel", "submit", "transfer", "transmit", "upset" };
        for (const char* w : list)
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return words;
}

// Traces: "stop" has one syllable, so Yes. "begin" has two but is listed, so Yes. "readmit" strips
// "re" to the listed "admit", so Yes. "visit" matches no list and ends in "it", so No. "travel"
// ends in "el", which no list holds, so Doubtful. The listed verbs are checked before the
// unstressed endings, so "forget" doubles even though it ends in "et".
Doubling doubling(const QString& w)
{
    if (!endsConsonantVowelConsonant(w))
        return Doubling::No;
    if (syllables(w) == 1 || doublingVerbs().contains(w))
        return Doubling::Yes;
    // readmit, resubmit, overcontrol
    static const char* const prefixes[] = { "re", "pre", "un", "mis", "over", "out", "under", "co", "inter" };
    // Only a prefix followed by a listed verb counts. A prefix on a one-syllable verb is not
    // considered here.
    for (const char* p : prefixes) {
        const QLatin1String prefix(p);
        if (w.startsWith(prefix) && doublingVerbs().contains(w.mid(prefix.size())))
            return Doubling::Yes;
    }
    // -op is unstressed in these, but compounds of a one-syllable verb double (eavesdropped, blacktopped).
    static const QSet<QString> unstressedOp { QStringLiteral("develop"), QStringLiteral("envelop"),
        QStringLiteral("gallop"), QStringLiteral("wallop"), QStringLiteral("scallop"), QStringLiteral("redevelop") };
    // The -op verbs in this set are No. Any other -op word of several syllables reaches none of
    // the later lists and ends as Doubtful.
    if (unstressedOp.contains(w))
        return Doubling::No;
    // Endings that are unstressed in every common verb: happen, offer, visit, budget, develop, reckon.
    static const char* const unstressed[] = { "en", "er", "on", "it", "et", "om", "or", "an", "us", "as" };
    // Any word ending in one of these letter pairs is No, whatever its stress.
    for (const char* e : unstressed) {
        if (w.endsWith(QLatin1String(e)))
            return Doubling::No;
    }
    // travel, worship, kidnap: spelled both ways, or stress the rules cannot see.
    return Doubling::Doubtful;
}

// Adds `suffix` to a verb or adjective stem, doubling the last consonant or adding k (panicked) as
// English spelling wants; empty when the doubling is doubtful.
QString addVowelSuffix(const QString& w, const QString& suffix, bool verb)
{
    // Verbs of more than one syllable ending in -ic take a k before the suffix: "panic" + "ed"
    // gives "panicked". This check runs before doubling, so the c is never doubled.
    if (verb && w.endsWith(QLatin1String("ic")) && syllables(w) > 1)
        return w + u'k' + suffix;
    // Adjectives skip the stress lists: any consonant-vowel-consonant adjective doubles ("big"
    // gives "bigger"), so they are never Doubtful. Doubling repeats the last letter: "stop" + "ed"
    // gives "stopped".
    switch (verb ? doubling(w) : (endsConsonantVowelConsonant(w) ? Doubling::Yes : Doubling::No)) {
    case Doubling::Yes:
        return w + w.back() + suffix;
    case Doubling::Doubtful:
        return {};
    case Doubling::No:
        break;
    }
    return w + suffix;
}

// Numbers and ordinals (15th, 2) have no plural or degrees to build.
bool isWordOfLetters(const QString& w)
{
    // Only digits disqualify a word. Punctuation and other symbols pass, and a word with no
    // characters returns true.
    for (QChar c : w) {
        if (c.isDigit())
            return false;
    }
    return true;
}

// WordNet lists the roman numerals among its adjectives (xiv, lxi).
bool isRomanNumeral(const QString& w)
{
    // The pattern is anchored and lowercase, matching the lowercase words regularComparison
    // receives. It allows up to four m's.
    static const QRegularExpression numeral(QStringLiteral("^m{0,4}(cm|cd|d?c{0,3})(xc|xl|l?x{0,3})(ix|iv|v?i{0,3})$"));
    return numeral.match(w).hasMatch();
}

// A listed verb form in -en or -wn is a participle (hewn, molten, beholden); the irregular verbs whose past
// ends so are in the table.
bool isParticipleOnly(const QString& form)
{
    // Decided by spelling alone. A table verb whose past ends this way never reaches this test,
    // because classifyException and irregularForm consult the table first.
    return form.endsWith(QLatin1String("en")) || form.endsWith(QLatin1String("wn"));
}

bool endsSibilant(const QString& w)
{
    // Case-sensitive and lowercase, like the other ending tests here. Both regularPlural and
    // regularThirdPerson use it.
    return w.endsWith(u's') || w.endsWith(u'x') || w.endsWith(u'z') || w.endsWith(QLatin1String("ch"))
        || w.endsWith(QLatin1String("sh"));
}

bool endsConsonantY(const QString& w)
{
    // "city" and "carry" match. "day" does not, because a precedes the y. The size check keeps a
    // lone "y" out and protects the index.
    return w.size() > 1 && w.endsWith(u'y') && isConsonant(w[w.size() - 2]);
}

// Serves both plurals and third-person verbs. "quiz" counts as one syllable (u and i form one
// vowel run) and has the qu shape, so it gives "quizzes". "buzz" fails the shape test and gets
// "buzzes". "box" gives "boxes".
QString sibilantPlural(const QString& w)
{
    // quiz -> quizzes, whiz -> whizzes.
    if (w.endsWith(u'z') && endsConsonantVowelConsonant(w) && syllables(w) == 1)
        return w + QStringLiteral("zes");
    return w + QStringLiteral("es");
}

// Returns empty when no plural should be built. The order of the checks decides which rule wins,
// so a word that matches several takes the first.
QString regularPlural(const QString& w)
{
    // -ch sounding as k takes s.
    static const QSet<QString> chAsK { QStringLiteral("stomach"), QStringLiteral("monarch"), QStringLiteral("epoch"),
        QStringLiteral("patriarch"), QStringLiteral("matriarch"), QStringLiteral("oligarch"), QStringLiteral("eunuch"),
        QStringLiteral("tech"), QStringLiteral("loch"), QStringLiteral("czech") };
    // -man words that are not compounds of man.
    static const QSet<QString> notMan = [] {
        QSet<QString> s;
        for (const char* w : { "ahriman", "alabaman", "amman", "ataman", "bozeman", "brahman", "caiman", "cayman",
                 "ceriman", "desman", "doberman", "dolman", "dragoman", "german", "haman", "hanuman", "hetman", "human",
                 "leman", "liman", "norman", "oman", "ottoman", "ramman", "roman", "saman", "shaman", "soman",
                 "talisman", "walkman", "yuman", "zaman" })
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    static const QSet<QString> takesOes { QStringLiteral("hero"), QStringLiteral("potato"), QStringLiteral("tomato"),
        QStringLiteral("echo"), QStringLiteral("veto"), QStringLiteral("torpedo"), QStringLiteral("embargo") };
    // Any word containing a digit gets no plural.
    if (!isWordOfLetters(w))
        return {};
    // Runs before the plural-looking checks, so "city" gives "cities".
    if (endsConsonantY(w))
        return w.chopped(1) + QStringLiteral("ies");
    // Words that are already plural-looking (species, physics, crossroads, gallows) have no plural of
    // their own to build.
    if (w.endsWith(QLatin1String("ies")) || w.endsWith(QLatin1String("ics")))
        return {};
    // An s after any consonant except s means the word is taken as plural already and gets no
    // plural, so "crossroads" gives empty. "lens" is the exception and goes on to the sibilant
    // rule: "lenses". "bus" and "glass" also pass through to get "buses" and "glasses".
    if (w.size() > 2 && w.endsWith(u's') && isConsonant(w[w.size() - 2]) && w[w.size() - 2] != u's'
        && w != QLatin1String("lens"))
        return {};
    // "analysis" drops "is" and becomes "analyses". This must come before the sibilant rule, which
    // would give "analysises".
    if (w.endsWith(QLatin1String("sis")))
        return w.chopped(2) + QStringLiteral("es");
    // These -ch words must be tested before endsSibilant, which would add "es".
    if (chAsK.contains(w))
        return w + u's';
    if (endsSibilant(w))
        return sibilantPlural(w);
    // Any word longer than "man" ending in "man" and not in notMan gets men: "fireman" gives
    // "firemen", while "human" falls through to "humans".
    if (w.endsWith(QLatin1String("man")) && w.size() > 3 && !notMan.contains(w))
        return w.chopped(2) + QStringLiteral("en");
    // Only the listed words take "es". Every other -o noun gets a plain s ("photo" gives
    // "photos").
    if (w.endsWith(u'o') && takesOes.contains(w))
        return w + QStringLiteral("es");
    return w + u's';
}

QString regularThirdPerson(const QString& w)
{
    // "carry" gives "carries". A vowel before the y keeps the plain s: "play" gives "plays".
    if (endsConsonantY(w))
        return w.chopped(1) + QStringLiteral("ies");
    if (endsSibilant(w))
        return sibilantPlural(w);
    // An o after a consonant takes "es" ("go" gives "goes", "echo" gives "echoes"), while "zoo"
    // gives "zoos". Unlike the plural, there is no word list here.
    if (w.size() > 1 && w.endsWith(u'o') && isConsonant(w[w.size() - 2]))
        return w + QStringLiteral("es");
    return w + u's';
}

QString regularPast(const QString& w)
{
    // Any final e just adds d: "bake" gives "baked", "agree" gives "agreed".
    if (w.endsWith(u'e'))
        return w + u'd';
    if (endsConsonantY(w))
        return w.chopped(1) + QStringLiteral("ied");
    // The doubling decision lives in addVowelSuffix, so this can return empty: "stop" gives
    // "stopped", but "travel" gives empty because its doubling is Doubtful. regularForm also uses
    // this result for the past participle.
    return addVowelSuffix(w, QStringLiteral("ed"), true);
}

// A final -ie becomes -ying only in one-syllable words: "die" has a single vowel run, so it gives
// "dying". "stymie" counts two syllables (the y after t, then ie) and gives "stymieing".
QString regularGerund(const QString& w)
{
    // die -> dying, but stymie -> stymieing, boogie -> boogieing.
    if (w.endsWith(QLatin1String("ie")))
        return syllables(w) == 1 ? w.chopped(2) + QStringLiteral("ying") : w + QStringLiteral("ing");
    // Double-vowel endings keep their e before "ing": "see" gives "seeing", "hoe" gives "hoeing".
    if (w.endsWith(QLatin1String("ee")) || w.endsWith(QLatin1String("oe")) || w.endsWith(QLatin1String("ye")))
        return w + QStringLiteral("ing");
    // A silent e is dropped ("make" gives "making"). Two-letter words keep it and go on to
    // addVowelSuffix.
    if (w.endsWith(u'e') && w.size() > 2)
        return w.chopped(1) + QStringLiteral("ing");
    // May return empty when doubling is Doubtful, so no gerund is invented for "travel".
    return addVowelSuffix(w, QStringLiteral("ing"), true);
}

// -er/-est for short adjectives (one syllable; two ending in -y or -le), "more"/"most" for the rest,
// which reads right for the gradable adjectives a comparative's synonyms are.
QString regularComparison(const QString& w, bool superlative)
{
    // Order matters: the no-degree and numeral checks return empty first, then any sign of a
    // participle, phrase or listed word forces "more"/"most", and only then do the syllable rules
    // pick -er/-est.
    static const QSet<QString> takesMore { QStringLiteral("real"), QStringLiteral("wrong"), QStringLiteral("just"),
        QStringLiteral("fun"), QStringLiteral("ill") };
    const QString er = superlative ? QStringLiteral("est") : QStringLiteral("er");
    const QString more = superlative ? QStringLiteral("most ") : QStringLiteral("more ");
    // Adjectives whose -er form is another word (owner, bummer, layer, easter) and which have no degrees.
    static const QSet<QString> noDegrees = [] {
        QSet<QString> s;
        for (const char* w : { "arch", "back", "bone", "both", "brag", "buff", "bum", "butch", "camp", "double", "down",
                 "east", "five", "go", "home", "joint", "lay", "main", "mat", "matt", "matte", "mint", "must", "north",
                 "off", "own", "pass", "passe", "pet", "port", "prime", "rum", "sign", "sole", "south", "squat",
                 "staple", "stone", "ten", "top", "trig", "void", "waste", "welsh", "west" })
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    // Empty rather than "more": these words have no degrees at all.
    if (!isWordOfLetters(w) || isRomanNumeral(w) || noDegrees.contains(w))
        return {}; // 15th, xiv: no degrees
    // Participles take more and most: more tired, more broken, more lost.
    static const QSet<QString> irregularParticiples = [] {
        QSet<QString> s;
        // Collects every past and participle in the verb table, including forms equal to their
        // base such as "cut" or "set". The empty strings from "-" fields also land in the set; the
        // caller's empty check keeps them from matching.
        for (const VerbParts& parts : irregularVerbs())
            s << parts.past << parts.participle;
        return s;
    }();
    // Any word ending in -ed or -ing is treated as a participle by spelling alone, so "tired"
    // gives "more tired".
    const bool participle
        = w.endsWith(QLatin1String("ed")) || w.endsWith(QLatin1String("ing")) || irregularParticiples.contains(w);
    // A space or hyphen always means "more": "well-known" gives "more well-known".
    if (participle || takesMore.contains(w) || w.contains(u' ') || w.contains(u'-'))
        return more + w;
    const int count = syllables(w);
    // Up to two syllables: "happy" gives "happier" and "happiest". A three-syllable word like
    // "ordinary" falls through to "more".
    if (endsConsonantY(w) && count <= 2)
        return w.chopped(1) + u'i' + er;
    const bool consonantLe = w.endsWith(QLatin1String("le")) && w.size() > 2 && isConsonant(w[w.size() - 3]);
    // One syllable, or two ending in consonant + le. "large" and "simple" end in e, so only the r
    // of "er" is added ("larger", "simpler", or "largest" via "st"). Other words go through
    // addVowelSuffix: "big" gives "bigger", "tall" gives "taller".
    if (count == 1 || (count == 2 && consonantLe)) {
        if (w.endsWith(u'e'))
            return w + er.mid(1);
        return addVowelSuffix(w, er, false);
    }
    return more + w;
}

QString capitalized(const QString& s)
{
    // Only the first character changes; the rest is kept as given, and empty input is returned as
    // is.
    return s.isEmpty() ? s : s.left(1).toUpper() + s.mid(1);
}

bool isAllCaps(const QString& s)
{
    // Needs at least two characters and a letter that has case, so "CD" qualifies while "42" and a
    // lone "I" do not.
    return s.size() > 1 && s == s.toUpper() && s != s.toLower();
}

// The word of a noun phrase that carries its number: the first of "point of view", "mother-in-law".
int nounHead(const QStringList& words)
{
    // Returns the index of the word that takes the inflection.
    static const QSet<QString> prepositions { QStringLiteral("of"), QStringLiteral("in"), QStringLiteral("on"),
        QStringLiteral("at"), QStringLiteral("for"), QStringLiteral("to"), QStringLiteral("by"), QStringLiteral("with"),
        QStringLiteral("from"), QStringLiteral("under") };
    const int last = int(words.size()) - 1;
    // Looks only at inner words, never the first or last. The head is the word before the first
    // preposition: "point of view" gives 0, so the plural is "points of view".
    for (int i = 1; i < last; ++i) {
        if (prepositions.contains(words[i].toLower()))
            return i - 1;
    }
    // A closing particle belongs to an agent noun (passer-by, runner-up) or makes a noun of a verb
    // (check-in, sit-in), which takes its s at the end.
    static const QSet<QString> particles { QStringLiteral("by"), QStringLiteral("up"), QStringLiteral("on"),
        QStringLiteral("in"), QStringLiteral("out"), QStringLiteral("off") };
    // "passer-by" has no inner preposition, and "passer" ends in er, so the head is 0
    // ("passers-by"). "check-in" fails the er test and keeps the last word ("check-ins"). A single
    // word returns 0.
    if (last > 0 && particles.contains(words[last].toLower())
        && words[last - 1].toLower().endsWith(QLatin1String("er")))
        return last - 1;
    return last;
}

QString regularForm(const QString& lower, WordClass wordClass, WordForm form)
{
    // Expects lowercase. Only noun plurals, the verb forms and adjective degrees have rules;
    // adverbs, other classes and other forms give empty.
    switch (wordClass) {
    case WordClass::Noun:
        return form == WordForm::Plural ? regularPlural(lower) : QString();
    case WordClass::Verb:
        switch (form) {
        case WordForm::ThirdPerson:
            return regularThirdPerson(lower);
        case WordForm::Past:
        case WordForm::PastParticiple:
            return regularPast(lower);
        case WordForm::Gerund:
            return regularGerund(lower);
        default:
            return {};
        }
    case WordClass::Adjective:
        if (form == WordForm::Comparative || form == WordForm::Superlative)
            return regularComparison(lower, form == WordForm::Superlative);
        return {};
    default:
        return {};
    }
}

// The word of a verb phrase that takes the inflection: the verb of "turn up", "take part", "make sure",
// the last word of a compound verb ("roller skate", "dry clean", "test drive").
int verbHead(const QStringList& words)
{
    // Returns the index of the word to inflect. Requires at least two words, since words[1] is
    // read unchecked; inflect only calls it for text that contains a space after simplification.
    static const QSet<QString> particles = [] {
        QSet<QString> s;
        for (const char* w : { "up", "out", "off", "in", "down", "on", "over", "away", "the", "a", "an", "around", "to",
                 "back", "one's", "someone's", "for", "it", "into", "through", "about", "with", "at", "by", "together",
                 "along", "oneself", "upon", "forth", "apart", "home", "forward", "after", "under", "of", "from",
                 "across", "aside", "ahead", "behind", "against", "round", "like", "as", "and", "onto", "someone",
                 "something", "short", "open", "well", "loose", "free", "close", "near", "dead", "even", "fast", "firm",
                 "tight", "still", "good", "bad", "wrong" })
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    // Verbs of compound verbs: the word before them is a noun or an adjective that modifies them.
    static const QSet<QString> compoundTails = [] {
        QSet<QString> s;
        for (const char* w : { "dance", "danse", "skate", "glide", "jump", "dive", "clean", "dry", "fry", "freeze",
                 "broil", "roast", "stitch", "crochet", "bomb", "mine", "land", "record", "hop", "jam", "wash",
                 "examine", "question", "plate", "surface", "fish", "review", "promote", "direct", "stamp", "solder",
                 "ski", "vote", "tape", "punch", "pop", "gun", "market", "cross", "park", "check", "feed", "tune",
                 "print", "test", "proof", "drive", "fly", "step" })
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    // The light verbs of idioms, whose second word may look like a verb (let fly, make believe, go dutch).
    static const QSet<QString> lightVerbs { QStringLiteral("be"), QStringLiteral("let"), QStringLiteral("make"),
        QStringLiteral("go"), QStringLiteral("come"), QStringLiteral("get"), QStringLiteral("have"),
        QStringLiteral("do"), QStringLiteral("take"), QStringLiteral("give"), QStringLiteral("keep") };
    const QString first = words.first().toLower();
    const QString second = words[1].toLower();
    // A particle second ("turn up" gives "turned up") or a light verb first ("make believe" gives
    // "made believe") both keep the first word.
    if (particles.contains(second) || lightVerbs.contains(first))
        return 0;
    // Only an exact two-word phrase ending in a listed verb inflects its second word: "roller
    // skate" gives "roller skated", and "test drive" gives "test drove" through the verb table.
    if (words.size() == 2 && compoundTails.contains(second))
        return 1;
    // Otherwise a verb and its object or complement (take part, catch fire, pass judgment).
    return 0;
}

} // namespace

void Morphology::addExceptions(WordClass wordClass, QStringView exceptionListText)
{
    // Each line holds an inflected form followed by one or more bases, separated by spaces.
    // Underscores inside a field stand for spaces in multiword entries.
    for (QStringView line : exceptionListText.tokenize(u'\n', Qt::SkipEmptyParts)) {
        const QList<QStringView> fields = line.trimmed().split(u' ', Qt::SkipEmptyParts);
        // A line with only one field has no base and is skipped.
        if (fields.size() < 2)
            continue;
        // The form is converted once and paired with each base on the line, so one line can add
        // several exceptions.
        const QString form = fields[0].toString().replace(u'_', u' ');
        for (qsizetype i = 1; i < fields.size(); ++i)
            addException(wordClass, form, fields[i].toString().replace(u'_', u' '));
    }
}

void Morphology::addException(WordClass wordClass, const QString& form, const QString& base)
{
    // Classes without an exception table (negative index) are ignored, and so is a form identical
    // to its base.
    const int index = openClassIndex(wordClass);
    if (index < 0 || form == base)
        return;
    // operator[] creates the form's entry before the duplicate test. A repeated form/base pair
    // returns here, so it is never classified twice into m_forms.
    QStringList& bases = m_bases[index][form];
    if (bases.contains(base))
        return;
    bases.append(base);

    // Example: base "travel" with form "travelled". The base has two syllables, ends in l, and the
    // form is base + "led", so the pair stays in m_bases (baseForms still recognises it) but gets
    // no m_forms entry (inflect never produces it).
    if (wordClass == WordClass::Verb && base.endsWith(u'l') && syllables(base) > 1
        && (form == base + QStringLiteral("led") || form == base + QStringLiteral("ling")))
        return; // travelled, travelling: British doubling, left to the rules (which find it doubtful)
    // Classification can yield zero, one or two forms. Each becomes its own Irregular entry under
    // the base.
    QList<WordForm> forms;
    classifyException(wordClass, form, base, &forms);
    for (WordForm f : forms)
        m_forms[index][base].append(Irregular { f, form });
}

void Morphology::classifyException(
    WordClass wordClass, const QString& form, const QString& base, QList<WordForm>* forms) const
{
    // Works only from the spelling of the pair. baseForms calls it again at lookup time, so it
    // must give the same answer for the same pair.
    switch (wordClass) {
    case WordClass::Noun:
        forms->append(WordForm::Plural);
        break;
    case WordClass::Adjective:
    case WordClass::Adverb:
        // Any form ending in "st" is superlative and every other is comparative: "best" gives
        // Superlative, "better" gives Comparative.
        forms->append(form.endsWith(QLatin1String("st")) ? WordForm::Superlative : WordForm::Comparative);
        break;
    case WordClass::Verb: {
        QString prefix;
        // The table, with any prefix, is tried first. A form can match both parts: "bent" for
        // "bend" is both Past and PastParticiple.
        if (const VerbParts* table = irregularVerb(base, &prefix)) {
            if (!table->past.isEmpty() && form == prefix + table->past)
                forms->append(WordForm::Past);
            if (!table->participle.isEmpty() && form == prefix + table->participle)
                forms->append(WordForm::PastParticiple);
            // If the table verb matches neither part (a British "learnt" for "learn"), the
            // spelling heuristics below still classify it, so baseForms can recognise it.
            // irregularForm, however, answers from the table before it reads m_forms.
            if (!forms->isEmpty())
                return;
        }
        // "is" and "has" are third person. Other forms of "be" that reach here are not classified
        // by the -s rule or the final both-forms rule; only an -ing or -en/-wn ending can still
        // classify them.
        if (form == specialVerbForm(base, WordForm::ThirdPerson))
            forms->append(WordForm::ThirdPerson);
        else if (form.endsWith(QLatin1String("ing")))
            forms->append(WordForm::Gerund);
        else if (form.endsWith(u's') && base != QLatin1String("be"))
            forms->append(WordForm::ThirdPerson);
        else if (isParticipleOnly(form))
            forms->append(WordForm::PastParticiple);
        else if (base != QLatin1String("be"))
            forms->append({ WordForm::Past, WordForm::PastParticiple });
        break;
    }
    default:
        break;
    }
}

namespace {

// Suffix rules: WordNet's, and the undoubling and -ied/-ying spellings its exception lists would
// otherwise have to hold.
struct SuffixRule
{
    // A rule applies when a word ends in suffix: the suffix is removed and ending appended to give
    // a candidate base of that word class and form.
    const char* suffix;
    const char* ending;
    WordClass wordClass;
    WordForm form;
};

// Several rules can match one word and all their candidates are kept. For "makes" the rules give
// "make" as plural noun and as third-person verb, and also "mak" through the "es" rule with an
// empty ending. Nothing here checks candidates against a word list. Rule order decides the order
// of results.
const SuffixRule kSuffixRules[] = {
    { "s", "", WordClass::Noun, WordForm::Plural },
    { "ses", "s", WordClass::Noun, WordForm::Plural },
    { "xes", "x", WordClass::Noun, WordForm::Plural },
    { "zes", "z", WordClass::Noun, WordForm::Plural },
    { "zzes", "z", WordClass::Noun, WordForm::Plural },
    { "ches", "ch", WordClass::Noun, WordForm::Plural },
    { "shes", "sh", WordClass::Noun, WordForm::Plural },
    { "men", "man", WordClass::Noun, WordForm::Plural },
    { "ies", "y", WordClass::Noun, WordForm::Plural },
    { "oes", "o", WordClass::Noun, WordForm::Plural },
    { "s", "", WordClass::Verb, WordForm::ThirdPerson },
    { "ies", "y", WordClass::Verb, WordForm::ThirdPerson },
    { "es", "e", WordClass::Verb, WordForm::ThirdPerson },
    { "es", "", WordClass::Verb, WordForm::ThirdPerson },
    { "zzes", "z", WordClass::Verb, WordForm::ThirdPerson },
    { "ed", "e", WordClass::Verb, WordForm::Past },
    { "ed", "", WordClass::Verb, WordForm::Past },
    { "ied", "y", WordClass::Verb, WordForm::Past },
    { "icked", "ic", WordClass::Verb, WordForm::Past },
    { "ing", "e", WordClass::Verb, WordForm::Gerund },
    { "ing", "", WordClass::Verb, WordForm::Gerund },
    { "ying", "ie", WordClass::Verb, WordForm::Gerund },
    { "icking", "ic", WordClass::Verb, WordForm::Gerund },
    { "er", "", WordClass::Adjective, WordForm::Comparative },
    { "er", "e", WordClass::Adjective, WordForm::Comparative },
    { "ier", "y", WordClass::Adjective, WordForm::Comparative },
    { "est", "", WordClass::Adjective, WordForm::Superlative },
    { "est", "e", WordClass::Adjective, WordForm::Superlative },
    { "iest", "y", WordClass::Adjective, WordForm::Superlative },
};

// The bases of a word, each once; the word itself and bases of one letter are no bases.
class BaseList
{
public:
    // Holds a reference to the word, which must outlive the list. In baseForms it is a local that
    // does.
    explicit BaseList(const QString& word)
        : m_word(word)
    {
    }

    void add(const QString& base, WordClass c, WordForm f)
    {
        // A base of fewer than two letters (such as "a" from "as") or equal to the word is
        // dropped. Duplicates are judged on base, class and form together, and case-sensitively.
        if (base.size() < 2 || base == m_word)
            return;
        const BaseForm b { base, c, f };
        if (!m_bases.contains(b))
            m_bases.append(b);
    }

    // A past tense's base stands for the past participle too.
    void addWithParticiple(const QString& base, WordClass c, WordForm f)
    {
        // Every past candidate is also added as a past participle, because regular verbs share one
        // spelling: "stopped" yields stop as both Past and PastParticiple.
        add(base, c, f);
        if (f == WordForm::Past)
            add(base, c, WordForm::PastParticiple);
    }

    // Moves the list out, leaving this object empty, so call it once.
    QList<BaseForm> take() { return std::move(m_bases); }

private:
    // A reference, not a copy: see the constructor.
    const QString& m_word;
    QList<BaseForm> m_bases;
};

void addSuffixBases(const QString& w, const QString& lower, BaseList& result)
{
    // Matching uses the lowercased word, but stems are cut from the original so the word's case
    // survives: "Stopped" yields "Stop". The suffix must be shorter than the word.
    const bool endsDoubleS = lower.endsWith(QLatin1String("ss"));
    for (const SuffixRule& rule : kSuffixRules) {
        const QLatin1String suffix(rule.suffix);
        if (!lower.endsWith(suffix) || lower.size() <= suffix.size())
            continue;
        // Only the bare "s" rules are skipped for -ss words. Rules such as "ses" still apply:
        // "glasses" yields "glass".
        if (endsDoubleS && suffix == QLatin1String("s"))
            continue; // glass, press: not a plural of glas
        // The plain stem is always added, even when the undoubling below also succeeds, so
        // "stopped" yields both "stopp" and "stop".
        const QString stem = w.chopped(suffix.size());
        result.addWithParticiple(stem + QLatin1String(rule.ending), rule.wordClass, rule.form);
        // stopped -> stop, bigger -> big
        const bool vowelSuffix = rule.ending[0] == '\0' && suffix != QLatin1String("s") && suffix != QLatin1String("es")
            && stem.size() >= 3;
        // Undoubling applies only to rules with an empty ending whose suffix is not s or es (that
        // is, ed, ing, er and est), to stems of at least three letters ending in a doubled
        // consonant. The shortened stem must have the consonant-vowel-consonant shape: "bigger"
        // gives "big", and "falling" also gives "fal". The consonant test is done on the lowercase
        // letter so that an uppercase vowel cannot pass.
        if (vowelSuffix && stem.back() == stem[stem.size() - 2] && isConsonant(stem.back().toLower())) {
            const QString undoubled = stem.chopped(1);
            if (endsConsonantVowelConsonant(undoubled.toLower()))
                result.addWithParticiple(undoubled, rule.wordClass, rule.form);
        }
    }
}

} // namespace

QList<BaseForm> Morphology::baseForms(QStringView word) const
{
    const QString w = word.toString();
    // Results come in a fixed order: exception-list bases per class (noun, verb, adjective,
    // adverb), then verb-table pasts and participles, then be/have forms, then suffix candidates.
    // Empty input matches nothing and yields an empty list.
    BaseList result(w);
    const auto add = [&result](const QString& base, WordClass c, WordForm f) { result.add(base, c, f); };

    // Irregular forms: the exception lists, and the verb table for when they are not loaded.
    const QString lower = w.toLower();
    const WordClass classes[] = { WordClass::Noun, WordClass::Verb, WordClass::Adjective, WordClass::Adverb };
    for (WordClass c : classes) {
        // Exceptions are looked up by the lowercased word. The bases are returned as they were
        // stored.
        const auto bases = m_bases[openClassIndex(c)].constFind(lower);
        if (bases == m_bases[openClassIndex(c)].cend())
            continue;
        for (const QString& base : *bases) {
            QList<WordForm> forms;
            classifyException(c, lower, base, &forms);
            for (WordForm f : forms)
                add(base, c, f);
        }
    }
    // A linear scan of the whole table on every call. It finds only exact table forms ("ran" gives
    // run); prefixed forms such as "outran" come only from the exception lists.
    for (auto it = irregularVerbs().cbegin(); it != irregularVerbs().cend(); ++it) {
        if (it->past == lower)
            add(it.key(), WordClass::Verb, WordForm::Past);
        if (it->participle == lower)
            add(it.key(), WordClass::Verb, WordForm::PastParticiple);
    }
    // Recognises is and has as third person and being as the gerund, checked against both be and
    // have.
    for (WordForm f : { WordForm::ThirdPerson, WordForm::Gerund }) {
        for (const char* base : { "be", "have" }) {
            if (specialVerbForm(QString::fromLatin1(base), f) == lower)
                add(QString::fromLatin1(base), WordClass::Verb, f);
        }
    }

    // Suffix rules run last. BaseList drops any candidate already added above with the same class
    // and form.
    addSuffixBases(w, lower, result);
    return result.take();
}

QString Morphology::irregularForm(const QString& base, WordClass wordClass, WordForm form, bool* known) const
{
    *known = false;
    // The known flag tells the caller that the answer is settled, even when the returned string is
    // empty. Verb forms are tried in order: be/have special forms first, then the verb table, then
    // the exception lists.
    if (wordClass == WordClass::Verb) {
        const QString special = specialVerbForm(base, form);
        if (!special.isEmpty()) {
            *known = true;
            return special;
        }
        QString prefix;
        // The table wins for past and participle, so its forms override the lists. A "-" field
        // ("lie") returns empty with known set, which blocks the regular "lied".
        const VerbParts* table = irregularVerb(base, &prefix);
        if (table && (form == WordForm::Past || form == WordForm::PastParticiple)) {
            *known = true;
            const QString& part = form == WordForm::Past ? table->past : table->participle;
            // An empty part stays empty even when a prefix was found, rather than becoming the
            // bare prefix.
            return part.isEmpty() ? part : prefix + part;
        }
    }
    const int index = openClassIndex(wordClass);
    if (index < 0)
        return {};
    // Only exception entries classified as the requested form count, each spelling once.
    const auto entries = m_forms[index].constFind(base);
    if (entries == m_forms[index].cend())
        return {};
    QStringList candidates;
    for (const Irregular& entry : *entries) {
        if (entry.form == form && !candidates.contains(entry.text))
            candidates.append(entry.text);
    }
    // A lone past candidate ending in -en or -wn is rejected with known left false, so inflectWord
    // falls back to the regular rule.
    if (candidates.size() == 1 && wordClass == WordClass::Verb && form == WordForm::Past
        && isParticipleOnly(candidates.first()))
        return {}; // molten, hewn: the past is regular (melted, hewed)
    // One candidate is the answer. None leaves known false so the regular rules decide.
    if (candidates.size() <= 1) {
        *known = !candidates.isEmpty();
        return candidates.value(0);
    }
    *known = true;
    // gripped and gript: the regular spelling, when it is among them.
    const QString regular = regularForm(base, wordClass, form);
    if (candidates.contains(regular))
        return regular;
    if (wordClass == WordClass::Verb && (form == WordForm::Past || form == WordForm::PastParticiple)) {
        // Of a past and a participle, the participle is the one in -n (bestrode, bestridden); the verbs
        // whose past ends in -n (ran, won) are in the table.
        QStringList participles;
        QStringList pasts;
        // Candidates ending in n or ne are taken as participles and the rest as pasts. Example:
        // "bestrode" and "bestridden" split one each, so each form gets a single answer.
        for (const QString& c : candidates)
            (c.endsWith(u'n') || c.endsWith(QLatin1String("ne")) ? participles : pasts).append(c);
        const QStringList& wanted = form == WordForm::Past ? pasts : participles;
        if (wanted.size() == 1)
            return wanted.first();
    }
    // Known but empty, so the caller does not fall back to the regular rules.
    return {}; // several forms and no way to choose
}

QString Morphology::inflectWord(const QString& word, WordClass wordClass, WordForm form) const
{
    // The base form returns the word unchanged, whatever its case.
    if (form == WordForm::Base)
        return word;
    const QString lower = word.toLower();
    if (lower != word) {
        // All-caps words only get a plural, made with a lowercase s ("CD" gives "CDs"). One
        // already ending in S, and every other form, gives empty.
        if (isAllCaps(word))
            return form == WordForm::Plural && !word.endsWith(u'S') ? word + u's' : QString();
        // Anything that is neither lowercase, all caps nor simply capitalised returns empty.
        if (capitalized(lower) != word)
            return {}; // iPhone, McDonald: no rule for mixed case
        // A capitalised -man is a name (Truman, Norman) unless it is a nationality (Englishman, Dutchman).
        if (wordClass == WordClass::Noun && form == WordForm::Plural && lower.endsWith(QLatin1String("man"))
            && !lower.endsWith(QLatin1String("shman")) && !lower.endsWith(QLatin1String("chman")))
            return word + u's';
        // A capitalised word is inflected in lowercase and capitalised again: "Englishman" becomes
        // "englishmen" and then "Englishmen". Empty stays empty.
        const QString inflected = inflectWord(lower, wordClass, form);
        return capitalized(inflected);
    }

    // Lowercase path: a known irregular answer wins even when it is empty, and only then are the
    // regular rules tried.
    bool known = false;
    const QString irregular = irregularForm(lower, wordClass, form, &known);
    if (known)
        return irregular;

    return regularForm(lower, wordClass, form);
}

QString Morphology::inflect(QStringView base, WordClass wordClass, WordForm form) const
{
    // Whitespace is trimmed and collapsed first, so later splits on single spaces never produce
    // empty words.
    const QString text = base.toString().simplified();
    if (text.isEmpty())
        return {};
    if (form == WordForm::Base)
        return text;

    // A phrase the exception lists know as a whole (blew one's nose, attorneys general).
    if (text.contains(u' ') || text.contains(u'-')) {
        // The whole phrase is looked up in lowercase before any splitting, so a listed phrase
        // overrides the head-word rules.
        bool known = false;
        const QString whole = irregularForm(text.toLower(), wordClass, form, &known);
        if (known)
            return whole;
    }

    // Spaces are handled before hyphens, so in "passer-by lane" the space split runs first and the
    // chosen word is then inflected through a recursive call.
    if (text.contains(u' ')) {
        // Adjective phrases go through inflectWord whole, where the space forces "more"/"most".
        if (wordClass == WordClass::Adjective)
            return inflectWord(text, wordClass, form); // "more well known"
        QStringList words = text.split(u' ');
        // Verbs use verbHead and all other classes use nounHead.
        const int head = wordClass == WordClass::Verb ? verbHead(words) : nounHead(words);
        // The recursive call lets a hyphenated head word ("mother-in-law") be handled by the
        // hyphen rules below. If the head cannot be inflected, the whole phrase gives empty.
        const QString inflected = inflect(words[head], wordClass, form);
        if (inflected.isEmpty())
            return {};
        words[head] = inflected;
        return words.join(u' ');
    }
    // Hyphenated adjectives skip this and go to inflectWord, which gives "more well-known". For
    // verbs the last part is inflected ("spoon-feed" gives "spoon-fed"); nouns use nounHead
    // ("mother-in-law" gives "mothers-in-law").
    if (text.contains(u'-') && wordClass != WordClass::Adjective) {
        QStringList parts = text.split(u'-');
        // mother-in-law -> mothers-in-law; otherwise the last part: spoon-fed, check-ins.
        int head = int(parts.size()) - 1;
        if (wordClass == WordClass::Noun)
            head = nounHead(parts);
        // A leading or trailing hyphen can leave the head part empty, and the result is then
        // empty.
        if (parts[head].isEmpty())
            return {};
        const QString inflected = inflectWord(parts[head], wordClass, form);
        if (inflected.isEmpty())
            return {};
        parts[head] = inflected;
        return parts.join(u'-');
    }
    return inflectWord(text, wordClass, form);
}

QString Morphology::looseStem(QStringView word)
{
    // A coarse lowercase stem, not a real base. It is static and uses no exception data.
    QString stem = word.toString().toLower();
    // The length limit keeps short words: "cities" gives "city" but "ties" is unchanged. A final s
    // is removed unless it doubles: "cats" gives "cat", "glass" is kept, and "buses" gives "buse".
    if (stem.size() > 4 && stem.endsWith(QLatin1String("ies")))
        stem.replace(stem.size() - 3, 3, QStringLiteral("y"));
    else if (stem.size() > 4 && stem.endsWith(u's') && !stem.endsWith(QLatin1String("ss")))
        stem.chop(1);
    return stem;
}
