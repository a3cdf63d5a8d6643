#pragma once
// The 機種設定 dialog: a machine's spec sheet as editable fields and the two splits as tables,
// read with the core as the player types. Every wrong field or cell is marked (its message in its
// tooltip) and every message is listed under the fields; OK waits until none is left. The dialog
// is opened without blocking (open()), and tells whoever opened it of each reading, so that the
// money page can follow the spec as it is typed.

#include <QDialog>
#include <QList>
#include <utility>

#include "analysis/money/MachineSpecTexts.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ruvenka {

class SplitTable;

class MachineSpecDialog : public QDialog {
    Q_OBJECT

  public:
    MachineSpecDialog(const MachineSpec& spec, QWidget* parent = nullptr);

    // The fields as they stand, read.
    MachineSpecTextReading reading() const;

  signals:
    // After each change of any field.
    void specEdited(const ruvenka::MachineSpecTextReading& reading);
    // F1 or its ヘルプ: the help is to be shown at `anchor`, the dialog's place.
    void helpRequested(const QString& anchor);

  private:
    QWidget* createOddsAndRush();
    QWidget* createSplit(SplitTable*& table, const char* name, const char* key,
                         const QString& title);
    void fill(const MachineSpecTexts& texts);
    MachineSpecTexts texts() const;
    // Reads the fields, marks the wrong ones, lists the messages and tells the page.
    void check();
    // The fields an ST or 遊タイム alone asks for.
    void followChoices();

    QLineEdit* nameEdit_;
    QLineEdit* normalNumeratorEdit_;
    QLineEdit* normalDenominatorEdit_;
    SplitTable* hesoTable_;
    SplitTable* denchuTable_;
    QComboBox* rushKindCombo_;
    QLineEdit* rushNumeratorEdit_;
    QLineEdit* rushDenominatorEdit_;
    QLineEdit* stSpinsEdit_;
    QLineEdit* rushJitanEdit_;
    QLineEdit* heldCountEdit_;
    QComboBox* heldOddsCombo_;
    QCheckBox* ceilingCheck_;
    QLineEdit* ceilingTriggerEdit_;
    QLineEdit* ceilingJitanEdit_;
    QLineEdit* supportBallsEdit_;
    QLabel* problemLabel_;
    QDialogButtonBox* buttons_;
    // Each edit box with the key of the field it holds ("rush.stSpins").
    QList<std::pair<QLineEdit*, const char*>> keyedEdits_;
    // Set while the fields are filled, so that a half-filled spec is not read.
    bool filling_ = false;
};

}  // namespace ruvenka
