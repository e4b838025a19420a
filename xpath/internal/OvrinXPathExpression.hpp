// OvrinXPathExpression: a compiled expression, immutable once made. It owns
// the expression's tree and what evaluations need to know about it: the
// prefixes its names use (with the URIs the static context fixed for them)
// and the number of slots an evaluation keeps for cached values, variables
// and functions.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ovrin/OvrinDOMString.hpp"
#include "xpath/OvrinXPathContext.hpp"
#include "xpath/OvrinXPathResult.hpp"
#include "xpath/internal/OvrinXPathExprNode.hpp"

class OvrinXPathExpression {
public:
    struct Slots {
        std::size_t cache = 0;
        std::size_t variables = 0;
        std::size_t functions = 0;
    };

    // `staticContext` may be null. The text moves into the expression.
    static std::shared_ptr<const OvrinXPathExpression> compile(
        OvrinDOMString text, const OvrinXPathContext* staticContext);

    OvrinXPathExpression(OvrinDOMString text, std::unique_ptr<OvrinXPathExprNode> root,
                         std::vector<std::u16string> prefixes,
                         std::vector<std::optional<std::u16string>> fixedURIs, Slots slots);
    ~OvrinXPathExpression();

    OvrinXPathResult evaluate(const OvrinXPathContext& context) const;
    bool evaluateBoolean(const OvrinXPathContext& context) const;
    double evaluateNumber(const OvrinXPathContext& context) const;
    OvrinDOMString evaluateString(const OvrinXPathContext& context) const;
    OvrinXPathResult evaluateFirstNode(const OvrinXPathContext& context) const;

    const OvrinDOMString& getText() const { return m_text; }
    const OvrinXPathExprNode& getRoot() const { return *m_root; }
    const std::vector<std::u16string>& getPrefixes() const { return m_prefixes; }
    // For each prefix, the URI the static context bound it to, if it did.
    const std::vector<std::optional<std::u16string>>& getFixedURIs() const { return m_fixedURIs; }
    const Slots& getSlots() const { return m_slots; }

private:
    OvrinDOMString m_text;
    std::unique_ptr<OvrinXPathExprNode> m_root;
    std::vector<std::u16string> m_prefixes;
    std::vector<std::optional<std::u16string>> m_fixedURIs;
    Slots m_slots;
};
