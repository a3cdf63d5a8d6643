#pragma once
// What every window does for the help: its controls get the tooltips of its help topic (the core's
// table, found by the window's or page's objectName), and F1 and its ヘルプ button ask for the help
// window at the topic's place. The windows never see the help window: each asks through a signal of
// its own, which main.cpp connects.

#include <QString>
#include <functional>

class QAbstractButton;
class QPushButton;
class QWidget;

namespace ruvenka {

// Gives every control under `root` named in the entries of root's topic its entry's tooltip (every
// control of that name, when several share it), and keeps it as the control's help text. Controls
// of a page with a topic of its own are left to that page's call. Nothing for a widget without a
// topic.
void applyHelpTooltips(QWidget& root);

// The help text applyHelpTooltips gave `control`; empty for none. A window that sets a tooltip of
// its own (a figure's whole text where it is cut) shows the help text with it.
QString helpToolTip(const QWidget& control);

// The anchor of the topic of `widget`'s objectName; empty for none.
QString helpAnchor(const QWidget& widget);

// "ヘルプ", with its tooltip; Enter on it clicks it, as on every button of the windows.
QPushButton* makeHelpButton(QWidget* parent);

// F1 anywhere in `window` and a click on `button` call `open` with the anchor `anchor` gives then.
void connectHelp(QWidget& window, QAbstractButton& button, std::function<QString()> anchor,
                 std::function<void(const QString&)> open);

}  // namespace ruvenka
