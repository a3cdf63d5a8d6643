/*
 * Turns the player's choice in a file dialog into a parsed spec: the dialog's path is converted
 * for the file system, the core reads the file, and a failed read is reported in a blocking box
 * before the caller gets control back.
 */
#include "analysis_window/SpecFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include "analysis/money/MachineSpecFile.h"
#include "widgets/FileSaving.h"
#include "widgets/FormHelpers.h"

namespace ruvenka {

const QString& specFileFilter() {
    static const QString filter = QStringLiteral("機種設定ファイル (*.json);;すべてのファイル (*)");
    return filter;
}

std::filesystem::path specFilePath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

std::optional<ChosenSpecFile> askForSpecFile(QWidget* parent, std::string_view groupSeparator) {
    const QString path = askOpenPath(parent, QStringLiteral("機種設定を読込"), specFileFilter());
    if (path.isEmpty()) {
        return std::nullopt;
    }
    // The path is empty only up to here; from now on nullopt means a file that failed to read,
    // which the caller cannot tell from a cancel.
    MachineSpecReading reading = loadMachineSpecFile(specFilePath(path), groupSeparator);
    if (!reading.spec) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Ruvenka"),
                        QStringLiteral("「%1」を読み込めませんでした。\n%2")
                            .arg(QFileInfo(path).fileName(), toQString(reading.error)),
                        QMessageBox::Ok, parent);
        box.exec();
        return std::nullopt;
    }
    return ChosenSpecFile{std::move(*reading.spec), path};
}

}  // namespace ruvenka
