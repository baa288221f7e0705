#include "Windows.h"

#include "AppContext.h"
#include "ArticleCount.h"
#include "ArticleState.h"
#include "Blanks.h"
#include "BusyPointer.h"
#include "DatabaseChoice.h"
#include "DialogService.h"
#include "ErrorReport.h"
#include "FileSaver.h"
#include "Form1.h"
#include "Form2.h"
#include "Form3.h"
#include "Form4.h"
#include "Form5.h"
#include "ReviewDialog.h"
#include "RichTextBox.h"
#include "Settings.h"
#include "SiteVerdicts.h"
#include "SpinEngine.h"
#include "SpinSlots.h"
#include "SpintaxSpin.h"
#include "SynonymDatabase.h"
#include "SynonymDatabaseDialog.h"
#include "SynonymMaintenance.h"
#include "TextAnalysis.h"
#include "VerdictStore.h"
#include "Verdicts.h"

#include <QScopedValueRollback>

#include <optional>

namespace {

// The step numbers the error report shows.
constexpr int ShowResultsStep = 272;
constexpr int SelectedItemStep = 100;
constexpr int EditTitleStep = 102;
constexpr int EditTextStep = 104;
constexpr int OpenDatabaseStep = 116;
const QString NoSelectedItem = QStringLiteral("Object variable or With block variable not set");
const QString NoSuchArticle = QStringLiteral("Subscript out of range");

const QString NoSynonymsMessage
    = QStringLiteral("Nothing to spin: no word of this text has a synonym to put in its place.");
const QString NothingTickedMessage = QStringLiteral(
    "Nothing to spin: \"Use synonym for selected words only\" is set and no synonym is ticked. "
    "Click a word and tick its synonyms in \"Spin Options\", or choose \"Use synonym for all words\" there.");

}

Windows::Windows(AppContext& context)
    : m_context(context)
{
}

Windows::~Windows()
{
    delete m_review.data();
    delete m_databaseDialog.data();
    delete m_form5.data();
    m_form4.reset();
    m_form1.reset();
}

bool Windows::start()
{
    if (!form1()->load())
        return false;
    openVerdicts();
    return true;
}

// The verdicts live in their own file beside the local database, so an upgrade or a rebuilt
// database keeps them; on a team database too, which has the verdicts pushed to it besides.
// Without the file the program works as before, with nothing remembered.
void Windows::openVerdicts()
{
    if (!m_context.db.isOpen())
        return;
    auto store = std::make_unique<VerdictStore>();
    QString error;
    if (!store->open(VerdictStore::pathBeside(localDatabasePath(m_context)), &error))
        return;
    m_verdicts = std::move(store);
    m_context.verdicts = m_verdicts.get();
}

ReviewDialog* Windows::reviewDialog() const
{
    return m_review.data();
}

void Windows::openReview()
{
    if (m_activity != Activity::Idle || m_editorText != EditorText::Analysed)
        return;
    if (m_review && m_review->isVisible()) {
        m_review->raise();
        return;
    }
    // One closed a moment ago may still wait for its deletion.
    delete m_review.data();
    Form4* editor = form4();
    m_review = new ReviewDialog(m_context, m_context.verdicts, editor->editor().plainText(), editor);
    m_review->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(m_review.data(), &QDialog::finished, editor, [this] {
        recolourWords(m_form4->editor(), m_context.state);
        m_form4->showSentenceSites();
        // Its "Approved only" is the spin editor's too.
        m_form4->showOptions();
        m_form4->showSpinMode();
        choicesChanged();
    });
    m_review->open();
}

SynonymDatabaseDialog* Windows::databaseDialog() const
{
    return m_databaseDialog.data();
}

void Windows::chooseSynonymDatabase()
{
    if (busy())
        return;
    if (m_databaseDialog) {
        m_databaseDialog->raise();
        return;
    }
    Form4* editor = form4();
    m_databaseDialog = new SynonymDatabaseDialog(m_context.settings.teamServer(), editor);
    m_databaseDialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(m_databaseDialog.data(), &QDialog::accepted, editor,
        [this, dialog = m_databaseDialog.data()] { switchDatabase(dialog->setting()); });
    m_databaseDialog->open();
}

