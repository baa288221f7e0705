#include "ArticleExporter.h"

ExportOutcome exportArticles(
    const ArticleSource& source, const QString& folder, const QList<ArticleFormat>& formats, ExportProgress& progress)
{
    ExportOutcome outcome;
    for (int index = 0; index < source.count; ++index) {
        if (!progress.update(index, source.count))
            return outcome;
        if (!progress.wanted(index))
            continue;
        const QString title = source.title(index);
        const QString text = source.text(index);
        const QString itemText = ArticleWriter::itemText(index + 1);
        for (const ArticleFormat format : formats) {
            QString error;
            if (ArticleWriter::writeArticle(folder, itemText, format, title, text, &error))
                ++outcome.written;
            else if (!progress.failed(index, format, error))
                return outcome;
        }
    }
    outcome.finished = true;
    return outcome;
}
