#pragma once

// Metafiles of our component-object layer. The layer does not interpret
// them: a metafile is the block of bytes a control recorded its drawing in,
// held in memory and reached through a handle.

#include "win32/data_transfer.h"

// A metafile holding a copy of the bytes; null for no bytes.
HMETAFILE SetMetaFileBitsEx(UINT bytes, const BYTE* data);
// The metafile's size in bytes; with a buffer of at least that size, the
// bytes are copied into it. 0 for a handle the layer does not hold.
UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT bufferBytes, void* buffer);
// A copy of the metafile in memory. The layer keeps metafiles in memory
// only: a file name answers null, as does a handle it does not hold.
HMETAFILE CopyMetaFileA(HMETAFILE metafile, const char* fileName);
// False for a handle the layer does not hold.
BOOL DeleteMetaFile(HMETAFILE metafile);
