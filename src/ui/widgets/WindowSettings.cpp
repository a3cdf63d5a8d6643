#include "widgets/WindowSettings.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "widgets/SpinEdit.h"

namespace ruvenka {

namespace {

const QString positionKey = QStringLiteral("position");
const QString sizeKey = QStringLiteral("size");
const QString maximizedKey = QStringLiteral("maximized");
const QString lastRunSeedKey = QStringLiteral("TForm1/lastRunSeed");

// Far more than anyone types into a field; a longer text is no text the player left there.
constexpr qsizetype longestText = 1024;
// The largest coordinate an X11 window can have: no window stands farther out, and no pane of a
// splitter is larger.
constexpr int largestPixels = 32767;
// How much of a window's top edge must lie on a screen for the player to take hold of its title
// bar and drag it.
constexpr int gripWidth = 100;
constexpr int gripHeight = 8;

template <class... Visitors>
struct Overloaded : Visitors... {
    using Visitors::operator()...;
};

// A settings file is text on some platforms: every number and truth value comes back as a string.
std::optional<qint64> integerValue(const QVariant& value) {
    bool isInteger = false;
    qint64 integer = 0;
    switch (value.typeId()) {
        case QMetaType::QString:
            integer = value.toString().toLongLong(&isInteger);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
            integer = value.toLongLong(&isInteger);
            break;
        default:
            break;
    }
    return isInteger ? std::optional(integer) : std::nullopt;
}

std::optional<bool> boolValue(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool();
    }
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text == u"true") {
            return true;
        }
        if (text == u"false") {
            return false;
        }
    }
    return std::nullopt;
}

std::optional<QString> textValue(const QVariant& value) {
    if (value.typeId() != QMetaType::QString || value.toString().size() > longestText) {
        return std::nullopt;
    }
    return value.toString();
}

std::optional<QList<int>> sizesValue(const QVariant& value, qsizetype count) {
    // A text settings file gives a list of strings, a binary one a list of integers; anything
    // else converts to an empty list.
    const QVariantList items = value.toList();
    if (items.size() != count) {
        return std::nullopt;
    }
    QList<int> sizes;
    for (const QVariant& item : items) {
        const std::optional<qint64> size = integerValue(item);
        if (!size || *size < 0 || *size > largestPixels) {
            return std::nullopt;
        }
        sizes.append(static_cast<int>(*size));
    }
    return sizes;
}

// The smallest rectangle that holds every screen's available area.
QRect allScreens() {
    QRect all;
    for (const QScreen* screen : QGuiApplication::screens()) {
        all |= screen->availableGeometry();
    }
    return all;
}

std::optional<QSize> soundSize(const QVariant& value, const QWidget& window) {
    if (value.typeId() != QMetaType::QSize) {
        return std::nullopt;
    }
    const QSize size = value.toSize();
    // The default size is sound even where it is larger than the screens.
    const QSize largest = allScreens().size().expandedTo(window.size());
    const QSize smallest = window.minimumSize();
    if (size.width() < smallest.width() || size.height() < smallest.height() ||
        size.width() > largest.width() || size.height() > largest.height()) {
        return std::nullopt;
    }
    return size;
}

bool titleBarOnAScreen(const QPoint& position, int width) {
    if (std::max(std::abs(qint64{position.x()}), std::abs(qint64{position.y()})) > largestPixels) {
        return false;
    }
    const QRect topEdge(position, QSize(width, gripHeight));
    const QList<QScreen*> screens = QGuiApplication::screens();
    return screens.isEmpty() || std::any_of(screens.begin(), screens.end(), [&](QScreen* screen) {
               const QRect onScreen = topEdge & screen->availableGeometry();
               return onScreen.width() >= std::min(gripWidth, width) &&
                      onScreen.height() >= gripHeight;
           });
}

// Where a window whose saved position is off every screen goes: its default place if the player
// can reach it there, else the top left corner of the primary screen.
QPoint reachablePosition(const QPoint& saved, const QPoint& fallback, int width) {
    if (titleBarOnAScreen(saved, width)) {
        return saved;
    }
    if (titleBarOnAScreen(fallback, width)) {
        return fallback;
    }
    return QGuiApplication::primaryScreen()->availableGeometry().topLeft();
}

}  // namespace

