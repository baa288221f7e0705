#include "Windows.h"

#include "AppContext.h"
#include "ArticleState.h"
#include "DialogService.h"
#include "ErrorReport.h"
#include "Form1.h"
#include "Form3.h"
#include "Form4.h"
#include "Form5.h"
#include "ReviewDialog.h"
#include "RichTextBox.h"
#include "SpinHandoff.h"
#include "SynonymDatabase.h"
#include "SynonymEditing.h"
#include "TextAnalysis.h"
#include "VerdictStore.h"

Windows::Windows(AppContext& context)
    : m_context(context)
{
}

Windows::~Windows()
{
    delete m_review.data();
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

void Windows::openVerdicts()
{
    if (!m_context.db.isOpen())
        return;
    auto store = std::make_unique<VerdictStore>();
    QString error;
    if (!store->open(VerdictStore::pathBeside(m_context.db.filePath()), &error))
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
    if (m_flow.busy() || !m_flow.TextAnalysed || m_flow.TextReplaced)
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
    QObject::connect(m_review.data(), &QDialog::finished, editor,
        [this] { recolourWords(m_form4->editor(), m_context.state.WordTokens); });
    m_review->open();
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
        attachForm4(m_form4.get());
        m_form4->load();
    }
    return m_form4.get();
}

Form5* Windows::form5()
{
    if (!m_form5) {
        // Modal over the editor, which owns it.
        m_form5 = new Form5(*this, form4());
        attachForm5(m_form5.data());
        m_form5->load();
        // A window closed by its "< Back" comes back with the word still selected in the editor.
        m_form4->showSelectionIn(m_form5.data());
    }
    return m_form5.data();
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

bool Windows::useSynonymsForAllWords() const
{
    return m_context.state.UseSynonymsForAllWords;
}

void Windows::setUseSynonymsForAllWords(bool all)
{
    m_context.state.UseSynonymsForAllWords = all;
    if (m_form5)
        m_form5->showSpinMode();
    if (m_form4)
        m_form4->showSpinMode();
}

bool Windows::mayQuit(QWidget* owner)
{
    const qint32 unsaved = m_context.state.UnsavedArticles;
    if (unsaved <= 0)
        return true;
    const QString text = unsaved == 1
        ? QStringLiteral("Quit Vellumark? 1 generated article has not been saved.")
        : QStringLiteral("Quit Vellumark? %1 generated articles have not been saved.").arg(unsaved);
    return m_context.dialogs.message(
               owner, text, AppText::Title, DialogService::Icon::Question, DialogService::Buttons::YesNo)
        == DialogService::Answer::Yes;
}

void Windows::destroyForm5()
{
    if (!m_form5)
        return;
    Form5* form = m_form5.data();
    m_form5.clear();
    form->hide();
    // Its own handler may still be running.
    form->deleteLater();
}

void Windows::attachForm4(Form4* form)
{
    QObject::connect(form, &Form4::startSpinningClicked, form, [this] { startSpinning(*this); });
    QObject::connect(form, &Form4::reviewChangesClicked, form, [this] { openReview(); });
    QObject::connect(form, &Form4::addToSynonymDatabaseClicked, form, [this] {
        // A synonym edit while words are looked up would change what the analysis reads.
        if (!m_flow.busy())
            SynonymEditing::addToSynonymDatabase(*this);
    });
}

void Windows::attachForm5(Form5* form)
{
    QObject::connect(form, &Form5::synonymListReleased, form,
        [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& point) {
            SynonymEditing::synonymListReleased(*this, button, modifiers, point);
        });
}
