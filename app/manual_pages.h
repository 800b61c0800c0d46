#pragma once

// Where the HTML manual lives and which of its pages may be handed on.
// The manual's root comes from the environment (VUV_DIDEVOD_DIR), falling
// back on the installation directory; its pages are the files below
// <root>/doc/html/. Page names are relative paths with "/" separators,
// optionally followed by "#" and an anchor.

#include <QString>

#include <optional>

class QUrl;

// $VUV_DIDEVOD_DIR with "/" appended when it lacks one; the installation
// directory `applicationDir` when the variable is unset or empty.
QString GetDidevodDir(const QString& applicationDir);

// The file a page name (without its anchor) names: GetDidevodDir + "doc/html/" + page.
QString GetManualPagePath(const QString& page, const QString& applicationDir);

// The local-file URL of an existing manual page, with the page's anchor as
// its fragment; nothing when the file is missing or its canonical path lies
// outside the canonical manual folder (a link or ".." leading out of it).
std::optional<QUrl> ManualPageUrl(const QString& page, const QString& applicationDir);
