/*
 * Checks that a window's position, size, maximized state and control values survive a save and a
 * restore, and that unusable stored values leave the defaults in place. A small window class
 * builds real widgets in a fixed first state and flattens them into text lines, which the tests
 * compare with those of a fresh or a saved window. Values reach the restoring window in two ways:
 * another window saved them, or the test wrote the settings file as raw text. Both depend on the
 * temporary settings made before each test, so they must exist before a window saves or restores.
 */
#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "support/TemporarySettings.h"
#include "widgets/FormHelpers.h"
#include "widgets/SpinEdit.h"
#include "widgets/WindowSettings.h"

using namespace ruvenka;
using namespace Qt::Literals::StringLiterals;

namespace {

// Must stay the same as the [Window] header in the file texts below; otherwise the restoring
// window would look in another group and the bad-value tests would pass without reading a value.
const QString group = u"Window"_s;
constexpr QPoint defaultPosition(100, 100);
constexpr QSize defaultSize(400, 300);
// Smaller than the default size, so that a stored size can fall between the two; the row with
// 299x200 misses it by a single pixel of width.
constexpr QSize minimumSize(300, 200);

// A window with one control of each kind that windows remember, in a known first state.
class Window {
  public:
    // The position is a parameter so that a test can start a window off every screen. The object
    // names given here are also the keys in the file texts the tests write, such as Edit1=319, so
    // the two change together.
    explicit Window(QPoint position = defaultPosition) {
        window.setMinimumSize(minimumSize);
        window.resize(defaultSize);
        window.move(position);
        edit = named(new QLineEdit(u"1"_s, &window), "Edit1");
        box = named(new QCheckBox(&window), "CheckBox1");
        box->setChecked(true);
        // Siblings: one choice.
        first = named(new QRadioButton(&window), "RadioButton1");
        second = named(new QRadioButton(&window), "RadioButton2");
        first->setChecked(true);
        // The range is 5 to 1000: the rows with 4 and 1001 lie just outside it, and the round trip
        // stores 1000, its upper end.
        spin = named(new SpinEdit(5, 1000, 10, &window), "SpinEdit1");
        splitter = named(new QSplitter(&window), "Splitter1");
        splitter->setHandleWidth(3);
        splitter->addWidget(new QWidget);
        splitter->addWidget(new QWidget);
        // 303 px less the 3 px handle leaves 300 px for the two panes, so the sizes 100 and 200
        // set next fit exactly and are not rescaled. Stored sizes in the tests count on this sum.
        splitter->setGeometry(0, 100, 303, 50);
        splitter->setSizes({100, 200});
        pages = named(new QTabWidget(&window), "PageControl1");
        for (const QString& title : {u"A"_s, u"B"_s, u"C"_s}) {
            pages->addTab(new QWidget, title);
        }
    }

    // Saving and restoring share this list. A control added to the window is tested only when it
    // is added here and in state() too.
    QList<RememberedControl> controls() const {
        return {edit, box, first, second, spin, splitter, pages};
    }
    void save() const { saveWindowSettings(group, window, controls()); }
    void restore() {
        restoreWindowGeometry(group, window);
        restoreControls(group, controls());
    }
    // Everything that is remembered, one line each, so that a comparison names what differs.
    QStringList state() const {
        QStringList sizes;
        for (const int size : splitter->sizes()) {
            sizes << QString::number(size);
        }
        // Tests pick lines by index (0 position, 3 Edit1, 6 SpinEdit1), so a new line belongs at
        // the end.
        return {
            u"position %1,%2"_s.arg(window.x()).arg(window.y()),
            u"size %1x%2"_s.arg(window.width()).arg(window.height()),
            u"maximized %1"_s.arg(window.isMaximized()),
            u"Edit1 "_s + edit->text(),
            u"CheckBox1 %1"_s.arg(box->isChecked()),
            u"RadioButton1 %1 RadioButton2 %2"_s.arg(first->isChecked()).arg(second->isChecked()),
            u"SpinEdit1 "_s + spin->text(),
            u"Splitter1 "_s + sizes.join(u' '),
            u"PageControl1 %1"_s.arg(pages->currentIndex())};
    }

