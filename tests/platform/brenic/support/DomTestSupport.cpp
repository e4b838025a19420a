/*
 * Turns nodes and failures into plain strings and numbers that a test can compare in one
 * assertion. The tree dump walks a subtree with an explicit stack instead of recursion, calling
 * open when it reaches a node and close once that node's children are done. Names and values go
 * through str, so a null one shows up as <null> rather than vanishing from the result.
 */
#include "DomTestSupport.hpp"

#include "platform/brenic/DOM_Attr.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"

#include <vector>

namespace domtest {

std::string str(const DOMString& s) {
    return s.isNull() ? std::string("<null>") : s.toUTF8();
}

// Catches DOM_DOMException alone; any other exception type passes through to the caller.
int codeOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DOM_DOMException& e) {
        return e.code;
    }
    return 0;
}

std::string childNames(const DOM_Node& node) {
    std::string out;
    for (DOM_Node c = node.getFirstChild(); !c.isNull(); c = c.getNextSibling()) {
        if (!out.empty()) {
            out += ' ';
        }
        out += str(c.getNodeName());
    }
    return out;
}

namespace {

void open(const DOM_Node& n, std::string& out) {
    switch (n.getNodeType()) {
        case DOM_Node::ELEMENT_NODE: {
            out += '<' + str(n.getNodeName());
            DOM_NamedNodeMap attrs = n.getAttributes();
            for (unsigned int i = 0; i < attrs.getLength(); ++i) {
                DOM_Node a = attrs.item(i);
                out += ' ' + str(a.getNodeName()) + "=\"" + str(a.getNodeValue()) + '"';
            }
            out += '>';
            break;
        }
        case DOM_Node::TEXT_NODE:
            out += str(n.getNodeValue());
            break;
        case DOM_Node::CDATA_SECTION_NODE:
            out += '[' + str(n.getNodeValue()) + ']';
            break;
        case DOM_Node::COMMENT_NODE:
            out += '(' + str(n.getNodeValue()) + ')';
            break;
        case DOM_Node::ENTITY_REFERENCE_NODE:
            out += '&' + str(n.getNodeName()) + '{';
            break;
        case DOM_Node::PROCESSING_INSTRUCTION_NODE:
            out += '?' + str(n.getNodeName()) + ' ' + str(n.getNodeValue()) + '?';
            break;
        case DOM_Node::DOCUMENT_TYPE_NODE:
            out += "!" + str(n.getNodeName()) + ' ';
            break;
        // A document node adds nothing itself, but dump still walks its children.
        default:
            break;
    }
}

void close(const DOM_Node& n, std::string& out) {
    if (n.getNodeType() == DOM_Node::ELEMENT_NODE) {
        out += "</" + str(n.getNodeName()) + '>';
    } else if (n.getNodeType() == DOM_Node::ENTITY_REFERENCE_NODE) {
        out += '}';
    }
}

}  // namespace

std::string dump(const DOM_Node& root) {
    std::string out;
    // Holds the opened ancestors whose closing text is still owed, outermost first; n is the next
    // node to open, or null when a list of siblings has run out.
    std::vector<DOM_Node> stack;
    open(root, out);
    DOM_Node n = root.getFirstChild();
    if (n.isNull()) {
        close(root, out);
        return out;
    }
    stack.push_back(root);
    while (!stack.empty()) {
        // With element a holding only text x, the null after x pops a and closes it.
        if (n.isNull()) {
            n = stack.back();
            stack.pop_back();
            close(n, out);
            // Popping the root ends the walk, so the root's own siblings are never visited.
            n = stack.empty() ? DOM_Node() : n.getNextSibling();
            continue;
        }
        open(n, out);
        if (n.hasChildNodes()) {
            stack.push_back(n);
            n = n.getFirstChild();
        } else {
            close(n, out);
            n = n.getNextSibling();
        }
    }
    return out;
}

}  // namespace domtest
