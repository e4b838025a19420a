/*
 * Turns the text of a match pattern into alternatives made of steps, and tests nodes against them.
 * Parsing cuts the text at '|' and then at '/' with one splitter, hands predicates and id() or
 * key() calls to the ExpressionCompiler, and throws std::invalid_argument for text it refuses.
 * Matching begins at the last step with the node itself and climbs through parentOf towards the
 * first step, asking the Evaluator for the XPath parts. The record of failed pairs belongs to a
 * single match of one alternative, so nothing is carried from one node to the next.
 */
#include "xslt/internal/OvrinXSLTPattern.hpp"

#include <stdexcept>

#include "interface/OvrinAttr.hpp"
#include "interface/OvrinElement.hpp"
#include "xslt/internal/OvrinXSLTNames.hpp"

namespace {

using size_type = OvrinDOMString::size_type;

// The parser cuts and searches in std::u16string and goes back to OvrinDOMString through
// domString() where the compiler, the name helpers or a Step need one.
std::u16string units(const OvrinDOMString& text) {
    return std::u16string(text.c_str(), text.length());
}

OvrinDOMString domString(const std::u16string& text) {
    return OvrinDOMString(text.c_str(), static_cast<size_type>(text.size()));
}

std::u16string trim(const std::u16string& text) {
    std::size_t start = 0;
    std::size_t end = text.size();
    while (start < end && OvrinXSLTNames::isWhitespace(text[start])) {
        ++start;
    }
    while (end > start && OvrinXSLTNames::isWhitespace(text[end - 1])) {
        --end;
    }
    return text.substr(start, end - start);
}

[[noreturn]] void fail(const std::string& message) {
    throw std::invalid_argument(message);
}

// Splits `text` at each `separator` that stands outside brackets,
// parentheses and string literals; with `slashes`, splits at '/' and '//'
// instead and records which each was.
std::vector<std::u16string> splitOutside(const std::u16string& text, char16_t separator,
                                         std::vector<bool>* doubled = nullptr) {
    // There is at least one part even for an empty text, and a separator at either end gives an
    // empty part there. The callers rely on this to refuse "a|" and "a/", whose last part is
    // empty.
    std::vector<std::u16string> parts;
    std::u16string current;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'"' || c == u'\'') {
            const std::size_t close = text.find(c, i + 1);
            if (close == std::u16string::npos) {
                fail("a string literal in the pattern is not closed");
            }
            // The literal is copied whole, quotes included, so a '|', '/' or bracket inside it
            // neither splits the text nor changes the depth.
            current += text.substr(i, close - i + 1);
            i = close;
            continue;
        }
        if (c == u'[' || c == u'(') {
            ++depth;
        } else if (c == u']' || c == u')') {
            if (--depth < 0) {
                fail("unbalanced brackets in the pattern");
            }
        }
        // With '|', "a[b|c]|d" gives "a[b|c]" and "d": the first bar stands at depth 1 and stays
        // in its part.
        if (depth == 0 && c == separator) {
            parts.push_back(current);
            current.clear();
            if (doubled != nullptr) {
                // doubled[k] describes the join between parts k and k + 1, so it has one entry
                // fewer than the parts. "a//b/c" gives the parts a, b, c and the entries true,
                // false. The second slash is skipped here, or it would produce an empty part.
                const bool twice = i + 1 < text.size() && text[i + 1] == u'/';
                doubled->push_back(twice);
                if (twice) {
                    ++i;
                }
            }
            continue;
        }
        current += c;
    }
    if (depth != 0) {
        fail("unbalanced brackets in the pattern");
    }
    parts.push_back(current);
    return parts;
}

