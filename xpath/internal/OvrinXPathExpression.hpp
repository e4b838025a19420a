// OvrinXPathExpression: a compiled expression, immutable once made. It owns
// the expression's tree and what evaluations need to know about it: the
// prefixes its name tests use and the number of cache slots.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/ovrin/OvrinDOMString.hpp"
#include "xpath/OvrinXPathContext.hpp"
#include "xpath/OvrinXPathResult.hpp"
#include "xpath/internal/OvrinXPathExprNode.hpp"

class OvrinXPathExpression {
public:
    static std::shared_ptr<const OvrinXPathExpression> compile(const OvrinDOMString& text);

    OvrinXPathExpression(OvrinDOMString text, std::unique_ptr<OvrinXPathExprNode> root,
                         std::vector<std::u16string> prefixes, std::size_t cacheSlots);
    ~OvrinXPathExpression();

    OvrinXPathResult evaluate(const OvrinXPathContext& context) const;

    const OvrinDOMString& getText() const { return m_text; }
    const OvrinXPathExprNode& getRoot() const { return *m_root; }
    const std::vector<std::u16string>& getPrefixes() const { return m_prefixes; }
    std::size_t getCacheSlots() const { return m_cacheSlots; }

private:
    OvrinDOMString m_text;
    std::unique_ptr<OvrinXPathExprNode> m_root;
    std::vector<std::u16string> m_prefixes;
    std::size_t m_cacheSlots;
};
