#pragma once

#include "DialogService.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

// Answers every dialog at once and records what was asked, so tests can
// assert "message X with title Y" or "error at step N" with nothing on screen.
class FakeDialogService : public DialogService
{
public:
    struct Shown
    {
        QString text;
        QString title;
        Icon icon;
        Buttons buttons;
    };

    Answer message(QObject* owner, const QString& text, const QString& title, Icon icon, Buttons buttons) override;
    QStringList openFiles(QObject* owner, const QString& title, const QStringList& filters) override;
    QString pickFolder(QObject* owner, const QString& title, const QString& startFolder) override;
    bool askPassword(QObject* owner, const QString& text, QString* password) override;
    QString saveFile(QObject* owner, const QString& title, const QString& filter) override;

    // Answers handed out in order; when empty, Ok (or Yes for Yes/No), an empty
    // file list and an empty folder.
    QQueue<Answer> answers;
    QQueue<QStringList> files;
    QQueue<QString> folders;
    // Typed passwords handed out in order; when empty, the prompt is cancelled.
    QQueue<QString> passwords;
    // Paths the save-file dialog gives, in order; when empty, it is cancelled.
    QQueue<QString> savePaths;

    QList<Shown> messages;
    QStringList fileDialogTitles;
    QStringList fileDialogFilters;
    QStringList folderTitles;
    QStringList folderStarts;
    QStringList passwordPrompts;
    QStringList saveTitles;
    QStringList saveFilters;

    // Texts of the messages shown, in order.
    QStringList texts() const;
    // The error reports shown (title "Application Error").
    QList<Shown> errors() const;
    void clear();
};
