#include "widgets/CharacterFilter.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace ruvenka {

CharacterFilter::CharacterFilter(Allows allows, QObject* parent)
    : QObject(parent), allows_(std::move(allows)) {}

void CharacterFilter::watch(std::initializer_list<QObject*> fields) {
    for (QObject* field : fields) {
        field->installEventFilter(this);
    }
}

bool CharacterFilter::allowsAll(const QObject* field, const QString& text) const {
    for (QChar character : text) {
        // Control characters insert nothing (Enter, Tab, Backspace, Ctrl+letter shortcuts).
        if (character.category() != QChar::Other_Control && !allows_(field, character)) {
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
        return !allowsAll(watched, key->text());
    }
    if (event->type() == QEvent::InputMethod) {
        auto* input = static_cast<QInputMethodEvent*>(event);
        const QString commit = input->commitString();
        if (allowsAll(watched, commit)) {
            return false;
        }
        QString kept;
        for (QChar character : commit) {
            if (allows_(watched, character)) {
                kept += character;
            }
        }
        QInputMethodEvent filtered(input->preeditString(), input->attributes());
        filtered.setCommitString(kept, input->replacementStart(), input->replacementLength());
        QCoreApplication::sendEvent(watched, &filtered);
        return true;
    }
    return false;
}

}  // namespace ruvenka