void Windows::switchDatabase(const TeamServerSetting& chosen)
{
    Form4* editor = form4();
    const QString before = m_context.db.filePath();
    if (m_context.db.isOpen() && before == (chosen.useServer ? teamServerUrl(chosen) : localDatabasePath(m_context))) {
        m_context.settings.setTeamServer(chosen);
        return;
    }
    StepRunner steps(m_context.dialogs, editor, QStringLiteral("Form4"), QStringLiteral("btnSynonymDatabase_Click"));
    QString error;
    const bool opened = chosen.useServer && openTeamServer(m_context, editor, chosen, &error);
    if (chosen.useServer && !opened && !offerLocalDatabase(m_context, editor, error)) {
        // Declined: the database in use before stays.
        if (!before.isEmpty() && !m_context.db.open(before, &error))
            steps.fail(OpenDatabaseStep, error);
        return;
    }
    if (!opened && !m_context.db.open(localDatabasePath(m_context), &error)) {
        steps.fail(OpenDatabaseStep, error);
        return;
    }
    m_context.settings.setTeamServer(chosen);
    m_context.team = {};
    // What the editor shows was looked up in the other database.
    if (m_editorText == EditorText::Analysed)
        returnAfterSynonymEdit();
}

Form1* Windows::form1()
{
    if (!m_form1)
        m_form1 = std::make_unique<Form1>(*this);
    return m_form1.get();
}

Form4* Windows::form4()
{
    if (!m_form4) {
        m_form4 = std::make_unique<Form4>(*this);
        m_form4->load();
    }
    return m_form4.get();
}

// The results window is loaded on its first use and lives until the program ends.
Form3* Windows::form3()
{
    if (!m_form3) {
        m_form3 = std::make_unique<Form3>(*this);
        m_form3->load();
    }
    return m_form3.get();
}

Form5* Windows::spinOptions() const
{
    return m_form5.data();
}

bool Windows::useSynonymsForAllWords() const
{
    return m_context.state.UseSynonymsForAllWords;
}

void Windows::setUseSynonymsForAllWords(bool all)
{
    const bool changed = m_context.state.UseSynonymsForAllWords != all;
    m_context.state.UseSynonymsForAllWords = all;
    // Blue says what the spin may change, and the mode decides that for every word with synonyms.
    if (changed && m_form4 && m_editorText == EditorText::Analysed)
        recolourWords(m_form4->editor(), m_context.state);
    if (m_form5)
        m_form5->showSpinMode();
    if (m_form4)
        m_form4->showSpinMode();
}

void Windows::showSelection()
{
    if (m_form4)
        m_form4->showSelection();
    if (m_form5)
        m_form5->showSelection();
}

void Windows::analyseArticle()
{
    if (busy())
        return;
    Form1* input = form1();
    StepRunner steps(m_context.dialogs, input, QStringLiteral("Form1"), QStringLiteral("PushButton3_Click"));
    BusyPointer busyPointer;
    Form4* editor = form4();
    // The text goes over without its formats and with its blanks trimmed, in
    // one setting: the analysis keeps only the plain text, and copying the
    // formats, or setting a long article twice, would cost a large share of the
    // analysis for nothing.
    editor->showText(trimBlanks(input->editor().plainText()));
    m_context.state.Spintax.reset();
    input->hide();
    editor->show();
    m_editedArticle = -1;
    editor->showArticleName(QString());
    analyseEditorText(steps);
}

