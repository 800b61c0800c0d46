#pragma once

#include <QString>

// The viewer (Dodazud) that a run offers to start: the one of the same build
// or installation as the program. First the viewer beside the program
// (`programDir`: a build tree puts both programs in one folder, an
// installation both in its bin/), then the one in bin/ below the
// installation directory. When neither exists, the installation's path, for
// the message that says the viewer was not found.
QString ViewerProgramPath(const QString& programDir, const QString& installationDir);
