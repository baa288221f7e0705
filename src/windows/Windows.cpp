#include "Windows.h"

#include "AppContext.h"
#include "Form1.h"
#include "Form3.h"
#include "Form4.h"
#include "Form5.h"
#include "SpinHandoff.h"
#include "SynonymEditing.h"

Windows::Windows(AppContext& context)
    : m_context(context)
{
}

Windows::~Windows()
{
    delete m_form5.data();
    m_form4.reset();
    m_form1.reset();
}

bool Windows::start()
{
    return form1()->load();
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
    // A re-created "Spin Options" window has "Use synonym for all words"
    // selected; no window is created just to read that.
    return m_form5.isNull() || m_form5->useSynonymsForAllWords();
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
