#pragma once

#include <Qt>

class QPoint;
class Windows;

// Changing the synonym database from the editor and from "Spin Options". Every
// change that succeeds ends in the editor's "< Back", so the next analysis
// reads the changed database.
namespace SynonymEditing {

// "Add To Synonym Database" of the editor: Form2 in add mode, modal over the
// editor, once a word is selected. Reported under "Form4.PushButton7_Click".
void addToSynonymDatabase(Windows& windows);

// A mouse button released over the synonym list of Form5 (`point` in the list's
// viewport): the left button on the "Edit" column opens Form2 in edit mode,
// modal over Form5; on the "Delete" column it deletes the row's synonym after
// asking. Reported under "Form5.lvwReplacement_MouseUp".
void synonymListReleased(
    Windows& windows, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& point);

}
