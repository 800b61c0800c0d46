#pragma once

// Saving a form's picture for review by eye; the executable defines
// DIDEVOD_SCREENSHOT_DIR, the directory the pictures go to.

#include <QApplication>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace didevod::test {

// Shows the widget, lets it lay itself out and saves it as `name` in the
// screenshot directory; returns the file's path.
inline QString SaveScreenshot(QWidget& widget, const char* name)
{
    widget.show();
    QApplication::processEvents();
    const QString path = QStringLiteral(DIDEVOD_SCREENSHOT_DIR "/") + QString::fromLatin1(name);
    EXPECT_TRUE(widget.grab().save(path)) << name;
    return path;
}

}  // namespace didevod::test