bool Windows::analyseEditorText(StepRunner& steps)
{
    Form4* editor = form4();
    editor->editor().setFocus();
    editor->editor().setSelectionColour(Qt::black);
    m_selection.clear();
    showSelection();

    m_activity = Activity::Analysing;
    m_editorText = EditorText::Unanalysed;
    editor->setAnalysing(true);
    AnalysisRun run;
    run.wanted = [this] { return m_activity == Activity::Analysing; };
    run.choicesToRestore = std::exchange(m_choicesToRestore, {});
    run.contextOffReported = &m_contextOffReported;
    const bool finished = analyseText(m_context, editor->editor(), editor->analysisProgress(), steps, run);
    editor->setAnalysing(false);
    // Abandoned, "< Back" has set the state already.
    if (finished) {
        m_editorText = EditorText::Analysed;
        m_activity = Activity::Idle;
        editor->showSentenceSites();
    }
    return finished;
}

void Windows::returnToInput()
{
    ArticleState& state = m_context.state;
    state.WordGroups.clear();
    state.WordTokens.clear();
    state.SentenceSites.clear();
    state.SwitchedOffSites.clear();
    state.AcceptedSiteForms.clear();
    // The input window takes the text shown, the groups' first alternatives: an article from now on.
    state.Spintax.reset();
    m_selection.clear();
    showSelection();
    m_editorText = EditorText::Unanalysed;
    // An analysis still colouring words sees this and stops.
    if (m_activity == Activity::Analysing)
        m_activity = Activity::Idle;
    Form4* editor = form4();
    editor->clearAnalysis();
    // An article put back from the results leaves the original in the input window unless the
    // user wants it replaced.
    if (m_editedArticle < 0 || editedArticleReplacesOriginal())
        form1()->setArticleContent(editor->editor().content());
    m_editedArticle = -1;
    editor->showArticleName(QString());
    form1()->show();
    editor->hide();
}

void Windows::editorTextChanged()
{
    // The analysis describes the text it read; a text put here since has no words to click.
    if (m_editorText == EditorText::Analysed)
        m_editorText = EditorText::Replaced;
    m_selection.clear();
    showSelection();
}

void Windows::selectWord(qint32 token)
{
    const WordTokens& tokens = m_context.state.WordTokens;
    m_selection.clear();
    if (token >= 0 && token < tokens.size()) {
        m_selection.token = token;
        m_selection.word = tokens.at(token).Text;
    }
    showSelection();
    if (m_selection.isEmpty())
        return;
    // Choosing synonyms for a word means spinning the chosen words.
    const WordToken& selected = tokens.at(token);
    if (selected.Protected == Protection::None && !selected.Synonyms.isEmpty())
        setUseSynonymsForAllWords(false);
}

void Windows::openSpintax(const SpintaxDocument& document)
{
    if (busy())
        return;
    Form1* input = form1();
    StepRunner steps(m_context.dialogs, input, QStringLiteral("Form1"), QStringLiteral("PushButton9_Click"));
    BusyPointer busyPointer;
    Form4* editor = form4();
    editor->showText(document.baseText());
    m_context.state.Spintax = document;
    input->hide();
    editor->show();
    m_editedArticle = -1;
    editor->showArticleName(QString());
    analyseEditorText(steps);
}

void Windows::selectGroup(qint32 ordinal)
{
    const std::optional<SpintaxDocument>& document = m_context.state.Spintax;
    const qint32 group = document ? document->topLevelGroup(ordinal) : -1;
    m_selection.clear();
    if (group >= 0) {
        m_selection.group = ordinal;
        m_selection.word = document->groupSpintax(group);
    }
    showSelection();
}

bool Windows::setGroupAlternatives(const QStringList& alternatives)
{
    std::optional<SpintaxDocument>& document = m_context.state.Spintax;
    if (busy() || !document || m_selection.group < 0 || m_editorText != EditorText::Analysed)
        return false;
    const QString shown = document->baseText();
    qsizetype failed = 0;
    SpintaxError error;
    if (!document->replaceAlternatives(m_selection.group, alternatives, &failed, &error)) {
        QWidget* owner = m_form5 ? static_cast<QWidget*>(m_form5.data()) : form4();
        m_context.dialogs.message(owner,
            QStringLiteral("Alternative %1 is not valid spintax: %2.").arg(failed + 1).arg(error.toString()),
            AppText::Title, DialogService::Icon::Warning);
        return false;
    }
    if (document->baseText() == shown)
        selectGroup(m_selection.group);
    else
        reanalyseSpintax();
    return true;
}

