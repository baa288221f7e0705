#include "LanguageModel.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QVarLengthArray>

#include <sphinxbase/err.h>
#include <sphinxbase/logmath.h>
#include <sphinxbase/ngram_model.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>

namespace {

// sphinxbase's scores are integers in this log base; the base every Sphinx
// program uses keeps four decimal digits of a probability.
constexpr double LogBase = 1.0001;
// A longer word is not looked up; the model's words are much shorter.
constexpr int LongestWord = 64;

void dropSphinxMessages(void*, err_lvl_t, const char*, ...) { }

QString tr(const char* text)
{
    return QCoreApplication::translate("LanguageModel", text);
}

// Whether a model sphinxbase has read holds together: a cut binary file still "reads", with its
// word list missing or garbled. Every word must be there and found again by its spelling, the
// sentence marks must be known, and every word's score must be readable (as load() reads them).
bool usable(ngram_model_t* model)
{
    const int words = ngram_model_get_counts(model)[0];
    if (words <= 0 || ngram_wid(model, "<s>") < 0 || ngram_wid(model, "</s>") < 0)
        return false;
    for (int id = 0; id < words; ++id) {
        const char* word = ngram_word(model, id);
        if (!word || !*word || ngram_wid(model, word) != id)
            return false;
        int used = 0;
        ngram_ng_score(model, id, nullptr, 0, &used);
    }
    return true;
}

// sphinxbase reads an ARPA text to its end, whatever the end is: a file cut after a whole line of
// its last section reads as a smaller model. The format closes with "\end\"; a file without it
// was cut short. Binary models hold no "\data\" line and are left to the trial read.
bool arpaCutShort(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.read(4096).contains("\\data\\"))
        return false;
    constexpr qint64 Tail = 64;
    if (!file.seek(std::max<qint64>(0, file.size() - Tail)))
        return true;
    return !file.read(Tail).trimmed().endsWith("\\end\\");
}

// How a trial read of the model in a child process ended.
enum class TrialRead { Read, NotAModel, Crashed, NotRun };

// sphinxbase trusts the counts and offsets inside a model file: a damaged or cut file makes it
// read past its buffers and crash, which no check afterwards can catch. The file is therefore
// read first in a child process, where a crash costs nothing; only a model read there is read here.
TrialRead readInChild(const QByteArray& path, int* signal)
{
    const pid_t child = ::fork();
    if (child < 0)
        return TrialRead::NotRun;
    if (child == 0) {
        // Nothing but the read, then out at once: no exit handlers, no flushing of the parent's buffers.
        ::alarm(120);
        err_set_callback(dropSphinxMessages, nullptr);
        logmath_t* logMath = logmath_init(LogBase, 0, 0);
        ngram_model_t* model = logMath ? ngram_model_read(nullptr, path.constData(), NGRAM_AUTO, logMath) : nullptr;
        ::_exit(model && usable(model) ? 0 : 1);
    }
    int status = 0;
    pid_t waited = -1;
    do
        waited = ::waitpid(child, &status, 0);
    while (waited < 0 && errno == EINTR);
    if (waited < 0)
        return TrialRead::NotRun;
    if (WIFSIGNALED(status)) {
        *signal = WTERMSIG(status);
        return TrialRead::Crashed;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? TrialRead::Read : TrialRead::NotAModel;
}

} // namespace

LanguageModel::LanguageModel() = default;

LanguageModel::~LanguageModel()
{
    release();
}

QString LanguageModel::defaultPath()
{
    return QStringLiteral("/usr/share/pocketsphinx/model/en-us/en-us.lm.bin");
}

void LanguageModel::release()
{
    // The model does not free the log table it was given, whatever its header says.
    if (m_model)
        ngram_model_free(m_model);
    if (m_logMath)
        logmath_free(m_logMath);
    m_model = nullptr;
    m_logMath = nullptr;
    m_vocabularySize = 0;
    m_sentenceStart = m_sentenceEnd = NoWord;
}

