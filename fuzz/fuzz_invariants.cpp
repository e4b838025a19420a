// Fuzz target that checks what must hold of every document, not only that
// nothing crashes. It aborts with a message when
// - the text of the DOM parser's document, in document order, differs from
//   the character data the SAX parser reports for the same input and
//   settings;
// - a deep clone of the document, or a deep import of its root element into
//   a new document, differs from its source;
// - a sequence of DOM edits leaves a link inconsistent (parent, child and
//   sibling links, child list lengths and items, attribute owners) or
//   character data other than the edit made it.
//
// Input: the first byte picks the parser settings (as in fuzz_parse), the
// document runs up to the last 0 byte (or to the end), and the bytes after
// that 0 drive the edits; once they run out, the edits go on from a
// generator seeded with a hash of the whole input, so that every input, a
// plain XML file included, is edited. A DOMException raised by an edit that
// the DOM does not allow is part of the game: it must leave the node as it
// was. External entities resolve to empty documents.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/brenic/DOMParser.hpp"
#include "platform/brenic/DOM_Attr.hpp"
#include "platform/brenic/DOM_CharacterData.hpp"
#include "platform/brenic/DOM_DOMException.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/DOM_DocumentFragment.hpp"
#include "platform/brenic/DOM_Element.hpp"
#include "platform/brenic/DOM_NamedNodeMap.hpp"
#include "platform/brenic/DOM_NodeList.hpp"
#include "platform/brenic/DOM_Text.hpp"
#include "platform/brenic/DocumentHandler.hpp"
#include "platform/brenic/EntityResolver.hpp"
#include "platform/brenic/ErrorHandler.hpp"
#include "platform/brenic/MemBufInputSource.hpp"
#include "platform/brenic/SAXParseException.hpp"
#include "platform/brenic/SAXParser.hpp"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

void require(bool holds, const char* what) {
    if (!holds) {
        fail(what);
    }
}

// Counts fatal errors, so that the text comparison runs only on documents
// that both parsers read to the end.
class CountingErrorHandler : public ErrorHandler {
public:
    void warning(const SAXParseException&) override {}
    void error(const SAXParseException&) override {}
    void fatalError(const SAXParseException&) override { ++m_fatalErrors; }
    void resetErrors() override { m_fatalErrors = 0; }
    unsigned m_fatalErrors = 0;
};

class EmptyEntityResolver : public EntityResolver {
public:
    InputSource* resolveEntity(const DOMChar*, const DOMChar* systemId) override {
        return new MemBufInputSource(std::string(), systemId ? systemId : u"empty");
    }
};

// Gathers the character data of a SAX parse.
class TextCollector : public DocumentHandler {
public:
    explicit TextCollector(bool withIgnorable) : m_withIgnorable(withIgnorable) {}
    void characters(const DOMChar* chars, std::size_t length) override {
        m_text.append(chars, length);
    }
    void ignorableWhitespace(const DOMChar* chars, std::size_t length) override {
        if (m_withIgnorable) {
            m_text.append(chars, length);
        }
    }
    void resetDocument() override { m_text.clear(); }
    bool m_withIgnorable;
    std::u16string m_text;
};