void Windows::reanalyseSpintax()
{
    const qint32 ordinal = m_selection.group;
    const bool spinOptionsOpen = m_form5;
    closeSpinOptions();
    Form4* editor = form4();
    editor->clearAnalysis();
    editor->showText(m_context.state.Spintax->baseText());
    StepRunner steps(m_context.dialogs, editor, QStringLiteral("Form5"), QStringLiteral("cmdChangeAlternative_Click"));
    bool finished = false;
    {
        BusyPointer busyPointer;
        finished = analyseEditorText(steps);
    }
    if (!finished)
        return;
    selectGroup(ordinal);
    if (spinOptionsOpen)
        openSpinOptions();
}

void Windows::saveAsSpintax(QWidget* owner)
{
    if (busy())
        return;
    if (m_editorText != EditorText::Analysed) {
        m_context.dialogs.inform(owner,
            QStringLiteral("Nothing to save as spintax: this text has not been analysed. "
                           "Press \"< Back\", then \"Next >\", to analyse it."));
        return;
    }
    const QString path = m_context.dialogs.saveFile(
        owner, QStringLiteral("Save As Spintax"), QStringLiteral("Spintax Documents (*.spintax);;Text Files (*.txt)"));
    if (path.isEmpty()) // cancelled
        return;
    const QScopedValueRollback saving(m_activity, Activity::Saving);
    BusyPointer busyPointer;
    ArticleState& state = m_context.state;
    // The choices as the spin sees them: "Approved only" narrows them for the file as for the spin.
    WordTokens tokens = state.WordTokens;
    WordGroups groups = state.WordGroups;
    if (m_context.settings.approvedOnly())
        keepApprovedOnly(tokens, groups, userVerdicts(m_context));
    const QString text = choicesSpintax(form4()->editor().plainText(), tokens, useSynonymsForAllWords(),
        state.SentenceSites, state.Spintax ? &*state.Spintax : nullptr);
    // The file ends with a line break, as the command-line tool prints it.
    QString error;
    if (!FileSaver::save(path, (text + QStringLiteral("\r\n")).toUtf8(), &error))
        m_context.dialogs.message(owner, QStringLiteral("The spintax could not be saved: %1").arg(error),
            AppText::Title, DialogService::Icon::Warning);
}

void Windows::protectionChanged()
{
    if (m_selection.group >= 0)
        selectGroup(m_selection.group);
    else if (!m_selection.isEmpty())
        selectWord(m_selection.token);
}

void Windows::selectedChoicesChanged()
{
    if (m_form4 && m_editorText == EditorText::Analysed && m_selection.token >= 0)
        recolourWords(m_form4->editor(), m_context.state, { m_selection.token });
}

void Windows::choicesChanged()
{
    // The ticks of every occurrence of the word changed: their marks follow.
    if (m_form4 && m_editorText == EditorText::Analysed) {
        for (const WordGroup& group : std::as_const(m_context.state.WordGroups)) {
            if (group.Tokens.contains(m_selection.token)) {
                recolourWords(m_form4->editor(), m_context.state, group.Tokens);
                break;
            }
        }
    }
    // As a click on the word: the stored choices shown again, and the spin mode they mean.
    selectWord(m_selection.token);
}

void Windows::openSpinOptions()
{
    if (m_form5)
        return;
    // Modal over the editor, which owns it; it is created for each opening and shows the
    // selection and the spin mode as they are now.
    m_form5 = new Form5(*this, form4());
    m_form5->setWindowModality(Qt::ApplicationModal);
    m_form5->load();
    m_form5->showSelection();
    m_form5->show();
}

