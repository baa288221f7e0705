/*
 * Shows the protected-word list one entry a line in a plain-text editor and, when asked, parses
 * the edited text back into a list.
 */
#include "ProtectedWordsDialog.h"

#include "WindowLook.h"
#include "WordProtection.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

ProtectedWordsDialog::ProtectedWordsDialog(const QStringList& entries, QWidget* parent)
    : QDialog(parent)
    , m_edit(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("ProtectedWordsDialog"));
    setWindowTitle(tr("Protected Words"));
    auto* label = new QLabel(tr("Words and phrases that never change, one a line (any letter case):"), this);
    label->setWordWrap(true);
    m_edit->setObjectName(QStringLiteral("txtProtected"));
    m_edit->setAccessibleName(tr("Protected words"));
    // Joining with LF puts one entry on each line, the layout entries() reads back.
    m_edit->setPlainText(entries.join(u'\n'));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
    resize(WindowLook::fromTwips(5000), WindowLook::fromTwips(5000));
}

QStringList ProtectedWordsDialog::entries() const
{
    // Reads the editor at the moment of the call, so it returns what is typed whether or not the
    // dialog was accepted.
    return parseProtectedList(m_edit->toPlainText());
}
