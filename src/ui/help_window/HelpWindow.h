#pragma once
// The help window, one for the process: a text browser over the help document, which the core
// puts together from its tables (the tooltips' texts, the definitions and formulas) and the prose
// the program ships in its resources (how to use each window, the glossary). The other windows ask
// for it through their helpRequested signals; main.cpp connects them to showAt.

#include <QWidget>

class QTextBrowser;

namespace ruvenka {

class HelpWindow : public QWidget {
    Q_OBJECT

  public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the window in front (restored if minimized) with the place of `anchor` at its top.
    void showAt(const QString& anchor);

  private:
    QTextBrowser* browser_;
};

}  // namespace ruvenka
