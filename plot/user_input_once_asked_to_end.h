#pragma once

// Once the program is asked to end (termination_request.h), the user's
// input starts nothing. A menu of a menu bar, a tool button and a shortcut
// each trigger their action inside the toolkit, on the click, the key or
// the shortcut that chooses it, with no code of ours between the input and
// the action; a graph's mouse modes (a Data click, a line-out, a zoom) work
// on the input itself. So the application's one filter of events swallows
// every input event (mouse, key, wheel, touch, tablet, context menu) and
// every shortcut once the request is in force, in every window of the
// program, and closes the popups open then: a choice made after the
// request, before the program has ended, does nothing.

// Installs the filter on the application, once however often it is called.
void RefuseUserInputOnceAskedToEnd();

// Closes every open popup (a menu and the menus it opened, a list's
// drop-down), the innermost first.
void CloseOpenPopups();
