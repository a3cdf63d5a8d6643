#pragma once
// Saving a file the player asked for: where, through a save dialog that tests replace with a
// function of their own (a modal dialog would block them); then the writing, through a QSaveFile,
// a temporary file in the chosen folder that takes the chosen name only once written whole, so a
// cancelled or failed save leaves no partial file and an older file of that name intact. A
// failure is explained in a message box; nothing else changes. A large file (the history of a
// long run) is written on an analysis job by a BackgroundSave, so that the window stays live.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <ostream>
#include <stop_token>

#include "export/RunIdentity.h"
#include "simulation/RunRecords.h"
#include "widgets/AnalysisJobs.h"

class QProgressDialog;
class QSaveFile;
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

// One save at a time written on a worker: the file is created at once (a failure told at once),
// written by the job, and named (or its failure told) on the GUI thread when the job ends. A
// newer save, cancel() and destruction discard the file of one still being written. Its owner
// cancels it before changing what the write reads, as for any analysis job.
class BackgroundSave : public QObject {
    Q_OBJECT

  public:
    // The progress of a whole file.
    static constexpr int wholeFile = 1000;
    // Writes the file to `out` on the worker, setting `progress` from 0 up to wholeFile, and ends
    // at a stop of `stop`; returns whether the file is whole.
    using Write =
        std::function<bool(std::ostream& out, std::atomic<int>& progress, std::stop_token stop)>;

    // Messages and the progress dialog open over `parent`.
    explicit BackgroundSave(QWidget* parent);
    ~BackgroundSave() override;

    // progressText: when not empty, an application-modal progress dialog with that text follows
    // the write, and its キャンセル cancels the save.
    void start(const QString& path, Write write, const QString& progressText);
    // Stops the write, waits for its end and discards the file.
    void cancel();

  private:
    // written: the writer's answer; outOfMemory: the job could not get its memory, a failure to
    // write.
    void finish(bool written, bool outOfMemory);
    void closeProgress();

    QWidget* parent_;
    std::unique_ptr<QSaveFile> file_;
    std::atomic<int> progress_{0};
    QPointer<QProgressDialog> progressDialog_;
    QTimer progressTimer_;
    // Last: destroyed first, so the job's end is waited for before the file goes.
    AnalysisJobs jobs_{this};
};

}  // namespace ruvenka
