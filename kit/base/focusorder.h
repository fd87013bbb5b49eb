#pragma once
// Tab order after a control moves into a window: Qt appends what a widget
// brings along to the end of the window's tab order, wherever the widget is
// placed. FollowInTabOrder puts it back where it reads.

#include <QtCore/QList>

class QAbstractButton;
class QWidget;

namespace pyrax {

// Puts the controls inside `container` that take the focus by Tab into its
// window's tab order right behind the control that precedes `container` in
// the window (the last one before it, depth first in the order of the
// children), keeping their own order. Nothing when nothing precedes it.
void FollowInTabOrder(QWidget* container);

// Gives the focus to the first control inside `container` that Tab reaches
// (shown within it and enabled), as a window that opens there should; a
// checked radio button of a group comes before the others of its group.
// Nothing when there is none.
void FocusFirstControl(QWidget* container);

// Tab enters a group of exclusive radio buttons at its checked one, as a
// screen reader user expects to hear the choice in effect: while one of
// `buttons` is checked and enabled, only it keeps its tab stop (the arrows
// move within the group), followed on every toggle. Qt by itself enters at
// the first button of the group, checked or not.
void EnterRadioGroupAtChecked(const QList<QAbstractButton*>& buttons);

} // namespace pyrax
