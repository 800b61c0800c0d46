// Writes the example workspaces through the workspace classes, so that they
// always follow the current file grammar:
//
//     make_example_workspaces EXAMPLES_DIR
//
// writes every example of example_workspaces.cpp into EXAMPLES_DIR. Every
// file they name (atomic models, opacity tables, simulation files, response
// functions, spectra) is a path relative to that directory.

#include "examples/tools/example_workspace_parts.h"
#include "examples/tools/example_workspaces.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_example_workspaces EXAMPLES_DIR\n");
        return 2;
    }
    const QDir directory(QString::fromLocal8Bit(argv[1]));
    for (const didevod::examples::ExampleWorkspace& example : didevod::examples::ExampleWorkspaces()) {
        if (!didevod::examples::WriteExampleWorkspace(directory.filePath(QString::fromLatin1(example.file)),
                                                      example.fill)) {
            std::fprintf(stderr, "make_example_workspaces: cannot write %s\n", example.file);
            return 1;
        }
    }
    return 0;
}
