// OvrinXPathEvaluator: the core function library.
#include <cmath>
#include <limits>
#include <string_view>

#include "interface/OvrinDocument.hpp"
#include "interface/OvrinElement.hpp"
#include "interface/OvrinNamedNodeMap.hpp"
#include "interface/OvrinNode.hpp"
#include "xpath/OvrinXPathException.hpp"
#include "xpath/internal/OvrinXPathConversions.hpp"
#include "xpath/internal/OvrinXPathDataModel.hpp"
#include "xpath/internal/OvrinXPathDocumentOrder.hpp"
#include "xpath/internal/OvrinXPathEvaluator.hpp"
#include "xpath/internal/OvrinXPathEvaluatorWalks.hpp"
#include "xpath/internal/OvrinXPathNumbers.hpp"
#include "xpath/internal/OvrinXPathText.hpp"

// Evaluates the function calls of an XPath expression. callFunction sends a call by its function
// code to the handler for node-sets, strings, booleans or numbers, or to callExtension; the
// handler evaluates the operands against the focus and wraps the result in a Value. string(),
// number() and the name functions fall back on the context node when they have no operand.
// Operands that a function requires are indexed without a look at their count, so a call must
// arrive with the right number of them. count() and sum() first try to work on a walk along the
// path, and otherwise build the node-set.
const OvrinNode* OvrinXPathEvaluator::nodeArgument(const Expr& expr, const Focus& focus) {
    // The first node of the argument, or the context node without one.
    if (expr.operands.empty()) {
        return focus.node;
    }
    const Expr& argument = *expr.operands[0];
    if (!mayBeNodeSet(argument)) {
        typeError(argument, "the argument is not a node-set");
    }
    // The result may be null, which the name functions below turn into an empty string.
    return firstNode(argument, focus);
}

// i is the operand's index, so the fallback applies when the call has i operands or fewer. The
// fallback reads the data model directly and appends, which is why text has to start out empty.
std::u16string OvrinXPathEvaluator::stringArgument(const Expr& expr, std::size_t i,
                                                   const Focus& focus) {
    // The argument as a string, or the context node's string value without one.
    if (i < expr.operands.size()) {
        return evalString(*expr.operands[i], focus);
    }
    std::u16string text;
    Model::appendStringValue(focus.node, text);
    return text;
}

OvrinXPathValue OvrinXPathEvaluator::callFunction(const Expr& expr, const Focus& focus) {
    switch (expr.function) {
        case Expr::F_LAST:
        case Expr::F_POSITION:
        case Expr::F_COUNT:
        case Expr::F_ID:
        case Expr::F_LOCAL_NAME:
        case Expr::F_NAMESPACE_URI:
        case Expr::F_NAME:
            return nodeSetFunction(expr, focus);
        case Expr::F_STRING:
        case Expr::F_CONCAT:
        case Expr::F_STARTS_WITH:
        case Expr::F_CONTAINS:
        case Expr::F_SUBSTRING_BEFORE:
        case Expr::F_SUBSTRING_AFTER:
        case Expr::F_SUBSTRING:
        case Expr::F_STRING_LENGTH:
        case Expr::F_NORMALIZE_SPACE:
        case Expr::F_TRANSLATE:
            return stringFunction(expr, focus);
        case Expr::F_BOOLEAN:
        case Expr::F_NOT:
        case Expr::F_TRUE:
        case Expr::F_FALSE:
        case Expr::F_LANG:
            return booleanFunction(expr, focus);
        case Expr::F_NUMBER:
        case Expr::F_SUM:
        case Expr::F_FLOOR:
        case Expr::F_CEILING:
        case Expr::F_ROUND:
            return numberFunction(expr, focus);
        case Expr::F_EXTENSION:
            return callExtension(expr, focus);
    }
    // Reached only when no case matches. With no default label above, a compiler that checks
    // switches over enumerations can warn about a function that was added but not routed.
    return Value();
}

