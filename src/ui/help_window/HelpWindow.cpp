#include "help_window/HelpWindow.h"

#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "help/HelpCatalogue.h"
#include "widgets/FormHelpers.h"
#include "widgets/WindowFont.h"

// The resources of a static library are registered by name, outside any namespace.
static void registerHelpResources() {
    Q_INIT_RESOURCE(help);
}

namespace ruvenka {

namespace {

// Headings that stand out from the text, and each figure's text set in under its caption.
const QString helpStyle = QStringLiteral(
    "h1 { color: #1a3d7c; }"
    "h2 { color: #ffffff; background-color: #3a6ea5; }"
    "h3 { color: #1a3d7c; }"
    "h4 { margin-top: 12px; margin-bottom: 2px; color: #1a3d7c; }"
    "p.tip { margin-left: 16px; margin-top: 0px; margin-bottom: 2px; }"
    "p.definition { margin-left: 16px; margin-top: 0px; color: #404040; }"
    "dt { margin-top: 8px; color: #1a3d7c; }"
    "dd { margin-left: 16px; }");

std::string shippedFile(std::string_view name) {
    QFile file(QStringLiteral(":/help/") + toQString(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    registerHelpResources();
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Ruvenka ヘルプ"));
    setFont(windowFont());
    // Only the main window's closing ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    browser_ = named(new QTextBrowser(this), "HelpBrowser");
    layout->addWidget(browser_);
    browser_->document()->setDefaultStyleSheet(helpStyle);
    browser_->setHtml(QString::fromStdString(helpDocument(shippedFile)));
    resize(640, 720);
}

void HelpWindow::showAt(const QString& anchor) {
    bringWindowToFront(this);
    browser_->scrollToAnchor(anchor);
}

}  // namespace ruvenka
