/*
 * Ties compiling and running together: compile() hands the stylesheet element to the compiler and
 * wraps the result, and transform() runs a new executor over it on a stack sized for the depth
 * limit. The compiled form is shared and const, so what changes during a run belongs to that
 * call's executor.
 */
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

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr std::size_t kStackPerLevel = 8u << 10;
#else
// 2u << 10 is 2,048 bytes a level; the sanitizer value above is four times that.
constexpr std::size_t kStackPerLevel = 2u << 10;
#endif

}  // namespace

OvrinXSLTStylesheet::OvrinXSLTStylesheet(
    std::shared_ptr<const OvrinXSLTCompiledStylesheet> compiled)
    : m_compiled(std::move(compiled)) {}

OvrinXSLTStylesheet OvrinXSLTStylesheet::compile(const OvrinDocument& stylesheet,
                                                 const OvrinDOMString& baseURI,
                                                 OvrinXSLTLoader& loader) {
    const OvrinElement* element = stylesheet.getDocumentElement();
    // A document may have no element at all, and the element form of compile takes a reference, so
    // this case must end here.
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
    // A stack for the depth limit: a level of templates takes about 1.5 KiB
    // (5 KiB under a sanitizer's larger frames), and a margin is left.
    const std::size_t levels = std::min<std::size_t>(options.maxDepth, 65536);
    // With maxDepth 1,000 this gives 1,000 * 2,048 + 1,048,576 = 3,096,576 bytes. The cap of
    // 65,536 levels keeps the request to 129 MiB, or 513 MiB under a sanitizer.
    const std::size_t stackBytes = levels * kStackPerLevel + (1u << 20);
    // The lambda captures by reference, which holds only because run() returns after the work is
    // done.
    OvrinXSLTStackThread::run(stackBytes, [&]() {
        OvrinXSLTExecutor executor(*m_compiled, loader, messages, options);
        executor.run(source, out, params);
    });
}

// The reference points into the shared compiled form, so it stays valid only while some copy of
// this stylesheet exists.
const OvrinXSLTOutputProperties& OvrinXSLTStylesheet::getOutputProperties() const {
    return m_compiled->output;
}
