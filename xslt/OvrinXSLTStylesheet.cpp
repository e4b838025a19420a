#include "xslt/OvrinXSLTStylesheet.hpp"

#include <algorithm>
#include <utility>

#include "interface/OvrinDocument.hpp"
#include "interface/OvrinElement.hpp"
#include "interface/OvrinNodeList.hpp"
#include "xpath/OvrinXPath.hpp"
#include "xslt/OvrinXSLTResultHandler.hpp"
#include "xslt/internal/OvrinXSLTCompiledStylesheet.hpp"
#include "xslt/internal/OvrinXSLTCompiler.hpp"
#include "xslt/internal/OvrinXSLTExecutor.hpp"
#include "xslt/internal/OvrinXSLTStackThread.hpp"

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
    // A stack for the depth limit: 16 KiB a level leaves room for the
    // largest frames a level takes (under a sanitizer about 5 KiB).
    const std::size_t levels = std::min<std::size_t>(options.maxDepth, 16384);
    const std::size_t stackBytes = std::max<std::size_t>(16u << 20, levels * (16u << 10));
    OvrinXSLTStackThread::run(stackBytes, [&]() {
        OvrinXSLTExecutor executor(*m_compiled, loader, messages, options);
        executor.run(source, out, params);
    });
}

const OvrinXSLTOutputProperties& OvrinXSLTStylesheet::getOutputProperties() const {
    return m_compiled->output;
}
