#pragma once
// Closes every message box that opens while it lives, remembering the texts, so that a window
// test is never left waiting on a modal box.

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

namespace ruvenka::testing {

class MessageCatcher {
  public:
    MessageCatcher() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts_.append(box->text());
                box->accept();
            }
        });
        timer_.start();
    }
    const QStringList& texts() const { return texts_; }

  private:
    QTimer timer_;
    QStringList texts_;
};

}  // namespace ruvenka::testing
