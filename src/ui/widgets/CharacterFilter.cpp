#include "widgets/CharacterFilter.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include "numbers/FullWidthDigits.h"

namespace ruvenka {

namespace {

// What the field receives for typed text: full-width digits and the full-width period in their
// ASCII forms, which the window's rule then judges like any typed character.
QString asciiForms(const QString& typed) {
    return QString::fromStdString(withAsciiDigits(typed.toStdString()));
}

}  // namespace

CharacterFilter::CharacterFilter(Allows allows, QObject* parent)
    : QObject(parent), allows_(std::move(allows)) {}

void CharacterFilter::watch(std::initializer_list<QObject*> fields) {
    for (QObject* field : fields) {
        field->installEventFilter(this);
    }
}

bool CharacterFilter::allowsAll(QObject* field, const QString& text) {
    for (QChar character : text) {
        // Control characters insert nothing (Enter, Tab, Backspace, Ctrl+letter shortcuts).
        if (character.category() != QChar::Other_Control && !allows_(field, character)) {
            emit refused(field, character);
            return false;
        }
    }
    return true;
}

bool CharacterFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shortcuts (Ctrl+V, Ctrl+A...) insert no typed character, whatever text they carry.
        const Qt::KeyboardModifiers modifiers = key->modifiers();
        if (modifiers.testAnyFlags(Qt::ControlModifier | Qt::MetaModifier) &&
            !modifiers.testFlag(Qt::AltModifier)) {
            return false;
        }
        const QString typed = asciiForms(key->text());
        if (!allowsAll(watched, typed)) {
            return true;
        }
        if (typed == key->text()) {
            return false;
        }
        QKeyEvent ascii(QEvent::KeyPress, key->key(), modifiers, typed, key->isAutoRepeat(),
                        key->count());
        QCoreApplication::sendEvent(watched, &ascii);
        return true;
    }
    if (event->type() == QEvent::InputMethod) {
        // A commit inserts text without any key press; it keeps only what could have been typed.
        const auto* input = static_cast<QInputMethodEvent*>(event);
        QString kept;
        for (QChar character : asciiForms(input->commitString())) {
            if (allows_(watched, character)) {
                kept += character;
            } else {
                emit refused(watched, character);
            }
        }
        if (kept == input->commitString()) {
            return false;
        }
        QInputMethodEvent filtered(input->preeditString(), input->attributes());
        filtered.setCommitString(kept, input->replacementStart(), input->replacementLength());
        QCoreApplication::sendEvent(watched, &filtered);
        return true;
    }
    return false;
}

bool digitsOnly(const QObject*, QChar character) {
    return character >= u'0' && character <= u'9';
}

CharacterFilter::Allows digitsAndPeriodWhere(
    std::function<bool(const QObject* field)> takesDecimals) {
    return [takesDecimals = std::move(takesDecimals)](const QObject* field, QChar character) {
        return digitsOnly(field, character) || (character == u'.' && takesDecimals(field));
    };
}

}  // namespace ruvenka
