#include "widgets/FileSaving.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        showSaveFailure(parent, file, false);
        return;
    }
    DeviceBuffer buffer(file);
    std::ostream out(&buffer);
    const bool written = write(out);
    // A write error is reported even when the writer took it for a reason to stop; a cancelled
    // save is simply not committed.
    if (file.error() != QFileDevice::NoError || (written && !file.commit())) {
        showSaveFailure(parent, file, true);
    }
}

}  // namespace ruvenka