// The parenthesis is what tells a call from a name: "id('x')" and "id ('x')" are calls, while
// "idref" and a plain "id" are left to be read as element names.
bool startsWithCall(const std::u16string& text, const char16_t* name) {
    const std::u16string prefix(name);
    if (text.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    std::size_t i = prefix.size();
    while (i < text.size() && OvrinXSLTNames::isWhitespace(text[i])) {
        ++i;
    }
    return i < text.size() && text[i] == u'(';
}

// Reads one step in the order axis, node test, predicates. The caller sets afterDescendant,
// because the join to the step before is not part of this text.
OvrinXSLTPattern::Step parseStep(const std::u16string& rawText,
                                 OvrinXSLTPattern::ExpressionCompiler& compiler) {
    OvrinXSLTPattern::Step step;
    std::u16string text = trim(rawText);
    if (text.empty()) {
        fail("a step of the pattern is empty");
    }
    std::u16string axis = u"child";
    if (text[0] == u'@') {
        step.attribute = true;
        axis = u"attribute";
        text = trim(text.substr(1));
    } else {
        // An axis counts only when its "::" comes before the first '['. In "a[child::b]" the "::"
        // belongs to the predicate, and the step keeps the child axis.
        const std::size_t colons = text.find(u"::");
        const std::size_t bracket = text.find(u'[');
        if (colons != std::u16string::npos &&
            (bracket == std::u16string::npos || colons < bracket)) {
            axis = trim(text.substr(0, colons));
            if (axis == u"attribute") {
                step.attribute = true;
            } else if (axis != u"child") {
                fail("a pattern may use only the child and attribute axes");
            }
            text = trim(text.substr(colons + 2));
        }
    }
    const std::size_t bracket = text.find(u'[');
    const std::u16string test = trim(text.substr(0, bracket));
    const std::u16string predicates = bracket == std::u16string::npos ? u"" : text.substr(bracket);
    if (test == u"*") {
        step.test = OvrinXSLTPattern::ANY_NAME;
    } else if (test == u"node()") {
        step.test = OvrinXSLTPattern::ANY_NODE;
    } else if (test == u"text()") {
        step.test = OvrinXSLTPattern::TEXT;
    } else if (test == u"comment()") {
        step.test = OvrinXSLTPattern::COMMENT;
    } else if (startsWithCall(test, u"processing-instruction")) {
        step.test = OvrinXSLTPattern::PI;
        // The parenthesis is searched for because whitespace may precede it. For
        // "processing-instruction('x')" it is at index 22 of 27 characters, so 27 - 22 - 2 = 3
        // characters are taken, the literal with its quotes.
        const std::size_t open = test.find(u'(');
        std::u16string literal = trim(test.substr(open + 1, test.size() - open - 2));
        if (test.back() != u')') {
            fail("a processing-instruction() test is not closed");
        }
        if (!literal.empty()) {
            if (literal.size() < 2 || (literal[0] != u'\'' && literal[0] != u'"') ||
                literal.back() != literal[0]) {
                fail("processing-instruction() takes a string literal");
            }
            // Without a literal the name stays empty, which testMatches and defaultPriority both
            // read as any target.
            step.name = domString(literal.substr(1, literal.size() - 2));
        }
    } else {
        OvrinDOMString prefix;
        OvrinDOMString local;
        const OvrinDOMString name = domString(test);
        OvrinXSLTNames::split(name, prefix, local);
        // "p:*" is told apart before the QName check, as '*' is not a name; its prefix is then
        // checked on its own as an NCName.
        const bool namespaceAny = local == OvrinDOMString("*") && !prefix.empty();
        if (!namespaceAny && !OvrinXSLTNames::isQName(name)) {
            fail("'" + name.toUTF8() + "' is not a node test");
        }
        if (namespaceAny && !OvrinXSLTNames::isNCName(prefix)) {
            fail("'" + name.toUTF8() + "' is not a node test");
        }
        // A name without a prefix leaves namespaceURI empty and asks the compiler nothing, so a
        // default namespace declared around the pattern does not apply to it. Such a step matches
        // nodes whose namespace URI compares equal to the empty one.
        if (!prefix.empty()) {
            const OvrinDOMString* uri = compiler.lookupPrefix(prefix);
            if (uri == nullptr) {
                fail("the prefix '" + prefix.toUTF8() + "' is not declared");
            }
            step.namespaceURI = *uri;
        }
        step.test = namespaceAny ? OvrinXSLTPattern::NAMESPACE_ANY : OvrinXSLTPattern::NAME;
        if (!namespaceAny) {
            step.name = local;
        }
    }
    if (!trim(predicates).empty()) {
        // The axis is written out so that the expression can be evaluated from the parent:
        // "para[2]" becomes "child::para[2]" and "@id[p]" becomes "attribute::id[p]". A non-empty
        // withPredicates is also the sign, in matching and in defaultPriority, that the step has
        // predicates.
        step.withPredicates =
            compiler.compileExpression(domString(axis + u"::" + test + predicates));
        // Each predicate's text, between its brackets.
        int depth = 0;
        // Only the outermost brackets delimit a predicate. "[a[1]][2]" yields "a[1]" and "2": the
        // inner '[' raises the depth to 2 without moving start, and the inner ']' brings it back
        // to 1. Literals are jumped over so that a bracket inside one is not counted.
        std::size_t start = 0;
        for (std::size_t i = 0; i < predicates.size(); ++i) {
            const char16_t c = predicates[i];
            if (c == u'"' || c == u'\'') {
                i = predicates.find(c, i + 1);
            } else if (c == u'[' && depth++ == 0) {
                start = i + 1;
            } else if (c == u']' && --depth == 0) {
                const std::u16string predicate = predicates.substr(start, i - start);
                // This is a search in the text, so an element or a literal containing "position"
                // or "last" sets the flag too. That costs a walk from the parent but does not
                // change the answer, since the walk evaluates the complete step.
                step.positional = step.positional ||
                                  predicate.find(u"position") != std::u16string::npos ||
                                  predicate.find(u"last") != std::u16string::npos;
                step.predicates.push_back(compiler.compileExpression(domString(predicate)));
            }
        }
    }
    return step;
}

// The more a pattern narrows the nodes, the higher the value: "p:*" gives -0.25, "para" gives 0,
// and "*", "@*" or "text()" give -0.5. Several steps, a leading '/' or '//', an id() or key()
// call, or a predicate give 0.5, so "a/b" and "a[1]" both get that. It reads the steps, so parse()
// calls it after they are complete.
double defaultPriority(const OvrinXSLTPattern::Alternative& alternative) {
    if (alternative.fromRoot || alternative.fromAnywhere || !alternative.idOrKey.empty() ||
        alternative.steps.size() != 1 || !alternative.steps[0].withPredicates.empty()) {
        return 0.5;
    }
    const OvrinXSLTPattern::Step& step = alternative.steps[0];
    switch (step.test) {
        case OvrinXSLTPattern::NAME:
            return 0;
        case OvrinXSLTPattern::PI:
            return step.name.empty() ? -0.5 : 0;
        case OvrinXSLTPattern::NAMESPACE_ANY:
            return -0.25;
        default:
            return -0.5;
    }
}

}  // namespace