// last(), position(), and the functions on node-sets and nodes.
OvrinXPathValue OvrinXPathEvaluator::nodeSetFunction(const Expr& expr, const Focus& focus) {
    const auto& args = expr.operands;
    switch (expr.function) {
        case Expr::F_LAST:
            return Value::ofNumber(static_cast<double>(focus.size));
        case Expr::F_POSITION:
            return Value::ofNumber(static_cast<double>(focus.position));
        case Expr::F_COUNT: {
            // mayBeNodeSet sees the expression and not a value, so a wrong argument is turned down
            // before it is evaluated.
            if (!mayBeNodeSet(*args[0])) {
                typeError(*args[0], "count() needs a node-set");
            }
            const Expr& path = *args[0];
            // The walk does not remove duplicates, so it may count only where no node can be met
            // twice. With two descendant steps, descendant::a/descendant::b would meet a b inside
            // two nested a elements twice and count 2 for 1. A path with a cacheSlot of 0 or more
            // goes through evalNodes instead.
            if (path.kind == Expr::PATH && path.cacheSlot < 0 &&
                walksOnce(path, path.steps.size())) {
                // Counted on the walk: the nodes are met once each.
                double count = 0;
                auto counter = [&count](const OvrinNode*) {
                    count += 1;
                    // True keeps the walk going; false would end it after the first node.
                    return true;
                };
                walkSteps(path.steps, 0, path.steps.size(), pathStart(path, focus), counter);
                return Value::ofNumber(count);
            }
            NodeVec temp;
            return Value::ofNumber(static_cast<double>(evalNodes(path, focus, temp).size()));
        }
        case Expr::F_ID: {
            std::vector<std::u16string> tokens;
            auto split = [&tokens](std::u16string_view text) {
                std::size_t i = 0;
                // One round for each token. " a1  b2 " gives start 1 and i 3 for a1, then 5 and 7
                // for b2; the last round just skips the trailing space, leaves start equal to i
                // and adds nothing.
                while (i < text.size()) {
                    while (i < text.size() && OvrinXPathNumbers::isXMLWhitespace(text[i])) {
                        ++i;
                    }
                    std::size_t start = i;
                    while (i < text.size() && !OvrinXPathNumbers::isXMLWhitespace(text[i])) {
                        ++i;
                    }
                    if (i > start) {
                        tokens.emplace_back(text.substr(start, i - start));
                    }
                }
            };
            // Evaluated as a Value and not as a string: a node-set contributes the tokens of each
            // of its nodes, where the string conversion of a node-set takes only the first one in
            // document order.
            Value argument = eval(*args[0], focus);
            if (argument.type == Value::NODE_SET) {
                std::u16string scratch;
                for (const OvrinNode* node : argument.nodes) {
                    // The view may point into scratch, so its tokens are copied out before the
                    // next node reuses the buffer.
                    split(Model::stringView(node, scratch));
                }
            } else {
                split(Conv::stringOf(argument));
            }
            const OvrinNode* root = Order::rootOf(focus.node);
            NodeVec found;
            // Ids are looked up through the document, so a context node in a tree whose root is no
            // document gets an empty node-set. A token that matches no element is skipped.
            if (root->getNodeType() == OvrinNode::DOCUMENT_NODE) {
                const OvrinDocument* document = static_cast<const OvrinDocument*>(root);
                for (const std::u16string& token : tokens) {
                    OvrinDOMString id(token.data(),
                                      static_cast<OvrinDOMString::size_type>(token.size()));
                    if (const OvrinElement* element = document->getElementById(id)) {
                        found.push_back(element);
                    }
                }
            }
            // The elements were found in token order, and two tokens can name the same element; a
            // node-set has to be distinct and in document order.
            m_order.sortUnique(found);
            return Value::ofNodes(std::move(found));
        }
        case Expr::F_LOCAL_NAME:
        case Expr::F_NAMESPACE_URI:
        case Expr::F_NAME: {
            const OvrinNode* node = nodeArgument(expr, focus);
            if (node == nullptr) {
                return Value::ofString(std::u16string());
            }
            OvrinNode::NodeType type = node->getNodeType();
            // A namespace node has a name but no namespace URI: local-name() and name() give the
            // same text, namespace-uri() the empty string.
            if (type == kNamespaceNode) {
                return Value::ofString(expr.function == Expr::F_NAMESPACE_URI
                                           ? u""
                                           : Text::units(node->getNodeName()));
            }
            // The same holds for a processing instruction, whose node name in the DOM is its
            // target.
            if (type == OvrinNode::PROCESSING_INSTRUCTION_NODE) {
                return Value::ofString(expr.function == Expr::F_NAMESPACE_URI
                                           ? std::u16string()
                                           : Text::units(node->getNodeName()));
            }
            // Text, comment and document nodes, among others, have no name in XPath. Without this
            // test name() would return DOM names such as "#text".
            if (type != OvrinNode::ELEMENT_NODE && type != OvrinNode::ATTRIBUTE_NODE) {
                return Value::ofString(std::u16string());
            }
            switch (expr.function) {
                case Expr::F_LOCAL_NAME:
                    return Value::ofString(Text::units(Text::localNameOf(node)));
                case Expr::F_NAMESPACE_URI:
                    return Value::ofString(Text::units(node->getNamespaceURI()));
                default:
                    return Value::ofString(Text::units(node->getNodeName()));
            }
        }
        default:
            break;
    }
    return Value();
}