void Windows::closeSpinOptions()
{
    if (!m_form5)
        return;
    Form5* form = m_form5.data();
    m_form5.clear();
    form->hide();
    // Its own handler may still be running.
    form->deleteLater();
}

bool Windows::editedArticleReplacesOriginal()
{
    const QString text = QStringLiteral("Put Article %1 into the input window in place of the original article?\r\n\r\n"
                                        "No keeps the original article there.")
                             .arg(m_editedArticle + 1);
    return m_context.dialogs.message(
               form4(), text, AppText::Title, DialogService::Icon::Question, DialogService::Buttons::YesNo)
        == DialogService::Answer::Yes;
}

bool Windows::mayReplaceArticles(QWidget* owner)
{
    const qsizetype unsaved = m_context.state.UnsavedArticles.size();
    if (unsaved <= 0)
        return true;
    const QString text = unsaved == 1
        ? QStringLiteral("Spin again? 1 generated article has not been saved; the new articles replace it.")
        : QStringLiteral("Spin again? %1 generated articles have not been saved; the new articles replace them.")
              .arg(unsaved);
    return m_context.dialogs.message(
               owner, text, AppText::Title, DialogService::Icon::Question, DialogService::Buttons::YesNo)
        == DialogService::Answer::Yes;
}

bool Windows::refuseEmptySpin()
{
    ArticleState& state = m_context.state;
    // Sentences rewritten are changes enough, without a single word's synonym, and so are the
    // groups of a spintax document.
    if (canChangeAnyWord(state.WordTokens, useSynonymsForAllWords()) || anySiteEnabled(state.SentenceSites)
        || (state.Spintax && state.Spintax->combinations() > 1))
        return false;
    const bool anySynonym = canChangeAnyWord(state.WordTokens, true);
    m_context.dialogs.inform(form4(), anySynonym ? NothingTickedMessage : NoSynonymsMessage);
    return true;
}

namespace {

// "Approved only" narrows the offer for the spin alone: the editor and "Spin Options" keep
// showing the article's whole offer, and the setting can be turned off again.
SpinResult spinWithApprovedOnly(AppContext& context, const SpinRequest& request)
{
    ArticleState& state = context.state;
    if (!context.settings.approvedOnly())
        return spin(state, request);
    const WordTokens keptWords = state.WordTokens;
    const SentenceSites keptSites = state.SentenceSites;
    keepApprovedChanges(state, userVerdicts(context));
    const SpinResult result = spin(state, request);
    state.WordTokens = keptWords;
    state.SentenceSites = keptSites;
    return result;
}

} // namespace

void Windows::startSpinning()
{
    // During "Next >" the tokens are not there yet; during a save the results
    // window reads the articles a spin would replace.
    if (busy())
        return;
    const QScopedValueRollback spinning(m_activity, Activity::Spinning);
    Form4* editor = form4();
    if (editor->refuseReplacedText() || refuseEmptySpin() || !mayReplaceArticles(editor))
        return;
    // Each spin lists its own articles: the analysed text as Article 1, then its variants.
    ArticleState& state = m_context.state;
    state.SpunArticles.clear();
    state.SpunArticles.appendEmpty();
    state.CurrentArticle = 0;
    state.UnsavedArticles.clear();
    StepRunner steps(m_context.dialogs, editor, QStringLiteral("Form4"), QStringLiteral("PushButton8_Click"));
    std::optional<BusyPointer> busyPointer(std::in_place);

    // Everything the spin needs comes from the settings and the shared state.
    const Settings& settings = m_context.settings;
    SpinRequest request;
    request.countText = settings.articleCountText();
    request.useSynonymsForAllWords = useSynonymsForAllWords();
    request.baseText = editor->editor().plainText();
    request.spreadChanges = settings.spreadChanges();
    request.matchLetterCase = settings.matchLetterCase();
    const SpinResult result = spinWithApprovedOnly(m_context, request);
    for (const SpinFailure& failure : result.failures)
        steps.fail(failure.step, failure.description);
    qint32 wanted = 0;
    if (wholeArticleCount(request.countText, &wanted) && result.variantCount < wanted)
        m_context.dialogs.inform(editor,
            result.variantCount == 1
                ? QStringLiteral("Only 1 different article exists with these choices.")
                : QStringLiteral("Only %1 different articles exist with these choices.").arg(result.variantCount));
    for (int k = result.firstVariant; k >= 0 && k < result.firstVariant + result.variantCount; ++k)
        m_context.state.UnsavedArticles.insert(k);

    QString error;
    Form3* results = form3();
    results->showUniqueness(result.baseIndex, result.firstVariant, result.variantCount);
    if (!results->fillArticleList(&error))
        steps.fail(ShowResultsStep, error);
    // The normal pointer comes back before the results window shows.
    busyPointer.reset();
    results->show();
    editor->hide();
}

