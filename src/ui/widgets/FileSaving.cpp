#include "widgets/FileSaving.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSaveFile>
#include <QStandardPaths>
#include <streambuf>

#include "export/SaveFailure.h"

namespace ruvenka {

namespace {

QString qtDialogPath(QWidget* parent, const SaveQuestion& question) {
    QFileDialog dialog(parent, question.caption, question.suggestedPath, question.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added before the dialog asks whether to replace an existing file, so it asks about the
    // file that will be written.
    dialog.setDefaultSuffix(question.suffix);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

SavePathDialog& savePathDialog() {
    static SavePathDialog dialog = qtDialogPath;
    return dialog;
}

QString qtOpenPath(QWidget* parent, const QString& caption, const QString& filter);

OpenPathDialog& openPathDialog() {
    static OpenPathDialog dialog = qtOpenPath;
    return dialog;
}

// Where the next save dialog opens: the folder of the last save in this session.
QString& saveFolder() {
    static QString folder = [] {
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        return documents.isEmpty() ? QDir::homePath() : documents;
    }();
    return folder;
}

// The core's writers write to a std::ostream; this one passes what they write to the file.
class DeviceBuffer : public std::streambuf {
  public:
    explicit DeviceBuffer(QIODevice& device) : device_(device) {}

  protected:
    std::streamsize xsputn(const char* data, std::streamsize size) override {
        return device_.write(data, size) == size ? size : 0;
    }
    int_type overflow(int_type character) override {
        if (traits_type::eq_int_type(character, traits_type::eof())) {
            return traits_type::not_eof(character);
        }
        const char byte = traits_type::to_char_type(character);
        return device_.write(&byte, 1) == 1 ? character : traits_type::eof();
    }

  private:
    QIODevice& device_;
};

SaveFailure failureOf(const QSaveFile& file, bool opened) {
    if (!opened) {
        return QFileInfo(QFileInfo(file.fileName()).path()).isDir() ? SaveFailure::cannotCreate
                                                                    : SaveFailure::folderMissing;
    }
    switch (file.error()) {
        case QFileDevice::ResourceError:
            return SaveFailure::diskFull;
        case QFileDevice::RenameError:
            return SaveFailure::nameRefused;
        default:
            return SaveFailure::writeFailed;
    }
}

void showSaveFailure(QWidget* parent, const QSaveFile& file, bool opened) {
    const std::string message = saveFailureMessage(
        failureOf(file, opened), QFileInfo(file.fileName()).fileName().toStdString());
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Ruvenka"),
                    QString::fromStdString(message), QMessageBox::Ok, parent);
    box.exec();
}

// The file at `path` opened for a save; nothing, its failure told, when it cannot be created.
std::unique_ptr<QSaveFile> openForSaving(QWidget* parent, const QString& path) {
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly)) {
        showSaveFailure(parent, *file, false);
        return nullptr;
    }
    return file;
}

// A write error is reported even when the writer took it for a reason to stop; a cancelled save is
// simply not committed.
void commitSave(QWidget* parent, QSaveFile& file, bool written) {
    if (file.error() != QFileDevice::NoError || (written && !file.commit())) {
        showSaveFailure(parent, file, true);
    }
}

}  // namespace

QString askSavePath(QWidget* parent, const QString& caption, const QString& fileName,
                    const QString& filter, const QString& suffix) {
    const QString path =
        savePathDialog()(parent, {caption, QDir(saveFolder()).filePath(fileName), filter, suffix});
    if (!path.isEmpty()) {
        saveFolder() = QFileInfo(path).path();
    }
    return path;
}

void replaceSavePathDialog(SavePathDialog dialog) {
    savePathDialog() = dialog ? std::move(dialog) : qtDialogPath;
}

namespace {

QString qtOpenPath(QWidget* parent, const QString& caption, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, caption, saveFolder(), filter);
}

}  // namespace

QString askOpenPath(QWidget* parent, const QString& caption, const QString& filter) {
    const QString path = openPathDialog()(parent, caption, filter);
    if (!path.isEmpty()) {
        saveFolder() = QFileInfo(path).path();
    }
    return path;
}

void replaceOpenPathDialog(OpenPathDialog dialog) {
    openPathDialog() = dialog ? std::move(dialog) : qtOpenPath;
}

QString runName(const RunIdentity& run) {
    return QString::fromStdString(runFileNamePart(run));
}

QString suggestedFileName(const QString& runName, const QString& what, const QString& suffix) {
    QStringList parts{QStringLiteral("ruvenka"), QDate::currentDate().toString(Qt::ISODate)};
    if (!runName.isEmpty()) {
        parts << runName;
    }
    parts << what;
    return parts.join(u'-') + u'.' + suffix;
}

void saveFile(QWidget* parent, const QString& path,
              const std::function<bool(std::ostream& out)>& write) {
    const std::unique_ptr<QSaveFile> file = openForSaving(parent, path);
    if (!file) {
        return;
    }
    DeviceBuffer buffer(*file);
    std::ostream out(&buffer);
    commitSave(parent, *file, write(out));
}

BackgroundSave::BackgroundSave(QWidget* parent) : QObject(parent), parent_(parent) {
    progressTimer_.setInterval(30);
    // Its キャンセル, or a cancel() of the dialog, is seen here.
    connect(&progressTimer_, &QTimer::timeout, this, [this] {
        if (progressDialog_ && progressDialog_->wasCanceled()) {
            cancel();
        } else if (progressDialog_) {
            progressDialog_->setValue(progress_.load());
        }
    });
}

BackgroundSave::~BackgroundSave() {
    cancel();
}

void BackgroundSave::start(const QString& path, Write write, const QString& progressText) {
    cancel();
    file_ = openForSaving(parent_, path);
    if (!file_) {
        return;
    }
    progress_ = 0;
    if (!progressText.isEmpty()) {
        progressDialog_ =
            new QProgressDialog(progressText, QStringLiteral("キャンセル"), 0, wholeFile, parent_);
        progressDialog_->setWindowTitle(QStringLiteral("Ruvenka"));
        progressDialog_->setWindowModality(Qt::ApplicationModal);
        progressDialog_->setAutoReset(false);
        progressDialog_->show();
        progressTimer_.start();
    }
    jobs_.run(
        [file = file_.get(), write = std::move(write), this](std::stop_token stop) {
            DeviceBuffer buffer(*file);
            std::ostream out(&buffer);
            return write(out, progress_, std::move(stop));
        },
        [this](bool written) { finish(written, false); }, [this] { finish(false, true); });
}

void BackgroundSave::cancel() {
    jobs_.cancelAndWait();
    closeProgress();
    // Not committed: the temporary file goes, an older file of that name stays as it was.
    file_.reset();
}

void BackgroundSave::finish(bool written, bool outOfMemory) {
    // A キャンセル pressed after the last write, before the timer saw it, still keeps the older
    // file.
    if (progressDialog_ && progressDialog_->wasCanceled()) {
        cancel();
        return;
    }
    // Gone before a message about a failure is shown.
    closeProgress();
    const std::unique_ptr<QSaveFile> file = std::move(file_);
    if (outOfMemory) {
        showSaveFailure(parent_, *file, true);
        return;
    }
    commitSave(parent_, *file, written);
}

void BackgroundSave::closeProgress() {
    progressTimer_.stop();
    if (progressDialog_) {
        // Later: the dialog may be in its own event handling (setValue() runs the event loop).
        progressDialog_->hide();
        progressDialog_->deleteLater();
        progressDialog_ = nullptr;
    }
}

}  // namespace ruvenka
