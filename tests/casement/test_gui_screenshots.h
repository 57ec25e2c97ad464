// Screenshots of the kit's dialogs for a reviewer: PNG files in the
// "screenshots" folder of the build tree (beside its bin folder).
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

inline QString screenshotFolder() {
  QDir dir(QCoreApplication::applicationDirPath() + "/../screenshots");
  dir.mkpath(".");
  return dir.absolutePath();
}

// Renders the widget as it stands and saves it; returns the file's path.
inline QString saveScreenshot(QWidget* widget, const QString& fileName) {
  const QString path = screenshotFolder() + "/" + fileName;
  widget->grab().save(path);
  return path;
}
