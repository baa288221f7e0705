/*
 * Declares the Qt-backed DialogService; each member overrides a DialogService method, and the
 * class holds no state.
 */
#pragma once

#include "DialogService.h"

// The dialogs the user sees: QMessageBox, QFileDialog, the folder picker and QInputDialog.
class QtDialogService : public DialogService
{
public:
    // This Ok default applies only to calls made through a QtDialogService; calls through a
    // DialogService use that declaration's default.
    Answer message(
        QObject* owner, const QString& text, const QString& title, Icon icon, Buttons buttons = Buttons::Ok) override;
    QStringList openFiles(QObject* owner, const QString& title, const QStringList& filters) override;
    QString pickFolder(QObject* owner, const QString& title, const QString& startFolder) override;
    bool askPassword(QObject* owner, const QString& text, QString* password) override;
    QString saveFile(QObject* owner, const QString& title, const QString& filter) override;
};
