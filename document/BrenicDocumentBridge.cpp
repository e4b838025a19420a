/*
 * Sets up, builds and tears down the bridge of one Brenic document, and answers for the document
 * as a node. In build mode the constructor walks the Brenic tree once, so that later navigation
 * only reads; otherwise bridges are made as nodes are mapped. destroyBridge() discards every other
 * bridge and leaves the document in mapping mode, which is also where a failed build ends, and
 * rebuildBridge() follows it with a new build. The node operations go mostly through the
 * document's own navigator, with the Brenic document as the parent.
 */
#include "document/BrenicDocumentBridge.hpp"

#include "allocation/BrenicLiaisonOvrinDOMStringPool.hpp"
#include "allocation/BrenicUniqueAddressAllocator.hpp"
#include "bridges/BrenicAttrBridge.hpp"
#include "bridges/BrenicBridgeHelper.hpp"
#include "bridges/BrenicDOMException.hpp"
#include "bridges/BrenicDocumentNamedNodeListCache.hpp"
#include "bridges/BrenicDocumentTypeBridge.hpp"
#include "bridges/BrenicElementBridge.hpp"
#include "bridges/BrenicNodeBridgeSupport.hpp"
#include "bridges/BrenicTextBridge.hpp"
#include "document/BrenicDOMImplementationBridge.hpp"
#include "platform/brenic/DOM_DOMException.hpp"
#include "platform/ovrin/OvrinDOMStringPool.hpp"

namespace {

// This is 2^32 - 1, the largest value that fits where unsigned long has 32 bits. Every copy made
// by cloneNode() carries it, so the number does not tell copies apart.
const unsigned long s_cloneNumber = 4294967295UL;

}  // namespace

// ---------------------------------------------------------------------------
// Construction, building and teardown

BrenicDocumentBridge::BrenicDocumentBridge(const DOM_Document& brenicDocument, unsigned long number,
                                           bool threadSafe, bool buildBridge)
    : m_number(number),
      m_threadSafe(threadSafe),
      m_structureStamp(1),
      m_brenicDocument(brenicDocument),
      m_documentElement(nullptr),
      m_nodeMap(),
      m_domImplementation(nullptr),
      m_ownNavigator(this, !threadSafe && !buildBridge),
      m_navigator(&m_ownNavigator),
      m_children(brenicDocument.getChildNodes(), *m_navigator),
      m_bridgeArena(&destroyBridgeSlot),
      m_doctype(nullptr),
      m_mappingMode(!threadSafe && !buildBridge),
      m_indexValid(false),
      m_elementAllocator(m_bridgeArena),
      m_textAllocator(m_bridgeArena),
      m_attributeAllocator(m_bridgeArena),
      m_stringPool(nullptr),
      m_documentCache(nullptr) {
    // When a constructor throws, the destructor does not run, so the handler below has to release
    // what the raw pointers own.
    try {
        m_domImplementation = new BrenicDOMImplementationBridge(brenicDocument.getImplementation());
        if (threadSafe) {
            m_stringPool = new BrenicLiaisonOvrinDOMStringPool();
        } else {
            m_stringPool = new OvrinDOMStringPool(1024, 101, 15);
        }
        m_documentCache = new BrenicDocumentNamedNodeListCache(m_brenicDocument, *m_navigator);
        // The document is in its node map in both modes, so that a relative
        // found from a Brenic node, and a child operation given the document
        // itself, lead to it.
        m_nodeMap.addAssociation(m_brenicDocument, this);
        if (!m_mappingMode) {
            m_navigator->setIndex(1);
            buildBridgeNodes();
        }
    } catch (...) {
        // destroyBridge() clears the string pool and must run before the pool is deleted. Pointers
        // not yet assigned are still null, which delete accepts.
        destroyBridge();
        delete m_documentCache;
        delete m_stringPool;
        delete m_domImplementation;
        throw;
    }
}

BrenicDocumentBridge::~BrenicDocumentBridge() {
    destroyBridge();
    delete m_documentCache;
    delete m_stringPool;
    delete m_domImplementation;
    // destroyBridge() has emptied the arena; the members go in reverse order
    // of declaration, the handle of the Brenic document last.
}

DOM_Document BrenicDocumentBridge::getBrenicDocument() const {
    return m_brenicDocument;
}

