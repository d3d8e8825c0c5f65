// Draws the button pictures of the program folder's "images" folder from the list in data/:
// make_pictures <list> <output folder>. Each picture is a labelled button face of the listed
// size; a rollover picture gets another colour than its normal one, so the swap shows.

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

struct Picture {
    QString file;
    QSize size;
    QString label;
};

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

// The largest font up to `maxPixels` high whose text fits the width.
QFont fittingFont(const QString& text, int width, int maxPixels)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    for (int pixels = maxPixels; pixels > 6; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).horizontalAdvance(text) <= width)
            break;
    }
    return font;
}

void drawButton(QPainter& painter, const Picture& picture, Look look)
{
    const QRect area(QPoint(0, 0), picture.size);
    painter.fillRect(area, QColor(224, 224, 224));
    QLinearGradient gradient(0, 0, 0, area.height());
    const QColor face = faceColor(look);
    gradient.setColorAt(0, face.lighter(135));
    gradient.setColorAt(1, face.darker(115));
    painter.setBrush(gradient);
    painter.setPen(face.darker(150));
    painter.drawRoundedRect(area.adjusted(0, 0, -1, -1), 4, 4);
    painter.setPen(Qt::white);
    painter.setFont(fittingFont(picture.label, area.width() - 6, area.height() * 45 / 100));
    painter.drawText(area, Qt::AlignCenter, picture.label);
}

// A whole pop-up face: a title strip and the message below it.
void drawMessage(QPainter& painter, const Picture& picture)
{
    const QRect area(QPoint(0, 0), picture.size);
    painter.fillRect(area, QColor(245, 246, 248));
    const int strip = 32;
    painter.fillRect(QRect(0, 0, area.width(), strip), QColor(38, 70, 120));
    const qsizetype colon = picture.label.indexOf(QLatin1Char(':'));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    font.setBold(true);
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
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch())
            throw QStringLiteral("%1: cannot read the line \"%2\"").arg(path, text);
        pictures.append({ match.captured(1), QSize(match.captured(2).toInt(), match.captured(3).toInt()),
            match.captured(4).trimmed() });
    }
    return pictures;
}

void draw(const Picture& picture, const QDir& output)
{
    QImage image(picture.size, QImage::Format_RGB888);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const Look look = lookOf(picture);
    if (look == Look::Message)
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
        std::fprintf(stderr, "usage: make_pictures <list> <output folder>\n");
        return 2;
    }
    try {
        const QDir output(QString::fromLocal8Bit(argv[2]));
        if (!QDir().mkpath(output.path()))
            throw QStringLiteral("cannot make %1").arg(output.path());
        for (const Picture& picture : readList(QString::fromLocal8Bit(argv[1])))
            draw(picture, output);
    } catch (const QString& error) {
        std::fprintf(stderr, "make_pictures: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