void Windows::strengthChanged()
{
    // Unanalysed, or another text in the editor: the next analysis reads the strength.
    if (m_activity != Activity::Idle || m_editorText != EditorText::Analysed)
        return;
    BusyPointer busyPointer;
    reofferWords(m_context, form4()->editor(), &m_contextOffReported);
    showSelection();
}

void Windows::verdictsChanged()
{
    if (m_activity != Activity::Idle || m_editorText != EditorText::Analysed)
        return;
    BusyPointer busyPointer;
    reofferWords(m_context, form4()->editor(), &m_contextOffReported);
    refindSentenceSites(m_context, form4()->editor(), form4()->editor().plainText());
    form4()->showSentenceSites();
    showSelection();
}

void Windows::rewritesChanged()
{
    if (m_activity != Activity::Idle || m_editorText != EditorText::Analysed)
        return;
    refindSentenceSites(m_context, form4()->editor(), form4()->editor().plainText());
    form4()->showSentenceSites();
}

void Windows::switchSentenceSite(qint32 position)
{
    if (m_activity != Activity::Idle || m_editorText != EditorText::Analysed)
        return;
    SentenceSites& sites = m_context.state.SentenceSites;
    const qsizetype site = siteAt(sites, position);
    if (site < 0)
        return;
    const QList<bool> rewritten = rewrittenTokens(sites, m_context.state.WordTokens);
    switchArticleSite(m_context.state, site, !sites.at(site).enabled);
    recolourRewrittenWords(form4()->editor(), m_context.state, rewritten);
    form4()->showSentenceSites();
}

bool Windows::runForm2(bool editMode, const QString& synonym, QWidget* owner)
{
    Form2 form(m_context, owner);
    form.booEditMode = editMode;
    form.selectedWord = m_selection.word;
    form.selectedSynonym = synonym;
    form.load();
    return form.exec() == QDialog::Accepted;
}

void Windows::returnAfterSynonymEdit()
{
    const bool spinOptionsOpen = m_form5;
    closeSpinOptions();
    // A text typed over the analysis has no choices to keep: it needs the input window's "Next >".
    if (m_editorText != EditorText::Analysed) {
        returnToInput();
        return;
    }
    const ArticleState& state = m_context.state;
    Form4* editor = form4();
    m_choicesToRestore = SpinChoices::keepChoices(editor->editor().plainText(), state.WordTokens, state.WordGroups);
    const WordSelection selected = m_selection;
    // The same text analysed again in place: the edited word shows its new synonyms, every
    // choice made stays, and the article put back from the results keeps its name.
    editor->clearAnalysis();
    StepRunner steps(m_context.dialogs, editor, QStringLiteral("Form1"), QStringLiteral("PushButton3_Click"));
    bool finished = false;
    {
        BusyPointer busyPointer;
        finished = analyseEditorText(steps);
    }
    if (!finished || selected.token < 0 || selected.token >= state.WordTokens.size())
        return;
    // Selected again as it was, without the click's change of the spin mode.
    m_selection = selected;
    showSelection();
    if (spinOptionsOpen)
        openSpinOptions();
}

