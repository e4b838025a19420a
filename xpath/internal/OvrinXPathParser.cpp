/*
 * Builds the expression tree of an XPath expression by recursive descent. The constructor turns
 * the whole text into tokens; parse then runs parseExpr, which goes down through binary operators,
 * unary minus, unions and paths to the primaries, and these come back to parseExpr for parentheses
 * and arguments, as predicates do. The methods share the cursor m_pos and the counters that hand
 * out slots for variables, functions and prefixes. Each node collects from its operands what they
 * read of the context. The cursor is not set back, so a parser serves one call of parse, and
 * errors leave as exceptions.
 */
#include "xpath/internal/OvrinXPathParser.hpp"

#include <string>
#include <string_view>
#include <utility>

#include "platform/ovrin/OvrinDOMString.hpp"
#include "xpath/OvrinXPath.hpp"
#include "xpath/OvrinXPathContext.hpp"
#include "xpath/OvrinXPathException.hpp"
#include "xpath/OvrinXPathFunctionResolver.hpp"
#include "xpath/internal/OvrinXPathAnalysis.hpp"
#include "xpath/internal/OvrinXPathCoreFunctions.hpp"
#include "xpath/internal/OvrinXPathLexer.hpp"
#include "xpath/internal/OvrinXPathOperators.hpp"

namespace {

using Token = OvrinXPathToken;
using Expr = OvrinXPathExprNode;
using Step = OvrinXPathStep;
using Operators = OvrinXPathOperators;

struct AxisInfo {
    std::u16string_view name;
    Step::Axis axis;
};

// Names are compared exactly, upper and lower case included.
const AxisInfo kAxes[] = {
    {u"ancestor", Step::ANCESTOR},
    {u"ancestor-or-self", Step::ANCESTOR_OR_SELF},
    {u"attribute", Step::ATTRIBUTE},
    {u"child", Step::CHILD},
    {u"descendant", Step::DESCENDANT},
    {u"descendant-or-self", Step::DESCENDANT_OR_SELF},
    {u"following", Step::FOLLOWING},
    {u"following-sibling", Step::FOLLOWING_SIBLING},
    {u"namespace", Step::NAMESPACE},
    {u"parent", Step::PARENT},
    {u"preceding", Step::PRECEDING},
    {u"preceding-sibling", Step::PRECEDING_SIBLING},
    {u"self", Step::SELF},
};

// The exception takes its message as std::string, so names from the expression are turned into
// UTF-8 for it.
std::string narrow(std::u16string_view text) {
    return OvrinDOMString(text.data(), static_cast<OvrinDOMString::size_type>(text.size()))
        .toUTF8();
}

// Room reserved once for a usual node's operands, so that the operands do
// not grow by steps.
constexpr std::size_t kUsualOperands = 2;

std::unique_ptr<Expr> makeNode(Expr::Kind kind, std::size_t offset) {
    auto node = std::make_unique<Expr>();
    node->kind = kind;
    node->offset = offset;
    // The kinds left out have no operands or often none: a path has one just when it starts from a
    // filter, and a function reserves when it sees a first argument.
    if (kind != Expr::PATH && kind != Expr::LITERAL && kind != Expr::NUMBER &&
        kind != Expr::VARIABLE && kind != Expr::FUNCTION) {
        node->operands.reserve(kUsualOperands);
    }
    return node;
}

// Folds the facts of the operands into a node made of them.
void inherit(Expr& node, const Expr& operand) {
    // The flags only go from false to true, so the order in which operands are folded in does not
    // matter.
    node.usesPosition = node.usesPosition || operand.usesPosition;
    node.usesLast = node.usesLast || operand.usesLast;
    node.usesContextNode = node.usesContextNode || operand.usesContextNode;
}

}  // namespace

