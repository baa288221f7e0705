#pragma once

#include <QSize>
#include <QString>

class QCursor;
class QWidget;
class StepRunner;

// The look that all five windows share.
namespace WindowLook {

// Places and sizes are designed in twips; this program draws 15 twips to a pixel.
constexpr int fromTwips(int twips)
{
    return (twips + 7) / 15;
}

inline const QString PointerFile = QStringLiteral("HAND-M.CUR");

// The window and every frame, option button, check box and label on it, at any
// depth, take the system's button face colour; text boxes and lists stay white.
void applyWindowColours(QWidget* window);

// Caption "Vellumark", the program's icon, the window font "Arial" 9 pt bold, a
// fixed size from the designed size in twips (grown where a control would
// otherwise be cut off) and a place in the middle of the screen.
void applyCommonLook(QWidget* window, int widthTwips, int heightTwips);

// Labels that size themselves to their text.
void fitLabels(QWidget* window);

// The hand shown over push buttons: the pointer file in the application folder
// when there is one, else the toolkit's pointing hand. False, with `error`, for
// a pointer file that is there but cannot be read; `pointer` is then the
// toolkit's hand.
bool loadHandPointer(const QString& applicationFolder, QCursor* pointer, QString* error);

// Every push button of the window shows `pointer`; the rest keeps its own pointer.
void applyHandPointer(QWidget* window, const QCursor& pointer);

// The load's pointer steps: loads the hand and gives it to the push buttons; a
// pointer file that cannot be read is reported at `step` and the load goes on.
void setUpHandPointer(QWidget* window, const QString& applicationFolder, StepRunner& steps, int step);

}
