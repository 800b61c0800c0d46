#pragma once

// Which of the nine reference lines of sight the line-of-sight window draws,
// and how its buttons show it. Lines: 1 centre, 2 top edge centre, 3 top
// right corner, 4 right edge centre, 5 bottom right corner, 6 bottom edge
// centre, 7 bottom left corner, 8 left edge centre, 9 top left corner. A
// single-line button is pressed while its line is not drawn; every choice
// starts from all nine pressed and releases the buttons of what it draws.

#include <array>

struct LosSelection {
    // pressed[k] for line k = 1 .. 9; entry 0 is unused.
    std::array<bool, 10> pressed{};
    int mode = 1;  // the view's line-of-sight mode
};

// The choice of the five push buttons by id: 0 All, 1 None, 2 Center,
// 3 Corners, 4 Edge Centers; any other id draws the centre line.
LosSelection SelectLosGroup(int id);
// A click on single-line button k (1 to 9) that left it pressed (true) or
// released: released draws line k alone, pressed draws none.
LosSelection SelectSingleLos(int line, bool pressedAfterClick);
// Only the centre line drawn: the state after every show of the window.
LosSelection CentreLineOnly();
