/*
 * Turns the command line into one ProgramArguments value: a parse error, a help or version request
 * with the text to print, or a run with article files. A fresh QCommandLineParser is set up on
 * each call. The checks run in a fixed order, so a parse error wins over help, and help wins over
 * version.
 */
#include "ProgramArguments.h"

#include <QCommandLineParser>
#include <QDir>

QString programVersion()
{
    return QStringLiteral(VELLUMARK_VERSION);
}

ProgramArguments parseProgramArguments(const QStringList& arguments, const QString& currentFolder)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Rewrites an article into many variants by putting synonyms in place of its words."));
    const QCommandLineOption help(
        QStringList { QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("Show this help and exit."));
    const QCommandLineOption version(
        QStringList { QStringLiteral("v"), QStringLiteral("version") }, QStringLiteral("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("FILE"),
        QStringLiteral("Text (.txt) or RTF (.rtf) files to load as the article text, "
                       "as \"Load Text From File\" does."),
        QStringLiteral("[FILE...]"));

    ProgramArguments result;
    if (!parser.parse(arguments)) {
        result.action = ProgramArguments::Action::Error;
        result.text = parser.errorText();
        return result;
    }
    if (parser.isSet(help)) {
        result.action = ProgramArguments::Action::Help;
        // The usage line names the program as it is installed, not as it was
        // started (and help is given before any application object exists).
        const QString text = parser.helpText();
        // Qt's help text starts with "Usage: " and the name the program was started as; everything
        // from " [options]" on is kept, and the installed name is put in front.
        result.text = QStringLiteral("Usage: vellumark") + text.mid(text.indexOf(QStringLiteral(" [options]")));
        return result;
    }
    if (parser.isSet(version)) {
        result.action = ProgramArguments::Action::Version;
        result.text = QStringLiteral("vellumark ") + programVersion() + QLatin1Char('\n');
        return result;
    }
    const QDir base(currentFolder);
    for (const QString& file : parser.positionalArguments())
        result.files.append(QDir::cleanPath(base.absoluteFilePath(file)));
    return result;
}
