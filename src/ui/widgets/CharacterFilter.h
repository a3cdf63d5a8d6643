#pragma once
// A key filter for edit boxes: drops key presses (and the characters of input-method commits)
// that would insert a character the window does not allow. Full-width digits and the full-width
// period, which a Japanese input method commits, arrive in their ASCII forms and are judged as
// such. Everything else passes: Enter and Tab, arrows, Delete, Backspace, shortcuts such as
// Ctrl+V. Pasted text is not filtered, which is why every reading of a field converts its text.

#include <QObject>
#include <functional>

namespace ruvenka {

class CharacterFilter : public QObject {
    Q_OBJECT

  public:
    // Whether `character` may be typed into `field`.
    using Allows = std::function<bool(const QObject* field, QChar character)>;

    CharacterFilter(Allows allows, QObject* parent);

    // Installs the filter on each field.
    void watch(std::initializer_list<QObject*> fields);

  signals:
    // A typed character was dropped, in its ASCII form: the window may say why.
    void refused(QObject* field, QChar character);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Whether every character of `text` may be typed into `field`; the first that may not is
    // reported through refused().
    bool allowsAll(QObject* field, const QString& text);

    Allows allows_;
};

// The rule of a field that takes a count: ASCII digits only (full-width ones arrive as ASCII).
bool digitsOnly(const QObject* field, QChar character);

// The rule of a form whose fields take counts or decimal numbers: digits in each, and the period
// too in those that `takesDecimals` names.
CharacterFilter::Allows digitsAndPeriodWhere(
    std::function<bool(const QObject* field)> takesDecimals);

}  // namespace ruvenka
