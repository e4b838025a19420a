// OvrinXPathFunctionCall: what an extension function receives when it is
// called: its arguments, already evaluated, and the call's context (node,
// position and size where the call stands, and the evaluation's
// OvrinXPathContext).
//
// It lives for the call only: keep the results (they are values), not
// references into the call.
#pragma once

#include <cstddef>
#include <vector>

#include "ovrinxpath_export.hpp"
#include "xpath/OvrinXPathResult.hpp"

class OvrinNode;
class OvrinXPathContext;

class OVRINXPATH_EXPORT OvrinXPathFunctionCall {
public:
    OvrinXPathFunctionCall(const std::vector<OvrinXPathResult>& arguments,
                           const OvrinNode& contextNode, std::size_t position, std::size_t size,
                           const OvrinXPathContext& context);

    const std::vector<OvrinXPathResult>& getArguments() const { return m_arguments; }
    std::size_t getArgumentCount() const { return m_arguments.size(); }
    const OvrinXPathResult& getArgument(std::size_t i) const { return m_arguments.at(i); }

    // The context node where the call stands (a text node is the first of
    // its run), and the context position and size there.
    const OvrinNode& getContextNode() const { return m_contextNode; }
    std::size_t getPosition() const { return m_position; }
    std::size_t getSize() const { return m_size; }
    // The context the evaluation was started with.
    const OvrinXPathContext& getContext() const { return m_context; }

private:
    const std::vector<OvrinXPathResult>& m_arguments;
    const OvrinNode& m_contextNode;
    std::size_t m_position;
    std::size_t m_size;
    const OvrinXPathContext& m_context;
};
