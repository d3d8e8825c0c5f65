/*
 * Converts between the box's text with per-unit formats and RTF. Writer first builds a colour
 * table from the formats. It then writes each unit, emitting colour and underline control words
 * only when the look differs from the previous unit. Reader scans the RTF one character at a time
 * with a stack of group states. It skips destinations that hold no text, collects the colour table
 * and maps \cf indexes through it as it appends units. Each CR LF becomes one \par, and the extra
 * \par the writer ends with is dropped again on reading.
 */
#include "platform/Rtf.h"

#include "platform/Windows1252.h"

#include <QHash>
#include <QSet>

namespace {

// The two units a paragraph mark becomes; the reader chops this many off a trailing paragraph.
const QString kLineBreak = QStringLiteral("\r\n");

// ---- writing ----------------------------------------------------------------------------

CharFormat formatAt(const CharFormats& formats, qsizetype i)
{
    // Units past the end of the format list take the default look.
    return i < formats.size() ? formats.at(i) : CharFormat();
}

// Colour 0 of the table is the default (black); the others in order of first use.
QList<QRgb> colourTable(const QString& text, const CharFormats& formats)
{
    // Entry 0 is the default colour, matching the empty first entry written in \colortbl, so \cf0
    // means the default: red and black text gives [black, red].
    QList<QRgb> table { CharFormat().color };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QRgb color = formatAt(formats, i).color;
        if (!table.contains(color))
            table.append(color);
    }
    return table;
}

class Writer {
public:
    Writer(const QString& text, const CharFormats& formats)
        : m_text(text)
        , m_formats(formats)
        , m_colours(colourTable(text, formats))
    {
    }

    QString run()
    {
        // A fixed header: code page 1252 for \' escapes and a single font.
        m_out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n");
        m_out += QStringLiteral("{\\colortbl ;");
        // Starts at 1 because entry 0 is the bare ';' written just before.
        for (qsizetype i = 1; i < m_colours.size(); ++i) {
            const QRgb c = m_colours.at(i);
            m_out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
        }
        m_out += QStringLiteral("}\r\n\\viewkind4\\uc1\\pard\\f0\\fs20");
        m_delimit = true;
        for (qsizetype i = 0; i < m_text.size(); ++i) {
            // "ab" with only b red writes "\fs20 a\cf1 b": a needs no control word, because
            // m_current starts at the default look.
            applyFormat(formatAt(m_formats, i));
            i = writeUnit(i);
        }
        // The closing paragraph mark every document ends with; the reader drops it again.
        m_out += QStringLiteral("\\par\r\n}");
        return m_out;
    }

private:
    void controlWord(const QString& word)
    {
        m_out += word;
        // The next literal then gets a space, which ends the control word and which readers
        // consume with it.
        m_delimit = true;
    }

    void literal(const QString& chars)
    {
        // The space is written only when a control word comes directly before.
        if (m_delimit)
            m_out += QLatin1Char(' ');
        m_delimit = false;
        m_out += chars;
    }

    void applyFormat(const CharFormat& format)
    {
        if (format.color != m_current.color) {
            // The colour is always in the table, since the table was built from the same formats.
            const qsizetype index = m_colours.indexOf(format.color);
            controlWord(QStringLiteral("\\cf%1").arg(index));
        }
        if (format.underline != m_current.underline)
            controlWord(format.underline ? QStringLiteral("\\ul") : QStringLiteral("\\ulnone"));
        // Remembered so that the next unit writes only what differs.
        m_current = format;
    }

    // Writes the unit at `i` (a CR LF pair as one paragraph); returns the last index used.
    qsizetype writeUnit(qsizetype i)
    {
        const QChar c = m_text.at(i);
        // A lone CR or LF is also a paragraph; a CR LF pair counts once, and the returned index
        // makes run skip its LF.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            m_out += QStringLiteral("\\par\r\n");
            // The raw CR LF after \par already ends the word and readers ignore it, so no space is
            // needed before a literal.
            m_delimit = false;
            const bool pair = c == QLatin1Char('\r') && i + 1 < m_text.size() && m_text.at(i + 1) == QLatin1Char('\n');
            return pair ? i + 1 : i;
        }
        if (c == QLatin1Char('\t')) {
            controlWord(QStringLiteral("\\tab"));
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            // Backslash and braces are RTF syntax, so they are escaped with a backslash.
            literal(QString(QLatin1Char('\\')) + c);
        } else if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            // Printable ASCII is written as it is.
            literal(QString(c));
        } else if (const int code = Windows1252::codeOf(c); code >= 0) {
            m_out += QStringLiteral("\\'%1").arg(code, 2, 16, QLatin1Char('0'));
            m_delimit = false;
        } else {
            // Signed 16-bit, as the format wants; "?" is the fallback for older readers.
            m_out += QStringLiteral("\\u%1?").arg(qint16(c.unicode()));
            m_delimit = false;
        }
        return i;
    }

    // Held by reference, so a Writer must not outlive the text and formats it was given; write
    // uses it only within one call.
    const QString& m_text;
    const CharFormats& m_formats;
    const QList<QRgb> m_colours;
    QString m_out;
    CharFormat m_current;
    // True right after a control word, when a following literal needs a separating space.
    bool m_delimit = false;
};