void saveWindowSettings(const QString& group, const QWidget& window,
                        const QList<RememberedControl>& controls) {
    QSettings settings;
    settings.beginGroup(group);
    // A maximized window keeps the place and size it goes back to when it is restored.
    const QRect normal = window.normalGeometry();
    settings.setValue(positionKey, window.pos() + (normal.topLeft() - window.geometry().topLeft()));
    settings.setValue(sizeKey, normal.size());
    settings.setValue(maximizedKey, window.isMaximized());
    const auto save = Overloaded{
        [&](const QLineEdit* edit) { settings.setValue(edit->objectName(), edit->text()); },
        [&](const QAbstractButton* button) {
            settings.setValue(button->objectName(), button->isChecked());
        },
        [&](const SpinEdit* spin) {
            // As the box shows it once it has lost the focus.
            settings.setValue(spin->objectName(),
                              std::clamp(spin->value(), spin->minimum(), spin->maximum()));
        },
        [&](const QSplitter* splitter) {
            QVariantList sizes;
            for (const int size : splitter->sizes()) {
                sizes.append(size);
            }
            settings.setValue(splitter->objectName(), sizes);
        },
        [&](const QTabWidget* pages) {
            settings.setValue(pages->objectName(), pages->currentIndex());
        },
        [&](const RememberedText& text) { settings.setValue(text.key, text.save()); },
    };
    for (const RememberedControl& control : controls) {
        std::visit(save, control);
    }
}

void restoreWindowGeometry(const QString& group, QWidget& window) {
    QSettings settings;
    settings.beginGroup(group);
    if (const std::optional<QSize> size = soundSize(settings.value(sizeKey), window)) {
        window.resize(*size);
    }
    const QVariant position = settings.value(positionKey);
    if (position.typeId() == QMetaType::QPoint) {
        window.move(reachablePosition(position.toPoint(), window.pos(), window.width()));
    }
    if (boolValue(settings.value(maximizedKey)).value_or(false)) {
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    }
}

void restoreControls(const QString& group, const QList<RememberedControl>& controls) {
    QSettings settings;
    settings.beginGroup(group);
    const auto restore = Overloaded{
        [&](QLineEdit* edit) {
            if (const std::optional<QString> text = textValue(settings.value(edit->objectName()))) {
                edit->setText(*text);
            }
        },
        [&](QAbstractButton* button) {
            // Unchecking the checked button of a radio group does nothing: the group follows the
            // button saved as checked.
            if (const std::optional<bool> checked =
                    boolValue(settings.value(button->objectName()))) {
                button->setChecked(*checked);
            }
        },
        [&](SpinEdit* spin) {
            const std::optional<qint64> value = integerValue(settings.value(spin->objectName()));
            if (value && *value >= spin->minimum() && *value <= spin->maximum()) {
                spin->setValue(static_cast<std::int32_t>(*value));
            }
        },
        [&](QSplitter* splitter) {
            if (const std::optional<QList<int>> sizes =
                    sizesValue(settings.value(splitter->objectName()), splitter->count())) {
                splitter->setSizes(*sizes);
            }
        },
        [&](QTabWidget* pages) {
            const std::optional<qint64> page = integerValue(settings.value(pages->objectName()));
            if (page && *page >= 0 && *page < pages->count()) {
                pages->setCurrentIndex(static_cast<int>(*page));
            }
        },
        [&](const RememberedText& text) {
            if (const std::optional<QString> value = textValue(settings.value(text.key))) {
                text.restore(*value);
            }
        },
    };
    for (const RememberedControl& control : controls) {
        std::visit(restore, control);
    }
}

void saveLastRunSeed(std::uint32_t seed) {
    QSettings().setValue(lastRunSeedKey, QVariant::fromValue<qint64>(seed));
}

std::optional<std::uint32_t> lastRunSeed() {
    const std::optional<qint64> seed = integerValue(QSettings().value(lastRunSeedKey));
    if (!seed || *seed < 0 || *seed > UINT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*seed);
}

}  // namespace ruvenka