    // Owns every control through Qt's parent-child tree; the pointers below are valid only as long
    // as it lives.
    QWidget window;
    QLineEdit* edit;
    QCheckBox* box;
    QRadioButton* first;
    QRadioButton* second;
    SpinEdit* spin;
    QSplitter* splitter;
    QTabWidget* pages;
};

// Leaves out what the desktop reserves, such as panels, so its top left corner need not be 0,0.
QRect screenArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Writes a point in the ini notation of QSettings: QPoint(30, 40) becomes @Point(30 40).
QByteArray point(QPoint at) {
    return QByteArray("@Point(") + QByteArray::number(at.x()) + ' ' + QByteArray::number(at.y()) +
           ')';
}

}  // namespace

class WindowSettingsTest : public QObject {
    Q_OBJECT

  private:
    // Made anew for each test and each data row, so nothing stored by one reaches the next.
    std::unique_ptr<testing::TemporarySettings> settings;

    // A settings file holding `lines` in the window's group.
    void writeGroup(const QByteArray& lines) { settings->write("[Window]\n" + lines + "\n"); }

  private slots:
    void init() { settings = std::make_unique<testing::TemporarySettings>(); }
    void cleanup() { settings.reset(); }

    void firstStartKeepsTheDefaults() {
        const QStringList first = Window().state();
        Window window;
        window.restore();
        QCOMPARE(window.state(), first);
        // Comparing two windows alone would not notice if both had been moved from the default, so
        // the position is checked literally as well.
        QCOMPARE(window.state()[0], u"position 100,100"_s);
    }