// The edit stream: the input's bytes, then a splitmix64 sequence.
class EditBytes {
public:
    EditBytes(const std::uint8_t* data, std::size_t size, std::uint64_t seed)
        : m_data(data), m_size(size), m_state(seed) {}
    unsigned next() {
        if (m_pos < m_size) {
            return m_data[m_pos++];
        }
        m_state += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = m_state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<unsigned>((z ^ (z >> 31)) & 0xFF);
    }
    unsigned below(std::size_t bound) { return bound == 0 ? 0 : next() % bound; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    std::uint64_t m_state;
};

// Bounds that keep one run fast whatever the input.
constexpr std::size_t kMaxPool = 96;
constexpr unsigned kEdits = 48;
constexpr std::size_t kMaxVisits = 200000;

// Calls `visit` on every node below and including `root` (children, not
// attributes), in document order, without recursion.
template <class Visit>
void forEachInTree(const DOM_Node& root, Visit visit) {
    DOM_Node node = root;
    std::size_t visits = 0;
    while (!node.isNull()) {
        require(++visits < kMaxVisits, "a walk of the tree does not end (a cycle of links)");
        visit(node);
        if (node.hasChildNodes()) {
            node = node.getFirstChild();
            continue;
        }
        while (node != root && node.getNextSibling().isNull()) {
            node = node.getParentNode();
            require(!node.isNull(), "a walk climbed out of its tree (a lost parent link)");
        }
        if (node == root) {
            break;
        }
        node = node.getNextSibling();
    }
}

// The text of the document in document order: text and CDATA sections,
// through elements and entity references alike.
std::u16string textOf(const DOM_Document& document) {
    std::u16string text;
    forEachInTree(document, [&](const DOM_Node& node) {
        const short type = node.getNodeType();
        if (type == DOM_Node::TEXT_NODE || type == DOM_Node::CDATA_SECTION_NODE) {
            text += node.getNodeValue().toU16String();
        }
    });
    return text;
}

bool sameString(const DOMString& a, const DOMString& b) {
    return a.isNull() == b.isNull() && a.equals(b);
}

bool sameNames(const DOM_Node& a, const DOM_Node& b) {
    return a.getNodeType() == b.getNodeType() && sameString(a.getNodeName(), b.getNodeName()) &&
           sameString(a.getNodeValue(), b.getNodeValue()) &&
           sameString(a.getNamespaceURI(), b.getNamespaceURI()) &&
           sameString(a.getPrefix(), b.getPrefix()) &&
           sameString(a.getLocalName(), b.getLocalName());
}

// Whether `copy` has the structure of `source`: kind, names, values,
// namespace, attributes and children. An import keeps only the specified
// attributes, and its entity references take their content from the new
// document, which declares none: their children are not compared.
void requireSameTree(const DOM_Node& source, const DOM_Node& copy, bool imported) {
    std::vector<std::pair<DOM_Node, DOM_Node>> pending{{source, copy}};
    std::size_t visits = 0;
    while (!pending.empty()) {
        require(++visits < kMaxVisits, "a copy does not end (a cycle of links)");
        const DOM_Node a = pending.back().first;
        const DOM_Node b = pending.back().second;
        pending.pop_back();
        require(sameNames(a, b), "a copy differs in kind, name, value or namespace");
        if (a.getNodeType() == DOM_Node::ELEMENT_NODE) {
            const DOM_NamedNodeMap from = a.getAttributes();
            const DOM_NamedNodeMap to = b.getAttributes();
            unsigned expected = 0;
            for (unsigned i = 0; i < from.getLength(); ++i) {
                const DOM_Attr attr(from.item(i));
                if (imported && !attr.getSpecified()) {
                    continue;
                }
                // In order: a document read in recovery may hold two
                // attributes of one name, so a lookup by name is ambiguous.
                const DOM_Attr match(to.item(expected++));
                require(!match.isNull(), "a copied element lacks an attribute");
                require(sameNames(attr, match) && attr.getSpecified() == match.getSpecified(),
                        "a copied attribute differs");
                if (!imported) {
                    pending.emplace_back(attr, match);
                }
            }
            require(to.getLength() == expected, "a copied element has other attributes");
        }
        if (imported && a.getNodeType() == DOM_Node::ENTITY_REFERENCE_NODE) {
            continue;
        }
        DOM_Node x = a.getFirstChild();
        DOM_Node y = b.getFirstChild();
        for (; !x.isNull() && !y.isNull(); x = x.getNextSibling(), y = y.getNextSibling()) {
            pending.emplace_back(x, y);
        }
        require(x.isNull() && y.isNull(), "a copy has another number of children");
    }
}

// Checks the links of one node: its children's parent and sibling links,
// its child list, and for an element its attributes' owner and links.
void requireLinks(const DOM_Node& node, const DOM_Document& document) {
    if (node.getNodeType() != DOM_Node::DOCUMENT_NODE &&
        node.getNodeType() != DOM_Node::DOCUMENT_TYPE_NODE) {
        require(node.getOwnerDocument() == document, "a node has another owner document");
    }
    const DOM_NodeList list = node.getChildNodes();
    DOM_Node previous;
    unsigned count = 0;
    for (DOM_Node child = node.getFirstChild(); !child.isNull(); child = child.getNextSibling()) {
        require(count < kMaxVisits, "a child list does not end (a cycle of siblings)");
        require(child.getParentNode() == node, "a child's parent is not its parent");
        require(child.getPreviousSibling() == previous, "next and previous siblings disagree");
        require(list.item(count) == child, "the child list's item is not the child");
        previous = child;
        ++count;
    }
    require(node.getLastChild() == previous, "the last child is not the last of the siblings");
    require(list.getLength() == count, "the child list's length is not the number of children");
    require(list.item(count).isNull(), "the child list has an item past its end");
    require(node.hasChildNodes() == (count != 0), "hasChildNodes disagrees with the children");

    const short type = node.getNodeType();
    if (type == DOM_Node::TEXT_NODE || type == DOM_Node::CDATA_SECTION_NODE ||
        type == DOM_Node::COMMENT_NODE) {
        const DOM_CharacterData data(node);
        require(data.getLength() == data.getData().length(), "character data length disagrees");
    }
    if (type != DOM_Node::ELEMENT_NODE) {
        return;
    }
    const DOM_NamedNodeMap attributes = node.getAttributes();
    require(node.hasAttributes() == (attributes.getLength() != 0),
            "hasAttributes disagrees with the attribute map");
    for (unsigned i = 0; i < attributes.getLength(); ++i) {
        const DOM_Attr attr(attributes.item(i));
        require(!attr.isNull(), "an attribute map holds something else");
        require(attr.getOwnerElement() == node, "an attribute's owner is not its element");
        require(attr.getParentNode().isNull() && attr.getNextSibling().isNull() &&
                    attr.getPreviousSibling().isNull(),
                "an attribute has a parent or siblings");
        require(!attributes.getNamedItem(attr.getName()).isNull(),
                "an attribute is not found by its name");
        forEachInTree(attr, [&](const DOM_Node& part) { requireLinks(part, document); });
    }
    require(attributes.item(attributes.getLength()).isNull(),
            "an attribute map has an item past its end");
}

void requireConsistentTree(const DOM_Node& root, const DOM_Document& document) {
    forEachInTree(root, [&](const DOM_Node& node) { requireLinks(node, document); });
}

// The top of the tree a node is in (an attribute counts as part of its
// owner element's tree).
DOM_Node rootOf(DOM_Node node) {
    if (node.getNodeType() == DOM_Node::ATTRIBUTE_NODE) {
        const DOM_Element owner = DOM_Attr(node).getOwnerElement();
        if (!owner.isNull()) {
            node = owner;
        }
    }
    std::size_t steps = 0;
    for (DOM_Node up = node.getParentNode(); !up.isNull(); up = up.getParentNode()) {
        require(++steps < kMaxVisits, "the parent links make a cycle");
        node = up;
    }
    return node;
}

const DOMString& pickString(EditBytes& bytes) {
    static const DOMString strings[] = {
        DOMString(u""),       DOMString(u"x"),
        DOMString(u"ab"),     DOMString(u"a b c"),
        DOMString(u"\xD800"), DOMString(u"longer text to edit"),
        DOMString(u"<&>"),    DOMString(u"\x00e9t\x00e9"),
    };
    return strings[bytes.below(sizeof strings / sizeof strings[0])];
}

const DOMString& pickName(EditBytes& bytes) {
    static const DOMString names[] = {
        DOMString(u"a"),   DOMString(u"b"),     DOMString(u"id"),
        DOMString(u"p:a"), DOMString(u"xmlns"), DOMString(u"1bad"),
    };
    return names[bytes.below(sizeof names / sizeof names[0])];
}

// The DOM's rules for an offset and a count into data of `length` units:
// an offset past the end fails, a count past the end takes the rest.
bool inRange(std::size_t offset, std::size_t length) {
    return offset <= length;
}

// Edits one document through nodes drawn from a pool: the document's own
// nodes first (the document itself the first of them), then the nodes that
// edits make.
class Editor {
public:
    Editor(DOM_Document document, EditBytes& bytes) : m_document(document), m_bytes(bytes) {
        forEachInTree(document, [&](const DOM_Node& node) {
            add(node);
            const DOM_NamedNodeMap attributes = node.getAttributes();
            for (unsigned i = 0; !attributes.isNull() && i < attributes.getLength(); ++i) {
                add(attributes.item(i));
            }
        });
    }

