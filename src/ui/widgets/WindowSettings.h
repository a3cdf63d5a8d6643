#pragma once
// What a window remembers from one start of the program to the next: its place, its size and
// whether it was maximized, and the state of the controls the player sets. It is kept with
// QSettings in the application's settings (organisation and application "Ruvenka", set by main),
// in a group per window, each control under its objectName: "TForm1/Edit1", "TForm1/Splitter1";
// the window itself under "position" (its frame's top left corner), "size" (its client area) and
// "maximized". A window writes when it closes and reads while it is built.
//
// What is read is taken only where the player could have made it: a value of the wrong type, a
// text longer than anyone types, a spin edit's value outside its range, a page that is not there,
// splitter sizes of the wrong count or out of all proportion, a size below the window's minimum or
// beyond all screens, or a window with no grip of its title bar on any screen is dropped, and the
// window keeps its default for that value. An edit box's text is restored as the player could have
// pasted it: the window reads it at Start as it reads any field.

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <variant>

class QAbstractButton;
class QLineEdit;
class QSplitter;
class QTabWidget;
class QWidget;

namespace ruvenka {

class SpinEdit;

// A choice a window keeps as a short text of its own making (a machine's id, a file's path) under
// `key`: the text save() gives is written, and restore() is handed the text read back, to take
// only where it is sound.
struct RememberedText {
    QString key;
    std::function<QString()> save;
    std::function<void(const QString&)> restore;
};

// A control whose state a window remembers: an edit box's text, whether a check box or radio
// button is checked (list every button of a radio group), a spin edit's value, a splitter's
// sizes, a tab widget's current page, or a choice kept as text.
using RememberedControl =
    std::variant<QLineEdit*, QAbstractButton*, SpinEdit*, QSplitter*, QTabWidget*, RememberedText>;

// Writes the window's geometry and the controls' states under `group`.
void saveWindowSettings(const QString& group, const QWidget& window,
                        const QList<RememberedControl>& controls);

// Moves and resizes the window as it was saved, where that is sound. Call it once the window has
// its default geometry and minimum size: a first start, or a bad value, leaves those as they are.
void restoreWindowGeometry(const QString& group, QWidget& window);

// Sets each control as it was saved, where the saved value is sound. A splitter's sizes are
// taken as they come, so lay the splitter out at the window's restored size first.
void restoreControls(const QString& group, const QList<RememberedControl>& controls);

// The seed of the run last started, kept beside the main window's settings ("TForm1/lastRunSeed"):
// the 詳細分析 window offers it in its seed field at the next start, so that the last run can be
// played again. Nothing when no run was ever started, or the value is no seed.
void saveLastRunSeed(std::uint32_t seed);
std::optional<std::uint32_t> lastRunSeed();

}  // namespace ruvenka
