/*
 * Wraps a QTextEdit so callers work in CR LF plain-text positions while the document counts each
 * line break as one. Each position crosses a PositionMap built from the document's raw text at the
 * time of the call. Two counters, m_settingText and m_formatting, hold back changed() while this
 * class replaces the text or only changes formats. ColourBatch raises m_formatting for its whole
 * life, so colouring never looks like an edit.
 */
#include "RichTextBox.h"

#include <QColor>
#include <QMouseEvent>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

// Parented to the editor, so the wrapper is deleted with it.
RichTextBox::RichTextBox(QTextEdit* edit)
    : QObject(edit)
    , m_edit(edit)
    , m_viewport(edit->viewport())
{
    m_edit->setAcceptRichText(true);
    connect(m_edit->document(), &QTextDocument::contentsChanged, this, &RichTextBox::onContentsChanged);
    // Clicks are read on the viewport, which receives the editor's mouse events.
    m_edit->viewport()->installEventFilter(this);
}

QTextDocumentFragment RichTextBox::content() const
{
    return QTextDocumentFragment(m_edit->document());
}

void RichTextBox::setContent(const QTextDocumentFragment& content)
{
    // The guard stops contentsChanged from raising changed() mid-replacement; the single changed()
    // below reports the finished swap.
    ++m_settingText;
    QTextCursor cursor(m_edit->document());
    // One edit block makes the replacement a single undo step.
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.insertFragment(content);
    cursor.endEditBlock();
    cursor.movePosition(QTextCursor::Start);
    m_edit->setTextCursor(cursor);
    --m_settingText;
    Q_EMIT changed();
}

