/*
 * Drives the calculator window as a user would, through keys, input-method commits, pastes,
 * closing and showing, and compares what its controls then display with fixed texts. Each test
 * function and each data row gets a new TForm2 over its own temporary settings, so nothing typed
 * in one run reaches the next. Controls are looked up by object name and read back as plain text,
 * whatever their widget type. Many tests write a marker such as "mark" or "stale" into a result
 * label; whether it survives tells if a calculator ran. Functions ending in _data fill the table
 * for the test of the same name, which fetches one row at a time.
 */
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "calculator/Calculators.h"
#include "calculator_window/Unit2.h"
#include "support/NamedControl.h"
#include "support/TemporarySettings.h"
#include "widgets/HelpSupport.h"

using namespace ruvenka;
using namespace Qt::Literals::StringLiterals;

namespace {

// These are compared with the entire text of Label29, so a change of wording in the calculator has
// to be repeated here, full-width characters included.
const QString aboveHundred = "エラー（確変継続確率が100％を上回っています）";
const QString totsukakuAboveC = "エラー（突確確率が確変継続確率を上回っています）";

// Tries the widget types in turn and returns the first match's text. A control that is not a
// label, line edit or group box is taken to be a plain text edit, since the last cast is used
// without a check, so callers must pass one of these four kinds.
QString controlText(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return label->text();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
        return edit->text();
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(control)) {
        return box->title();
    }
    return qobject_cast<const QPlainTextEdit*>(control)->toPlainText();
}

}  // namespace

// Qt Test runs the private slots as tests, except init and cleanup, which surround every test and
// every data row, and the _data functions, which supply the rows. Helpers stay outside the slots
// section so that they are not run as tests.
class CalculatorWindowTest : public QObject {
    Q_OBJECT

  private:
    // Declared before the form, so that member destruction, which runs in reverse order, also
    // removes the form first. cleanup() keeps the same order explicitly.
    std::unique_ptr<testing::TemporarySettings> settings;
    std::unique_ptr<TForm2> form;

