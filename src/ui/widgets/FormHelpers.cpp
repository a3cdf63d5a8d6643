/*
 * Builds child controls at fixed pixel positions and converts text between UTF-8 and Qt strings.
 * The make functions pass each new control through named(), then place it; the parent given to the
 * constructor owns it, so callers hold plain pointers. Nothing here keeps state between calls.
 */
#include "widgets/FormHelpers.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace ruvenka {

QLabel* makeLabel(QWidget* parent, const char* name, const char* text, int left, int top) {
    auto* label = named(new QLabel(QString::fromUtf8(text), parent), name);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QLineEdit* makeEdit(QWidget* parent, const char* name, const char* text, const QRect& geometry) {
    auto* edit = named(new QLineEdit(QString::fromUtf8(text), parent), name);
    edit->setGeometry(geometry);
    return edit;
}

QPushButton* makeButton(QWidget* parent, const char* name, const char* caption,
                        const QRect& geometry) {
    auto* button = named(new QPushButton(QString::fromUtf8(caption), parent), name);
    button->setGeometry(geometry);
    // Qt turns this on by itself only for buttons in a QDialog; elsewhere Enter on a focused
    // button would not click it.
    button->setAutoDefault(true);
    return button;
}

QGroupBox* makeGroupBox(QWidget* parent, const char* name, const char* title,
                        const QRect& geometry) {
    auto* box = named(new QGroupBox(QString::fromUtf8(title), parent), name);
    box->setGeometry(geometry);
    return box;
}

bool fitLabelText(QLabel* label, const QString& text, int room, int smallestPixelSize) {
    // Starts from the parent's font, not the label's own, so a label shrunk for a long text
    // regains full size with a short one.
    const QFont face = label->parentWidget()->font();
    QFont font = face;
    // From 20 pixels with a smallest of 14, it stops at 14 even if the text is still too wide; the
    // eliding below then cuts it.
    while (QFontMetrics(font).horizontalAdvance(text) > room &&
           font.pixelSize() > smallestPixelSize) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    label->setFont(font);
    label->setText(QFontMetrics(font).elidedText(text, Qt::ElideMiddle, room));
    return font != face;
}

void setTabChain(const QList<QWidget*>& order) {
    // Written as i + 1 so that an empty or one-item list links nothing.
    for (qsizetype i = 0; i + 1 < order.size(); ++i) {
        QWidget::setTabOrder(order[i], order[i + 1]);
    }
}

void bringWindowToFront(QWidget* window) {
    if (window->isMinimized()) {
        // Clears only the minimized flag, so a maximized window comes back maximized.
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

QString toQString(std::string_view text) {
    // The length is passed because a string_view need not end in a null.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

LocaleSeparators systemSeparators() {
    const QLocale locale = QLocale::system();
    return {locale.groupSeparator().toStdString(), locale.decimalPoint().toStdString()};
}

QStringList toStringList(const std::vector<std::string>& lines) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines) {
        list.append(QString::fromStdString(line));
    }
    return list;
}

}  // namespace ruvenka
