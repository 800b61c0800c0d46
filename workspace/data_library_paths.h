#pragma once

// Where the atomic data library and the opacity tables lie, and how the
// library names the default atomic-model file of an element. The environment
// and user directories are only ever used as directory prefixes; files are
// tested for existence, never opened here.

#include <QString>

// The value of VUV_ZOZEVUDATA_DIR (atomic data library) or VUV_KOLMENDATA_DIR
// (opacity tables) ending in a separator; empty when unset or empty.
QString GetAtomicDataEnvPath();
QString GetOpacityTableEnvPath();

// The kind of default model ("emis_kshell_spectra" for 4); a null text for an
// ID outside 1 to 6.
QString GetDefaultModelName(int defaultModelId);

// The library's folder of an element: "Z06_C", "Z26_Fe".
QString ElementFolderName(int atomicNumber, const QString& elementSymbol);

// The default model file of an element in the library at libraryDir, which
// holds either one folder per model kind below "atm" or one folder per
// element. An empty directory warns that the library is not defined and
// gives an empty text; a folder that cannot be entered gives a text that
// names no file, so that the file check reports it.
QString FindLibraryModelFile(const QString& libraryDir, int atomicNumber,
                             const QString& elementSymbol, int defaultModelId);
