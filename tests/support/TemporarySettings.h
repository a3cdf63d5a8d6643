#pragma once
// The application's settings in a folder of their own for as long as this lives: the windows read
// their settings when they are built and write them when they close, and a test must see neither
// the player's settings nor another test's. Make one before the first window and keep it until the
// last is gone.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

namespace ruvenka::testing {

class TemporarySettings {
  public:
    TemporarySettings() {
        QCoreApplication::setOrganizationName(QStringLiteral("Ruvenka"));
        QCoreApplication::setApplicationName(QStringLiteral("Ruvenka"));
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
            QSettings::setPath(format, QSettings::UserScope, folder_.filePath("user"));
            QSettings::setPath(format, QSettings::SystemScope, folder_.filePath("system"));
        }
    }

    // The file the windows read and write.
    QString fileName() const { return QSettings().fileName(); }

    // Puts `contents` in place of the settings file, as an editor or a broken disk may leave it.
    void write(const QByteArray& contents) const {
        const QString name = fileName();
        QDir().mkpath(QFileInfo(name).path());
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(contents) != contents.size()) {
            qFatal("cannot write %s", qPrintable(name));
        }
    }

  private:
    QTemporaryDir folder_;
};

}  // namespace ruvenka::testing