OvrinXPathParser::OvrinXPathParser(std::u16string_view text, const OvrinXPathContext* staticContext)
    : m_staticContext(staticContext) {
    // Checked before the lexer runs, so that a text over the limit costs no scan. The offset
    // reported is that of the first code unit too many.
    if (text.size() > OvrinXPath::kLengthLimit) {
        throw OvrinXPathException(
            OvrinXPathException::SYNTAX,
            "expression longer than " + std::to_string(OvrinXPath::kLengthLimit) + " code units",
            OvrinXPath::kLengthLimit, "a shorter expression");
    }
    m_tokens = OvrinXPathLexer::tokenize(text);
}

// Looking past the end gives END, since the lexer always puts that token last. The tokens do not
// change after construction, so the reference stays good while the cursor moves.
const OvrinXPathToken& OvrinXPathParser::peek(std::size_t ahead) const {
    std::size_t at = m_pos + ahead;
    return at < m_tokens.size() ? m_tokens[at] : m_tokens.back();
}

const OvrinXPathToken& OvrinXPathParser::next() {
    const OvrinXPathToken& token = peek();
    // The cursor stops on END, so peek always has a token to give and repeated calls at the end do
    // no harm.
    if (m_pos + 1 < m_tokens.size()) {
        ++m_pos;
    }
    return token;
}

bool OvrinXPathParser::accept(OvrinXPathToken::Kind kind) {
    if (peek().kind == kind) {
        next();
        return true;
    }
    return false;
}

// The same words serve the message and the exception's expected part: "')'" gives "expected ')'".
void OvrinXPathParser::expect(OvrinXPathToken::Kind kind, const char* what) {
    if (!accept(kind)) {
        fail(std::string("expected ") + what, what);
    }
}

void OvrinXPathParser::fail(const std::string& message, const std::string& expected) const {
    std::string full = message;
    if (peek().kind == Token::END) {
        full += " at the end of the expression";
    }
    // The offset is that of the token not yet consumed, so callers must fail before they step over
    // the token to blame.
    throw OvrinXPathException(OvrinXPathException::SYNTAX, full, peek().offset, expected);
}

std::unique_ptr<OvrinXPathExprNode> OvrinXPathParser::parse() {
    Node root = parseExpr();
    // Catches what no rule took, such as the second number in `1 2` or the bracket in `1)`.
    if (peek().kind != Token::END) {
        fail("expected the end of the expression", "an operator or the end of the expression");
    }
    // Runs on the whole tree, once it is certain that no tokens are left over.
    OvrinXPathAnalysis::assignCacheSlots(*root, false, m_cacheSlots);
    return root;
}

OvrinXPathParser::Node OvrinXPathParser::parseExpr() {
    // Parentheses, predicates and arguments all pass through here, so this count bounds the depth
    // of the recursion. The outermost expression is level 1: `((1))` reaches level 3. The count is
    // not lowered when an exception leaves, as the parse is over then.
    if (++m_depth > OvrinXPath::kNestingLimit) {
        throw OvrinXPathException(OvrinXPathException::SYNTAX,
                                  "expressions nested deeper than " +
                                      std::to_string(OvrinXPath::kNestingLimit) + " levels",
                                  peek().offset, "less nesting");
    }
    Node node = parseBinary(0);  // from 'or' up
    --m_depth;
    return node;
}

