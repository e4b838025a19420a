#pragma once

// Fixtures for the node bridge tests: a small document that holds every node
// kind, bridged in each mode, and a comparison of a bridge subtree with its
// Brenic subtree that shows every link that is not true to the Brenic tree.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/BrenicDocumentBridge.hpp"
#include "platform/brenic/DOM_Document.hpp"
#include "platform/brenic/DOM_Node.hpp"
#include "platform/ovrin/OvrinDOMString.hpp"

class OvrinNode;

namespace nodebridgetest {

// The ways a document bridge can present its document.
enum class Mode { mapping, build, threadSafe };

const char* modeName(Mode mode);

// All three modes, for tests that run once in each.
const std::vector<Mode>& allModes();

// Every node kind: a doctype with a parsed entity (with markup), a plain
// one, an unparsed one and a notation; a declared default attribute;
// namespaces; a processing instruction, entity references, a comment and a
// CDATA section.
extern const char* const kEveryKind;

// A parsed document and its bridge in one mode. The bridge is destroyed
// before the Brenic handle.
struct BridgedDocument {
    BridgedDocument(const std::string& xml, Mode mode);
    ~BridgedDocument();

    // The bridge of the index-th Brenic element with that tag name, reached
    // through the document bridge's mapping.
    OvrinNode* element(const char16_t* tagName, unsigned int index = 0) const;
    // The bridge of the Brenic node.
    OvrinNode* bridgeOf(const DOM_Node& node) const;

    DOM_Document brenic;
    std::unique_ptr<BrenicDocumentBridge> bridge;
};

OvrinDOMString ovrin(const std::u16string& units);
std::u16string units(const OvrinDOMString& string);

// The subtree of a Brenic node as text: kind, names, value, namespace,
// attributes with their children, the entities and notations of a document
// type, then the children, by links.
std::string dumpBrenic(const DOM_Node& node);

// The same text for a bridge subtree, read through the node interface only.
// Wherever a link disagrees with the walk (a child's parent or previous
// sibling, the last child, the child list's items and length, an
// attribute's owner element), the text says so at that point, so that
// comparing with dumpBrenic shows the fault and where it is.
std::string dumpBridge(const OvrinNode* node);

// Expects each of the four child operations of `node`, with null arguments
// and with `child` (a node of the same document), to fail with
// HIERARCHY_REQUEST_ERR, and `child` to stay parentless.
void expectChildOperationsRefused(OvrinNode* node, OvrinNode* child);

// The DOM exception code that `action` throws as an OvrinDOMException, or 0
// when it throws none.
int ovrinCodeOf(const std::function<void()>& action);

}  // namespace nodebridgetest