void BrenicDocumentBridge::buildBridgeNodes() {
    try {
        // The walk gives explicit links to the bridges it makes, the document's navigator
        // included, so links on demand are turned off first.
        m_navigator->setLinksOnDemand(false);
        m_navigator->setIndex(1);
        const DOM_Node firstChild = m_brenicDocument.getFirstChild();
        if (!firstChild.isNull()) {
            // The document has index 1, so the walk counts from 2: in a document holding only <r
            // a="x"/>, r gets 2 and its attribute 3.
            BuildBridgeTreeWalker walker(this, m_navigator, 2);
            walker.traverse(firstChild, m_brenicDocument);
        }
        // The list grew by doubling; it grows no more until the next build.
        m_builtAttributes.shrink_to_fit();
        m_nodeMap.addAssociation(m_brenicDocument, this);
        // With mapping mode off, mapNode() only looks bridges up and makes none. A document
        // without a root element passes a null handle and gets a null m_documentElement.
        m_mappingMode = false;
        m_indexValid = true;
        m_documentElement = mapNode(m_brenicDocument.getDocumentElement());
    } catch (...) {
        // Back to a working document in mapping mode.
        destroyBridge();
        throw;
    }
}

// Has to be repeatable and to work on a partly built document: a build that fails inside the
// constructor runs it from both handlers, and the pool may still be null.
void BrenicDocumentBridge::destroyBridge() {
    // The element lists go with the bridges they lead to.
    destroyCaches();
    // Both point into the arena emptied below and must not outlast it.
    m_doctype = nullptr;
    m_documentElement = nullptr;
    // Every bridge but the document goes with its navigator, releasing its
    // Brenic handle, and the arena gives its chunks back: a rebuild starts
    // from an empty arena, so that building again and again holds no more
    // than one build.
    m_bridgeArena.reset();
    // The entries lead to bridges that are gone; left in place, mapNode() would return one of
    // them.
    m_nodeMap.clear();
    m_indexValid = false;
    m_builtAttributes.clear();
    m_builtAttributes.shrink_to_fit();
    m_mappingMode = true;
    if (m_stringPool != nullptr) {
        m_stringPool->clear();
    }
    // Both tables hold pointers to strings of the pool just cleared. An entry that survived could
    // match a later read by address and give out a string that no longer exists.
    m_pooledNames.reset();
    m_pooledValues.clear();
    m_pooledValues.shrink_to_fit();
    m_pooledValueCount = 0;
    // The document's own navigator forgets the links of the discarded tree
    // and works them out again on demand; the document stays mapped.
    m_navigator->setLinksOnDemand(true);
    m_nodeMap.addAssociation(m_brenicDocument, this);
}

void BrenicDocumentBridge::rebuildBridge() {
    // If the new build throws, the document still works in mapping mode, but every bridge pointer
    // obtained earlier is invalid all the same.
    destroyBridge();
    buildBridgeNodes();
}

// ---------------------------------------------------------------------------
// The document as a node

const OvrinDOMString& BrenicDocumentBridge::getNodeName() const {
    return m_navigator->getPooledName(m_brenicDocument.getNodeNameView());
}

const OvrinDOMString& BrenicDocumentBridge::getNodeValue() const {
    return m_navigator->getPooledString(m_brenicDocument.getNodeValueView());
}

OvrinNode::NodeType BrenicDocumentBridge::getNodeType() const {
    return DOCUMENT_NODE;
}

OvrinNode* BrenicDocumentBridge::getParentNode() const {
    return nullptr;
}

const OvrinNodeList* BrenicDocumentBridge::getChildNodes() const {
    // The list is a member of the document bridge, so its address survives a rebuild; nodes
    // fetched through it before do not.
    return &m_children;
}

OvrinNode* BrenicDocumentBridge::getFirstChild() const {
    return m_navigator->getFirstChild(m_brenicDocument);
}

OvrinNode* BrenicDocumentBridge::getLastChild() const {
    return m_navigator->getLastChild(m_brenicDocument);
}

OvrinNode* BrenicDocumentBridge::getPreviousSibling() const {
    return nullptr;
}

OvrinNode* BrenicDocumentBridge::getNextSibling() const {
    return nullptr;
}

const OvrinNamedNodeMap* BrenicDocumentBridge::getAttributes() const {
    return nullptr;
}

OvrinDocument* BrenicDocumentBridge::getOwnerDocument() const {
    // The DOM gives a document no owner document, so code that starts from an arbitrary node has
    // to handle the document itself separately.
    return nullptr;
}

OvrinNode* BrenicDocumentBridge::cloneNode(bool deep) const {
    // The copy is built in full and thread-safe even when this document is in mapping mode, so
    // cloning pays for a walk of the whole copied tree.
    return BrenicNodeBridgeSupport::translate([&]() -> OvrinNode* {
        const DOM_Document copy(m_brenicDocument.cloneNode(deep));
        return new BrenicDocumentBridge(copy, s_cloneNumber, true, true);
    });
}

