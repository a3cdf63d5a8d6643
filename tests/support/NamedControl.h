#pragma once
// A window's control found by its objectName, as the window tests reach every control: a missing
// one ends the test program at once, naming it, rather than failing later on a null pointer.

#include <QString>
#include <QWidget>
#include <QtGlobal>

namespace ruvenka::testing {

template <class T = QWidget>
T* namedControl(const QObject& parent, const char* name) {
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) {
        qFatal("no control %s", name);
    }
    return found;
}

}  // namespace ruvenka::testing
