#pragma once

// The atomic-model building tool Quenrik, a program of its own that the
// Atomic Data page starts on a model file. The page passes the file's path
// as the only argument and neither waits for the tool nor reads anything
// back from it.

#include <QString>

class MainWindowServices;

// $VUV_QNK_DIR/bin/Quenrik; empty when the variable is unset or empty.
QString GetQuenrikPath();

// Starts the tool on the model file (made absolute) as a detached process,
// with an argument list and no shell. A missing tool or a failed start is
// reported with a warning and nothing else happens.
void LaunchQuenrik(MainWindowServices& mainWindow, const QString& modelFile);