// The string functions.
OvrinXPathValue OvrinXPathEvaluator::stringFunction(const Expr& expr, const Focus& focus) {
    const auto& args = expr.operands;
    switch (expr.function) {
        case Expr::F_STRING:
            return Value::ofString(stringArgument(expr, 0, focus));
        case Expr::F_CONCAT: {
            std::u16string text;
            for (std::size_t i = 0; i < args.size(); ++i) {
                text += evalString(*args[i], focus);
            }
            return Value::ofString(std::move(text));
        }
        case Expr::F_STARTS_WITH: {
            std::u16string text = evalString(*args[0], focus);
            std::u16string prefix = evalString(*args[1], focus);
            // compare() cuts its count to the length of text, so a text shorter than the prefix is
            // simply unequal. An empty prefix compares equal, and the result is true.
            return Value::ofBoolean(text.compare(0, prefix.size(), prefix) == 0);
        }
        case Expr::F_CONTAINS: {
            std::u16string text = evalString(*args[0], focus);
            std::u16string part = evalString(*args[1], focus);
            return Value::ofBoolean(text.find(part) != std::u16string::npos);
        }
        case Expr::F_SUBSTRING_BEFORE: {
            std::u16string text = evalString(*args[0], focus);
            std::u16string part = evalString(*args[1], focus);
            // For "key=value" and "=", at is 3 and the result "key". An empty part is found at 0
            // and gives the empty string, the same result as no match.
            std::size_t at = text.find(part);
            return Value::ofString(at == std::u16string::npos ? std::u16string()
                                                              : text.substr(0, at));
        }
        case Expr::F_SUBSTRING_AFTER: {
            std::u16string text = evalString(*args[0], focus);
            std::u16string part = evalString(*args[1], focus);
            std::size_t at = text.find(part);
            // With the same operands the rest starts at 3 + 1 = 4, which is "value". A match lies
            // inside text, so the start is at most text.size(), which substr() accepts; an empty
            // part gives the whole text.
            return Value::ofString(at == std::u16string::npos ? std::u16string()
                                                              : text.substr(at + part.size()));
        }
        case Expr::F_SUBSTRING: {
            std::u16string text = evalString(*args[0], focus);
            // Start and length are rounded one by one before they are added, as XPath defines it.
            // For 1.4 and 1.4 the start is 1 and the end 1 + 1 = 2, where rounding the sum 2.8
            // would give 3.
            double start = OvrinXPathNumbers::round(evalNumber(*args[1], focus));
            // Without a third operand the substring runs to the end of the text. The bounds stay
            // doubles because infinity is a proper value for them.
            double end = std::numeric_limits<double>::infinity();
            if (args.size() == 3) {
                end = start + OvrinXPathNumbers::round(evalNumber(*args[2], focus));
            }
            return Value::ofString(Text::substring(text, start, end));
        }
        case Expr::F_STRING_LENGTH:
            // size() would count a character outside the basic plane as two UTF-16 units, while
            // string-length() counts it as one character.
            return Value::ofNumber(
                static_cast<double>(Text::countChars(stringArgument(expr, 0, focus))));
        case Expr::F_NORMALIZE_SPACE: {
            return Value::ofString(Text::normalizeSpace(stringArgument(expr, 0, focus)));
        }
        case Expr::F_TRANSLATE: {
            std::u16string text = evalString(*args[0], focus);
            std::u16string from = evalString(*args[1], focus);
            std::u16string to = evalString(*args[2], focus);
            return Value::ofString(Text::translate(text, from, to));
        }
        default:
            break;
    }
    return Value();
}

