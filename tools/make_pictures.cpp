// Draws the pictures of the program folder's "images" folder from the list in data/:
// make_pictures <list> <output folder> (with --icons in place of the list: the program's icon).
// Each button picture is a labelled button face of the listed size; a rollover picture gets
// another colour than its normal one, so the swap shows.
// A window's background picture carries the captions and frames of its layout, each drawn
// at the place (in twips, 15 to a pixel) where the window puts the control it belongs to.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>

namespace {

// A caption, a bold heading or a frame of a window's background, placed in twips.
struct Mark {
    enum class Kind { Caption, Heading, Frame };
    Kind kind;
    QRect twips;
    Qt::Alignment alignment;
    QString text;
};

struct Picture {
    QString file;
    QSize size;
    QString label;
    QColor background; // valid for a window's background
    QList<Mark> marks;
};

constexpr int twipsPerPixel = 15;

QRect toPixels(const QRect& twips)
{
    return { twips.x() / twipsPerPixel, twips.y() / twipsPerPixel, twips.width() / twipsPerPixel,
        twips.height() / twipsPerPixel };
}

QFont sansSerif(int pixels, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

enum class Look { Normal, Rollover, Disabled, Message };

Look lookOf(const Picture& picture)
{
    static const QRegularExpression rollover(QStringLiteral("_(rollover|roll|r)(_popup)?\\.bmp$"));
    if (picture.file.contains(QStringLiteral("disabled")))
        return Look::Disabled;
    if (rollover.match(picture.file).hasMatch())
        return Look::Rollover;
    if (picture.size.height() >= 100)
        return Look::Message;
    return Look::Normal;
}

QColor faceColor(Look look)
{
    switch (look) {
    case Look::Rollover:
        return QColor(236, 142, 40);
    case Look::Disabled:
        return QColor(150, 150, 150);
    default:
        return QColor(46, 94, 158);
    }
}

// The largest font up to `maxPixels` high in which the text fits `box`, broken between its
// words where one line would need a smaller font.
QFont fittingFont(const QString& text, QRect box, int maxPixels)
{
    QFont font = sansSerif(maxPixels, true);
    for (int pixels = maxPixels; pixels > 6; --pixels) {
        font.setPixelSize(pixels);
        const QRect needed = QFontMetrics(font).boundingRect(box, int(Qt::AlignCenter | Qt::TextWordWrap), text);
        if (needed.width() <= box.width() && needed.height() <= box.height())
            break;
    }
    return font;
}

// A window's background: its colour, then its captions, headings and frames.
void drawWindow(QPainter& painter, const Picture& picture)
{
    painter.fillRect(QRect(QPoint(0, 0), picture.size), picture.background);
    for (const Mark& mark : picture.marks) {
        const QRect place = toPixels(mark.twips);
        if (mark.kind == Mark::Kind::Frame) {
            painter.setPen(QColor(127, 157, 185));
            painter.setBrush(Qt::white);
            painter.drawRect(place.adjusted(-2, -2, 1, 1));
            continue;
        }
        const bool heading = mark.kind == Mark::Kind::Heading;
        painter.setPen(heading ? QColor(38, 70, 120) : QColor(90, 94, 118));
        painter.setFont(sansSerif(heading ? 13 : 12, heading));
        painter.drawText(place, int(mark.alignment | Qt::AlignVCenter | Qt::TextWordWrap), mark.text);
    }
}

// A rounded face in the look's colour with its label in white, filling `area`.
void drawFace(QPainter& painter, const QRect& area, Look look, const QString& label, int labelPercent, qreal radius)
{
    QLinearGradient gradient(0, 0, 0, area.height());
    const QColor face = faceColor(look);
    gradient.setColorAt(0, face.lighter(135));
    gradient.setColorAt(1, face.darker(115));
    painter.setBrush(gradient);
    painter.setPen(face.darker(150));
    painter.drawRoundedRect(area.adjusted(0, 0, -1, -1), radius, radius);
    painter.setPen(Qt::white);
    const QRect text = area.adjusted(3, 2, -3, -2);
    painter.setFont(fittingFont(label, text, area.height() * labelPercent / 100));
    painter.drawText(text, int(Qt::AlignCenter | Qt::TextWordWrap), label);
}

void drawButton(QPainter& painter, const Picture& picture, Look look)
{
    const QRect area(QPoint(0, 0), picture.size);
    painter.fillRect(area, QColor(224, 224, 224));
    drawFace(painter, area, look, picture.label, 45, 4);
}

// The program's icon, a button face of its own, in every size the desktop's icon theme asks:
// <output>/<n>x<n>/apps/velloric.png.
void drawIcons(const QDir& output)
{
    for (int size : { 16, 22, 24, 32, 48, 64, 128, 256 }) {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        drawFace(painter, image.rect(), Look::Normal, QStringLiteral("V"), 80, size / 6.0);
        painter.end();
        const QString folder = output.filePath(QStringLiteral("%1x%1/apps").arg(size));
        if (!QDir().mkpath(folder) || !image.save(QDir(folder).filePath(QStringLiteral("velloric.png")), "PNG"))
            throw QStringLiteral("cannot write the icon in %1").arg(folder);
    }
}

// A whole pop-up face: a title strip and the message below it.
void drawMessage(QPainter& painter, const Picture& picture)
{
    const QRect area(QPoint(0, 0), picture.size);
    painter.fillRect(area, QColor(245, 246, 248));
    const int strip = 32;
    painter.fillRect(QRect(0, 0, area.width(), strip), QColor(38, 70, 120));
    const qsizetype colon = picture.label.indexOf(QLatin1Char(':'));
    QFont font = sansSerif(13, true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(12, 0, area.width() - 24, strip), Qt::AlignVCenter, picture.label.left(colon));
    font.setBold(false);
    painter.setFont(font);
    painter.setPen(QColor(40, 40, 40));
    painter.drawText(QRect(24, strip + 12, area.width() - 48, area.height() - strip - 24),
        Qt::AlignCenter | Qt::TextWordWrap, picture.label.mid(colon + 1).trimmed());
    painter.setPen(QColor(38, 70, 120));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
}

Qt::Alignment alignmentOf(const QString& word)
{
    if (word == QLatin1String("right"))
        return Qt::AlignRight;
    if (word == QLatin1String("centre"))
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

// "window <file> <width>x<height> <r>,<g>,<b>" in twips starts a background; the lines after
// it ("caption|heading <left> <top> <width> <height> left|right|centre <text>" and "frame
// <left> <top> <width> <height>") are drawn on it.
bool readWindowLine(const QString& text, QList<Picture>& pictures)
{
    static const QRegularExpression window(
        QStringLiteral("^window\\s+(\\S+)\\s+(\\d+)x(\\d+)\\s+(\\d+),(\\d+),(\\d+)$"));
    static const QRegularExpression mark(QStringLiteral(
        "^(caption|heading|frame)\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)(?:\\s+(left|right|centre)\\s+(.+))?$"));
    if (const QRegularExpressionMatch m = window.match(text); m.hasMatch()) {
        pictures.append(
            { m.captured(1), QSize(m.captured(2).toInt() / twipsPerPixel, m.captured(3).toInt() / twipsPerPixel),
                QString(), QColor(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt()), {} });
        return true;
    }
    const QRegularExpressionMatch m = mark.match(text);
    if (!m.hasMatch())
        return false;
    if (pictures.isEmpty() || !pictures.last().background.isValid())
        throw QStringLiteral("\"%1\" belongs to no window picture").arg(text);
    const Mark::Kind kind = m.captured(1) == QLatin1String("frame") ? Mark::Kind::Frame
        : m.captured(1) == QLatin1String("heading")                 ? Mark::Kind::Heading
                                                                    : Mark::Kind::Caption;
    if ((kind == Mark::Kind::Frame) != m.captured(7).isEmpty())
        throw QStringLiteral("\"%1\": a frame has no text, a caption has one").arg(text);
    pictures.last().marks.append(
        { kind, QRect(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(), m.captured(5).toInt()),
            alignmentOf(m.captured(6)), m.captured(7) });
    return true;
}

QList<Picture> readList(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw QStringLiteral("cannot read %1").arg(path);
    static const QRegularExpression line(QStringLiteral("^(\\S+)\\s+(\\d+)x(\\d+)\\s+(.+)$"));
    QList<Picture> pictures;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString text = in.readLine().trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')) || readWindowLine(text, pictures))
            continue;
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch())
            throw QStringLiteral("%1: cannot read the line \"%2\"").arg(path, text);
        pictures.append({ match.captured(1), QSize(match.captured(2).toInt(), match.captured(3).toInt()),
            match.captured(4).trimmed(), QColor(), {} });
    }
    return pictures;
}

void draw(const Picture& picture, const QDir& output)
{
    QImage image(picture.size, QImage::Format_RGB888);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const Look look = lookOf(picture);
    if (picture.background.isValid())
        drawWindow(painter, picture);
    else if (look == Look::Message)
        drawMessage(painter, picture);
    else
        drawButton(painter, picture, look);
    painter.end();
    if (!image.save(output.filePath(picture.file), "BMP"))
        throw QStringLiteral("cannot write %1").arg(output.filePath(picture.file));
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr,
            "usage: make_pictures <list> <output folder>\n"
            "       make_pictures --icons <output folder>\n");
        return 2;
    }
    try {
        const QDir output(QString::fromLocal8Bit(argv[2]));
        if (!QDir().mkpath(output.path()))
            throw QStringLiteral("cannot make %1").arg(output.path());
        if (QByteArray(argv[1]) == "--icons") {
            drawIcons(output);
            return 0;
        }
        for (const Picture& picture : readList(QString::fromLocal8Bit(argv[1])))
            draw(picture, output);
    } catch (const QString& error) {
        std::fprintf(stderr, "make_pictures: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
