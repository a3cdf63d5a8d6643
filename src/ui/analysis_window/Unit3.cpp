/*
 * Builds the analysis window and passes the main window's run on to its pages. showRun() and
 * clearRun() go through runPages_, which holds the drought and balance pages; the chain page is
 * fed by the balance page's signals instead, and the comparison page stands apart. Below the
 * pages, each change of the seed field is read at once to enable the button or show a refusal, and
 * a click sends the seed out as replayRequested. The constructor creates the widgets first, then
 * connects them and restores their settings, and ends in the state without a run.
 */
#include "analysis_window/Unit3.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "analysis_window/BalancePage.h"
#include "analysis_window/ChainPage.h"
#include "analysis_window/ComparisonPage.h"
#include "analysis_window/DroughtPage.h"
#include "numbers/NumberFormat.h"
#include "simulation/ReplaySeed.h"
#include "widgets/CharacterFilter.h"
#include "widgets/FormHelpers.h"
#include "widgets/HelpSupport.h"
#include "widgets/WindowFont.h"

namespace ruvenka {

namespace {

// The window's group in the application's settings.
const QString settingsGroup = QStringLiteral("TForm3");

}  // namespace

// Keeps references to the records, and hands the tally on to the drought page, so the records must
// outlive the window.
TForm3::TForm3(const RunRecords& records, RunGapTally& gaps, QWidget* parent)
    : QWidget(parent, Qt::Window), records_(records) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("詳細分析"));
    setFont(windowFont());
    // Only the main window's closing ends the program, even while this one is shown.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    PageControl1 = named(new QTabWidget(this), "PageControl1");
    layout->addWidget(PageControl1, 1);
    TabSheet1 = named(new DroughtPage(records_, gaps, PageControl1), "TabSheet1");
    addRunPage(TabSheet1, QStringLiteral("ハマリ分析"));
    TabSheet2 = named(new BalancePage(records_, PageControl1), "TabSheet2");
    addRunPage(TabSheet2, QStringLiteral("収支シミュレーション"));
    // The chain page follows the run through the money page, which prices it.
    TabSheet3 = named(new ChainPage(PageControl1), "TabSheet3");
    PageControl1->addTab(TabSheet3, QStringLiteral("連チャン分析"));
    // The two pages talk both ways: priced chains, or the message why there are none, go to the
    // chain page, and that page tells the balance page whether chains are wanted.
    connect(TabSheet2, &BalancePage::chainsPriced, TabSheet3, &ChainPage::showChains);
    connect(TabSheet2, &BalancePage::chainsUnavailable, TabSheet3, &ChainPage::showMessage);
    connect(TabSheet3, &ChainPage::shownChanged, TabSheet2, &BalancePage::setChainsWanted);
    connect(TabSheet2, &BalancePage::specOddsRunRequested, this, &TForm3::runAtOddsRequested);
    connect(TabSheet2, &BalancePage::helpRequested, this, &TForm3::helpRequested);
    // The comparison plays runs of its own: it follows no run of the main window.
    TabSheet4 = named(new ComparisonPage(PageControl1), "TabSheet4");
    PageControl1->addTab(TabSheet4, QStringLiteral("機種比較"));
    // Also creates Edit1, Button1 and the labels, so it has to come before the tab chain and the
    // connections that use them.
    layout->addLayout(createReplayRow());
    HelpButton = makeHelpButton(PageControl1);
    PageControl1->setCornerWidget(HelpButton, Qt::TopRightCorner);
    setTabChain(
        {PageControl1, TabSheet1, TabSheet2, TabSheet3, TabSheet4, Edit1, Button1, HelpButton});
    applyHelpTooltips(*this);
    for (int page = 0; page < PageControl1->count(); ++page) {
        applyHelpTooltips(*PageControl1->widget(page));
    }
    // The anchor is looked up when help is asked for, so it follows the tab in front at that
    // moment.
    connectHelp(
        *this, *HelpButton, [this] { return helpAnchor(*PageControl1->currentWidget()); },
        [this](const QString& anchor) { emit helpRequested(anchor); });
    move(340, 160);
    // As large as the pages need, no larger: every figure in sight at once.
    resize(sizeHint());
    // Comes after move() and resize(), which would otherwise overwrite the restored place and
    // size.
    restoreWindowGeometry(settingsGroup, *this);

    auto* filter = new CharacterFilter(digitsOnly, this);
    filter->watch({Edit1});
    connect(Edit1, &QLineEdit::textChanged, this, &TForm3::Edit1Change);
    // Return goes through the button, so it does nothing while the button is disabled for want of
    // a seed.
    connect(Edit1, &QLineEdit::returnPressed, Button1, &QPushButton::click);
    connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    // Asks the pages for their controls, so all of them must exist by now.
    restoreControls(settingsGroup, rememberedControls());
    // The last run, ready to be played again.
    if (const std::optional<std::uint32_t> seed = lastRunSeed()) {
        Edit1->setText(toQString(plainWholeNumber(*seed)));
    }
    // Called directly because textChanged may not have fired: without a last run the field is
    // never set here, and Button1 and Label3 would not match its text.
    Edit1Change();
    clearRun();
}

