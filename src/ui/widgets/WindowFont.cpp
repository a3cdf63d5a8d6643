#include "widgets/WindowFont.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace ruvenka {

namespace {

// `font` in the first installed of `candidates` (its own family where none is), 12 px.
QFont twelvePixelFace(QFont font, const QStringList& candidates) {
    const QString family = firstInstalledFamily(candidates);
    if (!family.isEmpty()) {
        font.setFamily(family);
    }
    font.setPixelSize(12);
    return font;
}

}  // namespace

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
    return twelvePixelFace(QGuiApplication::font(),
                           {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")});
}

QFont chartTextFont() {
    QFont font =
        twelvePixelFace(QFont(), {QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho")});
    // Hinted to the pixel grid at 12 px, the face's thin left strokes of 8 fade out and 8 reads
    // as 3 ("800～899"); its outlines as drawn keep them.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

}  // namespace ruvenka
