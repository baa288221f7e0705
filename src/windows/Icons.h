#pragma once

#include <QIcon>

// The program's own icons (SVG, from the /icons resource), loaded once.
namespace Icons {
// The window icon of every window.
QIcon program();
// The image list of the synonym list: a pencil, a red disc with a white
// cross and a blue disc with a white plus, 16 x 16.
QIcon edit();
QIcon remove();
QIcon add();
}
