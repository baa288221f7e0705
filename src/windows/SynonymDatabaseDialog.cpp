/*
 * Builds the synonym-database chooser from a TeamServerSetting and reads the user's choice back as
 * another. The host, port, database and user widgets are enabled only while the team server is
 * chosen. OK stays enabled for the local database, and for the server only once host and database
 * are non-blank. updateFields keeps this in step on every edit of those fields and on every change
 * of the server button.
 */
#include "SynonymDatabaseDialog.h"

#include "WindowLook.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Gives the line edit an object name and an accessible name, plus the setting's value as its
// starting text.
QLineEdit* field(QWidget* parent, const char* name, const QString& accessibleName, const QString& text)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAccessibleName(accessibleName);
    return edit;
}

} // namespace

SynonymDatabaseDialog::SynonymDatabaseDialog(const TeamServerSetting& setting, QWidget* parent)
    : QDialog(parent)
    , m_local(new QRadioButton(tr("Local (Words.mdb on this computer)"), this))
    , m_server(new QRadioButton(tr("Team server (PostgreSQL)"), this))
    , m_host(field(this, "txtServerHost", tr("Host"), setting.host))
    , m_port(new QSpinBox(this))
    , m_database(field(this, "txtServerDatabase", tr("Database"), setting.database))
    , m_user(field(this, "txtServerUser", tr("User"), setting.user))
{
    setObjectName(QStringLiteral("SynonymDatabaseDialog"));
    setWindowTitle(tr("Synonym Database"));
    m_local->setObjectName(QStringLiteral("optLocalDatabase"));
    m_server->setObjectName(QStringLiteral("optTeamServer"));
    (setting.useServer ? m_server : m_local)->setChecked(true);
    m_port->setObjectName(QStringLiteral("spnServerPort"));
    m_port->setAccessibleName(tr("Port"));
    // A stored port outside 1 to 65535 is clamped by setValue into this range.
    m_port->setRange(1, 65535);
    m_port->setValue(setting.port);

    auto* fields = new QFormLayout;
    fields->addRow(tr("Host:"), m_host);
    fields->addRow(tr("Port:"), m_port);
    fields->addRow(tr("Database:"), m_database);
    fields->addRow(tr("User:"), m_user);
    auto* note = new QLabel(tr("The password is read from ~/.pgpass, or asked for when the server wants it; "
                               "it is never stored in the settings."),
        this);
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    for (QLineEdit* edit : { m_host, m_database, m_user })
        connect(edit, &QLineEdit::textChanged, this, &SynonymDatabaseDialog::updateFields);
    // Choosing the local button unchecks the server button, so this one signal covers both
    // choices.
    connect(m_server, &QRadioButton::toggled, this, &SynonymDatabaseDialog::updateFields);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_local);
    layout->addWidget(m_server);
    layout->addLayout(fields);
    layout->addWidget(note);
    layout->addWidget(buttons);
    // The width comes from twips; the height is the layout's own size hint.
    resize(WindowLook::fromTwips(5400), sizeHint().height());
    // Sets the starting enabled state before the dialog first shows.
    updateFields();
}

TeamServerSetting SynonymDatabaseDialog::setting() const
{
    TeamServerSetting setting;
    setting.useServer = m_server->isChecked();
    setting.host = m_host->text().trimmed();
    setting.port = m_port->value();
    setting.database = m_database->text().trimmed();
    setting.user = m_user->text().trimmed();
    return setting;
}

void SynonymDatabaseDialog::updateFields()
{
    const bool server = m_server->isChecked();
    for (QWidget* widget : std::initializer_list<QWidget*> { m_host, m_port, m_database, m_user })
        widget->setEnabled(server);
    const TeamServerSetting chosen = setting();
    // The values are the trimmed ones, so a host of only spaces still disables OK; the user may be
    // left empty.
    m_ok->setEnabled(!server || (!chosen.host.isEmpty() && !chosen.database.isEmpty()));
}