// Parses an operand and the operators after it whose level is at least minLevel. For `1 + 2 * 3 -
// 4` the call for level 0 reads 1 and opens an additive node; the call for level 5 returns `2 * 3`
// and stops at '-'. The node ends up with the operands 1, `2 * 3` and 4 and the operators PLUS and
// MINUS.
OvrinXPathParser::Node OvrinXPathParser::parseBinary(int minLevel) {
    // Precedence climbing: an operand with no operator after it costs one
    // call here, not one per level.
    Node left = parseUnary();
    int level = 0;
    // A start value only: OR and AND leave op alone, and their nodes store no operators.
    Expr::Op op = Expr::EQUAL;
    while (Operators::binary(peek().kind, level, op) && level >= minLevel) {
        Node node = makeNode(Operators::kindOf(level), left->offset);
        node->type = Operators::typeOf(level);
        // The facts and the offset are read before the move below, which leaves `left` empty.
        inherit(*node, *left);
        node->operands.push_back(std::move(left));
        int next = level;
        // Operators binding tighter are taken by the operands' own calls:
        // what follows an operand is of this level or looser.
        while (next == level) {
            // The local variable `next` hides the method of that name, hence the `this->`.
            this->next();
            // One level higher makes operators of equal level come back to this loop, so a chain
            // groups from the left.
            Node operand = parseBinary(level + 1);
            inherit(*node, *operand);
            // ops[i] stands between operands i and i + 1, so there is one operator fewer than
            // operands. It is stored before the next call of binary overwrites op.
            if (level >= Operators::EQUALITY_LEVEL) {
                node->ops.push_back(op);
            }
            node->operands.push_back(std::move(operand));
            // When the token is no operator, binary leaves `next` equal to `level`; without the
            // break the loop would go round again.
            if (!Operators::binary(peek().kind, next, op)) {
                break;
            }
        }
        // The finished chain becomes the first operand of a looser one: in `1 * 2 + 3` the outer
        // loop reads '+' again and wraps the product in an additive node.
        left = std::move(node);
    }
    return left;
}

// The minus binds looser than '|' and tighter than the binary operators: `-a | b` negates the
// union, and `-a + b` negates only `a`.
OvrinXPathParser::Node OvrinXPathParser::parseUnary() {
    std::size_t offset = peek().offset;
    unsigned negations = 0;
    // Counted in a loop, so a long run of signs adds no recursion and gives one node.
    while (accept(Token::MINUS)) {
        ++negations;
    }
    Node operand = parseUnion();
    // Tests for no sign at all, not for an even count: `--a` still has to be a number and not a
    // node-set.
    if (negations == 0) {
        return operand;
    }
    Node node = makeNode(Expr::NEGATE, offset);
    node->type = Expr::NUMBER_TYPE;
    node->negations = negations;
    inherit(*node, *operand);
    node->operands.push_back(std::move(operand));
    return node;
}

OvrinXPathParser::Node OvrinXPathParser::parseUnion() {
    Node first = parsePath();
    // A path without '|' goes back unwrapped, so a tree holds no union nodes with a single
    // operand.
    if (peek().kind != Token::PIPE) {
        return first;
    }
    Node node = makeNode(Expr::UNION, first->offset);
    node->type = Expr::NODE_SET;
    inherit(*node, *first);
    node->operands.push_back(std::move(first));
    while (accept(Token::PIPE)) {
        Node operand = parsePath();
        inherit(*node, *operand);
        node->operands.push_back(std::move(operand));
    }
    return node;
}

// A '*' read as an operand arrives as NAME_TEST and so starts a step. A function name does not,
// which is why `a/f()` is refused after the slash.
bool OvrinXPathParser::startsStep(const OvrinXPathToken& token) const {
    switch (token.kind) {
        case Token::DOT:
        case Token::DOT_DOT:
        case Token::AT:
        case Token::AXIS_NAME:
        case Token::NAME_TEST:
        case Token::NODE_TYPE:
            return true;
        default:
            return false;
    }
}

// '//' is short for `/descendant-or-self::node()/`, so `a//b` becomes three steps.
void OvrinXPathParser::addDescendantOrSelfStep(OvrinXPathExprNode& path, std::size_t offset) {
    Step& step = path.steps.emplace_back();
    step.axis = Step::DESCENDANT_OR_SELF;
    step.test = Step::NODE;
    step.offset = offset;
}

