#pragma once
// An entry of a list of walls (the grid's wall list, a block's bounding
// walls). The item refers to its wall; whoever built the list decides who
// deletes the walls.

class VEWall;

struct WallListItem {
    VEWall* wall = nullptr;
    WallListItem* next = nullptr;
    WallListItem* prev = nullptr;
};