// Defining the destructors out of line gives these abstract classes one place where their virtual
// tables are emitted.
OvrinXSLTPattern::Evaluator::~Evaluator() = default;
OvrinXSLTPattern::ExpressionCompiler::~ExpressionCompiler() = default;

OvrinXSLTPattern OvrinXSLTPattern::parse(const OvrinDOMString& text, ExpressionCompiler& compiler) {
    OvrinXSLTPattern pattern;
    for (const std::u16string& rawAlternative : splitOutside(units(text), u'|')) {
        std::u16string path = trim(rawAlternative);
        if (path.empty()) {
            fail("the pattern has an empty alternative");
        }
        Alternative alternative;
        // '//' has to be tried before '/', which is its own first character. Only the two slashes
        // are removed, so in "///a" the splitter sees "/a", whose first part is empty, and
        // parseStep refuses it.
        if (path.compare(0, 2, u"//") == 0) {
            alternative.fromAnywhere = true;
            path = path.substr(2);
        } else if (path[0] == u'/') {
            alternative.fromRoot = true;
            // "/" alone leaves an empty path and therefore no steps, the form that matches() takes
            // as the root.
            path = trim(path.substr(1));
        } else if (startsWithCall(path, u"id") || startsWithCall(path, u"key")) {
            // The call runs to its closing parenthesis.
            int depth = 0;
            std::size_t i = 0;
            for (; i < path.size(); ++i) {
                if (path[i] == u'"' || path[i] == u'\'') {
                    i = path.find(path[i], i + 1);
                    if (i == std::u16string::npos) {
                        fail("a string literal in the pattern is not closed");
                    }
                } else if (path[i] == u'(') {
                    ++depth;
                } else if (path[i] == u')' && --depth == 0) {
                    // The loop stops at the parenthesis that brings the depth back to 0, so nested
                    // calls and parentheses in literals stay inside the text given to the
                    // compiler. Reaching the end of the path means the call was never closed.
                    break;
                }
            }
            if (i >= path.size()) {
                fail("an id() or key() call in the pattern is not closed");
            }
            alternative.idOrKey = compiler.compileExpression(domString(path.substr(0, i + 1)));
            path = trim(path.substr(i + 1));
            if (!path.empty()) {
                if (path[0] != u'/') {
                    fail("an id() or key() pattern continues only with '/' or '//'");
                }
                const bool twice = path.size() > 1 && path[1] == u'/';
                path = path.substr(twice ? 2 : 1);
                if (trim(path).empty()) {
                    fail("the pattern ends with '/'");
                }
                std::vector<bool> doubled;
                const std::vector<std::u16string> steps = splitOutside(path, u'/', &doubled);
                for (std::size_t s = 0; s < steps.size(); ++s) {
                    Step step = parseStep(steps[s], compiler);
                    // The join after the call was cut off before the split, so the first step
                    // takes it from twice and the others from doubled. In "id('a')/b//c" b gets
                    // false and c gets true.
                    step.afterDescendant = s == 0 ? twice : doubled[s - 1];
                    alternative.steps.push_back(std::move(step));
                }
            }
            alternative.priority = defaultPriority(alternative);
            pattern.alternatives.push_back(std::move(alternative));
            continue;
        }
        if (!trim(path).empty()) {
            std::vector<bool> doubled;
            const std::vector<std::u16string> steps = splitOutside(path, u'/', &doubled);
            for (std::size_t s = 0; s < steps.size(); ++s) {
                Step step = parseStep(steps[s], compiler);
                // The first step has nothing before it; a leading '//' is kept in fromAnywhere
                // instead. In "a//b/c" only b gets true.
                step.afterDescendant = s > 0 && doubled[s - 1];
                alternative.steps.push_back(std::move(step));
            }
        } else if (alternative.fromAnywhere) {
            fail("the pattern '//' has no step");
        }
        alternative.priority = defaultPriority(alternative);
        pattern.alternatives.push_back(std::move(alternative));
    }
    for (const Alternative& alternative : pattern.alternatives) {
        // matchFrom goes one call deeper for each step, so this bound is also the bound on its
        // recursion. One alternative with 257 steps refuses the whole pattern.
        if (alternative.steps.size() > kMaxSteps) {
            fail("the pattern has more than " + std::to_string(kMaxSteps) + " steps");
        }
    }
    return pattern;
}