// ---- reading ----------------------------------------------------------------------------

enum class Destination { Text, ColourTable, Skipped };

// The look and destination in force inside one group; saved on '{' and restored on '}'.
struct GroupState {
    Destination destination = Destination::Text;
    // Index into the colour table read so far, in which 0 is the default colour.
    int colour = 0;
    bool underline = false;
    int fallbackLength = 1; // \uc: characters that stand in for each \u
};

// Destinations whose content is not the document's text.
const QSet<QString>& skippedDestinations()
{
    // These names count only as the first control word of a group, as controlWord checks.
    static const QSet<QString> names {
        QStringLiteral("fonttbl"),
        QStringLiteral("stylesheet"),
        QStringLiteral("info"),
        QStringLiteral("pict"),
        QStringLiteral("object"),
        QStringLiteral("fldinst"),
        QStringLiteral("header"),
        QStringLiteral("headerl"),
        QStringLiteral("headerr"),
        QStringLiteral("headerf"),
        QStringLiteral("footer"),
        QStringLiteral("footerl"),
        QStringLiteral("footerr"),
        QStringLiteral("footerf"),
        QStringLiteral("footnote"),
        QStringLiteral("listtable"),
        QStringLiteral("listoverridetable"),
        QStringLiteral("filetbl"),
        QStringLiteral("revtbl"),
        QStringLiteral("rsidtbl"),
        QStringLiteral("xmlnstbl"),
        QStringLiteral("generator"),
        QStringLiteral("pntext"),
        QStringLiteral("pntxta"),
        QStringLiteral("pntxtb"),
        QStringLiteral("shp"),
        QStringLiteral("nonshppict"),
        QStringLiteral("themedata"),
        QStringLiteral("colorschememapping"),
        QStringLiteral("latentstyles"),
        QStringLiteral("datastore"),
    };
    return names;
}

const QHash<QString, char16_t>& symbolWords()
{
    // Each word appends its single Unicode unit.
    static const QHash<QString, char16_t> symbols {
        { QStringLiteral("tab"), u'\t' },
        { QStringLiteral("emdash"), 0x2014 },
        { QStringLiteral("endash"), 0x2013 },
        { QStringLiteral("lquote"), 0x2018 },
        { QStringLiteral("rquote"), 0x2019 },
        { QStringLiteral("ldblquote"), 0x201C },
        { QStringLiteral("rdblquote"), 0x201D },
        { QStringLiteral("bullet"), 0x2022 },
        { QStringLiteral("emspace"), 0x2003 },
        { QStringLiteral("enspace"), 0x2002 },
    };
    return symbols;
}

const QSet<QString>& underlineWords()
{
    // Any of these turns underline on, or off with parameter 0; every style is read as plain
    // underline.
    static const QSet<QString> words {
        QStringLiteral("ul"),
        QStringLiteral("uld"),
        QStringLiteral("uldb"),
        QStringLiteral("ulw"),
        QStringLiteral("ulth"),
        QStringLiteral("ulwave"),
        QStringLiteral("uldash"),
        QStringLiteral("uldashd"),
        QStringLiteral("uldashdd"),
    };
    return words;
}

class Reader {
public:
    // Starts after the opening brace: the document's own group is the outermost state.
    explicit Reader(const QString& rtf)
        : m_in(rtf)
        , m_pos(1)
    {
    }

