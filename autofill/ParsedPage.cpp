#include "autofill/ParsedPage.h"

#include "autofill/FillFlavour.h"
#include "autofill/FillPlan.h"
#include "platform/Failure.h"

#include <QRegularExpression>
#include <QUrl>

#include <gumbo.h>

#include <memory>

namespace Autofill {

namespace {

    // The name of a listed element's tag; null for the tags that are not listed.
    const QString* listedTag(GumboTag tag)
    {
        static const QString input = QStringLiteral("input");
        static const QString textarea = QStringLiteral("textarea");
        static const QString select = QStringLiteral("select");
        static const QString li = QStringLiteral("li");
        static const QString div = QStringLiteral("div");
        static const QString td = QStringLiteral("td");
        static const QString form = QStringLiteral("form");
        switch (tag) {
        case GUMBO_TAG_INPUT:
            return &input;
        case GUMBO_TAG_TEXTAREA:
            return &textarea;
        case GUMBO_TAG_SELECT:
            return &select;
        case GUMBO_TAG_LI:
            return &li;
        case GUMBO_TAG_DIV:
            return &div;
        case GUMBO_TAG_TD:
            return &td;
        case GUMBO_TAG_FORM:
            return &form;
        default:
            return nullptr;
        }
    }

    // Elements whose rendered text starts on a line of its own.
    bool isBlock(GumboTag tag)
    {
        switch (tag) {
        case GUMBO_TAG_DIV:
        case GUMBO_TAG_P:
        case GUMBO_TAG_LI:
        case GUMBO_TAG_UL:
        case GUMBO_TAG_OL:
        case GUMBO_TAG_TABLE:
        case GUMBO_TAG_TR:
        case GUMBO_TAG_TD:
        case GUMBO_TAG_TH:
        case GUMBO_TAG_BR:
        case GUMBO_TAG_FORM:
        case GUMBO_TAG_H1:
        case GUMBO_TAG_H2:
        case GUMBO_TAG_H3:
        case GUMBO_TAG_OPTION:
            return true;
        default:
            return false;
        }
    }

    QString attribute(const GumboNode* node, const char* name)
    {
        const GumboAttribute* found = gumbo_get_attribute(&node->v.element.attributes, name);
        return found ? QString::fromUtf8(found->value) : QString();
    }

    bool hidesContent(const GumboNode* node);

    // The text a user sees of a node and everything inside it, as far as the markup tells: without
    // scripts, styles and templates, nor what an element hidden by its own markup holds; in UTF-8
    // as the parser gives it: the phrase search looks at it as it is.
    void appendText(const GumboNode* node, QByteArray& text)
    {
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA) {
            text += node->v.text.text;
            return;
        }
        if (node->type != GUMBO_NODE_ELEMENT)
            return;
        const GumboTag tag = node->v.element.tag;
        if (tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE || tag == GUMBO_TAG_SELECT || tag == GUMBO_TAG_TEXTAREA
            || hidesContent(node))
            return;
        const bool block = isBlock(tag);
        if (block)
            text += '\n';
        const GumboVector& children = node->v.element.children;
        for (unsigned i = 0; i < children.length; ++i)
            appendText(static_cast<const GumboNode*>(children.data[i]), text);
        if (block)
            text += '\n';
    }

    QByteArray textOf(const GumboNode* node)
    {
        QByteArray text;
        const GumboVector& children = node->v.element.children;
        for (unsigned i = 0; i < children.length; ++i)
            appendText(static_cast<const GumboNode*>(children.data[i]), text);
        return text;
    }

    void collectOptions(const GumboNode* node, PageElement& select)
    {
        const GumboVector& children = node->v.element.children;
        for (unsigned i = 0; i < children.length; ++i) {
            const auto* child = static_cast<const GumboNode*>(children.data[i]);
            if (child->type != GUMBO_NODE_ELEMENT)
                continue;
            if (child->v.element.tag == GUMBO_TAG_OPTION) {
                if (gumbo_get_attribute(&child->v.element.attributes, "selected"))
                    select.selectedIndex = int(select.optionTexts.size());
                select.optionTexts.append(QString::fromUtf8(textOf(child)).simplified());
            } else {
                collectOptions(child, select);
            }
        }
    }

