#pragma once
// The faces the windows and their charts use. Japanese faces differ between systems, so each face
// is a list of candidates and the first one installed wins.

#include <QFont>
#include <QStringList>

namespace ruvenka {

// The first of `candidates` that the font database knows, or an empty text if none is.
QString firstInstalledFamily(const QStringList& candidates);

// The window text face: "ＭＳ Ｐゴシック", else IPAPGothic (else the application's face), 12 px.
QFont windowFont();

// The face of the charts' texts (axis labels, marks, captions): "ＭＳ Ｐ明朝", else IPAPMincho,
// 12 px, unhinted.
QFont chartTextFont();

}  // namespace ruvenka