// In the DOM an attribute has no parent node, so its owner element is used. The result is null for
// a document, and for a node or attribute that is detached.
const OvrinNode* OvrinXSLTPattern::parentOf(const OvrinNode& node) {
    if (node.getNodeType() == OvrinNode::ATTRIBUTE_NODE) {
        return static_cast<const OvrinAttr&>(node).getOwnerElement();
    }
    const OvrinNode* parent = node.getParentNode();
    while (parent != nullptr && parent->getNodeType() == OvrinNode::ENTITY_REFERENCE_NODE) {
        parent = parent->getParentNode();
    }
    return parent;
}

bool OvrinXSLTPattern::testMatches(const Step& step, const OvrinNode& node) {
    const OvrinNode::NodeType type = node.getNodeType();
    // The axis is checked before the node test because it narrows what the test may see: "@*" and
    // "@node()" pass over namespace declarations, and "node()" on the child axis accepts neither
    // attributes nor the document.
    if (step.attribute) {
        if (type != OvrinNode::ATTRIBUTE_NODE || OvrinXSLTNames::isNamespaceDeclaration(node)) {
            return false;
        }
    } else if (type == OvrinNode::ATTRIBUTE_NODE || type == OvrinNode::DOCUMENT_NODE) {
        return false;
    }
    switch (step.test) {
        case ANY_NODE:
            return true;
        case TEXT:
            // CDATA sections are separate nodes in the DOM, but XPath knows only text.
            return type == OvrinNode::TEXT_NODE || type == OvrinNode::CDATA_SECTION_NODE;
        case COMMENT:
            return type == OvrinNode::COMMENT_NODE;
        case PI:
            return type == OvrinNode::PROCESSING_INSTRUCTION_NODE &&
                   (step.name.empty() || node.getNodeName() == step.name);
        case ANY_NAME:
            return step.attribute || type == OvrinNode::ELEMENT_NODE;
        case NAMESPACE_ANY:
            return (step.attribute || type == OvrinNode::ELEMENT_NODE) &&
                   node.getNamespaceURI() == step.namespaceURI;
        case NAME:
            return (step.attribute || type == OvrinNode::ELEMENT_NODE) &&
                   OvrinXSLTNames::localNameOf(node) == step.name &&
                   node.getNamespaceURI() == step.namespaceURI;
    }
    return false;
}