// The boolean functions.
OvrinXPathValue OvrinXPathEvaluator::booleanFunction(const Expr& expr, const Focus& focus) {
    const auto& args = expr.operands;
    switch (expr.function) {
        case Expr::F_BOOLEAN:
        case Expr::F_NOT:
        case Expr::F_TRUE:
        case Expr::F_FALSE:
            // The whole call is passed on, not its operand, so evalBoolean has to work out these
            // four functions itself. If it came back here through callFunction, the two would call
            // each other without end.
            return Value::ofBoolean(evalBoolean(expr, focus));
        case Expr::F_LANG: {
            std::u16string wanted = evalString(*args[0], focus);
            const OvrinNode* node = focus.node;
            // lang() asks about elements, so any other context node, such as an attribute or a
            // text node, starts at its parent.
            if (node->getNodeType() != OvrinNode::ELEMENT_NODE) {
                node = Model::parent(node);
            }
            // Climbs from the inside out to the nearest element that has an xml:lang attribute.
            // The continue statements below still run the loop's step to the parent.
            for (; node != nullptr && node->getNodeType() == OvrinNode::ELEMENT_NODE;
                 node = Model::parent(node)) {
                const OvrinNamedNodeMap* attributes = node->getAttributes();
                if (attributes == nullptr) {
                    continue;
                }
                const OvrinNode* lang = nullptr;
                unsigned int length = attributes->getLength();
                for (unsigned int i = 0; i < length && lang == nullptr; ++i) {
                    const OvrinNode* attribute = attributes->item(i);
                    if (Text::equalUnits(attribute->getNodeName(), u"xml:lang")) {
                        lang = attribute;
                    }
                }
                if (lang == nullptr) {
                    continue;
                }
                // The nearest attribute decides, even when it does not match: inside an element
                // marked "de", lang('en') is false although an outer element says "en".
                return Value::ofBoolean(Text::langMatches(lang->getNodeValue(), wanted));
            }
            return Value::ofBoolean(false);
        }
        default:
            break;
    }
    return Value();
}

// The number functions.
OvrinXPathValue OvrinXPathEvaluator::numberFunction(const Expr& expr, const Focus& focus) {
    const auto& args = expr.operands;
    switch (expr.function) {
        case Expr::F_NUMBER:
            if (args.empty()) {
                std::u16string scratch;
                return Value::ofNumber(Conv::nodeNumber(focus.node, scratch));
            }
            return Value::ofNumber(evalNumber(*args[0], focus));
        case Expr::F_SUM: {
            if (!mayBeNodeSet(*args[0])) {
                typeError(*args[0], "sum() needs a node-set");
            }
            double total = 0;
            std::u16string scratch;
            const Expr& path = *args[0];
            // The test is stricter than for count(), since the order of floating-point additions
            // can change the sum: 1e16 + 1 - 1e16 gives 0, but 1e16 - 1e16 + 1 gives 1. Nodes met
            // once but out of document order would therefore not do.
            if (path.kind == Expr::PATH && path.cacheSlot < 0 &&
                walksInOrder(path, path.steps.size())) {
                // Added on the walk, in document order as over the node-set.
                auto add = [&](const OvrinNode* node) {
                    total += Conv::nodeNumber(node, scratch);
                    return true;
                };
                walkSteps(path.steps, 0, path.steps.size(), pathStart(path, focus), add);
                return Value::ofNumber(total);
            }
            NodeVec temp;
            // The reference may refer to temp, so temp has to live as long as nodes is in use.
            const NodeVec& nodes = evalNodes(path, focus, temp);
            for (const OvrinNode* node : nodes) {
                total += Conv::nodeNumber(node, scratch);
            }
            return Value::ofNumber(total);
        }
        case Expr::F_FLOOR:
            return Value::ofNumber(std::floor(evalNumber(*args[0], focus)));
        case Expr::F_CEILING:
            return Value::ofNumber(std::ceil(evalNumber(*args[0], focus)));
        case Expr::F_ROUND:
            // std::round cannot take this place: it rounds halves away from zero and turns -2.5
            // into -3, while XPath rounds them towards positive infinity, to -2.
            return Value::ofNumber(OvrinXPathNumbers::round(evalNumber(*args[0], focus)));
        default:
            break;
    }
    return Value();
}