    // What an element takes from the elements around it.
    struct Surroundings {
        const QUrl* location; // the page's, shared by every element
        QString formAction; // of the form it is in; "" outside a form
        int form = -1; // the index of that form
        bool hidden = false; // an element around it is hidden
        bool disabled = false; // a disabled fieldset around it disables it
        bool inShownLabel = false; // a label around it is not hidden
    };

    // What the walk learns besides the elements: the ids that a label a user sees is for.
    struct Labels {
        QSet<QString> shownFor;
    };

    bool isBox(const PageElement& element)
    {
        const QString type = element.attribute(QStringLiteral("type")).toLower();
        return element.tag == QLatin1String("input")
            && (type == QLatin1String("checkbox") || type == QLatin1String("radio"));
    }

    // The inline style without blanks, in lower case: "display:none;width:0".
    QString styleOf(const GumboNode* node)
    {
        const GumboAttribute* found = gumbo_get_attribute(&node->v.element.attributes, "style");
        if (!found || !*found->value)
            return {}; // most elements have none
        QString style = QString::fromUtf8(found->value).toLower();
        style.remove(QLatin1Char(' '));
        return style;
    }

    // Whether a number the inline style gives passes `test`: each match of `pattern` holds
    // one in its first capture.
    bool anyStyleNumber(const QString& style, const QRegularExpression& pattern, bool (*test)(double))
    {
        for (QRegularExpressionMatchIterator it = pattern.globalMatch(style); it.hasNext();) {
            if (test(it.next().captured(1).toDouble()))
                return true;
        }
        return false;
    }

    // Hidden with everything inside it: by the attribute or by an inline style that takes it
    // out of the layout, leaves it invisible or see-through, or clips it.
    bool hidesContent(const GumboNode* node)
    {
        if (gumbo_get_attribute(&node->v.element.attributes, "hidden"))
            return true;
        // Most elements have no inline style: the patterns below are not run for them.
        const QString style = styleOf(node);
        if (style.isEmpty())
            return false;
        static const QRegularExpression opacity(QStringLiteral("(?:^|;)opacity:([0-9.]+)(?=;|$)"));
        static const QRegularExpression clip(QStringLiteral("(^|;)(clip:rect\\(|clip-path:(?!none(;|$)))"));
        return style.contains(QLatin1String("display:none")) || style.contains(QLatin1String("visibility:hidden"))
            || style.contains(QLatin1String("visibility:collapse"))
            || anyStyleNumber(style, opacity, [](double value) { return value < 0.1; }) || style.contains(clip);
    }

    // An inline style that leaves the element too small to see and type into, or puts it far
    // off the page (only the live page knows the layout: here a lead of 100 pixels is far).
    bool isOutOfReach(const GumboNode* node)
    {
        static const QRegularExpression side(QStringLiteral("(?:^|;)(?:width|height):([0-9.]+)(?:px)?(?=;|$)"));
        static const QRegularExpression lead(QStringLiteral("(?:^|;)(?:left|top):-([0-9.]+)px(?=;|$)"));
        const QString style = styleOf(node);
        return !style.isEmpty() && (anyStyleNumber(style, side, [](double pixels) {
            return pixels < 4;
        }) || anyStyleNumber(style, lead, [](double pixels) { return pixels >= 100; }));
    }

    QString resolved(const QUrl& location, const QString& address)
    {
        return location.resolved(QUrl(address)).toString();
    }

    // The phrases of ResultText::all() in UTF-8 beside each: a valid UTF-8 text holds a phrase
    // exactly when its bytes hold the phrase's bytes.
    struct Phrase {
        QString text;
        QByteArray utf8;
    };
    const QList<Phrase>& phrases()
    {
        static const QList<Phrase> list = [] {
            QList<Phrase> all;
            for (const QString& phrase : ResultText::all())
                all.append({ phrase, phrase.toUtf8() });
            return all;
        }();
        return list;
    }