    void run(unsigned edits) {
        for (unsigned i = 0; i < edits; ++i) {
            try {
                editOnce();
            } catch (const DOM_DOMException&) {
                // Refused edits are checked where they are made.
            }
            requireConsistent();
        }
    }

    void requireConsistent() {
        std::vector<DOM_Node> roots;
        for (const DOM_Node& node : m_pool) {
            const DOM_Node parent = node.getParentNode();
            if (!parent.isNull()) {
                bool listed = false;
                for (DOM_Node c = parent.getFirstChild(); !c.isNull() && !listed;
                     c = c.getNextSibling()) {
                    listed = c == node;
                }
                require(listed, "a node is not among its parent's children");
            }
            const DOM_Node root = rootOf(node);
            bool known = false;
            for (const DOM_Node& r : roots) {
                known = known || r == root;
            }
            if (!known) {
                roots.push_back(root);
            }
        }
        for (const DOM_Node& root : roots) {
            requireConsistentTree(root, m_document);
        }
    }

private:
    void add(const DOM_Node& node) {
        if (m_pool.size() < kMaxPool && !node.isNull()) {
            m_pool.push_back(node);
        }
    }

    DOM_Node pick() { return m_pool[m_bytes.below(m_pool.size())]; }
    DOM_Node pickOrNull() { return m_bytes.below(4) == 0 ? DOM_Node() : pick(); }