// Answers whether the node fits this step and everything to its left. The cheap node test comes
// first, then the predicates, and the climb to the earlier steps last.
bool OvrinXSLTPattern::matchFrom(const Alternative& alternative, std::size_t step,
                                 const OvrinNode& node, Failures& failures, Evaluator& evaluator) {
    const Step& current = alternative.steps[step];
    evaluator.patternStep();
    if (!testMatches(current, node)) {
        return false;
    }
    const OvrinNode* parent = parentOf(node);
    // Predicates are defined by what the parent selects, so a node without a parent cannot match a
    // step that has them.
    if (!current.withPredicates.empty() && parent == nullptr) {
        return false;
    }
    bool needsWalk = !current.withPredicates.empty() && current.positional;
    if (!current.withPredicates.empty() && !needsWalk) {
        for (const OvrinXSLTExpression& predicate : current.predicates) {
            // "item[@x]" is settled here on the node alone, without visiting its siblings.
            // "item[2]" yields a number, which XPath compares with the position, so the loop ends
            // and the walk decides. A false value is final whatever predicates follow, as all of
            // them must hold.
            const OvrinXPathResult value = evaluator.evaluatePatternPart(predicate, node);
            if (value.getType() == OvrinXPathResult::NUMBER) {
                needsWalk = true;
                break;
            }
            if (!value.toBoolean()) {
                return false;
            }
        }
    }
    if (needsWalk) {
        const OvrinXPathResult selected =
            evaluator.evaluatePatternPart(current.withPredicates, *parent);
        bool found = false;
        for (const OvrinNode* candidate : selected.getNodes()) {
            // Nodes are compared by address: it must be this very node, not one with equal
            // content.
            found = found || candidate == &node;
        }
        if (!found) {
            return false;
        }
    }
    if (step == 0) {
        // For "/a/b" this is reached with the node tried as a, which has to be a child of the
        // document.
        if (alternative.fromRoot) {
            return parent != nullptr && parent->getNodeType() == OvrinNode::DOCUMENT_NODE;
        }
        if (alternative.idOrKey.empty()) {
            return true;
        }
        // The climb starts at the parent, so the selected node itself does not match "id('x')//b",
        // only nodes below it. With '/' the loop stops after that first ancestor.
        const OvrinXPathResult roots = evaluator.evaluatePatternPart(alternative.idOrKey, node);
        for (const OvrinNode* ancestor = parent; ancestor != nullptr;
             ancestor = parentOf(*ancestor)) {
            for (const OvrinNode* root : roots.getNodes()) {
                if (root == ancestor) {
                    return true;
                }
            }
            if (!current.afterDescendant) {
                break;
            }
        }
        return false;
    }
    if (!current.afterDescendant) {
        return parent != nullptr && matchFrom(alternative, step - 1, *parent, failures, evaluator);
    }
    for (const OvrinNode* ancestor = parent; ancestor != nullptr; ancestor = parentOf(*ancestor)) {
        // A pair that failed once would fail again, since the answer depends only on the step and
        // the node. For "a//b//c" below many nested b elements, this keeps the search for a from
        // being repeated above each of them.
        if (failures.count({step - 1, ancestor}) != 0) {
            continue;
        }
        if (matchFrom(alternative, step - 1, *ancestor, failures, evaluator)) {
            return true;
        }
        failures.insert({step - 1, ancestor});
    }
    return false;
}

bool OvrinXSLTPattern::matches(const Alternative& alternative, const OvrinNode& node,
                               Evaluator& evaluator) {
    if (alternative.steps.empty()) {
        // A pattern that is only a call matches the selected nodes themselves, not those below
        // them.
        if (!alternative.idOrKey.empty()) {
            const OvrinXPathResult roots = evaluator.evaluatePatternPart(alternative.idOrKey, node);
            for (const OvrinNode* root : roots.getNodes()) {
                if (root == &node) {
                    return true;
                }
            }
            return false;
        }
        return node.getNodeType() == OvrinNode::DOCUMENT_NODE;
    }
    // The pairs refer to the steps of this alternative, so the set cannot be shared with another
    // one.
    Failures failures;
    return matchFrom(alternative, alternative.steps.size() - 1, node, failures, evaluator);
}

bool OvrinXSLTPattern::matches(const OvrinNode& node, Evaluator& evaluator) const {
    for (const Alternative& alternative : alternatives) {
        if (matches(alternative, node, evaluator)) {
            return true;
        }
    }
    return false;
}
