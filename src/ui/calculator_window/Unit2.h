#pragma once
// TForm2, the probability calculator window: the kakuhen calculator in the upper group, the ST
// calculator in the lower one. Each handler reads its two fields, calls the core (Calculators.h)
// and copies the texts it returns into the labels; the window keeps no results of its own.

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace ruvenka {

class TForm2 : public QWidget {
    Q_OBJECT

  public:
    // Builds the window hidden; the first showing fills the results.
    explicit TForm2(QWidget* parent = nullptr);

    // Shows the window without blocking the main window, or brings it to the front (restoring it
    // if minimized) when it is already shown.
    void showOrRaise();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // Whether `key` may be typed into the edit box `sender`: digits and "." everywhere except "."
    // in the whole-number field (tag 9).
    bool Edit1KeyPress(const QObject* sender, QChar key) const;
    // The ST calculator: Edit1, Edit2 -> Label11, Label13.
    void Edit1Change();
    // The kakuhen calculator: Edit5, Edit3 -> Label15, Label19, Label20, Label29, Memo1.
    void Edit5Change();
    void FormShow();

    void setLabel29Text(const QString& text);

    QGroupBox* GroupBox2;
    QLabel* Label7;
    QLineEdit* Edit5;
    QLabel* Label9;
    QLabel* Label3;
    QLineEdit* Edit3;
    QLabel* Label14;
    QLabel* Label18;
    QLabel* Label29;
    QLabel* Label5;
    QLabel* Label15;
    QLabel* Label16;
    QLabel* Label23;
    QLabel* Label19;
    QLabel* Label17;
    QLabel* Label22;
    QLabel* Label20;
    QLabel* Label6;
    QPlainTextEdit* Memo1;

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLabel* Label4;
    QLineEdit* Edit1;
    QLabel* Label2;
    QLineEdit* Edit2;
    QLabel* Label10;
    QLabel* Label11;
    QLabel* Label12;
    QLabel* Label13;
    QLabel* Label21;
};

}  // namespace ruvenka
