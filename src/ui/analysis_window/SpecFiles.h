#pragma once
// Machine spec files as the pages that price machines open and save them: one filter for the
// file dialogs, one way from a dialog's path to the file, and one 読込… with its warning.

#include <QString>
#include <filesystem>
#include <optional>
#include <string_view>

#include "analysis/money/MachineSpec.h"

class QWidget;

namespace ruvenka {

// "機種設定ファイル (*.json);;すべてのファイル (*)".
const QString& specFileFilter();
// The file a dialog's path names, in the system's encoding of file names.
std::filesystem::path specFilePath(const QString& path);

struct ChosenSpecFile {
    MachineSpec spec;
    QString path;
};
// 読込…: asks for a spec file and reads it. Nothing when the player cancels, or when the file
// does not read, after a warning that gives the reason.
std::optional<ChosenSpecFile> askForSpecFile(QWidget* parent, std::string_view groupSeparator);

}  // namespace ruvenka