std::size_t OvrinXPathParser::countSteps() const {
    // One step, and one more for each '/' and two for each '//' outside
    // brackets and parentheses, up to the first token no path holds.
    std::size_t steps = 1;
    // Slashes inside brackets belong to other paths: `a[b/c]//d` counts 1 + 2 = 3, the slash
    // before `c` being passed over.
    std::size_t depth = 0;
    for (std::size_t at = m_pos; at < m_tokens.size(); ++at) {
        switch (m_tokens[at].kind) {
            case Token::LEFT_BRACKET:
            case Token::LEFT_PAREN:
                ++depth;
                break;
            case Token::RIGHT_BRACKET:
            case Token::RIGHT_PAREN:
                // This bracket closes something opened before the path, as in `f(a/b)`, so the
                // path ends here.
                if (depth == 0) {
                    return steps;
                }
                --depth;
                break;
            case Token::SLASH:
                steps += depth == 0 ? 1 : 0;
                break;
            case Token::DOUBLE_SLASH:
                steps += depth == 0 ? 2 : 0;
                break;
            case Token::NAME_TEST:
            case Token::AXIS_NAME:
            case Token::COLON_COLON:
            case Token::AT:
            case Token::DOT:
            case Token::DOT_DOT:
            case Token::NODE_TYPE:
                break;
            default:
                // At depth 0 such a token, an operator or END for instance, ends the path; inside
                // brackets it is part of a predicate or of a node test's argument.
                if (depth == 0) {
                    return steps;
                }
                break;
        }
    }
    return steps;
}

// Has to be called before the first slash or step is consumed, as the count starts at the cursor.
// The count may be too high but not too low: `/a/b` gives 3 for two steps.
OvrinXPathParser::Node OvrinXPathParser::makePath(std::size_t offset) const {
    Node path = makeNode(Expr::PATH, offset);
    path->type = Expr::NODE_SET;
    // Reserved once: the steps neither grow by steps nor move.
    path->steps.reserve(countSteps());
    return path;
}

// Tells three forms apart: an absolute path, a relative path that starts with a step, and a filter
// expression with or without steps after it. finishPath is called once the last step of a path is
// in place.
OvrinXPathParser::Node OvrinXPathParser::parsePath() {
    const Token& token = peek();
    std::size_t offset = token.offset;
    if (token.kind == Token::SLASH || token.kind == Token::DOUBLE_SLASH) {
        Node path = makePath(offset);
        path->absolute = true;
        if (accept(Token::SLASH)) {
            // A '/' with no step after it is complete in itself and stands for the root: the path
            // stays absolute and has no steps.
            if (startsStep(peek())) {
                parseRelativePath(*path);
            }
        } else {
            next();
            addDescendantOrSelfStep(*path, offset);
            if (!startsStep(peek())) {
                fail("expected a step after '//'", "a step");
            }
            parseRelativePath(*path);
        }
        OvrinXPathAnalysis::finishPath(*path);
        return path;
    }
    if (startsStep(token)) {
        Node path = makePath(offset);
        // The first step starts from the context node. A path after a filter takes this flag from
        // the filter instead.
        path->usesContextNode = true;
        parseRelativePath(*path);
        OvrinXPathAnalysis::finishPath(*path);
        return path;
    }
    // Anything that starts no step must be a primary, such as `$x` or a call. Without a slash
    // after it, it is returned as it is and no path is made.
    Node filter = parseFilter();
    if (peek().kind != Token::SLASH && peek().kind != Token::DOUBLE_SLASH) {
        return filter;
    }
    Node path = makePath(offset);
    inherit(*path, *filter);
    // The start of the path lies in operands[0]; inherit has to come before this move, which
    // empties `filter`.
    path->operands.push_back(std::move(filter));
    if (accept(Token::DOUBLE_SLASH)) {
        addDescendantOrSelfStep(*path, offset);
    } else {
        next();
    }
    if (!startsStep(peek())) {
        fail("expected a step after '/'", "a step");
    }
    parseRelativePath(*path);
    OvrinXPathAnalysis::finishPath(*path);
    return path;
}

