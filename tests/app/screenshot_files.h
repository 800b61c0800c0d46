#pragma once

// Pictures of widgets written for review by eye into the screenshot directory.

#include <QApplication>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

// Shows the widget and writes its picture as `name`; the picture's path.
inline QString SavedScreenshot(QWidget& widget, const char* name)
{
    widget.show();
    QApplication::processEvents();
    const QString path = QStringLiteral(DIDEVOD_SCREENSHOT_DIR "/") + QString::fromLatin1(name);
    EXPECT_TRUE(widget.grab().save(path)) << name;
    return path;
}
