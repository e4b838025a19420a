/*
 * Binds the arguments, context node and context by reference, so these must outlive the call
 * object; only position and size are copied.
 */
#include "xpath/OvrinXPathFunctionCall.hpp"

OvrinXPathFunctionCall::OvrinXPathFunctionCall(const std::vector<OvrinXPathResult>& arguments,
                                               const OvrinNode& contextNode, std::size_t position,
                                               std::size_t size, const OvrinXPathContext& context)
    : m_arguments(arguments),
      m_contextNode(contextNode),
      m_position(position),
      m_size(size),
      m_context(context) {}