OvrinNode* BrenicDocumentBridge::insertBefore(OvrinNode* newChild, OvrinNode* refChild) {
    return m_navigator->insertBefore(m_brenicDocument, newChild, refChild);
}

OvrinNode* BrenicDocumentBridge::replaceChild(OvrinNode* newChild, OvrinNode* oldChild) {
    return m_navigator->replaceChild(m_brenicDocument, newChild, oldChild);
}

OvrinNode* BrenicDocumentBridge::removeChild(OvrinNode* oldChild) {
    return m_navigator->removeChild(m_brenicDocument, oldChild);
}

OvrinNode* BrenicDocumentBridge::appendChild(OvrinNode* newChild) {
    return m_navigator->appendChild(m_brenicDocument, newChild);
}

bool BrenicDocumentBridge::hasChildNodes() const {
    return m_brenicDocument.hasChildNodes();
}

void BrenicDocumentBridge::setNodeValue(const OvrinDOMString& nodeValue) {
    BrenicBridgeHelper::setNodeValue(m_brenicDocument, nodeValue);
}

void BrenicDocumentBridge::normalize() {
    BrenicBridgeHelper::normalize(m_brenicDocument);
    // Merging adjacent texts, say "ab" and "cd" into "abcd", takes Brenic nodes out of the tree,
    // so the links are brought in line once that is done.
    noteSubtreeChanged(m_brenicDocument);
}

bool BrenicDocumentBridge::supports(const OvrinDOMString& feature,
                                    const OvrinDOMString& version) const {
    return BrenicBridgeHelper::supports(m_brenicDocument, feature, version);
}

const OvrinDOMString& BrenicDocumentBridge::getNamespaceURI() const {
    return m_navigator->getPooledName(m_brenicDocument.getNamespaceURIView());
}

const OvrinDOMString& BrenicDocumentBridge::getPrefix() const {
    return m_navigator->getPooledName(m_brenicDocument.getPrefixView());
}

const OvrinDOMString& BrenicDocumentBridge::getLocalName() const {
    return m_navigator->getPooledName(m_brenicDocument.getLocalNameView());
}

void BrenicDocumentBridge::setPrefix(const OvrinDOMString& prefix) {
    BrenicBridgeHelper::setPrefix(m_brenicDocument, prefix);
}

bool BrenicDocumentBridge::isIndexed() const {
    return m_indexValid;
}

unsigned long BrenicDocumentBridge::getIndex() const {
    return m_navigator->getIndex();
}

// ---------------------------------------------------------------------------
// Lookups

OvrinDocumentType* BrenicDocumentBridge::getDoctype() const {
    const DOM_DocumentType doctype = m_brenicDocument.getDoctype();
    if (doctype.isNull()) {
        return nullptr;
    }
    // mapNode() returns a plain node here; the cast relies on a document type node being bridged
    // by a BrenicDocumentTypeBridge and nothing else.
    return static_cast<BrenicDocumentTypeBridge*>(mapNode(doctype));
}

OvrinDOMImplementation* BrenicDocumentBridge::getImplementation() const {
    return m_domImplementation;
}

OvrinElement* BrenicDocumentBridge::getDocumentElement() const {
    // The pointer kept by the build spares a read of the Brenic document. In mapping mode the root
    // is asked for each time, and its bridge is made on the first request.
    if (!m_mappingMode) {
        return m_documentElement;
    }
    return mapNode(m_brenicDocument.getDocumentElement());
}

OvrinElement* BrenicDocumentBridge::getElementById(const OvrinDOMString& elementId) const {
    // The id counts up to its first 0 unit, and an id that no element has gives null.
    const DOM_Element element =
        m_brenicDocument.getElementById(BrenicNodeBridgeSupport::toTerminatedDOMString(elementId));
    return element.isNull() ? nullptr : mapNode(element);
}

unsigned long BrenicDocumentBridge::getNumber() const {
    return m_number;
}

// operator new below receives only a size, so the allocator's fixed alignment has to suffice; a
// member with stricter alignment stops the build here.
static_assert(alignof(BrenicDocumentBridge) <= BrenicUniqueAddressAllocator::kAlignment,
              "the unique-address allocator aligns to 16 bytes");

void* BrenicDocumentBridge::operator new(std::size_t size) {
    return BrenicUniqueAddressAllocator::allocate(size);
}

// The destructor is virtual, so a delete through a base pointer also arrives here, with the size
// of the complete object.
void BrenicDocumentBridge::operator delete(void* object, std::size_t size) noexcept {
    BrenicUniqueAddressAllocator::deallocate(object, size);
}