    Rtf::RichText run()
    {
        // Stops at the end of input or at the brace that closes the document's group; raw CR and
        // LF are only layout and are dropped.
        while (m_pos < m_in.size() && !m_done) {
            const QChar c = m_in.at(m_pos++);
            if (c == QLatin1Char('{'))
                openGroup();
            else if (c == QLatin1Char('}'))
                closeGroup();
            else if (c == QLatin1Char('\\'))
                control();
            else if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
                character(c);
        }
        // A trailing paragraph mark comes from the writer's closing \par; chopping both units and
        // their formats means "a" written and read back is "a", not "a\r\n".
        if (m_endsWithParagraph) {
            m_result.text.chop(kLineBreak.size());
            m_result.formats.resize(m_result.text.size());
        }
        return std::move(m_result);
    }

private:
    void openGroup()
    {
        // The enclosing group's state is saved; the new group starts as a copy of it.
        m_stack.append(m_state);
        // Lets the next \* or destination word claim this group; any other content clears the
        // flag.
        m_groupStart = true;
        // Fallback skipping does not carry across a group boundary.
        m_pendingFallback = 0;
    }

    void closeGroup()
    {
        // The brace closing the outermost group ends reading, and anything after it is ignored.
        if (m_stack.isEmpty()) {
            m_done = true;
            return;
        }
        // The last colour entry may lack its ';', so components still pending are committed here.
        if (m_state.destination == Destination::ColourTable && m_colourSeen)
            commitColour();
        m_state = m_stack.takeLast();
        m_groupStart = false;
        m_pendingFallback = 0;
    }

    void control()
    {
        // A backslash at the very end of the input is ignored.
        if (m_pos >= m_in.size())
            return;
        const QChar c = m_in.at(m_pos);
        // An ASCII letter starts a control word; any other character makes a one-character control
        // symbol.
        if (c.isLetter() && c.unicode() < 0x80) {
            controlWord();
            return;
        }
        ++m_pos;
        const bool wasGroupStart = m_groupStart;
        m_groupStart = false;
        switch (c.unicode()) {
        case '\'':
            hexCharacter();
            break;
        case '*':
            // \* marks the group as skipped only as its first item, so {\*\anything ...} is
            // dropped whatever the destination is.
            if (wasGroupStart)
                m_state.destination = Destination::Skipped;
            break;
        case '~':
            character(QChar(0x00A0));
            break;
        case '_':
            character(QChar(0x2011));
            break;
        case '-':
            // An optional hyphen adds nothing to the text.
            break;
        case '\r':
        case '\n':
            // A backslash before a raw line break is a paragraph mark.
            paragraph();
            break;
        default: // \\ \{ \} and any other escaped symbol stand for themselves
            character(c);
        }
    }

    void controlWord()
    {
        const qsizetype start = m_pos;
        // The word is a run of ASCII letters only.
        while (m_pos < m_in.size() && m_in.at(m_pos).isLetter() && m_in.at(m_pos).unicode() < 0x80)
            ++m_pos;
        const QString word = m_in.mid(start, m_pos - start);
        const qsizetype numberStart = m_pos;
        if (m_pos < m_in.size() && m_in.at(m_pos) == QLatin1Char('-'))
            ++m_pos;
        while (m_pos < m_in.size() && m_in.at(m_pos) >= QLatin1Char('0') && m_in.at(m_pos) <= QLatin1Char('9'))
            ++m_pos;
        bool hasParameter = false;
        const int parameter = m_in.mid(numberStart, m_pos - numberStart).toInt(&hasParameter);
        // A single space after the word is its delimiter and belongs to it.
        if (m_pos < m_in.size() && m_in.at(m_pos) == QLatin1Char(' '))
            ++m_pos;

        const bool wasGroupStart = m_groupStart;
        m_groupStart = false;
        if (word == QLatin1String("bin")) {
            // \binN skips N raw data units without reading them; a negative or missing N skips
            // nothing.
            m_pos += qMax(0, parameter); // raw data
            return;
        }
        // Destination words act only at the start of a group.
        if (wasGroupStart && skippedDestinations().contains(word)) {
            m_state.destination = Destination::Skipped;
            return;
        }
        if (wasGroupStart && word == QLatin1String("colortbl")) {
            m_state.destination = Destination::ColourTable;
            return;
        }
        // Inside the colour table, words only set the components of the current entry.
        if (m_state.destination == Destination::ColourTable) {
            colourComponent(word, parameter);
            return;
        }
        if (m_pendingFallback > 0) {
            --m_pendingFallback;
            return;
        }
        formattingWord(word, hasParameter ? parameter : 1, hasParameter);
    }