QString RichTextBox::plainText() const
{
    QString text = m_edit->document()->toPlainText();
    // Example: a document "a", break, "b" gives "a\r\nb", four characters where the document
    // counts three.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void RichTextBox::setPlainText(const QString& text)
{
    // The change is announced once the box has placed its caret, so a handler
    // that moves the caret has the last word.
    ++m_settingText;
    m_edit->setPlainText(text);
    --m_settingText;
    Q_EMIT changed();
}

qint32 RichTextBox::positionAt(const QPoint& viewportPoint) const
{
    // cursorForPosition answers in document positions; the map turns them into CR LF positions.
    return positionMap().toArticle(m_edit->cursorForPosition(viewportPoint).position());
}

void RichTextBox::setMarks(const QList<Mark>& marks)
{
    // Marks are extra selections: they leave the document alone, so contentsChanged does not fire.
    const PositionMap map = positionMap();
    QList<QTextEdit::ExtraSelection> selections;
    selections.reserve(marks.size());
    for (const Mark& mark : marks) {
        QTextCursor cursor(m_edit->document());
        cursor.setPosition(map.toDocument(mark.start));
        cursor.setPosition(map.toDocument(mark.start + mark.length), QTextCursor::KeepAnchor);
        selections.append({ cursor, mark.format });
    }
    m_edit->setExtraSelections(selections);
}

QList<RichTextBox::Mark> RichTextBox::marks() const
{
    const PositionMap map = positionMap();
    QList<Mark> marks;
    for (const QTextEdit::ExtraSelection& selection : m_edit->extraSelections()) {
        const qint32 start = map.toArticle(selection.cursor.selectionStart());
        // The length is the difference of the two mapped ends, so a marked line break counts two.
        marks.append({ start, map.toArticle(selection.cursor.selectionEnd()) - start, selection.format });
    }
    return marks;
}

qint32 RichTextBox::textLength() const
{
    // characterCount includes the final paragraph separator, hence the minus one; for "a", break,
    // "b" that is 4 - 1 = 3, which maps to the CR LF length 4.
    return positionMap().toArticle(m_edit->document()->characterCount() - 1);
}

PositionMap RichTextBox::positionMap() const
{
    return PositionMap(m_edit->document()->toRawText());
}

qint32 RichTextBox::selectionStart() const
{
    const QTextCursor cursor = m_edit->textCursor();
    return positionMap().toArticle(cursor.selectionStart());
}

void RichTextBox::setSelectionStart(qint32 start)
{
    QTextCursor cursor = m_edit->textCursor();
    const int end = m_edit->document()->characterCount() - 1;
    // A negative start is taken as 0 and a start past the end stops at the end; setPosition
    // without KeepAnchor drops any selection.
    cursor.setPosition(qBound(0, positionMap().toDocument(qMax(0, start)), end));
    m_edit->setTextCursor(cursor);
}

qint32 RichTextBox::selectionLength() const
{
    const QTextCursor cursor = m_edit->textCursor();
    const PositionMap map = positionMap();
    return map.toArticle(cursor.selectionEnd()) - map.toArticle(cursor.selectionStart());
}

void RichTextBox::setSelectionLength(qint32 length)
{
    QTextCursor cursor = m_edit->textCursor();
    const PositionMap map = positionMap();
    const int documentEnd = m_edit->document()->characterCount() - 1;
    const qint32 start = map.toArticle(cursor.selectionStart());
    // Re-anchoring at the start turns a backward selection into a forward one before it is
    // extended.
    cursor.setPosition(cursor.selectionStart());
    // A negative length selects nothing; a length past the end stops at the document end.
    cursor.setPosition(qBound(0, map.toDocument(start + qMax(0, length)), documentEnd), QTextCursor::KeepAnchor);
    m_edit->setTextCursor(cursor);
}

void RichTextBox::selectAll()
{
    m_edit->selectAll();
}

void RichTextBox::setSelectionColour(const QColor& colour)
{
    QTextCharFormat format;
    format.setForeground(colour);
    ++m_formatting;
    // Only the foreground is in the format, so the merge keeps every other property of the
    // selected characters.
    m_edit->mergeCurrentCharFormat(format);
    --m_formatting;
}

void RichTextBox::setSelectionFont(const QString& family, qreal pointSize)
{
    QTextCharFormat format;
    format.setFontFamilies(QStringList { family });
    format.setFontPointSize(pointSize);
    ++m_formatting;
    m_edit->mergeCurrentCharFormat(format);
    --m_formatting;
}

void RichTextBox::setSelectedText(const QString& text)
{
    // Not guarded: the insertion raises changed() through contentsChanged, as typing does.
    m_edit->textCursor().insertText(text);
}

bool RichTextBox::isLocked() const
{
    return m_edit->isReadOnly();
}

void RichTextBox::setLocked(bool locked)
{
    m_edit->setReadOnly(locked);
    if (locked)
        m_edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void RichTextBox::setFocus()
{
    m_edit->setFocus(Qt::OtherFocusReason);
}

void RichTextBox::setDrawingSuspended(bool suspended)
{
    m_edit->setUpdatesEnabled(!suspended);
}

bool RichTextBox::eventFilter(QObject* watched, QEvent* event)
{
    // The release, not the press, is used: the press has already moved the caret.
    if (watched == m_viewport && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The press has already put the caret at the clicked place.
        if (static_cast<QMouseEvent*>(event)->modifiers() & Qt::ControlModifier)
            Q_EMIT controlClicked();
        else
            Q_EMIT clicked();
    }
    // The base filter is used, so the event still reaches the viewport.
    return QObject::eventFilter(watched, event);
}

void RichTextBox::onContentsChanged()
{
    if (m_formatting == 0 && m_settingText == 0)
        Q_EMIT changed();
}

RichTextBox::ColourBatch::ColourBatch(RichTextBox& box)
    : m_box(box)
    , m_map(box.positionMap())
    , m_cursor(box.m_edit->document())
{
    ++m_box.m_formatting;
}

RichTextBox::ColourBatch::~ColourBatch()
{
    // Flushing before the counter drops keeps the contentsChanged raised by endEditBlock from
    // raising changed().
    flush();
    --m_box.m_formatting;
}

void RichTextBox::ColourBatch::colour(qint32 start, qint32 length, const QColor& colour, bool underline)
{
    // The edit block opens only on the first colour() after a flush, so an empty batch opens none.
    if (!m_open) {
        m_cursor.beginEditBlock();
        m_open = true;
    }
    QTextCharFormat format;
    format.setForeground(colour);
    // Underline is always written, so false clears an underline left by an earlier colouring.
    format.setFontUnderline(underline);
    const int end = m_cursor.document()->characterCount() - 1;
    // Both ends are clamped to the document so a range reaching past the text colours only what
    // exists.
    m_cursor.setPosition(qBound(0, m_map.toDocument(start), end));
    m_cursor.setPosition(qBound(0, m_map.toDocument(start + length), end), QTextCursor::KeepAnchor);
    m_cursor.mergeCharFormat(format);
}

void RichTextBox::ColourBatch::flush()
{
    if (!m_open)
        return;
    m_open = false;
    m_cursor.endEditBlock();
}