void OvrinXPathParser::parseRelativePath(OvrinXPathExprNode& path) {
    // The caller has checked that a step starts here. For `a//b/c` the loop leaves four steps:
    // `a`, descendant-or-self, `b` and `c`.
    parseStep(path.steps.emplace_back());
    for (;;) {
        if (accept(Token::SLASH)) {
            if (!startsStep(peek())) {
                fail("expected a step after '/'", "a step");
            }
            parseStep(path.steps.emplace_back());
        } else if (peek().kind == Token::DOUBLE_SLASH) {
            std::size_t offset = next().offset;
            addDescendantOrSelfStep(path, offset);
            if (!startsStep(peek())) {
                fail("expected a step after '//'", "a step");
            }
            parseStep(path.steps.emplace_back());
        } else {
            return;
        }
    }
}

// Splits the name at its colon: `p:v` stores `v` as text and local name and a slot for `p`.
// Without a prefix, prefixSlot keeps the value it had in the new node.
void OvrinXPathParser::setName(OvrinXPathExprNode& node, std::u16string_view qualifiedName) {
    std::size_t colon = qualifiedName.find(u':');
    std::u16string_view local =
        colon == std::u16string_view::npos ? qualifiedName : qualifiedName.substr(colon + 1);
    node.text.assign(local);
    node.localName =
        OvrinDOMString(local.data(), static_cast<OvrinDOMString::size_type>(local.size()));
    if (colon != std::u16string_view::npos) {
        node.prefixSlot = prefixSlot(qualifiedName.substr(0, colon));
    }
}

void OvrinXPathParser::extensionCall(OvrinXPathExprNode& node, std::u16string_view name) {
    // Outside the core library only a resolver knows the name; without one
    // at compile time the name is unknown, as in plain XPath.
    const OvrinXPathFunctionResolver* resolver =
        m_staticContext == nullptr ? nullptr : m_staticContext->getFunctionResolver();
    // Worked out from the operands already parsed, which is why parseFunctionCall comes here after
    // the closing parenthesis.
    std::string arguments =
        std::to_string(node.operands.size()) + " argument" + (node.operands.size() == 1 ? "" : "s");
    if (resolver == nullptr) {
        throw OvrinXPathException(OvrinXPathException::UNKNOWN_FUNCTION,
                                  "unknown function '" + narrow(name) + "'", node.offset);
    }
    // Fills in prefixSlot and localName, which the namespace lookup and the resolver call below
    // depend on.
    setName(node, name);
    node.function = Expr::F_EXTENSION;
    node.type = Expr::ANY;
    // Each call in the expression gets a slot of its own, even when the same function is called
    // twice.
    node.nameSlot = static_cast<int>(m_functionSlots++);
    // The function may read anything of its context.
    node.usesContextNode = true;
    node.usesPosition = true;
    node.usesLast = true;
    const OvrinDOMString* uri = &m_emptyURI;
    if (node.prefixSlot >= 0) {
        std::u16string prefix = m_prefixes[static_cast<std::size_t>(node.prefixSlot)];
        // m_staticContext cannot be null here, because a resolver was obtained from it.
        uri = m_staticContext->lookupNamespace(
            OvrinDOMString(prefix.data(), static_cast<OvrinDOMString::size_type>(prefix.size())));
        if (uri == nullptr) {
            // Left to the evaluation's context and resolver.
            return;
        }
    }
    // Tests only that a function with this name and number of arguments can be found; the result
    // is not kept in the node.
    if (resolver->findFunction(*uri, node.localName, node.operands.size()) == nullptr) {
        throw OvrinXPathException(OvrinXPathException::UNKNOWN_FUNCTION,
                                  "unknown function '" + narrow(name) + "' of " + arguments,
                                  node.offset);
    }
}

