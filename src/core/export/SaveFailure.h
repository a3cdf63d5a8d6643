#pragma once
// Why a file the player asked for could not be saved, and the message box's text that says so.

#include <string>
#include <string_view>

namespace ruvenka {

enum class SaveFailure {
    // The chosen folder does not exist (any more).
    folderMissing,
    // No file can be made in the folder: no permission to write there, a read-only place, or a
    // name the file system refuses outright.
    cannotCreate,
    diskFull,
    writeFailed,
    // The finished file could not be given its name: too long, or characters the file system
    // refuses.
    nameRefused,
};

// What failed, then why: "「ruvenka.csv」を保存できませんでした。" and the reason on a line of its
// own.
std::string saveFailureMessage(SaveFailure failure, std::string_view fileName);

}  // namespace ruvenka