    DOM_Node pickOfType(short type) {
        for (unsigned tries = 0; tries < 8; ++tries) {
            DOM_Node node = pick();
            if (node.getNodeType() == type) {
                return node;
            }
        }
        return DOM_Node();
    }

    DOM_CharacterData pickCharacterData() {
        for (unsigned tries = 0; tries < 8; ++tries) {
            DOM_CharacterData data(pick());
            if (!data.isNull()) {
                return data;
            }
        }
        return DOM_CharacterData();
    }

    void editOnce() {
        switch (m_bytes.below(12)) {
            case 0: {
                DOM_Node parent = pick();
                parent.appendChild(pick());
                break;
            }
            case 1: {
                DOM_Node parent = pick();
                const DOM_Node child = pick();
                parent.insertBefore(child, pickOrNull());
                break;
            }
            case 2: {
                DOM_Node parent = pick();
                parent.removeChild(pick());
                break;
            }
            case 3: {
                DOM_Node parent = pick();
                const DOM_Node child = pick();
                parent.replaceChild(child, pick());
                break;
            }
            case 4:
                setAttribute();
                break;
            case 5:
                moveAttribute();
                break;
            case 6:
                splitText();
                break;
            case 7: {
                DOM_Node node = pick();
                node.normalize();
                requireNormalized(node);
                break;
            }
            case 8:
                editData();
                break;
            case 9:
                create();
                break;
            case 10: {
                // A clone of the document is another document: not ours to edit.
                const DOM_Node node = pick();
                if (node.getNodeType() != DOM_Node::DOCUMENT_NODE) {
                    add(node.cloneNode(m_bytes.below(2) == 0));
                }
                break;
            }
            default: {
                const DOM_Node node = pick();
                if (node.getNodeType() != DOM_Node::DOCUMENT_NODE &&
                    node.getNodeType() != DOM_Node::DOCUMENT_TYPE_NODE) {
                    add(m_document.importNode(node, m_bytes.below(2) == 0));
                }
                break;
            }
        }
    }