// Equal prefixes share a slot, whether steps, variables or functions use them: `a:x/b:y/a:z` uses
// the slots 0, 1 and 0.
int OvrinXPathParser::prefixSlot(std::u16string_view prefix) {
    for (std::size_t i = 0; i < m_prefixes.size(); ++i) {
        if (m_prefixes[i] == prefix) {
            return static_cast<int>(i);
        }
    }
    m_prefixes.emplace_back(prefix);
    return static_cast<int>(m_prefixes.size() - 1);
}

void OvrinXPathParser::parseStep(OvrinXPathStep& step) {
    // Nothing else is added to the step's path while its predicates are
    // parsed: the reference stays good.
    const Token& token = peek();
    step.offset = token.offset;
    // '.' and '..' are whole steps and return before predicates are read, so `.[1]` leaves a '['
    // that parse refuses.
    if (accept(Token::DOT)) {
        step.axis = Step::SELF;
        step.test = Step::NODE;
        return;
    }
    if (accept(Token::DOT_DOT)) {
        step.axis = Step::PARENT;
        step.test = Step::NODE;
        return;
    }
    if (accept(Token::AT)) {
        // `token` still refers to the '@'; the name test after it is read through a fresh peek
        // below.
        step.axis = Step::ATTRIBUTE;
    } else if (token.kind == Token::AXIS_NAME) {
        const AxisInfo* found = nullptr;
        for (const AxisInfo& axis : kAxes) {
            if (token.text == axis.name) {
                found = &axis;
            }
        }
        // Fails before the axis name is consumed, so the error points at the name itself.
        if (found == nullptr) {
            fail("unknown axis '" + narrow(token.text) + "'", "an axis name");
        }
        step.axis = found->axis;
        next();
        expect(Token::COLON_COLON, "'::'");
    } else {
        step.axis = Step::CHILD;
    }
    // Peeked again because '@' or the axis and its '::' may have been consumed since.
    const Token& test = peek();
    if (test.kind == Token::NAME_TEST) {
        std::u16string_view name = test.text;
        if (name == u"*") {
            step.test = Step::ANY_NAME;
        } else {
            std::size_t colon = name.find(u':');
            if (colon == std::u16string_view::npos) {
                step.test = Step::NAME;
                step.local.assign(name);
            } else {
                step.prefix.assign(name.substr(0, colon));
                step.local.assign(name.substr(colon + 1));
                // `p:*` becomes PREFIX_ANY and `p:a` becomes NAME; both keep the prefix and its
                // slot for the namespace.
                step.test = step.local == u"*" ? Step::PREFIX_ANY : Step::NAME;
                step.prefixSlot = prefixSlot(step.prefix);
            }
        }
        next();
    } else if (test.kind == Token::NODE_TYPE) {
        std::u16string_view type = test.text;
        if (type == u"node") {
            step.test = Step::NODE;
        } else if (type == u"text") {
            step.test = Step::TEXT;
        } else if (type == u"comment") {
            step.test = Step::COMMENT;
        } else {
            // The lexer gives NODE_TYPE to four names only, so processing-instruction is the one
            // left.
            step.test = Step::PI;
        }
        next();
        expect(Token::LEFT_PAREN, "'('");
        // Only this node type takes an argument: for `text('x')` the literal stays unread and the
        // next expect fails.
        if (step.test == Step::PI && peek().kind == Token::LITERAL) {
            step.piTarget = true;
            step.local.assign(next().text);
        }
        expect(Token::RIGHT_PAREN, "')'");
    } else {
        fail("expected a node test", "a name, '*' or a node type test");
    }
    parsePredicates(step.predicates);
    // Comes last, when axis, test and predicates are all set.
    OvrinXPathAnalysis::finishStep(step);
}

