#pragma once
// Saving a file the player asked for: where, through a save dialog that tests replace with a
// function of their own (a modal dialog would block them); then the writing, through a QSaveFile,
// a temporary file in the chosen folder that takes the chosen name only once written whole, so a
// cancelled or failed save leaves no partial file and an older file of that name intact. A
// failure is explained in a message box; nothing else changes.

#include <QString>
#include <functional>
#include <ostream>

#include "export/RunIdentity.h"

class QWidget;

namespace ruvenka {

struct SaveQuestion {
    QString caption;
    // The folder and the default file name.
    QString suggestedPath;
    // "CSVファイル (*.csv)"
    QString filter;
    // Added to a name the player typed without one: "csv".
    QString suffix;
};
// The chosen path, or empty when the player cancelled.
using SavePathDialog = std::function<QString(QWidget* parent, const SaveQuestion& question)>;

// Asks for a path for `fileName`, suggested in the folder of the last save (the documents folder
// at first).
QString askSavePath(QWidget* parent, const QString& caption, const QString& fileName,
                    const QString& filter, const QString& suffix);
// Replaces the save dialog for the whole process; an empty function brings it back.
void replaceSavePathDialog(SavePathDialog dialog);

// The path of a file to open, asked in the folder of the last save or open; empty when the player
// cancelled. Tests replace the dialog as they replace the save dialog.
using OpenPathDialog =
    std::function<QString(QWidget* parent, const QString& caption, const QString& filter)>;
QString askOpenPath(QWidget* parent, const QString& caption, const QString& filter);
void replaceOpenPathDialog(OpenPathDialog dialog);

// The run as file names name it, by its probability and seed: "1-319-seed45296789".
QString runName(const RunIdentity& run);

// "ruvenka-2026-12-16-1-319-seed45296789-chart1.png": today's date, the run's name (left out while
// empty), what is saved and its suffix.
QString suggestedFileName(const QString& runName, const QString& what, const QString& suffix);

// Writes the file at `path` with `write`, which returns false to stop (cancel) the save. A failure
// to create, write or name the file shows its reason in a message box over `parent`.
void saveFile(QWidget* parent, const QString& path,
              const std::function<bool(std::ostream& out)>& write);

}  // namespace ruvenka