    void whatWasSavedComesBack_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("digits") << u"319"_s;
        // An empty text is a value of its own: it must come back empty, not as the default "1".
        QTest::newRow("nothing") << QString();
        QTest::newRow("separators and quotes") << uR"(1,000;"2"\3 )"_s;
        QTest::newRow("full-width and Japanese") << u"１／３１９　抽選"_s;
        // Plain text in the notation QSettings uses for a QPoint must return as text, not as a
        // point.
        QTest::newRow("looks like a stored type") << u"@Point(1 2)"_s;
    }
    void whatWasSavedComesBack() {
        QFETCH(QString, text);
        Window first;
        first.window.resize(500, 350);
        first.window.move(30, 40);
        first.edit->setText(text);
        first.box->setChecked(false);
        // The radio buttons are siblings, so this also unchecks RadioButton1.
        first.second->setChecked(true);
        first.spin->setValue(1000);
        // Again 300 px in all, so the panes take these sizes unchanged.
        first.splitter->setSizes({250, 50});
        first.pages->setCurrentIndex(2);
        first.save();

        Window second;
        second.restore();
        QCOMPARE(second.state(), first.state());
    }

    void spinEditIsRememberedAsItWouldBeFixedUp() {
        Window first;
        // Selects the old text so that the typing replaces it. The field keeps the focus, so 5000
        // is saved while still being edited, and 1000, the top of the range, is expected back.
        QTest::keyClick(first.spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(first.spin, u"5000"_s);
        first.save();
        Window second;
        second.restore();
        QCOMPARE(second.spin->text(), u"1000"_s);
    }

    void maximizedWindowKeepsItsNormalGeometry() {
        Window first;
        first.window.resize(350, 250);
        first.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first.window));
        // Both are read before maximizing, since afterwards the window reports its maximized
        // geometry. The size comes from geometry() and the position from pos(), which counts the
        // window frame.
        const QRect normal = first.window.geometry();
        const QPoint position = first.window.pos();
        first.window.showMaximized();
        QTRY_VERIFY(first.window.isMaximized());
        first.save();

        Window second;
        second.restore();
        // The second window is never shown, so it only carries the maximized flag and its size and
        // position are still the normal ones.
        QVERIFY(second.window.windowState().testFlag(Qt::WindowMaximized));
        QCOMPARE(second.window.size(), normal.size());
        QCOMPARE(second.window.pos(), position);
    }

    // Each row's file is bad in every value it holds: the window keeps all its defaults.
    void badValuesGiveTheDefaults_data() {
        QTest::addColumn<QByteArray>("contents");
        // The length is passed because the first byte is a NUL, at which a plain C string would
        // end.
        QTest::newRow("binary garbage") << QByteArray("\x00\x01\xff\xfe[[[=\n\x80=\x81\n", 13);
        QTest::newRow("garbage in the group") << QByteArray("[Window]\n]]=\n=[\n\xff\xfe\n");
        QTest::newRow("wrong types") << QByteArray(
            "[Window]\nEdit1=@Point(1 2)\nCheckBox1=yes\nSpinEdit1=ten\nSplitter1=@Size(1 2)\n"
            "size=wide\nposition=@Size(3 4)\nmaximized=2\nRadioButton2=on\nPageControl1=B\n");
        // An unquoted comma makes QSettings read a list, so these entries are not single values.
        QTest::newRow("lists for single values")
            << QByteArray("[Window]\nEdit1=1, 2\nCheckBox1=true, false\nSpinEdit1=50, 60\n");
        QTest::newRow("numbers that are no integers")
            << QByteArray("[Window]\nSpinEdit1=12.5\nSplitter1=1.5, 2\nCheckBox1=1\n");
        // Expects the default text, not a shortened piece of the stored one.
        QTest::newRow("a text of 10 MB")
            << QByteArray("[Window]\nEdit1=") + QByteArray(10 << 20, '7') + '\n';
        QTest::newRow("a page past the last") << QByteArray("[Window]\nPageControl1=3\n");
        QTest::newRow("a page before the first") << QByteArray("[Window]\nPageControl1=-1\n");
        QTest::newRow("spin edit below its range") << QByteArray("[Window]\nSpinEdit1=4\n");
        QTest::newRow("spin edit above its range") << QByteArray("[Window]\nSpinEdit1=1001\n");
        QTest::newRow("spin edit beyond 64 bits")
            << QByteArray("[Window]\nSpinEdit1=99999999999999999999\n");
        // -1 and 301 add up to the right 300 px, so only the sign gives the splitter entry away.
        QTest::newRow("negative sizes")
            << QByteArray("[Window]\nsize=@Size(-400 -300)\nSplitter1=-1, 301\n");
        // The two splitter sizes add up to one more than a 32-bit int can hold.
        QTest::newRow("huge sizes")
            << QByteArray("[Window]\nsize=@Size(100000 100000)\nSplitter1=2147483647, 1\n");
        // Cut to 32 bits, 99999999999 would become 1215752191, a positive number that no longer
        // shows the overflow.
        QTest::newRow("splitter beyond 32 bits")
            << QByteArray("[Window]\nSplitter1=99999999999, 1\n");
        QTest::newRow("size below the minimum") << QByteArray("[Window]\nsize=@Size(299 200)\n");
        QTest::newRow("one splitter size too few") << QByteArray("[Window]\nSplitter1=100\n");
        QTest::newRow("one splitter size too many")
            << QByteArray("[Window]\nSplitter1=100, 100, 100\n");
        QTest::newRow("off every screen, up and left")
            << QByteArray("[Window]\nposition=@Point(-5000 -5000)\n");
        QTest::newRow("off every screen, far right")
            << QByteArray("[Window]\nposition=@Point(100000 100)\n");
        QTest::newRow("off every screen, at the largest coordinates")
            << QByteArray("[Window]\nposition=@Point(2147483647 -2147483648)\n");
        QTest::newRow("title bar above the screen")
            << QByteArray("[Window]\nposition=@Point(100 -20)\n");
    }
    void badValuesGiveTheDefaults() {
        QFETCH(QByteArray, contents);
        settings->write(contents);
        // Taken from a window that restores nothing, so the file cannot influence what is
        // expected.
        const QStringList defaults = Window().state();
        Window window;
        window.restore();
        QCOMPARE(window.state(), defaults);
    }

    void badValueCostsOnlyItself() {
        writeGroup(
            "Edit1=319\nCheckBox1=maybe\nSpinEdit1=50\nsize=@Size(-1 -1)\n"
            "position=@Point(30 40)\nSplitter1=1, 2, 3");
        // Starts from the defaults and replaces only the three good entries; the check box, the
        // size and the splitter, with three sizes for two panes, keep theirs.
        QStringList expected = Window().state();
        expected[0] = u"position 30,40"_s;
        expected[3] = u"Edit1 319"_s;
        expected[6] = u"SpinEdit1 50"_s;
        Window window;
        window.restore();
        QCOMPARE(window.state(), expected);
    }

    // The player must be able to take hold of the title bar: 100 px of the window's top edge
    // (8 px high) on a screen.
    void positionIsKeptWhileTheTitleBarIsOnAScreen_data() {
        QTest::addColumn<QPoint>("saved");
        QTest::addColumn<bool>("kept");
        const QRect area = screenArea();
        // The file in these rows holds no size, so the window keeps its default width of 400 px.
        // With its left edge 300 px left of the screen, exactly 100 px remain on it.
        const int width = defaultSize.width();
        QTest::newRow("top left corner") << area.topLeft() << true;
        QTest::newRow("100 px in from the left")
            << QPoint(area.left() - width + 100, area.top() + 50) << true;
        QTest::newRow("99 px in from the left")
            << QPoint(area.left() - width + 99, area.top() + 50) << false;
        // QRect::right() is the last column inside the area, hence the + 1 before counting back;
        // bottom() below works the same way.
        QTest::newRow("100 px in from the right")
            << QPoint(area.right() + 1 - 100, area.top() + 50) << true;
        QTest::newRow("99 px in from the right")
            << QPoint(area.right() + 1 - 99, area.top() + 50) << false;
        QTest::newRow("top edge on the bottom row")
            << QPoint(area.left() + 50, area.bottom() + 1 - 8) << true;
        QTest::newRow("top edge 7 px above the bottom")
            << QPoint(area.left() + 50, area.bottom() + 1 - 7) << false;
    }
    void positionIsKeptWhileTheTitleBarIsOnAScreen() {
        QFETCH(QPoint, saved);
        QFETCH(bool, kept);
        writeGroup("position=" + point(saved));
        Window window;
        window.restore();
        QCOMPARE(window.window.pos(), kept ? saved : defaultPosition);
    }

    void windowOffScreenWhoseDefaultIsOffScreenTooGoesToThePrimaryScreen() {
        // The saved position lies 10 px further out than the window's own, so neither can be used
        // and the corner of the primary screen is the last resort.
        const QPoint offScreen = screenArea().bottomRight() + QPoint(1000, 1000);
        writeGroup("position=" + point(offScreen + QPoint(10, 10)));
        Window window(offScreen);
        window.restore();
        QCOMPARE(window.window.pos(), screenArea().topLeft());
    }

    void largestSizeIsAllScreensTogether_data() {
        QTest::addColumn<QSize>("saved");
        QTest::addColumn<bool>("kept");
        // expandedTo keeps the limit at 400x300 or more, even on a screen smaller than the default
        // window.
        const QSize largest = screenArea().size().expandedTo(defaultSize);
        QTest::newRow("as large as the screens") << largest << true;
        QTest::newRow("a pixel wider") << largest + QSize(1, 0) << false;
        QTest::newRow("a pixel taller") << largest + QSize(0, 1) << false;
    }
    void largestSizeIsAllScreensTogether() {
        QFETCH(QSize, saved);
        QFETCH(bool, kept);
        writeGroup(QByteArray("size=@Size(") + QByteArray::number(saved.width()) + ' ' +
                   QByteArray::number(saved.height()) + ')');
        Window window;
        window.restore();
        QCOMPARE(window.window.size(), kept ? saved : defaultSize);
    }

    void garbledFileIsReplacedOnTheNextSave() {
        settings->write("\xff\xfe[[garbage\n");
        // Saves without restoring first, so the garbage is still in the file when the new values
        // are written.
        Window first;
        first.edit->setText(u"42"_s);
        first.save();
        Window second;
        second.restore();
        QCOMPARE(second.edit->text(), u"42"_s);
    }
};

QTEST_MAIN(WindowSettingsTest)
#include "tst_window_settings.moc"
