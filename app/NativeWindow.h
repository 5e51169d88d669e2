#pragma once

#include <QString>

class QWindow;

/// What Qt does not say of a top-level window on the desktop.
namespace NativeWindow {

/// Leaves the window's title bar without text. Qt never hands the desktop an
/// empty title (it puts the program's name there instead); on X11 the title
/// properties are emptied after Qt has written them. Call it again whenever Qt
/// may have written the title (the window created, shown, or retitled).
void clearTitle(QWindow *window);

/// The window's title as the X server holds it (_NET_WM_NAME, else WM_NAME);
/// an empty text elsewhere than on X11.
QString titleOnDesktop(QWindow *window);

} // namespace NativeWindow
