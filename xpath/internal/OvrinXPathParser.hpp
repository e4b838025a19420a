// OvrinXPathParser: builds an expression's tree from its tokens by XPath
// 1.0's grammar, checks function names and argument counts, and works out
// the static facts the evaluator uses (types, use of position, size and
// context node, predicate shapes, cache slots).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ovrin/OvrinDOMString.hpp"
#include "xpath/internal/OvrinXPathExprNode.hpp"
#include "xpath/internal/OvrinXPathToken.hpp"

class OvrinXPathContext;

class OvrinXPathParser {
public:
    // `staticContext` (may be null) gives the function resolver that decides
    // on names outside the core library, and the prefixes to look up.
    OvrinXPathParser(std::u16string_view text, const OvrinXPathContext* staticContext);

    // Throws OvrinXPathException of kind SYNTAX, UNKNOWN_FUNCTION or ARITY.
    std::unique_ptr<OvrinXPathExprNode> parse();

    std::vector<std::u16string> takePrefixes() { return std::move(m_prefixes); }
    std::size_t getCacheSlots() const { return m_cacheSlots; }
    std::size_t getVariableSlots() const { return m_variableSlots; }
    std::size_t getFunctionSlots() const { return m_functionSlots; }

private:
    using Node = std::unique_ptr<OvrinXPathExprNode>;

    const OvrinXPathToken& peek(std::size_t ahead = 0) const;
    const OvrinXPathToken& next();
    bool accept(OvrinXPathToken::Kind kind);
    void expect(OvrinXPathToken::Kind kind, const char* what);
    [[noreturn]] void fail(const std::string& message, const std::string& expected) const;

    Node parseExpr();
    // The binary operators of `minLevel` and tighter ones (0 for 'or' up
    // to 5 for '*', 'div' and 'mod').
    Node parseBinary(int minLevel);
    Node parseUnary();
    Node parseUnion();
    Node parsePath();
    Node parseFilter();
    Node parsePrimary();
    Node parseFunctionCall();
    void parseRelativePath(OvrinXPathExprNode& path);
    // At most how many steps the path from the current token has.
    std::size_t countSteps() const;
    // A new path node with room for its steps.
    Node makePath(std::size_t offset) const;
    // Parses one step into `step`, a fresh step already in its path.
    void parseStep(OvrinXPathStep& step);
    void parsePredicates(std::vector<Node>& predicates);
    bool startsStep(const OvrinXPathToken& token) const;

    // Appends descendant-or-self::node() to `path`.
    static void addDescendantOrSelfStep(OvrinXPathExprNode& path, std::size_t offset);
    int prefixSlot(std::u16string_view prefix);
    // Splits a QName into the node's local name and prefix slot.
    void setName(OvrinXPathExprNode& node, std::u16string_view qualifiedName);
    // Makes `node` a call of the resolver's function `name`, checked by the
    // static context's resolver where the prefix allows.
    void extensionCall(OvrinXPathExprNode& node, std::u16string_view name);

    std::vector<OvrinXPathToken> m_tokens;
    std::size_t m_pos = 0;
    std::size_t m_depth = 0;
    std::vector<std::u16string> m_prefixes;
    std::size_t m_cacheSlots = 0;
    std::size_t m_variableSlots = 0;
    std::size_t m_functionSlots = 0;
    const OvrinXPathContext* m_staticContext;
    OvrinDOMString m_emptyURI;
};
