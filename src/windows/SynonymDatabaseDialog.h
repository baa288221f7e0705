#pragma once

#include "Settings.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;
class QSpinBox;

// "Synonym Database": the local Words.mdb, or a team's database on a server named by its host,
// port, database and user. No password field: it comes from ~/.pgpass or is asked for when the
// server wants it, and never reaches the settings.
class SynonymDatabaseDialog : public QDialog
{
    Q_OBJECT

public:
    SynonymDatabaseDialog(const TeamServerSetting& setting, QWidget* parent);

    // The choice as the fields show it, blanks trimmed.
    TeamServerSetting setting() const;

private:
    // The server's fields count only for the team server; OK needs its host and database.
    void updateFields();

    QRadioButton* m_local;
    QRadioButton* m_server;
    QLineEdit* m_host;
    QSpinBox* m_port;
    QLineEdit* m_database;
    QLineEdit* m_user;
    QWidget* m_ok = nullptr;
};