void Windows::addToSynonymDatabase()
{
    if (busy())
        return;
    // A group of a spintax document takes its alternatives in "Spin Options", not from the database.
    if (trimBlanks(m_selection.word).isEmpty() || m_selection.group >= 0) {
        m_context.dialogs.inform(form4(), MaintenanceText::SelectWordFirst);
        return;
    }
    if (runForm2(false, QString(), form4()))
        returnAfterSynonymEdit();
}

void Windows::editSynonym(const QString& synonym)
{
    // Only after Form2 is gone: returning closes "Spin Options", which owns it.
    if (m_form5 && runForm2(true, synonym, m_form5))
        returnAfterSynonymEdit();
}

void Windows::deleteSynonym(const QString& synonym)
{
    QWidget* owner = m_form5 ? static_cast<QWidget*>(m_form5.data()) : form4();
    StepRunner steps(m_context.dialogs, owner, QStringLiteral("Form5"), QStringLiteral("lvwReplacement_MouseUp"));
    if (m_context.dialogs.message(owner, MaintenanceText::ConfirmDelete.arg(synonym, m_selection.word),
            MaintenanceText::ConfirmDeleteTitle, DialogService::Icon::Question, DialogService::Buttons::YesNo)
        != DialogService::Answer::Yes)
        return;
    const MaintenanceResult result = SynonymMaintenance(m_context.db).deleteSynonym(m_selection.word, synonym);
    if (result.outcome == MaintenanceOutcome::Failed) {
        steps.fail(result.step, result.error);
        return;
    }
    if (!result.done()) // the synonym is no longer there
        return;
    m_context.dialogs.message(owner, result.message, result.title, DialogService::Icon::None);
    returnAfterSynonymEdit();
}

void Windows::editArticle(int item)
{
    ArticleState& state = m_context.state;
    Form3* results = form3();
    StepRunner steps(m_context.dialogs, results, QStringLiteral("Form3"), QStringLiteral("PushButton1_Click"));
    if (item <= 0)
        steps.fail(SelectedItemStep, NoSelectedItem);
    // The steps go on with CurrentArticle as it is, even after a failure above.
    const int k = item > 0 ? item - 1 : state.CurrentArticle;
    const bool exists = k >= 0 && k < state.SpunArticles.size();
    if (exists) {
        state.setTitle(state.SpunArticles.title(k));
        form1()->showArticleTitle();
    } else {
        steps.fail(EditTitleStep, NoSuchArticle);
    }
    if (exists) { // the editor recounts and drops the blue
        form4()->showText(state.SpunArticles.text(k));
        // The original stays where it is: the article shown is only the one to edit.
        m_editedArticle = k == state.CurrentArticle ? -1 : k;
        form4()->showArticleName(QStringLiteral("Article %1 (not analysed)").arg(k + 1));
    } else {
        steps.fail(EditTextStep, NoSuchArticle);
    }
    form4()->show();
    results->hide();
}

void Windows::startNewArticle()
{
    ArticleState& state = m_context.state;
    // A new article goes into a new slot; the spun ones stay in the list.
    state.CurrentArticle = state.SpunArticles.upperBound() + 1;
    state.SpunArticles.appendEmpty();
    form1()->showNewArticle();
    form1()->show();
    form3()->hide();
}

void Windows::setSaving(bool saving)
{
    if (saving)
        m_activity = Activity::Saving;
    else if (m_activity == Activity::Saving)
        m_activity = Activity::Idle;
}

bool Windows::mayQuit(QWidget* owner)
{
    const qsizetype unsaved = m_context.state.UnsavedArticles.size();
    if (unsaved <= 0)
        return true;
    const QString text = unsaved == 1
        ? QStringLiteral("Quit Vellumark? 1 generated article has not been saved.")
        : QStringLiteral("Quit Vellumark? %1 generated articles have not been saved.").arg(unsaved);
    return m_context.dialogs.message(
               owner, text, AppText::Title, DialogService::Icon::Question, DialogService::Buttons::YesNo)
        == DialogService::Answer::Yes;
}
