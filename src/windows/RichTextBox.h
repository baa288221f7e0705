#pragma once

#include "PositionMap.h"

#include <QObject>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocumentFragment>

class QColor;
class QPoint;
class QTextEdit;

// The rich-text box operations the windows use, over a QTextEdit. Positions and
// lengths count the characters of the plain text, where a line break is CR LF
// (two characters), exactly as WordToken::Start does; the document inside counts
// a break as one, and this class converts.
//
// changed() follows the text only: formatting done through this class (colours,
// fonts) does not raise it.
class RichTextBox : public QObject
{
    Q_OBJECT

public:
    explicit RichTextBox(QTextEdit* edit);

    QTextEdit* widget() const { return m_edit; }

    // The content with its formatting.
    QTextDocumentFragment content() const;
    void setContent(const QTextDocumentFragment& content);

    // The plain text, line breaks as CR LF. Setting it drops all formatting;
    // CR LF, a bare CR and a bare LF each make one line break.
    QString plainText() const;
    void setPlainText(const QString& text);
    // The length of the plain text.
    qint32 textLength() const;

    qint32 selectionStart() const;
    // Puts the caret there, nothing selected.
    void setSelectionStart(qint32 start);
    qint32 selectionLength() const;
    // Selects from the selection start on.
    void setSelectionLength(qint32 length);
    void selectAll();
    // Colours exactly the selected characters.
    void setSelectionColour(const QColor& colour);
    // Font name and size of the selected characters; the weight stays.
    void setSelectionFont(const QString& family, qreal pointSize);
    // Replaces the selection, as typing does.
    void setSelectedText(const QString& text);

    // The text position under a point of the box's viewport.
    qint32 positionAt(const QPoint& viewportPoint) const;

    // A stretch of the text drawn with `format` laid over its own: the text and its formats stay
    // as they are and changed() is not raised.
    struct Mark
    {
        qint32 start = 0;
        qint32 length = 0;
        QTextCharFormat format;
    };
    // Replaces the marks shown; an empty list takes them all away.
    void setMarks(const QList<Mark>& marks);
    QList<Mark> marks() const;

    // Locked: read-only for the user, who can still focus it, move the caret and click.
    bool isLocked() const;
    void setLocked(bool locked);

    void setFocus();
    // While suspended the box is not repainted.
    void setDrawingSuspended(bool suspended);

    // Colours many ranges in one document edit: the layout is redone once per
    // flush() instead of once per range.
    class ColourBatch
    {
    public:
        explicit ColourBatch(RichTextBox& box);
        ~ColourBatch();
        // `underline` is set or cleared with the colour.
        void colour(qint32 start, qint32 length, const QColor& colour, bool underline = false);
        // Ends the edit so the layout and the screen catch up; the next colour() starts another.
        void flush();

    private:
        RichTextBox& m_box;
        PositionMap m_map;
        QTextCursor m_cursor;
        bool m_open = false;
    };

Q_SIGNALS:
    // The text changed, by the user or by code.
    void changed();
    // A mouse click in the box, after the caret has moved to the clicked place.
    void clicked();
    // The same with Ctrl held, which raises no clicked().
    void controlClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PositionMap positionMap() const;
    void onContentsChanged();

    QTextEdit* m_edit;
    // Compared, never called: while the editor is destroyed its viewport still
    // sends events, when the editor is no longer a QTextEdit.
    const QObject* m_viewport;
    int m_formatting = 0; // > 0 while this class changes only formats
    int m_settingText = 0; // > 0 while this class replaces the text; it announces the change itself
};
