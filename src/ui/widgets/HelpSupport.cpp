/*
 * Ties widgets to help topics through their objectName: the name selects a topic, whose entries
 * supply tooltips and whose anchor tells the help where to open. Names must therefore be set
 * before the lookups run. Each tooltip is also stored in a property, so the help text stays
 * readable after the visible tooltip is replaced. The key and the button share one request.
 */
#include "widgets/HelpSupport.h"

#include <QPushButton>
#include <QShortcut>

#include "help/HelpCatalogue.h"
#include "widgets/FormHelpers.h"

namespace ruvenka {

namespace {

constexpr const char* helpToolTipProperty = "helpToolTip";

const HelpTopic* topicOf(const QWidget& widget) {
    return helpTopic(widget.objectName().toStdString());
}

// The nearest widget above `control` that has a topic of its own: a page's controls belong to the
// page's topic, not to its window's.
const QWidget* topicOwner(const QWidget& control) {
    // The walk starts at the parent, so a page with its own topic still belongs to the window
    // around it.
    for (const QWidget* widget = control.parentWidget(); widget; widget = widget->parentWidget()) {
        if (topicOf(*widget)) {
            return widget;
        }
    }
    return nullptr;
}

}  // namespace

void applyHelpTooltips(QWidget& root) {
    const HelpTopic* topic = topicOf(root);
    if (!topic) {
        return;
    }
    for (const HelpEntry& entry : topic->entries) {
        const QString tip = toQString(entry.tooltip);
        for (const std::string& name : entry.controls) {
            for (QWidget* control : root.findChildren<QWidget*>(QString::fromStdString(name))) {
                // findChildren searches the whole subtree and so also reaches same-named controls
                // inside nested pages.
                if (topicOwner(*control) != &root) {
                    continue;
                }
                control->setToolTip(tip);
                control->setProperty(helpToolTipProperty, tip);
            }
        }
    }
}

QString helpToolTip(const QWidget& control) {
    return control.property(helpToolTipProperty).toString();
}

QString helpAnchor(const QWidget& widget) {
    const HelpTopic* topic = topicOf(widget);
    return topic ? toQString(topic->anchor) : QString();
}

QPushButton* makeHelpButton(QWidget* parent) {
    auto* button = makeButton(parent, "HelpButton", helpButtonCaption.data(), {});
    button->setToolTip(toQString(helpButtonToolTip));
    return button;
}

void connectHelp(QWidget& window, QAbstractButton& button, std::function<QString()> anchor,
                 std::function<void(const QString&)> open) {
    // The anchor is asked for at each request, not once at connection time.
    const auto request = [anchor = std::move(anchor), open = std::move(open)] { open(anchor()); };
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), &window);
    // With the window as context, Qt drops the connection when the window is destroyed.
    QObject::connect(key, &QShortcut::activated, &window, request);
    QObject::connect(&button, &QAbstractButton::clicked, &window, request);
}

}  // namespace ruvenka
