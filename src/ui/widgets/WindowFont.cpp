#include "widgets/WindowFont.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace ruvenka {

QString firstInstalledFamily(const QStringList& candidates) {
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : candidates) {
        if (installed.contains(family)) {
            return family;
        }
    }
    return {};
}

QFont windowFont() {
    QFont font = QGuiApplication::font();
    const QString family =
        firstInstalledFamily({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")});
    if (!family.isEmpty()) {
        font.setFamily(family);
    }
    font.setPixelSize(12);
    return font;
}

}  // namespace ruvenka