// The untemplated half of addRunPage(). The callbacks hold a bare pointer to the page, which stays
// valid because the tab widget owns the page.
void TForm3::addPage(QWidget* page, const QString& title, RunPage follow) {
    PageControl1->addTab(page, title);
    runPages_.push_back(std::move(follow));
}

// Lays out a grid of two lines: the last run's seed at the left, the field and its button at the
// right, and the refusal beneath them. The returned layout has no parent yet; the caller's
// addLayout() takes it over.
QLayout* TForm3::createReplayRow() {
    auto* row = new QGridLayout;
    row->setContentsMargins(4, 2, 4, 0);
    row->setHorizontalSpacing(6);
    Label1 = named(new QLabel(this), "Label1");
    // The seed can be selected and copied, to keep it or to pass it on.
    Label1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(Label1, 0, 0);
    // The empty column 1 takes all spare width, which keeps the seed caption left and the field
    // right.
    row->setColumnStretch(1, 1);
    Label2 = named(new QLabel(QStringLiteral("シード"), this), "Label2");
    row->addWidget(Label2, 0, 2);
    Edit1 = makeEdit(this, "Edit1", "", {});
    Edit1->setFixedWidth(96);
    Edit1->setAlignment(Qt::AlignRight);
    row->addWidget(Edit1, 0, 3);
    Button1 = makeButton(this, "Button1", replayButtonCaption.data(), {});
    row->addWidget(Button1, 0, 4);
    Label3 = named(new QLabel(this), "Label3");
    row->addWidget(Label3, 1, 2, 1, 3, Qt::AlignRight);
    return row;
}

// Used both to restore in the constructor and to save in closeEvent(), so the two cover the same
// controls.
QList<RememberedControl> TForm3::rememberedControls() const {
    return QList<RememberedControl>{PageControl1} + TabSheet1->rememberedControls() +
           TabSheet2->rememberedControls() + TabSheet4->rememberedControls();
}

void TForm3::closeEvent(QCloseEvent* event) {
    // A comparison is played for the window shown: closed, it stops.
    TabSheet4->stopComparison();
    // Settings are written only on closing. Closing merely hides the window, as it is not set to
    // be deleted, so it can be shown again with its pages intact.
    saveWindowSettings(settingsGroup, *this, rememberedControls());
    QWidget::closeEvent(event);
}

void TForm3::showOrRaise() {
    bringWindowToFront(this);
}

void TForm3::showRun() {
    for (const RunPage& page : runPages_) {
        page.showRun();
    }
    // The seed is read from the records at this moment, so they must already hold the finished
    // run.
    Label1->setText(toQString(seedCaption(records_.seed)));
}

void TForm3::clearRun() {
    for (const RunPage& page : runPages_) {
        page.clearRun();
    }
    Label1->setText(toQString(seedCaption(std::nullopt)));
}

// Sets both the button and the label on each change, so an earlier refusal does not linger once
// the text reads as a seed.
void TForm3::Edit1Change() {
    const SeedReading reading =
        readReplaySeed(Edit1->text().toStdString(), systemSeparators().group);
    Button1->setEnabled(reading.seed.has_value());
    Label3->setText(toQString(reading.refusal));
}

void TForm3::Button1Click() {
    // The text is read afresh instead of keeping a seed from the last change; if it holds none,
    // nothing is emitted.
    if (const std::optional<std::uint32_t> seed =
            readReplaySeed(Edit1->text().toStdString(), systemSeparators().group).seed) {
        emit replayRequested(*seed);
    }
}

}  // namespace ruvenka
