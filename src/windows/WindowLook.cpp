/*
 * Gives every window the same look: button-face colours with white text boxes, the caption, icon
 * and bold Arial font, a fixed size centred on the screen, self-sizing labels and a hand pointer
 * over push buttons. applyCommonLook converts the designed twips to pixels and grows the size
 * until each direct child control fits with a margin. The hand comes from a cursor file in the
 * application folder when there is one; setUpHandPointer reports an unreadable file through
 * StepRunner and still gives the buttons the toolkit's hand.
 */
#include "WindowLook.h"

#include "ErrorReport.h"
#include "Icons.h"
#include "Paths.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QFile>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextEdit>
#include <QtEndian>

namespace WindowLook {

void applyWindowColours(QWidget* window)
{
    // Read from the application palette, not the window's, so each window gets the same face
    // colour.
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    auto paintBackground = [&](QWidget* widget) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, buttonFace);
        widget->setPalette(palette);
    };
    paintBackground(window);
    window->setAutoFillBackground(true);
    // findChildren searches at any depth, so controls inside group boxes are painted too.
    const QList<QWidget*> children = window->findChildren<QWidget*>();
    for (QWidget* child : children) {
        if (qobject_cast<QGroupBox*>(child) || qobject_cast<QRadioButton*>(child) || qobject_cast<QCheckBox*>(child)
            || qobject_cast<QLabel*>(child)) {
            paintBackground(child);
        } else if (qobject_cast<QLineEdit*>(child) || qobject_cast<QTextEdit*>(child)
            || qobject_cast<QAbstractItemView*>(child)) {
            // Text boxes and lists keep a white base and black text whatever the system palette
            // holds.
            QPalette palette = child->palette();
            palette.setColor(QPalette::Base, Qt::white);
            palette.setColor(QPalette::Text, Qt::black);
            child->setPalette(palette);
        }
    }
}

void applyCommonLook(QWidget* window, int widthTwips, int heightTwips)
{
    window->setWindowTitle(AppText::Title);
    window->setWindowIcon(Icons::program());
    QFont font(QStringLiteral("Arial"), 9);
    font.setBold(true);
    window->setFont(font);

    // For example fromTwips(4800) is (4800 + 7) / 15 = 320 pixels.
    QSize size(fromTwips(widthTwips), fromTwips(heightTwips));
    // The designed size leaves one margin of 120 twips below and right of the
    // last controls; keep at least that, so nothing is cut off.
    const int margin = fromTwips(120);
    // Only direct children: a nested control's geometry is relative to its parent, which already
    // encloses it.
    for (QWidget* child : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            continue;
        const QRect area = child->geometry();
        // With a margin of fromTwips(120) = 8, a control whose right edge is pixel 399 needs a
        // width of at least 408.
        size = size.expandedTo(QSize(area.right() + 1 + margin, area.bottom() + 1 + margin));
    }
    window->setFixedSize(size);

    // A window not yet on a screen is centred on the primary one.
    if (const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        window->move(free.center() - QPoint(size.width() / 2, size.height() / 2));
    }
}

void fitLabels(QWidget* window)
{
    for (QLabel* label : window->findChildren<QLabel*>())
        label->adjustSize();
}

bool loadHandPointer(const QString& applicationFolder, QCursor* pointer, QString* error)
{
    *pointer = QCursor(Qt::PointingHandCursor);
    const QString path = joinPath(applicationFolder, PointerFile);
    // No pointer file is not an error.
    if (!PathExists(path))
        return true;
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("Invalid picture: %1 (%2)").arg(path, reader.errorString());
        return false;
    }
    // A cursor file keeps its hot spot in its first directory entry.
    QPoint hotSpot(0, 0);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray head = file.read(14);
        // In the cursor file format, offset 2 holds the type (2 for a cursor) and the first
        // directory entry's hot spot x and y sit at offsets 10 and 12; for anything else the hot
        // spot stays at 0,0.
        if (head.size() == 14 && qFromLittleEndian<quint16>(head.constData() + 2) == 2) {
            hotSpot.setX(qFromLittleEndian<quint16>(head.constData() + 10));
            hotSpot.setY(qFromLittleEndian<quint16>(head.constData() + 12));
        }
    }
    *pointer = QCursor(QPixmap::fromImage(image), hotSpot.x(), hotSpot.y());
    return true;
}

void applyHandPointer(QWidget* window, const QCursor& pointer)
{
    for (QPushButton* button : window->findChildren<QPushButton*>())
        button->setCursor(pointer);
}

void setUpHandPointer(QWidget* window, const QString& applicationFolder, StepRunner& steps, int step)
{
    QCursor hand;
    QString error;
    // On failure the hand is still the toolkit's, so the buttons get it below.
    if (!loadHandPointer(applicationFolder, &hand, &error))
        steps.fail(step, error);
    applyHandPointer(window, hand);
}

}
