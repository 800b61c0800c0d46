#pragma once

// Counts of what our component-object layer has handed out and not yet had
// back: strings, arrays, task and global memory blocks, objects, bitmaps,
// the meta objects made for controls, storages and metafiles. Tests read them to show that every path
// frees what it made.

enum class LiveKind { Bstr, SafeArray, TaskBlock, GlobalBlock, ComObject, Bitmap, MetaObject, Storage, Metafile };

struct LiveCounts {
    long bstrs = 0;
    long safeArrays = 0;
    long taskBlocks = 0;
    long globalBlocks = 0;
    long comObjects = 0;
    long bitmaps = 0;
    long metaObjects = 0;
    long storages = 0;
    long metafiles = 0;

    bool operator==(const LiveCounts&) const = default;
};

void adjustLiveCount(LiveKind kind, int delta);
LiveCounts liveCounts();