void OvrinXPathParser::parsePredicates(std::vector<Node>& predicates) {
    while (peek().kind == Token::LEFT_BRACKET) {
        next();
        // A predicate is a full expression, so it counts towards the nesting limit.
        Node predicate = parseExpr();
        expect(Token::RIGHT_BRACKET, "']'");
        // The order is kept because each predicate filters what the one before it left: `a[2][1]`
        // and `a[1][2]` differ.
        predicates.push_back(std::move(predicate));
    }
}

OvrinXPathParser::Node OvrinXPathParser::parseFilter() {
    Node primary = parsePrimary();
    // Without a predicate the primary is returned unwrapped. `(a/b)[1]` becomes a filter over the
    // whole path, whereas in `a/b[1]` the predicate belongs to the step `b`.
    if (peek().kind != Token::LEFT_BRACKET) {
        return primary;
    }
    Node filter = makeNode(Expr::FILTER, primary->offset);
    filter->type = Expr::NODE_SET;
    // Only the primary's facts are folded in: position() and last() inside a predicate refer to
    // the nodes being filtered, not to the context outside.
    inherit(*filter, *primary);
    filter->operands.push_back(std::move(primary));
    parsePredicates(filter->predicates);
    return filter;
}

OvrinXPathParser::Node OvrinXPathParser::parsePrimary() {
    const Token& token = peek();
    switch (token.kind) {
        case Token::VARIABLE: {
            Node node = makeNode(Expr::VARIABLE, token.offset);
            setName(*node, token.text);
            // Each reference takes a new slot: `$x + $x` uses 0 and 1. The type is not set, as the
            // variable's value is not looked at here.
            node->nameSlot = static_cast<int>(m_variableSlots++);
            next();
            return node;
        }
        case Token::LEFT_PAREN: {
            next();
            // Parentheses leave no node of their own; they only shape the tree. In `(1 + 2) * 3`
            // the sum becomes the first operand of the product.
            Node inner = parseExpr();
            expect(Token::RIGHT_PAREN, "')'");
            return inner;
        }
        case Token::LITERAL: {
            Node node = makeNode(Expr::LITERAL, token.offset);
            node->type = Expr::STRING;
            node->text.assign(token.text);
            next();
            return node;
        }
        case Token::NUMBER: {
            Node node = makeNode(Expr::NUMBER, token.offset);
            node->type = Expr::NUMBER_TYPE;
            node->number = token.number;
            next();
            return node;
        }
        case Token::FUNCTION_NAME:
            return parseFunctionCall();
        default:
            fail("expected an expression",
                 "a step, a literal, a number, a variable, '(' or a function call");
    }
}

OvrinXPathParser::Node OvrinXPathParser::parseFunctionCall() {
    const Token& token = next();
    std::size_t offset = token.offset;
    std::u16string_view name = token.text;
    Node node = makeNode(Expr::FUNCTION, offset);
    expect(Token::LEFT_PAREN, "'('");
    // Lets `f()` through without arguments. In `f(1,)` the comma calls for another expression, and
    // the ')' is refused there.
    if (peek().kind != Token::RIGHT_PAREN) {
        node->operands.reserve(kUsualOperands);
        for (;;) {
            Node argument = parseExpr();
            // A call depends on the context wherever one of its arguments does.
            inherit(*node, *argument);
            node->operands.push_back(std::move(argument));
            if (!accept(Token::COMMA)) {
                break;
            }
        }
    }
    expect(Token::RIGHT_PAREN, "')' or ','");
    // The name is checked after the arguments: a syntax error comes first.
    const OvrinXPathCoreFunctions::Info* info = name.find(u':') == std::u16string_view::npos
                                                    ? OvrinXPathCoreFunctions::find(name)
                                                    : nullptr;
    // Null for a prefixed name, which is not looked up among the core functions, and for a plain
    // name not found there; both go on to the resolver.
    if (info == nullptr) {
        extensionCall(*node, name);
        return node;
    }
    OvrinXPathCoreFunctions::resolve(*info, name, *node);
    return node;
}
