#pragma once
// An edit box with up and down arrows whose text may hold any integer while it is being edited
// (0, 5000, or nothing at all): the arrows and arrow keys step within the range, and a value
// outside the range is replaced by the nearer bound only when the box loses the focus. A stock
// QSpinBox corrects such text at once, which would change what a run started with Enter reads.
// The text is read as the core reads a field: blanks around it and full-width digits allowed.

#include <QAbstractSpinBox>
#include <cstdint>

namespace ruvenka {

class SpinEdit : public QAbstractSpinBox {
    Q_OBJECT

  public:
    SpinEdit(std::int32_t minimum, std::int32_t maximum, std::int32_t value,
             QWidget* parent = nullptr);

    // The text read as an integer, the minimum when it is not one; not brought into the range.
    std::int32_t value() const;
    // Shows `value` brought into the range.
    void setValue(std::int32_t value);
    std::int32_t minimum() const { return minimum_; }
    std::int32_t maximum() const { return maximum_; }
    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& position) const override;
    void fixup(QString& input) const override;

  signals:
    // The value is settled: the box was stepped, or its editing finished (focus out or Enter).
    void valueCommitted();

  protected:
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    std::int32_t clamped(std::int64_t value) const;

    std::int32_t minimum_;
    std::int32_t maximum_;
};

}  // namespace ruvenka
