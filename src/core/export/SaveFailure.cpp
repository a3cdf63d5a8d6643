/*
 * Builds the two-line text for a failed save, joining the file name to a reason chosen by the
 * SaveFailure value.
 */
#include "export/SaveFailure.h"

namespace ruvenka {

namespace {

std::string_view reason(SaveFailure failure) {
    switch (failure) {
        case SaveFailure::folderMissing:
            return "保存先のフォルダーが見つかりません。";
        case SaveFailure::cannotCreate:
            return "保存先にファイルを作れません。フォルダーに書き込む権限がないか、読み取り専用の"
                   "場所か、ファイル名に使えない文字があります。";
        case SaveFailure::diskFull:
            return "ディスクの空き容量が足りません。";
        case SaveFailure::writeFailed:
            return "書き込みの途中でエラーが起きました。";
        case SaveFailure::nameRefused:
            return "このファイル名は使えません。名前が長すぎるか、使えない文字があります。";
    }
    // Reached only by a value outside the enumeration; with no default in the switch, compilers
    // can warn when a new enumerator lacks its text.
    return {};
}

}  // namespace

std::string saveFailureMessage(SaveFailure failure, std::string_view fileName) {
    std::string message = "「";
    message += fileName;
    message += "」を保存できませんでした。\n";
    message += reason(failure);
    return message;
}

}  // namespace ruvenka
