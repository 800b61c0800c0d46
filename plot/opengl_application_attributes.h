#pragma once

// What a program that draws graphs with OpenGL sets before it makes its
// QApplication. Qt would keep the shaders its OpenGL windows draw with in a
// cache file of its own, flushed to the disk on the window's thread as such
// a window first draws (the progress window's image as a run starts, a
// viewer's first graph): on a busy disk, where a flush waits for everything
// written before it, that held the window for most of a second. The OpenGL
// driver keeps a cache of its own.
void SetOpenGLApplicationAttributes();