    void formattingWord(const QString& word, int parameter, bool hasParameter)
    {
        if (word == QLatin1String("par") || word == QLatin1String("line") || word == QLatin1String("sect")) {
            // par, line and sect all become one CR LF.
            paragraph();
        } else if (word == QLatin1String("cf")) {
            // \cf without a parameter selects entry 0, the default colour.
            m_state.colour = hasParameter ? parameter : 0;
        } else if (underlineWords().contains(word)) {
            m_state.underline = parameter != 0;
        } else if (word == QLatin1String("ulnone")) {
            m_state.underline = false;
        } else if (word == QLatin1String("plain")) {
            m_state.colour = 0;
            m_state.underline = false;
        } else if (word == QLatin1String("uc")) {
            // A negative count is clamped to 0, meaning no fallback characters.
            m_state.fallbackLength = qMax(0, parameter);
        } else if (word == QLatin1String("u")) {
            append(QChar(char16_t(parameter < 0 ? parameter + 65536 : parameter)));
            m_pendingFallback = m_state.fallbackLength;
        } else if (const auto symbol = symbolWords().constFind(word); symbol != symbolWords().constEnd()) {
            // A known symbol word appends its character; unknown words are ignored.
            append(QChar(*symbol));
        }
    }

    void hexCharacter()
    {
        bool ok = false;
        // Reads exactly two hex digits; both units are passed over even if they do not parse, and
        // then nothing is added.
        const int code = m_in.mid(m_pos, 2).toInt(&ok, 16);
        m_pos += 2;
        if (ok)
            character(Windows1252::charOf(static_cast<unsigned char>(code)));
    }

    void character(QChar c)
    {
        m_groupStart = false;
        // In the colour table, ';' ends an entry and other text is ignored.
        if (m_state.destination == Destination::ColourTable) {
            if (c == QLatin1Char(';'))
                commitColour();
            return;
        }
        if (m_pendingFallback > 0) {
            --m_pendingFallback;
            return;
        }
        append(c);
    }

    void paragraph()
    {
        append(QLatin1Char('\r'));
        append(QLatin1Char('\n'));
        // Set after the two appends, which clear it, so only a paragraph that is last in the text
        // counts as trailing.
        m_endsWithParagraph = m_state.destination == Destination::Text;
    }

    void append(QChar c)
    {
        if (m_state.destination != Destination::Text)
            return;
        CharFormat format;
        // A \cf index beyond the table falls back to the default colour.
        if (m_state.colour >= 0 && m_state.colour < m_colours.size())
            format.color = m_colours.at(m_state.colour);
        format.underline = m_state.underline;
        m_result.text.append(c);
        m_result.formats.append(format);
        // Any unit appended after a paragraph means that paragraph is not trailing.
        m_endsWithParagraph = false;
    }

    void colourComponent(const QString& word, int value)
    {
        // Components are clamped to 0..255.
        const int component = qBound(0, value, 255);
        if (word == QLatin1String("red"))
            m_red = component;
        else if (word == QLatin1String("green"))
            m_green = component;
        else if (word == QLatin1String("blue"))
            m_blue = component;
        else
            return;
        // Only red, green and blue mark the entry as having components.
        m_colourSeen = true;
    }

    void commitColour()
    {
        // An entry without components is the default colour.
        m_colours.append(m_colourSeen ? qRgb(m_red, m_green, m_blue) : CharFormat().color);
        // Components reset for the next entry.
        m_red = m_green = m_blue = 0;
        m_colourSeen = false;
    }

    // Held by reference, so the input string must outlive the Reader.
    const QString& m_in;
    qsizetype m_pos;
    bool m_done = false;
    bool m_groupStart = false;
    bool m_endsWithParagraph = false;
    int m_pendingFallback = 0;
    GroupState m_state;
    // The states of the enclosing groups, innermost last.
    QList<GroupState> m_stack;
    // Colours in table order; \cf indexes this list.
    QList<QRgb> m_colours;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colourSeen = false;
    Rtf::RichText m_result;
};

} // namespace

namespace Rtf {

QString write(const QString& text, const CharFormats& formats)
{
    // A fresh Writer per call, since it holds references to the arguments.
    return Writer(text, formats).run();
}

RichText read(const QString& rtf)
{
    // Input that does not start with "{\rtf" is taken as plain text, with the default look for
    // every unit.
    if (!rtf.startsWith(QLatin1String("{\\rtf")))
        return { rtf, CharFormats(rtf.size()) };
    return Reader(rtf).run();
}

} // namespace Rtf
