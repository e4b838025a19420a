#include "xslt/OvrinXSLTStylesheet.hpp"

#include <utility>

#include "interface/OvrinDocument.hpp"
#include "interface/OvrinElement.hpp"
#include "interface/OvrinNodeList.hpp"
#include "xpath/OvrinXPath.hpp"
#include "xslt/OvrinXSLTResultHandler.hpp"
#include "xslt/internal/OvrinXSLTCompiledStylesheet.hpp"

namespace {

const OvrinDOMString& xslNamespace() {
    static const OvrinDOMString s_uri("http://www.w3.org/1999/XSL/Transform");
    return s_uri;
}

// The built-in template rules alone: elements and the root process their
// children, text and attributes are copied as text.
void applyBuiltIn(const OvrinNode& node, OvrinXSLTResultHandler& out) {
    switch (node.getNodeType()) {
        case OvrinNode::DOCUMENT_NODE:
        case OvrinNode::ELEMENT_NODE:
        case OvrinNode::ENTITY_REFERENCE_NODE:
            for (const OvrinNode* child = node.getFirstChild(); child != nullptr;
                 child = child->getNextSibling()) {
                applyBuiltIn(*child, out);
            }
            break;
        case OvrinNode::TEXT_NODE:
        case OvrinNode::CDATA_SECTION_NODE:
        case OvrinNode::ATTRIBUTE_NODE:
            out.characters(node.getNodeValue(), false);
            break;
        default:
            break;
    }
}

}  // namespace

OvrinXSLTStylesheet::OvrinXSLTStylesheet(
    std::shared_ptr<const OvrinXSLTCompiledStylesheet> compiled)
    : m_compiled(std::move(compiled)) {}

OvrinXSLTStylesheet OvrinXSLTStylesheet::compile(const OvrinDocument& stylesheet,
                                                 const OvrinDOMString& baseURI,
                                                 OvrinXSLTLoader& loader) {
    const OvrinElement* element = stylesheet.getDocumentElement();
    if (element == nullptr) {
        throw OvrinXSLTException(OvrinXSLTException::STATIC_ERROR, "the stylesheet has no element",
                                 baseURI.toUTF8());
    }
    return compile(*element, baseURI, loader);
}

OvrinXSLTStylesheet OvrinXSLTStylesheet::compile(const OvrinElement& element,
                                                 const OvrinDOMString& baseURI, OvrinXSLTLoader&) {
    const bool isStylesheet = element.getNamespaceURI() == xslNamespace() &&
                              (element.getLocalName() == OvrinDOMString("stylesheet") ||
                               element.getLocalName() == OvrinDOMString("transform"));
    if (!isStylesheet) {
        throw OvrinXSLTException(OvrinXSLTException::STATIC_ERROR,
                                 "the element is not xsl:stylesheet or xsl:transform",
                                 baseURI.toUTF8());
    }
    return OvrinXSLTStylesheet(std::make_shared<OvrinXSLTCompiledStylesheet>());
}

void OvrinXSLTStylesheet::transform(const OvrinNode& source, OvrinXSLTResultHandler& out,
                                    const OvrinXSLTParameters&, OvrinXSLTLoader&,
                                    OvrinXSLTMessageHandler*,
                                    const OvrinXSLTTransformOptions&) const {
    out.startDocument();
    applyBuiltIn(source, out);
    out.endDocument();
}

const OvrinXSLTOutputProperties& OvrinXSLTStylesheet::getOutputProperties() const {
    return m_compiled->output;
}