    // Looks the control up in the current form, so it is usable only between init() and cleanup().
    // Pointers obtained from it die with the form; settingsSurviveARestart replaces the form and
    // therefore looks its controls up again by name.
    template <typename T = QWidget>
    T* control(const char* name) const {
        return testing::namedControl<T>(*form, name);
    }
    QString text(const char* name) const { return controlText(control(name)); }
    // Splitting an empty string yields one empty element, not an empty list, so an empty memo is
    // handled apart. Otherwise the isEmpty() check in failuresShowInTheLabels could not pass.
    QStringList memoLines() const {
        const QString memo = text("Memo1");
        return memo.isEmpty() ? QStringList() : memo.split(u'\n');
    }
    // Replaces a field's text the way a user does: select all, then type.
    void retype(const char* field, const QString& keys) {
        // The field passes through every intermediate text: typing 101 gives an empty field, then
        // 1, 10 and 101, and the window reacts to each. The keys also go through the field's
        // filter, so the final text can differ from the argument: 1.5 typed into Edit7 ends as 15.
        // Tests that must bypass the filter call setText instead.
        QLineEdit* edit = control<QLineEdit>(field);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, keys);
    }

  private slots:
    // The settings must be in place before the form is built, because the form takes its position
    // and field texts from stored values when there are any.
    void init() {
        settings = std::make_unique<testing::TemporarySettings>();
        form = std::make_unique<TForm2>();
    }
    // The form goes first, so that the temporary settings are still there for whatever it does
    // while being destroyed.
    void cleanup() {
        form.reset();
        settings.reset();
    }

    // Checks the window as constructed, before it is shown: fixed position, size, font and
    // colours. These are the defaults that hold when the settings are still empty.
    void windowFrame() {
        QVERIFY(!form->isVisible());
        QCOMPARE(form->windowTitle(), QString("確率計算機"));
        QVERIFY(form->isWindow());
        QCOMPARE(form->pos(), QPoint(472, 202));
        // The offscreen platform has no frame: the client area is the outer size.
        QCOMPARE(form->size(), QSize(405, 679));
        // pixelSize() returns -1 for a font that was sized in points, so this also requires that
        // the size was set in pixels.
        QCOMPARE(form->font().pixelSize(), 12);
        QVERIFY(QStringList({"ＭＳ Ｐゴシック", "IPAPGothic"}).contains(form->font().family()));
        QCOMPARE(control("Edit2")->property("tag").toInt(), 9);
        // A property that was never set also reads as 0 here, so this check accepts both an
        // explicit 0 and no tag at all.
        QCOMPARE(control("Edit1")->property("tag").toInt(), 0);
        auto* memo = control<QPlainTextEdit>("Memo1");
        QVERIFY(memo->isReadOnly());
        QVERIFY(!(memo->focusPolicy() & Qt::TabFocus));
        QCOMPARE(memo->palette().color(QPalette::Base), form->palette().color(QPalette::Button));
        QCOMPARE(form->palette().color(QPalette::Window), form->palette().color(QPalette::Button));
    }

    // One row for each control under test. Positions are relative to the parent named in the
    // second column, not to the window. A null caption, written QString(), differs from an empty
    // one: it makes layout() skip the text check for controls that get their text later.
    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parentName");
        QTest::addColumn<QRect>("geometry");   // width and height 0: the control sizes itself
        QTest::addColumn<QString>("caption");  // null: set on show
        // clang-format off
        QTest::newRow("GroupBox2") << "GroupBox2" << "Form2"     << QRect(8, 8, 369, 345)    << "確変連荘率";
        QTest::newRow("Label7")    << "Label7"    << "GroupBox2" << QRect(16, 24, 0, 0)      << "確変継続確率";
        QTest::newRow("Edit5")     << "Edit5"     << "GroupBox2" << QRect(104, 16, 49, 20)   << "60";
        QTest::newRow("Label9")    << "Label9"    << "GroupBox2" << QRect(156, 24, 0, 0)     << "％";
        QTest::newRow("Label3")    << "Label3"    << "GroupBox2" << QRect(16, 48, 0, 0)      << "突確確率";
        QTest::newRow("Edit3")     << "Edit3"     << "GroupBox2" << QRect(104, 48, 49, 20)   << "0";
        QTest::newRow("Label14")   << "Label14"   << "GroupBox2" << QRect(156, 56, 0, 0)     << "％";
        QTest::newRow("Label18")   << "Label18"   << "GroupBox2" << QRect(16, 64, 0, 0)      << "（上記の再掲）";
        QTest::newRow("Label29")   << "Label29"   << "GroupBox2" << QRect(104, 72, 0, 0)     << QString();
        QTest::newRow("Label5")    << "Label5"    << "GroupBox2" << QRect(16, 96, 0, 0)      << "通常確率";
        QTest::newRow("Label15")   << "Label15"   << "GroupBox2" << QRect(104, 96, 0, 0)     << QString();
        QTest::newRow("Label16")   << "Label16"   << "GroupBox2" << QRect(16, 168, 0, 0)     << "平均継続回数（突確含む）";
        QTest::newRow("Label23")   << "Label23"   << "GroupBox2" << QRect(16, 184, 0, 0)     << "（初当たり含む）";
        QTest::newRow("Label19")   << "Label19"   << "GroupBox2" << QRect(104, 200, 0, 0)    << QString();
        QTest::newRow("Label17")   << "Label17"   << "GroupBox2" << QRect(16, 240, 0, 0)     << "平均継続回数（出玉ありのみ）";
        QTest::newRow("Label22")   << "Label22"   << "GroupBox2" << QRect(16, 256, 0, 0)     << "（初当たり含む）";
        QTest::newRow("Label20")   << "Label20"   << "GroupBox2" << QRect(104, 272, 0, 0)    << QString();
        QTest::newRow("Label6")    << "Label6"    << "GroupBox2" << QRect(192, 16, 0, 0)     << "○連荘する確率（突確含む）";
        QTest::newRow("Memo1")     << "Memo1"     << "GroupBox2" << QRect(192, 32, 161, 297) << QString();
        QTest::newRow("GroupBox1") << "GroupBox1" << "Form2"     << QRect(8, 360, 369, 81)   << "ＳＴ（時短）連荘率";
        QTest::newRow("Label1")    << "Label1"    << "GroupBox1" << QRect(8, 24, 0, 0)       << "抽選確率";
        QTest::newRow("Label4")    << "Label4"    << "GroupBox1" << QRect(64, 16, 0, 0)      << "1/";
        QTest::newRow("Edit1")     << "Edit1"     << "GroupBox1" << QRect(80, 16, 49, 20)    << "100";
        QTest::newRow("Label2")    << "Label2"    << "GroupBox1" << QRect(8, 48, 0, 0)       << "ＳＴ回転数";
        QTest::newRow("Edit2")     << "Edit2"     << "GroupBox1" << QRect(80, 40, 49, 20)    << "100";
        QTest::newRow("Label10")   << "Label10"   << "GroupBox1" << QRect(184, 16, 0, 0)     << "継続確率";
        QTest::newRow("Label11")   << "Label11"   << "GroupBox1" << QRect(296, 16, 0, 0)     << QString();
        QTest::newRow("Label12")   << "Label12"   << "GroupBox1" << QRect(184, 40, 0, 0)     << "平均継続回数";
        QTest::newRow("Label13")   << "Label13"   << "GroupBox1" << QRect(296, 40, 0, 0)     << QString();
        QTest::newRow("Label21")   << "Label21"   << "GroupBox1" << QRect(184, 56, 0, 0)     << "（初当たり含む）";
        QTest::newRow("GroupBox3") << "GroupBox3" << "Form2"     << QRect(8, 448, 369, 185)  << "トータル継続率（時短・残保留込み）";
        QTest::newRow("Label30")   << "Label30"   << "GroupBox3" << QRect(8, 24, 0, 0)       << "ＳＴ確率";
        QTest::newRow("Label31")   << "Label31"   << "GroupBox3" << QRect(88, 16, 0, 0)      << "1/";
        QTest::newRow("Edit6")     << "Edit6"     << "GroupBox3" << QRect(104, 16, 49, 20)   << "99.9";
        QTest::newRow("Label32")   << "Label32"   << "GroupBox3" << QRect(8, 48, 0, 0)       << "ＳＴ回転数";
        QTest::newRow("Edit7")     << "Edit7"     << "GroupBox3" << QRect(104, 40, 49, 20)   << "100";
        QTest::newRow("Label33")   << "Label33"   << "GroupBox3" << QRect(156, 48, 0, 0)     << "回";
        QTest::newRow("Label34")   << "Label34"   << "GroupBox3" << QRect(8, 72, 0, 0)       << "時短回転数";
        QTest::newRow("Edit8")     << "Edit8"     << "GroupBox3" << QRect(104, 64, 49, 20)   << "0";
        QTest::newRow("Label35")   << "Label35"   << "GroupBox3" << QRect(156, 72, 0, 0)     << "回";
        QTest::newRow("Label36")   << "Label36"   << "GroupBox3" << QRect(8, 96, 0, 0)       << "時短中の確率";
        QTest::newRow("Label37")   << "Label37"   << "GroupBox3" << QRect(88, 88, 0, 0)      << "1/";
        QTest::newRow("Edit9")     << "Edit9"     << "GroupBox3" << QRect(104, 88, 49, 20)   << "319.7";
        QTest::newRow("Label38")   << "Label38"   << "GroupBox3" << QRect(8, 120, 0, 0)      << "残保留";
        QTest::newRow("Edit10")    << "Edit10"    << "GroupBox3" << QRect(104, 112, 49, 20)  << "4";
        QTest::newRow("Label39")   << "Label39"   << "GroupBox3" << QRect(156, 120, 0, 0)    << "個";
        QTest::newRow("Label40")   << "Label40"   << "GroupBox3" << QRect(8, 144, 0, 0)      << "確変割合";
        QTest::newRow("Edit11")    << "Edit11"    << "GroupBox3" << QRect(104, 136, 49, 20)  << "0";
        QTest::newRow("Label41")   << "Label41"   << "GroupBox3" << QRect(156, 144, 0, 0)    << "％";
        QTest::newRow("Label42")   << "Label42"   << "GroupBox3" << QRect(184, 16, 0, 0)     << "トータル継続率";
        QTest::newRow("Label43")   << "Label43"   << "GroupBox3" << QRect(296, 16, 0, 0)     << QString();
        QTest::newRow("Label44")   << "Label44"   << "GroupBox3" << QRect(184, 40, 0, 0)     << "平均連荘回数";
        QTest::newRow("Label45")   << "Label45"   << "GroupBox3" << QRect(296, 40, 0, 0)     << QString();
        QTest::newRow("Label46")   << "Label46"   << "GroupBox3" << QRect(184, 56, 0, 0)     << "（初当たり含む）";
        QTest::newRow("Label47")   << "Label47"   << "GroupBox3" << QRect(184, 96, 0, 0)     << "ＳＴのみ";
        QTest::newRow("Label48")   << "Label48"   << "GroupBox3" << QRect(296, 96, 0, 0)     << QString();
        QTest::newRow("Label49")   << "Label49"   << "GroupBox3" << QRect(184, 120, 0, 0)    << "時短・残保留のみ";
        QTest::newRow("Label50")   << "Label50"   << "GroupBox3" << QRect(296, 120, 0, 0)    << QString();
        QTest::newRow("Label51")   << "Label51"   << "GroupBox3" << QRect(8, 164, 0, 0)      << QString();
        // clang-format on
    }
    void layout() {
        QFETCH(QString, name);
        QFETCH(QString, parentName);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        const QWidget* widget = control(name.toLatin1().constData());
        QCOMPARE(widget->parentWidget()->objectName(), parentName);
        QCOMPARE(widget->pos(), geometry.topLeft());
        // Rows with a zero width give only a position. Label7, for example, must be at (16, 24),
        // while its size is left to the font.
        if (geometry.width() > 0) {
            QCOMPARE(widget->size(), geometry.size());
        }
        if (!caption.isNull()) {
            QCOMPARE(controlText(widget), caption);
            // A label with a known caption must be exactly as large as its hint, so its text is
            // neither cut off nor surrounded by spare area. Labels without a caption are left out,
            // as their size depends on a result not yet computed.
            if (const auto* label = qobject_cast<const QLabel*>(widget)) {
                QCOMPARE(label->size(), label->sizeHint());
            }
        }
    }

    // Asks for a size far too small and relies on Qt raising it to the minimum, then checks that
    // every control not hidden within the form still lies completely inside the window at that
    // size.
    void windowStopsShrinkingWhereEveryControlIsWhole() {
        form->showOrRaise();
        const QSize firstSize = form->size();
        QVERIFY(form->minimumWidth() <= firstSize.width());
        QVERIFY(form->minimumHeight() <= firstSize.height());
        form->resize(100, 100);
        QCOMPARE(form->size(), form->minimumSize());
        for (const QWidget* widget : form->findChildren<QWidget*>()) {
            if (widget->isVisibleTo(form.get())) {
                // geometry() is relative to the direct parent, so for a control inside a group box
                // it could not be compared with the window's rectangle. mapTo converts the corner
                // to window coordinates first.
                const QRect inWindow(widget->mapTo(form.get(), QPoint(0, 0)), widget->size());
                QVERIFY2(form->rect().contains(inWindow), qPrintable(widget->objectName()));
            }
        }
    }

    // With a chance of 1/2 the average count is 2 to the power of the spins. 30 spins give
    // 1073741824, ten digits that must still end in their decimals; 60 spins give about 1.15E18,
    // where the exponent must remain visible, since losing it would turn the figure into a wildly
    // smaller one.
    void figuresTooWideForTheirGroupStayReadable_data() {
        QTest::addColumn<QString>("p");
        QTest::addColumn<QString>("n");
        QTest::addColumn<QString>("shownEnd");
        QTest::newRow("ten digits in a smaller face") << u"2"_s << u"30"_s << u".00 回"_s;
        QTest::newRow("past 1E18 the exponent stays") << u"2"_s << u"60"_s << u"E18 回"_s;
    }
    void figuresTooWideForTheirGroupStayReadable() {
        QFETCH(QString, p);
        QFETCH(QString, n);
        QFETCH(QString, shownEnd);
        form->showOrRaise();
        control<QLineEdit>("Edit1")->setText(p);
        control<QLineEdit>("Edit2")->setText(n);
        auto* label = control<QLabel>("Label13");
        // The expected figure comes from the calculator itself, not from the label, because the
        // label may show a shortened text. The full figure then has to appear in the tooltip.
        const QString full = QString::fromStdString(
            stContinuation(p.toStdString(), n.toStdString(), ".").averageCount);
        // The whole figure, above the figure's help.
        QVERIFY(!helpToolTip(*label).isEmpty());
        QCOMPARE(label->toolTip(), full + u'\n' + helpToolTip(*label));
        QVERIFY2(label->text().endsWith(shownEnd), qPrintable(label->text()));
        QVERIFY(label->font().pixelSize() < form->font().pixelSize());
        QVERIFY(label->geometry().right() <= label->parentWidget()->contentsRect().right());
        // An ordinary figure is shown whole, in the window's face.
        control<QLineEdit>("Edit1")->setText("100");
        QCOMPARE(label->text(),
                 QString::fromStdString(stContinuation("100", n.toStdString(), ".").averageCount));
        QCOMPARE(label->toolTip(), helpToolTip(*label));
        QCOMPARE(label->font().pixelSize(), form->font().pixelSize());
    }

    // Proves that the results are filled in before the window appears, by reading the labels at
    // the moment the native window reports that it has become visible. Checking after
    // showOrRaise() alone could not tell whether empty labels had been on screen first.
    void firstShowingComputesBeforeTheWindowIsVisible() {
        QVERIFY(text("Label11").isEmpty());
        QVERIFY(text("Label15").isEmpty());
        QVERIFY(text("Memo1").isEmpty());
        // Creates the native window without showing it. Until then windowHandle() is null and
        // there is nothing to connect to.
        form->winId();
        QString label11WhenVisible;
        QString label15WhenVisible;
        connect(form->windowHandle(), &QWindow::visibleChanged, this, [&](bool visible) {
            // The lambda holds references to locals of this function but stays connected as long
            // as the window exists. A later hide, which may come during cleanup(), must therefore
            // not write to them.
            if (visible) {
                label11WhenVisible = text("Label11");
                label15WhenVisible = text("Label15");
            }
        });
        form->showOrRaise();
        // The defaults worked through: 100 spins at 1/100 all miss with 0.99^100 = 0.366, which
        // gives 63.40 % and an average of 1 / 0.366 = 2.73. For 60 % the remainder is 40.00 % and
        // the average 1 / 0.4 = 2.50. Label20 equals Label19 here because Edit3 is 0.
        QCOMPARE(label11WhenVisible, QString("63.40 ％"));
        QCOMPARE(label15WhenVisible, QString("40.00 ％"));
        QCOMPARE(text("Label13"), QString("2.73 回"));
        QCOMPARE(text("Label19"), QString("2.50 回"));
        QCOMPARE(text("Label20"), QString("2.50 回"));
        QCOMPARE(text("Label29"), QString());
        const QStringList lines = memoLines();
        QCOMPARE(lines.size(), 20);
        QCOMPARE(lines.first(), QString("1連 - 60%"));
        // 0.6^20 is 0.00003656, shown as 0.00366% with three significant digits.
        QCOMPARE(lines.last(), QString("20連 - 0.00366%"));
        // The longest table shows whole, without scrolling.
        QCOMPARE(control<QPlainTextEdit>("Memo1")->verticalScrollBar()->maximum(), 0);
    }

    // A refused key leaves the initial text as it was; an accepted one is added at its end, as in
    // 100 to 1005. Edit2 differs from the other fields here in that it also refuses the period.
    void keyFilter_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");  // the field's text afterwards
        QTest::addColumn<QString>("resultLabel");
        // clang-format off
        QTest::newRow("digit into Edit1")            << "Edit1" << "5" << "1005" << "Label11";
        QTest::newRow("period into Edit1 accepted")  << "Edit1" << "." << "100." << "Label11";
        QTest::newRow("period into Edit5 accepted")  << "Edit5" << "." << "60."  << "Label15";
        QTest::newRow("period into Edit3 accepted")  << "Edit3" << "." << "0."   << "Label15";
        QTest::newRow("digit into Edit2")            << "Edit2" << "0" << "1000" << "Label11";
        QTest::newRow("period into Edit2 discarded") << "Edit2" << "." << "100"  << "Label11";
        QTest::newRow("letter into Edit1")           << "Edit1" << "a" << "100"  << "Label11";
        QTest::newRow("letter into Edit2")           << "Edit2" << "e" << "100"  << "Label11";
        QTest::newRow("letter into Edit5")           << "Edit5" << "E" << "60"   << "Label15";
        QTest::newRow("letter into Edit3")           << "Edit3" << "x" << "0"    << "Label15";
        QTest::newRow("minus into Edit1")            << "Edit1" << "-" << "100"  << "Label11";
        QTest::newRow("minus into Edit2")            << "Edit2" << "-" << "100"  << "Label11";
        QTest::newRow("minus into Edit5")            << "Edit5" << "-" << "60"   << "Label15";
        QTest::newRow("minus into Edit3")            << "Edit3" << "-" << "0"    << "Label15";
        QTest::newRow("plus into Edit1")             << "Edit1" << "+" << "100"  << "Label11";
        QTest::newRow("space into Edit5")            << "Edit5" << " " << "60"   << "Label15";
        QTest::newRow("comma into Edit1")            << "Edit1" << "," << "100"  << "Label11";
        // clang-format on
    }
    void keyFilter() {
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        QFETCH(QString, resultLabel);
        form->showOrRaise();
        QLineEdit* edit = control<QLineEdit>(field.toLatin1().constData());
        const QString before = edit->text();
        // A mark the calculator would overwrite if it ran.
        control<QLabel>(resultLabel.toLatin1().constData())->setText("mark");
        QTest::keyClicks(edit, keys);
        QCOMPARE(edit->text(), expected);
        // Compares two truths: the mark must survive exactly when the text did not change. A 5 in
        // Edit1 gives 1005, so the mark must be gone; a period in Edit2 leaves 100, so the mark
        // must still be there. A refused key that triggered a calculation would fail here even
        // though the text is right.
        QCOMPARE(text(resultLabel.toLatin1().constData()) == "mark", expected == before);
    }

    // Some input setups deliver a full-width character as a key press rather than a commit.
    void fullWidthKeysArriveAsAscii_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("resultLabel");
        // The results show that the converted text was really calculated with: 1005 spins at 1/100
        // average 24357.32, while 100. is read as 100 and gives the usual 2.73. Rows expecting
        // "mark" are those where the key is dropped and no calculation may follow.
        QTest::newRow("digit into Edit2") << u"Edit2"_s << u"５"_s << u"1005"_s << u"24357.32 回"_s;
        QTest::newRow("period into Edit1") << u"Edit1"_s << u"．"_s << u"100."_s << u"2.73 回"_s;
        QTest::newRow("period into Edit2 discarded")
            << u"Edit2"_s << u"．"_s << u"100"_s << u"mark"_s;
        QTest::newRow("letter discarded") << u"Edit1"_s << u"ａ"_s << u"100"_s << u"mark"_s;
    }
    void fullWidthKeysArriveAsAscii() {
        QFETCH(QString, field);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QFETCH(QString, resultLabel);
        form->showOrRaise();
        control<QLabel>("Label13")->setText("mark");
        QLineEdit* edit = control<QLineEdit>(field.toLatin1().constData());
        // The character travels only as the event's text, with an unknown key code, so the field
        // has to judge the text and cannot rely on the code.
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, key, Qt::NoModifier);
        QCOMPARE(edit->text(), expected);
        QCOMPARE(text("Label13"), resultLabel);
    }

    // A commit can bring several characters at once, and each is judged separately instead of
    // refusing the whole string. For Edit1, 1.５x loses the x and becomes 1.5, which after the
    // initial 100 gives 1001.5. For Edit2, ５.x3 loses the period as well and gives 10053.
    void inputMethodCommitKeepsOnlyAllowedCharacters_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Edit1 keeps digits and period") << u"Edit1"_s << u"1.５x"_s << u"1001.5"_s;
        QTest::newRow("Edit2 keeps digits only") << u"Edit2"_s << u"５.x3"_s << u"10053"_s;
        QTest::newRow("full-width digits become ASCII") << u"Edit5"_s << u"５０"_s << u"6050"_s;
        QTest::newRow("full-width period where a decimal is allowed")
            << u"Edit3"_s << u"．５"_s << u"0.5"_s;
        QTest::newRow("full-width period dropped in Edit2")
            << u"Edit2"_s << u"１．２"_s << u"10012"_s;
        QTest::newRow("kana and full-width letters dropped")
            << u"Edit1"_s << u"にｘ１"_s << u"1001"_s;
    }
    void inputMethodCommitKeepsOnlyAllowedCharacters() {
        QFETCH(QString, field);
        QFETCH(QString, commit);
        QFETCH(QString, expected);
        form->showOrRaise();
        QLineEdit* edit = control<QLineEdit>(field.toLatin1().constData());
        QInputMethodEvent event;
        event.setCommitString(commit);
        QApplication::sendEvent(edit, &event);
        QCOMPARE(edit->text(), expected);
    }

    // Edit1 and Edit2 feed one calculator, Edit5 and Edit3 another. The first half checks that
    // Label15 keeps its default result; the second marks Label11 and expects the mark to outlive
    // edits to the other pair.
    void typingRecomputesTheSameCalculatorOnly() {
        form->showOrRaise();
        retype("Edit1", "10");
        retype("Edit2", "5");
        // Five misses at 1/10 have a chance of 0.9^5 = 0.59049, so the continuation is 40.95 % and
        // the average 1 / 0.59049 = 1.69.
        QCOMPARE(text("Label11"), QString("40.95 ％"));
        QCOMPARE(text("Label13"), QString("1.69 回"));
        QCOMPARE(text("Label15"), QString("40.00 ％"));

        control<QLabel>("Label11")->setText("mark");
        retype("Edit5", "80");
        retype("Edit3", "20");
        QCOMPARE(text("Label15"), QString("20.00 ％"));
        // With 80 and 20, Label19 is 1 / 0.2 = 5.00, while Label20 leaves out the 20 %: 1 + (0.8 -
        // 0.2) / 0.2 = 4.00. After the Backspace below, 20 becomes 2 and the same sum is 1 + 0.78
        // / 0.2 = 4.90.
        QCOMPARE(text("Label19"), QString("5.00 回"));
        QCOMPARE(text("Label20"), QString("4.00 回"));
        QCOMPARE(memoLines().first(), QString("2連 - 64%"));
        QCOMPARE(text("Label11"), QString("mark"));

        // Backspace passes the filter.
        QTest::keyClick(control("Edit3"), Qt::Key_Backspace);
        QCOMPARE(text("Edit3"), QString("2"));
        QCOMPARE(text("Label20"), QString("4.90 回"));
    }

    // A chance of 1/1 never misses, so the percentage is 100.00 while the average has no finite
    // value and its label stays empty. The later steps check that an error clears the old results
    // and memo, and that the message itself goes away once the input no longer causes it.
    void failuresShowInTheLabels() {
        form->showOrRaise();
        retype("Edit1", "1");
        QCOMPARE(text("Label11"), QString("100.00 ％"));
        QCOMPARE(text("Label13"), QString());
        QTest::keyClick(control("Edit1"), Qt::Key_Backspace);
        QCOMPARE(text("Label11"), QString());

        retype("Edit5", "101");
        QCOMPARE(text("Label29"), aboveHundred);
        QCOMPARE(text("Label15"), QString());
        QVERIFY(memoLines().isEmpty());
        retype("Edit5", "");
        QCOMPARE(text("Label15"), QString("-"));
        QCOMPARE(text("Label29"), QString());
    }

    // The paste shortcut has to pass the key filter although its event text is no digit. The
    // pasted period stays in Edit2, where typing would have dropped it, and the calculator answers
    // a fractional spin count with empty labels.
    void pastedTextIsNotFiltered() {
        form->showOrRaise();
        QGuiApplication::clipboard()->setText("2.5");
        QLineEdit* edit2 = control<QLineEdit>("Edit2");
        edit2->selectAll();
        // Ctrl+V as the desktop delivers it: its text is the control character U+0016.
        QTest::sendKeyEvent(QTest::Click, edit2, Qt::Key_V, QString(QChar(0x16)),
                            Qt::ControlModifier);
        QCOMPARE(edit2->text(), QString("2.5"));
        QCOMPARE(text("Label11"), QString());
        QCOMPARE(text("Label13"), QString());
    }

    // setText bypasses the key filter, so the full-width characters remain in the fields and the
    // calculators themselves must read them. The results equal those for 10, 5, 80 and 20 typed in
    // ASCII.
    void pastedFullWidthNumbersAreRead() {
        form->showOrRaise();
        control<QLineEdit>("Edit1")->setText("１０");
        control<QLineEdit>("Edit2")->setText("5");
        control<QLineEdit>("Edit5")->setText("８０．０");
        control<QLineEdit>("Edit3")->setText("２０");
        QCOMPARE(text("Label11"), QString("40.95 ％"));
        QCOMPARE(text("Label13"), QString("1.69 回"));
        QCOMPARE(text("Label15"), QString("20.00 ％"));
        QCOMPARE(text("Label20"), QString("4.00 回"));
    }

    void tabOrder() {
        form->showOrRaise();
        // QApplication::focusWidget() is null while no window of the program is active, and the
        // loop below uses it without a check.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        control("Edit5")->setFocus();
        QStringList visited;
        // Ten fields and the help button make eleven stops, so the eleventh Tab must come back to
        // Edit5. Memo1 is absent because it takes no focus by Tab.
        for (int i = 0; i < 11; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, QStringList({"Edit3", "Edit1", "Edit2", "Edit6", "Edit7", "Edit8",
                                       "Edit9", "Edit10", "Edit11", "HelpButton", "Edit5"}));
    }

    void closingKeepsTheFieldsAndShowingRecomputes() {
        form->showOrRaise();
        retype("Edit1", "99");
        retype("Edit2", "50");
        retype("Edit5", "95");
        retype("Edit3", "10");
        QVERIFY(form->close());
        QVERIFY(!form->isVisible());
        // Overwrites the old results while the window is hidden, so the right figures after the
        // next showing can only come from a new calculation. The fields are not touched; they must
        // have kept their texts through the close.
        for (const char* label : {"Label11", "Label13", "Label15", "Label19", "Label20"}) {
            control<QLabel>(label)->setText("stale");
        }
        control<QPlainTextEdit>("Memo1")->clear();

        form->showOrRaise();
        QCOMPARE(text("Edit1"), QString("99"));
        QCOMPARE(text("Edit3"), QString("10"));
        QCOMPARE(text("Label11"), QString("39.81 ％"));
        QCOMPARE(text("Label13"), QString("1.66 回"));
        QCOMPARE(text("Label15"), QString("5.00 ％"));
        QCOMPARE(text("Label19"), QString("20.00 回"));
        QCOMPARE(text("Label20"), QString("18.00 回"));
        // 0.95^100 is 0.00592. The memo's length follows the input: the last line is for 100 here,
        // but for 20 with the default 60 %.
        QCOMPARE(memoLines().last(), QString("100連 - 0.592%"));
    }

    void settingsSurviveARestart() {
        form->showOrRaise();
        const std::pair<const char*, QString> typed[] = {
            {"Edit5", u"75"_s}, {"Edit3", u"5"_s},   {"Edit1", u"99.5"_s}, {"Edit2", u"50"_s},
            {"Edit6", u"77"_s}, {"Edit7", u"130"_s}, {"Edit8", u"100"_s},  {"Edit9", u"99"_s},
            {"Edit10", u"3"_s}, {"Edit11", u"50"_s}};
        // Edit5 is typed before Edit3, so the pair ends at 75 and 5, a valid combination with
        // results to compare. The texts pass the key filter unchanged, which the later comparison
        // with keys depends on.
        for (const auto& [field, keys] : typed) {
            retype(field, keys);
        }
        form->move(40, 50);
        // Slightly above the minimum, so a restored size can be told apart both from the default
        // and from a window merely held at its minimum.
        form->resize(form->minimumSize() + QSize(10, 10));
        const char* const shown[] = {"Label11", "Label13", "Label15", "Label19", "Label20",
                                     "Label43", "Label45", "Label48", "Label50", "Memo1"};
        QStringList before;
        for (const char* name : shown) {
            before << text(name);
        }
        QVERIFY(form->close());

        // The new form is built before the assignment destroys the old one. It can therefore see
        // only what was stored by the time close() returned; anything saved in the old form's
        // destructor would come too late.
        form = std::make_unique<TForm2>();
        QCOMPARE(form->pos(), QPoint(40, 50));
        QCOMPARE(form->size(), form->minimumSize() + QSize(10, 10));
        for (const auto& [field, keys] : typed) {
            QCOMPARE(text(field), keys);
        }
        form->showOrRaise();
        QStringList after;
        for (const char* name : shown) {
            after << text(name);
        }
        QCOMPARE(after, before);
    }

    // A second showOrRaise() on a visible window must bring it to the front without the
    // calculation that a first showing performs. Another window takes the activation in between,
    // so becoming active again is a real change.
    void showingTwiceGivesOneWindowAndRecomputesNothing() {
        form->showOrRaise();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        control<QLabel>("Label11")->setText("mark");
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));

        form->showOrRaise();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(text("Label11"), QString("mark"));
        int shownCalculators = 0;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // Adds 1 for a visible calculator window and 0 for any other, as the comparison and
            // the && are evaluated before the +=.
            shownCalculators += qobject_cast<TForm2*>(window) != nullptr && window->isVisible();
        }
        QCOMPARE(shownCalculators, 1);
    }

    void closingTheOtherWindowEndsTheProgramWhileThisIsShown() {
        QWidget mainWindow;
        mainWindow.show();
        form->showOrRaise();
        // The close is queued so that it happens inside exec(). The loop must then end by itself
        // with 0, although the calculator is still visible; the fallback timer ends it with 1
        // instead.
        QTimer::singleShot(0, &mainWindow, &QWidget::close);
        // Were this window to keep the program alive, the loop would end only here.
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
        QCOMPARE(QApplication::exec(), 0);
    }

    // Each row types its texts into the fields it names (the others keep their initial texts).
    void totalContinuationFollowsItsFields_data() {
        // Expected totals combine the misses of both phases. With the initial texts 0.3657 *
        // 0.9876 = 0.3611, so the total is 63.89 % and the average 1 / 0.3611 = 2.77. A share of
        // 50 in Edit11 halves what is left: 0.5 + 0.5 * 0.6340 = 81.70 %.
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("shown");  // Label43, Label45, Label48, Label50, Label51
        const QString hundred = "継続率が100％のため平均連荘回数は計算できません";
        QTest::newRow("initial texts")
            << QStringList() << QStringList()
            << QStringList{"63.89 ％", "2.77 回", "63.43 ％", "1.25 ％", ""};
        QTest::newRow("no ST, jitan 100 at 1/100, half kakuhen")
            << QStringList{"Edit7", "Edit8", "Edit9", "Edit10", "Edit11"}
            << QStringList{"0", "100", "100", "0", "50"}
            << QStringList{"81.70 ％", "5.46 回", "0.00 ％", "63.40 ％", ""};
        // The typed periods vanish, so the calculation uses 15 and 45, not 1 and 4. Truncated
        // values would give visibly lower percentages.
        QTest::newRow("whole-number fields drop the period")
            << QStringList{"Edit7", "Edit10"} << QStringList{"1.5", "4.5"}
            << QStringList{"25.31 ％", "1.34 回", "14.01 ％", "13.15 ％", ""};
        QTest::newRow("k 100: no average")
            << QStringList{"Edit11"} << QStringList{"100"}
            << QStringList{"100.00 ％", "", "63.43 ％", "1.25 ％", hundred};
        QTest::newRow("p below 1")
            << QStringList{"Edit6"} << QStringList{"0.5"}
            << QStringList{"", "", "", "", "エラー（ＳＴ確率の分母が1未満です）"};
        QTest::newRow("q below 1")
            << QStringList{"Edit9"} << QStringList{".5"}
            << QStringList{"", "", "", "", "エラー（時短中の確率の分母が1未満です）"};
        QTest::newRow("k above 100")
            << QStringList{"Edit11"} << QStringList{"100.01"}
            << QStringList{"", "", "", "", "エラー（確変割合が100％を上回っています）"};
        QTest::newRow("an empty field")
            << QStringList{"Edit9"} << QStringList{""} << QStringList{"", "", "", "", ""};
        QTest::newRow("largest ST at 1/10^12")
            << QStringList{"Edit6", "Edit7"} << QStringList{"1000000000000", "2147483647"}
            << QStringList{"1.46 ％", "1.01 回", "0.21 ％", "1.25 ％", ""};
        // The two counts add up to 4294967294, more than a signed 32-bit integer holds. At 1/10^10
        // that many draws give 1 - e^-0.4295 = 34.92 %, which a wrapped sum could not produce.
        QTest::newRow("j + h beyond 32 bits")
            << QStringList{"Edit7", "Edit8", "Edit9", "Edit10"}
            << QStringList{"0", "2147483647", "10000000000", "2147483647"}
            << QStringList{"34.92 ％", "1.54 回", "0.00 ％", "34.92 ％", ""};
    }
    void totalContinuationFollowsItsFields() {
        QFETCH(QStringList, fields);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, shown);
        form->showOrRaise();
        control<QLabel>("Label11")->setText("mark");
        control<QLabel>("Label15")->setText("mark");
        for (qsizetype i = 0; i < fields.size(); ++i) {
            retype(fields[i].toLatin1().constData(), typed[i]);
        }
        QStringList results;
        for (const char* label : {"Label43", "Label45", "Label48", "Label50", "Label51"}) {
            results << text(label);
        }
        QCOMPARE(results, shown);
        // The other calculators did not run.
        QCOMPARE(text("Label11"), QString("mark"));
        QCOMPARE(text("Label15"), QString("mark"));
        // An error text is shown whole, inside the group, over nothing else.
        const auto* error = control<QLabel>("Label51");
        // A tooltip holding just the help means the text was not shortened, since a shortened
        // figure puts its full text in front of the help.
        QCOMPARE(error->toolTip(), helpToolTip(*error));
        QVERIFY(error->geometry().right() <= control("GroupBox3")->contentsRect().right());
        QVERIFY(error->geometry().bottom() <= control("GroupBox3")->contentsRect().bottom());
        for (const QWidget* other : control("GroupBox3")->findChildren<QWidget*>()) {
            // geometry() values are comparable only between widgets with the same parent. That
            // test also stands before controlText, so nested child widgets of other kinds never
            // reach it.
            if (other != error && other->parentWidget() == error->parentWidget() &&
                !controlText(other).isEmpty()) {
                QVERIFY2(!other->geometry().intersects(error->geometry()),
                         qPrintable(other->objectName()));
            }
        }
    }

    // Label43 is set to a wrong text and Label51 is emptied while hidden, so both the figure and
    // the message have to be produced anew on showing, from the 100 kept in Edit11.
    void totalContinuationRecomputesOnShowing() {
        for (const char* label : {"Label43", "Label45", "Label48", "Label50", "Label51"}) {
            QVERIFY(text(label).isEmpty());
        }
        form->showOrRaise();
        QCOMPARE(text("Label43"), QString("63.89 ％"));
        retype("Edit11", "100");
        QVERIFY(form->close());
        control<QLabel>("Label43")->setText("stale");
        control<QLabel>("Label51")->clear();
        form->showOrRaise();
        QCOMPARE(text("Edit11"), QString("100"));
        QCOMPARE(text("Label43"), QString("100.00 ％"));
        QCOMPARE(text("Label51"), QString("継続率が100％のため平均連荘回数は計算できません"));
    }

    void label29ShowsItsWholeMessageBesideMemo1_data() {
        QTest::addColumn<QString>("c");
        QTest::addColumn<QString>("t");
        QTest::addColumn<QString>("message");
        QTest::newRow("c above 100") << u"100.5"_s << u"0"_s << aboveHundred;
        QTest::newRow("t above c") << u"50"_s << u"60"_s << totsukakuAboveC;
    }
    void label29ShowsItsWholeMessageBesideMemo1() {
        QFETCH(QString, c);
        QFETCH(QString, t);
        QFETCH(QString, message);
        form->showOrRaise();
        retype("Edit5", c);
        retype("Edit3", t);
        const auto* label29 = control<QLabel>("Label29");
        QCOMPARE(label29->text(), message);
        // For a label that wraps its text, heightForWidth tells the height needed at the current
        // width; a smaller label would cut off the last line.
        QVERIFY(label29->height() >= label29->heightForWidth(label29->width()));
        QVERIFY(label29->geometry().right() < control("Memo1")->x());
        // Nothing else with text lies under it.
        for (const QLabel* other : control("GroupBox2")->findChildren<QLabel*>()) {
            // Empty labels may lie underneath, as they show nothing. Label15 sits 24 pixels below
            // Label29 at the same left edge and is empty when the first value exceeds 100.
            if (other != label29 && !other->text().isEmpty()) {
                QVERIFY2(!other->geometry().intersects(label29->geometry()),
                         qPrintable(other->objectName()));
            }
        }
    }
};

// Creates the QApplication that widgets need and runs the slots. The .moc include after it is
// required because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(CalculatorWindowTest)
#include "tst_calculator_window.moc"
