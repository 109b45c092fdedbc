// A window whose least size does not fit where it is placed (a small screen,
// the room below the program's strip) keeps its whole content: the content
// goes into a scroll area, so that the window can be as small as the room, and
// its scroll bars show only while the window is smaller than the content.
// Place_Frame does this for every window it places; a window that fits is
// left as it is.
#pragma once

#include <QSize>

class QWidget;

namespace qov_ui {

// Makes Window's least client size at most Room (the client size its frame
// may take), where its own least size exceeds it: its layout and child
// widgets go into a scroll area, with its size limits. A dialog, a window
// without a layout, or one that fits is left as it is. Called again with
// another room, it sets the window's limits for that room.
void Fit_Content(QWidget& Window, const QSize& Room);

// The widget that holds the window's content: the window itself, or the
// widget scrolled inside it once its content went into a scroll area. Size
// limits and layout work made after the window was built go to it.
QWidget& Content_Of(QWidget& Window);
const QWidget& Content_Of(const QWidget& Window);

// The width of a scroll bar that scrolls the window's content down.
int Scroll_Bar_Extent(const QWidget& Window);

} // namespace qov_ui