    void setAttribute() {
        DOM_Element element(pickOfType(DOM_Node::ELEMENT_NODE));
        if (element.isNull()) {
            return;
        }
        const DOMString name = pickName(m_bytes);
        if (m_bytes.below(3) == 0) {
            element.removeAttribute(name);
            return;
        }
        const DOMString value = pickString(m_bytes);
        element.setAttribute(name, value);
        require(element.getAttribute(name).equals(value), "an attribute set does not read back");
        add(element.getAttributeNode(name));
    }

    // Puts an attribute of the pool on an element, or takes it off its own.
    void moveAttribute() {
        DOM_Attr attr(pickOfType(DOM_Node::ATTRIBUTE_NODE));
        if (attr.isNull()) {
            return;
        }
        DOM_Element owner = attr.getOwnerElement();
        if (!owner.isNull() && m_bytes.below(2) == 0) {
            owner.removeAttributeNode(attr);
            require(attr.getOwnerElement().isNull(), "a removed attribute keeps its owner");
            return;
        }
        DOM_Element element(pickOfType(DOM_Node::ELEMENT_NODE));
        if (element.isNull()) {
            return;
        }
        add(element.setAttributeNode(attr));
        require(attr.getOwnerElement() == element, "a set attribute has another owner");
    }

    void splitText() {
        DOM_Text text(pickCharacterData());
        if (text.isNull()) {
            return;
        }
        const std::u16string before = text.getData().toU16String();
        const DOM_Node parent = text.getParentNode();
        const unsigned offset = m_bytes.below(before.size() + 2);
        DOM_Text rest;
        try {
            rest = text.splitText(offset);
        } catch (const DOM_DOMException&) {
            require(text.getData().toU16String() == before, "a refused split changed the data");
            throw;
        }
        require(inRange(offset, before.size()), "a split past the end was not refused");
        add(rest);
        require(text.getData().toU16String() == before.substr(0, offset) &&
                    rest.getData().toU16String() == before.substr(offset),
                "a split does not divide the data at its offset");
        require(rest.getNodeType() == text.getNodeType(), "a split made a node of another kind");
        require(parent.isNull() ? rest.getParentNode().isNull() : text.getNextSibling() == rest,
                "the second half of a split is not the next sibling");
    }

    // One of the character data edits, checked against the same edit made
    // on a copy of the data.
    void editData() {
        DOM_CharacterData data = pickCharacterData();
        if (data.isNull()) {
            return;
        }
        std::u16string model = data.getData().toU16String();
        const std::u16string before = model;
        const unsigned offset = m_bytes.below(model.size() + 2);
        const unsigned count = m_bytes.below(model.size() + 2);
        const DOMString arg = pickString(m_bytes);
        const std::u16string argUnits = arg.toU16String();
        const unsigned kind = m_bytes.below(5);
        try {
            switch (kind) {
                case 0:
                    data.appendData(arg);
                    model += argUnits;
                    break;
                case 1:
                    data.insertData(offset, arg);
                    model.insert(offset, argUnits);
                    break;
                case 2:
                    data.deleteData(offset, count);
                    model.erase(offset, count);
                    break;
                case 3:
                    data.replaceData(offset, count, arg);
                    model.replace(offset, count, argUnits);
                    break;
                default: {
                    const std::u16string part = data.substringData(offset, count).toU16String();
                    require(part == model.substr(offset, count),
                            "substringData is not the units at its offset");
                    break;
                }
            }
        } catch (const DOM_DOMException& e) {
            require(data.getData().toU16String() == before, "a refused data edit changed the data");
            const bool offsetUsed = kind != 0;
            require(e.code == DOM_DOMException::NO_MODIFICATION_ALLOWED_ERR ||
                        (offsetUsed && !inRange(offset, before.size())),
                    "a data edit in range was refused");
            throw;
        } catch (const std::out_of_range&) {
            // Only the model's own range check lands here: the node took
            // an offset past the end.
            fail("a data edit past the end was not refused");
        }
        require(data.getData().toU16String() == model, "a data edit gave other data");
    }

