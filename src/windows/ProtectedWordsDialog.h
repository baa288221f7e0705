#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;

// "Protected Words": the user's list to edit, one word or phrase a line.
class ProtectedWordsDialog : public QDialog
{
    Q_OBJECT

public:
    ProtectedWordsDialog(const QStringList& entries, QWidget* parent);

    // The list as typed: trimmed, without empty lines or repeats.
    QStringList entries() const;
    QPlainTextEdit* editor() const { return m_edit; }

private:
    QPlainTextEdit* m_edit;
};
