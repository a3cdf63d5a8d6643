#pragma once
// TForm2, the probability calculator window: the kakuhen calculator in the upper group, the ST
// calculator below it and the total continuation of a RUSH at the bottom. Each handler reads its
// fields, calls the core (Calculators.h) and copies the texts it returns into the labels; the
// window keeps no results of its own.

#include <QWidget>

#include "widgets/WindowSettings.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ruvenka {

class TForm2 : public QWidget {
    Q_OBJECT

  public:
    // Builds the window hidden; the first showing fills the results.
    explicit TForm2(QWidget* parent = nullptr);

    // Shows the window without blocking the main window, or brings it to the front (restoring it
    // if minimized) when it is already shown.
    void showOrRaise();

  signals:
    // F1 or HelpButton "ヘルプ": the help is to be shown at `anchor`.
    void helpRequested(const QString& anchor);

  protected:
    void showEvent(QShowEvent* event) override;
    // Remembers the fields and the window's geometry for the next start.
    void closeEvent(QCloseEvent* event) override;

  private:
    // The ST calculator: Edit1, Edit2 -> Label11, Label13.
    void Edit1Change();
    // The kakuhen calculator: Edit5, Edit3 -> Label15, Label19, Label20, Label29, Memo1.
    void Edit5Change();
    // The total continuation: Edit6 to Edit11 -> Label43, Label45, Label48, Label50, Label51.
    void Edit6Change();
    void FormShow();

    void createTotalContinuationGroup();
    // What the window keeps from one start of the program to the next, besides its geometry.
    QList<RememberedControl> rememberedControls() const;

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

    QGroupBox* GroupBox3;
    QLabel* Label30;
    QLabel* Label31;
    QLineEdit* Edit6;  // p of the ST's 1/p
    QLabel* Label32;
    QLineEdit* Edit7;  // n, ST spins
    QLabel* Label33;
    QLabel* Label34;
    QLineEdit* Edit8;  // j, jitan spins
    QLabel* Label35;
    QLabel* Label36;
    QLabel* Label37;
    QLineEdit* Edit9;  // q of the normal 1/q
    QLabel* Label38;
    QLineEdit* Edit10;  // h, held spins
    QLabel* Label39;
    QLabel* Label40;
    QLineEdit* Edit11;  // k, the kakuhen share in percent
    QLabel* Label41;
    QLabel* Label42;
    QLabel* Label43;  // total continuation rate
    QLabel* Label44;
    QLabel* Label45;  // average streak, first hit included
    QLabel* Label46;
    QLabel* Label47;
    QLabel* Label48;  // the ST alone
    QLabel* Label49;
    QLabel* Label50;  // jitan and the held spins alone
    QLabel* Label51;  // error text

    // "ヘルプ", under the groups at the right.
    QPushButton* HelpButton;
};

}  // namespace ruvenka