    void create() {
        const DOMString text = pickString(m_bytes);
        switch (m_bytes.below(6)) {
            case 0:
                add(m_document.createElement(m_bytes.below(2) == 0 ? u"e" : u"f"));
                break;
            case 1:
                add(m_document.createTextNode(text));
                break;
            case 2:
                add(m_document.createComment(text));
                break;
            case 3:
                add(m_document.createCDATASection(text));
                break;
            case 4:
                add(m_document.createDocumentFragment());
                break;
            default:
                add(m_document.createAttribute(pickName(m_bytes)));
                break;
        }
    }

    // After normalize: below `top`, no two text nodes side by side and no
    // empty text node, in every parent that may change (children and
    // attribute values alike).
    static void requireNormalized(const DOM_Node& top) {
        auto requireMerged = [](const DOM_Node& parent) {
            if (isReadOnly(parent)) {
                return;
            }
            bool afterText = false;
            for (DOM_Node c = parent.getFirstChild(); !c.isNull(); c = c.getNextSibling()) {
                const bool text = c.getNodeType() == DOM_Node::TEXT_NODE;
                require(!(text && afterText), "normalize left two text nodes side by side");
                require(!text || c.getNodeValue().length() != 0,
                        "normalize left an empty text node");
                afterText = text;
            }
        };
        forEachInTree(top, [&](const DOM_Node& node) {
            requireMerged(node);
            const DOM_NamedNodeMap attributes = node.getAttributes();
            for (unsigned i = 0; !attributes.isNull() && i < attributes.getLength(); ++i) {
                requireMerged(attributes.item(i));
            }
        });
    }

    static bool isReadOnly(const DOM_Node& node) {
        for (DOM_Node up = node; !up.isNull(); up = up.getParentNode()) {
            if (up.getNodeType() == DOM_Node::ENTITY_REFERENCE_NODE) {
                return true;
            }
        }
        return false;
    }

    DOM_Document m_document;
    EditBytes& m_bytes;
    std::vector<DOM_Node> m_pool;
};

std::uint64_t hashOf(const std::uint8_t* data, std::size_t size) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ data[i]) * 0x100000001B3ull;
    }
    return hash;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const unsigned settings = data[0];
    std::size_t end = size;
    while (end > 1 && data[end - 1] != 0) {
        --end;
    }
    const std::size_t documentEnd = end > 1 ? end - 1 : size;
    const std::size_t editStart = end > 1 ? end : size;
    MemBufInputSource source(data + 1, documentEnd - 1, u"fuzz.xml");
    CountingErrorHandler domErrors;
    CountingErrorHandler saxErrors;
    EmptyEntityResolver resolver;

    DOMParser domParser;
    domParser.setDoValidation(settings & 1);
    domParser.setDoNamespaces(settings & 2);
    domParser.setExitOnFirstFatalError(!(settings & 4));
    domParser.setExpandEntityReferences(settings & 8);
    domParser.setIncludeIgnorableWhitespace(!(settings & 16));
    domParser.setErrorHandler(&domErrors);
    domParser.setEntityResolver(&resolver);
    domParser.parse(source);
    const DOM_Document document = domParser.getDocument();
    if (document.isNull()) {
        return 0;
    }

    SAXParser saxParser;
    TextCollector collector(!(settings & 16));
    saxParser.setDoValidation(settings & 1);
    saxParser.setDoNamespaces(settings & 2);
    saxParser.setExitOnFirstFatalError(!(settings & 4));
    saxParser.setErrorHandler(&saxErrors);
    saxParser.setEntityResolver(&resolver);
    saxParser.setDocumentHandler(&collector);
    saxParser.parse(source);
    if (domErrors.m_fatalErrors == 0 && saxErrors.m_fatalErrors == 0) {
        require(textOf(document) == collector.m_text,
                "the DOM parser's text is not the SAX parser's character data");
    }

    requireConsistentTree(document, document);
    requireSameTree(document, document.cloneNode(true), false);
    const DOM_Element root = document.getDocumentElement();
    if (!root.isNull()) {
        DOM_Document other = DOM_Document::createDocument();
        requireSameTree(root, other.importNode(root, true), true);
    }

    EditBytes bytes(data + editStart, size - editStart, hashOf(data, size));
    Editor editor(document, bytes);
    editor.run(kEdits);
    requireSameTree(document, document.cloneNode(true), false);
    return 0;
}
