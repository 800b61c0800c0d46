#pragma once

// Where the HTML manual lives and which of its pages may be handed on.
// The manual's root comes from the environment (VUV_DIDEVOD_DIR), falling
// back on the installation directory, the parent of the executable's
// folder (bin/didevod of an installation, build/didevod of a build in the
// source tree); its pages are the files below <root>/doc/html/, the
// plotting library's below <root>/doc/html/VeltarPlot/. Page names are
// relative paths with "/" separators, optionally followed by "#" and an
// anchor.

#include <QString>

#include <optional>

class QUrl;

// The installation directory of a program whose executable lies in
// `executableDir`: its parent folder, with a trailing "/".
QString InstallationDirectory(const QString& executableDir);

// $VUV_DIDEVOD_DIR with "/" appended when it lacks one; the installation
// directory `applicationDir` when the variable is unset or empty.
QString GetDidevodDir(const QString& applicationDir);

// The file a page name (without its anchor) names: GetDidevodDir + "doc/html/" + page.
QString GetManualPagePath(const QString& page, const QString& applicationDir);

// The folder handed to the plotting library as its help path.
QString PlotHelpFolder(const QString& applicationDir);

// The local-file URL of an existing manual page, with the page's anchor as
// its fragment; nothing when the file is missing or its canonical path lies
// outside the canonical manual folder (a link or ".." leading out of it).
std::optional<QUrl> ManualPageUrl(const QString& page, const QString& applicationDir);
