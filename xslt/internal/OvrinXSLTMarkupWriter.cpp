/*
 * Turns result events into XML, HTML or plain text and passes it through an escaper to an encoder.
 * A start tag is held in the pending lists until its element gets content or ends, so attributes
 * and declarations count only directly after startElement(). Content first goes through
 * leaveOut(), which drops what lies in a left-out meta, then beforeChild(), which writes the
 * parent's waiting tag and updates its entry on the m_open stack. Those entries decide escaping,
 * line breaks and end tags. startDocument() has to come first, and endDocument() last, as it
 * closes what is still open and flushes.
 */
#include "xslt/internal/OvrinXSLTMarkupWriter.hpp"

#include <cctype>

#include "xslt/OvrinXSLTSerializationException.hpp"

namespace {

// Only a lower-case 'p' counts: "p" and "pre" match, "P" does not. The breaks just inside an
// element's tags and the break after a block child both depend on this test, so the two places
// must keep using the same one.
bool startsWithP(const OvrinDOMString& name) {
    return !name.empty() && name[0] == u'p';
}

}  // namespace

// Keeps a reference to `properties`, which must outlive the writer because later methods still
// read it. Without an explicit indent setting, only the html method indents.
OvrinXSLTMarkupWriter::OvrinXSLTMarkupWriter(std::ostream& out,
                                             const OvrinXSLTOutputProperties& properties,
                                             Method method, const WarningHandler& warn)
    : m_properties(properties),
      m_method(method),
      m_indent(properties.indentSet ? properties.indent : method == Method::HTML) {
    OvrinXSLTEncoder::Kind kind = OvrinXSLTEncoder::Kind::UTF8;
    m_encodingName = properties.encoding.toUTF8();
    if (m_encodingName.empty()) {
        m_encodingName = "UTF-8";
    } else if (!OvrinXSLTEncoder::lookup(m_encodingName, kind)) {
        if (warn) {
            warn("the output encoding '" + m_encodingName + "' is not supported; writing UTF-8");
        }
        // The XML declaration, the html method's meta element and the escaper all take this name,
        // so it has to change along with the fallback.
        m_encodingName = "UTF-8";
    }
    // Lower-casing a copy makes "UTF-16" and "utf-16" set the encoder's last argument alike, while
    // m_encodingName keeps its given spelling for the output. The cast is needed because
    // std::tolower is undefined for negative values other than EOF.
    std::string lower(m_encodingName);
    for (char& ch : lower) {
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    m_encoder = std::make_unique<OvrinXSLTEncoder>(out, kind, lower == "utf-16");
    // The escaper writes through the encoder, so the encoder is created first.
    m_escaper = std::make_unique<OvrinXSLTEscaper>(*m_encoder, m_encodingName);
}

OvrinXSLTMarkupWriter::~OvrinXSLTMarkupWriter() = default;

void OvrinXSLTMarkupWriter::startDocument() {
    // The html method names its encoding in the meta written by closeStartTag() instead.
    if (m_method != Method::XML || m_properties.omitXmlDeclaration) {
        return;
    }
    m_encoder->putASCII("<?xml version=\"");
    if (m_properties.version.empty()) {
        m_encoder->putASCII("1.0");
    } else {
        m_escaper->strict(m_properties.version, "the XML version");
    }
    m_encoder->putASCII("\" encoding=\"");
    m_encoder->putASCII(m_encodingName.c_str());
    m_encoder->putASCII('"');
    if (m_properties.standaloneSet) {
        m_encoder->putASCII(m_properties.standalone ? " standalone=\"yes\"" : " standalone=\"no\"");
    }
    m_encoder->putASCII("?>\n");
}

void OvrinXSLTMarkupWriter::endDocument() {
    // Each endElement() call pops one entry, left-out ones included, so the loop ends. The text
    // method never fills m_open; there endElement() would return without popping.
    while (!m_open.empty()) {
        endElement();
    }
    // The output ends its last line; top-level nodes are not separated, as
    // a line break between them would be content when the result is not a
    // single element.
    if (m_wroteTopLevel) {
        m_encoder->putASCII('\n');
    }
    m_encoder->flush();
}

void OvrinXSLTMarkupWriter::startElement(const OvrinDOMString& namespaceURI,
                                         const OvrinDOMString& qualifiedName) {
    if (m_method == Method::Text) {
        return;
    }
    if (leaveOut()) {
        // A child of a left-out element still gets an entry, so that its endElement() pops that
        // one and not its parent's. It is counted at once, as it never waits for attributes.
        OpenElement inside;
        inside.suppressed = true;
        m_open.push_back(std::move(inside));
        ++m_suppressed;
        return;
    }
    beforeChild(false);
    // Writing the doctype here puts it after comments and instructions that precede the first
    // element. The flag keeps a second top-level element from writing another.
    if (!m_seenElement) {
        m_seenElement = true;
        writeDoctype(qualifiedName);
    }
    // Once the parent holds text, a line break would add to its mixed content, so indentation
    // stops for the rest of that parent. The depth is the stack size before the push: a child of
    // the root gets level 1, two spaces.
    if (m_method == Method::XML && m_indent && !m_open.empty() && !m_open.back().hadText) {
        indentLine(m_open.size());
    }
    OpenElement element;
    element.namespaceURI = namespaceURI;
    element.qualifiedName = qualifiedName;
    element.html = m_method == Method::HTML && namespaceURI.empty();
    if (element.html) {
        element.rawText = OvrinXSLTHTMLVocabulary::isRawTextElement(qualifiedName);
        element.layout = OvrinXSLTHTMLVocabulary::layoutOf(qualifiedName);
        element.layoutChildren =
            m_indent && element.layout == Layout::Block && !startsWithP(qualifiedName);
    } else if (m_method == Method::XML) {
        element.cdata = isCDATAElement(namespaceURI, qualifiedName);
    }
    m_open.push_back(std::move(element));
    m_tagPending = true;
    m_pendingDeclarations.clear();
    m_pendingAttributes.clear();
}

void OvrinXSLTMarkupWriter::namespaceDeclaration(const OvrinDOMString& prefix,
                                                 const OvrinDOMString& namespaceURI) {
    if (m_tagPending) {
        m_pendingDeclarations.push_back({prefix, namespaceURI});
    }
}

void OvrinXSLTMarkupWriter::attribute(const OvrinDOMString& namespaceURI,
                                      const OvrinDOMString& qualifiedName,
                                      const OvrinDOMString& value) {
    if (!m_tagPending) {
        return;
    }
    OpenElement& element = m_open.back();
    // The element is already on the stack when this attribute arrives, but its tag is unwritten,
    // so marking it is enough for leaveOut() to drop it. m_writingMeta exempts the writer's own
    // meta, which passes here with the same name and value.
    if (!m_writingMeta && element.html && namespaceURI.empty() && m_open.size() > 1 &&
        m_open[m_open.size() - 2].html &&
        OvrinXSLTHTMLVocabulary::equalsIgnoringCase(element.qualifiedName, "meta") &&
        OvrinXSLTHTMLVocabulary::equalsIgnoringCase(m_open[m_open.size() - 2].qualifiedName,
                                                    "head") &&
        OvrinXSLTHTMLVocabulary::equalsIgnoringCase(qualifiedName, "http-equiv") &&
        OvrinXSLTHTMLVocabulary::equalsIgnoringCase(value, "content-type")) {
        element.suppressed = true;
    }
    const OvrinDOMString localName = OvrinXSLTNamespaceScope::localNameOf(qualifiedName);
    for (OvrinXSLTNamespaceScope::Attribute& existing : m_pendingAttributes) {
        // Attributes match by namespace and local name, whatever their prefix. If a:x with value 1
        // is followed by b:x with value 2 in the same namespace, one attribute remains, b:x with
        // value 2, in the first one's place.
        if (existing.namespaceURI == namespaceURI &&
            OvrinXSLTNamespaceScope::localNameOf(existing.qualifiedName) == localName) {
            existing.qualifiedName = qualifiedName;
            existing.value = value;
            return;
        }
    }
    m_pendingAttributes.push_back({namespaceURI, qualifiedName, value});
}

void OvrinXSLTMarkupWriter::endElement() {
    if (m_method == Method::Text || m_open.empty()) {
        return;
    }
    // Called for its effect, not its result: a meta marked by attribute() and ended without
    // content is counted here, so that the decrement below balances.
    leaveOut();
    if (m_open.back().suppressed) {
        m_open.pop_back();
        --m_suppressed;
        return;
    }
    if (m_tagPending) {
        // A head is never closed as empty, because closeStartTag() gives it a meta child; passing
        // false lets the break after its start tag be held open.
        const bool head = m_open.back().html && OvrinXSLTHTMLVocabulary::equalsIgnoringCase(
                                                    m_open.back().qualifiedName, "head");
        closeStartTag(!head);
    }
    // Taken only after closeStartTag(), which may push onto m_open and move its entries.
    OpenElement& element = m_open.back();
    // A start tag written empty ends the element; otherwise write the end tag.
    if (!element.qualifiedName.empty()) {
        m_escaper->closeCDATA();
        // Declines the break held after the last child, so that the one written next is not
        // doubled. An indented block with two block children thus gets three breaks: after its
        // start tag and after each child.
        resolveHolds(element);
        if (element.layoutChildren && element.childCount > 1 && !element.lastChildText) {
            m_encoder->putASCII('\n');
        }
        if (m_method == Method::XML && m_indent && element.hadMarkup && !element.hadText) {
            indentLine(m_open.size() - 1);
        }
        m_encoder->putASCII("</");
        m_escaper->strict(element.qualifiedName, "an element name");
        m_encoder->putASCII('>');
    }
    // Copied because pop_back() destroys the entry. The m_scope.pop() below matches openElement()
    // in closeStartTag(); left-out elements return earlier, having opened no scope.
    const Layout layout = element.layout;
    m_open.pop_back();
    m_scope.pop();
    if (m_open.empty()) {
        m_wroteTopLevel = true;
    } else if (m_indent && layout == Layout::Block && m_open.back().html &&
               !startsWithP(m_open.back().qualifiedName)) {
        // What follows the block child decides this break: another element, a comment or an
        // instruction keeps it, while text or the parent's end tag drops it.
        m_open.back().childHold = m_encoder->openHold();
        m_open.back().childHoldOpen = true;
    }
}

void OvrinXSLTMarkupWriter::characters(const OvrinDOMString& text, bool disableOutputEscaping) {
    // Empty text must not reach beforeChild(), which would write the waiting start tag and stop an
    // XML element without content from taking the short form.
    if (text.empty()) {
        return;
    }
    if (m_method == Method::Text) {
        m_escaper->strict(text, "text of the text output method");
        return;
    }
    if (leaveOut()) {
        return;
    }
    beforeChild(true);
    if (m_open.empty()) {
        m_wroteTopLevel = true;
        m_escaper->text(text, m_method == Method::HTML);
        return;
    }
    const OpenElement& parent = m_open.back();
    if (disableOutputEscaping || parent.rawText) {
        // Raw text must not land in a CDATA section left open by earlier text, where its markup
        // would be read as plain characters.
        m_escaper->closeCDATA();
        m_escaper->raw(text);
    } else if (parent.cdata) {
        m_escaper->cdata(text);
    } else {
        m_escaper->text(text, m_method == Method::HTML);
    }
}

void OvrinXSLTMarkupWriter::comment(const OvrinDOMString& text) {
    if (m_method == Method::Text || leaveOut()) {
        return;
    }
    beforeChild(false);
    if (m_method == Method::XML && m_indent && !m_open.empty() && !m_open.back().hadText) {
        indentLine(m_open.size());
    }
    // A comment may hold neither "--" nor a final '-': a space goes between.
    OvrinDOMString safe;
    // For example, "a--b-" becomes "a- -b- ": one space splits the pair and one follows the final
    // '-'.
    for (OvrinDOMString::size_type i = 0; i < text.length(); ++i) {
        safe.append(text.c_str() + i, 1);
        if (text[i] == u'-' && (i + 1 == text.length() || text[i + 1] == u'-')) {
            safe.append(" ");
        }
    }
    m_encoder->putASCII("<!--");
    m_escaper->strict(safe, "a comment");
    m_encoder->putASCII("-->");
    if (m_open.empty()) {
        m_wroteTopLevel = true;
    }
}

void OvrinXSLTMarkupWriter::processingInstruction(const OvrinDOMString& target,
                                                  const OvrinDOMString& data) {
    if (m_method == Method::Text || leaveOut()) {
        return;
    }
    beforeChild(false);
    if (m_method == Method::XML && m_indent && !m_open.empty() && !m_open.back().hadText) {
        indentLine(m_open.size());
    }
    m_encoder->putASCII("<?");
    m_escaper->strict(target, "a processing instruction's target");
    if (!data.empty()) {
        m_encoder->putASCII(' ');
        // "?>" would end the instruction early: a space goes between.
        OvrinDOMString safe;
        for (OvrinDOMString::size_type i = 0; i < data.length(); ++i) {
            safe.append(data.c_str() + i, 1);
            // Only the xml method ends an instruction with "?>", so "a?>b" becomes "a? >b" there
            // and stays as it is for html.
            if (m_method == Method::XML && data[i] == u'?' && data[i + 1] == u'>') {
                safe.append(" ");
            }
        }
        m_escaper->strict(safe, "a processing instruction");
    }
    m_encoder->putASCII(m_method == Method::HTML ? ">" : "?>");
    if (m_open.empty()) {
        m_wroteTopLevel = true;
    }
}

bool OvrinXSLTMarkupWriter::leaveOut() {
    // Turns the mark set by attribute() into a count exactly once, since clearing m_tagPending
    // stops a second pass. Callers must ask this before beforeChild(), which would otherwise write
    // the tag that is to be dropped.
    if (m_tagPending && m_open.back().suppressed) {
        m_tagPending = false;
        ++m_suppressed;
    }
    return m_suppressed > 0;
}

void OvrinXSLTMarkupWriter::beforeChild(bool text) {
    if (!text) {
        m_escaper->closeCDATA();
    }
    if (m_open.empty()) {
        return;
    }
    if (m_tagPending) {
        closeStartTag(false);
    }
    OpenElement& parent = m_open.back();
    if (parent.childHoldOpen) {
        m_encoder->resolveHold(parent.childHold, !text);
        parent.childHoldOpen = false;
    }
    if (text && parent.childCount > 0 && parent.lastChildText) {
        return;  // more of the same text node
    }
    if (parent.startHoldOpen && (text || parent.childCount > 0)) {
        // The first child is text, or a second child follows one that is not.
        m_encoder->resolveHold(parent.startHold, !text || parent.childCount > 0);
        parent.startHoldOpen = false;
    }
    ++parent.childCount;
    parent.lastChildText = text;
    (text ? parent.hadText : parent.hadMarkup) = true;
}

void OvrinXSLTMarkupWriter::resolveHolds(OpenElement& element) {
    if (element.childHoldOpen) {
        m_encoder->resolveHold(element.childHold, false);
        element.childHoldOpen = false;
    }
    if (element.startHoldOpen) {
        m_encoder->resolveHold(element.startHold, false);
        element.startHoldOpen = false;
    }
}

void OvrinXSLTMarkupWriter::closeStartTag(bool empty) {
    // Cleared first because writing the meta below re-enters beforeChild(), which would otherwise
    // close this same tag again.
    m_tagPending = false;
    OpenElement& element = m_open.back();
    // Has to run before writeStartTag(), which reads this element's declarations from m_scope.
    m_scope.openElement(m_pendingDeclarations, element.namespaceURI, element.qualifiedName,
                        m_pendingAttributes);
    const bool htmlEmpty =
        element.html && OvrinXSLTHTMLVocabulary::isEmptyElement(element.qualifiedName);
    writeStartTag(element, empty && !element.html);
    // With no content, an XML element ends in "/>" and an HTML element of the empty kind in ">",
    // and the cleared name tells endElement() to stop there. Other HTML elements keep their name
    // and get an end tag.
    if (empty && (!element.html || htmlEmpty)) {
        // Written whole: endElement writes no end tag.
        element.qualifiedName.clear();
        return;
    }
    if (element.layoutChildren && !empty) {
        element.startHold = m_encoder->openHold();
        element.startHoldOpen = true;
    }
    if (element.html &&
        OvrinXSLTHTMLVocabulary::equalsIgnoringCase(element.qualifiedName, "head")) {
        // The html method names the encoding in a meta element first in head.
        OvrinDOMString content(m_properties.mediaType.empty() ? OvrinDOMString("text/html")
                                                              : m_properties.mediaType);
        content.append("; charset=");
        content.append(m_encodingName.c_str());
        m_writingMeta = true;
        // This pushes onto m_open and may move its entries, so `element` must not be used from
        // here on. beforeChild() takes its own reference after closeStartTag() for the same
        // reason.
        startElement(OvrinDOMString(), OvrinDOMString("meta"));
        attribute(OvrinDOMString(), OvrinDOMString("http-equiv"), OvrinDOMString("Content-Type"));
        attribute(OvrinDOMString(), OvrinDOMString("content"), content);
        m_writingMeta = false;
        endElement();
    }
}

void OvrinXSLTMarkupWriter::writeStartTag(const OpenElement& element, bool empty) {
    m_encoder->putASCII('<');
    m_escaper->strict(element.qualifiedName, "an element name");
    for (auto it = m_scope.beginHere(); it != m_scope.end(); ++it) {
        m_encoder->putASCII(it->prefix.empty() ? " xmlns" : " xmlns:");
        m_escaper->strict(it->prefix, "a namespace prefix");
        m_encoder->putASCII("=\"");
        m_escaper->xmlAttribute(it->namespaceURI);
        m_encoder->putASCII('"');
    }
    for (const OvrinXSLTNamespaceScope::Attribute& attribute : m_pendingAttributes) {
        m_encoder->putASCII(' ');
        m_escaper->strict(attribute.qualifiedName, "an attribute name");
        if (!element.html || !attribute.namespaceURI.empty()) {
            m_encoder->putASCII("=\"");
            m_escaper->xmlAttribute(attribute.value);
            // An HTML boolean attribute whose value repeats its name, ignoring case, is written as
            // the name alone: "checked" with the value "checked" gives just checked.
            m_encoder->putASCII('"');
        } else if (!OvrinXSLTHTMLVocabulary::isBooleanAttribute(attribute.qualifiedName) ||
                   !OvrinXSLTHTMLVocabulary::equalsIgnoringCase(attribute.qualifiedName,
                                                                attribute.value)) {
            m_encoder->putASCII("=\"");
            m_escaper->htmlAttribute(
                attribute.value, OvrinXSLTHTMLVocabulary::isURIAttribute(attribute.qualifiedName));
            m_encoder->putASCII('"');
        }
    }
    m_pendingAttributes.clear();
    m_pendingDeclarations.clear();
    m_encoder->putASCII(empty ? "/>" : ">");
}

void OvrinXSLTMarkupWriter::writeDoctype(const OvrinDOMString& rootName) {
    const bool hasPublic = !m_properties.doctypePublic.empty();
    const bool hasSystem = !m_properties.doctypeSystem.empty();
    if (m_method == Method::XML && !hasSystem) {
        return;
    }
    if (m_method == Method::HTML && !hasPublic && !hasSystem) {
        return;
    }
    m_encoder->putASCII("<!DOCTYPE ");
    if (m_method == Method::HTML) {
        m_encoder->putASCII("html");
    } else {
        m_escaper->strict(rootName, "an element name");
    }
    if (hasPublic) {
        m_encoder->putASCII(" PUBLIC \"");
        m_escaper->strict(m_properties.doctypePublic, "a public identifier");
        m_encoder->putASCII('"');
    } else {
        // Reached only with a system identifier, since both early returns above have ruled out
        // having neither.
        m_encoder->putASCII(" SYSTEM");
    }
    if (hasSystem) {
        // A system literal holding '"' is quoted with apostrophes instead.
        const bool quote =
            std::find(m_properties.doctypeSystem.c_str(),
                      m_properties.doctypeSystem.c_str() + m_properties.doctypeSystem.length(),
                      u'"') !=
            m_properties.doctypeSystem.c_str() + m_properties.doctypeSystem.length();
        m_encoder->putASCII(quote ? " '" : " \"");
        m_escaper->strict(m_properties.doctypeSystem, "a system identifier");
        m_encoder->putASCII(quote ? '\'' : '"');
    }
    m_encoder->putASCII(">\n");
}

void OvrinXSLTMarkupWriter::indentLine(std::size_t depth) {
    m_encoder->putASCII('\n');
    for (std::size_t i = 0; i < depth; ++i) {
        m_encoder->putASCII("  ");
    }
}

bool OvrinXSLTMarkupWriter::isCDATAElement(const OvrinDOMString& namespaceURI,
                                           const OvrinDOMString& qualifiedName) const {
    // Compares the expanded name, so the prefix used in the result does not matter.
    const OvrinDOMString localName = OvrinXSLTNamespaceScope::localNameOf(qualifiedName);
    for (const OvrinXSLTOutputProperties::ExpandedName& name : m_properties.cdataSectionElements) {
        if (name.namespaceURI == namespaceURI && name.localName == localName) {
            return true;
        }
    }
    return false;
}
