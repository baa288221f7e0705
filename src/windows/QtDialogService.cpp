/*
 * Answers the program's dialog requests with standard Qt dialogs. Each dialog is parented to the
 * owner's top-level window and runs modally. Text is given plain line breaks before it reaches a
 * label.
 */
#include "QtDialogService.h"

#include "ErrorReport.h"
#include "Icons.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>

namespace {

// A null or non-widget owner gives a parentless dialog; a child widget is lifted to its top-level
// window.
QWidget* ownerWidget(QObject* owner)
{
    QWidget* widget = qobject_cast<QWidget*>(owner);
    return widget ? widget->window() : nullptr;
}

QMessageBox::Icon boxIcon(DialogService::Icon icon)
{
    switch (icon) {
    case DialogService::Icon::Information:
        return QMessageBox::Information;
    case DialogService::Icon::Warning:
        return QMessageBox::Warning;
    case DialogService::Icon::Critical:
        return QMessageBox::Critical;
    case DialogService::Icon::Question:
        return QMessageBox::Question;
    case DialogService::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The messages keep CR LF and bare CR as the program writes them; a label shows
// only LF as a line break.
QString displayText(QString text)
{
    // CR LF is replaced first; replacing a lone CR first would turn "a\r\nb" into "a\n\nb", an
    // extra empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

}

DialogService::Answer QtDialogService::message(
    QObject* owner, const QString& text, const QString& title, Icon icon, Buttons buttons)
{
    QMessageBox box(ownerWidget(owner));
    box.setWindowTitle(title);
    box.setWindowIcon(Icons::program());
    box.setIcon(boxIcon(icon));
    // Plain text, so angle brackets in a message show as typed rather than as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(text));
    if (buttons == Buttons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Ok:
        return Answer::Ok;
    // Any other result, such as the box closed without a button, counts as No for yes/no questions
    // and as Ok otherwise.
    default:
        return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
}

QStringList QtDialogService::openFiles(QObject* owner, const QString& title, const QStringList& filters)
{
    // ";;" is the separator QFileDialog expects between filters.
    return QFileDialog::getOpenFileNames(ownerWidget(owner), title, QString(), filters.join(QStringLiteral(";;")));
}

QString QtDialogService::pickFolder(QObject* owner, const QString& title, const QString& startFolder)
{
    return QFileDialog::getExistingDirectory(ownerWidget(owner), title, startFolder, QFileDialog::ShowDirsOnly);
}

bool QtDialogService::askPassword(QObject* owner, const QString& text, QString* password)
{
    bool given = false;
    const QString typed = QInputDialog::getText(
        ownerWidget(owner), AppText::Title, displayText(text), QLineEdit::Password, QString(), &given);
    // On cancel the caller's string stays as it was.
    if (given)
        *password = typed;
    return given;
}

QString QtDialogService::saveFile(QObject* owner, const QString& title, const QString& filter)
{
    QFileDialog dialog(ownerWidget(owner), title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension takes the first filter's: loading a file back knows it by that.
    const QRegularExpressionMatch suffix = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
    if (suffix.hasMatch())
        dialog.setDefaultSuffix(suffix.captured(1));
    // Cancel, or no file chosen, gives an empty string.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}