    PageElement elementOf(const GumboNode* node, const QString& tagName, const Surroundings& around)
    {
        const GumboTag tag = node->v.element.tag;
        PageElement element;
        element.tag = tagName;
        const GumboVector& attributes = node->v.element.attributes;
        for (unsigned i = 0; i < attributes.length; ++i) {
            const auto* a = static_cast<const GumboAttribute*>(attributes.data[i]);
            const QString value = QString::fromUtf8(a->value);
            element.attributes.insert(QString::fromUtf8(a->name).toLower(), value);
            // The first class attribute, as gumbo_get_attribute finds it; its text is shared.
            if (element.className.isNull() && qstricmp(a->name, "class") == 0)
                element.className = value;
        }
        element.formAction = around.formAction;
        element.form = around.form;
        if (tag == GUMBO_TAG_FORM)
            element.formAction = resolved(*around.location, attribute(node, "action"));
        else if (tag == GUMBO_TAG_INPUT && !around.formAction.isEmpty()
            && gumbo_get_attribute(&node->v.element.attributes, "formaction"))
            element.formAction = resolved(*around.location, attribute(node, "formaction"));
        if (tag == GUMBO_TAG_INPUT || tag == GUMBO_TAG_TEXTAREA || tag == GUMBO_TAG_SELECT) {
            element.hidden = around.hidden || hidesContent(node) || isOutOfReach(node)
                || attribute(node, "type").toLower() == QLatin1String("hidden");
            // A styled box: the box is hidden, and its label drawn in its place.
            if (element.hidden && around.inShownLabel && isBox(element))
                element.hidden = false;
            element.disabled = around.disabled || gumbo_get_attribute(&attributes, "disabled") != nullptr;
        }
        if (tag == GUMBO_TAG_INPUT) {
            element.value = attribute(node, "value");
            element.checked = gumbo_get_attribute(&attributes, "checked") != nullptr;
        } else if (tag == GUMBO_TAG_TEXTAREA) {
            element.value = QString::fromUtf8(textOf(node));
        } else if (tag == GUMBO_TAG_SELECT) {
            collectOptions(node, element);
            if (element.selectedIndex < 0 && !element.optionTexts.isEmpty())
                element.selectedIndex = 0; // a list shows its first option unless another is chosen
        } else if ((tag == GUMBO_TAG_LI || tag == GUMBO_TAG_DIV || tag == GUMBO_TAG_TD) && !around.hidden
            && !hidesContent(node)) {
            const QByteArray text = textOf(node);
            for (const Phrase& phrase : phrases()) {
                // Most texts are shorter than most phrases: they are passed over at once.
                if (text.size() >= phrase.utf8.size() && text.contains(phrase.utf8))
                    element.phrases.append(phrase.text);
            }
        }
        return element;
    }

    // The listed elements in and under `node`: the list is made that long at once, instead of
    // growing, and so moving every element made so far, again and again.
    qsizetype countListed(const GumboNode* node)
    {
        if (node->type != GUMBO_NODE_ELEMENT)
            return 0;
        qsizetype count = listedTag(node->v.element.tag) ? 1 : 0;
        const GumboVector& children = node->v.element.children;
        for (unsigned i = 0; i < children.length; ++i)
            count += countListed(static_cast<const GumboNode*>(children.data[i]));
        return count;
    }

    const GumboNode* firstLegendOf(const GumboNode* fieldset)
    {
        const GumboVector& children = fieldset->v.element.children;
        for (unsigned i = 0; i < children.length; ++i) {
            const auto* child = static_cast<const GumboNode*>(children.data[i]);
            if (child->type == GUMBO_NODE_ELEMENT && child->v.element.tag == GUMBO_TAG_LEGEND)
                return child;
        }
        return nullptr;
    }

