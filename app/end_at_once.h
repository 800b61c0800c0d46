#pragma once

// The end of a window program whose event loop a termination request
// ended, once the request has been answered: a run it aborted has ended
// and closed its files, the preferences are written and every line saying
// what was not saved is out. The program then ends at once and leaves its
// memory to the system, which takes it back in one go: freeing a large
// mesh's arrays one by one, closing every window and unloading the
// libraries held such an end for most of a second on a busy machine.

// What still holds the end once the request has been answered.
enum class AnsweredEnd {
    // A file is being written: its writer would leave a part beside it.
    kOrdinary,
    // The program holds the clipboard: the toolkit hands a copied graph on
    // to the desktop as the application goes, which the windows need not
    // wait for.
    kOnceTheApplicationHasGone,
};

// Ends the program at once with `status`, unless a file write or the
// clipboard holds the end: then returns which.
AnsweredEnd EndAnsweredTerminationAtOnce(int status);

// Flushes the output and ends the program at once with `status`, whatever
// still lives left to the system: the end of kOnceTheApplicationHasGone,
// once the application object has gone, with the windows it leaves whole.
[[noreturn]] void EndNow(int status);
