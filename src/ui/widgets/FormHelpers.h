#pragma once
// What the hand-placed windows are built from. Each window lays its controls out in pixels, as
// its design fixes them: a control is made under its parent, given the objectName of the member
// that holds it (so tests and tools find any control with findChild) and its text, then placed.
// Texts are UTF-8 literals exactly as written in the source; the core's UTF-8 results are
// converted once, here too.

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/NumberFormat.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ruvenka {

// `widget` with the objectName `name`.
template <class Widget>
Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A label with its top left corner at (left, top), sized to its text, as the layouts assume.
QLabel* makeLabel(QWidget* parent, const char* name, const char* text, int left, int top);

QLineEdit* makeEdit(QWidget* parent, const char* name, const char* text, const QRect& geometry);

// Enter on a focused button clicks that button; anywhere else it goes to the window.
QPushButton* makeButton(QWidget* parent, const char* name, const char* caption,
                        const QRect& geometry);

QGroupBox* makeGroupBox(QWidget* parent, const char* name, const char* title,
                        const QRect& geometry);

// Sets `text` in `label`, in its parent's face or, where the text is wider than `room` pixels, in
// that face a pixel smaller at a time down to `smallestPixelSize`: a long figure is set smaller
// rather than cut. What still does not fit loses characters from its middle. Returns whether the
// face was made smaller.
bool fitLabelText(QLabel* label, const QString& text, int room, int smallestPixelSize);

// Tab moves through `order` from first to last.
void setTabChain(const QList<QWidget*>& order);

// Shows a window beside the others without blocking them, or brings it to the front (restoring it
// if minimized) when it is already shown.
void bringWindowToFront(QWidget* window);

// A text of the core (UTF-8) as Qt text.
QString toQString(std::string_view text);

// The system locale's group and decimal separators, for the core's formatters.
LocaleSeparators systemSeparators();

// The core's lines (list items, table rows) as Qt text.
QStringList toStringList(const std::vector<std::string>& lines);

}  // namespace ruvenka
