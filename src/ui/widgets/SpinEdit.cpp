/*
 * Keeps the number only as the text of the line edit, so value() parses that text on each call and
 * may return one outside the range. Bounds are applied when a value is set, stepped or fixed up,
 * not while typing. Stepping and the end of editing both report through valueCommitted.
 */
#include "widgets/SpinEdit.h"

#include <QLineEdit>
#include <algorithm>

#include "numbers/TextToInteger.h"

namespace ruvenka {

SpinEdit::SpinEdit(std::int32_t minimum, std::int32_t maximum, std::int32_t value, QWidget* parent)
    : QAbstractSpinBox(parent), minimum_(minimum), maximum_(maximum) {
    setValue(value);
    connect(this, &QAbstractSpinBox::editingFinished, this, &SpinEdit::valueCommitted);
}

std::int32_t SpinEdit::value() const {
    return readIntegerBetweenBlanks(text().toStdString()).value_or(minimum_);
}

void SpinEdit::setValue(std::int32_t value) {
    lineEdit()->setText(QString::number(clamped(value)));
}

// std::clamp requires that the minimum is not above the maximum.
std::int32_t SpinEdit::clamped(std::int64_t value) const {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, minimum_, maximum_));
}

void SpinEdit::stepBy(int steps) {
    // Added in 64 bits so a step near the int32 limit cannot overflow. In a 1 to 100 box, 5000
    // stepped down by 1 gives 4999, which becomes 100.
    setValue(clamped(std::int64_t{value()} + steps));
    selectAll();
    emit valueCommitted();
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const {
    const std::int32_t current = value();
    StepEnabled enabled = StepNone;
    if (current < maximum_) {
        enabled |= StepUpEnabled;
    }
    if (current > minimum_) {
        enabled |= StepDownEnabled;
    }
    return enabled;
}

QValidator::State SpinEdit::validate(QString& input, int&) const {
    // Any integer may stand in the box while it is edited; only what cannot become one is refused.
    const std::string text = input.toStdString();
    const std::string_view number = withoutBlanksAround(text);
    if (number.empty() || number == "-" || number == "+") {
        return QValidator::Intermediate;
    }
    return readInteger(number) ? QValidator::Acceptable : QValidator::Invalid;
}

void SpinEdit::fixup(QString& input) const {
    input =
        QString::number(clamped(readIntegerBetweenBlanks(input.toStdString()).value_or(minimum_)));
}

void SpinEdit::focusOutEvent(QFocusEvent* event) {
    QString text = lineEdit()->text();
    fixup(text);
    // Corrected before the base handler emits editingFinished, so listeners of valueCommitted read
    // a value within the range.
    lineEdit()->setText(text);
    QAbstractSpinBox::focusOutEvent(event);
}

}  // namespace ruvenka
