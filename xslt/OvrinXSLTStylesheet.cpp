#include "xslt/OvrinXSLTStylesheet.hpp"

#include <utility>

#include "interface/OvrinDocument.hpp"
#include "interface/OvrinElement.hpp"
#include "interface/OvrinNodeList.hpp"
#include "xpath/OvrinXPath.hpp"
#include "xslt/OvrinXSLTResultHandler.hpp"
#include "xslt/internal/OvrinXSLTCompiledStylesheet.hpp"
#include "xslt/internal/OvrinXSLTCompiler.hpp"
#include "xslt/internal/OvrinXSLTExecutor.hpp"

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
                                                 const OvrinDOMString& baseURI,
                                                 OvrinXSLTLoader& loader) {
    return OvrinXSLTStylesheet(OvrinXSLTCompiler::compile(element, baseURI, loader));
}

void OvrinXSLTStylesheet::transform(const OvrinNode& source, OvrinXSLTResultHandler& out,
                                    const OvrinXSLTParameters& params, OvrinXSLTLoader& loader,
                                    OvrinXSLTMessageHandler* messages,
                                    const OvrinXSLTTransformOptions& options) const {
    OvrinXSLTExecutor executor(*m_compiled, loader, messages, options);
    executor.run(source, out, params);
}

const OvrinXSLTOutputProperties& OvrinXSLTStylesheet::getOutputProperties() const {
    return m_compiled->output;
}