    // A template's content is no part of the document: it is not walked.
    void collect(const GumboNode* node, Surroundings around, QList<PageElement>& out, Labels& labels)
    {
        if (node->type != GUMBO_NODE_ELEMENT)
            return;
        if (const QString* tag = listedTag(node->v.element.tag))
            out.append(elementOf(node, *tag, around));
        if (node->v.element.tag == GUMBO_TAG_FORM) {
            around.formAction = out.last().formAction;
            around.form = int(out.size() - 1);
            out.last().form = around.form;
        }
        around.hidden = around.hidden || hidesContent(node);
        if (node->v.element.tag == GUMBO_TAG_LABEL) {
            around.inShownLabel = !around.hidden && !isOutOfReach(node);
            const QString forId = attribute(node, "for");
            if (around.inShownLabel && !forId.isEmpty())
                labels.shownFor.insert(forId);
        }
        // A disabled fieldset disables what it holds, but for its first legend.
        Surroundings inside = around;
        const GumboNode* exempt = nullptr;
        if (node->v.element.tag == GUMBO_TAG_FIELDSET && gumbo_get_attribute(&node->v.element.attributes, "disabled")) {
            inside.disabled = true;
            exempt = firstLegendOf(node);
        }
        const GumboVector& children = node->v.element.children;
        for (unsigned i = 0; i < children.length; ++i) {
            const auto* child = static_cast<const GumboNode*>(children.data[i]);
            collect(child, child == exempt ? around : inside, out, labels);
        }
    }

    // A hidden box whose label, anywhere on the page, is shown counts as shown.
    void showBoxesOfShownLabels(QList<PageElement>& elements, const Labels& labels)
    {
        for (PageElement& element : elements) {
            if (element.hidden && isBox(element) && labels.shownFor.contains(element.attribute(QStringLiteral("id"))))
                element.hidden = false;
        }
    }

} // namespace

ParsedPage::ParsedPage(const QByteArray& html, const QString& location, QObject* parent)
    : PagePort(parent)
{
    m_page.location = location;
    const auto destroy = [](GumboOutput* output) { gumbo_destroy_output(&kGumboDefaultOptions, output); };
    std::unique_ptr<GumboOutput, decltype(destroy)> output(
        gumbo_parse_with_options(&kGumboDefaultOptions, html.constData(), size_t(html.size())), destroy);
    Labels labels;
    const QUrl address(location);
    m_page.elements.reserve(countListed(output->root));
    collect(output->root, Surroundings { &address, {} }, m_page.elements, labels);
    showBoxesOfShownLabels(m_page.elements, labels);
}

bool ParsedPage::sendsWithin(const PageElement& element, const QString& site)
{
    // Only a submit button's click sends its form: a click into a field puts the cursor there.
    const QString type = element.attribute(QStringLiteral("type")).toLower();
    const bool sends
        = element.tag == QLatin1String("input") && (type == QLatin1String("submit") || type == QLatin1String("image"));
    return !sends || element.formAction.isEmpty() || isOnDirectorySite(QUrl(element.formAction), QUrl(site));
}

PageElement& ParsedPage::element(int index)
{
    if (index < 0 || index >= m_page.elements.size())
        throw StepNotApplied(QStringLiteral("The page has no element %1.").arg(index));
    return m_page.elements[index];
}

void ParsedPage::apply(const PageStep& step)
{
    switch (step.kind) {
    case PageStep::Kind::SetValue:
        element(step.element).value = step.value;
        break;
    case PageStep::Kind::Tick: {
        PageElement& box = element(step.element);
        box.value = QStringLiteral("1");
        box.checked = true;
        break;
    }
    case PageStep::Kind::Select: {
        PageElement& list = element(step.element);
        if (step.option < 0 || step.option >= list.optionTexts.size())
            throw Failure(QStringLiteral("The list has no option %1.").arg(step.option));
        list.selectedIndex = step.option;
        break;
    }
    case PageStep::Kind::Click:
        if (!sendsWithin(element(step.element), step.value))
            throw FormNotSent(FormNotSent::Why::SendsElsewhere);
        if (m_hookedElements.contains(step.element))
            emit clicked();
        if (m_documentHooked)
            emit clicked();
        break;
    case PageStep::Kind::HookClickSink:
        if (step.element == PageStep::document) {
            m_documentHooked = true;
        } else {
            element(step.element); // throws when the element is not there
            m_hookedElements.insert(step.element);
        }
        break;
    }
}

} // namespace Autofill
