#pragma once

// The end of a window program whose event loop a termination request
// ended, once the request has been answered: a run it aborted has ended
// and closed its files, the preferences are written and every line saying
// what was not saved is out. The program then ends at once and leaves its
// memory to the system, which takes it back in one go: freeing a large
// mesh's arrays one by one, closing every window and unloading the
// libraries held such an end for most of a second on a busy machine.
// Returns, for the ordinary end, while a file is being written (its writer
// would leave a part beside it) or while the program holds the clipboard
// (the toolkit hands a copied graph on to the desktop as it ends).
void EndAnsweredTerminationAtOnce(int status);