bool LanguageModel::load(const QString& path, QString* error)
{
    release();
    m_path = path;
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        if (error)
            *error = tr("The language model %1 does not exist or cannot be read.").arg(path);
        return false;
    }
    int signal = 0;
    const TrialRead trial = arpaCutShort(path) ? TrialRead::NotAModel : readInChild(QFile::encodeName(path), &signal);
    if (trial == TrialRead::NotAModel) {
        if (error)
            *error = tr("The language model %1 could not be read: it is not a trigram model in ARPA or Sphinx "
                        "binary form, or it is damaged or cut short.")
                         .arg(path);
        return false;
    }
    if (trial == TrialRead::Crashed || trial == TrialRead::NotRun) {
        if (error)
            *error = trial == TrialRead::Crashed
                ? tr("The language model %1 is damaged or cut short: reading it failed (signal %2).")
                      .arg(path)
                      .arg(signal)
                : tr("The language model %1 could not be checked: no process could be started to read it.").arg(path);
        return false;
    }
    // sphinxbase writes its progress to stderr; the program reports failures
    // itself. The setting is process-wide, and nothing else here uses sphinxbase.
    err_set_callback(dropSphinxMessages, nullptr);
    m_logMath = logmath_init(LogBase, 0, 0);
    m_model = ngram_model_read(nullptr, QFile::encodeName(path).constData(), NGRAM_AUTO, m_logMath);
    if (!m_model) {
        release();
        if (error)
            *error = tr("The language model %1 could not be read: it is not a trigram model in ARPA or Sphinx "
                        "binary form.")
                         .arg(path);
        return false;
    }
    m_toLog10 = std::log10(LogBase);
    m_vocabularySize = ngram_model_get_counts(m_model)[0];
    m_sentenceStart = ngram_wid(m_model, "<s>");
    m_sentenceEnd = ngram_wid(m_model, "</s>");
    int lowest = 0;
    for (int id = 0; id < m_vocabularySize; ++id) {
        if (id == m_sentenceStart)
            continue; // never predicted, scored as impossible
        int used = 0;
        lowest = std::min(lowest, ngram_ng_score(m_model, id, nullptr, 0, &used));
    }
    m_unknownLog10 = float(lowest * m_toLog10);
    return true;
}

int LanguageModel::wordId(QStringView word) const
{
    if (!m_model || word.isEmpty() || word.size() > LongestWord)
        return NoWord;
    char buffer[LongestWord * 3 + 1];
    const QByteArray utf8 = word.toUtf8();
    std::copy(utf8.cbegin(), utf8.cend(), buffer);
    buffer[utf8.size()] = '\0';
    const int id = ngram_wid(m_model, buffer);
    return id < 0 || id >= m_vocabularySize ? NoWord : id;
}

int LanguageModel::scoreLocked(const int* ids, int i) const
{
    // sphinxbase wants the history nearest word first; an unknown word ends it.
    int history[2] = { NoWord, NoWord };
    int known = 0;
    while (known < 2 && i - 1 - known >= 0 && ids[i - 1 - known] >= 0) {
        history[known] = ids[i - 1 - known];
        ++known;
    }
    int used = 0;
    return ngram_ng_score(m_model, ids[i], history, known, &used);
}

float LanguageModel::log10Probability(const int* ids, int count, int from) const
{
    const int starts[2] = { 0, count };
    float out = 0.0f;
    log10Probabilities(ids, starts, 1, from, &out);
    return out;
}

void LanguageModel::log10Probabilities(const int* ids, const int* starts, int sequences, int from, float* out) const
{
    QVarLengthArray<qint64, 32> totals(sequences);
    QVarLengthArray<int, 32> unknown(sequences);
    int longest = 0;
    for (int k = 0; k < sequences; ++k) {
        totals[k] = 0;
        unknown[k] = 0;
        longest = std::max(longest, starts[k + 1] - starts[k]);
    }
    if (m_model) {
        QMutexLocker locker(&m_lock);
        // Position by position across the sequences, so equal histories come one after another.
        for (int i = from; i < longest; ++i) {
            for (int k = 0; k < sequences; ++k) {
                const int* sequence = ids + starts[k];
                if (i >= starts[k + 1] - starts[k])
                    continue;
                if (sequence[i] < 0)
                    ++unknown[k];
                else
                    totals[k] += scoreLocked(sequence, i);
            }
        }
    }
    for (int k = 0; k < sequences; ++k)
        out[k] = m_model ? float(totals[k] * m_toLog10) + unknown[k] * m_unknownLog10 : 0.0f;
}
